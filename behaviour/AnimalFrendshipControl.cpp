/*
 * Runs the stroking scene as a chain of states, one Step per Update, where each state names its
 * successor. A request in m_reqcb starts it: the screen is covered, the home view is swapped for
 * the event copy, strokes are counted, the reward is saved and a reaction plays beside the states
 * as a routine. Behind a second cover the steps are undone, and after the notice the callback is
 * invoked. States that need an answer from another component lower a flag, hand over a callback
 * that raises it, and poll it each frame. The setup states save what the restoring states put
 * back, so the two halves must stay matched.
 */
#include "behaviour/AnimalFrendshipControl.h"

#include <utility>

#include "behaviour/AnimalIcon.h"
#include "behaviour/EffectStageControl.h"
#include "behaviour/FureaiFingerControl.h"
#include "behaviour/Move_CMD.h"
#include "data/PrimitiveType.h"
#include "data/SettingIni.h"
#include "data/TID.h"
#include "data/TP.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Primitives.h"
#include "engine/Renderer.h"
#include "framework/Debug.h"
#include "framework/Fade.h"
#include "framework/FlagRaiser.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/GP.h"
#include "model/GameTime.h"
#include "model/LogicUtil.h"
#include "model/Mission.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "services/AdBannerUtil.h"
#include "session/MsgCheckTiming.h"
#include "session/TipsControl.h"
#include "stage/ToiletControl.h"
#include "util/RandomUtil.h"

namespace {

double Now() { return engine::Engine::Current().time(); }

// Without the screen cover (scenes under test without it) a fade is done at once.
bool FadeReached(float alpha) { return !Fade::Find() || Fade::Alpha() == alpha; }

// One reaction line of the relation group.
struct Reaction {
    std::string first;
    // Empty or "#" when the reaction has just one clip.
    std::string second;
    EmotionID emotion = EmotionID::unknown;
};

bool ReadReaction(GAD::RGroup g, int n, Reaction& r) {
    std::string comment;
    return SettingIni::friendship_groupanim_get(g, n, r.first, r.second, r.emotion, comment);
}

}  // namespace

// V is cleared only when it still points here, so destroying an older instance leaves a newer one
// registered.
AnimalFrendshipControl::~AnimalFrendshipControl() {
    if (V == this) V = nullptr;
}

// The choice is made anew on each call, so m_bChild must keep its value until the scene is over;
// otherwise the copy hidden at the end would not be the one shown at the start.
engine::Node* AnimalFrendshipControl::ShownAnimal() const {
    return m_bChild ? G::child_event_animal.get() : G::event_animal.get();
}

// A separate flag remembers the lookup, because an empty reference can also mean that the copy has
// no animation. S_WAITREQ resets both for the next request.
engine::Animation* AnimalFrendshipControl::Anim() {
    if (!m_anim_looked_up) {
        engine::Node* shown = ShownAnimal();
        m_anim = engine::Ref<engine::Animation>(shown ? shown->GetComponentInChildren<engine::Animation>(true) : nullptr);
        m_anim_looked_up = true;
    }
    return m_anim.get();
}

// The tests go from low to high and the later one wins: group_05 passes both, so love replaces
// happy. This relies on the group values rising in order.
EmotionID AnimalFrendshipControl::FinalEmotion(GAD::RGroup g) {
    EmotionID e = EmotionID::unknown;
    if (static_cast<int>(g) > static_cast<int>(GAD::RGroup::group_01)) e = EmotionID::happy;
    if (static_cast<int>(g) > static_cast<int>(GAD::RGroup::group_04)) e = EmotionID::love;
    return e;
}

// The caller names the flag to raise, so one function serves both the pause and the resume. With
// no script present the flag rises at once, since nobody would answer and the state would wait
// forever.
void AnimalFrendshipControl::PauseOrResumeScript(bool AnimalFrendshipControl::*flag) {
    this->*flag = false;
    if (!Move_CMD::V) {
        this->*flag = true;
        return;
    }
    // The answer may come after this component is gone, so the callback holds a checked reference
    // instead of a bare this.
    engine::Ref<AnimalFrendshipControl> self(this);
    Move_CMD::V->PauseAndResume([self, flag](bool b) {
        if (AnimalFrendshipControl* s = self.get()) {
            s->m_bCmdpaused = b;
            s->*flag = true;
        }
    });
}

