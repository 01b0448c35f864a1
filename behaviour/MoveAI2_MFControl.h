#pragma once
// The motion-flow controller: starts (or resumes) the clip graph for the movement AI, feeds it
// goal points from the map's flag groups, and stops it when a halt is pending.
#include <functional>
#include <optional>
#include <string>

#include "behaviour/MotionFlowControl.h"
#include "behaviour/MoveAI2_Map2Control.h"
#include "engine/Component.h"
#include "framework/StateStepper.h"

class MoveAI2_Control;

class MoveAI2_MFControl : public engine::Component, public StateStepper<MoveAI2_MFControl> {
public:
    using StateOwner = MoveAI2_MFControl;

    static inline MoveAI2_MFControl* V = nullptr;

    engine::Ref<MoveAI2_Control> m_pc;
    engine::Ref<MoveAI2_Map2Control> m_mc;
    // Storing it starts or resumes the flow; invoked once when the flow stops, then cleared.
    std::function<void()> m_reqcb;
    // The graph's request ("next": the next goal) and its callback.
    std::string m_mreq;
    std::function<void()> m_mreqcb;
    std::optional<MoveAI2_Map2Control::FLItem> m_curflg;
    engine::Ref<MotionFlowControl> m_mfc;

    void Awake() override { m_nextfunc = ST(S_START); }
    void Update() override { Step(); }
    ~MoveAI2_MFControl() override;

    // Whether a halt waits on the movement AI (none without an owner).
    bool HaltPending() const;

    void S_START(bool bFirst);
    void S_INSTANCE(bool bFirst);
    void S_WAIT_REQ(bool bFirst);
    void S_CHECK_EXIST_MFC(bool bFirst);
    void S_CREAT_MFC(bool bFirst);
    void S_ENABLE_MFC(bool bFirst);
    void S_FIND_NEXT_FLAG(bool bFirst);
    void S_FIND_NEXT_FLAG1(bool bFirst);
    void S_MREQCB_DONE(bool bFirst);
    void S_WAIT_REQ2(bool bFirst);
    void S_HALT(bool bFirst);
};
