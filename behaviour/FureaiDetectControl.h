#pragma once
// The stroke detector of the touch scene, stepped once a frame by the finger pointer: a touch of
// one finger counts as a stroke once it has moved TH_MOVE_LEN from where it began or lasted
// TH_STAY_TIME; a touch counts at most once, and one held past TH_STAYLONG_TIME shows the
// bad-touch icon, restarted every frame while the finger stays.
#include "engine/Math.h"
#include "framework/StateStepper.h"

class FureaiFingerControl;

class FureaiDetectControl : public StateStepper<FureaiDetectControl> {
public:
    using StateOwner = FureaiDetectControl;
    using State = StateStepper<FureaiDetectControl>::State;

    static constexpr float TH_MOVE_LEN = 10.0f;       // reference units
    static constexpr float TH_STAY_TIME = 0.8f;       // seconds
    static constexpr float TH_STAYLONG_TIME = 2.0f;   // seconds
    static constexpr float BADTOUCH_ICON_SECONDS = 10.0f;

    explicit FureaiDetectControl(const FureaiFingerControl* p) : m_p(p) {}

    void Start() { m_nextfunc = ST(S_START); }
    // One step: runs the machine until a state does not ask for the same frame.
    void Update() { Step(); }

    // Shows the bad-touch icon for 10 seconds, or hides it.
    void set_badtouch(bool b);

    const FureaiFingerControl* m_p;
    int m_count = 0;
    float m_start_time = 0.0f;
    engine::Vec3 m_startpos{0.0f};
    engine::Vec3 m_diff_start{0.0f};
    float m_diff_time = 0.0f;

    void S_START(bool bFirst);
    void S_CV(bool bFirst);
    void S_TICK2(bool bFirst);
    void S_CLEAR_BADTOUCH(bool bFirst);
    void S_CLEAR(bool bFirst);
    void S_TICK(bool bFirst);
    void S_CHECK_VALID1(bool bFirst);
    void S_UPADTE_MIN_MAX(bool bFirst);
    void S_CU(bool bFirst);
    void S_TICK1(bool bFirst);
    void S_CV1(bool bFirst);
    void S_CHECK_BADTOUCH(bool bFirst);
    void S_BADTOUCH(bool bFirst);

private:
    bool FingerDown() const;
    // m_diff_start and m_diff_time from the pointer and the frame's time.
    void Refresh();
};
