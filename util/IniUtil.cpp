/*
 * Reads INI text into a table of top-level texts and named categories, looks values up, edits and
 * compares tables, and has them written back. Reader goes through the lines once and also records
 * an order list of blank lines, comments and entries, which MakeOutput passes to IniUtilControl so
 * that a rewritten text can follow the old layout. The lookups that take text parse all of it on
 * every call, so repeated queries are cheaper on a table made once. A table is absent, not empty,
 * when the text was empty. The HashUtil functions sort keys by value and report differences as
 * text.
 */
#include "util/IniUtil.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "util/IniUtilControl.h"
#include "util/ParseUtil.h"
#include "util/Utf16.h"

namespace {

constexpr std::string_view kBlockMark = "@@@";

std::string_view Trim(std::string_view s) { return Utf16::TrimUtf8(s); }

// The text without its trailing white space (TrimUtf8 hands back a view into the text).
std::string_view TrimEnd(std::string_view s) {
    // The trimmed view starts behind the leading blanks, so its offset plus its length is where
    // the kept part ends: for " ab " that is 1 + 2 = 3, giving " ab".
    const std::string_view t = Trim(s);
    if (t.empty()) return {};
    return s.substr(0, static_cast<size_t>(t.data() - s.data()) + t.size());
}

// Split at every LF; a final LF yields a last, empty line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    // The views point into the caller's text, which must outlive them. "a\nb\n" gives "a", "b" and
    // "".
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t lf = text.find('\n'); lf != std::string_view::npos; lf = text.find('\n', start)) {
        lines.push_back(text.substr(start, lf - start));
        start = lf + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// The category that a header line names; none for a line too short or without a closing ']'.
std::optional<std::string> HeaderName(std::string_view line) {
    // "[]" is too short and names nothing, while "[a]" names a. Text after the first ']' is not
    // part of the name.
    if (Utf16::Length(line) < 3) return std::nullopt;
    const size_t close = line.find(']', 1);
    if (close == std::string_view::npos) return std::nullopt;
    return std::string(line.substr(1, close - 1));
}

// One reading pass: the table built so far, the current category and the order list.
class Reader {
public:
    // Good for one Read: the table is moved out at the end, and the order list is the caller's,
    // filled as the lines are read.
    Reader(std::string_view text, IniUtil::OrderList& order) : m_lines(SplitLines(text)), m_order(order) {}

    IniTable Read() {
        // The index is a member because ReadBlock moves it forward over the lines it consumes.
        for (m_i = 0; m_i < m_lines.size(); ++m_i) ReadLine(m_lines[m_i]);
        return std::move(m_table);
    }

private:
    // Blank lines and comments go to the order list only: an empty element for a blank line, the
    // untrimmed line for a comment. The ';' and '[' count only as the very first character, so an
    // indented one is read as an ordinary entry line.
    void ReadLine(std::string_view line) {
        if (Trim(line).empty()) {
            m_order.emplace_back();
            return;
        }
        if (line.front() == ';') {
            m_order.emplace_back(line);
            return;
        }
        if (line.front() == '[') {
            const auto name = HeaderName(line);
            // A malformed header is dropped without closing the current category, so the entries
            // after it still go there.
            if (!name) return;
            OpenCategory(*name);
        }
        ReadEntry(line);
    }

    // A name may be opened once only, and it shares its key space with the top-level entries read
    // earlier: "a=1" followed by "[a]" throws as well. Once a category is open, nothing leads back
    // to the top level, so top-level entries must come first in the text.
    void OpenCategory(const std::string& name) {
        if (m_table.contains(name)) throw std::runtime_error("Duplicate category in INI text: " + name);
        auto table = std::make_shared<IniCategory>();
        m_table.emplace(name, table);
        m_category = name;
        m_current = table.get();
    }

    // Splits at the first '=', so "a=b=c" gives key a and value "b=c". A line without '=', without
    // a key or ending right at the '=' leaves no entry, which is why "k=" reads back as absent;
    // "k= " with a blank stores an empty text.
    void ReadEntry(std::string_view line) {
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) return;
        const std::string key(Trim(line.substr(0, eq)));
        if (key.empty() || eq + 1 == line.size()) return;
        std::string value(Trim(line.substr(eq + 1)));
        if (value == kBlockMark) value = ReadBlock();
        Store(key, std::move(value));
    }

    // The lines up to the closing "@@@", each without trailing white space; "@@@" itself when no
    // closing line follows (the would-be block lines are then read as ordinary lines).
    std::string ReadBlock() {
        // The closing line may have trailing blanks but no leading ones, as only its end is
        // trimmed.
        size_t close = m_i + 1;
        while (close < m_lines.size() && TrimEnd(m_lines[close]) != kBlockMark) ++close;
        if (close >= m_lines.size()) return std::string(kBlockMark);
        std::string value;
        for (size_t k = m_i + 1; k < close; ++k) {
            // Leading empty lines vanish: an LF goes in front only once something was gathered.
            if (!value.empty()) value += '\n';
            // Empty lines after the first text are kept: "x", "", "y" becomes "x\n\ny".
            value += TrimEnd(m_lines[k]);
        }
        // Leaves the index on the closing line; the loop in Read then steps past it.
        m_i = close;
        return value;
    }

    // Keys must be unique within their category or the top level, while the same key in two
    // categories is fine. The order element of key k is "c=k" in category c and "=k" at the top
    // level.
    void Store(const std::string& key, std::string value) {
        const bool taken = m_current ? m_current->contains(key) : m_table.contains(key);
        if (taken) throw std::runtime_error("Duplicate key in INI text: " + key);
        if (m_current) m_current->emplace(key, std::move(value));
        else m_table.emplace(key, std::move(value));
        m_order.push_back(m_category.value_or("") + "=" + key);
    }

    std::vector<std::string_view> m_lines;
    IniUtil::OrderList& m_order;
    IniTable m_table;
    size_t m_i = 0;
    std::optional<std::string> m_category;
    // Stays valid while m_table grows, because the category lives on the heap behind a shared
    // pointer.
    IniCategory* m_current = nullptr;  // owned by m_table
};

