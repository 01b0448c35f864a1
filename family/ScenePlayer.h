#pragma once
// The common frame of the life-event scene players: a scene component of the app scene with
// the small state pattern (framework/StateStepper.h), one state a frame, the first call of a
// state flagged. A caller writes the player's request fields, then assigns V->m_reqcb; the
// player runs its chain over the following frames and calls m_reqcb once at the end.
//
//   AnimalCafeControl::V->mtype = AnimalCafeControl::MotionType::Watch;
//   AnimalCafeControl::V->m_reqcb = RaiseFlag(this, &Caller::m_sceneDone);
//
// Every chain starts S_START -> S_INIT -> S_WAITREQ -> the player's FirstRequestState() and ends
// in a callback state -> S_BACKTO_1STWAIT -> S_WAITREQ. The player's states are one line each:
// the building block they use (the protected members below) with the state that follows.
#include <functional>
#include <utility>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "family/SceneBlocks.h"
#include "framework/Fade.h"
#include "framework/StateStepper.h"
#include "framework/UIUtil.h"

template <class Owner>
class ScenePlayer : public engine::Component, public StateStepper<Owner> {
public:
    using StateOwner = Owner;
    using State = StateRef<Owner>;

    // The running player; set when it starts, cleared when it goes.
    static inline Owner* V = nullptr;

    // The pending request; empty while the player is idle.
    std::function<void()> m_reqcb;
    // The play routine of the current scene.
    engine::RoutineHandle m_play_co;
    // False from the start of a play routine until the routine marks its motion finished.
    bool m_play = true;
    // Raised when the pause, respectively the resume, of scripted motion has answered.
    bool m_bS_MAIN_ANIMAL_RENDER_OFF1 = false;
    bool m_bS_MAIN_ANIMAL_RENDER_ON1 = false;
    // The last answer of scripted motion: true while the scene holds it paused.
    bool m_bCmdpaused = false;

    ~ScenePlayer() override {
        // Compared by address: the derived part is gone when this runs.
        if (static_cast<const void*>(V) == m_asV) V = nullptr;
    }
    void Awake() override { this->m_nextfunc = ST(S_START); }
    void Update() override {
        EveryFrame();
        if (!IsEnd()) this->Step();
    }
    bool IsEnd() const { return this->m_curfunc.fn == static_cast<void (Owner::*)(bool)>(&ScenePlayer::S_END); }
    std::string StateName() const { return this->m_curfunc.name; }

    void S_START(bool) { this->GoNextFrame(ST(S_INIT)); }
    void S_INIT(bool) {
        V = self();
        m_asV = V;
        m_reqcb = nullptr;
        this->GoNextFrame(ST(S_WAITREQ));
    }
    void S_WAITREQ(bool) {
        if (!m_reqcb) return;  // no request
        this->GoNextFrame(self()->FirstRequestState());
    }
    void S_BACKTO_1STWAIT(bool) { this->GoNextFrame(ST(S_WAITREQ)); }
    void S_END(bool) {}

protected:
    // Work of every frame before the state step, whatever the state.
    virtual void EveryFrame() {}

    // ---- Building blocks: each does its work on the first call and names `next` once its wait
    // condition holds.

    // The cage hamsters' renderers off (withFamily: the child's and the baby's too); scripted
    // motion paused. Waits for the pause to answer.
    void RenderOff(bool bFirst, bool withFamily, const State& next) {
        if (bFirst) {
            SceneBlocks::SetCageRenders(false, withFamily);
            AskScript(&ScenePlayer::m_bS_MAIN_ANIMAL_RENDER_OFF1);
        }
        if (!m_bS_MAIN_ANIMAL_RENDER_OFF1) return;  // the script finishes its command
        this->GoNextFrame(next);
    }
    // The same renderers on again; scripted motion resumed. Waits for the resume to answer.
    void RenderOn(bool bFirst, bool withFamily, const State& next) {
        if (bFirst) {
            SceneBlocks::SetCageRenders(true, withFamily);
            AskScript(&ScenePlayer::m_bS_MAIN_ANIMAL_RENDER_ON1);
        }
        if (!m_bS_MAIN_ANIMAL_RENDER_ON1) return;  // the script takes the resume
        this->GoNextFrame(next);
    }
    void MainCamera(bool on, const State& next) {
        SceneBlocks::SetMainCamera(on);
        this->GoNextFrame(next);
    }
    void CameraActive(engine::Camera* cam, bool on, const State& next) {
        SceneBlocks::SetCameraActive(cam, on);
        this->GoNextFrame(next);
    }
    void Toilets(bool on, const State& next) {
        SceneBlocks::ShowToilets(on);
        this->GoNextFrame(next);
    }
    void SetupCam(engine::Camera* cam, const engine::Vec3& pos, const engine::Vec3& euler, float fov,
                  const State& next) {
        SceneBlocks::SetupCamera(cam, pos, euler, fov);
        this->GoNextFrame(next);
    }
    void UICamera(bool on, const State& next) {
        UIUtil::UICameraOnOff(on);
        this->GoNextFrame(next);
    }
    void Home(bool on, const State& next) {
        UIUtil::HomeShow(on);
        this->GoNextFrame(next);
    }
    // The screen overlay faded out (to alpha 1) or in (to 0) with the default time.
    void FadeOut(bool bFirst, const State& next) {
        if (bFirst) Fade::FadeOut();
        if (!SceneBlocks::FadeReached(1.0f)) return;  // the cover closes
        this->GoNextFrame(next);
    }
    void FadeIn(bool bFirst, const State& next) {
        if (bFirst) Fade::FadeIn();
        if (!SceneBlocks::FadeReached(0.0f)) return;  // the cover opens
        this->GoNextFrame(next);
    }
    // Starts a play routine on the player; m_play stays false until the routine marks it.
    void PlayStart(engine::Routine routine, const State& next) {
        m_play = false;
        m_play_co = this->StartRoutine(std::move(routine));
        this->GoNextFrame(next);
    }
    void WaitPlay(const State& next) {
        if (!m_play) return;  // the motion plays
        this->GoNextFrame(next);
    }
    // Forgets the play routine; stopped first when it still runs.
    void PlayStop(const State& next) {
        if (m_play_co.IsRunning()) this->StopRoutine(m_play_co);
        m_play_co = {};
        this->GoNextFrame(next);
    }
    // Calls the pending request's callback once and clears it.
    void CallBack() {
        if (m_reqcb) std::exchange(m_reqcb, nullptr)();
        this->GoNextFrame(ST(S_BACKTO_1STWAIT));
    }

private:
    // Pauses or resumes scripted motion; the flag rises with the answer.
    void AskScript(bool ScenePlayer::*flag) {
        this->*flag = false;
        engine::Ref<ScenePlayer> self(this);
        SceneBlocks::PauseOrResumeScript([self, flag](bool paused) {
            if (ScenePlayer* s = self.get()) {
                s->m_bCmdpaused = paused;
                s->*flag = true;
            }
        });
    }

    const void* m_asV = nullptr;
    Owner* self() { return static_cast<Owner*>(this); }
};
