#pragma once
// Reads the glTF 2.0 binary files of asset packages into object templates' data and animation
// clips (the inverse of GltfWriter). Every index, count and byte range is checked before use;
// files that refer to anything outside their own bytes (external buffers or images) are
// refused. A failure gives none and the reason in `error`; nothing throws.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/ModelData.h"

namespace engine {

class AnimationClip;

class GltfReader {
public:
    // Limits past which a file is taken as damaged rather than content.
    static constexpr size_t kMaxElements = 1u << 22;  // vertices, indices or keys of one accessor
    static constexpr size_t kMaxNodes = 1u << 14;
    static constexpr int kMaxDepth = 64;  // node nesting

    static std::optional<ModelData> ReadModel(const std::vector<unsigned char>& bytes, std::string& error);
    // The file's first animation as a clip named `name`.
    static std::shared_ptr<AnimationClip> ReadClip(const std::vector<unsigned char>& bytes, const std::string& name,
                                                   std::string& error);
};

}  // namespace engine
