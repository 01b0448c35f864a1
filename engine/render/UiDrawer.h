#pragma once
// Draws the graphics of a root canvas in their drawing order: images as coloured or textured
// quads (simple, sliced, filled, aspect-kept), sprites without a picture as a labelled box,
// and texts as glyphs from the atlas, each line cut at the top and bottom of its text's
// rectangle. Every graphic is tinted by its colour and faded by the canvas groups above it,
// and clipped by the rectangle masks above it.
#include <map>
#include <memory>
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

    // Lays the canvas out now for a draw later in the frame with the same clip and target size,
    // so the work can be done while the rasterizer is busy (the renderer does it while the
    // shadow map is drawn). The canvas must not change in between.
    void Prepare(const Canvas& canvas, const PixelRect& clip, int targetWidth, int targetHeight);
    // Draws the canvas into the bound target of the size, within the clip rectangle: what was
    // prepared for it, else laid out now.
    void Draw(const Canvas& canvas, const PixelRect& clip, int targetWidth, int targetHeight);
    // Drops text layouts not used since the last call and prepared canvases not drawn; the
    // renderer calls it after each frame.
    void EndFrame();

private:
    // How the root canvas's space lands on the target: an overlay canvas by a shift and a scale
    // (worked out once per draw), a camera's canvas through its camera.
    struct CanvasMap {
        const Canvas* canvas = nullptr;
        bool overlay = false;
        Vec2 origin{0.0f};
        float scale = 1.0f;
        explicit CanvasMap(const Canvas& c);
        Vec2 ToPixel(const Vec2& root) const;
    };
    // Where a graphic's rectangle space lands on the target.
    struct Placement {
        const CanvasMap* canvas = nullptr;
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

    // Whether a step of `unit` along the rectangle space's axes at `point` moves one pixel right
    // and one pixel down: no turn, no stretch, one texel of a face's glyph to one pixel.
    static bool OnePixelPerTexel(const Placement& at, const Vec2& point, float unit);
    // Collects the canvas's triangles into the batch.
    void LayOut(const Canvas& canvas, const PixelRect& clip, int targetWidth, int targetHeight, GeometryBatch& batch);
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
    // A canvas laid out ahead of its draw.
    struct Prepared {
        const Canvas* canvas = nullptr;
        PixelRect clip;
        int width = 0, height = 0;
        std::unique_ptr<GeometryBatch> batch;
    };

    GeometryBatch m_batch;                 // for canvases laid out as they are drawn
    GeometryBatch* m_current = &m_batch;   // the batch being filled
    std::vector<Prepared> m_prepared;
    std::vector<std::unique_ptr<GeometryBatch>> m_spare;  // emptied batches, kept for their buffers
    GlyphAtlas m_glyphs;
    struct Layout {
        std::vector<std::string> lines;
        bool used = true;
    };
    std::map<std::tuple<std::string, std::string, int>, Layout> m_layouts;  // font key, text, width
};

}  // namespace engine
