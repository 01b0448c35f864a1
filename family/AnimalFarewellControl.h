#pragma once
// The farewell scene of a child's adult ceremony: of the parent and the grown child, the one that
// leaves the cage is shown alone under the event camera, waving or bowing, between a fade out
// and a fade in of the screen. Who leaves follows the ceremony's choice of who stays
// (UIFarewellControl::bleedingtype): the caller sets it, then m_reqcb. The callback comes with
// the stage put back and the screen still covered, for the caller to uncover.
//
// Chain (family/ScenePlayer.h gives the frame):
//   S_WAITREQ -> S_FADEOUT1 -> S_MAIN_ANIMAL_RENDER_OFF1 -> S_SET_EVENTANIMAL -> S_DISABLE_MAINCAMERA
//   -> S_ENABLE_EVENT_CAM -> S_TOILET_HIDE -> S_UI_SET2 -> S_0003 -> S_PLAY_START -> S_FADEIN -> S_WAIT1
//   -> S_FADEOUT2 -> S_PLAY_STOP -> S_DISABLE_EVENT_ANIMAL -> S_DISABLE_EVENT_CAM
//   -> S_MAIN_ANIMAL_RENDER_ON1 -> S_ENABLE_MAINCAMERA -> S_TOILET_SHOW -> S_UI_SET3 -> S_REQCB1
//   -> S_BACKTO_1STWAIT -> S_WAITREQ
#include <vector>

#include "engine/Animation.h"
#include "family/ScenePlayer.h"
#include "family/UIFarewellControl.h"
#include "model/G.h"

class AnimalFarewellControl : public ScenePlayer<AnimalFarewellControl> {
public:
    using HamBleedingType = UIFarewellControl::HamBleedingType;

    // What the scene shows for the hamster that stays.
    struct Shot {
        bool childShown;   // the child's event copy leaves; else the parent's
        const char* clip;  // its farewell motion; null for none
        engine::Vec3 camPos;
        float fov;
    };
    static Shot ShotFor(HamBleedingType stays);

    static inline const engine::Vec3 MODEL_pos{0.0f, 1.0f, 3.0f};
    static inline const engine::Vec3 CAM_rot{10.0f, 180.0f, 0.0f};
    // The motion counts as finished here, short of its end.
    static constexpr double PLAY_until = 0.9;
    static constexpr const char* CLIP_parent = "e_farewell_01";
    static constexpr const char* CLIP_child = "e_farewell_02";
    static constexpr const char* SET_backdrop = "farewell_set";

    // The backdrop behind the leaving hamster (scene data), up with the scene.
    engine::Ref<engine::Node> m_set;
    // The cage's front rails, taken away while the scene is up: the farewell camera looks
    // through them at the hamster standing just behind.
    std::vector<engine::Ref<engine::Node>> m_rails;

    State FirstRequestState() { return ST(S_FADEOUT1); }

    void S_FADEOUT1(bool bFirst) { FadeOut(bFirst, ST(S_MAIN_ANIMAL_RENDER_OFF1)); }
    void S_MAIN_ANIMAL_RENDER_OFF1(bool bFirst) { RenderOff(bFirst, true, ST(S_SET_EVENTANIMAL)); }
    void S_SET_EVENTANIMAL(bool bFirst);
    void S_DISABLE_MAINCAMERA(bool) { MainCamera(false, ST(S_ENABLE_EVENT_CAM)); }
    void S_ENABLE_EVENT_CAM(bool) { CameraActive(G::event_cam.get(), true, ST(S_TOILET_HIDE)); }
    void S_TOILET_HIDE(bool) { Toilets(false, ST(S_UI_SET2)); }
    void S_UI_SET2(bool) { UICamera(false, ST(S_0003)); }
    void S_0003(bool) { GoNextFrame(ST(S_PLAY_START)); }
    void S_PLAY_START(bool) { PlayStart(FarewellRoutine(engine::Ref<AnimalFarewellControl>(this)), ST(S_FADEIN)); }
    void S_FADEIN(bool bFirst) { FadeIn(bFirst, ST(S_WAIT1)); }
    void S_WAIT1(bool) { WaitPlay(ST(S_FADEOUT2)); }
    void S_FADEOUT2(bool bFirst) { FadeOut(bFirst, ST(S_PLAY_STOP)); }
    void S_PLAY_STOP(bool) { PlayStop(ST(S_DISABLE_EVENT_ANIMAL)); }
    void S_DISABLE_EVENT_ANIMAL(bool bFirst);
    void S_DISABLE_EVENT_CAM(bool) { CameraActive(G::event_cam.get(), false, ST(S_MAIN_ANIMAL_RENDER_ON1)); }
    void S_MAIN_ANIMAL_RENDER_ON1(bool bFirst) { RenderOn(bFirst, true, ST(S_ENABLE_MAINCAMERA)); }
    void S_ENABLE_MAINCAMERA(bool) { MainCamera(true, ST(S_TOILET_SHOW)); }
    void S_TOILET_SHOW(bool) { Toilets(true, ST(S_UI_SET3)); }
    void S_UI_SET3(bool) { UICamera(true, ST(S_REQCB1)); }
    void S_REQCB1(bool) { CallBack(); }

    // The animation players of the parent's and the child's event copies, looked up on first use.
    engine::Animation* Sa();
    engine::Animation* SaChild();

private:
    static engine::Routine FarewellRoutine(engine::Ref<AnimalFarewellControl> self);
    void ShowSet(bool on);
    void ShowRails(bool on);

    engine::Ref<engine::Animation> m_sa;
    engine::Ref<engine::Animation> m_sa_child;
};
