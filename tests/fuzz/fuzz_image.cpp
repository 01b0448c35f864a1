// Pictures from files (a device camera's stand-in, a package's texture): bytes that do not decode,
// or claim a size over the limits, give null; a picture that decodes has the size it reports and
// one pixel for each place.
#include <vector>

#include "engine/Texture.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    const auto picture = engine::Texture::FromImageBytes(bytes);
    if (!picture) return 0;
    if (picture->width() < 1 || picture->height() < 1 || picture->width() > engine::Texture::kMaxSide ||
        picture->height() > engine::Texture::kMaxSide)
        fuzz::Finding("a picture outside the size limits");
    if (picture->pixels().size() != static_cast<size_t>(picture->width()) * static_cast<size_t>(picture->height()))
        fuzz::Finding("the pixel count does not match the size");
    return 0;
}
