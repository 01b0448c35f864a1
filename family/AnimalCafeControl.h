#pragma once
// The cafe visit's 3D scenes: the player's hamster and the partner meeting at the cafe table
// (Watch), the matching, with a baby or without (Matching), and the end of a meeting that
// brought no baby (Fin). The cafe visit writes mtype (and the partner's coat), then m_reqcb.
//
// Chains (family/ScenePlayer.h gives the frame):
//   request: S_WAITREQ -> S_0001 (by mtype)
//   Watch:   S_MAIN_ANIMAL_RENDER_OFF1 -> S_SET_SPOUSE_TEX -> S_DISABLE_MAINCAMERA -> S_ENABLE_EVENT_CAM
//            -> S_TOILET_HIDE -> S_SET_EVENTANIMAL -> S_SETUP_CAM -> S_PLAY_START1 -> S_REQCB
//   Matching: S_FADEOUT1 -> S_UI_SET4 -> S_SET_EVENTANIMAL1, then
//     baby:    S_SET_EVENTANIMAL2 -> S_SETUP_CAM1 -> S_PLAY_START2 -> S_FADEIN2 -> S_WAIT2 -> S_FADEOUT2
//              -> closing
//     no baby: S_SET_EVENTANIMAL3 -> S_SETUP_CAM2 -> S_PLAY_START3 -> S_FADEIN3 -> S_WAIT3 -> S_FADEOUT3
//              -> S_UI_SET5 -> S_PLAY_START4 -> S_FADEIN4 -> S_REQCB
//   Fin and closing: S_PLAY_STOP -> S_DISABLE_EVENT_ANIMAL -> S_DISABLE_EVENT_CAM -> S_ENABLE_MAINCAMERA
//            -> S_MAIN_ANIMAL_RENDER_ON1 -> S_TOILET_SHOW -> S_UI_SET3 -> S_REQCB
//   end:     S_REQCB -> S_BACKTO_1STWAIT -> S_WAITREQ
#include <memory>
#include <optional>
#include <string>

#include "data/AnimalType.h"
#include "data/Sex.h"
#include "engine/Animation.h"
#include "engine/Texture.h"
#include "family/ScenePlayer.h"
#include "model/G.h"

class AnimalCafeControl : public ScenePlayer<AnimalCafeControl> {
public:
    enum class MotionType { Watch = 0, Matching = 1, Fin = 2 };

    static inline const engine::Vec3 CAM_pos{0.0f, 5.76f, 9.83f};
    static inline const engine::Vec3 CAM_rot{23.12f, 180.0f, 0.0f};
    static constexpr float CAM_fov = 18.0f;
    // The meeting's wider view.
    static constexpr float WATCH_fov = 22.0f;
    // The mating camera's focal length in millimetres, and where it stops following.
    static constexpr float MATING_focal = 60.0f;
    static constexpr double MATING_follow_until = 0.98;
    // The partner's body shape by sex.
    static constexpr int SEX_SHAPE = 13;
    static constexpr float SHAPE_golden_male = 15.0f;
    static constexpr float SHAPE_golden_other = 100.0f;
    static constexpr float SHAPE_djungarian = 0.0f;

    static constexpr const char* CLIP_watch = "n_idle_01";
    static constexpr const char* CLIP_idle_after = "n_idle_03";
    static constexpr const char* CLIP_mating_own = "u_mating_01-f";
    static constexpr const char* CLIP_mating_spouse = "u_mating_01-m";
    static constexpr const char* CLIP_refusal_own = "s_slap_01";
    static constexpr const char* CLIP_refusal_spouse = "u_mating_02";
    static constexpr const char* NODE_follow = "object_Ctrl";
    static constexpr const char* SET_table = "cafe_table";
    static inline const char* const COAT_NODES[] = {"ham_gold_body", "ham_gold_eye_L", "ham_gold_eye_R"};

    // The request: which scene, and the partner's coat (Watch and Matching).
    MotionType mtype = MotionType::Watch;
    std::shared_ptr<engine::Texture> m_spouse_tex;

    // The cafe table under the meeting places (scene data), shown while a meeting is on.
    engine::Ref<engine::Node> m_table;

    // The body-shape weight of a partner for the player's animal type; none leaves it unchanged.
    static std::optional<float> SpouseShapeWeight(AnimalType player, Sex spouse);

