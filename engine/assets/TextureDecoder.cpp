/*
 * Checks a picture in two stages: the header alone gives its dimensions, and only a picture within
 * the limits is decoded in full. Either stage can fail, giving null and a reason.
 */
#include "engine/assets/TextureDecoder.h"

#include <stb_image.h>

#include <climits>

#include "engine/Texture.h"

namespace engine {

std::shared_ptr<Texture> TextureDecoder::Decode(const std::vector<unsigned char>& bytes, const std::string& name,
                                                std::string& error) {
    int w = 0, h = 0, channels = 0;
    // stb_image takes the length as an int, so larger sizes are refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX) ||
        !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) {
        error = "texture does not decode";
        return nullptr;
    }
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
        error = "texture of absurd size " + std::to_string(w) + " x " + std::to_string(h);
        return nullptr;
    }
    // A readable header does not prove that the pixel data decodes, hence the second check.
    auto t = Texture::FromImageBytes(bytes);
    if (!t) {
        error = "texture does not decode";
        return nullptr;
    }
    t->name = name;
    return t;
}

}  // namespace engine
