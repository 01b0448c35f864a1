#pragma once
// The 3D scene of a direct matching for the matching screen: the screen fades out, the player's
// hamster and the partner are set up under the event camera, the screen fades in while they
// mate, and afterwards the screen fades out and the stage is put back; the screen stays covered
// for the birth screen that follows. The caller writes m_spouse_tex, then m_reqcb.
//
// Chain (family/ScenePlayer.h gives the frame):
//   S_WAITREQ -> S_FADEOUT1 -> S_MAIN_ANIMAL_RENDER_OFF1 -> S_SET_EVENTANIMAL -> S_SET_SPOUSE_TEX
//   -> S_DISABLE_MAINCAMERA -> S_ENABLE_EVENT_CAM -> S_SETUP_CAM -> S_TOILET_HIDE -> S_UI_SET2 -> S_0003
//   -> S_PLAY_START -> S_FADEIN -> S_WAIT1 -> S_FADEOUT2 -> S_PLAY_STOP -> S_DISABLE_EVENT_ANIMAL
//   -> S_DISABLE_EVENT_CAM -> S_MAIN_ANIMAL_RENDER_ON1 -> S_ENABLE_MAINCAMERA -> S_TOILET_SHOW
//   -> S_UI_SET3 -> S_REQCB1 -> S_BACKTO_1STWAIT -> S_WAITREQ
#include <memory>
#include <optional>

#include "data/Sex.h"
#include "engine/Animation.h"
#include "engine/Texture.h"
#include "family/ScenePlayer.h"
#include "model/G.h"

class AnimalMatchingControl : public ScenePlayer<AnimalMatchingControl> {
public:
    static inline const engine::Vec3 CAM_pos{0.0f, 5.76f, 9.83f};
    static inline const engine::Vec3 CAM_rot{23.12f, 180.0f, 0.0f};
    static constexpr float CAM_fov = 8.58f;
    static inline const engine::Vec3 PAIR_pos{0.0f, 1.0f, 0.0f};
    static inline const engine::Vec3 BABY_pos{-1.0f, 1.0f, 0.0f};
    static constexpr float MATING_focal = 60.0f;
    // The camera follows the animated node to the clip's full length.
    static constexpr double MATING_follow_until = 1.0;
    static constexpr const char* CLIP_male = "u_mating_01-m";
    static constexpr const char* CLIP_female = "u_mating_01-f";
    static constexpr const char* NODE_follow = "object_Ctrl";
    static inline const char* const COAT_NODES[] = {"ham_gold_body", "ham_gold_eye_L", "ham_gold_eye_R"};

    // The clips of the player's copy and of the partner for the player's sex; none for no sex.
    struct Clips {
        const char* own;
        const char* spouse;
    };
    static std::optional<Clips> ClipsFor(Sex player);

    // The partner's coat, written with each request; kept until the next.
    std::shared_ptr<engine::Texture> m_spouse_tex;

    State FirstRequestState() { return ST(S_FADEOUT1); }

    void S_FADEOUT1(bool bFirst) { FadeOut(bFirst, ST(S_MAIN_ANIMAL_RENDER_OFF1)); }
    void S_MAIN_ANIMAL_RENDER_OFF1(bool bFirst) { RenderOff(bFirst, false, ST(S_SET_EVENTANIMAL)); }
    void S_SET_EVENTANIMAL(bool bFirst);
    void S_SET_SPOUSE_TEX(bool bFirst);
    void S_DISABLE_MAINCAMERA(bool) { MainCamera(false, ST(S_ENABLE_EVENT_CAM)); }
    void S_ENABLE_EVENT_CAM(bool) { CameraActive(G::event_cam.get(), true, ST(S_SETUP_CAM)); }
    void S_SETUP_CAM(bool) { SetupCam(G::event_cam.get(), CAM_pos, CAM_rot, CAM_fov, ST(S_TOILET_HIDE)); }
    void S_TOILET_HIDE(bool) { Toilets(false, ST(S_UI_SET2)); }
    void S_UI_SET2(bool) { UICamera(false, ST(S_0003)); }
    void S_0003(bool) { GoNextFrame(ST(S_PLAY_START)); }
    void S_PLAY_START(bool) { PlayStart(MatingRoutine(engine::Ref<AnimalMatchingControl>(this)), ST(S_FADEIN)); }
    void S_FADEIN(bool bFirst) { FadeIn(bFirst, ST(S_WAIT1)); }
    void S_WAIT1(bool) { WaitPlay(ST(S_FADEOUT2)); }
    void S_FADEOUT2(bool bFirst) { FadeOut(bFirst, ST(S_PLAY_STOP)); }
    void S_PLAY_STOP(bool) { PlayStop(ST(S_DISABLE_EVENT_ANIMAL)); }
    void S_DISABLE_EVENT_ANIMAL(bool bFirst);
    void S_DISABLE_EVENT_CAM(bool) { CameraActive(G::event_cam.get(), false, ST(S_MAIN_ANIMAL_RENDER_ON1)); }
    void S_MAIN_ANIMAL_RENDER_ON1(bool bFirst) { RenderOn(bFirst, false, ST(S_ENABLE_MAINCAMERA)); }
    void S_ENABLE_MAINCAMERA(bool) { MainCamera(true, ST(S_TOILET_SHOW)); }
    void S_TOILET_SHOW(bool) { Toilets(true, ST(S_UI_SET3)); }
    void S_UI_SET3(bool) { UICamera(true, ST(S_REQCB1)); }
    void S_REQCB1(bool) { CallBack(); }

    // The animation players of the player's event copy and of the partner, looked up on first use.
    engine::Animation* Sa();
    engine::Animation* SaSpo();

private:
    static engine::Routine MatingRoutine(engine::Ref<AnimalMatchingControl> self);

    engine::Ref<engine::Animation> m_sa;
    engine::Ref<engine::Animation> m_sa_spo;
};
