#pragma once
// The depth picture of the scene seen from the directional light: the casters are drawn into
// it first, then the lit programs compare each pixel's depth with it. Its size follows the
// quality level; it is remade when that changes. Beside it a second depth picture keeps the
// casters that did not change (the cage and its furniture), so a frame copies them in and draws
// only the moving ones (the hamsters) again.
#include <cstdint>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Math.h"

namespace engine {

class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Makes (or remakes) the map at the size; false when the context cannot.
    bool Ensure(int size);
    // Binds the map as the target and clears it; the caller restores its own target.
    void BeginCasters();
    // Binds the kept picture of the unchanged casters as the target and clears it.
    void BeginKeptCasters();
    // Copies the kept picture into the map and binds the map as the target.
    void RestoreKeptCasters();
    // Whether the kept picture holds the casters of `key` (the light and every unchanged caster
    // with its mesh revision and placement); remembers `key` as held when `hold` is set.
    bool Holds(const std::vector<std::uint64_t>& key) const { return m_keptValid && key == m_keptKey; }
    void Hold(const std::vector<std::uint64_t>& key) {
        m_keptKey = key;  // into the held key's storage: no allocation once it has grown
        m_keptValid = true;
    }
    // The light's view-projection for a light shining along -`towardsLight`: across the light
    // it spans the casters only (nothing else can be shadowed), along it everything drawn,
    // so a receiver below the lowest caster still compares inside the map.
    static Mat4 LightViewProjection(const Vec3& towardsLight, const Bounds& casters, const Bounds& everything);
    unsigned depthTexture() const { return m_texture; }
    int size() const { return m_size; }

private:
    void Release();
    static bool MakeTarget(int size, unsigned& fbo, unsigned& texture);

    unsigned m_fbo = 0, m_texture = 0;
    unsigned m_keptFbo = 0, m_keptTexture = 0;
    int m_size = 0;
    std::vector<std::uint64_t> m_keptKey;
    bool m_keptValid = false;
};

}  // namespace engine
