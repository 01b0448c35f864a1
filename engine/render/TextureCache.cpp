/*
 * Maps engine textures, sprite paths and sampler settings to GL objects that are created on first
 * request and returned again afterwards. A sprite goes through PictureOf to get its texture, then
 * through Upload to get the GL name; the sampler is requested separately, for the scene or for a
 * canvas. Uploads are tied to the life of their source texture and cleared by EndFrame, while
 * standard textures and samplers stay until the cache is destroyed. The GL context has to be
 * current for creation, EndFrame and destruction.
 */
#include "engine/render/TextureCache.h"

#include <epoxy/gl.h>

#include "engine/render/ProgramLibrary.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/Resources.h"

namespace engine {
namespace {

constexpr int kPlaceholderSize = 8;

GLint WrapOf(WrapMode w) {
    switch (w) {
        case WrapMode::Clamp:
            return GL_CLAMP_TO_EDGE;
        case WrapMode::Mirror:
            return GL_MIRRORED_REPEAT;
        case WrapMode::Repeat:
            break;
    }
    return GL_REPEAT;
}

}  // namespace

TextureCache::~TextureCache() {
    for (auto& [k, u] : m_uploaded) glDeleteTextures(1, &u.texture);
    for (auto& [k, t] : m_standard) glDeleteTextures(1, &t);
    for (auto& [k, s] : m_samplers) glDeleteSamplers(1, &s);
}

// The key decides what counts as a repeat, not the message. It is remembered even when no engine
// is there to log the error.
void TextureCache::ReportOnce(const std::string& key, const std::string& message) {
    if (!m_reported.insert(key).second) return;
    if (Engine::HasCurrent()) Engine::Current().log().Error(message);
}

// The new texture stays bound on the scratch unit when this returns, and Placeholder relies on
// that to change its filters.
unsigned TextureCache::Create(const void* rgba, int width, int height, bool mipmaps) {
    GLuint t = 0;
    glActiveTexture(GL_TEXTURE0 + ProgramLibrary::kScratchTextureUnit);
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    // GL's default minifying filter expects mipmaps, and a texture without them would be
    // incomplete under it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return t;
}

// An upload is reused only if the entry's source is still this very texture and its version has
// not moved; otherwise the old GL texture is deleted and a new one made.
unsigned TextureCache::Upload(const std::shared_ptr<Texture>& texture) {
    if (!texture) return 0;
    auto it = m_uploaded.find(texture.get());
    if (it != m_uploaded.end()) {
        // A dead texture's address may have been reused by a new one.
        if (it->second.source.lock() == texture && it->second.version == texture->version()) return it->second.texture;
        glDeleteTextures(1, &it->second.texture);
        m_uploaded.erase(it);
    }
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    // An oversized texture gets no entry, so the check runs on each call while the message for its
    // name appears once.
    if (texture->width() > largest || texture->height() > largest) {
        ReportOnce("size:" + texture->name, "Texture \"" + texture->name + "\" (" + std::to_string(texture->width()) +
                                                " x " + std::to_string(texture->height()) +
                                                ") is larger than the renderer can hold; drawing a placeholder");
        return Placeholder();
    }
    const unsigned t = Create(texture->pixels().data(), texture->width(), texture->height(), true);
    // The entry refers to the texture weakly, so caching does not keep it alive and EndFrame can
    // tell when it is gone.
    m_uploaded[texture.get()] = Uploaded{texture, texture->version(), t};
    return t;
}

// Pictures loaded by path are held strongly here, so their uploads do not expire at the end of a
// frame.
std::shared_ptr<Texture> TextureCache::PictureOf(const Sprite& sprite) {
    if (sprite.texture) return sprite.texture;
    if (sprite.texturePath.empty() || !Engine::HasCurrent()) return nullptr;
    auto it = m_pictures.find(sprite.texturePath);
    if (it != m_pictures.end()) return it->second;
    std::shared_ptr<Texture> picture;
    if (Engine::Current().resources().Exists(sprite.texturePath)) picture = Texture::Load(sprite.texturePath);
    if (!picture)
        ReportOnce("sprite:" + sprite.texturePath, "Texture \"" + sprite.texturePath + "\" of sprite \"" +
                                                       sprite.name + "\" is missing; drawing a placeholder");
    // A failed load is stored as null too, which saves looking for the same path again on each
    // draw.
    m_pictures[sprite.texturePath] = picture;
    return picture;
}

unsigned TextureCache::Solid(const std::string& name, Color32 c) {
    if (auto it = m_standard.find(name); it != m_standard.end()) return it->second;
    return m_standard[name] = Create(&c, 1, 1, false);
}

unsigned TextureCache::Standard(const std::string& name) {
    if (name == "black") return Solid(name, Color32{0, 0, 0, 255});
    // Both spellings share one entry and therefore one texture.
    if (name == "gray" || name == "grey") return Solid("gray", Color32{128, 128, 128, 255});
    if (name == "bump") return Solid(name, Color32{128, 128, 255, 255});
    return Solid("white", Color32{255, 255, 255, 255});
}

unsigned TextureCache::Placeholder() {
    if (auto it = m_standard.find("placeholder"); it != m_standard.end()) return it->second;
    std::vector<Color32> pixels;
    // Halving the coordinates gives blocks of 2 by 2 pixels: (0,0) sums to 0 and is dark, (2,0)
    // sums to 1 and is magenta, (2,2) sums to 2 and is dark again.
    for (int y = 0; y < kPlaceholderSize; ++y)
        for (int x = 0; x < kPlaceholderSize; ++x)
            pixels.push_back((x / 2 + y / 2) % 2 ? Color32{255, 0, 255, 255} : Color32{40, 0, 40, 255});
    // Mipmapped, so it draws under the scene's samplers too.
    const unsigned t = Create(pixels.data(), kPlaceholderSize, kPlaceholderSize, true);
    // Nearest filtering keeps the checker's edges hard when no sampler is bound; a bound sampler
    // overrides these settings.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return m_standard["placeholder"] = t;
}

unsigned TextureCache::SceneSampler(const Texture& texture, bool trilinear, float anisotropy) {
    const int filter = static_cast<int>(texture.filterMode);
    const bool tri = trilinear && texture.filterMode == FilterMode::Trilinear;
    // The fraction is cut off, so 3.7 allows 3, and values below 1 become 1. Point filtering
    // ignores the allowance, so its samplers do not multiply with it.
    const int aniso = texture.filterMode == FilterMode::Point ? 1 : std::max(1, static_cast<int>(anisotropy));
    const auto key = std::make_tuple(filter, static_cast<int>(texture.wrapMode), tri ? 1 : 0, aniso);
    if (auto it = m_samplers.find(key); it != m_samplers.end()) return it->second;
    GLuint s = 0;
    glGenSamplers(1, &s);
    const GLint wrap = WrapOf(texture.wrapMode);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
    if (texture.filterMode == FilterMode::Point) {
        // Point textures still choose among mipmap levels, but read a single texel of the nearest
        // one.
        glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
        glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    } else {
        glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, tri ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
        glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    if (aniso > 1 && epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))
        glSamplerParameterf(s, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<float>(aniso));
    return m_samplers[key] = s;
}

unsigned TextureCache::CanvasSampler(FilterMode filter) {
    // Scene keys carry an anisotropy of at least 1, so the 0 here keeps canvas samplers apart from
    // them in the shared map.
    const auto key = std::make_tuple(static_cast<int>(filter), -1, 0, 0);
    if (auto it = m_samplers.find(key); it != m_samplers.end()) return it->second;
    GLuint s = 0;
    glGenSamplers(1, &s);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const GLint f = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, f);
    glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, f);
    return m_samplers[key] = s;
}

// Drops the uploads whose engine texture no longer exists. Textures still alive stay, whether or
// not they were drawn this frame.
void TextureCache::EndFrame() {
    for (auto it = m_uploaded.begin(); it != m_uploaded.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.texture);
            it = m_uploaded.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
