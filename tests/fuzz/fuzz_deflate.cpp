// Raw Deflate: invalid, truncated or too large data fails with std::runtime_error; compressed
// bytes inflate to themselves.
#include "tests/fuzz/FuzzWorld.h"
#include "util/CompressUtil.h"

namespace {
// Far below the stored records' bound, so that an input which inflates a lot stays quick.
constexpr size_t kMaxOutput = size_t{1} << 20;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    try {
        const auto inflated = CompressUtil::Decompress(bytes, kMaxOutput);
        if (inflated.size() > kMaxOutput) fuzz::Finding("the output bound was passed");
    } catch (const std::runtime_error&) {
    }
    if (CompressUtil::Decompress(CompressUtil::Compress(bytes)) != bytes)
        fuzz::Finding("compressed bytes do not inflate to themselves");
    return 0;
}
