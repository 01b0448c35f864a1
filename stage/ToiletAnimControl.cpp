/*
 * Moves one mark through a fixed row of states, with m_reqcb as both trigger and answer. S_INIT
 * keeps the resting scale in m_os, to which later steps return. The squash, stretch and fade work
 * out a step on their first call and add it on each later one, so their length depends on frames;
 * only S_WAIT uses the clock. Without the m_sr node the motion is skipped, but the request is
 * still answered.
 */
#include "stage/ToiletAnimControl.h"

#include <algorithm>
#include <utility>

#include "engine/Engine.h"
#include "engine/Material.h"

namespace {

double Now() { return engine::Engine::Current().time(); }

}  // namespace

void ToiletAnimControl::S_START(bool) { GoNextFrame(ST(S_INIT)); }

void ToiletAnimControl::S_INIT(bool) {
    // A request stored before this state runs is dropped, so callers set m_reqcb only after the
    // component has started.
    m_reqcb = nullptr;
    // Only x is read, and S_SMALLER and S_JUMP write it to all three axes, so the node is expected
    // to have a uniform scale.
    if (engine::Node* sr = m_sr.get()) m_os = sr->localScale().x;
    GoNextFrame(ST(S_WAIT_REQ));
}

void ToiletAnimControl::S_WAIT_REQ(bool) {
    if (!m_reqcb) return;  // nothing to do yet
    GoNextFrame(ST(S_BIGGER));
}

void ToiletAnimControl::S_BIGGER(bool) {
    if (engine::Node* sr = m_sr.get()) sr->SetLocalScale(sr->localScale() * 1.2f);
    GoNextFrame(ST(S_STOP_EFFECT));
}

void ToiletAnimControl::S_STOP_EFFECT(bool) {
    if (engine::Node* e = m_effect.get()) e->SetActive(false);
    GoNextFrame(ST(S_WAIT));
}

void ToiletAnimControl::S_WAIT(bool bFirst) {
    if (bFirst) m_limit = Now() + kWaitSeconds;
    if (Now() < m_limit) return;
    GoNextFrame(ST(S_SMALLER));
}

void ToiletAnimControl::S_SMALLER(bool) {
    if (engine::Node* sr = m_sr.get()) sr->SetLocalScale(engine::Vec3(m_os));
    GoNextFrame(ST(S_SHURINK));
}

void ToiletAnimControl::S_SHURINK(bool bFirst) {
    engine::Node* sr = m_sr.get();
    if (!sr) return GoNextFrame(ST(S_LARGER));
    if (bFirst) {
        // At a resting scale of 1 the target is 0.5 and the step 0.05, so the squash takes about
        // ten frames after this one.
        m_target_y = sr->localScale().y * 0.5f;
        m_step = (sr->localScale().y - m_target_y) / 10.0f;
        return;
    }
    SetYScale(sr->localScale().y - m_step);
    if (sr->localScale().y <= m_target_y) GoNextFrame(ST(S_LARGER));
}

void ToiletAnimControl::S_LARGER(bool bFirst) {
    engine::Node* sr = m_sr.get();
    if (!sr) return GoNextFrame(ST(S_JUMP));
    if (bFirst) {
        // From a squashed 0.5 up to 1.5 the step is 0.1, again about ten frames.
        m_target_y = m_os * 1.5f;
        m_step = (m_target_y - sr->localScale().y) / 10.0f;
        return;
    }
    SetYScale(sr->localScale().y + m_step);
    if (sr->localScale().y >= m_target_y) GoNextFrame(ST(S_JUMP));
}

void ToiletAnimControl::S_JUMP(bool) {
    if (engine::Node* sr = m_sr.get()) {
        engine::Vec3 p = sr->position();
        // The height is a world height set in one go; x and z stay, and the stretch is undone in
        // the same frame.
        p.y = kJumpHeight;
        sr->SetPosition(p);
        sr->SetLocalScale(engine::Vec3(m_os));
    }
    GoNextFrame(ST(S_UP_FADE));
}

void ToiletAnimControl::S_UP_FADE(bool bFirst) {
    engine::Node* sr = m_sr.get();
    if (!sr) return GoNextFrame(ST(S_REQCB));
    if (bFirst) {
        // S_JUMP left the node at 2.0, so the rise to 2.5 goes by 0.025 a frame. A starting alpha
        // of 1 falls by 0.05 a frame, so both end after about twenty frames.
        m_step = (kTopHeight - sr->position().y) / 20.0f;
        m_stepa = Alpha() / 20.0f;
        return;
    }
    engine::Vec3 p = sr->position();
    p.y += m_step;
    sr->SetPosition(p);
    FadeBy(m_stepa);
    if (p.y >= kTopHeight) GoNextFrame(ST(S_REQCB));
}

void ToiletAnimControl::S_REQCB(bool) {
    // The field must be empty before S_WAIT_REQ runs again, or the animation would start over; a
    // request stored by the callback does start it again.
    if (auto cb = std::exchange(m_reqcb, nullptr)) cb();
    GoNextFrame(ST(S_WAIT_REQ));
}

// Callers have checked m_sr already; it is used here without a test.
void ToiletAnimControl::SetYScale(float y) {
    engine::Node* sr = m_sr.get();
    engine::Vec3 s = sr->localScale();
    s.y = y;
    sr->SetLocalScale(s);
}

void ToiletAnimControl::FindRenderers() {
    if (m_rendersFound) return;
    // Set even when a renderer is not found, so the lookup is not repeated; m_obj1 and m_obj2 must
    // be assigned before the first fade.
    m_rendersFound = true;
    if (engine::Node* n = m_obj1.get()) m_r1 = n->GetComponent<engine::Renderer>();
    if (engine::Node* n = m_obj2.get()) m_r2 = n->GetComponent<engine::Renderer>();
}

// Reads the first renderer only. Without it or its material the result is 0, which makes the fade
// step 0 for both.
float ToiletAnimControl::Alpha() {
    FindRenderers();
    engine::Renderer* r = m_r1.get();
    if (!r || !r->sharedMaterial()) return 0.0f;
    return r->sharedMaterial()->GetColor(engine::Material::kColor).w;
}

void ToiletAnimControl::FadeBy(float step) {
    FindRenderers();
    for (engine::Renderer* r : {m_r1.get(), m_r2.get()}) {
        if (!r || !r->sharedMaterial()) continue;
        // The mark's own copy of the material, so the other marks keep their colour.
        const auto m = r->material();
        engine::Vec4 c = m->GetColor(engine::Material::kColor);
        // The clamp keeps rounding or one extra step from pushing the alpha below 0.
        c.w = std::clamp(c.w - step, 0.0f, 1.0f);
        m->SetColor(engine::Material::kColor, c);
    }
}
