#pragma once
// The SHA-256 of bytes as 64 lower-case hexadecimal digits: the check of package entries.
#include <string>
#include <vector>

namespace engine {

std::string Sha256Hex(const unsigned char* data, size_t size);
inline std::string Sha256Hex(const std::vector<unsigned char>& bytes) { return Sha256Hex(bytes.data(), bytes.size()); }

}  // namespace engine