// None covers both a missing key and an entry that holds no text, such as a category.
std::optional<std::string> ValueOf(const IniTable& table, const std::string& key) {
    const auto it = table.find(key);
    if (it == table.end()) return std::nullopt;
    const std::string* text = IniUtil::TextOf(it->second);
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

std::optional<double> ToDouble(const std::optional<std::string>& text) {
    return text ? ParseUtil::TryParseDouble(*text) : std::nullopt;
}

bool SameEntry(const IniEntry& a, const IniEntry& b) {
    // Comparing the entries directly would compare the category pointers, and two tables parsed
    // from the same text would then differ. A null category equals an empty one.
    if (IniUtil::IsCategory(a) && IniUtil::IsCategory(b)) {
        const IniCategory empty;
        const IniCategory* ca = IniUtil::CategoryOf(a);
        const IniCategory* cb = IniUtil::CategoryOf(b);
        return (ca ? *ca : empty) == (cb ? *cb : empty);
    }
    return a == b;
}

} // namespace

// Null means either a text entry or a category entry with a null pointer; callers that must tell
// the two apart use IsCategory.
const IniCategory* IniUtil::CategoryOf(const IniEntry& entry) {
    const auto* table = std::get_if<IniCategoryPtr>(&entry);
    return table ? table->get() : nullptr;
}

std::optional<IniTable> IniUtil::CreateHashtableWithOrderList(const std::string& text, OrderList& save_key_order) {
    // Cleared even when no table results, so the caller never sees an order left from an earlier
    // text.
    save_key_order.clear();
    if (text.empty()) return std::nullopt;
    return Reader(text, save_key_order).Read();
}

std::optional<IniTable> IniUtil::CreateHashtable(const std::string& text) {
    OrderList order;
    return CreateHashtableWithOrderList(text, order);
}

