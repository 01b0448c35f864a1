#pragma once
// Collects coloured, optionally textured triangles and hands runs that share a texture and a
// blend mode to the SDL renderer in one call.
#include <SDL.h>

#include <vector>

namespace engine {

class GeometryBatch {
public:
    explicit GeometryBatch(SDL_Renderer* renderer) : m_renderer(renderer) {}
    ~GeometryBatch() { Flush(); }
    GeometryBatch(const GeometryBatch&) = delete;
    GeometryBatch& operator=(const GeometryBatch&) = delete;

    // Adds whole triangles (count a multiple of 3); texture null draws the colours alone.
    void Add(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex* vertices, int count);
    // A convex polygon as a fan from its first point.
    void AddFan(SDL_Texture* texture, SDL_BlendMode blend, const std::vector<SDL_Vertex>& polygon);
    // An upright rectangle of one colour (0..1), filled directly: much cheaper than triangles.
    void AddRect(const SDL_FRect& rect, SDL_Color color);
    // Draws what was collected.
    void Flush();

private:
    SDL_Renderer* m_renderer;
    SDL_Texture* m_texture = nullptr;
    SDL_BlendMode m_blend = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> m_vertices;
};

// A vertex at SDL pixel coordinates (origin top left) with a 0..1 colour.
SDL_Vertex MakeVertex(float x, float y, float r, float g, float b, float a, float u = 0.0f, float v = 0.0f);

}  // namespace engine