// Shows m_emo_id, which must therefore be set before the call. Without an effect control the flag
// rises at once so that the waiting state can move on.
void AnimalFrendshipControl::RequestEffect(bool AnimalFrendshipControl::*flag) {
    this->*flag = false;
    EffectStageControl* e = EffectStageControl::V;
    if (!e) {
        this->*flag = true;
        return;
    }
    e->m_eventOrMain = true;
    e->m_req = m_emo_id;
    // A child's scene anchors the effect at the child's copy, the one on screen.
    e->m_target = engine::Ref<engine::Node>(m_bChild ? G::child_event_animal.get() : nullptr);
    e->m_reqcb = RaiseFlag(this, flag);
}

// The new node belongs to its parent; the caller keeps a reference so that S_REMOVE_COLLIDER can
// destroy it when the scene ends.
engine::Node* AnimalFrendshipControl::MakeCollider(engine::Node* parent) const {
    engine::Node* n = engine::Node::Create(COLLIDER_NAME, parent);
    auto* r = n->AddComponent<engine::MeshRenderer>();
    switch (SettingIni::friendship_collider_type()) {
        case PrimitiveType::Sphere:
            n->AddComponent<engine::SphereCollider>();
            r->mesh = engine::Primitives::Sphere(0.5f, 16, 8);
            break;
        case PrimitiveType::Capsule:
        case PrimitiveType::Cylinder:
            n->AddComponent<engine::CapsuleCollider>();
            r->mesh = engine::Primitives::Cylinder(0.5f, 2.0f, 16, 2);
            break;
        case PrimitiveType::Plane:
            n->AddComponent<engine::PlaneCollider>();
            r->mesh = engine::Primitives::Plane(10.0f, 10.0f);
            break;
        case PrimitiveType::Quad:
            n->AddComponent<engine::BoxCollider>()->size = engine::Vec3(1.0f, 1.0f, 0.0f);
            r->mesh = engine::Primitives::Quad(1.0f, 1.0f);
            break;
        default:
            n->AddComponent<engine::BoxCollider>();
            r->mesh = engine::Primitives::Box(engine::Vec3(1.0f));
            break;
    }
    n->SetLocalPosition(SettingIni::friendship_collider_pos());
    n->SetLocalScale(SettingIni::friendship_collider_scale());
    // The mesh only makes the collider visible for debugging, so the setting switches the renderer
    // and leaves the collider itself alone.
    r->SetEnabled(SettingIni::friendship_collider_debug());
    return n;
}

// --- Waiting for a request, covering the screen and setting the stage.

void AnimalFrendshipControl::S_START(bool) { GoNextFrame(ST(S_INSTANCE)); }

// V is set here and not in Awake, so callers find it null until the stepper has reached this
// state.
void AnimalFrendshipControl::S_INSTANCE(bool) {
    V = this;
    GoNextFrame(ST(S_WAITREQ));
}

void AnimalFrendshipControl::S_WAITREQ(bool) {
    // The callback doubles as the start signal, so m_bChild must be right by the time this state
    // sees it.
    if (!m_reqcb) return;  // no request
    // m_bChild may have changed: the next use finds the shown copy's animation again.
    m_anim = {};
    m_anim_looked_up = false;
    GoNextFrame(ST(S_FADEOUT1));
}

void AnimalFrendshipControl::S_FADEOUT1(bool bFirst) {
    if (bFirst) Fade::FadeOut();
    // The following states rearrange the stage, so they wait until the cover is fully closed.
    if (!FadeReached(1.0f)) return;  // the cover closes
    GoNextFrame(ST(S_ADBUNNERON1));
}

void AnimalFrendshipControl::S_ADBUNNERON1(bool) {
    AdBannerUtil::ShowBanner(true);
    GoNextFrame(ST(S_MAIN_ANIMAL_RENDER_OFF1));
}

