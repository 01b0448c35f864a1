#pragma once
// Where each part of a hamster lies in its coat texture. The model maps its parts here and
// the coat painter paints the same rectangles, so every coat fits every hamster model.
#include "tools/content/ProceduralMesh.h"

namespace content::atlas {

inline constexpr UvRect kBody{0.0f, 0.0f, 0.5f, 0.5f};
inline constexpr UvRect kHead{0.5f, 0.0f, 0.5f, 0.5f};
inline constexpr UvRect kSnout{0.0f, 0.5f, 0.25f, 0.25f};
inline constexpr UvRect kEar{0.25f, 0.5f, 0.25f, 0.25f};
inline constexpr UvRect kNose{0.5f, 0.5f, 0.125f, 0.125f};
inline constexpr UvRect kPaw{0.625f, 0.5f, 0.125f, 0.125f};
inline constexpr UvRect kTail{0.75f, 0.5f, 0.125f, 0.125f};
inline constexpr UvRect kWhisker{0.875f, 0.5f, 0.125f, 0.125f};

}  // namespace content::atlas
