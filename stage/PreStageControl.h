#pragma once
// The stage request gate: the main flow's only way to ask for the stage. A preload starts the
// stage build early in the background (once the player is past the tutorial) and answers at once;
// a main load starts the build unless one is running and answers when the stage has answered it.
//
//   PreStageControl::V->m_req = PreStageControl::REQ::mainload;
//   PreStageControl::V->m_reqcb = [this] { m_built = true; };
//
// Without a stage machine no build starts: an error line says so and a main load is answered,
// so the flow never waits for a stage that cannot come.
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "framework/StateStepper.h"
#include "util/EnumInfo.h"

#define PRESTAGECONTROL_REQ_VALUES(X) X(none, 0) X(preload, 1) X(mainload, 2)

class PreStageControl : public engine::Component, public StateStepper<PreStageControl> {
public:
    using StateOwner = PreStageControl;
    ENUM_CLASS(REQ, PRESTAGECONTROL_REQ_VALUES);

    static inline PreStageControl* V = nullptr;

    REQ m_req = REQ::none;
    std::function<void()> m_reqcb;
    bool m_running_create = false;
    bool m_create_stage_cbflg = false;
    bool m_bYesNo = false;
    // Every request answered, in order.
    std::vector<REQ> m_answered;

    void Awake() override;
    void Update() override { Step(); }
    ~PreStageControl() override;

private:
    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_REQUEST(bool bFirst);
    void S_CHECK_RUNNING1(bool bFirst);
    void S_CHECK_PLAYMODE(bool bFirst);
    void S_CHECK_DEBUG(bool bFirst);
    void S_KICK_STAGE(bool bFirst);
    void S_CHECK_RUNNING(bool bFirst);
    void S_KICK_STAGE1(bool bFirst);
    void S_WAIT(bool bFirst);
    void S_CLR_RUNNING(bool bFirst);
    void S_REQCB(bool bFirst);
    void S_BACKTO_REQUEST(bool bFirst);
    void S_END(bool) {}

    void KickStage();
};

ENUM_INFO(PreStageControl::REQ, PRESTAGECONTROL_REQ_VALUES)