void AnimalFrendshipControl::S_MAIN_ANIMAL_RENDER_OFF1(bool bFirst) {
    // The pause and the resume are the same call on the script, so it is made once on entry and
    // not again while waiting.
    if (bFirst) {
        G::set_main_animal_renders_onoff(false);
        PauseOrResumeScript(&AnimalFrendshipControl::m_bPaused);
    }
    if (!m_bPaused) return;  // the everyday script finishes its command
    GoNextFrame(ST(S_SET_EVENTANIMAL));
}

void AnimalFrendshipControl::S_SET_EVENTANIMAL(bool) {
    if (engine::Node* shown = ShownAnimal()) {
        shown->SetPosition(ANIMAL_pos);
        shown->SetRotation(engine::EulerToQuat(engine::Vec3(0.0f)));
        shown->SetActive(true);
    }
    GoNextFrame(ST(S_SET_EVENTANIMAL1));
}

void AnimalFrendshipControl::S_SET_EVENTANIMAL1(bool) {
    // The states are saved before the switch-off below; read afterwards, they would both be false
    // and S_SET_EVENTANIMAL2 could not bring back a child or baby that was visible.
    m_child_onoff = G::child_animal_renders_onoff();
    m_baby_onoff = G::baby_animal_renders_onoff();
    G::set_child_animal_renders_onoff(false);
    G::set_baby_animal_renders_onoff(false);
    GoNextFrame(ST(S_ADD_COLLIDER));
}

void AnimalFrendshipControl::S_ADD_COLLIDER(bool) {
    // Under the copy on screen, so that a child's scene has it on the child.
    if (engine::Node* shown = ShownAnimal()) m_collider = engine::Ref<engine::Node>(MakeCollider(shown));
    GoNextFrame(ST(S_DISABLE_MAINCAMERA));
}

// The main camera goes off one step before the event camera comes on, and the way back keeps the
// same order, so the scene does not switch one on while the other is still running.
void AnimalFrendshipControl::S_DISABLE_MAINCAMERA(bool) {
    G::touch_control_onoff = false;
    if (G::main_cam_root) G::main_cam_root->SetActive(false);
    Fade3Db::RenderOnOff(false);
    GoNextFrame(ST(S_ENABLE_EVENT_CAM));
}

void AnimalFrendshipControl::S_ENABLE_EVENT_CAM(bool) {
    if (G::event_cam) G::event_cam->node()->SetActive(true);
    GoNextFrame(ST(S_SETUP_CAM));
}

void AnimalFrendshipControl::S_SETUP_CAM(bool) {
    if (engine::Camera* cam = G::event_cam.get()) {
        cam->node()->SetPosition(CAM_pos);
        cam->node()->SetRotation(engine::EulerToQuat(CAM_rot));
        cam->fieldOfView = CAM_fov;
    }
    GoNextFrame(ST(S_TOILET_HIDE));
}

void AnimalFrendshipControl::S_TOILET_HIDE(bool) {
    if (ToiletControl::V) ToiletControl::V->Show(false);
    GoNextFrame(ST(S_UI_SET));
}

void AnimalFrendshipControl::S_UI_SET(bool) {
    UIUtil::HomeTopOnlyShow(true);
    GoNextFrame(ST(S_CHECK_LEAVETIME));
}

void AnimalFrendshipControl::S_CHECK_LEAVETIME(bool) {
    const DateTime now = GameTime::now();
    // 0.0001 hours is 0.36 seconds: a stamp one second old moves to now, while one set 0.2 seconds
    // ago, or lying in the future, stays as it is.
    if ((now - G::pp()->friendshipts()).TotalHours() >= LEAVETIME_HOURS) G::pp()->set_friendshipts(now);
    GoNextFrame(ST(S_PLAY_START));
}

// The idle clip is started before the cover opens, so the copy is already moving when it comes
// into view.
void AnimalFrendshipControl::S_PLAY_START(bool) {
    if (engine::Animation* a = Anim()) a->Play(IDLE_CLIP);
    GoNextFrame(ST(S_FADEIN));
}

void AnimalFrendshipControl::S_FADEIN(bool bFirst) {
    if (bFirst) Fade::FadeIn();
    if (!FadeReached(0.0f)) return;  // the cover opens
    GoNextFrame(ST(S_SHOW_TIPS));
}

