#pragma once
// The screen-shape calculation as a small machine of its own: from the device's pixel size to the
// reference size of the screens, the side bars, the view rectangle and the orthographic size.
// It runs to its end inside one call (ScreenDef's size setters).
#include "framework/StateRef.h"

// A minimal state machine of the StateManager pattern, standing alone.
class ScreenCalcStateManager {
public:
    using StateOwner = ScreenCalcStateManager;
    using State = StateRef<ScreenCalcStateManager>;

    virtual ~ScreenCalcStateManager() = default;
    // Overridable operations, in slot order.
    virtual void Start() {}
    virtual bool IsEnd() { return false; }

    // Enters a promoted next state (first call) or runs the current one; again while NoWait.
    void Update();
    void Goto(const State& s) { m_nextfunc = s; }
    void SetNextState(const State& s) { m_tempfunc = s; }
    void GoNextState() {
        m_nextfunc = m_tempfunc;
        m_tempfunc = {};
    }
    bool HasNextState() const { return static_cast<bool>(m_tempfunc); }
    bool CheckState(const State& s) const { return m_curfunc == s; }
    void NoWait() { m_noWait = true; }

    State m_curfunc;
    State m_nextfunc;
    State m_tempfunc;
    bool m_noWait = false;
};

class ScreenCalcControl : public ScreenCalcStateManager {
public:
    ScreenCalcControl(float realWidth, float realHeight) : m_real_height(realHeight), m_real_width(realWidth) {}

    void Start() override { m_nextfunc = ST(S_START); }
    bool IsEnd() override { return CheckState(ST(S_END)); }
    // Runs the machine to S_END; throws "Unexpected." when it does not end within 100,000 steps.
    void Run();

    // Staging: each stages its state only when none is staged yet.
    void br_YES(const State& s) {
        if (!HasNextState() && m_bYesNo) SetNextState(s);
    }
    void br_NO(const State& s) {
        if (!HasNextState() && !m_bYesNo) SetNextState(s);
    }
    void br_HMask(const State& s) {
        if (!HasNextState() && m_HMask) SetNextState(s);
    }
    void br_VMask(const State& s) {
        if (!HasNextState() && m_VMask) SetNextState(s);
    }
    void br_NotAbove(const State& s) {
        if (!HasNextState()) SetNextState(s);
    }

    void S_START(bool bFirst);
    void S_CHECK_IPAD(bool bFirst);
    void S_IPAD(bool bFirst);
    void S_IPHONE5_8(bool bFirst);
    void S_CALC_MASK(bool bFirst);
    void S_HMASK(bool bFirst);
    void S_SEPHMASK(bool bFirst);
    void S_SETNOMASK(bool bFirst);
    void S_ORTHOSIZE(bool bFirst);
    void S_END(bool bFirst);

    float m_real_height;
    float m_real_width;
    float m_ref_height = 0.0f;
    float m_ref_width = 0.0f;
    float m_refwm_height = 0.0f;
    float m_refwm_width = 0.0f;
    bool m_HMask = false;
    bool m_VMask = false;
    float m_ortho_size = 0.0f;
    float m_view_x = 0.0f;
    float m_view_y = 0.0f;
    float m_view_w = 1.0f;
    float m_view_h = 1.0f;
    bool m_bYesNo = false;

private:
    void Pass() {
        if (HasNextState()) GoNextState();
    }
};
