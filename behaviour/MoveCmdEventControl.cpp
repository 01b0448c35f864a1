/*
 * Plays one script event at a time as a chain of states: find the records, cover the view, set the
 * stage, uncover, play, cover again, undo the stage changes and call back. S_PLAY hands over to
 * coroutines: playevent starts a PlayOne for each player asked for and sets m_bS_PLAY once one of
 * them is done. A filled m_reqcb is what marks a request, so the caller writes it after the name
 * and type. A destroy signal leaves this chain from Update.
 */
#include "behaviour/MoveCmdEventControl.h"

#include <stdexcept>
#include <utility>

#include "behaviour/Move_CMD.h"
#include "behaviour/playcmd/AnimalUtil.h"
#include "data/HamsterGrowth.h"
#include "data/PItemUtil.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "framework/Debug.h"
#include "framework/Fade.h"
#include "framework/MainEventMachine.h"
#include "model/G.h"
#include "model/KohamForm.h"
#include "model/PP.h"
#include "screens/UICameraControl.h"
#include "stage/Cage3CreateControl.h"
#include "stage/ToiletControl.h"

namespace {

double Now() { return engine::Engine::Current().time(); }

bool Destroying() { return G::sig_destroy != DestroyMode::none; }

// A new request from the interpreter cuts the current event short: PlayOne tests this in its
// waiting loops.
bool ScriptAsks() { return Move_CMD::V && Move_CMD::V->hasRequest(); }

bool NoMotion(const std::string& m) { return m.empty() || m == "#"; }

void SetNodeActive(engine::Camera* cam, bool on) {
    if (cam) cam->node()->SetActive(on);
}

}  // namespace

// V is cleared only while it still points here, so destroying an older instance does not unset a
// newer one.
MoveCmdEventControl::~MoveCmdEventControl() {
    if (V == this) V = nullptr;
}

void MoveCmdEventControl::Update() {
    // The tear-down stops the event where it stands; the stage is rebuilt after it.
    if (m_bReady && Destroying() && !(m_curfunc == ST(S_WAIT_REQ))) {
        // The routines stop before the state changes, so no player keeps driving clips or reports
        // completion after the jump.
        StopAllRoutines();
        Fade3Db::ShowImmediate();
        m_bDropRequest = true;
        m_nextfunc = ST(S_WAIT_REQ);
    }
    Step();
}

UICameraControl* MoveCmdEventControl::m_uicamsm() {
    return dynamic_cast<UICameraControl*>(MainEventMachine::GetStateManager("UICameraControl"));
}

engine::Node* MoveCmdEventControl::m_uo() { return G::moveCmdTarget_animal(); }

void MoveCmdEventControl::CrossFadeIn(engine::Ref<engine::Animation>& cache, engine::Node* model,
                                      const std::string& clip, float fade) {
    // Without a model or an animation below it the call does nothing.
    if (!cache && model) cache = model->GetComponentInChildren<engine::Animation>(true);
    if (engine::Animation* a = cache.get()) a->CrossFade(clip, fade);
}

void MoveCmdEventControl::cf(const std::string& clip, float fade) { CrossFadeIn(m_sa, m_uo(), clip, fade); }

void MoveCmdEventControl::cf_c(const std::string& clip, float fade) {
    CrossFadeIn(m_sa_c, G::child_animal.get(), clip, fade);
}

// --- Start-up.

void MoveCmdEventControl::S_START(bool) { GoNextFrame(ST(S_INSTANCE)); }

void MoveCmdEventControl::S_INSTANCE(bool) {
    V = this;
    GoNextFrame(ST(S_READINI));
}

