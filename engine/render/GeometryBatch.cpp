#include "engine/render/GeometryBatch.h"

#include <algorithm>
#include <cmath>

namespace engine {

void GeometryBatch::Add(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex* vertices, int count) {
    if (count < 3) return;
    if (!m_vertices.empty() && (texture != m_texture || blend != m_blend)) Flush();
    m_texture = texture;
    m_blend = blend;
    m_vertices.insert(m_vertices.end(), vertices, vertices + (count - count % 3));
}

void GeometryBatch::AddFan(SDL_Texture* texture, SDL_BlendMode blend, const std::vector<SDL_Vertex>& polygon) {
    if (polygon.size() < 3) return;
    std::vector<SDL_Vertex> tris;
    tris.reserve((polygon.size() - 2) * 3);
    for (size_t i = 1; i + 1 < polygon.size(); ++i) {
        tris.push_back(polygon[0]);
        tris.push_back(polygon[i]);
        tris.push_back(polygon[i + 1]);
    }
    Add(texture, blend, tris.data(), static_cast<int>(tris.size()));
}

void GeometryBatch::AddRect(const SDL_FRect& rect, SDL_Color color) {
    if (rect.w <= 0.0f || rect.h <= 0.0f || color.a == 0) return;
    Flush();
    SDL_SetRenderDrawBlendMode(m_renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(m_renderer, &rect);
}

void GeometryBatch::Flush() {
    if (m_vertices.empty()) return;
    if (m_texture) {
        SDL_SetTextureBlendMode(m_texture, m_blend);
        // One call per triangle: SDL's software renderer turns two textured triangles that form
        // an upright rectangle into a copy that misreads flipped texture coordinates.
        for (size_t i = 0; i + 2 < m_vertices.size(); i += 3)
            SDL_RenderGeometry(m_renderer, m_texture, m_vertices.data() + i, 3, nullptr, 0);
    } else {
        // Opaque colours need no blending, and SDL blends filled triangles through a scratch
        // picture of their size.
        const bool opaque =
            m_blend == SDL_BLENDMODE_BLEND &&
            std::all_of(m_vertices.begin(), m_vertices.end(), [](const SDL_Vertex& v) { return v.color.a == 255; });
        SDL_SetRenderDrawBlendMode(m_renderer, opaque ? SDL_BLENDMODE_NONE : m_blend);
        SDL_RenderGeometry(m_renderer, nullptr, m_vertices.data(), static_cast<int>(m_vertices.size()), nullptr, 0);
    }
    m_vertices.clear();
}

SDL_Vertex MakeVertex(float x, float y, float r, float g, float b, float a, float u, float v) {
    auto byte = [](float f) {
        if (!std::isfinite(f)) return Uint8{0};
        return static_cast<Uint8>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f));
    };
    SDL_Vertex out;
    out.position = SDL_FPoint{x, y};
    out.color = SDL_Color{byte(r), byte(g), byte(b), byte(a)};
    out.tex_coord = SDL_FPoint{std::isfinite(u) ? u : 0.0f, std::isfinite(v) ? v : 0.0f};
    return out;
}

}  // namespace engine
