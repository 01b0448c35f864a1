#include "engine/render/GeometryBatch.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/ProgramLibrary.h"

namespace engine {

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
                          unsigned whiteSampler) {
    if (!m_vao) {
        glGenVertexArrays(1, &m_vao);
        glGenBuffers(1, &m_vbo);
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
    m_white = white;
    m_whiteSampler = whiteSampler;
    m_clip = PixelRect{0, 0, -1, -1};
    const ProgramHandle& p = programs.Canvas();
    glUseProgram(p.id);
    if (p.targetSize >= 0)
        glUniform2f(p.targetSize, static_cast<float>(std::max(targetWidth, 1)),
                    static_cast<float>(std::max(targetHeight, 1)));
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
}

void GeometryBatch::Add(unsigned texture, unsigned sampler, const CanvasVertex* vertices, int count) {
    if (count < 3) return;
    if (!texture) {
        texture = m_white;
        sampler = m_whiteSampler;
    }
    if (!m_vertices.empty() && (texture != m_texture || sampler != m_sampler)) Flush();
    m_texture = texture;
    m_sampler = sampler;
    m_vertices.insert(m_vertices.end(), vertices, vertices + (count - count % 3));
}

void GeometryBatch::SetClip(const PixelRect& clip) {
    if (clip == m_clip) return;
    Flush();
    m_clip = clip;
    glScissor(clip.x, clip.y, std::max(0, clip.w), std::max(0, clip.h));
}

void GeometryBatch::Flush() {
    if (m_vertices.empty()) return;
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(CanvasVertex)), m_vertices.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glBindSampler(0, m_sampler);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_vertices.size()));
    m_vertices.clear();
}

CanvasVertex MakeVertex(float x, float y, float r, float g, float b, float a, float u, float v) {
    auto finite = [](float f) { return std::isfinite(f) ? f : 0.0f; };
    auto unit = [&](float f) { return std::clamp(finite(f), 0.0f, 1.0f); };
    return CanvasVertex{finite(x), finite(y), finite(u), finite(v), unit(r), unit(g), unit(b), unit(a)};
}

}  // namespace engine
