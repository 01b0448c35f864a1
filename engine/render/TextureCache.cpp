#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Engine.h"
#include "engine/Resources.h"

namespace engine {
namespace {

// Lines of text not drawn for this many frames are dropped.
constexpr long long kLineKeepFrames = 90;

}  // namespace

TextureCache::~TextureCache() {
    for (auto& [k, u] : m_uploaded) SDL_DestroyTexture(u.texture);
    for (auto& [k, c] : m_coverage) SDL_DestroyTexture(c.texture);
    for (auto& [k, l] : m_lines) SDL_DestroyTexture(l.image.texture);
}

SDL_Texture* TextureCache::Create(const std::vector<Color32>& pixels, int width, int height) {
    if (width < 1 || height < 1 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return nullptr;
    // SDL's software triangles sample texel floor(t x (size - 1)): one more column and row,
    // copies of the last ones, make that floor(t x size), the texel a coordinate names.
    const int pw = width + 1, ph = height + 1;
    std::vector<Color32> padded(static_cast<size_t>(pw) * static_cast<size_t>(ph));
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x)
            padded[static_cast<size_t>(y) * static_cast<size_t>(pw) + static_cast<size_t>(x)] =
                pixels[static_cast<size_t>(std::min(y, height - 1)) * static_cast<size_t>(width) +
                       static_cast<size_t>(std::min(x, width - 1))];
    SDL_Texture* t = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pw, ph);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, padded.data(), pw * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

SDL_Texture* TextureCache::Upload(const std::shared_ptr<Texture>& texture) {
    if (!texture) return nullptr;
    auto it = m_uploaded.find(texture.get());
    if (it != m_uploaded.end()) {
        // A dead texture's address may have been reused by a new one.
        if (it->second.source.lock() == texture && it->second.version == texture->version()) return it->second.texture;
        SDL_DestroyTexture(it->second.texture);
        m_uploaded.erase(it);
    }
    SDL_Texture* t = Create(texture->pixels(), texture->width(), texture->height());
    if (!t) return nullptr;
    SDL_SetTextureScaleMode(t, texture->filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    m_uploaded[texture.get()] = Uploaded{texture, texture->version(), t};
    return t;
}

std::shared_ptr<Texture> TextureCache::PictureOf(const Sprite& sprite) {
    if (sprite.texture) return sprite.texture;
    if (sprite.texturePath.empty() || !Engine::HasCurrent()) return nullptr;
    auto it = m_pictures.find(sprite.texturePath);
    if (it != m_pictures.end()) return it->second;
    std::shared_ptr<Texture> picture;
    if (Engine::Current().resources().Exists(sprite.texturePath)) picture = Texture::Load(sprite.texturePath);
    m_pictures[sprite.texturePath] = picture;
    return picture;
}

SDL_Texture* TextureCache::FadeCoverage(const std::shared_ptr<Texture>& mask, float range) {
    if (!mask) return nullptr;
    const int step =
        static_cast<int>(std::lround(std::clamp(std::isfinite(range) ? range : 1.0f, 0.0f, 1.0f) * 1024.0f));
    auto it = m_coverage.find(mask.get());
    if (it != m_coverage.end()) {
        if (it->second.mask.lock() == mask && it->second.version == mask->version() && it->second.range == step)
            return it->second.texture;
        SDL_DestroyTexture(it->second.texture);
        m_coverage.erase(it);
    }
    const float r = static_cast<float>(step) / 1024.0f;
    std::vector<Color32> pixels;
    pixels.reserve(mask->pixels().size());
    for (const Color32& m : mask->pixels()) {
        const float cover = std::clamp(1.0f - r * (2.0f - static_cast<float>(m.r) / 255.0f), 0.0f, 1.0f);
        pixels.push_back(Color32{255, 255, 255, static_cast<std::uint8_t>(std::lround(cover * 255.0f))});
    }
    SDL_Texture* t = Create(pixels, mask->width(), mask->height());
    if (!t) return nullptr;
    m_coverage[mask.get()] = Coverage{mask, mask->version(), step, t};
    return t;
}

TextureCache::TextImage TextureCache::TextLine(TTF_Font* font, const std::string& fontKey, const std::string& utf8) {
    if (!font || utf8.empty()) return {};
    const auto key = std::make_tuple(fontKey, utf8);
    auto it = m_lines.find(key);
    if (it != m_lines.end()) {
        it->second.lastUsed = m_tick;
        return it->second.image;
    }
    TextImage image;
    if (SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255})) {
        if (SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0)) {
            std::vector<Color32> pixels(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
            SDL_LockSurface(s);
            for (int y = 0; y < s->h; ++y)
                std::memcpy(
                    pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(s->w),
                    static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch),
                    static_cast<size_t>(s->w) * 4);
            SDL_UnlockSurface(s);
            image.texture = Create(pixels, s->w, s->h);
            image.width = s->w;
            image.height = s->h;
            SDL_FreeSurface(s);
        }
        SDL_FreeSurface(rendered);
    }
    if (!image.texture) image = {};
    // Failures are remembered too, so a line that cannot be drawn is not tried every frame.
    m_lines[key] = Line{image, m_tick};
    return image;
}

void TextureCache::EndFrame() {
    ++m_tick;
    for (auto it = m_uploaded.begin(); it != m_uploaded.end();) {
        if (it->second.source.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = m_uploaded.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_coverage.begin(); it != m_coverage.end();) {
        if (it->second.mask.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = m_coverage.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_lines.begin(); it != m_lines.end();) {
        if (m_tick - it->second.lastUsed > kLineKeepFrames) {
            SDL_DestroyTexture(it->second.image.texture);
            it = m_lines.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
