#pragma once
// The INI text format of all text tables: a two-level table of top-level entries and named
// categories, read from text, looked up, changed and written back (the writer is IniUtilControl).
//
// Table forms: an IniTable is a std::map from key to IniEntry, which holds a missing value
// (std::monostate, the default), a value text, or a category table (an IniCategory, key to value
// text) behind a std::shared_ptr, so that HashUtil::Clone shares it. A missing table or text is
// std::nullopt; a null category pointer counts as a category without entries.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

using IniCategory = std::map<std::string, std::string>;
using IniCategoryPtr = std::shared_ptr<IniCategory>;
using IniEntry = std::variant<std::monostate, std::string, IniCategoryPtr>;
using IniTable = std::map<std::string, IniEntry>;

class IniUtil {
public:
    // The reader's record of the text's layout (save_key_order): "" for a blank line, a comment
    // line unchanged, "=key" for a top-level entry, "category=key" for an entry of a category.
    using OrderList = std::vector<std::string>;

    // What GetDoubleValue gives for an absent value or one that is no number.
    static constexpr double kNoDouble = -1.7976931348623157e308;

    // The entry's value text; null for a missing value or a category.
    static const std::string* TextOf(const IniEntry& entry) { return std::get_if<std::string>(&entry); }
    // The entry's category table; null for a value or a null category pointer.
    static const IniCategory* CategoryOf(const IniEntry& entry);
    static bool IsCategory(const IniEntry& entry) { return std::holds_alternative<IniCategoryPtr>(entry); }

    // Reads the text; none for an empty text. Throws std::runtime_error when a key occurs twice in
    // one table or a category name is already taken. The order list always starts empty.
    static std::optional<IniTable> CreateHashtableWithOrderList(const std::string& text, OrderList& save_key_order);
    static std::optional<IniTable> CreateHashtable(const std::string& text);
    // The same, but a text it refuses (a key or category twice) also gives none: for stored
    // records, where an unreadable text counts as no record.
    static std::optional<IniTable> TryCreateHashtable(const std::string& text);
    // The table of one category of the text; null when the text is empty, the category absent or
    // the name belongs to a value.
    static IniCategoryPtr CreateHashtable(const std::string& text, const std::string& category);

    // Text of a top-level value; none when the table or the key is absent or the entry no text.
    static std::optional<std::string> GetValueFromHashtable(const std::string& key, const IniTable& table);
    static std::optional<std::string> GetValueFromHashtable(const std::string& key, const std::optional<IniTable>& table);
    // Text of a value inside a category; none when anything on the way is absent.
    static std::optional<std::string> GetValueFromHashtable(const std::string& category, const std::string& key,
                                                            const IniTable& table);
    static std::optional<std::string> GetValueFromHashtable(const std::string& category, const std::string& key,
                                                            const std::optional<IniTable>& table);

    // Read the whole text, then look up.
    static std::optional<std::string> GetValue(const std::string& key, const std::string& text);
    static std::optional<std::string> GetValue(const std::string& category, const std::string& key, const std::string& text);
    // The value read as a double; kNoDouble when it is absent or no number.
    static double GetDoubleValue(const std::string& key, const std::string& text);
    static double GetDoubleValue(const std::string& category, const std::string& key, const std::string& text);

    // The top-level value read as a double; error when it is absent or no number.
    static double GetDoubleFromHashtable(const std::string& key, const IniTable& table, double error);
    static double GetDoubleFromHashtable(const std::string& key, const std::optional<IniTable>& table, double error);

    // The top-level value read as int or float, 0 when absent or unreadable; any other T gives T{}.
    template <class T>
    static T GetParsedValueFromHashtable(const std::string& key, const IniTable& table);
    template <class T>
    static T GetParsedValueFromHashtable(const std::string& key, const std::optional<IniTable>& table) {
        return table ? GetParsedValueFromHashtable<T>(key, *table) : T{};
    }

    // Writes the table following the order list (newlinechars has no effect: lines end in LF).
    // Throws std::runtime_error for a missing table and for an entry that the text cannot hold.
    static std::string MakeOutput(const IniTable& table, const OrderList& order, const std::string& newlinechars);
    static std::string MakeOutput(const std::optional<IniTable>& table, const OrderList& order,
                                  const std::string& newlinechars);
    // Writes with an empty order list: all top-level entries, then each category under its header.
    static std::string MakeOutput(const IniTable& table, const std::string& newlinechars);
    static std::string MakeOutput(const std::optional<IniTable>& table, const std::string& newlinechars);

    // Sets one value; an empty category means the top level. False when the category name holds a value.
    static bool Add(IniTable& table, const std::string& category, const std::string& key, const std::string& value);
    // Removes one value (without a category: a value or a whole category); false when absent.
    static bool Del(IniTable& table, const std::string& category, const std::string& key);
    // Reads the text, sets the value and writes the table back following the text's layout.
    static std::string Add(const std::string& text, const std::string& category, const std::string& key,
                           const std::string& value);

    // Deep equality; two missing tables are equal, a missing and a present one are not.
    static bool Compare(const std::optional<IniTable>& a, const std::optional<IniTable>& b);
    static bool Compare(const IniTable& a, const IniTable& b);
    // HashUtil::CheckEqual of the two texts' tables.
    static std::string CheckEqual(const std::string& a, const std::string& b, const std::optional<std::string>& ignoredKey);

private:
    static std::optional<int> ParsedInt(const std::string& key, const IniTable& table);
    static std::optional<float> ParsedFloat(const std::string& key, const IniTable& table);
};

template <class T>
T IniUtil::GetParsedValueFromHashtable(const std::string& key, const IniTable& table) {
    if constexpr (std::is_same_v<T, int>) return ParsedInt(key, table).value_or(0);
    else if constexpr (std::is_same_v<T, float>) return ParsedFloat(key, table).value_or(0.0f);
    else return T{};
}

// Helpers over the reader's tables: keys ordered by value, a shallow copy, a safe lookup and
// two difference reports (report lines end in LF).
class HashUtil {
public:
    // Every key, ordered by its value text in the culture-aware order ("10" before "9"). Throws
    // std::runtime_error("{4462780A-8F0B-425A-978E-E740A48DAFF9}") for a missing value (and for
    // a category, which has no value text).
    static std::vector<std::string> KeyListBySortingValue(const IniTable& table);
    static std::vector<std::string> KeyListBySortingValue(const IniCategory& table);
    // A new table with the same keys and values; category tables are shared, not copied.
    static IniTable Clone(const IniTable& table) { return table; }
    // The value's text; the empty text when the table, the key or the value is missing.
    static std::string GetStr(const std::optional<IniTable>& table, const std::string& key);
    static std::string GetStr(const IniTable& table, const std::string& key);
    // Key difference report: the two key counts when they differ, then the keys each side lacks.
    static std::string DifferKeys(const IniTable& a, const IniTable& b);
    // Difference report, empty when the tables agree. An ignored key is first removed from both
    // tables (the caller's tables change). Category tables count as equal to each other.
    static std::string CheckEqual(std::optional<IniTable>& a, std::optional<IniTable>& b,
                                  const std::optional<std::string>& ignoredKey);
};