// Turns the duplicate key and duplicate category errors into none, which the caller cannot tell
// from an empty text.
std::optional<IniTable> IniUtil::TryCreateHashtable(const std::string& text) {
    try {
        return CreateHashtable(text);
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

IniCategoryPtr IniUtil::CreateHashtable(const std::string& text, const std::string& category) {
    const auto table = CreateHashtable(text);
    if (!table) return nullptr;
    const auto it = table->find(category);
    if (it == table->end()) return nullptr;
    const auto* found = std::get_if<IniCategoryPtr>(&it->second);
    // The shared pointer keeps the category alive after the local table is gone.
    return found ? *found : nullptr;
}

std::optional<std::string> IniUtil::GetValueFromHashtable(const std::string& key, const IniTable& table) {
    return ValueOf(table, key);
}

std::optional<std::string> IniUtil::GetValueFromHashtable(const std::string& key, const std::optional<IniTable>& table) {
    return table ? ValueOf(*table, key) : std::nullopt;
}

std::optional<std::string> IniUtil::GetValueFromHashtable(const std::string& category, const std::string& key,
                                                          const IniTable& table) {
    const auto it = table.find(category);
    if (it == table.end()) return std::nullopt;
    const IniCategory* cat = CategoryOf(it->second);
    if (!cat) return std::nullopt;
    const auto kt = cat->find(key);
    return kt == cat->end() ? std::nullopt : std::optional<std::string>(kt->second);
}

std::optional<std::string> IniUtil::GetValueFromHashtable(const std::string& category, const std::string& key,
                                                          const std::optional<IniTable>& table) {
    return table ? GetValueFromHashtable(category, key, *table) : std::nullopt;
}

// A duplicate anywhere in the text throws, even if it has nothing to do with the wanted key.
std::optional<std::string> IniUtil::GetValue(const std::string& key, const std::string& text) {
    return GetValueFromHashtable(key, CreateHashtable(text));
}

std::optional<std::string> IniUtil::GetValue(const std::string& category, const std::string& key, const std::string& text) {
    return GetValueFromHashtable(category, key, CreateHashtable(text));
}

// A missing entry and a text that is no number both end as kNoDouble.
double IniUtil::GetDoubleValue(const std::string& key, const std::string& text) {
    return ToDouble(GetValue(key, text)).value_or(kNoDouble);
}

double IniUtil::GetDoubleValue(const std::string& category, const std::string& key, const std::string& text) {
    return ToDouble(GetValue(category, key, text)).value_or(kNoDouble);
}

double IniUtil::GetDoubleFromHashtable(const std::string& key, const IniTable& table, double error) {
    return ToDouble(ValueOf(table, key)).value_or(error);
}

double IniUtil::GetDoubleFromHashtable(const std::string& key, const std::optional<IniTable>& table, double error) {
    return table ? GetDoubleFromHashtable(key, *table, error) : error;
}

// None only when there is no text under the key; a text that is present always yields an int from
// ParseInt. ParsedFloat differs in that it also gives none for a text it cannot parse.
std::optional<int> IniUtil::ParsedInt(const std::string& key, const IniTable& table) {
    const auto text = ValueOf(table, key);
    return text ? std::optional<int>(ParseUtil::ParseInt(*text, 0)) : std::nullopt;
}

std::optional<float> IniUtil::ParsedFloat(const std::string& key, const IniTable& table) {
    const auto text = ValueOf(table, key);
    return text ? ParseUtil::TryParseFloat(*text) : std::nullopt;
}

// The newline argument is not used: the writer is handed "\n" whatever the caller passes.
std::string IniUtil::MakeOutput(const IniTable& table, const OrderList& order, const std::string&) {
    IniUtilControl writer(&table, order, "\n");
    writer.Run();
    // An order element that does not split stops the writer half way: no text rather than a part.
    if (!writer.m_error.empty()) throw std::runtime_error(writer.m_error);
    return writer.m_s;
}

std::string IniUtil::MakeOutput(const std::optional<IniTable>& table, const OrderList& order,
                                const std::string& newlinechars) {
    if (table) return MakeOutput(*table, order, newlinechars);
    IniUtilControl writer(nullptr, order, "\n");
    writer.Run();  // throws for the missing table
    return writer.m_s;
}

std::string IniUtil::MakeOutput(const IniTable& table, const std::string& newlinechars) {
    return MakeOutput(table, OrderList{}, newlinechars);
}

std::string IniUtil::MakeOutput(const std::optional<IniTable>& table, const std::string& newlinechars) {
    return MakeOutput(table, OrderList{}, newlinechars);
}

// Sets or overwrites a value, making the category when needed. An empty category name means the
// top level, where the text also replaces a whole category of that name. False, with nothing
// changed, when the category name belongs to a text entry.
bool IniUtil::Add(IniTable& table, const std::string& category, const std::string& key, const std::string& value) {
    if (category.empty()) {
        table[key] = value;
        return true;
    }
    const auto it = table.find(category);
    if (it == table.end()) {
        table.emplace(category, std::make_shared<IniCategory>(IniCategory{{key, value}}));
        return true;
    }
    auto* cat = std::get_if<IniCategoryPtr>(&it->second);
    if (!cat) return false;
    // From here the write goes through the shared pointer, so it also shows in a copied table,
    // which shares its categories with the original.
    if (!*cat) *cat = std::make_shared<IniCategory>();
    (**cat)[key] = value;
    return true;
}

bool IniUtil::Del(IniTable& table, const std::string& category, const std::string& key) {
    if (category.empty()) return table.erase(key) > 0;
    const auto it = table.find(category);
    if (it == table.end()) return false;
    auto* cat = std::get_if<IniCategoryPtr>(&it->second);
    if (!cat || !*cat || (*cat)->erase(key) == 0) return false;
    // A category that loses its last key goes too, so no empty one stays behind; `it` is still
    // valid, as only the inner map was changed.
    if ((*cat)->empty()) table.erase(it);
    return true;
}

// Parses, changes and writes the whole text again, passing on the order list gathered while
// reading. An empty text starts from an empty table.
std::string IniUtil::Add(const std::string& text, const std::string& category, const std::string& key,
                         const std::string& value) {
    OrderList order;
    IniTable table = CreateHashtableWithOrderList(text, order).value_or(IniTable{});
    Add(table, category, key, value);
    return MakeOutput(table, order, "\n");
}

bool IniUtil::Compare(const std::optional<IniTable>& a, const std::optional<IniTable>& b) {
    // Two absent tables are equal, but an absent one differs from an empty one.
    if (!a || !b) return !a && !b;
    return Compare(*a, *b);
}

bool IniUtil::Compare(const IniTable& a, const IniTable& b) {
    // Both maps hold their keys sorted: equal sizes and pairwise equal keys mean the same key lists.
    if (a.size() != b.size()) return false;
    return std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
        return x.first == y.first && SameEntry(x.second, y.second);
    });
}

