#pragma once
// The base initialisation, stepped by the root machine: error dialog, in-memory log, local
// push bridge, fades, letterbox frame.
#include "framework/StateManager.h"

class BaseControl : public StateManager {
public:
    static constexpr const char* ClassName = "BaseControl";
    const char* GetClassName() const override { return ClassName; }

    // Plain operations that the root machine calls directly (this machine has no queue).
    void Start() { m_nextfunc = ST(S_START); }
    bool IsEnd() { return CheckState(ST(S_END)); }

    bool m_bYesNo = false;
    void br_YES(const State& s) { if (!HasNextState() && m_bYesNo) SetNextState(s); }
    void br_NO(const State& s) { if (!HasNextState() && !m_bYesNo) SetNextState(s); }

    bool m_errordlg_done = false;

    void S_START(bool bFirst);
    void S_ERRORDLG_INIT(bool bFirst);
    void S_DEBUG_INIT(bool bFirst);
    void S_LOCALPUSH_INIT(bool bFirst);
    void S_FADE_INIT(bool bFirst);
    void S_FRAME_INIT(bool bFirst);
    void S_END(bool bFirst);

};
