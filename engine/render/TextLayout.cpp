/*
 * Turns a UTF-8 string into the lines to draw, in two independent steps. StripRichText removes
 * known markup tags; BreakLines splits at line feeds and hands each paragraph to a greedy wrapper.
 * The wrapper cuts the paragraph into units that must stay together, adds them to a line while the
 * caller's measuring function says it fits, and falls back to single characters for a unit wider
 * than the line. No state is kept between calls.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace engine {
namespace {

// The byte length of the UTF-8 sequence that starts with the byte (1 for stray bytes).
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    // A stray continuation byte or an invalid lead counts as one character, so scanning still
    // moves forward.
    return 1;
}

// Strips the marker bits and joins the six-bit payloads. For the bytes E3 81 82 this is (3 << 12)
// | (1 << 6) | 2 = 0x3042.
char32_t CodePoint(const std::string& s, size_t at, size_t len) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[at + i]); };
    switch (len) {
        case 2:
            return (char32_t(b(0) & 0x1F) << 6) | (b(1) & 0x3F);
        case 3:
            return (char32_t(b(0) & 0x0F) << 12) | (char32_t(b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        case 4:
            return (char32_t(b(0) & 0x07) << 18) | (char32_t(b(1) & 0x3F) << 12) | (char32_t(b(2) & 0x3F) << 6) |
                   (b(3) & 0x3F);
        default:
            return b(0);
    }
}

// Characters between which a line may break without a space: kana, CJK ideographs and
// symbols, Hangul and full-width forms.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// The characters of the text as byte strings.
std::vector<std::string> Characters(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        // The limit keeps a sequence cut off at the end of the text from reaching past it.
        const size_t len = std::min(SequenceLength(static_cast<unsigned char>(s[i])), s.size() - i);
        out.push_back(s.substr(i, len));
        i += len;
    }
    return out;
}

// Break units: words, runs of spaces and single East Asian characters.
std::vector<std::string> Units(const std::string& s) {
    std::vector<std::string> out;
    enum class Kind { None, Word, Space };
    Kind kind = Kind::None;
    for (const std::string& ch : Characters(s)) {
        const char32_t c = CodePoint(ch, 0, ch.size());
        if (BreaksAnywhere(c)) {
            out.push_back(ch);
            // Forgetting the kind makes the next character start a new unit instead of joining
            // this one.
            kind = Kind::None;
            continue;
        }
        const Kind k = (c == ' ' || c == '\t') ? Kind::Space : Kind::Word;
        if (k == kind && !out.empty())
            out.back() += ch;
        else
            out.push_back(ch);
        kind = k;
    }
    return out;
}

bool IsSpaces(const std::string& u) { return !u.empty() && u.find_first_not_of(" \t") == std::string::npos; }

std::string TrimEnd(std::string s) {
    const size_t e = s.find_last_not_of(" \t");
    return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

// Fills lines greedily. With one pixel per character and a width of 5, "aa bb cc" grows to "aa
// bb", the next space overflows and is dropped, and "cc" starts the second line.
void BreakParagraph(const std::string& para, int maxWidth, const MeasureText& measure, std::vector<std::string>& out) {
    std::string line;
    auto fits = [&](const std::string& s) { return measure(s) <= maxWidth; };
    for (const std::string& unit : Units(para)) {
        if (fits(line + unit)) {
            line += unit;
            continue;
        }
        if (IsSpaces(unit)) {  // the break swallows the spaces
            out.push_back(TrimEnd(line));
            line.clear();
            continue;
        }
        // A line holding only spaces is discarded rather than emitted, so indentation before a
        // word that does not fit leaves no blank line above it.
        if (!TrimEnd(line).empty()) {
            out.push_back(TrimEnd(line));
            line.clear();
        } else {
            line.clear();
        }
        if (fits(unit)) {
            line = unit;
            continue;
        }
        // A word wider than the line: as many characters as fit, at least one per line.
        for (const std::string& ch : Characters(unit)) {
            // Checking for an empty line first guarantees one character per line even when that
            // character alone is too wide. The last piece stays in the line, so following units
            // can continue after it.
            if (!line.empty() && !fits(line + ch)) {
                out.push_back(line);
                line.clear();
            }
            line += ch;
        }
    }
    // An empty paragraph reaches this with no units and yields one empty line, which preserves
    // blank lines in the text.
    out.push_back(line);
}

}  // namespace

// Removes opening and closing tags alike without checking that they pair up: "<b>hi</b> <x>"
// becomes "hi <x>". A '<' without a later '>' is copied as it stands.
std::string StripRichText(const std::string& text) {
    static const std::array<const char*, 6> kTags = {"b", "i", "size", "color", "material", "quad"};
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i + 1);
            if (close != std::string::npos) {
                size_t p = i + 1;
                if (p < close && text[p] == '/') ++p;
                size_t nameEnd = p;
                while (nameEnd < close && std::isalpha(static_cast<unsigned char>(text[nameEnd]))) ++nameEnd;
                std::string name = text.substr(p, nameEnd - p);
                std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
                const bool known = std::find(kTags.begin(), kTags.end(), name) != kTags.end();
                // The name has to end at the bracket, '=' or a space, so "<size=20>" is removed
                // while "<b2>" stays.
                const bool wellFormed = nameEnd == close || text[nameEnd] == '=' || text[nameEnd] == ' ';
                if (known && wellFormed) {
                    i = close + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

// Returns at least one line, even for empty text, and a final line feed adds an empty last line. A
// carriage return before a line feed is dropped.
std::vector<std::string> BreakLines(const std::string& utf8, int maxWidth, const MeasureText& measure) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t nl = utf8.find('\n', start);
        std::string para = utf8.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        // A width of zero or less, or a missing measuring function, turns wrapping off and leaves
        // only the breaks at line feeds.
        if (maxWidth > 0 && measure)
            BreakParagraph(para, maxWidth, measure, out);
        else
            out.push_back(para);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

}  // namespace engine
