#include "behaviour/FureaiEnterTouchControl.h"

#include <string_view>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "model/G.h"
#include "util/HierarchyUtility.h"
#include "util/RayUtil.h"

namespace {

double Now() { return engine::Engine::Current().time(); }

}  // namespace

FureaiEnterTouchControl::~FureaiEnterTouchControl() {
    if (V == this) V = nullptr;
}

// The home loop may read the flags before the first update; the machine sets V again in S_INIT.
void FureaiEnterTouchControl::Awake() {
    V = this;
    m_nextfunc = ST(S_START);
}

bool FureaiEnterTouchControl::TakeTap(Tap& tap) {
    // Before the touch tutorial has been offered, stroking is not open yet.
    if (!G::fureai_tuto_done().has_value()) return false;
    engine::Camera* cam = G::main_cam.get();
    if (!cam || !cam->node()->activeSelf()) return false;
    const engine::Input& in = engine::Input::Get();
    if (in.touchCount() != 1 || in.GetTouch(0).phase != engine::TouchPhase::Began) return false;
    const auto hit = RayUtil::GetHitObjectHam(cam);
    if (!hit || !hit->node) return false;
    // Only the body colliders count; other colliders on the hamster are not a tap.
    if (!std::string_view(hit->node->name()).starts_with("joint_")) return false;
    bool child = false;
    engine::Node* childModel = G::child_animal.get();
    HierarchyUtility::TraverseParent(hit->node.get(), [&](engine::Node* n) {
        if (childModel && n == childModel) child = true;
    });
    tap.child = child;
    return true;
}

void FureaiEnterTouchControl::S_START(bool) { GoNow(ST(S_INIT)); }

void FureaiEnterTouchControl::S_INIT(bool) {
    V = this;
    m_latest_ts = -1.0;
    m_kick_fureai = false;
    GoNextFrame(ST(S_WAIT_TOUCH));
}

void FureaiEnterTouchControl::S_WAIT_TOUCH(bool) {
    Tap tap;
    if (!TakeTap(tap)) return;  // no tap on the hamster in this frame
    m_child_hit = tap.child;
    const bool sameSeries = m_latest_ts >= 0.0 && Now() - m_latest_ts - SPAN < kGapRounding;
    GoNow(sameSeries ? ST(S_INC_TOUCH_COUNT) : ST(S_SLEEP));
}

void FureaiEnterTouchControl::S_SLEEP(bool) {
    m_count = 1;
    m_latest_ts = Now();
    GoNow(ST(S_WAIT_A_UPDATE));
}

void FureaiEnterTouchControl::S_INC_TOUCH_COUNT(bool) {
    ++m_count;
    m_latest_ts = Now();
    GoNow(m_count >= SPNUM ? ST(S_KICK_FUREAI) : ST(S_WAIT_A_UPDATE));
}

void FureaiEnterTouchControl::S_WAIT_A_UPDATE(bool) { GoNextFrame(ST(S_WAIT_TOUCH)); }

void FureaiEnterTouchControl::S_KICK_FUREAI(bool) {
    m_kick_fureai = true;
    m_is_child = m_child_hit;
    GoNow(ST(S_KICK_FUREAI1));
}

void FureaiEnterTouchControl::S_KICK_FUREAI1(bool bFirst) {
    if (bFirst) m_hold_end = Now() + HOLD;
    if (m_hold_end - Now() > kGapRounding) return;  // the flag is held; taps do not count meanwhile
    GoNow(ST(S_FUREAI_OFF));
}

void FureaiEnterTouchControl::S_FUREAI_OFF(bool) {
    m_kick_fureai = false;
    GoNextFrame(ST(S_WAIT_TOUCH));
}
