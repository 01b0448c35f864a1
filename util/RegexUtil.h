#pragma once
// Regular-expression shortcuts that answer with an empty result instead of failing. Patterns are
// Perl-style regular expressions over UTF-8 text (Unicode classes for \d, \w and \s), used
// without options; matching runs on the heap, so long texts cannot overflow the stack.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RegexUtil {
public:
    // Whether the pattern matches somewhere in the text; false for an empty pattern or text, an
    // invalid pattern, or a match that fails.
    static bool IsMatch(std::string_view pattern, std::string_view text);
    // The first match; "" for an empty argument or no match. Throws std::invalid_argument for an
    // invalid pattern and std::runtime_error when matching fails.
    static std::string Get1stMatch(std::string_view pattern, std::string_view text);
    // Every match in order (an empty list when nothing matches); none for an empty argument.
    // Throws as Get1stMatch.
    static std::optional<std::vector<std::string>> GetAllMatches(std::string_view pattern, std::string_view text);
    // The text with its first match replaced by the replacement taken literally; unchanged when
    // nothing matches. Throws as Get1stMatch.
    static std::string Replace1stMatch(std::string_view text, std::string_view pattern, std::string_view replacement);

    // A pattern compiled once, for a caller that matches it again and again. Copies share the
    // compiled code.
    class Pattern {
    public:
        // Throws std::invalid_argument for an invalid pattern; an empty pattern never matches.
        explicit Pattern(std::string_view pattern);
        // As RegexUtil::Get1stMatch with this pattern.
        std::string Get1stMatch(std::string_view text) const;

    private:
        std::shared_ptr<const void> m_code;
    };
};
