// Strict Base64 decoding and the stored texts kept as Base64: what decodes encodes back to
// bytes that decode the same; a text that is no Base64 gives none.
#include "tests/fuzz/FuzzWorld.h"
#include "util/Base64.h"
#include "util/Base64Util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::Text(data, size);
    fuzz::World();
    if (const auto bytes = Base64::Decode(text)) {
        const auto again = Base64::Decode(Base64::Encode(*bytes));
        if (!again || *again != *bytes) fuzz::Finding("decoded bytes do not survive a round trip");
    }
    Base64Util::Decode(text);
    if (const auto encoded = Base64Util::Encode(text)) {
        if (!Base64::Decode(*encoded)) fuzz::Finding("the encoder writes text the decoder refuses");
    }
    return 0;
}
