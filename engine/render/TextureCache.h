#pragma once
// The pictures the renderer draws, uploaded once to the SDL renderer and kept while they are in
// use: engine textures (again when their pixels change), packaged sprite pictures, the
// coverage of a fade mask and rendered lines of text.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/Texture.h"
#include "engine/ui/Sprite.h"

namespace engine {

class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : m_renderer(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture's pixels on the renderer, row 0 (the bottom) first, so an SDL texture
    // coordinate y equals the texture's v. Null without texture. Every picture of the cache
    // carries one extra column and row (see Create): draw it only through GeometryBatch, and
    // give a copy its source rectangle.
    SDL_Texture* Upload(const std::shared_ptr<Texture>& texture);
    // The picture a sprite shows: its run-time texture, else its packaged picture; null when it
    // has none (the sprite is drawn as a placeholder).
    std::shared_ptr<Texture> PictureOf(const Sprite& sprite);
    // White with the alpha a fade mask gives at the range: saturate(1 - range x (2 - mask red)).
    SDL_Texture* FadeCoverage(const std::shared_ptr<Texture>& mask, float range);

    struct TextImage {
        SDL_Texture* texture = nullptr;  // white glyphs on transparent, tinted by vertex colours
        int width = 0;
        int height = 0;
    };
    // One line of text in the font; `fontKey` names the font and its size. Empty for an empty
    // line or a font that cannot draw it.
    TextImage TextLine(TTF_Font* font, const std::string& fontKey, const std::string& utf8);

    // Releases what was not used for a while; the renderer calls it after each frame.
    void EndFrame();

private:
    struct Uploaded {
        std::weak_ptr<Texture> source;
        unsigned version = 0;
        SDL_Texture* texture = nullptr;
    };
    struct Coverage {
        std::weak_ptr<Texture> mask;
        unsigned version = 0;
        int range = -1;  // in 1/1024 steps
        SDL_Texture* texture = nullptr;
    };
    struct Line {
        TextImage image;
        long long lastUsed = 0;
    };

    SDL_Texture* Create(const std::vector<Color32>& pixels, int width, int height);

    SDL_Renderer* m_renderer;
    long long m_tick = 0;
    std::map<const Texture*, Uploaded> m_uploaded;
    std::map<const Texture*, Coverage> m_coverage;
    std::map<std::string, std::shared_ptr<Texture>> m_pictures;  // null: missing, not tried again
    std::map<std::tuple<std::string, std::string>, Line> m_lines;
};

}  // namespace engine
