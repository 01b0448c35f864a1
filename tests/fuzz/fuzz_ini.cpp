// The INI reader, and the writer's round trip: whatever the writer produces reads back as the
// same table, except that an empty value is written as "key=" alone, which reads as absent (and a
// category left without entries writes nothing). A key or category twice, and an entry the text
// cannot hold, are refusals.
#include "tests/fuzz/FuzzWorld.h"
#include "util/IniUtil.h"

namespace {

// The table as it reads back after writing: without empty values and empty categories.
IniTable WithoutEmptyValues(const IniTable& table) {
    IniTable kept;
    for (const auto& [key, entry] : table) {
        if (const std::string* text = IniUtil::TextOf(entry)) {
            if (!text->empty()) kept.emplace(key, entry);
        } else if (const IniCategory* category = IniUtil::CategoryOf(entry)) {
            auto copy = std::make_shared<IniCategory>();
            for (const auto& [k, v] : *category)
                if (!v.empty()) copy->emplace(k, v);
            if (!copy->empty()) kept.emplace(key, copy);
        }
    }
    return kept;
}

void RoundTrip(const IniTable& table, const IniUtil::OrderList& order) {
    std::string written;
    try {
        written = IniUtil::MakeOutput(table, order, "\n");
    } catch (const std::runtime_error&) {
        return;  // the writer refuses an entry rather than write it changed
    }
    std::optional<IniTable> again;
    try {
        again = IniUtil::CreateHashtable(written);
    } catch (const std::runtime_error&) {
        fuzz::Finding("the writer's text does not read back");
    }
    if (!IniUtil::Compare(again.value_or(IniTable{}), WithoutEmptyValues(table)))
        fuzz::Finding("the writer's text reads back as another table");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::Text(data, size);
    IniUtil::OrderList order;
    std::optional<IniTable> table;
    try {
        table = IniUtil::CreateHashtableWithOrderList(text, order);
    } catch (const std::runtime_error&) {
        return 0;
    }
    if (IniUtil::TryCreateHashtable(text).has_value() != table.has_value()) fuzz::Finding("the two readers disagree");
    if (!table) return 0;
    RoundTrip(*table, order);
    RoundTrip(*table, {});
    IniUtil::GetDoubleValue("a", text);
    IniUtil::GetParsedValueFromHashtable<int>("a", *table);
    IniUtil::GetParsedValueFromHashtable<float>("b", *table);
    return 0;
}
