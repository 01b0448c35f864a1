/*
 * Paints square textures pixel by pixel from formulas. Paint() asks SurfaceColor for one opinion
 * per pixel centre and fills the whole picture, while PaintIcon() samples IconCoverage four times
 * per pixel and leaves the surroundings transparent. Both pass through ToColor, which clamps, so
 * the formulas may overshoot 1. The surface noise depends only on the position and the seed, so a
 * repeated call gives the same picture.
 */
#include "tools/content/SurfacePainter.h"

#include <algorithm>
#include <cmath>

#include "tools/content/Noise.h"

namespace content {
namespace {

using engine::Vec2;
using engine::Vec3;

engine::Color32 ToColor(const Vec3& c, float a = 1.0f) {
    // Clamped before the cast, because converting a float outside the byte's range is undefined.
    // The cast cuts off rather than rounds: 0.5 becomes 127.
    const Vec3 k = glm::clamp(c, Vec3(0.0f), Vec3(1.0f)) * 255.0f;
    return {static_cast<std::uint8_t>(k.x), static_cast<std::uint8_t>(k.y), static_cast<std::uint8_t>(k.z),
            static_cast<std::uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f)};
}

Vec3 SurfaceColor(Surface s, const Vec3& base, const Vec3& detail, float u, float v, std::uint32_t seed) {
    const float n = Noise3(Vec3(u * 8.0f, v * 8.0f, 0.5f), seed);
    switch (s) {
        case Surface::Wood: {
            const float plank = std::floor(v * 6.0f);
            // The noise changes 40 times along v but only 3 times along u, which stretches it into
            // grain running along u. The plank number picks another noise layer, so the grain
            // breaks at each of the six planks.
            const float grain = Noise3(Vec3(u * 3.0f, v * 40.0f, plank), seed);
            // The first 4% of each plank is a dark seam. At v = 0.51, v * 6 is 3.06, so this is
            // plank 3 at 0.06, just past its seam.
            const bool gap = std::fmod(v * 6.0f, 1.0f) < 0.04f;
            return gap ? detail * 0.6f : glm::mix(base, detail, 0.5f * grain + 0.1f * Hash3(static_cast<int>(plank), 0, 0, seed));
        }
        case Surface::Wallpaper:
            return std::fmod(u * 10.0f, 1.0f) < 0.3f ? glm::mix(base, detail, 0.7f) : base * (0.95f + 0.05f * n);
        case Surface::Dots: {
            // Odd columns are shifted by half a cell, so the dots are staggered. Eight columns are
            // an even number, which keeps the stagger intact where the texture repeats.
            const Vec2 cell(std::fmod(u * 8.0f, 1.0f) - 0.5f, std::fmod(v * 8.0f + (static_cast<int>(u * 8.0f) % 2) * 0.5f, 1.0f) - 0.5f);
            return glm::length(cell) < 0.18f ? detail : base;
        }
        case Surface::Plastic:
            // The detail colour plays no part here. The second term brightens the lowest third, by
            // up to 0.05 at v = 0 and nothing from v = 1/3 up.
            return base * (0.94f + 0.08f * n) + Vec3(0.05f) * std::max(0.0f, 1.0f - v * 3.0f);
        case Surface::Metal:
            // Fine steps along u and coarse ones along v draw thin streaks along v, like brushed
            // metal.
            return glm::mix(base, detail, 0.3f * Noise3(Vec3(u * 60.0f, v * 2.0f, 0.0f), seed) + 0.2f * v);
        case Surface::Water:
            return glm::mix(base, detail, 0.3f + 0.3f * std::sin(v * 30.0f + n * 4.0f));
        case Surface::Sand:
            // One random grain per cell of a 256 x 256 grid, multiplied by the smooth noise so
            // that the grains gather in patches.
            return glm::mix(base, detail, 0.6f * Hash3(static_cast<int>(u * 256.0f), static_cast<int>(v * 256.0f), 1, seed) * n);
        case Surface::Snow:
            // About 7% of the 64 x 64 cells sparkle in pure white; the rest drift softly between
            // the two colours.
            return Hash3(static_cast<int>(u * 64.0f), static_cast<int>(v * 64.0f), 3, seed) > 0.93f ? Vec3(1.0f)
                                                                                                       : glm::mix(base, detail, 0.4f * n);
        case Surface::Pellets: {
            const Vec2 cell(std::fmod(u * 6.0f, 1.0f) - 0.5f, std::fmod(v * 6.0f, 1.0f) - 0.5f);
            // Each cell draws its own radius between 0.3 and 0.4. Staying below 0.5 keeps a pellet
            // from being cut off at its cell's edge.
            const float r = 0.3f + 0.1f * Hash3(static_cast<int>(u * 6.0f), static_cast<int>(v * 6.0f), 2, seed);
            return glm::length(cell) < r ? detail * (0.8f + 0.3f * n) : base;
        }
        case Surface::Seeds: {
            const Vec2 cell(std::fmod(u * 7.0f, 1.0f) - 0.5f, std::fmod(v * 5.0f, 1.0f) - 0.5f);
            // An upright ellipse, about 0.22 of a cell to each side and 0.39 up and down. The 28
            // stripes over 7 columns give four bands, two light and two dark, per cell.
            const bool seed1 = cell.x * cell.x * 6.0f + cell.y * cell.y * 2.0f < 0.3f;
            return seed1 ? (std::fmod(u * 28.0f, 1.0f) < 0.5f ? detail : detail * 0.5f) : base;
        }
        case Surface::Stripes:
            // Whole numbers of stripes along both axes make the diagonals meet where the texture
            // repeats.
            return std::fmod(u * 6.0f + v * 6.0f, 1.0f) < 0.5f ? base : detail;
        case Surface::Normal: {
            // A gentle bumpy normal map (tangent space, z up).
            const float dx = Noise3(Vec3(u * 16.0f + 0.1f, v * 16.0f, 0.0f), seed) - Noise3(Vec3(u * 16.0f - 0.1f, v * 16.0f, 0.0f), seed);
            const float dy = Noise3(Vec3(u * 16.0f, v * 16.0f + 0.1f, 0.0f), seed) - Noise3(Vec3(u * 16.0f, v * 16.0f - 0.1f, 0.0f), seed);
            // The slopes are negated because a surface rising along x leans its normal back
            // towards -x. The result moves from -1..1 to 0..1 to fit a colour: a flat spot gives
            // 0.5, 0.5, 1. Base and detail are not used.
            const Vec3 nrm = glm::normalize(Vec3(-dx * 2.0f, -dy * 2.0f, 1.0f));
            return nrm * 0.5f + 0.5f;
        }
    }
    return base;
}

// Coverage 0..1 of an icon at (x, y) in -1..1.
float IconCoverage(Icon icon, float x, float y) {
    // The icons below have y pointing up. Any value above 0 counts as covered, and the value
    // itself sets brightness, not transparency: 0.8 for the puff darkens it without letting the
    // background through.
    auto disc = [](float px, float py, float cx, float cy, float r) { return std::hypot(px - cx, py - cy) < r ? 1.0f : 0.0f; };
    auto box = [](float px, float py, float x0, float y0, float x1, float y1) {
        return px >= x0 && px <= x1 && py >= y0 && py <= y1 ? 1.0f : 0.0f;
    };
    switch (icon) {
        case Icon::Heart: {
            const float a = x * 1.2f, b = y * 1.2f + 0.25f;
            // The inside of the curve (a² + b² - 0.6)³ = a²b³. The base may be negative, which pow
            // accepts because the exponent is a whole number.
            return std::pow(a * a + b * b - 0.6f, 3.0f) - a * a * b * b * b < 0.0f ? 1.0f : 0.0f;
        }
        case Icon::Sparkle: {
            const float r = std::fabs(x) * std::fabs(y);
            // The small product of |x| and |y| keeps only thin arms along the axes: (0.8, 0.02)
            // gives 0.016 and is in, (0.3, 0.3) gives 0.09 and is out. The disc fills the centre.
            return (std::fabs(x) + std::fabs(y) < 0.9f && r < 0.03f) || disc(x, y, 0, 0, 0.25f) ? 1.0f : 0.0f;
        }
        case Icon::Exclaim:
            return std::max(box(x, y, -0.15f, -0.2f, 0.15f, 0.85f), disc(x, y, 0, -0.62f, 0.17f));
        case Icon::DoubleExclaim:
            return std::max({box(x, y, -0.5f, -0.2f, -0.22f, 0.85f), disc(x, y, -0.36f, -0.62f, 0.15f),
                             box(x, y, 0.22f, -0.2f, 0.5f, 0.85f), disc(x, y, 0.36f, -0.62f, 0.15f)});
        case Icon::Cloud:
            return std::max({disc(x, y, -0.4f, -0.1f, 0.38f), disc(x, y, 0.1f, 0.15f, 0.45f), disc(x, y, 0.45f, -0.15f, 0.35f),
                             box(x, y, -0.4f, -0.45f, 0.45f, -0.1f)});
        case Icon::Question: {
            const float r = std::hypot(x, y - 0.35f);
            // A ring without its lower left quarter, which leaves the hook of the question mark.
            const bool arc = r > 0.28f && r < 0.5f && !(x < 0.0f && y < 0.35f);
            return arc || box(x, y, -0.12f, -0.3f, 0.12f, 0.0f) || disc(x, y, 0, -0.62f, 0.15f) ? 1.0f : 0.0f;
        }
        case Icon::Vein: {
            float c = 0.0f;
            for (int k = 0; k < 4; ++k) {
                const float cx = (k % 2 ? 0.45f : -0.45f), cy = (k / 2 ? 0.45f : -0.45f);
                const float r = std::hypot(x - cx, y - cy);
                // Cutting at 0.55 removes the outer part of each ring, so four arcs curving
                // towards the middle remain.
                if (r > 0.3f && r < 0.45f && std::fabs(x) < 0.55f && std::fabs(y) < 0.55f) c = 1.0f;
            }
            return c;
        }
        case Icon::Drop: {
            const float r = std::hypot(x, y + 0.25f);
            // A disc with a tip on top. The tip's half width is 0.5 at y = -0.25, the disc's own
            // radius, and shrinks to 0 at y = 0.85.
            return r < 0.5f || (y > -0.25f && std::fabs(x) < 0.5f * (0.85f - y) / 1.1f && y < 0.85f) ? 1.0f : 0.0f;
        }
        case Icon::Swirl: {
            const float r = std::hypot(x, y), a = std::atan2(y, x);
            // The angle term changes by 2 over a full turn, the same as the fmod period, so the
            // arm continues where atan2 jumps from pi to -pi. Adding 10 keeps the argument
            // positive, since fmod keeps the sign of a negative one.
            return r < 0.9f && std::fmod(r * 6.0f - a / 3.14159f + 10.0f, 2.0f) < 0.9f ? 1.0f : 0.0f;
        }
        case Icon::Puff:
            return std::max({disc(x, y, -0.35f, -0.2f, 0.4f), disc(x, y, 0.3f, -0.1f, 0.45f), disc(x, y, 0.0f, 0.35f, 0.4f)}) * 0.8f;
        case Icon::Odor: {
            float c = 0.0f;
            for (float cx : {-0.5f, 0.0f, 0.5f})
                if (std::fabs(x - cx - 0.12f * std::sin(y * 7.0f)) < 0.07f && std::fabs(y) < 0.85f) c = 1.0f;
            return c;
        }
        case Icon::Crumbs:
            return std::max({disc(x, y, -0.5f, 0.2f, 0.15f), disc(x, y, 0.1f, -0.3f, 0.18f), disc(x, y, 0.5f, 0.4f, 0.12f),
                             disc(x, y, -0.1f, 0.5f, 0.1f)});
        case Icon::Smile: {
            const float r = std::hypot(x, y);
            if (r > 0.9f) return 0.0f;
            const bool eye = disc(x, y, -0.3f, 0.25f, 0.12f) > 0 || disc(x, y, 0.3f, 0.25f, 0.12f) > 0;
            const float m = std::hypot(x, y + 0.05f);
            const bool mouth = m > 0.45f && m < 0.58f && y < -0.15f;
            // Eyes and mouth return 0.35 instead of 0, so they are drawn as darker colour, not as
            // holes in the face.
            return eye || mouth ? 0.35f : 1.0f;
        }
        case Icon::Cross:
            return (std::fabs(x - y) < 0.25f || std::fabs(x + y) < 0.25f) && std::fabs(x) < 0.8f && std::fabs(y) < 0.8f ? 1.0f : 0.0f;
        case Icon::Finger: {
            const bool finger = (std::fabs(x) < 0.3f && y > -0.9f && y < 0.55f) || disc(x, y, 0, 0.55f, 0.3f) > 0;
            const bool nail = std::fabs(x) < 0.18f && y > 0.35f && y < 0.75f;
            return finger ? (nail ? 0.6f : 1.0f) : 0.0f;
        }
    }
    return 0.0f;
}

}  // namespace

