// The INI reader, and the writer's round trip: what the writer produces reads back with the same
// entries. A value may lose white space and line ends at its ends (a short value is written on
// one line, and the reader trims), a value empty after that is written as "key=" or "key= " and
// reads as absent or empty, and a category without entries writes nothing; the comparison looks
// past exactly these. A key or category twice, and an entry the text cannot hold, are refusals.
#include "tests/fuzz/FuzzWorld.h"
#include "util/IniUtil.h"
#include "util/Utf16.h"

namespace {

std::string Trimmed(const std::string& s) { return std::string(Utf16::TrimUtf8(s)); }

// The entries that survive writing: values trimmed, empty ones and empty categories left out.
IniTable Surviving(const IniTable& table) {
    IniTable kept;
    for (const auto& [key, entry] : table) {
        if (const std::string* text = IniUtil::TextOf(entry)) {
            if (!Trimmed(*text).empty()) kept.emplace(key, Trimmed(*text));
        } else if (const IniCategory* category = IniUtil::CategoryOf(entry)) {
            auto copy = std::make_shared<IniCategory>();
            for (const auto& [k, v] : *category)
                if (!Trimmed(v).empty()) copy->emplace(k, Trimmed(v));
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
    if (!IniUtil::Compare(Surviving(again.value_or(IniTable{})), Surviving(table))) {
        const std::string report = "written:\n" + written + "\n--- differences:\n" +
                                   HashUtil::DifferKeys(table, again.value_or(IniTable{})) + "\n";
        std::fwrite(report.data(), 1, report.size(), stderr);
        fuzz::Finding("the writer's text reads back as another table");
    }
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
