/*
 * Wraps the PCRE2 library for one-off searches and for patterns that are kept. Each call compiles
 * the pattern, or takes the kept code, creates match data for it and runs a search that yields
 * byte offsets into the text, from which the result strings are cut. Compiled code and match data
 * are held by owning pointers, so they are released when an exception leaves midway.
 */
#include "util/RegexUtil.h"

// Has to precede the include: it makes the unsuffixed PCRE2 names stand for the 8-bit library.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>
#include <stdexcept>

namespace {

struct CodeFree {
    void operator()(pcre2_code* c) const { pcre2_code_free(c); }
};
struct MatchDataFree {
    void operator()(pcre2_match_data* m) const { pcre2_match_data_free(m); }
};
using Code = std::unique_ptr<pcre2_code, CodeFree>;
using MatchData = std::unique_ptr<pcre2_match_data, MatchDataFree>;

// Never a null pointer, even for an empty view: the library refuses one.
PCRE2_SPTR Units(std::string_view s) { return reinterpret_cast<PCRE2_SPTR>(s.empty() ? "" : s.data()); }

std::string ErrorText(int code) {
    PCRE2_UCHAR buf[256];
    // A negative result means the library has no complete message for the code, so the number is
    // shown instead.
    if (pcre2_get_error_message(code, buf, sizeof buf) < 0) return "error " + std::to_string(code);
    return reinterpret_cast<const char*>(buf);
}

// Throws std::invalid_argument for an invalid pattern.
Code Compile(std::string_view pattern) {
    int err = 0;
    PCRE2_SIZE offset = 0;
    // PCRE2_MATCH_INVALID_UTF lets a text with broken UTF-8 be searched around the bad bytes
    // instead of failing the match; the pattern itself must still be valid UTF-8.
    pcre2_code* c = pcre2_compile(Units(pattern), pattern.size(), PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF, &err,
                                  &offset, nullptr);
    if (!c)
        throw std::invalid_argument("Invalid pattern '" + std::string(pattern) + "' at offset " +
                                    std::to_string(offset) + ": " + ErrorText(err));
    return Code(c);
}

struct Span {
    size_t begin = 0;
    size_t end = 0;
};

// One search from `start`: the match, none when nothing matches; throws std::runtime_error when
// matching fails (a resource limit, for instance).
std::optional<Span> Search(const pcre2_code* code, pcre2_match_data* md, std::string_view text, size_t start) {
    const int rc = pcre2_match(code, Units(text), text.size(), start, 0, md, nullptr);
    if (rc == PCRE2_ERROR_NOMATCH) return std::nullopt;
    if (rc < 0) throw std::runtime_error("Matching failed: " + ErrorText(rc));
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
    // The first pair of offsets is the whole match, end exclusive; capture groups would follow and
    // are not used.
    return Span{ov[0], ov[1]};
}

// Sized from the pattern, so the offsets always fit. Matching writes into this block, which is why
// each call makes its own while the compiled code can be shared.
MatchData NewMatchData(const pcre2_code* code) {
    MatchData md(pcre2_match_data_create_from_pattern(code, nullptr));
    if (!md) throw std::runtime_error("Matching failed: out of memory");
    return md;
}

// The position after the character at `pos` (a UTF-8 lead byte and its continuation bytes).
size_t NextCharacter(std::string_view text, size_t pos) {
    // For a two-byte character at 0, position 1 is a continuation byte and the result is 2. At the
    // end of the text the result is size + 1, which ends the loop in GetAllMatches.
    size_t p = pos + 1;
    while (p < text.size() && (static_cast<unsigned char>(text[p]) & 0xC0) == 0x80) ++p;
    return p;
}

std::optional<Span> FirstMatch(std::string_view pattern, std::string_view text) {
    const Code code = Compile(pattern);
    const MatchData md = NewMatchData(code.get());
    return Search(code.get(), md.get(), text, 0);
}

}  // namespace

bool RegexUtil::IsMatch(std::string_view pattern, std::string_view text) {
    if (pattern.empty() || text.empty()) return false;
    try {
        // Compile errors and matching errors both arrive as exceptions and count as no match.
        return FirstMatch(pattern, text).has_value();
    } catch (const std::exception&) {
        return false;
    }
}

std::string RegexUtil::Get1stMatch(std::string_view pattern, std::string_view text) {
    if (pattern.empty() || text.empty()) return "";
    const auto m = FirstMatch(pattern, text);
    return m ? std::string(text.substr(m->begin, m->end - m->begin)) : std::string();
}

std::optional<std::vector<std::string>> RegexUtil::GetAllMatches(std::string_view pattern, std::string_view text) {
    if (pattern.empty() || text.empty()) return std::nullopt;
    const Code code = Compile(pattern);
    const MatchData md = NewMatchData(code.get());
    std::vector<std::string> out;
    size_t start = 0;
    // The end position is searched too, since an empty match can lie there: "a*" on "ba" gives "",
    // "a" and "". The whole text is passed with an offset rather than a cut-off rest, so anchors
    // and lookbehinds still see what comes before.
    while (start <= text.size()) {
        const auto m = Search(code.get(), md.get(), text, start);
        if (!m) break;
        out.emplace_back(text.substr(m->begin, m->end - m->begin));
        // After an empty match the next search starts one character further on.
        start = m->end > m->begin ? m->end : NextCharacter(text, m->end);
    }
    return out;
}

// Empty arguments are not turned away here as in the other functions. An empty pattern matches at
// position 0, so the replacement is put in front: "abc" with "x" becomes "xabc".
std::string RegexUtil::Replace1stMatch(std::string_view text, std::string_view pattern, std::string_view replacement) {
    const auto m = FirstMatch(pattern, text);
    if (!m) return std::string(text);
    std::string out(text.substr(0, m->begin));
    out += replacement;
    out += text.substr(m->end);
    return out;
}

RegexUtil::Pattern::Pattern(std::string_view pattern) {
    if (pattern.empty()) return;
    // The pointer is held as const void, which keeps the PCRE2 header out of the class's header;
    // the deleter restores the type to free it. An empty pattern leaves m_code null, and that is
    // what Get1stMatch tests.
    m_code = std::shared_ptr<const pcre2_code>(Compile(pattern).release(),
                                               [](const pcre2_code* c) { pcre2_code_free(const_cast<pcre2_code*>(c)); });
}

std::string RegexUtil::Pattern::Get1stMatch(std::string_view text) const {
    if (!m_code || text.empty()) return "";
    const auto* code = static_cast<const pcre2_code*>(m_code.get());
    const MatchData md = NewMatchData(code);
    const auto m = Search(code, md.get(), text, 0);
    return m ? std::string(text.substr(m->begin, m->end - m->begin)) : std::string();
}
