#pragma once
// Raw Deflate (RFC 1951: no zlib or gzip header or trailer) through zlib.
#include <cstddef>
#include <vector>

class CompressUtil {
public:
    // Compressed at the default level, final block written.
    static std::vector<unsigned char> Compress(const std::vector<unsigned char>& bytes);
    // The inflated bytes, read in pieces of 1,024 bytes. Invalid or truncated data, or output
    // beyond maxOutput bytes, throws std::runtime_error. No bytes give no bytes.
    static std::vector<unsigned char> Decompress(const std::vector<unsigned char>& bytes,
                                                 size_t maxOutput = DefaultMaxOutput);

    // A bound on what a small stored record can inflate to, so damaged data cannot exhaust memory.
    static constexpr size_t DefaultMaxOutput = size_t{256} * 1024 * 1024;
};
