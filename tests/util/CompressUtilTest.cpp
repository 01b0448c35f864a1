/*
 * Checks the compressor by round trips and, independently, by handing its output to zlib. Together
 * the tests fix the format as raw Deflate without a wrapper, require damaged or cut data to throw,
 * and hold decompression to a caller's size bound. The inputs come from two repeatable generators,
 * one hard to compress and one easy.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "util/CompressUtil.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The same seed gives the same bytes, because unsigned arithmetic wraps; only the top byte of each
// state is kept.
Bytes Pseudorandom(size_t n, unsigned seed) {
    Bytes b(n);
    for (auto& c : b) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<unsigned char>(seed >> 24);
    }
    return b;
}

Bytes Repeating(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>("hamster,"[i % 8]);
    return b;
}

// Inflates with zlib directly, in the given window mode; none when zlib refuses the data.
std::optional<Bytes> InflateWith(const Bytes& in, int windowBits) {
    z_stream zs{};
    if (inflateInit2(&zs, windowBits) != Z_OK) return std::nullopt;
    Bytes out(1 << 20);
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    // Z_FINISH asks for the whole stream in one call, so Z_STREAM_END comes only if the final
    // block was reached and the result fitted the 1 MiB buffer.
    const int rc = inflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

}  // namespace

TEST(CompressUtil, RoundTripsAnyBytes) {
    const Bytes inputs[] = {
        {},
        {0x00},
        Repeating(1024),
        Repeating(1025),
        Pseudorandom(1023, 1),
        Pseudorandom(5000, 2),
        Repeating(200'000),
        Pseudorandom(70'000, 3),
    };
    for (const Bytes& in : inputs) {
        SCOPED_TRACE(in.size());
        const Bytes packed = CompressUtil::Compress(in);
        EXPECT_EQ(CompressUtil::Decompress(packed), in);
    }
    // More than 100 to 1, which output that merely stored the bytes could not reach.
    EXPECT_LT(CompressUtil::Compress(Repeating(200'000)).size(), 2'000u);
}

TEST(CompressUtil, WritesRawDeflateWithoutHeader) {
    const Bytes in = Repeating(3000);
    const Bytes packed = CompressUtil::Compress(in);
    ASSERT_GE(packed.size(), 2u);
    // A zlib stream begins with a header whose first 16 bits are a multiple of 31 (0x78 0x9C ...).
    EXPECT_FALSE((packed[0] * 256 + packed[1]) % 31 == 0 && (packed[0] & 0x0F) == 8);
    EXPECT_EQ(InflateWith(packed, 15), std::nullopt);  // not a zlib stream
    EXPECT_EQ(InflateWith(packed, -15), in);           // a complete raw stream, final block included
    // Empty input still makes a stream: a final-block bit, two type bits and a 7-bit end code are
    // 10 bits, so two bytes.
    EXPECT_EQ(CompressUtil::Compress({}), (Bytes{0x03, 0x00}));
}

TEST(CompressUtil, InvalidOrTruncatedDataIsAnError) {
    const Bytes packed = CompressUtil::Compress(Pseudorandom(5000, 9));
    const Bytes truncated(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2));
    EXPECT_THROW(CompressUtil::Decompress(truncated), std::runtime_error);
    EXPECT_THROW(CompressUtil::Decompress(Bytes{0xFF, 0xFF, 0xFF, 0xFF}), std::runtime_error);
    // A zlib-wrapped stream is not raw Deflate.
    Bytes zlibStream(compressBound(10));
    // Holds the buffer's capacity going in and the written length coming out, so the resize must
    // follow the call.
    uLongf size = zlibStream.size();
    const Bytes ten = Repeating(10);
    ASSERT_EQ(compress(zlibStream.data(), &size, ten.data(), ten.size()), Z_OK);
    zlibStream.resize(size);
    EXPECT_THROW(CompressUtil::Decompress(zlibStream), std::runtime_error);
}

TEST(CompressUtil, OutputBeyondTheBoundIsAnError) {
    const Bytes packed = CompressUtil::Compress(Repeating(100'000));
    // The bound is inclusive: 100,000 bytes pass a bound of 100,000 but not one of 50,000.
    EXPECT_THROW(CompressUtil::Decompress(packed, 50'000), std::runtime_error);
    EXPECT_EQ(CompressUtil::Decompress(packed, 100'000).size(), 100'000u);
}