void AnimalFrendshipControl::S_SHOW_TIPS(bool bFirst) {
    if (bFirst) {
        // Set before the request goes out, so an answer that comes at once is not overwritten.
        // With no tips control it starts true and the state passes straight through.
        m_bTipsDone = !TipsControl::V;
        if (TipsControl::V) TipsControl::V->m_reqcb = RaiseFlag(this, &AnimalFrendshipControl::m_bTipsDone);
    }
    if (!m_bTipsDone) return;  // a tip is up
    GoNextFrame(ST(S_FUREAI_TUTO_BEGIN));
}

// --- The tutorial's meeting point and the strokes.

void AnimalFrendshipControl::S_FUREAI_TUTO_BEGIN(bool) {
    // Three cases: true skips the meeting with the tutorial, false goes to it, and no value passes
    // through S_UNEXPECTED, which simply carries on with the message.
    const std::optional<bool> done = G::fureai_tuto_done();
    if (!done) GoNextFrame(ST(S_UNEXPECTED));
    else GoNextFrame(*done ? ST(S_MSG_ON) : ST(S_FUREAI_TUTO_BEGIN1));
}

void AnimalFrendshipControl::S_FUREAI_TUTO_BEGIN1(bool bFirst) {
    // A handshake with the tutorial: false means it is waiting for the scene, so the scene answers
    // with true and then holds until the value is no longer true. When no value is set, both
    // comparisons fail and the strokes start without a stop.
    if (bFirst && G::fureai_begin == std::optional<bool>(false)) G::fureai_begin = true;
    if (G::fureai_begin == std::optional<bool>(true)) return;  // the tutorial explains the strokes
    GoNextFrame(ST(S_MSG_ON));
}

void AnimalFrendshipControl::S_UNEXPECTED(bool) { GoNextFrame(ST(S_MSG_ON)); }

void AnimalFrendshipControl::S_MSG_ON(bool) {
    G::msg_set(MsgCheckTiming::friendship_start);
    G::set_msg_onoff(true);
    GoNextFrame(ST(S_TOUCHES_START));
}

void AnimalFrendshipControl::S_TOUCHES_START(bool) { GoNextFrame(ST(S_CHECK_EMO)); }

// Draws one of the group's reaction lines for its emotion alone. If there are no lines or the read
// fails, m_emo_id keeps its old value: angry in the first scene, later the final emotion of the
// scene before.
void AnimalFrendshipControl::S_CHECK_EMO(bool) {
    const GAD::RGroup g = G::gp().rgroup();
    const int n = SettingIni::friendship_groupanim_size(g);
    if (n > 0) {
        Reaction r;
        if (ReadReaction(g, RandomUtil::GetInt(n - 1), r)) m_emo_id = r.emotion;
    }
    // Just these three emotions get an effect before the strokes; any other goes directly to the
    // finger pointer.
    const bool shown = m_emo_id == EmotionID::angry || m_emo_id == EmotionID::ase || m_emo_id == EmotionID::fukigen;
    GoNextFrame(shown ? ST(S_TOUCH_EFFECT2) : ST(S_START_FUREAI_FINGER));
}

void AnimalFrendshipControl::S_TOUCH_EFFECT2(bool bFirst) {
    if (bFirst) RequestEffect(&AnimalFrendshipControl::m_bEffectDone);
    if (!m_bEffectDone) return;  // the effect is placed at the end of the frame
    GoNow(ST(S_START_FUREAI_FINGER));
}

void AnimalFrendshipControl::S_START_FUREAI_FINGER(bool) {
    if (FureaiFingerControl* f = FureaiFingerControl::V) {
        f->m_req_enable_or_disable = true;
        // An empty function, because the next states do not wait for the pointer's answer.
        f->m_reqcb = [] {};
    }
    GoNow(ST(S_START_FUREAI_FINGER1));
}

void AnimalFrendshipControl::S_START_FUREAI_FINGER1(bool) {
    // Cleared once ahead of the counting loop. Inside the loop it would let the icon appear again
    // on each reading of the same count.
    m_bGoodIconDone = false;
    GoNow(ST(S_CHECK_COUNT));
}