    State FirstRequestState() { return ST(S_0001); }

    void S_0001(bool bFirst);
    void S_MAIN_ANIMAL_RENDER_OFF1(bool bFirst) { RenderOff(bFirst, true, ST(S_SET_SPOUSE_TEX)); }
    void S_SET_SPOUSE_TEX(bool bFirst);
    void S_DISABLE_MAINCAMERA(bool) { MainCamera(false, ST(S_ENABLE_EVENT_CAM)); }
    void S_ENABLE_EVENT_CAM(bool) { CameraActive(G::event_cam.get(), true, ST(S_TOILET_HIDE)); }
    void S_TOILET_HIDE(bool) { Toilets(false, ST(S_SET_EVENTANIMAL)); }
    void S_SET_EVENTANIMAL(bool bFirst);
    void S_SETUP_CAM(bool) { SetupCam(G::event_cam.get(), CAM_pos, CAM_rot, WATCH_fov, ST(S_PLAY_START1)); }
    void S_PLAY_START1(bool bFirst);

    void S_FADEOUT1(bool bFirst) { FadeOut(bFirst, ST(S_UI_SET4)); }
    void S_UI_SET4(bool) { UICamera(false, ST(S_SET_EVENTANIMAL1)); }
    void S_SET_EVENTANIMAL1(bool bFirst);
    void S_SET_EVENTANIMAL2(bool bFirst);
    void S_SETUP_CAM1(bool) { SetupCam(G::event_cam.get(), CAM_pos, CAM_rot, CAM_fov, ST(S_PLAY_START2)); }
    void S_PLAY_START2(bool bFirst);
    void S_FADEIN2(bool bFirst) { FadeIn(bFirst, ST(S_WAIT2)); }
    void S_WAIT2(bool) { WaitPlay(ST(S_FADEOUT2)); }
    void S_FADEOUT2(bool bFirst) { FadeOut(bFirst, ST(S_PLAY_STOP)); }
    void S_SET_EVENTANIMAL3(bool bFirst);
    void S_SETUP_CAM2(bool) { SetupCam(G::event_cam.get(), CAM_pos, CAM_rot, WATCH_fov, ST(S_PLAY_START3)); }
    void S_PLAY_START3(bool bFirst);
    void S_FADEIN3(bool bFirst) { FadeIn(bFirst, ST(S_WAIT3)); }
    void S_WAIT3(bool) { WaitPlay(ST(S_FADEOUT3)); }
    void S_FADEOUT3(bool bFirst) { FadeOut(bFirst, ST(S_UI_SET5)); }
    void S_UI_SET5(bool) { UICamera(true, ST(S_PLAY_START4)); }
    void S_PLAY_START4(bool bFirst);
    void S_FADEIN4(bool bFirst) { FadeIn(bFirst, ST(S_REQCB)); }

    void S_PLAY_STOP(bool) { PlayStop(ST(S_DISABLE_EVENT_ANIMAL)); }
    void S_DISABLE_EVENT_ANIMAL(bool bFirst);
    void S_DISABLE_EVENT_CAM(bool) { CameraActive(G::event_cam.get(), false, ST(S_ENABLE_MAINCAMERA)); }
    void S_ENABLE_MAINCAMERA(bool) { MainCamera(true, ST(S_MAIN_ANIMAL_RENDER_ON1)); }
    void S_MAIN_ANIMAL_RENDER_ON1(bool bFirst) { RenderOn(bFirst, true, ST(S_TOILET_SHOW)); }
    void S_TOILET_SHOW(bool) { Toilets(true, ST(S_UI_SET3)); }
    void S_UI_SET3(bool) { UICamera(true, ST(S_REQCB)); }
    void S_REQCB(bool) { CallBack(); }

    // The animation players of the player's event copy and of the partner, looked up on first use.
    engine::Animation* Sa();
    engine::Animation* SaSpo();

private:
    static engine::Routine WatchRoutine(engine::Ref<AnimalCafeControl> self);
    static engine::Routine MatingRoutine(engine::Ref<AnimalCafeControl> self);
    static engine::Routine RefusalRoutine(engine::Ref<AnimalCafeControl> self);
    void ShowTable(bool on);

    engine::Ref<engine::Animation> m_sa;
    engine::Ref<engine::Animation> m_sa_spo;
};
