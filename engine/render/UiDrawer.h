#pragma once
// Draws the graphics of a root canvas in their drawing order: images as coloured or textured
// quads (simple, sliced, filled, aspect-kept), sprites without a picture as a labelled box,
// and texts as glyphs from the atlas, each line cut at the top and bottom of its text's
// rectangle. Every graphic is tinted by its colour and faded by the canvas groups above it,
// and clipped by the rectangle masks above it.
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Math.h"
#include "engine/render/GeometryBatch.h"
#include "engine/render/GlyphAtlas.h"

namespace engine {

class Canvas;
class FontLibrary;
class Image;
class Node;
class ProgramLibrary;
class Text;
class TextureCache;
struct Sprite;

class UiDrawer {
public:
    UiDrawer(ProgramLibrary& programs, TextureCache& textures, FontLibrary& fonts)
        : m_programs(programs), m_textures(textures), m_fonts(fonts) {}

    // Draws the canvas into the bound target of the size, within the clip rectangle.
    void Draw(const Canvas& canvas, const PixelRect& clip, int targetWidth, int targetHeight);
    // Drops text layouts not used since the last call; the renderer calls it after each frame.
    void EndFrame();

private:
    // Where a graphic's rectangle space lands on the target.
    struct Placement {
        const Canvas* canvas = nullptr;
        Mat4 toRoot{1.0f};
        Vec2 ToPixel(const Vec2& local) const;
        // Pixels per unit of the rectangle's space along its x axis.
        float PixelsPerUnit(const Rect& rect) const;
        // The pixels the rectangle covers, rounded outwards.
        PixelRect Bounds(const Rect& rect) const;
    };
    struct Tint {
        Vec3 rgb{1.0f};
        float alpha = 1.0f;
    };

    void DrawImage(const Image& image, const Placement& at);
    void DrawText(const Text& text, const Placement& at);
    void DrawPlaceholder(const Sprite& sprite, const Rect& rect, const Tint& tint, const Placement& at);
    // A run of text in the rectangle's space: lines, alignment and tint as a text widget has them.
    void DrawLines(const std::string& utf8, const std::string& font, int fontStyle, float fontSize, float lineSpacing,
                   int alignment, bool wrap, const Rect& rect, const Tint& tint, const Placement& at);
    void Quad(unsigned texture, unsigned sampler, const Rect& pos, const Rect& uv, const Tint& tint,
              const Placement& at);
    // The part of the clip rectangle that the masks above the node leave.
    PixelRect MaskedClip(const Node* node, const PixelRect& clip) const;

    ProgramLibrary& m_programs;
    TextureCache& m_textures;
    FontLibrary& m_fonts;
    GeometryBatch m_batch;
    GlyphAtlas m_glyphs;
    struct Layout {
        std::vector<std::string> lines;
        bool used = true;
    };
    std::map<std::tuple<std::string, std::string, int>, Layout> m_layouts;  // font key, text, width
};

}  // namespace engine