// The count is read every second frame; a count lasts at least three frames, so none is missed.
void AnimalFrendshipControl::S_CHECK_COUNT(bool) {
    m_count = FureaiFingerControl::V ? FureaiFingerControl::V->m_count() : 0;
    // At a count of 3 the icon is shown once, and further readings of 3 are stopped by the flag. A
    // count of 9 still goes on, and 10 leaves the loop.
    if (m_count > STROKE_LAST_BEFORE_END) GoNextFrame(ST(S_STOP_ICONS));
    else if (m_count == GOOD_ICON_AT && !m_bGoodIconDone) GoNow(ST(S_SHOW_ICON01));
    else GoNextFrame(ST(S_TICK1));
}

void AnimalFrendshipControl::S_SHOW_ICON01(bool) {
    if (AnimalIcon::V) AnimalIcon::V->Show_fureai_icon01(GOOD_ICON_TIME);
    m_bGoodIconDone = true;
    GoNow(ST(S_TICK1));
}

// This extra state makes the loop two frames long. After the icon it is entered within the same
// frame, so that one time the next reading comes a frame sooner.
void AnimalFrendshipControl::S_TICK1(bool) { GoNextFrame(ST(S_CHECK_COUNT)); }

// Hiding an icon also stops its timer, so the three seconds started at the third stroke do not run
// on into the closing part.
void AnimalFrendshipControl::S_STOP_ICONS(bool) {
    if (AnimalIcon::V) {
        AnimalIcon::V->Hide_fureai_icon01();
        AnimalIcon::V->Hide_fureai_icon02();
    }
    GoNextFrame(ST(S_STOP_FUREAI_FINGER));
}

void AnimalFrendshipControl::S_STOP_FUREAI_FINGER(bool) {
    if (FureaiFingerControl* f = FureaiFingerControl::V) {
        f->m_req_enable_or_disable = false;
        f->m_reqcb = [] {};
    }
    GoNextFrame(ST(S_CALCPARAM));
}

// --- The reward and the closing reaction.

void AnimalFrendshipControl::S_CALCPARAM(bool) {
    Mission::Item item;
    item.timestamp = GameTime::now();
    item.mission_item = GAD::ITID::item_mission_fureai;
    item.closeness = LogicUtil::GetFriendshipCloseness(G::gp().rgroup());
    item.animaltype = G::pp()->animal_type();
    item.coin = LogicUtil::GetConisByAct(GAD::EAct::relation);
    item.ticket = 0;
    item.itemlist_index = -1;
    G::mission().Register(item);
    G::mission().CreateSaveData();
    PlayerPrefsUtil::Save();
    GoNextFrame(ST(S_PLAY_START1));
}

// The reaction runs alongside the states that follow; the handle is kept so that S_PLAY_STOP can
// end it behind the cover.
void AnimalFrendshipControl::S_PLAY_START1(bool) {
    m_play_co = StartRoutine(start_play(engine::Ref<AnimalFrendshipControl>(this)));
    GoNextFrame(ST(S_FINAL_EMO));
}

// The fallback when no reaction can be chosen. If there is no animation or no configured clip,
// whatever was playing goes on.
void AnimalFrendshipControl::PlayInitAnim(engine::Animation* anim) {
    const auto clip = SettingIni::friendship_info_initanim();
    if (anim && clip) anim->Play(*clip);
}

engine::Routine AnimalFrendshipControl::start_play(engine::Ref<AnimalFrendshipControl> self) {
    if (!self) co_return;
    engine::Ref<engine::Animation> anim(self->Anim());
    const GAD::RGroup g = G::gp().rgroup();
    const int n = SettingIni::friendship_groupanim_size(g);
    if (n < 0) {
        PlayInitAnim(anim.get());
        co_return;
    }
    // This draw is separate from the one in S_CHECK_EMO, so the clips may come from another line
    // than the emotion shown before the strokes.
    Reaction r;
    if (!ReadReaction(g, RandomUtil::GetInt(n - 1), r) || r.first.empty()) {
        PlayInitAnim(anim.get());
        co_return;
    }
    if (!r.second.empty() && r.second != "#") co_await PlayTwo(anim, r.first, r.second);
    else co_await PlayOne(anim, r.first);
}

