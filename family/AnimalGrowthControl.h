#pragma once
// The newborn baby's scene: the baby alone in the studio below the cage, applause, its idle
// motion, and the birth camera circling it while the birth screen tells its story on top. The
// birth screen writes Entry (true shows the scene, false ends it), then m_reqcb. The entry uses
// no fade of its own; the exit ends with the screen covered.
//
// Chains (family/ScenePlayer.h gives the frame):
//   request: S_WAITREQ -> S_IS_ENTRY (by Entry)
//   entry:   S_MAIN_ANIMAL_RENDER_OFF1 -> S_SET_EVENTANIMAL -> S_DISABLE_MAINCAMERA -> S_ENABLE_EVENT_CAM
//            -> S_SETUP_CAM -> S_TOILET_HIDE -> S_UI_SET4 -> S_PLAY_START -> S_REQCB1
//   exit:    S_FADEOUT2 -> S_DISABLE_EVENT_ANIMAL -> S_DISABLE_EVENT_CAM -> S_MAIN_ANIMAL_RENDER_ON1
//            -> S_ENABLE_MAINCAMERA -> S_TOILET_SHOW -> S_UI_SET3 -> S_REQCB1
//   end:     S_REQCB1 -> S_BACKTO_1STWAIT -> S_WAITREQ
#include "engine/Animation.h"
#include "family/ScenePlayer.h"
#include "model/G.h"

class AnimalGrowthControl : public ScenePlayer<AnimalGrowthControl> {
public:
    static inline const engine::Vec3 BABY_pos{0.0f, -9.9f, -15.0f};
    static inline const engine::Vec3 CAM_pos{0.0f, -10.0f, -10.0f};
    static inline const engine::Vec3 CAM_rot{0.0f, 180.0f, 0.0f};
    static constexpr float CAM_fov = 10.0f;
    // Degrees a frame about the world up axis through targetPos.
    static constexpr float TURN_per_frame = -1.0f;
    static constexpr const char* CLIP_idle = "n_idle_01-b";
    static constexpr const char* SET_studio = "birth_studio";

    // The direction of the next request: true shows the scene, false ends it.
    static bool Entry() { return isEntry; }
    static void SetEntry(bool b) { isEntry = b; }
    static inline bool isEntry = false;

    // While true, the birth camera circles the baby every frame.
    bool isRotate = false;
    // The circle's centre lies at the baby's z minus this.
    float revision = -0.33f;
    // The centre of the camera's circle, set when the baby is placed.
    engine::Vec3 targetPos{0.0f};
    // The studio floor and backdrop around the baby's place (scene data), up with the scene.
    engine::Ref<engine::Node> m_studio;

    State FirstRequestState() { return ST(S_IS_ENTRY); }

    void S_IS_ENTRY(bool) { GoNextFrame(isEntry ? ST(S_MAIN_ANIMAL_RENDER_OFF1) : ST(S_FADEOUT2)); }
    void S_MAIN_ANIMAL_RENDER_OFF1(bool bFirst) { RenderOff(bFirst, false, ST(S_SET_EVENTANIMAL)); }
    void S_SET_EVENTANIMAL(bool bFirst);
    void S_DISABLE_MAINCAMERA(bool) { MainCamera(false, ST(S_ENABLE_EVENT_CAM)); }
    void S_ENABLE_EVENT_CAM(bool) { CameraActive(G::birthevent_cam.get(), true, ST(S_SETUP_CAM)); }
    void S_SETUP_CAM(bool) { SetupCam(G::birthevent_cam.get(), CAM_pos, CAM_rot, CAM_fov, ST(S_TOILET_HIDE)); }
    void S_TOILET_HIDE(bool) { Toilets(false, ST(S_UI_SET4)); }
    void S_UI_SET4(bool) { Home(false, ST(S_PLAY_START)); }
    void S_PLAY_START(bool bFirst);

    void S_FADEOUT2(bool bFirst) { FadeOut(bFirst, ST(S_DISABLE_EVENT_ANIMAL)); }
    void S_DISABLE_EVENT_ANIMAL(bool bFirst);
    void S_DISABLE_EVENT_CAM(bool) { CameraActive(G::birthevent_cam.get(), false, ST(S_MAIN_ANIMAL_RENDER_ON1)); }
    void S_MAIN_ANIMAL_RENDER_ON1(bool bFirst) { RenderOn(bFirst, false, ST(S_ENABLE_MAINCAMERA)); }
    void S_ENABLE_MAINCAMERA(bool) { MainCamera(true, ST(S_TOILET_SHOW)); }
    void S_TOILET_SHOW(bool) { Toilets(true, ST(S_UI_SET3)); }
    void S_UI_SET3(bool bFirst);
    void S_REQCB1(bool) { CallBack(); }

    // The baby's animation player, looked up on first use.
    engine::Animation* Sa();

protected:
    // The circling, before the state step and whatever the state.
    void EveryFrame() override;

private:
    void ShowStudio(bool on);
    engine::Ref<engine::Animation> m_sa;
};
