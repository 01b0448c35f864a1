/*
 * Packs and unpacks Deflate data with zlib's streaming calls. Both loops offer zlib a slice of the
 * input and an empty buffer on the stack, append what it produced to the result, and go on until
 * it reports the end of the stream. Once the init call has succeeded, the matching End call has to
 * come before every return or throw statement, because it frees zlib's internal state.
 */
#include "util/CompressUtil.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

// Negative window bits select raw Deflate.
constexpr int kRawWindowBits = -15;
constexpr int kMemLevel = 8;
constexpr size_t kPiece = 1024;

// zlib leaves msg null for some errors; zError then supplies the general text of the code.
std::string ZlibMessage(const z_stream& zs, int code, const char* what) {
    return std::string(what) + ": " + (zs.msg ? zs.msg : zError(code));
}

// zlib counts in 32-bit units: feed larger inputs in slices.
uInt Slice(size_t remaining) {
    // The minimum keeps the cast from cutting off high bits: with 5 GiB left the slice is
    // 4,294,967,295 bytes, and later rounds offer the rest.
    return static_cast<uInt>(std::min<size_t>(remaining, std::numeric_limits<uInt>::max()));
}

}  // namespace

std::vector<unsigned char> CompressUtil::Compress(const std::vector<unsigned char>& bytes) {
    z_stream zs{};
    int rc = deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawWindowBits, kMemLevel, Z_DEFAULT_STRATEGY);
    if (rc != Z_OK) throw std::runtime_error(ZlibMessage(zs, rc, "deflateInit2"));
    std::vector<unsigned char> out;
    size_t consumed = 0;
    unsigned char piece[kPiece];
    do {
        // zlib takes a non-const pointer here but only reads from it.
        zs.next_in = const_cast<Bytef*>(bytes.data() + consumed);
        zs.avail_in = Slice(bytes.size() - consumed);
        const uInt given = zs.avail_in;
        // Z_FINISH may be passed only when the slice reaches the end of the input, and then in
        // each following round too. Empty input is last at once and still yields a final block.
        const bool last = consumed + given == bytes.size();
        zs.next_out = piece;
        zs.avail_out = kPiece;
        rc = deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
        // Other codes before the stream end only mean that zlib needs another round with fresh
        // output space.
        if (rc == Z_STREAM_ERROR) {
            deflateEnd(&zs);
            throw std::runtime_error(ZlibMessage(zs, rc, "deflate"));
        }
        consumed += given - zs.avail_in;
        out.insert(out.end(), piece, piece + (kPiece - zs.avail_out));
    } while (rc != Z_STREAM_END);
    deflateEnd(&zs);
    return out;
}

std::vector<unsigned char> CompressUtil::Decompress(const std::vector<unsigned char>& bytes, size_t maxOutput) {
    // Without this exit, empty input would fail below as truncated data.
    if (bytes.empty()) return {};
    z_stream zs{};
    int rc = inflateInit2(&zs, kRawWindowBits);
    if (rc != Z_OK) throw std::runtime_error(ZlibMessage(zs, rc, "inflateInit2"));
    std::vector<unsigned char> out;
    size_t consumed = 0;
    unsigned char piece[kPiece];
    for (;;) {
        zs.next_in = const_cast<Bytef*>(bytes.data() + consumed);
        zs.avail_in = Slice(bytes.size() - consumed);
        const uInt given = zs.avail_in;
        zs.next_out = piece;
        zs.avail_out = kPiece;
        rc = inflate(&zs, Z_NO_FLUSH);
        consumed += given - zs.avail_in;
        const size_t produced = kPiece - zs.avail_out;
        // Z_BUF_ERROR here means the input ran out before the final block.
        if (rc != Z_OK && rc != Z_STREAM_END) {
            const std::string msg =
                rc == Z_BUF_ERROR ? std::string("inflate: unexpected end of data") : ZlibMessage(zs, rc, "inflate");
            inflateEnd(&zs);
            throw std::runtime_error(msg);
        }
        // Tested before appending, so the result never exceeds the limit. With a limit of 1,500, a
        // first full piece passes (1,024) and a second one throws (2,048).
        if (out.size() + produced > maxOutput) {
            inflateEnd(&zs);
            throw std::runtime_error("inflate: output larger than " + std::to_string(maxOutput) + " bytes");
        }
        out.insert(out.end(), piece, piece + produced);
        if (rc == Z_STREAM_END) break;
    }
    inflateEnd(&zs);
    return out;
}
