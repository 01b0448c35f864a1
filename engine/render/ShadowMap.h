#pragma once
// The depth picture of the scene seen from the directional light: the casters are drawn into
// it first, then the lit programs compare each pixel's depth with it. Its size follows the
// quality level; it is remade when that changes.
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
    // The light's view-projection for a light shining along -`towardsLight`: across the light
    // it spans the casters only (nothing else can be shadowed), along it everything drawn,
    // so a receiver below the lowest caster still compares inside the map.
    static Mat4 LightViewProjection(const Vec3& towardsLight, const Bounds& casters, const Bounds& everything);
    unsigned depthTexture() const { return m_texture; }
    int size() const { return m_size; }

private:
    void Release();

    unsigned m_fbo = 0, m_texture = 0;
    int m_size = 0;
};

}  // namespace engine