// The pair is repeated so often that the scene normally ends first and S_PLAY_STOP cuts it off.
// The animation may vanish during any wait, so it and its clips are checked again after each
// frame.
engine::Routine AnimalFrendshipControl::PlayTwo(engine::Ref<engine::Animation> anim, std::string first, std::string second) {
    for (int i = 0; i < REACTION_REPEATS; ++i) {
        if (!anim || !anim->GetState(first) || !anim->GetState(second)) co_return;
        anim->GetState(first)->SetNormalizedTime(0.0);
        anim->Play(first);
        while (anim && anim->GetState(first) && anim->GetState(first)->normalizedTime() < 1.0) co_await engine::NextFrame{};
        if (!anim || !anim->GetState(second)) co_return;
        anim->Play(second);
        while (anim && anim->GetState(second) && anim->GetState(second)->normalizedTime() < 1.0) co_await engine::NextFrame{};
    }
}

engine::Routine AnimalFrendshipControl::PlayOne(engine::Ref<engine::Animation> anim, std::string clip) {
    if (!anim || !anim->GetState(clip)) {
        Debug::LogError("Animation not found !\n" + clip);
        co_return;
    }
    // A clip that has played before may still stand at its end, and the wait below would then be
    // over at once.
    anim->GetState(clip)->SetNormalizedTime(0.0);
    anim->CrossFade(clip, REACTION_FADE);
    while (anim && anim->GetState(clip) && anim->GetState(clip)->normalizedTime() < 1.0) co_await engine::NextFrame{};
}

void AnimalFrendshipControl::S_FINAL_EMO(bool) {
    m_emo_id = FinalEmotion(G::gp().rgroup());
    // For group_01 the emotion is unknown, so the effect and its hold are skipped. For group_02 it
    // is happy, which is shown and held for two seconds.
    GoNextFrame(m_emo_id == EmotionID::unknown ? ST(S_TOUCH_EFFECT1) : ST(S_TOUCH_EFFECT3));
}

void AnimalFrendshipControl::S_TOUCH_EFFECT3(bool bFirst) {
    if (bFirst) RequestEffect(&AnimalFrendshipControl::m_bEffectDone);
    if (!m_bEffectDone) return;  // the effect is placed at the end of the frame
    GoNow(ST(S_TIMEOUT1));
}

void AnimalFrendshipControl::S_TIMEOUT1(bool) {
    m_limit = Now() + FINAL_EFFECT_TIME;
    GoNextFrame(ST(S_WAIT2));
}

void AnimalFrendshipControl::S_WAIT2(bool) {
    // Less than a millisecond left counts as done: with 0.0005 seconds to go the state moves on
    // and does not spend another frame.
    if (m_limit - Now() > 1e-3) return;  // the final effect is held
    GoNextFrame(ST(S_TOUCH_EFFECT1));
}

// Both branches of S_FINAL_EMO meet here, so an effect requested before the strokes is stopped too
// when there was no final one.
void AnimalFrendshipControl::S_TOUCH_EFFECT1(bool) {
    if (EffectStageControl::V) EffectStageControl::V->Stop();
    GoNextFrame(ST(S_MSG_COMP));
}

void AnimalFrendshipControl::S_MSG_COMP(bool) {
    G::msg_set(MsgCheckTiming::friendship_comp);
    GoNextFrame(ST(S_FADEOUT2));
}

// The reaction and the message stay on while the cover closes and are taken away only behind it.
void AnimalFrendshipControl::S_FADEOUT2(bool bFirst) {
    if (bFirst) Fade::FadeOut();
    if (!FadeReached(1.0f)) return;  // the cover closes
    GoNextFrame(ST(S_MSG_OFF));
}

void AnimalFrendshipControl::S_MSG_OFF(bool) {
    G::set_msg_onoff(false);
    G::msg_reset();
    GoNextFrame(ST(S_PLAY_STOP));
}

// --- Restoring the home scene.

