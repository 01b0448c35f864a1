/*
 * Reads fields out of comma-separated lines and makes the text forms of single items. Number lists
 * go to ParseUtil, while GetALineString and Get share one splitter. The small text functions at
 * the end serve the ItemText template, which widens integers to 64 bits before calling them.
 */
#include "util/CsvUtil.h"

#include <charconv>
#include <cmath>

#include "util/ParseUtil.h"
#include "util/Utf16.h"

namespace {

// There is always one part more than there are commas: "a,,b" gives "a", "" and "b". The parts are
// views, valid only as long as the text behind them.
std::vector<std::string_view> SplitAtComma(std::string_view s) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t at; (at = s.find(',', start)) != std::string_view::npos; start = at + 1)
        parts.push_back(s.substr(start, at - start));
    parts.push_back(s.substr(start));
    return parts;
}

template <class T>
std::string ToChars(T value) {
    // Enough for any 64-bit integer (up to 20 characters) and any shortest double (up to 24).
    // to_chars writes no closing NUL, hence the string built from a range.
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

// Shortest text that reads back to the same value; NaN and the infinities by name.
template <class F>
std::string FloatName(F v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    return ToChars(v);
}

} // namespace

std::vector<int> CsvUtil::GetALine(std::string_view text, int errorvalue) {
    return ParseUtil::ParseIntList(text, errorvalue);
}

std::vector<uint64_t> CsvUtil::GetALineUInt64(std::string_view text, uint64_t errorvalue) {
    return ParseUtil::ParseIntListUInt64(text, errorvalue);
}

std::vector<std::string> CsvUtil::GetALineString(std::string_view text) {
    std::vector<std::string> fields;
    // The splitter would turn an empty text into one empty field.
    if (text.empty()) return fields;
    for (std::string_view field : SplitAtComma(text)) fields.emplace_back(Utf16::TrimUtf8(field));
    return fields;
}

std::optional<std::string> CsvUtil::Get(std::string_view text, int index) {
    if (index < 0 || text.empty()) return std::nullopt;
    const auto fields = SplitAtComma(text);
    // The cast is sound because negative indexes have already left.
    if (static_cast<size_t>(index) >= fields.size()) return std::nullopt;
    return std::string(fields[static_cast<size_t>(index)]);
}

std::optional<std::string> CsvUtil::GetAllRest(std::string_view text, int index) {
    if (index < 0) return std::nullopt;
    // An empty text gives an empty text here, whereas Get gives none for it.
    if (index == 0) return std::string(text);
    size_t at = std::string_view::npos;
    for (int k = 0; k < index; ++k) {
        // npos marks the first round, which starts at 0. For "a,b,c" and index 2 the commas at 1
        // and 3 are found and "c" remains.
        at = text.find(',', at == std::string_view::npos ? 0 : at + 1);
        if (at == std::string_view::npos) return std::nullopt;
    }
    if (at + 1 >= text.size()) return std::nullopt;
    return std::string(text.substr(at + 1));
}

std::string CsvUtil::CharText(char16_t c) { return Utf16::ToUtf8(std::u16string_view(&c, 1)); }

std::string CsvUtil::IntegerText(int64_t v) { return ToChars(v); }

std::string CsvUtil::UnsignedText(uint64_t v) { return ToChars(v); }

std::string CsvUtil::FloatText(double v) { return FloatName(v); }

// Kept apart from the double form: 0.1f gives "0.1", but widened first it would give
// "0.10000000149011612".
std::string CsvUtil::FloatText(float v) { return FloatName(v); }
