/*
 * Text helpers over UTF-8 strings. Those that count, cut or compare by character convert to UTF-16
 * first and back at the end, so their lengths and positions are in UTF-16 units; those that look
 * only for ASCII marks or digits work on the bytes directly. The list helpers share one comma
 * format: Join writes it and SplitAtComma reads it, with no quoting of commas inside items.
 */
#include "util/StringUtil.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "util/Base64.h"
#include "util/Utf16.h"

namespace {

// A '?' in the pattern stands for exactly one UTF-16 unit, so a character stored as a surrogate
// pair needs two.
bool CharMatch(char16_t t, char16_t p, bool ignoreCase) {
    if (p == u'?') return true;
    if (ignoreCase) return Utf16::ToUpper(t) == Utf16::ToUpper(p);
    return t == p;
}

bool WordMatch(std::u16string_view text, std::u16string_view pattern, bool ignoreCase) {
    if (text.size() != pattern.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (!CharMatch(text[i], pattern[i], ignoreCase)) return false;
    return true;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The parts are views into s and must not outlive its text. An empty s gives one empty part, not
// none.
std::vector<std::string_view> SplitAtComma(std::string_view s) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t at; (at = s.find(',', start)) != std::string_view::npos; start = at + 1)
        parts.push_back(s.substr(start, at - start));
    parts.push_back(s.substr(start));
    return parts;
}

template <class Item, class ToText>
std::string Join(const std::vector<Item>& items, ToText toText) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out.push_back(',');
        out += toText(items[i]);
    }
    return out;
}

template <class I>
std::string DecimalText(I value) {
    // Room enough for the longest 64-bit value, which takes 20 characters with its sign.
    char buf[24];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

} // namespace

// Both texts are trimmed, then the position of the star picks the comparison: no star compares the
// whole, a star at the front compares the end, a star at the back compares the start, and a star
// inside compares both ends.
bool StringUtil::CheckWildcard(const std::string& text8, const std::string& pattern8, bool ignoreCase) {
    const std::u16string text = Utf16::Trim(Utf16::FromUtf8(text8));
    const std::u16string pattern = Utf16::Trim(Utf16::FromUtf8(pattern8));
    const std::u16string_view t(text), p(pattern);
    // An empty pattern also ends here and matches only an empty text, so front() and back() below
    // have a character to read.
    if (p.find(u'*') == std::u16string_view::npos) return WordMatch(t, p, ignoreCase);
    if (p == u"*") return true;
    if (p.front() == u'*') {
        const auto rest = p.substr(1);
        // The size test comes first, or the subtraction would wrap. For "*.png" the rest is
        // ".png", compared with the last four units of the text.
        return t.size() >= rest.size() && WordMatch(t.substr(t.size() - rest.size()), rest, ignoreCase);
    }
    if (p.back() == u'*') {
        const auto head = p.substr(0, p.size() - 1);
        return t.size() >= head.size() && WordMatch(t.substr(0, head.size()), head, ignoreCase);
    }
    // Reached only when the star is neither first nor last; here a second one is refused, as the
    // text is cut at a single star.
    if (std::count(p.begin(), p.end(), u'*') > 1) throw std::runtime_error("Use A '*' in the string.");
    const size_t star = p.find(u'*');
    const auto before = p.substr(0, star);
    const auto after = p.substr(star + 1);
    return t.size() >= before.size() && t.size() >= after.size() &&
           WordMatch(t.substr(0, before.size()), before, ignoreCase) &&
           WordMatch(t.substr(t.size() - after.size()), after, ignoreCase);
}

std::vector<std::string> StringUtil::Split(std::string_view text) {
    std::vector<std::string> fields;
    if (text.empty()) return fields;
    // Brackets are ASCII, and no byte of a multi-byte UTF-8 character is, so bytes serve here.
    static constexpr std::string_view openers = "([{";
    // In the same order as openers: the index found in one picks the partner in the other.
    static constexpr std::string_view closers = ")]}";
    std::vector<char> expected;
    std::string field;
    for (char c : text) {
        if (expected.empty() && c == ',') {
            fields.push_back(std::move(field));
            // A moved-from string has an unspecified value, so it is cleared before it is filled
            // again.
            field.clear();
            continue;
        }
        if (const size_t k = openers.find(c); k != std::string_view::npos) {
            expected.push_back(closers[k]);
        } else if (!expected.empty() && c == expected.back()) {
            expected.pop_back();
        }
        field.push_back(c);
    }
    // A trailing comma adds no empty last field, while "a,,b" keeps its empty middle one.
    if (!field.empty()) fields.push_back(std::move(field));
    return fields;
}

bool StringUtil::CheckPrefix(std::string_view text, std::string_view prefix) {
    // An empty text fails even for an empty prefix, which starts_with alone would accept.
    if (text.empty()) return false;
    return text.starts_with(prefix);
}

bool StringUtil::CheckSurfix(std::string_view text, std::string_view suffix) {
    if (text.empty()) return false;
    return text.ends_with(suffix);
}

// n counts UTF-16 units. Asking for more than the text has gives none, not the whole text; n = 0
// on a non-empty text gives an empty string.
std::optional<std::string> StringUtil::GetLast(std::string_view text, int n) {
    if (text.empty() || n < 0) return std::nullopt;
    const std::u16string units = Utf16::FromUtf8(text);
    const size_t count = static_cast<size_t>(n);
    if (units.size() < count) return std::nullopt;
    return Utf16::ToUtf8(std::u16string_view(units).substr(units.size() - count));
}

