#pragma once
// The name entry on the tutorial screen's naming panel: the field emptied at every request, the
// confirm button greyed while it is empty, and the typed text (exactly as typed) stored once a
// button of the panel is pressed with the field not empty: as the child's name while a child
// event is under way (G::kohamu_event_status set and false), else as the name of the hamster
// being raised. Nothing is saved; the flow ends covered by the fade, and the caller fades in.
//
//   TutoFlow_Naming_Control::V->m_reqcb = RaiseFlag(this, &UIFarewellControl::m_naming_done);
//
// States: S_START → S_INIT → S_WAITREQ → S_LOCALIZE → S_0007 → S_0051 → S_0058 → S_0052 → S_0053
//   → S_INPUTNAME ⇄ S_KICKUI2 → S_SETNAME → S_0055 → S_0054 → S_0057 → S_REQCB1 → S_WAITREQ
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "framework/StateStepper.h"
#include "tutorial/TutoFlowSteps.h"

class TutoFlow_Naming_Control : public engine::Component, public StateStepper<TutoFlow_Naming_Control> {
public:
    using StateOwner = TutoFlow_Naming_Control;

    static constexpr const char* kNameField = "InputField_Naming";

    // The live controller, set in S_INIT and cleared when it is destroyed.
    static inline TutoFlow_Naming_Control* V = nullptr;

    // The request; called once at the end, then cleared.
    std::function<void()> m_reqcb;
    // Length of both fades, in seconds.
    const float fadetime = 1.0f;

    std::string StateName() const { return m_curfunc.name; }

    ~TutoFlow_Naming_Control() override;
    void Awake() override;
    void Update() override;

    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_WAITREQ(bool bFirst);
    void S_LOCALIZE(bool bFirst);
    void S_0007(bool bFirst);
    void S_0051(bool bFirst);
    void S_0058(bool bFirst);
    void S_0052(bool bFirst);
    void S_0053(bool bFirst);
    void S_INPUTNAME(bool bFirst);
    void S_KICKUI2(bool bFirst);
    void S_SETNAME(bool bFirst);
    void S_0055(bool bFirst);
    void S_0054(bool bFirst);
    void S_0057(bool bFirst);
    void S_REQCB1(bool bFirst);
    void S_END(bool bFirst);

private:
    TutoFlowSteps m_steps;
    engine::Ref<engine::Node> m_inname;
};
