#pragma once
// Paints the pictures of cage pieces, props, effects and icons: wood, wallpaper, plastic,
// metal, water, sand, snow and food surfaces in a palette, and small icon sprites.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Texture.h"
#include "engine/Math.h"

namespace content {

enum class Surface { Wood, Wallpaper, Dots, Plastic, Metal, Water, Sand, Snow, Pellets, Seeds, Stripes, Normal };
enum class Icon { Heart, Sparkle, Exclaim, Cloud, Question, DoubleExclaim, Vein, Drop, Swirl, Puff, Odor, Crumbs, Smile, Cross, Finger };

class SurfacePainter {
public:
    // A `size` x `size` picture of the surface in two colours (base and detail).
    static std::shared_ptr<engine::Texture> Paint(Surface s, const engine::Vec3& base, const engine::Vec3& detail, int size,
                                                  const std::string& name, std::uint32_t seed);
    // A sprite on a transparent ground.
    static std::shared_ptr<engine::Texture> PaintIcon(Icon icon, const engine::Vec3& color, int size, const std::string& name);
};

}  // namespace content
