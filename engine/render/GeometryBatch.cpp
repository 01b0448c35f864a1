/*
 * Gathers canvas triangles on the CPU as runs and hands them to OpenGL together. Begin resets the
 * batch, SetClip sets the rectangle for the triangles added after it, Add appends vertices and
 * either lengthens the last run or starts a new one, and Flush uploads the vertices and walks the
 * runs in order. Only Flush and the destructor call OpenGL here, so they need the context current.
 * Only the last run can grow, which keeps overlapping triangles in the order they were added.
 */
#include "engine/render/GeometryBatch.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/ProgramLibrary.h"

namespace engine {

// Disjoint rectangles give a size of 0 rather than a negative one: {0,0,10,10} with {20,0,5,5}
// gives {20,0,0,5}, which empty() reports as empty.
PixelRect PixelRect::Intersect(const PixelRect& o) const {
    const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

GeometryBatch::~GeometryBatch() {
    if (m_vbo) glDeleteBuffers(1, &m_vbo);
    if (m_vao) glDeleteVertexArrays(1, &m_vao);
}

void GeometryBatch::Begin(ProgramLibrary& programs, int targetWidth, int targetHeight, unsigned white,
                          unsigned whiteSampler, const PixelRect& bounds) {
    const ProgramHandle& p = programs.Canvas();
    m_program = p.id;
    m_targetLocation = p.targetSize;
    m_targetWidth = static_cast<float>(std::max(targetWidth, 1));
    m_targetHeight = static_cast<float>(std::max(targetHeight, 1));
    m_white = white;
    m_whiteSampler = whiteSampler;
    m_bounds = bounds;
    // A negative size counts as empty, so whatever is added before the first SetClip is skipped by
    // Flush. SetClip therefore has to follow each Begin.
    m_clip = PixelRect{0, 0, -1, -1};
    m_vertices.clear();
    m_runs.clear();
}

// Reads vertices[0] unchecked, so count must be at least 1; Add ensures that. With a clip of
// {10,10,20,20}, triangles spanning 12 to 28 on both axes get the bounds, while a vertex at x =
// 30.5 lies past the edge at 30 and keeps the clip.
PixelRect GeometryBatch::ScissorFor(const CanvasVertex* vertices, int count) const {
    if (m_clip.empty() || m_bounds.Intersect(m_clip) != m_clip) return m_clip;
    float x0 = vertices[0].x, x1 = x0, y0 = vertices[0].y, y1 = y0;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, vertices[i].x);
        x1 = std::max(x1, vertices[i].x);
        y0 = std::min(y0, vertices[i].y);
        y1 = std::max(y1, vertices[i].y);
    }
    // Pixel centres lie half a pixel inside the clip's whole-pixel edges, so triangles within
    // those edges cover only pixels inside the clip: cutting them at the bounds changes nothing.
    const bool inside = x0 >= static_cast<float>(m_clip.x) && x1 <= static_cast<float>(m_clip.x + m_clip.w) &&
                        y0 >= static_cast<float>(m_clip.y) && y1 <= static_cast<float>(m_clip.y + m_clip.h);
    return inside ? m_bounds : m_clip;
}

void GeometryBatch::Add(unsigned texture, unsigned sampler, const CanvasVertex* vertices, int count) {
    // A trailing partial triangle is dropped, so 7 vertices become 6. Otherwise it would shift the
    // grouping of later triangles in the same run.
    count -= count % 3;
    if (count < 3) return;
    // The white texture is put in before runs are compared, so untextured triangles join each
    // other.
    if (!texture) {
        texture = m_white;
        sampler = m_whiteSampler;
    }
    const PixelRect scissor = ScissorFor(vertices, count);
    const bool joins = !m_runs.empty() && m_runs.back().texture == texture && m_runs.back().sampler == sampler &&
                       m_runs.back().clip == scissor;
    if (joins)
        m_runs.back().count += count;
    else
        m_runs.push_back(Run{texture, sampler, scissor, static_cast<int>(m_vertices.size()), count});
    // Appended after the run is recorded, because the run's first index is the size before the
    // append: with 6 vertices held, a new run of 3 starts at 6.
    m_vertices.insert(m_vertices.end(), vertices, vertices + count);
}

void GeometryBatch::SetClip(const PixelRect& clip) { m_clip = clip; }

void GeometryBatch::SetUpState() {
    if (!m_vao) {
        glGenVertexArrays(1, &m_vao);
        glGenBuffers(1, &m_vbo);
        // The array object records the attribute layout along with the buffer bound at each
        // pointer call, so both are bound before the pointers are set. Later flushes only need to
        // bind the array object again.
        glBindVertexArray(m_vao);
        glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
        const auto stride = static_cast<GLsizei>(sizeof(CanvasVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(CanvasVertex, x)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(CanvasVertex, u)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(CanvasVertex, r)));
    }
    glUseProgram(m_program);
    if (m_targetLocation >= 0) glUniform2f(m_targetLocation, m_targetWidth, m_targetHeight);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor of one so that coverage adds up: 0.5 drawn over 0.5 leaves
    // 0.75, where the colour's factors would leave 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    glBindVertexArray(m_vao);
    // The array buffer binding is not part of the vertex array object, and the upload in Flush
    // goes to whatever buffer is bound there.
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glActiveTexture(GL_TEXTURE0);
}

void GeometryBatch::Flush() {
    m_drawCalls = 0;
    if (m_vertices.empty()) return;
    SetUpState();
    // A fresh store each time, so the upload never waits for draws still reading the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(CanvasVertex)), m_vertices.data(),
                 GL_STREAM_DRAW);
    unsigned texture = 0, sampler = 0;
    bool bound = false;
    for (const Run& run : m_runs) {
        // OpenGL rejects a negative scissor size and would keep the previous rectangle, so such a
        // run has to be skipped before glScissor.
        if (run.clip.empty()) continue;
        // What is bound before the first run is unknown, so `bound` forces the first bind even if
        // the run's names equal the initial zeros.
        if (!bound || run.texture != texture || run.sampler != sampler) {
            glBindTexture(GL_TEXTURE_2D, run.texture);
            glBindSampler(0, run.sampler);
            texture = run.texture;
            sampler = run.sampler;
            bound = true;
        }
        glScissor(run.clip.x, run.clip.y, run.clip.w, run.clip.h);
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
        ++m_drawCalls;
    }
    m_vertices.clear();
    m_runs.clear();
}

CanvasVertex MakeVertex(float x, float y, float r, float g, float b, float a, float u, float v) {
    // Replaced before clamping, since std::clamp passes NaN through. An infinite colour thus
    // becomes 0, not 1, and 1.5 becomes 1. Positions and texture coordinates are not limited to a
    // range.
    auto finite = [](float f) { return std::isfinite(f) ? f : 0.0f; };
    auto unit = [&](float f) { return std::clamp(finite(f), 0.0f, 1.0f); };
    return CanvasVertex{finite(x), finite(y), finite(u), finite(v), unit(r), unit(g), unit(b), unit(a)};
}

}  // namespace engine
