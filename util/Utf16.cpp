/*
 * Converts text between UTF-8 and UTF-16, and trims, case-maps and counts it in 16-bit units. Both
 * converters decode one code point at a time, put U+FFFD in place of malformed input and carry on.
 * TrimUtf8 stays on the bytes: its two helpers decode just enough to ask IsWhiteSpace, so both
 * trims share one set of characters. No state is kept between calls.
 */
#include "util/Utf16.h"

namespace Utf16 {

std::u16string FromUtf8(std::string_view s) {
    std::u16string out;
    // Enough for any input: one to three bytes give one unit, four bytes give at most two.
    out.reserve(s.size());
    size_t i = 0;
    const size_t n = s.size();
    // The bounds test comes first, so a sequence cut off by the end of the text reads nothing past
    // it.
    auto cont = [&](size_t k) { return k < n && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // These defaults stand when no branch matches: a stray or truncated byte becomes one
        // U+FFFD and decoding resumes at the very next byte.
        char32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0 && cont(i + 1)) {
            // C3 A9 gives (3 << 6) | 0x29 = 0xE9.
            cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
            len = 2;
            // An overlong form is replaced as a whole, since len already covers both bytes.
            if (cp < 0x80) cp = 0xFFFD;
        } else if ((c & 0xF0) == 0xE0 && cont(i + 1) && cont(i + 2)) {
            cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
            len = 3;
            // Surrogate values are refused here too, so the output holds surrogates only as the
            // pairs built below.
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        } else if ((c & 0xF8) == 0xF0 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
            cp = ((c & 0x07u) << 18) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 12) |
                 ((static_cast<unsigned char>(s[i + 2]) & 0x3Fu) << 6) | (static_cast<unsigned char>(s[i + 3]) & 0x3Fu);
            len = 4;
            if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
        }
        i += len;
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600: the upper ten bits, 0x3D, give D83D and the lower ten, 0x200,
            // give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            // The low surrogate is used up here; without this step the next round would see it as
            // unpaired.
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

bool IsWhiteSpace(char16_t c) {
    // U+200B lies just past the 0x2000 range, so a zero-width space is not trimmed.
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::u16string Trim(std::u16string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsWhiteSpace(s[b])) ++b;
    while (e > b && IsWhiteSpace(s[e - 1])) --e;
    return std::u16string(s.substr(b, e - b));
}

namespace {

// The white-space code point encoded at s[i..], as its byte count; 0 when there is none there.
// Every white-space character lies in the BMP, so one to three bytes suffice.
size_t WhiteSpaceAt(std::string_view s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) return IsWhiteSpace(c) ? 1 : 0;
    if ((c & 0xE0) == 0xC0 && i + 1 < s.size()) {
        const char32_t cp = ((c & 0x1Fu) << 6) | (byte(i + 1) & 0x3Fu);
        return (byte(i + 1) & 0xC0) == 0x80 && IsWhiteSpace(static_cast<char16_t>(cp)) ? 2 : 0;
    }
    if ((c & 0xF0) == 0xE0 && i + 2 < s.size()) {
        if ((byte(i + 1) & 0xC0) != 0x80 || (byte(i + 2) & 0xC0) != 0x80) return 0;
        const char32_t cp = ((c & 0x0Fu) << 12) | ((byte(i + 1) & 0x3Fu) << 6) | (byte(i + 2) & 0x3Fu);
        return IsWhiteSpace(static_cast<char16_t>(cp)) ? 3 : 0;
    }
    return 0;
}

// The byte count of a white-space code point that ends just before s[end]; 0 when there is none.
size_t WhiteSpaceBefore(std::string_view s, size_t end) {
    // Tries each possible start, nearest first. For E3 80 80 (U+3000) the two continuation bytes
    // give 0 and the lead byte gives 3. The match with len rejects white space that ends earlier,
    // such as the blank in " x".
    for (size_t len = 1; len <= 3 && len <= end; ++len)
        if (WhiteSpaceAt(s, end - len) == len) return len;
    return 0;
}

} // namespace

// The result is a view into the caller's buffer, so it is valid only as long as that buffer is.
std::string_view TrimUtf8(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e) {
        // Cutting the view at e keeps b a valid index into the whole text.
        const size_t n = WhiteSpaceAt(s.substr(0, e), b);
        if (n == 0) break;
        b += n;
    }
    while (e > b) {
        const size_t n = WhiteSpaceBefore(s.substr(0, e), e);
        if (n == 0 || e - n < b) break;
        e -= n;
    }
    return s.substr(b, e - b);
}

char16_t ToUpper(char16_t c) {
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
    // 0xF7 is the division sign, not a letter; 0xFF has its capital outside Latin-1, hence the
    // separate case.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<char16_t>(c - 32);
    if (c == 0xFF) return 0x178;
    if (c >= 0xFF41 && c <= 0xFF5A) return static_cast<char16_t>(c - 32);
    return c;
}

char16_t ToLower(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    // 0xD7 is the multiplication sign, the counterpart of the exception in ToUpper.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<char16_t>(c + 32);
    if (c == 0x178) return 0xFF;
    if (c >= 0xFF21 && c <= 0xFF3A) return static_cast<char16_t>(c + 32);
    return c;
}

// Converts the whole text on each call; a code point above U+FFFF counts as two.
size_t Length(std::string_view s) { return FromUtf8(s).size(); }

} // namespace Utf16
