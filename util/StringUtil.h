#pragma once
// Text helpers of the system (texts are UTF-8; positions and lengths count 16-bit characters).
#include <string>

class StringUtil {
public:
    // Whether the text matches the pattern: "?" is any one character, one "*" is any run; both
    // sides are trimmed first. Throws std::runtime_error("Use A '*' in the string.") for a
    // pattern with more than one inner star.
    static bool CheckWildcard(const std::string& text, const std::string& pattern, bool ignoreCase);
};
