#pragma once
// Texts are UTF-8 std::string; where behaviour counts 16-bit characters, these helpers convert.
#include <string>
#include <string_view>

namespace Utf16 {

// Invalid UTF-8 bytes become U+FFFD.
std::u16string FromUtf8(std::string_view s);
// Unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view s);
// The white space of the platform's Trim: Unicode separators and the controls 9-13, 0x85.
bool IsWhiteSpace(char16_t c);
std::u16string Trim(std::u16string_view s);
// The same trim on UTF-8 text, without converting it: the bytes in between stay as they are.
std::string_view TrimUtf8(std::string_view s);
// Upper-casing of ASCII, Latin-1 and full-width Latin letters (the names the system compares).
char16_t ToUpper(char16_t c);
char16_t ToLower(char16_t c);
// The number of 16-bit characters of a UTF-8 text.
size_t Length(std::string_view s);

} // namespace Utf16
