#pragma once
// The sex choice on the tutorial screen: a short staff speech (line 10 in the tutorial; lines
// 131 to 133 in play, or 134 for a child raised on), the choice between male and female, a
// confirmation with the chosen symbol, and the store of the choice: into the child's record
// while a child event is under way (G::kohamu_event_status set and false), else as the sex of
// the hamster being raised. Nothing is saved; the flow ends covered by the fade, and the caller
// fades in again.
//
//   TutoFlow_Gender_Control::V->m_reqcb = RaiseFlag(this, &UIUpdateShowControl::m_S_OPEN_SEX_DEFINITION);
//
// States: S_START → S_INIT → S_WAITREQ → S_SET_TUTORIAL_DATA → S_LOCALIZE → S_UIREFLESH → S_0042
//   → S_0043 → S_SAY5 → (S_0116 → S_0044 → S_SAY3 | S_IS_CHILD → (S_0117 → S_0048 → S_SAY4
//   → S_SAY16 → S_SAY17 | S_0118 → S_0050 → S_SAY6)) → S_0045 → S_0049 → S_0046 → S_0008 → S_0082
//   → S_0083 → S_0084 → S_KICKUI3 → S_SETTYPE → S_0085 → S_KICKUI4 → (S_0086 → S_KICKUI3)
//   | S_DECIDETYPE → S_0087 → S_0089 → S_REQCB1 → S_WAITREQ
#include <functional>
#include <string>
#include <vector>

#include "data/Sex.h"
#include "engine/Component.h"
#include "framework/StateStepper.h"
#include "tutorial/TutoFlowSteps.h"
#include "tutorial/TutorialItem.h"

class TutoFlow_Gender_Control : public engine::Component, public StateStepper<TutoFlow_Gender_Control> {
public:
    using StateOwner = TutoFlow_Gender_Control;

    // The live controller, set in S_INIT and cleared when it is destroyed.
    static inline TutoFlow_Gender_Control* V = nullptr;

    // The request; called once at the end, then cleared.
    std::function<void()> m_reqcb;
    // Length of every fade of this flow, in seconds.
    const float fadetime = 1.0f;
    // The choice; kept from one request to the next.
    Sex m_gender = Sex::none;

    std::string StateName() const { return m_curfunc.name; }

    ~TutoFlow_Gender_Control() override;
    void Awake() override;
    void Update() override;

    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_WAITREQ(bool bFirst);
    void S_SET_TUTORIAL_DATA(bool bFirst);
    void S_LOCALIZE(bool bFirst);
    void S_UIREFLESH(bool bFirst);
    void S_0042(bool bFirst);
    void S_0043(bool bFirst);
    void S_SAY5(bool bFirst);
    void S_IS_CHILD(bool bFirst);
    void S_0116(bool bFirst);
    void S_0117(bool bFirst);
    void S_0118(bool bFirst);
    void S_0044(bool bFirst);
    void S_0048(bool bFirst);
    void S_0050(bool bFirst);
    void S_SAY3(bool bFirst);
    void S_SAY4(bool bFirst);
    void S_SAY16(bool bFirst);
    void S_SAY17(bool bFirst);
    void S_SAY6(bool bFirst);
    void S_0045(bool bFirst);
    void S_0049(bool bFirst);
    void S_0046(bool bFirst);
    void S_0008(bool bFirst);
    void S_0082(bool bFirst);
    void S_0083(bool bFirst);
    void S_0084(bool bFirst);
    void S_KICKUI3(bool bFirst);
    void S_SETTYPE(bool bFirst);
    void S_0085(bool bFirst);
    void S_KICKUI4(bool bFirst);
    void S_0086(bool bFirst);
    void S_DECIDETYPE(bool bFirst);
    void S_0087(bool bFirst);
    void S_0089(bool bFirst);
    void S_REQCB1(bool bFirst);
    void S_END(bool bFirst);

private:
    const TutorialItem& Line(int index) const;
    void PresetThen(int index, const State& next);
    void SayThen(bool bFirst, int index, const State& next);
    void FadeInThen(bool bFirst, const State& next);

    std::vector<TutorialItem> tutorialList;
    TutoFlowSteps m_steps;
};
