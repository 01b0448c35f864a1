/*
 * Shows one staff line per request and calls back once the player has answered it. The caller
 * fills m_serif and m_windowmode along with m_reqcb, since S_0034 reads both and picks the touch
 * or the button path. Both paths meet in S_0027, which calls back and returns to waiting.
 */
#include "tutorial/TutoFlow_StaffSay_Control.h"

#include <utility>

#include "engine/Input.h"
#include "tutorial/UITutoControl.h"
#include "util/InputTouchUtil.h"
#include "util/UGuiUtil.h"

TutoFlow_StaffSay_Control::~TutoFlow_StaffSay_Control() {
    if (V == this) V = nullptr;
}

void TutoFlow_StaffSay_Control::Awake() {
    V = this;
    m_nextfunc = ST(S_START);
}

void TutoFlow_StaffSay_Control::Update() {
    if (m_curfunc == ST(S_END)) return;
    Step();
}

void TutoFlow_StaffSay_Control::set_text() {
    engine::Node* panel = UITutoControl::V ? UITutoControl::V->m_panel.get() : nullptr;
    if (panel) UGuiUtil::SetText(panel, m_serif, std::string(kLineText));
}

void TutoFlow_StaffSay_Control::reset_serif() {
    m_serif.clear();
    set_text();
}

void TutoFlow_StaffSay_Control::S_START(bool) { GoNextFrame(ST(S_INIT)); }

// V is already set in Awake, but a request written before this state runs is dropped here.
void TutoFlow_StaffSay_Control::S_INIT(bool) {
    V = this;
    m_reqcb = nullptr;
    GoNextFrame(ST(S_WAITREQ));
}

void TutoFlow_StaffSay_Control::S_WAITREQ(bool) {
    if (!m_reqcb) return;  // nothing to do yet
    GoNextFrame(ST(S_0034));
}

void TutoFlow_StaffSay_Control::S_0034(bool) {
    set_text();
    // Any mode other than exactly "Tap", an empty one included, waits for a button.
    GoNextFrame(m_windowmode == kTap ? ST(S_0030) : ST(S_0067));
}

void TutoFlow_StaffSay_Control::S_0030(bool) {
    // Only a touch that begins now with one finger: a finger still down from the line before
    // must not skip this one.
    if (!InputTouchUtil::GetTouchPosition(engine::TouchPhase::Began)) return;  // nothing to do yet
    GoNextFrame(ST(S_0027));
}

void TutoFlow_StaffSay_Control::S_0067(bool bFirst) {
    if (bFirst) {
        m_bUIDone = false;
        // The panel may call back after this component is gone, so the callback holds a Ref and
        // checks it instead of capturing this.
        engine::Ref<TutoFlow_StaffSay_Control> self(this);
        if (UITutoControl::V)
            UITutoControl::V->m_kickcb = [self](const std::string& name) {
                if (TutoFlow_StaffSay_Control* say = self.get()) {
                    say->m_btn = name;
                    say->m_bUIDone = true;
                }
            };
    }
    if (!m_bUIDone) return;  // nothing to do yet
    if (UITutoControl* screen = UITutoControl::V) {
        screen->show(true);
        screen->show_TutorialWindowButton(true);
    }
    GoNextFrame(ST(S_0068));
}

void TutoFlow_StaffSay_Control::S_0068(bool) {
    // Set before the callback runs, so the caller can read it there. A tap line skips this state
    // and leaves the earlier answer in place.
    m_isgo = m_btn == kNext;
    GoNextFrame(ST(S_0027));
}

void TutoFlow_StaffSay_Control::S_0027(bool) {
    // Cleared first, so the callback may request the next line at once.
    auto cb = std::exchange(m_reqcb, nullptr);
    if (cb) cb();
    GoNextFrame(ST(S_WAITREQ));
}

void TutoFlow_StaffSay_Control::S_END(bool) {}
