#pragma once
// The stroking scene: the event copy of the hamster alone under the event camera, ten strokes
// counted by the finger pointer, a reward recorded as an unclaimed mission, a closing reaction
// with an emotion effect, then the home scene restored and the reward notice shown.
//
//   AnimalFrendshipControl::V->m_bChild = isChild;
//   AnimalFrendshipControl::V->m_reqcb = [this] { m_bTouched = true; };
//
// During the first-run touch tutorial it meets the tutorial before the strokes begin
// (G::fureai_begin), so the tutorial can explain them.
#include <functional>
#include <string>

#include "data/EmotionID.h"
#include "data/GAD.h"
#include "engine/Animation.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "framework/StateStepper.h"

class AnimalFrendshipControl : public engine::Component, public StateStepper<AnimalFrendshipControl> {
public:
    using StateOwner = AnimalFrendshipControl;

    static inline const engine::Vec3 CAM_pos{0.0f, 5.76f, 9.83f};
    static inline const engine::Vec3 CAM_rot{23.12f, 180.0f, 0.0f};
    static constexpr float CAM_fov = 8.58f;
    // Where the shown copy stands during the scene.
    static inline const engine::Vec3 ANIMAL_pos{0.0f, 1.0f, 0.0f};
    static constexpr const char* COLLIDER_NAME = "friendship_collider";
    static constexpr const char* IDLE_CLIP = "n_idle_01";
    // The scene ends when the count exceeds this, at the tenth stroke.
    static constexpr int STROKE_LAST_BEFORE_END = 9;
    static constexpr int GOOD_ICON_AT = 3;
    static constexpr float GOOD_ICON_TIME = 3.0f;
    static constexpr double FINAL_EFFECT_TIME = 2.0;
    // Hours: the visit time stamp moves on only after this much time.
    static constexpr double LEAVETIME_HOURS = 0.0001;
    static constexpr double REACTION_FADE = 0.5;
    static constexpr int REACTION_REPEATS = 1001;

    static inline AnimalFrendshipControl* V = nullptr;

    // The request: the scene is for the child; it starts once m_reqcb is set, which is invoked
    // once at the end and then cleared.
    bool m_bChild = false;
    std::function<void()> m_reqcb;

    // The emotion of the current step: the start emotion, then the final one; kept between scenes.
    EmotionID m_emo_id = EmotionID::angry;
    engine::Ref<engine::Node> m_collider;
    engine::RoutineHandle m_play_co;
    bool m_child_onoff = false;
    bool m_baby_onoff = false;
    bool m_bGoodIconDone = false;
    bool m_bCmdpaused = false;

    void Awake() override { m_nextfunc = ST(S_START); }
    void Update() override { Step(); }
    ~AnimalFrendshipControl() override;

    // The copy shown in this scene.
    engine::Node* ShownAnimal() const;
    // The animation component of the shown copy, looked up once per request.
    engine::Animation* Anim();

    // The final emotion of a relation group: none up to group_01, happy, love from group_05.
    static EmotionID FinalEmotion(GAD::RGroup g);

    void S_START(bool bFirst);
    void S_INSTANCE(bool bFirst);
    void S_WAITREQ(bool bFirst);
    void S_FADEOUT1(bool bFirst);
    void S_ADBUNNERON1(bool bFirst);
    void S_MAIN_ANIMAL_RENDER_OFF1(bool bFirst);
    void S_SET_EVENTANIMAL(bool bFirst);
    void S_SET_EVENTANIMAL1(bool bFirst);
    void S_ADD_COLLIDER(bool bFirst);
    void S_DISABLE_MAINCAMERA(bool bFirst);
    void S_ENABLE_EVENT_CAM(bool bFirst);
    void S_SETUP_CAM(bool bFirst);
    void S_TOILET_HIDE(bool bFirst);
    void S_UI_SET(bool bFirst);
    void S_CHECK_LEAVETIME(bool bFirst);
    void S_PLAY_START(bool bFirst);
    void S_FADEIN(bool bFirst);
    void S_SHOW_TIPS(bool bFirst);
    void S_FUREAI_TUTO_BEGIN(bool bFirst);
    void S_FUREAI_TUTO_BEGIN1(bool bFirst);
    void S_UNEXPECTED(bool bFirst);
    void S_MSG_ON(bool bFirst);
    void S_TOUCHES_START(bool bFirst);
    void S_CHECK_EMO(bool bFirst);
    void S_TOUCH_EFFECT2(bool bFirst);
    void S_START_FUREAI_FINGER(bool bFirst);
    void S_START_FUREAI_FINGER1(bool bFirst);
    void S_CHECK_COUNT(bool bFirst);
    void S_SHOW_ICON01(bool bFirst);
    void S_TICK1(bool bFirst);
    void S_STOP_ICONS(bool bFirst);
    void S_STOP_FUREAI_FINGER(bool bFirst);
    void S_CALCPARAM(bool bFirst);
    void S_PLAY_START1(bool bFirst);
    void S_FINAL_EMO(bool bFirst);
    void S_TOUCH_EFFECT3(bool bFirst);
    void S_TIMEOUT1(bool bFirst);
    void S_WAIT2(bool bFirst);
    void S_TOUCH_EFFECT1(bool bFirst);
    void S_MSG_COMP(bool bFirst);
    void S_FADEOUT2(bool bFirst);
    void S_MSG_OFF(bool bFirst);
    void S_PLAY_STOP(bool bFirst);
    void S_REMOVE_COLLIDER(bool bFirst);
    void S_DISABLE_EVENT_ANIMAL(bool bFirst);
    void S_DISABLE_EVENT_CAM(bool bFirst);
    void S_MAIN_ANIMAL_RENDER_ON1(bool bFirst);
    void S_SET_EVENTANIMAL2(bool bFirst);
    void S_ENABLE_MAINCAMERA(bool bFirst);
    void S_TOILET_SHOW(bool bFirst);
    void S_UI_SET1(bool bFirst);
    void S_WAIT_FADEIN2(bool bFirst);
    void S_NOTICE(bool bFirst);
    void S_REQCB(bool bFirst);
    void S_BACKTO_WAITREQ(bool bFirst);
    void S_END(bool bFirst);

private:
    // Pauses or resumes the everyday script; the flag rises when it answers.
    void PauseOrResumeScript(bool AnimalFrendshipControl::*flag);
    void RequestEffect(bool AnimalFrendshipControl::*flag);
    engine::Node* MakeCollider(engine::Node* parent) const;
    static engine::Routine start_play(engine::Ref<AnimalFrendshipControl> self);
    static engine::Routine PlayTwo(engine::Ref<engine::Animation> anim, std::string first, std::string second);
    static engine::Routine PlayOne(engine::Ref<engine::Animation> anim, std::string clip);
    static void PlayInitAnim(engine::Animation* anim);

    engine::Ref<engine::Animation> m_anim;
    bool m_anim_looked_up = false;
    bool m_bFadeDone = false;
    bool m_bPaused = false;
    bool m_bTipsDone = false;
    bool m_bEffectDone = false;
    bool m_bResumed = false;
    bool m_bNoticeClosed = false;
    int m_count = 0;
    double m_limit = 0.0;
};