std::shared_ptr<engine::Texture> SurfacePainter::Paint(Surface s, const Vec3& base, const Vec3& detail, int size,
                                                       const std::string& name, std::uint32_t seed) {
    auto tex = std::make_shared<engine::Texture>(size, size);
    tex->name = name;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Sampling at pixel centres keeps u and v strictly between 0 and 1, so no pixel falls
            // on the far edge and into an extra cell.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            tex->SetPixel32(x, y, ToColor(SurfaceColor(s, base, detail, u, v, seed), s == Surface::Water ? 0.6f : 1.0f));
        }
    tex->Apply();
    return tex;
}

std::shared_ptr<engine::Texture> SurfacePainter::PaintIcon(Icon icon, const Vec3& color, int size, const std::string& name) {
    auto tex = std::make_shared<engine::Texture>(size, size);
    tex->name = name;
    // Without clamping, filtering at the border would mix in pixels from the opposite edge.
    tex->wrapMode = engine::WrapMode::Clamp;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Four samples per pixel for smooth edges.
            float cover = 0.0f, shade = 0.0f;
            for (int k = 0; k < 4; ++k) {
                const float fx = (static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(k % 2)) / static_cast<float>(size) * 2.0f - 1.0f;
                const float fy = (static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(k / 2)) / static_cast<float>(size) * 2.0f - 1.0f;
                const float c = IconCoverage(icon, fx, fy);
                // Coverage counts the samples that hit and becomes the alpha, while shade adds up
                // their values. Two hits of 1.0 give cover 0.5 and shade 0.5: half transparent at
                // full colour. Four hits of 0.6 give an opaque pixel at 60% brightness.
                cover += c > 0.0f ? 0.25f : 0.0f;
                shade += c * 0.25f;
            }
            // Dividing by the coverage averages over the hits alone, so edges fade without
            // darkening. Pixels with no hit keep the full colour at alpha 0, so that filtering
            // does not pull a dark fringe into the icon, and the division by 0 is avoided.
            const Vec3 col = color * (cover > 0.0f ? std::max(0.35f, shade / cover) : 1.0f);
            tex->SetPixel32(x, y, ToColor(col, cover));
        }
    tex->Apply();
    return tex;
}

}  // namespace content
