#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding). Decoding is strict: white space, a wrong
// length, a misplaced pad or a character outside the alphabet makes it fail.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Base64 {

std::string Encode(const unsigned char* data, size_t size);
inline std::string Encode(const std::vector<unsigned char>& b) { return Encode(b.data(), b.size()); }
inline std::string Encode(std::string_view s) { return Encode(reinterpret_cast<const unsigned char*>(s.data()), s.size()); }
// The bytes, or none when the text is no Base64.
std::optional<std::vector<unsigned char>> Decode(std::string_view text);

} // namespace Base64