void MoveCmdEventControl::S_READINI(bool) {
    // A list that cannot be read leaves its records empty: its events are answered unplayed.
    const std::pair<HamsterGrowth, std::vector<PItem>*> lists[] = {{HamsterGrowth::parent, &m_pitems},
                                                                   {HamsterGrowth::child, &m_pitems_c}};
    for (const auto& [growth, out] : lists) {
        // Each list has its own try, so a failure with the parent's still lets the child's be
        // read.
        try {
            *out = PItemUtil::create_playinfo(growth, false);
        } catch (const std::exception& e) {
            out->clear();
            Debug::LogError(std::string("MoveCmdEventControl: the event lists cannot be read: ") + e.what());
        }
    }
    GoNextFrame(ST(S_SETUPDATA1));
}

void MoveCmdEventControl::S_SETUPDATA1(bool) {
    // Until this is set, Update ignores the destroy signal and the start-up states run to their
    // end.
    m_bReady = true;
    GoNextFrame(ST(S_WAIT_REQ));
}

// --- Requests.

void MoveCmdEventControl::S_WAIT_REQ(bool bFirst) {
    // Only a destroyed event drops its request; one written in a callback or before the
    // start-up ended is served.
    if (bFirst && m_bDropRequest) {
        m_bDropRequest = false;
        m_reqcb = nullptr;
        m_reqtyp = MoveCmdEventType::none;
    }
    if (!m_reqcb) return;  // nothing to do yet
    GoNextFrame(ST(S_SET_ITEM1));
}

void MoveCmdEventControl::S_SET_ITEM1(bool) {
    // For "n_eat_01" a joint event looks up "n_eat_01" among the parent's records and "n_eat_01-c"
    // among the child's, while child_only searches the child's list for the plain name. Both
    // records are assigned each time, so none is left from an earlier request.
    const bool pc = m_reqtyp == MoveCmdEventType::parent_and_child;
    m_pi = m_reqtyp == MoveCmdEventType::child_only ? std::nullopt : PItemUtil::FindByName(m_reqmo, m_pitems);
    m_pi_c = m_reqtyp == MoveCmdEventType::parent_only
                 ? std::nullopt
                 : PItemUtil::FindByName(pc ? m_reqmo + kChildSuffix : m_reqmo, m_pitems_c);
    GoNextFrame(Playable() ? ST(S_FADEOUT1) : ST(S_REQCB));
}

// Later states rely on this result: S_SETUP_CAM dereferences a record without a test of its own.
// An event of type none is refused even when a record was found.
bool MoveCmdEventControl::Playable() const {
    switch (m_reqtyp) {
        case MoveCmdEventType::parent_only: return Placed(m_pi);
        case MoveCmdEventType::child_only: return Placed(m_pi_c);
        // The child stands at the parent record's place.
        case MoveCmdEventType::parent_and_child: return Placed(m_pi) && m_pi_c.has_value();
        default: return false;
    }
}

// The fade states repeat until the alpha is exactly 1, so a nearly covered view at 0.98 still
// waits.
bool MoveCmdEventControl::FadeCovered() {
    // Without the overlay there is nothing to wait for.
    return !Fade::Find(Fade3Db::name) || Fade3Db::Alpha() == 1.0f;
}

void MoveCmdEventControl::S_FADEOUT1(bool bFirst) {
    // After a preceding event the view can still be covered, since S_FADEOUT2 covers it and the
    // states up to the callback do not open it again.
    if (bFirst) Fade3Db::FadeOutIfNeed();
    if (!FadeCovered()) return;
    GoNextFrame(ST(S_CHECK_PI1));
}

void MoveCmdEventControl::S_CHECK_PI1(bool) {
    const bool parent = m_pi && m_reqtyp != MoveCmdEventType::child_only;
    GoNextFrame(parent ? ST(S_SET_CDMEVENTANIMAL) : ST(S_CHECK_PI2));
}

void MoveCmdEventControl::Place(engine::Node* model, const PItem& pi) {
    if (!model) return;
    model->SetPosition(pi.pos);
    model->SetRotation(engine::EulerToQuat(pi.rot));
    // Activated last, so a hidden model does not appear at its old place first.
    model->SetActive(true);
}

