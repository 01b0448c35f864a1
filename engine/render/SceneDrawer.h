#pragma once
// Draws a camera's view of the scene's mesh renderers: every triangle is projected with the
// camera's matrices, cut at the near plane, culled by its winding as its shader asks and
// drawn with its material's colour and main texture. Triangles draw in painter's order (by
// draw queue, then far to near) instead of through a depth buffer.
#include <SDL.h>

#include <vector>

namespace engine {

class Camera;
class Renderer;
class TextureCache;

class SceneDrawer {
public:
    SceneDrawer(SDL_Renderer* renderer, TextureCache& textures) : m_renderer(renderer), m_textures(textures) {}

    // The live renderers of the scene (enabled, on active nodes), in pre-order.
    static std::vector<Renderer*> CollectRenderers();

    // Draws the renderers whose node layer the camera draws into the camera's pixel rectangle
    // of a target `targetHeight` pixels high.
    void Draw(const Camera& camera, const std::vector<Renderer*>& renderers, int targetHeight);

private:
    SDL_Renderer* m_renderer;
    TextureCache& m_textures;
};

}  // namespace engine