void AnimalFrendshipControl::S_PLAY_STOP(bool) {
    // A reaction of one clip may have finished by itself, so the handle is checked before it is
    // stopped.
    if (m_play_co.IsRunning()) StopRoutine(m_play_co);
    m_play_co = {};
    GoNextFrame(ST(S_REMOVE_COLLIDER));
}

// Each scene adds a new collider to the copy, which outlives the scene, so without this step they
// would pile up.
void AnimalFrendshipControl::S_REMOVE_COLLIDER(bool) {
    if (m_collider) engine::Node::Destroy(m_collider.get());
    m_collider = {};
    GoNextFrame(ST(S_DISABLE_EVENT_ANIMAL));
}

void AnimalFrendshipControl::S_DISABLE_EVENT_ANIMAL(bool) {
    if (engine::Node* shown = ShownAnimal()) shown->SetActive(false);
    GoNextFrame(ST(S_DISABLE_EVENT_CAM));
}

void AnimalFrendshipControl::S_DISABLE_EVENT_CAM(bool) {
    if (G::event_cam) G::event_cam->node()->SetActive(false);
    GoNextFrame(ST(S_MAIN_ANIMAL_RENDER_ON1));
}

// Mirrors S_MAIN_ANIMAL_RENDER_OFF1, with a flag of its own so that the answer to the pause cannot
// pass for the answer to the resume.
void AnimalFrendshipControl::S_MAIN_ANIMAL_RENDER_ON1(bool bFirst) {
    if (bFirst) {
        G::set_main_animal_renders_onoff(true);
        PauseOrResumeScript(&AnimalFrendshipControl::m_bResumed);
    }
    if (!m_bResumed) return;  // the everyday script takes the resume
    GoNextFrame(ST(S_SET_EVENTANIMAL2));
}

void AnimalFrendshipControl::S_SET_EVENTANIMAL2(bool) {
    G::set_child_animal_renders_onoff(m_child_onoff);
    G::set_baby_animal_renders_onoff(m_baby_onoff);
    GoNextFrame(ST(S_ENABLE_MAINCAMERA));
}

void AnimalFrendshipControl::S_ENABLE_MAINCAMERA(bool) {
    G::touch_control_onoff = true;
    if (G::main_cam_root) G::main_cam_root->SetActive(true);
    Fade3Db::RenderOnOff(true);
    GoNextFrame(ST(S_TOILET_SHOW));
}

void AnimalFrendshipControl::S_TOILET_SHOW(bool) {
    if (ToiletControl::V) ToiletControl::V->Show(true);
    GoNextFrame(ST(S_UI_SET1));
}

void AnimalFrendshipControl::S_UI_SET1(bool) {
    UIUtil::HomeTopOnlyShow(false);
    GoNextFrame(ST(S_WAIT_FADEIN2));
}

// Unlike S_FADEIN this does not wait for the cover, so the notice can come up while the home scene
// is still fading in.
void AnimalFrendshipControl::S_WAIT_FADEIN2(bool) {
    Fade::FadeIn();
    GoNextFrame(ST(S_NOTICE));
}

void AnimalFrendshipControl::S_NOTICE(bool bFirst) {
    if (bFirst) {
        m_bNoticeClosed = false;
        UIUtil::ShowMsgwin(TP::Get(TID::reward_touch_notice), RaiseFlag(this, &AnimalFrendshipControl::m_bNoticeClosed));
    }
    if (!m_bNoticeClosed) return;  // the player reads the notice
    GoNextFrame(ST(S_REQCB));
}

void AnimalFrendshipControl::S_REQCB(bool) {
    // The member is emptied before the call, so a callback that sets a new request keeps it, and a
    // finished request does not start the scene again.
    if (m_reqcb) std::exchange(m_reqcb, nullptr)();
    GoNextFrame(ST(S_BACKTO_WAITREQ));
}

// Goes on within the same frame, so a request made by the callback is picked up without a further
// delay.
void AnimalFrendshipControl::S_BACKTO_WAITREQ(bool) { GoNow(ST(S_WAITREQ)); }

void AnimalFrendshipControl::S_END(bool) {}
