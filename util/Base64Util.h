#pragma once
// Texts kept as Base64 of their UTF-8 bytes inside single stored values.
#include <optional>
#include <string>

class Base64Util {
public:
    // Standard Base64 with "=" padding and no line breaks; none for a missing or empty text.
    static std::optional<std::string> Encode(const std::optional<std::string>& text);
    // The decoded bytes read as UTF-8, invalid sequences as U+FFFD; none for a missing or empty
    // text. A text that is no Base64 logs "{61B87125-78F9-4CDB-9C7A-DFA11C7FD40E}" and the reason,
    // and gives none. Never throws.
    static std::optional<std::string> Decode(const std::optional<std::string>& text);
};