void MoveCmdEventControl::S_SET_CDMEVENTANIMAL(bool) {
    Place(G::main_animal.get(), *m_pi);
    cf(kIdle, 0.0f);
    GoNow(ST(S_CHECK_PI2));
}

void MoveCmdEventControl::S_CHECK_PI2(bool) {
    const bool child = m_pi_c && m_reqtyp != MoveCmdEventType::parent_only;
    GoNextFrame(child ? ST(S_SET_CDMEVENTANIMAL1) : ST(S_DISABLE_MAINCAMERA));
}

void MoveCmdEventControl::S_SET_CDMEVENTANIMAL1(bool) {
    const bool pc = m_reqtyp == MoveCmdEventType::parent_and_child && m_pi;
    Place(G::child_animal.get(), pc ? *m_pi : *m_pi_c);
    cf_c(kIdle, 0.0f);
    GoNow(ST(S_DISABLE_MAINCAMERA));
}

void MoveCmdEventControl::S_DISABLE_MAINCAMERA(bool) {
    // Touch stays off for as long as the main camera is; S_ENABLE_MAINCAMERA gives both back.
    G::touch_control_onoff = false;
    SetNodeActive(G::main_cam.get(), false);
    GoNow(ST(S_ENABLE_CMDEVENT_CAM));
}

void MoveCmdEventControl::S_ENABLE_CMDEVENT_CAM(bool) {
    SetNodeActive(G::cmdevent_cam.get(), true);
    GoNow(ST(S_SETUP_CAM));
}

void MoveCmdEventControl::S_SETUP_CAM(bool) {
    // A joint event is framed by the parent's record; the child's camera values serve child_only.
    // Playable has made sure that the chosen record exists.
    const PItem& pi = m_reqtyp == MoveCmdEventType::child_only || !m_pi ? *m_pi_c : *m_pi;
    if (engine::Camera* cam = G::cmdevent_cam.get()) {
        cam->node()->SetPosition(pi.cpos);
        cam->node()->SetRotation(engine::EulerToQuat(pi.crot));
        cam->fieldOfView = pi.cfov;
    }
    GoNow(ST(S_SHOW_DISH));
}

void MoveCmdEventControl::S_SHOW_DISH(bool) {
    // One record asking is enough. A record the request type does not use is empty by now and has
    // no say.
    const bool dish = (m_pi && m_pi->dish == kDishShown) || (m_pi_c && m_pi_c->dish == kDishShown);
    if (Cage3CreateControl::V) Cage3CreateControl::V->show_dish(dish);
    GoNow(ST(S_HIDE_TOILET));
}

void MoveCmdEventControl::S_HIDE_TOILET(bool) {
    if (ToiletControl::V) ToiletControl::V->Show(false);
    GoNow(ST(S_SET_OBJCTR));
}

void MoveCmdEventControl::S_SET_OBJCTR(bool) {
    m_objctr = G::main_animal_objctr();
    m_wa = G::cage_wheel_axis_obj();
    // The hook is kept outside this object, so it captures a Ref and tests it on each call instead
    // of holding a bare this.
    engine::Ref<MoveCmdEventControl> self(this);
    // The wheel turns with the running hamster: after the frame's animation, so it follows the
    // pose of this frame.
    G::main_lateupdate_act([self] {
        if (!self) return;
        engine::Node* objctr = self->m_objctr.get();
        engine::Node* wa = self->m_wa.get();
        if (objctr && wa) wa->SetLocalEulerAngles(objctr->localEulerAngles());
    });
    GoNow(ST(S_SHOW_HOME1));
}

void MoveCmdEventControl::S_SHOW_HOME1(bool) { GoNow(ST(S_FADEIN)); }

void MoveCmdEventControl::S_FADEIN(bool) {
    // No state waits for this fade, so the event starts while the view is still opening.
    Fade3Db::FadeIn();
    GoNextFrame(ST(S_PLAY));
}