// Returns the last UTF-16 unit, which for a character outside the basic plane is only the second
// half of its pair. An empty text throws.
char16_t StringUtil::GetLastChar(std::string_view text) {
    const std::u16string units = Utf16::FromUtf8(text);
    if (units.empty()) throw std::runtime_error("");
    return units.back();
}

std::optional<std::string> StringUtil::FindNewLineChar(std::string_view text) {
    // _0d0a is tried first and wins when the text holds both, wherever each stands.
    if (text.find(_0d0a) != std::string_view::npos) return _0d0a;
    if (text.find(_0a) != std::string_view::npos) return _0a;
    return std::nullopt;
}

std::string StringUtil::PackDQ(std::string_view text) { return DQ + std::string(text) + DQ; }

// Adds one to the digits read as a single number, from the right, with other characters left in
// place: "a1b9" becomes "a2b0". The length never grows, so "99" becomes "00", and a text without
// digits comes back unchanged.
std::string StringUtil::IncrementID(std::string_view id) {
    // Digits are ASCII, and no byte of a multi-byte UTF-8 character is one, so bytes serve here.
    std::string out(id);
    bool carry = true;
    for (auto it = out.rbegin(); it != out.rend() && carry; ++it) {
        if (*it < '0' || *it > '9') continue;
        if (*it == '9') {
            *it = '0';
        } else {
            ++*it;
            carry = false;
        }
    }
    return out;
}

std::string StringUtil::AddPaddingHead(std::string_view text, char16_t character, int length) {
    const size_t have = Utf16::Length(text);
    // The test for length <= 0 must come first: a negative length cast to size_t would be huge. A
    // text already long enough is returned whole, never cut.
    if (length <= 0 || have >= static_cast<size_t>(length)) return std::string(text);
    const std::u16string padding(static_cast<size_t>(length) - have, character);
    return Utf16::ToUtf8(padding) + std::string(text);
}

std::string StringUtil::ToBase64(std::string_view text) {
    // Malformed UTF-8 is encoded as the replacement character, as a UTF-16 text would be.
    return Base64::Encode(Utf16::ToUtf8(Utf16::FromUtf8(text)));
}

std::string StringUtil::FromBase64(std::string_view base64) {
    const auto bytes = Base64::Decode(base64);
    // Only undecodable Base-64 throws; decoded bytes that are not valid UTF-8 go through the
    // UTF-16 round trip below.
    if (!bytes) throw std::runtime_error("The input is not a valid Base-64 string.");
    const std::string_view raw(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    return Utf16::ToUtf8(Utf16::FromUtf8(raw));
}

std::string StringUtil::MakeStringList(const std::vector<std::string>& items) {
    return Join(items, [](const std::string& s) -> const std::string& { return s; });
}

std::string StringUtil::MakeStringList(const std::vector<int32_t>& items) {
    return Join(items, DecimalText<int32_t>);
}

std::string StringUtil::MakeStringList(const std::vector<int64_t>& items) {
    return Join(items, DecimalText<int64_t>);
}

std::string StringUtil::MergeStringList(std::string_view first, std::string_view second) {
    // Without these two returns an empty list would count as one empty item and leave a stray
    // comma in the result.
    if (first.empty()) return std::string(second);
    if (second.empty()) return std::string(first);
    const auto a = SplitAtComma(first);
    const auto b = SplitAtComma(second);
    std::vector<std::string_view> merged(a);
    // Items are looked up in the first list only: "a,b" with "b,c" gives "a,b,c", but a repeat
    // within the second list stays, so "a" with "c,c" gives "a,c,c".
    for (std::string_view item : b)
        if (std::find(a.begin(), a.end(), item) == a.end()) merged.push_back(item);
    return Join(merged, [](std::string_view s) { return std::string(s); });
}

std::vector<std::string> StringUtil::DivToLines(std::string_view text, int n) {
    std::vector<std::string> pieces;
    if (text.empty()) return pieces;
    // A step of 0 would keep the loop below from advancing. An empty text has already returned,
    // whatever n is.
    if (n < 1) throw std::invalid_argument("DivToLines needs a piece length of at least 1.");
    const std::u16string units = Utf16::FromUtf8(text);
    const size_t step = static_cast<size_t>(n);
    for (size_t start = 0; start < units.size();) {
        size_t len = std::min(step, units.size() - start);
        // A cut between the halves of a pair would turn both into replacement characters.
        const size_t end = start + len;
        // The piece takes in the second half as well and so may be one unit longer than n: with n
        // = 1, a surrogate pair comes out as one piece of two units.
        if (end < units.size() && IsHighSurrogate(units[end - 1]) && IsLowSurrogate(units[end])) ++len;
        pieces.push_back(Utf16::ToUtf8(std::u16string_view(units).substr(start, len)));
        start += len;
    }
    return pieces;
}

std::string StringUtil::DivToLinesToBuffer(std::string_view text, int n) {
    std::string out;
    // The last piece gets its _0a too, and an empty text gives an empty result.
    for (const std::string& piece : DivToLines(text, n)) out += piece + _0a;
    return out;
}

std::string StringUtil::ToLower(std::string_view text) {
    std::u16string u = Utf16::FromUtf8(text);
    // Mapped unit by unit, so the count of UTF-16 units stays the same.
    for (auto& c : u) c = Utf16::ToLower(c);
    return Utf16::ToUtf8(u);
}
