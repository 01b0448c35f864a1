#pragma once
// Comma-separated lines of the text tables. Readers split at every ',' and know no quoting; the
// writer quotes an item whose text holds a ',' (so such an item does not read back as one).
// A missing text is the empty text; an empty list stands for "no list".
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class CsvUtil {
public:
    // Every field as an int (ParseUtil::ParseInt), errorvalue where it does not read.
    static std::vector<int> GetALine(std::string_view text, int errorvalue = std::numeric_limits<int>::min());
    static std::vector<uint64_t> GetALineUInt64(std::string_view text, uint64_t errorvalue);
    // Every field trimmed; empty fields stay as empty texts.
    static std::vector<std::string> GetALineString(std::string_view text);
    // Field `index` (from 0), untrimmed; nothing for a negative index, an empty text or too few fields.
    static std::optional<std::string> Get(std::string_view text, int index);
    // Everything behind the index-th ',' (index 0: the whole text); nothing for a negative index,
    // too few commas, or when that comma ends the text.
    static std::optional<std::string> GetAllRest(std::string_view text, int index);

    // The items' texts joined by ','; an item whose text holds ',' is wrapped in double quotes
    // (inner quotes not escaped). The separator goes in only behind a non-empty line, so empty
    // items at the start leave no trace.
    template <class Range>
    static std::string MakeALine(const Range& items) {
        std::string line;
        for (const auto& item : items) {
            std::string text = ItemText(item);
            if (text.find(',') != std::string::npos) text = "\"" + text + "\"";
            if (!line.empty()) line.push_back(',');
            line += text;
        }
        return line;
    }

    // The text form of one item: texts as they are, integers in decimal, bool as True/False,
    // floating-point numbers in their shortest exact form, a missing item as the empty text, and
    // any other type through its ToString().
    template <class T>
    static std::string ItemText(const T& item) {
        if constexpr (requires { item.has_value(); *item; }) {
            return item.has_value() ? ItemText(*item) : std::string();
        } else if constexpr (std::is_same_v<T, bool>) {
            return item ? "True" : "False";
        } else if constexpr (std::is_same_v<T, char>) {
            return std::string(1, item);
        } else if constexpr (std::is_same_v<T, char16_t>) {
            return CharText(item);
        } else if constexpr (std::is_pointer_v<T> && std::is_convertible_v<T, const char*>) {
            return item ? std::string(item) : std::string();
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(item));
        } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            return IntegerText(static_cast<int64_t>(item));
        } else if constexpr (std::is_integral_v<T>) {
            return UnsignedText(static_cast<uint64_t>(item));
        } else if constexpr (std::is_same_v<T, float>) {
            return FloatText(item);
        } else if constexpr (std::is_floating_point_v<T>) {
            return FloatText(static_cast<double>(item));
        } else {
            static_assert(requires { { item.ToString() } -> std::convertible_to<std::string>; },
                          "CsvUtil::MakeALine needs a text form of the item type");
            return item.ToString();
        }
    }

private:
    static std::string CharText(char16_t c);
    static std::string IntegerText(int64_t v);
    static std::string UnsignedText(uint64_t v);
    static std::string FloatText(double v);
    static std::string FloatText(float v);
};
