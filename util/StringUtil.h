#pragma once
// Text helpers of the system (texts are UTF-8; positions and lengths count 16-bit characters).
// A missing text is the empty text; "nothing" is an empty optional.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class StringUtil {
public:
    // The line break of the platform.
    static inline const std::string NL = "\n";
    static inline const std::string DQ = "\"";
    static inline const std::string _0d0a = "\r\n";
    static inline const std::string _0a = "\n";

    // Whether the text matches the pattern: "?" is any one character, one "*" is any run; both
    // sides are trimmed first. Throws std::runtime_error("Use A '*' in the string.") for a
    // pattern with more than one inner star.
    static bool CheckWildcard(const std::string& text, const std::string& pattern, bool ignoreCase);

    // Comma split that keeps bracketed groups whole: "a(1,2),b[3,{4,5}]" gives a(1,2) and
    // b[3,{4,5}]. Empty fields stay, except one behind a final ','. An empty text gives none.
    static std::vector<std::string> Split(std::string_view text);

    // The text with every letter in lower case (16-bit characters, invariant rules).
    static std::string ToLower(std::string_view text);

    // False for an empty text, true for an empty prefix, else an exact comparison.
    static bool CheckPrefix(std::string_view text, std::string_view prefix);
    static bool CheckSurfix(std::string_view text, std::string_view suffix);
    // The last n characters; nothing for an empty text, one shorter than n, or a negative n.
    static std::optional<std::string> GetLast(std::string_view text, int n);
    // The last 16-bit character; throws std::runtime_error with an empty message for an empty text.
    static char16_t GetLastChar(std::string_view text);
    // The line break the text already uses ("\r\n" before "\n"); nothing when it has none.
    static std::optional<std::string> FindNewLineChar(std::string_view text);
    static std::string PackDQ(std::string_view text);
    // Counts the decimal digits up by one like an odometer: A099 -> A100, 999 -> 000.
    static std::string IncrementID(std::string_view id);
    // The character put in front until the text is `length` characters long.
    static std::string AddPaddingHead(std::string_view text, char16_t character, int length);

    // Standard padded Base64 of the text's UTF-8 bytes, and back. FromBase64 throws
    // std::runtime_error for a text that is no Base64.
    static std::string ToBase64(std::string_view text);
    static std::string FromBase64(std::string_view base64);

    // The items joined by ","; an empty list gives the empty text.
    static std::string MakeStringList(const std::vector<std::string>& items);
    static std::string MakeStringList(const std::vector<int32_t>& items);
    static std::string MakeStringList(const std::vector<int64_t>& items);
    // The items of the first comma list, then those of the second that the first lacks.
    static std::string MergeStringList(std::string_view first, std::string_view second);

    // The text cut into pieces of n characters, the last one shorter; none for an empty text.
    // A piece never ends between the two halves of a surrogate pair: that piece takes both.
    // Throws std::invalid_argument for n below 1.
    static std::vector<std::string> DivToLines(std::string_view text, int n);
    // The pieces of DivToLines, each followed by "\n".
    static std::string DivToLinesToBuffer(std::string_view text, int n);
};
