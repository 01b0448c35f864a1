/*
 * Owns two depth textures of equal size, each attached to its own framebuffer: the map that lit
 * programs compare with and a kept picture of casters that can be reused. Ensure has to succeed
 * first, because the binding calls rely on the framebuffers and the size it stores. A frame then
 * either draws after BeginCasters, or fills the kept picture after BeginKeptCasters, marks it with
 * Hold and copies it over with RestoreKeptCasters. LightViewProjection touches none of this state
 * and only computes the matrix for the light.
 */
#include "engine/render/ShadowMap.h"

#include <epoxy/gl.h>

#include "engine/render/ProgramLibrary.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

ShadowMap::~ShadowMap() { Release(); }

// Zeroing the names and the size makes a second call harmless and lets Ensure see that nothing
// exists. The GL context has to be current, also when the destructor calls this.
void ShadowMap::Release() {
    for (unsigned* fbo : {&m_fbo, &m_keptFbo})
        if (*fbo) glDeleteFramebuffers(1, fbo);
    for (unsigned* tex : {&m_texture, &m_keptTexture})
        if (*tex) glDeleteTextures(1, tex);
    m_fbo = m_texture = m_keptFbo = m_keptTexture = 0;
    m_size = 0;
    // The kept depths went with their texture, so even an unchanged key must lead to a redraw.
    m_keptValid = false;
}

bool ShadowMap::MakeTarget(int size, unsigned& fbo, unsigned& texture) {
    // Binding on the scratch unit leaves the textures bound to the other units as they were.
    glActiveTexture(GL_TEXTURE0 + ProgramLibrary::kScratchTextureUnit);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Beyond the map nothing casts: its border is the far depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float far[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, far);
    // Sampling yields the result of "reference <= stored depth" instead of the depth itself, so
    // the border of 1.0 passes for references up to 1.0 and counts as lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    // Only depth is attached; with a colour buffer still selected, some GL versions report the
    // framebuffer as incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

bool ShadowMap::Ensure(int size) {
    if (m_fbo && m_size == size) return true;
    Release();
    // If either target fails, both are released and the size stays 0, so the next call tries again
    // from nothing.
    if (!MakeTarget(size, m_fbo, m_texture) || !MakeTarget(size, m_keptFbo, m_keptTexture)) {
        Release();
        return false;
    }
    m_size = size;
    return true;
}

void ShadowMap::BeginCasters() {
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glViewport(0, 0, m_size, m_size);
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys both the scissor box and the depth mask, so either one left over from earlier
    // drawing would keep old depths in the map.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::BeginKeptCasters() {
    // The old picture stops counting before it is overwritten; Hold makes it valid again once the
    // casters are drawn.
    m_keptValid = false;
    glBindFramebuffer(GL_FRAMEBUFFER, m_keptFbo);
    glViewport(0, 0, m_size, m_size);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::RestoreKeptCasters() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_keptFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_fbo);
    glDisable(GL_SCISSOR_TEST);
    // The copy covers the whole map, so no clear is needed before it. Depth can only be blitted
    // with GL_NEAREST and between equal formats, which MakeTarget ensures for both.
    glBlitFramebuffer(0, 0, m_size, m_size, 0, 0, m_size, m_size, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glViewport(0, 0, m_size, m_size);
    glDepthMask(GL_TRUE);
}

Mat4 ShadowMap::LightViewProjection(const Vec3& towardsLight, const Bounds& casters, const Bounds& everything) {
    const float radius = std::max(glm::length(everything.extents), 1e-3f);
    const Vec3 centre = everything.center;
    const Vec3 eye = centre + towardsLight * (2.0f * radius);
    // lookAt breaks down when up is parallel to the viewing direction, so a nearly vertical light
    // uses z instead.
    const Vec3 up = std::fabs(towardsLight.y) > 0.99f ? Vec3(0.0f, 0.0f, 1.0f) : Vec3(0.0f, 1.0f, 0.0f);
    const Mat4 view = glm::lookAt(eye, centre, up);
    // The casters' box as the light sees it, with a texel or two of room at its rim.
    Vec3 lo(0.0f), hi(0.0f);
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner = casters.center + casters.extents * Vec3((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f,
                                                                     (i & 4) ? 1.0f : -1.0f);
        const Vec3 v = Vec3(view * Vec4(corner, 1.0f));
        lo = i == 0 ? v : glm::min(lo, v);
        hi = i == 0 ? v : glm::max(hi, v);
    }
    const float rim = std::max(hi.x - lo.x, hi.y - lo.y) * 0.01f + 1e-3f;
    // Depth: from in front of the nearest caster to beyond the whole scene.
    const float nearest = std::max(-hi.z - rim, radius * 0.5f);
    // With a unit light direction and radius 10, the eye stands 20 from the centre and the scene
    // spans depths 10 to 30; the far plane at 35 clears it and the near plane is never closer than
    // 5.
    const float farthest = std::max(radius * 3.5f, nearest + 1e-3f);
    const Mat4 projection = glm::ortho(lo.x - rim, hi.x + rim, lo.y - rim, hi.y + rim, nearest, farthest);
    return projection * view;
}

}  // namespace engine