void MoveCmdEventControl::S_PLAY(bool bFirst) {
    if (bFirst) {
        // Reset before the routine starts, because the callback may set it at once and a later
        // reset would lose that.
        m_bS_PLAY = false;
        m_play = StartRoutine(playevent([this] { m_bS_PLAY = true; }));
    }
    if (!m_bS_PLAY) return;  // the event plays
    GoNow(ST(S_FADEOUT2));
}

void MoveCmdEventControl::S_FADEOUT2(bool bFirst) {
    if (bFirst) Fade3Db::FadeOut();
    // The cameras, dish and toilet change only behind a full cover, otherwise the switch back
    // would be seen.
    if (!FadeCovered()) return;
    GoNow(ST(S_PLAY1));
}

void MoveCmdEventControl::S_PLAY1(bool) {
    cf(kIdle, 0.0f);
    // With a child in the cage, the hamster the script does not drive waits in its house.
    if (PP* pp = G::pp(); pp && pp->cur_koham_form() == KohamForm::child) {
        if (G::bMoveCmdTargetChild)
            playcmd::AnimalUtil::set_main_animal_to_house();
        else
            playcmd::AnimalUtil::set_child_animal_to_house();
    }
    GoNow(ST(S_DISABLE_EVENT_CAM));
}

void MoveCmdEventControl::S_DISABLE_EVENT_CAM(bool) {
    SetNodeActive(G::cmdevent_cam.get(), false);
    GoNow(ST(S_HIDE_DISH));
}

void MoveCmdEventControl::S_HIDE_DISH(bool) {
    if (Cage3CreateControl::V) Cage3CreateControl::V->show_dish(false);
    GoNow(ST(S_SHOW_TOILET));
}

void MoveCmdEventControl::S_SHOW_TOILET(bool) {
    if (ToiletControl::V) ToiletControl::V->Show(true);
    GoNow(ST(S_RESET_OBJCTR));
}

void MoveCmdEventControl::S_RESET_OBJCTR(bool) {
    // Without this the wheel would go on copying the hamster's angles after the event.
    G::main_lateupdate_act(nullptr);
    GoNow(ST(S_ENABLE_MAINCAMERA));
}

void MoveCmdEventControl::S_ENABLE_MAINCAMERA(bool) {
    // Touch and camera come back before S_REQCB, so the callback finds the stage restored.
    G::touch_control_onoff = true;
    SetNodeActive(G::main_cam.get(), true);
    GoNow(ST(S_REQCB));
}

void MoveCmdEventControl::S_REQCB(bool) {
    // Taken out first, so a request written inside the callback is served next.
    if (auto cb = std::exchange(m_reqcb, nullptr)) cb();
    GoNextFrame(ST(S_WAIT_REQ));
}

// --- Playing.

engine::Routine MoveCmdEventControl::playevent(std::function<void()> cb) {
    const bool parent =
        m_reqtyp == MoveCmdEventType::parent_only || m_reqtyp == MoveCmdEventType::parent_and_child;
    const bool child = m_reqtyp == MoveCmdEventType::child_only || m_reqtyp == MoveCmdEventType::parent_and_child;
    // The flags are shared because playevent and the player routines each have their own lifetime.
    auto doneP = std::make_shared<bool>(false);
    auto doneC = std::make_shared<bool>(false);
    engine::RoutineHandle hp;
    engine::RoutineHandle hc;
    if (parent) hp = StartRoutine(playevent_p(doneP));
    if (child) hc = StartRoutine(playevent_c(doneC));
    while ((parent || child) && !(parent && *doneP) && !(child && *doneC)) co_await engine::NextFrame{};
    // The first player to finish ends the event; the other stops where it is, without calling
    // back and without waiting on the camera screen.
    StopRoutine(hp);
    StopRoutine(hc);
    // A player stopped on the way has not cleaned up its switch: the stage goes back to the cage.
    for (const auto& work : {m_arwork_p, m_arwork_c})
        if (work) work->destory();
    // Comes last, since it lets S_PLAY move on: by now both players are stopped and their switches
    // are back.
    cb();
}

