/*
 * Takes one stage request at a time from m_req and runs m_reqcb when it is answered. Preload and
 * main load have separate check chains that meet in S_REQCB. They share m_running_create, which
 * stays set after a preload, so a later main load joins that build instead of starting another.
 */
#include "stage/PreStageControl.h"

#include <utility>

#include "debug/DebugPrimary.h"
#include "engine/Engine.h"
#include "model/G.h"
#include "data/PlayMode.h"
#include "stage/Stage2MainControl.h"
#include "stage/StageType.h"

PreStageControl::~PreStageControl() {
    if (V == this) V = nullptr;
}

void PreStageControl::Awake() { m_nextfunc = ST(S_START); }

void PreStageControl::S_START(bool) { GoNextFrame(ST(S_INIT)); }

void PreStageControl::S_INIT(bool) {
    // V is published in the step that clears the request fields, so a request made through it
    // comes after the clearing.
    V = this;
    m_req = REQ::none;
    m_reqcb = nullptr;
    m_running_create = false;
    GoNextFrame(ST(S_REQUEST));
}

void PreStageControl::S_REQUEST(bool) {
    if (m_req == REQ::preload) GoNextFrame(ST(S_CHECK_RUNNING1));
    else if (m_req == REQ::mainload) GoNextFrame(ST(S_CHECK_RUNNING));
}

void PreStageControl::S_CHECK_RUNNING1(bool) {
    m_bYesNo = m_running_create;
    GoNextFrame(m_bYesNo ? ST(S_REQCB) : ST(S_CHECK_PLAYMODE));
}

// A preload outside PLAY, or with the debug title in use, is answered without starting a build.
void PreStageControl::S_CHECK_PLAYMODE(bool) {
    m_bYesNo = G::play_mode() == PlayMode::PLAY;
    GoNextFrame(m_bYesNo ? ST(S_CHECK_DEBUG) : ST(S_REQCB));
}

void PreStageControl::S_CHECK_DEBUG(bool) {
    m_bYesNo = DebugPrimary::USE_UITITLEDBGUI().m_use();
    GoNextFrame(m_bYesNo ? ST(S_REQCB) : ST(S_KICK_STAGE));
}

void PreStageControl::KickStage() {
    Stage2MainControl* stage = Stage2MainControl::V;
    if (!stage) {
        engine::Engine::Current().log().Error("No stage machine: the stage is not built");
        // Raising the flag lets S_WAIT pass, while m_running_create stays false and the next
        // request tries again.
        m_create_stage_cbflg = true;
        return;
    }
    m_create_stage_cbflg = false;
    m_running_create = true;
    G::stage_type = StageType::GAME_STAGE_REV1;
    stage->m_requestCreate = [this] { m_create_stage_cbflg = true; };
}

void PreStageControl::S_KICK_STAGE(bool) {
    KickStage();
    GoNextFrame(ST(S_REQCB));
}

void PreStageControl::S_CHECK_RUNNING(bool) {
    m_bYesNo = m_running_create;
    GoNextFrame(m_bYesNo ? ST(S_WAIT) : ST(S_KICK_STAGE1));
}

void PreStageControl::S_KICK_STAGE1(bool) {
    KickStage();
    GoNextFrame(ST(S_WAIT));
}

// The flag is a latch: if the stage answered a preload's build long ago, a main load passes here
// on its first check.
void PreStageControl::S_WAIT(bool) {
    if (m_create_stage_cbflg) GoNextFrame(ST(S_CLR_RUNNING));
}

void PreStageControl::S_CLR_RUNNING(bool) {
    m_running_create = false;
    GoNextFrame(ST(S_REQCB));
}

void PreStageControl::S_REQCB(bool bFirst) {
    if (bFirst) {
        // Recorded before m_req is cleared, or the list would hold only none.
        m_answered.push_back(m_req);
        m_req = REQ::none;
        // Taken out first, so a request written inside the callback is kept.
        if (auto cb = std::exchange(m_reqcb, nullptr)) cb();
    }
    GoNextFrame(ST(S_BACKTO_REQUEST));
}

void PreStageControl::S_BACKTO_REQUEST(bool) { GoNow(ST(S_REQUEST)); }
