#pragma once
// Collects a canvas's coloured, optionally textured triangles in pixels of the target (origin
// bottom left) and draws them in the order given with one buffer upload. Triangles that share a
// texture, a sampler and a clip rectangle are drawn in one call; triangles lying wholly inside
// their clip rectangle need no cut, so they join a neighbouring run of the same texture whatever
// its clip.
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

    // Starts collecting for a target of the size with the canvas program; `white` is the texture
    // of untextured triangles. Nothing may be drawn outside `bounds`.
    void Begin(ProgramLibrary& programs, int targetWidth, int targetHeight, unsigned white, unsigned whiteSampler,
               const PixelRect& bounds);
    // Adds whole triangles (count a multiple of 3); texture 0 draws the colours alone.
    void Add(unsigned texture, unsigned sampler, const CanvasVertex* vertices, int count);
    // Cuts what follows to the rectangle.
    void SetClip(const PixelRect& clip);
    const PixelRect& clip() const { return m_clip; }
    // Uploads what was collected and draws it.
    void Flush();
    // The draw calls the last flush made.
    int drawCalls() const { return m_drawCalls; }

private:
    // Consecutive vertices drawn with one texture, sampler and scissor.
    struct Run {
        unsigned texture = 0, sampler = 0;
        PixelRect clip;
        int first = 0, count = 0;
    };

    // The scissor the triangles need: none but the bounds when they lie inside the clip.
    PixelRect ScissorFor(const CanvasVertex* vertices, int count) const;
    void SetUpState();

    unsigned m_vao = 0, m_vbo = 0;
    unsigned m_program = 0;
    int m_targetLocation = -1;
    float m_targetWidth = 1.0f, m_targetHeight = 1.0f;
    unsigned m_white = 0, m_whiteSampler = 0;
    PixelRect m_bounds{0, 0, -1, -1};
    PixelRect m_clip{0, 0, -1, -1};
    std::vector<CanvasVertex> m_vertices;
    std::vector<Run> m_runs;
    int m_drawCalls = 0;
};

// A vertex at pixel coordinates with a 0..1 colour; non-finite values become 0.
CanvasVertex MakeVertex(float x, float y, float r, float g, float b, float a, float u = 0.0f, float v = 0.0f);

}  // namespace engine
