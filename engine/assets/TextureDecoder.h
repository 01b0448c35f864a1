#pragma once
// Decodes the PNG or TGA bytes of a package texture, refusing pictures too large to be real
// content before any pixel memory is taken.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture;

class TextureDecoder {
public:
    static constexpr int kMaxSide = 4096;

    // The picture, named; null with the reason in `error` when the bytes do not decode or the
    // picture is larger than kMaxSide on a side.
    static std::shared_ptr<Texture> Decode(const std::vector<unsigned char>& bytes, const std::string& name,
                                           std::string& error);
};

}  // namespace engine
