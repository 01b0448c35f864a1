#pragma once
// Draws the graphics of a root canvas in their drawing order: images as coloured or textured
// quads (simple, sliced, filled, aspect-kept), sprites without a picture as a labelled box,
// and texts through the font library. Every graphic is tinted by its colour and faded by the
// canvas groups above it, and clipped by the rectangle masks above it.
#include <SDL.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Math.h"

namespace engine {

class Canvas;
class FontLibrary;
class GeometryBatch;
class Image;
class Node;
class Text;
class TextureCache;
struct Sprite;

class UiDrawer {
public:
    UiDrawer(SDL_Renderer* renderer, TextureCache& textures, FontLibrary& fonts)
        : m_renderer(renderer), m_textures(textures), m_fonts(fonts) {}

    // Draws the canvas into a target `targetHeight` pixels high, within the clip rectangle
    // (SDL pixels, origin top left).
    void Draw(const Canvas& canvas, const SDL_Rect& clip, int targetHeight);
    // Drops text layouts not used since the last call; the renderer calls it after each frame.
    void EndFrame();

private:
    // Where a graphic's rectangle space lands on the target.
    struct Placement {
        const Canvas* canvas = nullptr;
        Mat4 toRoot{1.0f};
        int targetHeight = 0;
        SDL_FPoint ToPixel(const Vec2& local) const;
        // Pixels per unit of the rectangle's space along its x axis.
        float PixelsPerUnit(const Rect& rect) const;
    };
    struct Tint {
        Vec3 rgb{1.0f};
        float alpha = 1.0f;
    };

    void DrawImage(const Image& image, const Placement& at, GeometryBatch& batch);
    void DrawText(const Text& text, const Placement& at, GeometryBatch& batch);
    void DrawPlaceholder(const Sprite& sprite, const Rect& rect, const Tint& tint, const Placement& at,
                         GeometryBatch& batch);
    // A run of text in the rectangle's space: lines, alignment and tint as a text widget has them.
    void DrawLines(const std::string& utf8, const std::string& font, int fontStyle, float fontSize, float lineSpacing,
                   int alignment, bool wrap, const Rect& rect, const Tint& tint, const Placement& at,
                   GeometryBatch& batch);
    void Quad(SDL_Texture* texture, const Rect& pos, const Rect& uv, const Tint& tint, const Placement& at,
              GeometryBatch& batch);
    // The part of the clip rectangle that the masks above the node leave.
    SDL_Rect MaskedClip(const Node* node, const SDL_Rect& clip, int targetHeight);
    void SetClip(const SDL_Rect& clip, GeometryBatch& batch);

    SDL_Renderer* m_renderer;
    TextureCache& m_textures;
    FontLibrary& m_fonts;
    SDL_Rect m_clip{0, 0, 0, 0};
    struct Layout {
        std::vector<std::string> lines;
        bool used = true;
    };
    std::map<std::tuple<std::string, std::string, int>, Layout> m_layouts;  // font key, text, width
};

}  // namespace engine
