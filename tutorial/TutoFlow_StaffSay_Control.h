#pragma once
// One line of the tutorial's staff character on the tutorial screen, answered when the player
// acknowledges it: a new one-finger touch for a tap-form line ("Tap"), a button of the tutorial
// panel for any other window mode (m_isgo: true for "Button_TutorialTextNext", false for any
// other button). It writes only the line; the caller sets the window form, guide and marker.
//
//   TutoFlow_StaffSay_Control::V->m_serif = item.text;
//   TutoFlow_StaffSay_Control::V->m_windowmode = item.window;
//   TutoFlow_StaffSay_Control::V->m_reqcb = RaiseFlag(this, &Flow::m_say_done);
//
// States: S_START → S_INIT → S_WAITREQ → S_0034 → (S_0030 | S_0067 → S_0068) → S_0027 → S_WAITREQ.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "framework/StateStepper.h"

class TutoFlow_StaffSay_Control : public engine::Component, public StateStepper<TutoFlow_StaffSay_Control> {
public:
    using StateOwner = TutoFlow_StaffSay_Control;

    static constexpr const char* kTap = "Tap";
    static constexpr const char* kNext = "Button_TutorialTextNext";
    static constexpr const char* kLineText = "Text_TutorialWindow";

    static inline TutoFlow_StaffSay_Control* V = nullptr;

    // The request: called once when the line has been acknowledged, then cleared.
    std::function<void()> m_reqcb;
    std::string m_serif;
    std::string m_windowmode;
    // The answer of the last button-form line: forward (true) or back.
    bool m_isgo = false;
    bool m_bUIDone = false;
    std::string m_btn;

    ~TutoFlow_StaffSay_Control() override;
    void Awake() override;
    void Update() override;

    // m_serif into every "Text_TutorialWindow" of the tutorial screen's panel.
    void set_text();
    // The line emptied, and the window's text with it.
    void reset_serif();

    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_WAITREQ(bool bFirst);
    void S_0034(bool bFirst);
    void S_0030(bool bFirst);
    void S_0067(bool bFirst);
    void S_0068(bool bFirst);
    void S_0027(bool bFirst);
    void S_END(bool bFirst);
};