std::string IniUtil::CheckEqual(const std::string& a, const std::string& b, const std::optional<std::string>& ignoredKey) {
    // Not const, since the comparison erases the ignored key from both tables; here that touches
    // local copies only.
    auto ta = CreateHashtable(a);
    auto tb = CreateHashtable(b);
    return HashUtil::CheckEqual(ta, tb, ignoredKey);
}

namespace {

// Character classes of the culture-aware order: white space and punctuation, then digits, then
// letters and everything else.
int OrderClass(char16_t c) {
    if (c >= u'0' && c <= u'9') return 1;
    // Only ASCII is sorted out here, so punctuation and white space beyond it count as letters.
    if (c < 0x80 && !((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) return 0;
    return 2;
}

// The culture-aware text order, reduced to what the tables hold: character by character by class
// and then case-insensitively, a shorter text first; texts that differ only in case put the
// lower-case letter first.
bool CultureLess(const std::string& a, const std::string& b) {
    const std::u16string ua = Utf16::FromUtf8(a);
    const std::u16string ub = Utf16::FromUtf8(b);
    const size_t n = std::min(ua.size(), ub.size());
    for (size_t i = 0; i < n; ++i) {
        // Class decides before the letter: "_" sorts before "1" and "1" before "a".
        const auto ka = std::pair(OrderClass(ua[i]), Utf16::ToLower(ua[i]));
        const auto kb = std::pair(OrderClass(ub[i]), Utf16::ToLower(ub[i]));
        if (ka != kb) return ka < kb;
    }
    if (ua.size() != ub.size()) return ua.size() < ub.size();
    // Reached only when the texts agree apart from case, so the first differing character decides:
    // "ab" comes before "aB". Identical texts fall through to false, as sorting requires of a
    // strict order.
    for (size_t i = 0; i < n; ++i)
        if (ua[i] != ub[i]) return Utf16::ToLower(ua[i]) == ua[i];
    return false;
}

std::vector<std::string> KeysByValue(std::vector<std::pair<std::string, std::string>> entries) {
    // Stable, so equal values keep the order they came in, which is key order for the tables: a=2,
    // b=2, c=1 gives c, a, b.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& x, const auto& y) { return CultureLess(x.second, y.second); });
    std::vector<std::string> keys;
    keys.reserve(entries.size());
    for (auto& [key, value] : entries) keys.push_back(std::move(key));
    return keys;
}

// The text a report shows for an entry.
std::string ReportText(const IniEntry& entry) {
    if (const std::string* text = IniUtil::TextOf(entry)) return *text;
    return IniUtil::IsCategory(entry) ? "(category)" : "";
}

} // namespace

// Every entry must be a text, for a category has no value to sort by; one that is not makes the
// whole call throw.
std::vector<std::string> HashUtil::KeyListBySortingValue(const IniTable& table) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& [key, entry] : table) {
        const std::string* text = IniUtil::TextOf(entry);
        if (!text) throw std::runtime_error("{4462780A-8F0B-425A-978E-E740A48DAFF9}");
        entries.emplace_back(key, *text);
    }
    return KeysByValue(std::move(entries));
}