engine::Routine MoveCmdEventControl::playevent_p(std::shared_ptr<bool> done) {
    return PlayOne({&m_pi, &G::main_sa, &G::main_animal_playing, &m_arwork_p}, std::move(done));
}

engine::Routine MoveCmdEventControl::playevent_c(std::shared_ptr<bool> done) {
    return PlayOne({&m_pi_c, &G::child_sa, &G::child_animal_playing, &m_arwork_c}, std::move(done));
}

double MoveCmdEventControl::EndTime(const PItem& pi) const {
    // At clock 100 a playtime of 3 ends at 103 and a playtime of 0 at 105; an SI event ends at 110
    // whatever its record says.
    if (G::IsSI_event(m_reqmo)) return Now() + kSiSeconds;
    return Now() + (pi.playtime > 0.0f ? pi.playtime : kDefaultSeconds);
}

// Runs one player's whole event. The animation comes through a function that is asked again at
// each use, so no pointer is held across a suspension.
engine::Routine MoveCmdEventControl::PlayOne(Player who, std::shared_ptr<bool> done) {
    // A missing record still reports done, or playevent would keep waiting for this player.
    if (!*who.item) {
        *done = true;
        co_return;
    }
    // A copy in the coroutine's own frame, independent of m_pi and m_pi_c while the routine is
    // suspended.
    const PItem pi = **who.item;
    // The time runs from here, so waiting for the camera screen's kick uses up part of it.
    const double end = EndTime(pi);
    // Also stored in the member, so playevent can switch back after stopping this routine midway.
    auto arwork = std::make_shared<ar_work>();
    *who.arwork = arwork;

    // The camera screen takes over the buttons; a kick already handed over by the other
    // player of the event is not waited for again.
    engine::Ref<UICameraControl> cam(m_uicamsm());
    if (cam && !cam->m_kickcb) {
        // Shared with the callback, which stays in the camera screen and may outlive this routine.
        auto kicked = std::make_shared<bool>(false);
        cam->GO_WAIT_KICK();
        cam->m_kickcb = [kicked, cam] {
            *kicked = true;
            if (cam) cam->m_endcb = nullptr;
        };
        while (!*kicked && cam) {
            co_await engine::NextFrame{};
            // Leaves without setting done: on a destroy signal Update stops playevent as well, and
            // the event is not completed.
            if (Destroying()) co_return;
        }
        if (cam) cam->m_setkey = [](const std::string&) {};
    }

    if (engine::Animation* a = who.anim()) a->Play(pi.firstmotion);
    *who.playing = pi.firstmotion;

    if (!NoMotion(pi.nextmotion)) {
        for (;;) {
            engine::Animation* a = who.anim();
            // The wait watches the state named pi.name, not firstmotion. If there is no such
            // state, or it has played through once, the next clip follows.
            const engine::AnimationState* s = a ? a->GetState(pi.name) : nullptr;
            if (!s || s->normalizedTime() >= 1.0) break;
            co_await engine::NextFrame{};
            if (Destroying()) co_return;
            // Running out of time or a script request ends only this wait; the cross-fade below
            // still happens.
            if (Now() >= end || ScriptAsks()) break;
        }
        if (engine::Animation* a = who.anim()) a->CrossFade(pi.nextmotion, kNextFadeSeconds);
        *who.playing = pi.nextmotion;
    }

    // Holds the last clip for the remaining time: with 5 seconds set and a script request after 2,
    // the event ends at 2.
    while (Now() < end && !ScriptAsks()) {
        co_await engine::NextFrame{};
        if (Destroying()) co_return;
    }
    arwork->destory();

    if (cam) {
        auto ended = std::make_shared<bool>(false);
        // In a joint event the later player replaces the earlier one's callback. That is enough,
        // because playevent goes on as soon as one player is done.
        cam->m_endcb = [ended] { *ended = true; };
        while (!*ended && cam) co_await engine::NextFrame{};
    }
    *done = true;
}
