/*
 * Runs the bar as a chain of states, each called frame by frame until it names the next; bFirst
 * marks a state's first call, where its fields are reset. Creation takes the ready panel or a
 * copy, looks up the bar and, with banner space on, raises the mask. S_SHOW and S_HIDE_CB each put
 * a fresh Slide into anim and poll StepSlide, which learns of the end through isanimend. Both ways
 * of closing meet in S_HIDE_CB1, which hands the caller the pressed name.
 */
#include "screens/UISpecialControl.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "debug/DebugPrimary.h"
#include "engine/ui/RectTransform.h"
#include "framework/Debug.h"
#include "model/G.h"
#include "util/HierarchyUtility.h"

HAM_REGISTER_MACHINE(UISpecialControl);

bool UISpecialControl::s_banner_space = DebugPrimary::USE_HOME_ADBANNER_ENABLE().m_use();

void UISpecialControl::ResetStatics() { s_banner_space = DebugPrimary::USE_HOME_ADBANNER_ENABLE().m_use(); }

float UISpecialControl::BarY() const {
    const engine::RectTransform* r = engine::RectOf(bar.get());
    return r ? r->localPivotPosition().y : 0.0f;
}

void UISpecialControl::SetBarPlace(float x, float y) {
    if (engine::RectTransform* r = engine::RectOf(bar.get())) r->SetLocalPivotPosition(engine::Vec2(x, y));
}

void UISpecialControl::Slide::Step() {
    UISpecialControl& o = *m_owner;
    // The start place is measured on the first step, not in the constructor. Opening puts the bar
    // at -620 and aims at 0; closing aims 620 below where it stands. Touch stays off until the end
    // branch below, so a slide must be stepped to its end.
    if (!m_started) {
        m_started = true;
        G::touch_control_onoff = false;
        o.isanimend = false;
        if (m_open) {
            const engine::RectTransform* r = engine::RectOf(o.bar.get());
            o.SetBarPlace(r ? r->localPivotPosition().x : 0.0f, -MOVEDISTANCE);
        }
        m_dir = m_open ? 1.0f : -1.0f;
        m_start = o.BarY();
        m_target = m_start + MOVEDISTANCE * m_dir;
        m_step = TIMEDISTANCE;
    }
    const float now = o.BarY();
    if (std::fabs(now - m_start) >= MOVEDISTANCE) {
        o.isanimend = true;
        G::touch_control_onoff = true;
        return;
    }
    const float lo = std::min(m_start, m_target), hi = std::max(m_start, m_target);
    // Steps of 80, 75, 70 and so on reach 630 on the twelfth call; the clamp holds the bar at 620
    // and the thirteenth call ends the slide. All steps down to 5 add up to 680, so a longer
    // MOVEDISTANCE would never be covered.
    o.SetBarPlace(0.0f, std::clamp(now + m_step * m_dir, lo, hi));
    m_step -= TIMEREVISION;
}

bool UISpecialControl::StepSlide() {
    // Without a bar there is nothing to move: the slide is over at once.
    if (!bar) {
        isanimend = true;
        return true;
    }
    if (anim.active()) anim.Step();
    return isanimend;
}

bool UISpecialControl::TutorialHoldsTheKeys() {
    // A status without a value is not equal to false, so it does not count as holding the keys.
    return G::tutoadv_cafe_status() == std::optional<bool>(false) && G::tutoadv_disable_home_key &&
           G::tutoadv_mode == TutoAdvMode::GO_CAFE_FROM_HOME;
}

void UISpecialControl::S_CHECK_EXIST(bool) {
    m_panel = engine::Ref<engine::Node>(UIUtil::checkUIPanel(TEMPLATE_NAME));
    GoNow(m_panel ? ST(S_COPY1) : WINDOW_ST(S_LOAD));
}

void UISpecialControl::S_COPY(bool) {
    m_panel = engine::Ref<engine::Node>(copy());
    GoNextFrame(ST(S_COPY1));
}

void UISpecialControl::S_COPY1(bool) {
    bar = engine::Ref<engine::Node>(HierarchyUtility::FindGameObject(m_panel.get(), BAR));
    GoNow(WINDOW_ST(S_SETEVENT));
}

void UISpecialControl::S_SETEVENT(bool) {
    set_event(m_panel.get());
    UIWindowParts::ListPanel(m_panel.get());
    GoNow(ST(S_0001));
}

void UISpecialControl::S_0001(bool) {
    GoNextFrame(s_banner_space ? ST(S_0002) : WINDOW_ST(S_CREATE_DONE));
}

void UISpecialControl::S_0002(bool) {
    // The shift adds to the present place, so this state may run only once per panel.
    if (engine::Node* mask = HierarchyUtility::FindGameObject(m_panel.get(), BAR_MASK))
        if (engine::RectTransform* r = engine::RectOf(mask)) r->anchoredPosition.y += G::ad_banner_height;
    GoNextFrame(WINDOW_ST(S_CREATE_DONE));
}

void UISpecialControl::S_SHOW(bool bFirst) {
    if (bFirst) {
        show(true);
        isanimend = false;
        anim = Slide(*this, true);
    }
    if (!StepSlide()) return;  // sliding in
    GoNextFrame(WINDOW_ST(S_WAIT_EVENT));
}

void UISpecialControl::S_WAIT_EVENT(bool bFirst) {
    if (bFirst) {
        m_tmp_btn.clear();
        m_evt.reset();
    }
    if (TutorialHoldsTheKeys()) {
        // The player's presses of this frame are not looked at.
        if (G::tutoadv_counter > 0) {
            // A counter of 2 uses up two frames; the third presses the button.
            --G::tutoadv_counter;
            return;
        }
        m_tmp_btn = BUTTON_MATCHING;
        GoNow(ST(S_HIDE_CB1));
        return;
    }
    if (!wait_action()) return;
    Debug::Log(m_evt ? m_evt->name : std::string());
    const bool exit = m_evt && m_evt->name == BUTTON_EXIT;
    GoNow(exit ? WINDOW_ST(S_HIDE_CB) : ST(S_HIDE_CB1));
}

void UISpecialControl::S_HIDE_CB(bool bFirst) {
    if (bFirst) {
        isanimend = false;
        anim = Slide(*this, false);
    }
    if (!StepSlide()) return;  // sliding out
    // The close is reported the frame after the slide ends, as every other next state.
    GoNextFrame(ST(S_HIDE_CB1));
}

void UISpecialControl::S_HIDE_CB1(bool) {
    show(false);
    anim = Slide();
    // The callback is taken out of the member before it runs, so a new kick assigned inside it is
    // not wiped afterwards.
    auto cb = std::exchange(m_kickcb, nullptr);
    if (cb) cb(!m_tmp_btn.empty() ? m_tmp_btn : m_evt ? m_evt->name : std::string());
    GoNextFrame(WINDOW_ST(S_WAIT_KICK));
}