std::vector<std::string> HashUtil::KeyListBySortingValue(const IniCategory& table) {
    // Copies the pairs into a vector with non-const keys, which KeysByValue can then move out.
    return KeysByValue({table.begin(), table.end()});
}

std::string HashUtil::GetStr(const std::optional<IniTable>& table, const std::string& key) {
    return table ? GetStr(*table, key) : std::string();
}

// A missing key, a category and an empty text all give "", so use GetValueFromHashtable where the
// difference matters.
std::string HashUtil::GetStr(const IniTable& table, const std::string& key) {
    return ValueOf(table, key).value_or("");
}

// Looks at key names only; tables with the same keys and different values give an empty text.
std::string HashUtil::DifferKeys(const IniTable& a, const IniTable& b) {
    std::string out;
    if (a.size() != b.size())
        out += "ht_a has " + std::to_string(a.size()) + "\n" + "ht_b has " + std::to_string(b.size()) + "\n";
    for (const auto& [key, entry] : b)
        if (!a.contains(key)) out += "ht_a does not have key:" + key + "\n";
    for (const auto& [key, entry] : a)
        if (!b.contains(key)) out += "ht_b does not have key:" + key + "\n";
    return out;
}

// An empty result means no difference was found. The ignored key is erased from the caller's
// tables for good, so pass copies if it is still needed.
std::string HashUtil::CheckEqual(std::optional<IniTable>& a, std::optional<IniTable>& b,
                                 const std::optional<std::string>& ignoredKey) {
    // A missing table is reported the same way whether or not a key is to be ignored.
    std::string out;
    if (!a) out += "ht_a  is null\n";
    if (!b) out += "ht_b is null\n";
    if (!out.empty()) return out;
    if (ignoredKey) {
        a->erase(*ignoredKey);
        b->erase(*ignoredKey);
    }
    // Only a differing size brings in DifferKeys; the two loops below name missing keys in either
    // case, so such a key can appear twice in the report.
    if (a->size() != b->size()) out += "Number of keys not same\n" + DifferKeys(*a, *b) + "\n";
    for (const auto& [key, entry] : *a)
        if (!b->contains(key)) out += "ht_b not find key = " + key;
    for (const auto& [key, entry] : *b)
        if (!a->contains(key)) out += "ht_a not find key = " + key;
    for (const auto& [key, entry] : *a) {
        const auto it = b->find(key);
        if (it == b->end()) continue;
        // Two categories under the same key pass without a look at their contents;
        // IniUtil::Compare does look inside.
        if (IniUtil::IsCategory(entry) && IniUtil::IsCategory(it->second)) continue;
        // For k=1 against k=2 this adds "Value not same : key = k, v_a=1, v_b=2". A text against a
        // category lands here too, with "(category)" shown for the latter.
        if (entry != it->second)
            out += "Value not same : key = " + key + ", v_a=" + ReportText(entry) + ", v_b=" + ReportText(it->second);
    }
    return out;
}
