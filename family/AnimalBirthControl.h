#pragma once
// A second birth scene: the child model alone in a studio behind the cage, dressed in the coat
// the birth screen fetched (UIBirthControl::m_child_tex), under the birth camera, the 3D view
// fading in over two seconds. The caller writes Entry (true shows the scene, false ends it),
// then m_reqcb. The entry calls back once the 3D view is uncovered and leaves the screen overlay
// alone; the exit ends with the screen covered.
//
// Chains (family/ScenePlayer.h gives the frame):
//   request: S_WAITREQ -> S_IS_ENTRY (by Entry)
//   entry:   S_FADEOUT1 -> S_MAIN_ANIMAL_RENDER_OFF1 -> S_SET_EVENTANIMAL -> S_SET_CHILD_TEX
//            -> S_DISABLE_MAINCAMERA -> S_ENABLE_EVENT_CAM -> S_SETUP_CAM -> S_TOILET_HIDE -> S_UI_SET4
//            -> S_PLAY_START -> S_FADEIN -> S_REQCB1
//   exit:    S_FADEOUT2 -> S_DISABLE_EVENT_ANIMAL -> S_DISABLE_EVENT_CAM -> S_MAIN_ANIMAL_RENDER_ON1
//            -> S_ENABLE_MAINCAMERA -> S_TOILET_SHOW -> S_UI_SET3 -> S_REQCB1
//   end:     S_REQCB1 -> S_BACKTO_1STWAIT -> S_WAITREQ
#include "engine/Animation.h"
#include "family/ScenePlayer.h"
#include "model/G.h"

class AnimalBirthControl : public ScenePlayer<AnimalBirthControl> {
public:
    static inline const engine::Vec3 CHILD_pos{0.0f, 1.0f, -17.0f};
    static inline const engine::Vec3 CAM_pos{0.0f, 1.15f, -10.0f};
    static inline const engine::Vec3 CAM_rot{0.0f, 180.0f, 0.0f};
    static constexpr float CAM_fov = 10.0f;
    // The 3D view's fade in: 60 steps.
    static constexpr float FADEIN_time = 2.0f;
    static constexpr const char* CLIP_idle = "n_idle_02";
    static constexpr const char* SET_studio = "child_studio";
    static inline const char* const COAT_NODES[] = {"ham_gold_body", "ham_gold_eye_L", "ham_gold_eye_R"};

    // The direction of the next request: true shows the scene, false ends it.
    static bool Entry() { return isEntry; }
    static void SetEntry(bool b) { isEntry = b; }
    static inline bool isEntry = false;

    // The studio around the child's place (scene data), up with the scene.
    engine::Ref<engine::Node> m_studio;

    State FirstRequestState() { return ST(S_IS_ENTRY); }

    void S_IS_ENTRY(bool) { GoNextFrame(isEntry ? ST(S_FADEOUT1) : ST(S_FADEOUT2)); }
    void S_FADEOUT1(bool bFirst);
    void S_MAIN_ANIMAL_RENDER_OFF1(bool bFirst) { RenderOff(bFirst, false, ST(S_SET_EVENTANIMAL)); }
    void S_SET_EVENTANIMAL(bool bFirst);
    void S_SET_CHILD_TEX(bool bFirst);
    void S_DISABLE_MAINCAMERA(bool) { MainCamera(false, ST(S_ENABLE_EVENT_CAM)); }
    void S_ENABLE_EVENT_CAM(bool) { CameraActive(G::birthevent_cam.get(), true, ST(S_SETUP_CAM)); }
    void S_SETUP_CAM(bool) { SetupCam(G::birthevent_cam.get(), CAM_pos, CAM_rot, CAM_fov, ST(S_TOILET_HIDE)); }
    void S_TOILET_HIDE(bool) { Toilets(false, ST(S_UI_SET4)); }
    void S_UI_SET4(bool) { Home(false, ST(S_PLAY_START)); }
    void S_PLAY_START(bool bFirst);
    void S_FADEIN(bool bFirst);

    void S_FADEOUT2(bool bFirst) { FadeOut(bFirst, ST(S_DISABLE_EVENT_ANIMAL)); }
    void S_DISABLE_EVENT_ANIMAL(bool bFirst);
    void S_DISABLE_EVENT_CAM(bool) { CameraActive(G::birthevent_cam.get(), false, ST(S_MAIN_ANIMAL_RENDER_ON1)); }
    void S_MAIN_ANIMAL_RENDER_ON1(bool bFirst) { RenderOn(bFirst, false, ST(S_ENABLE_MAINCAMERA)); }
    void S_ENABLE_MAINCAMERA(bool) { MainCamera(true, ST(S_TOILET_SHOW)); }
    void S_TOILET_SHOW(bool) { Toilets(true, ST(S_UI_SET3)); }
    void S_UI_SET3(bool bFirst);
    void S_REQCB1(bool) { CallBack(); }

    // The child's animation player, looked up on first use.
    engine::Animation* Sa();

private:
    void ShowStudio(bool on);
    engine::Ref<engine::Animation> m_sa;
};
