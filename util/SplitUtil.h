#pragma once
// Text splitters.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SplitUtil {
public:
    // Splits at the commas that stand outside (), [] and {}; none for an empty text. Two commas in
    // a row give an empty piece, a trailing comma gives no last piece, and an unclosed bracket
    // keeps the rest of the text in one piece.
    static std::optional<std::vector<std::string>> Split(std::string_view text);
    // Splits at line feeds and trims each piece of white space (carriage returns included);
    // empty pieces stay.
    static std::vector<std::string> SplitEOLTrim(std::string_view text);
};
