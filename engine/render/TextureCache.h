#pragma once
// The pictures the renderer draws, uploaded once to the GL context and kept while they are in
// use: engine textures (with their mipmaps, again when their pixels change), packaged sprite
// pictures, the stand-in textures of unset material inputs and the
// placeholder of a picture that cannot be drawn. Samplers carry each texture's filter and wrap
// modes, so one picture can be drawn mipmapped in the scene and crisp on a canvas.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "engine/Texture.h"
#include "engine/ui/Sprite.h"

namespace engine {

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture in the context, row 0 (the bottom) first, so a GL coordinate t equals the
    // texture's v. 0 without texture; the placeholder (reported once) for one the context
    // cannot hold.
    unsigned Upload(const std::shared_ptr<Texture>& texture);
    // The picture a sprite shows: its run-time texture, else its packaged picture; null when it
    // has none (the sprite is drawn as a labelled box; a picture named but missing is reported
    // once).
    std::shared_ptr<Texture> PictureOf(const Sprite& sprite);
    // A shader's stand-in for an unset texture input: "white", "black", "gray" or "bump" (a
    // flat normal); anything else is white.
    unsigned Standard(const std::string& name);
    // The magenta checker of what cannot be drawn.
    unsigned Placeholder();

    // The sampler for a scene texture: its filter (trilinear only where allowed) with mipmaps,
    // its wrap mode and the anisotropy allowed (1 for none).
    unsigned SceneSampler(const Texture& texture, bool trilinear, float anisotropy);
    // The sampler for a canvas picture: no mipmaps, clamped at the edges.
    unsigned CanvasSampler(FilterMode filter);

    // Releases what was not used for a while; the renderer calls it after each frame.
    void EndFrame();

private:
    struct Uploaded {
        std::weak_ptr<Texture> source;
        unsigned version = 0;
        unsigned texture = 0;
    };

    static unsigned Create(const void* rgba, int width, int height, bool mipmaps);
    unsigned Solid(const std::string& name, Color32 c);
    void ReportOnce(const std::string& key, const std::string& message);

    std::map<const Texture*, Uploaded> m_uploaded;
    std::map<std::string, std::shared_ptr<Texture>> m_pictures;  // null: missing, not tried again
    std::map<std::string, unsigned> m_standard;
    std::map<std::tuple<int, int, int, int>, unsigned> m_samplers;  // filter, wrap, trilinear, anisotropy
    std::set<std::string> m_reported;
};

}  // namespace engine
