#pragma once
// Collects the canvases' coloured, optionally textured triangles in pixels of the target (origin
// bottom left) and draws runs that share a texture, a sampler and a clip rectangle in one call.
#include <vector>

namespace engine {

class ProgramLibrary;

struct CanvasVertex {
    float x = 0.0f, y = 0.0f;  // pixels from the target's bottom left
    float u = 0.0f, v = 0.0f;
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

// A rectangle of whole pixels from the bottom left.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const PixelRect&) const = default;
    PixelRect Intersect(const PixelRect& o) const;
};

class GeometryBatch {
public:
    GeometryBatch() = default;
    ~GeometryBatch();
    GeometryBatch(const GeometryBatch&) = delete;
    GeometryBatch& operator=(const GeometryBatch&) = delete;

    // Starts drawing into a target of the size with the canvas program; `white` is the texture
    // of untextured triangles.
    void Begin(ProgramLibrary& programs, int targetWidth, int targetHeight, unsigned white, unsigned whiteSampler);
    // Adds whole triangles (count a multiple of 3); texture 0 draws the colours alone.
    void Add(unsigned texture, unsigned sampler, const CanvasVertex* vertices, int count);
    // Cuts what follows to the rectangle.
    void SetClip(const PixelRect& clip);
    const PixelRect& clip() const { return m_clip; }
    // Draws what was collected.
    void Flush();

private:
    unsigned m_vao = 0, m_vbo = 0;
    unsigned m_texture = 0, m_sampler = 0;
    unsigned m_white = 0, m_whiteSampler = 0;
    PixelRect m_clip{0, 0, -1, -1};
    std::vector<CanvasVertex> m_vertices;
};

// A vertex at pixel coordinates with a 0..1 colour; non-finite values become 0.
CanvasVertex MakeVertex(float x, float y, float r, float g, float b, float a, float u = 0.0f, float v = 0.0f);

}  // namespace engine
