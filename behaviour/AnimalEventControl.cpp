/*
 * Plays one album event at a time for a caller that sets m_reqcb and puts the event's name in
 * G::album_request_event. A chain of states picks the item, poses the hamsters, attaches props and
 * swaps the main camera for the event camera, then plays the event and undoes the set-up behind a
 * fade before calling m_reqcb. Work that spans many frames runs in routines, which raise a bool
 * that the waiting state polls. Keys from the camera panel arrive through m_key and can end the
 * event, take a photo or switch between the cage and the device cameras.
 */
#include "behaviour/AnimalEventControl.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "behaviour/AnimalEventIniRead.h"
#include "data/GAD.h"
#include "data/PItemUtil.h"
#include "data/StoreUrl.h"
#include "data/TP.h"
#include "engine/Engine.h"
#include "family/UICafeControl.h"
#include "framework/BG.h"
#include "framework/Debug.h"
#include "framework/Fade.h"
#include "framework/FlagRaiser.h"
#include "framework/MainEventMachine.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/GP.h"
#include "model/Mission.h"
#include "model/PP.h"
#include "screens/UIAlbumControl.h"
#include "stage/ARCameraControl.h"
#include "stage/AttachObjCreateControl.h"
#include "stage/BGWebCam.h"
#include "stage/Cage3CreateControl.h"
#include "stage/SSControl.h"
#include "stage/ToiletControl.h"
#include "util/DateTimeUtil.h"
#include "util/HierarchyUtility.h"

namespace {

// Finds the part anywhere in the string, so a mark such as "-c" need not stand at the end of a
// name.
bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Takes the rotation as Euler angles and also switches the node on, so placing a hamster is what
// makes it appear. A null node is skipped.
void Place(engine::Node* n, const engine::Vec3& pos, const engine::Vec3& rot) {
    if (!n) return;
    n->SetPosition(pos);
    n->SetRotation(engine::EulerToQuat(rot));
    n->SetActive(true);
}

// The camera that draws the event over the background: the event camera while an event plays.
engine::Camera* SceneCamera() { return G::event_cam.get(); }

}  // namespace

void AnimalEventControl::Awake() { V = this; }

void AnimalEventControl::Start() {
    m_nextfunc = ST(S_START);
    // The album and the rules read the list from the first frame on, before the player's own
    // states have run; S_READINI keeps what is read here.
    ReadEventList();
}

void AnimalEventControl::ReadEventList() {
    // A list that the album or the rules installed earlier is kept.
    if (m_gtitems) return;
    // A failed read is logged and leaves m_gtitems unset, so the later call from S_READINI tries
    // again.
    try {
        m_gtitems = AnimalEventIniRead::ReadListInfo(AnimalEventIniRead::EVENT_LIST);
    } catch (const std::runtime_error& e) {
        Debug::LogError(e);
    }
}

void AnimalEventControl::Update() {
    if (IsEnd()) return;
    Step();
}

// V is cleared only while it still points here, so an instance that has since taken over stays
// reachable.
AnimalEventControl::~AnimalEventControl() {
    if (V == this) V = nullptr;
}

// =============================================================================================
// The prop routine.

void AnimalEventControl::attachobj_init(const PItem& pi) {
    // Lowered before the routine starts: S_ATTACH_OBJS tests it in the same call and would
    // otherwise pass on the previous event's true.
    m_bDone_attachobj = false;
    StartRoutine(attachobj_co(pi));
}

// Takes the item by value because the routine is suspended between frames and needs a copy that
// lives as long as it does. Props are fetched one by one, since the service has a single request
// slot and the next name may go in only after the last answer. attach_object and attach_bone run
// in parallel: entry i of one belongs to entry i of the other.
engine::Routine AnimalEventControl::attachobj_co(PItem pi) {
    for (size_t i = 0; i < pi.attach_object.size(); ++i) {
        if (!pi.attach_object[i]) continue;
        AttachObjCreateControl* service = AttachObjCreateControl::V;
        // Leaving the loop still reaches the done flag below, so the state chain goes on without
        // props.
        if (!service) break;
        // Lowered before the request is written, so an answer that comes quickly is not wiped out.
        m_bSlotAnswered = false;
        service->m_req = AttachObjCreateControl::REQ::create;
        service->m_obj_name = *pi.attach_object[i];
        service->m_reqcb = RaiseFlag(this, &AnimalEventControl::m_bSlotAnswered);
        while (!m_bSlotAnswered) co_await engine::NextFrame{};
        engine::Node* prop = service->m_attach_obj.get();
        if (!prop) continue;
        // The item's name picks who carries the prop: "-c" is tested first, then "-b", and a name
        // with neither goes to the parent animal.
        engine::Node* carrier = Contains(pi.name, "-c")   ? G::child_event_animal.get()
                                : Contains(pi.name, "-b") ? G::baby_event_animal.get()
                                                          : G::event_animal.get();
        const std::string bone = pi.attach_bone[i].value_or("");
        engine::Node* slot = carrier ? HierarchyUtility::FindGameObject(carrier, bone) : nullptr;
        // Also taken when the carrier itself is null, so a missing animal costs its props but does
        // not stop the event.
        if (!slot) {
            Debug::LogError("Cannot find an attach bone : " + bone);
            continue;
        }
        prop->SetParent(slot, false);
        // The local transform is cleared after parenting, so the prop takes its place, turn and
        // scale from the bone alone.
        prop->SetLocalPosition(engine::Vec3{0.0f});
        prop->SetLocalRotation(engine::IdentityQuat());
        prop->SetLocalScale(engine::Vec3{1.0f});
        prop->SetActive(true);
    }
    // Reached however the loop ended; S_ATTACH_OBJS waits for it.
    m_bDone_attachobj = true;
}

// =============================================================================================
// The album player.

engine::Animation* AnimalEventControl::m_sa() {
    // Looked up on first use and then kept. While the animal or its animation is missing the
    // result is null and the next call looks again, so callers test for null.
    if (!__sa && G::event_animal) __sa = G::event_animal->GetComponentInChildren<engine::Animation>(true);
    return __sa.get();
}

engine::Animation* AnimalEventControl::m_sa_child() {
    if (!__sa_child && G::child_event_animal)
        __sa_child = G::child_event_animal->GetComponentInChildren<engine::Animation>(true);
    return __sa_child.get();
}

// Names with "-c" are sought in the child list and the rest in the parent list, by exact match. An
// item whose pos.x lies below INVALID_X counts as absent. Only the first match is judged: if it is
// invalid, a later duplicate is not tried.
std::optional<PItem> AnimalEventControl::choose_item(const std::string& name) const {
    const std::vector<PItem>& list = Contains(name, "-c") ? m_pitems_child : m_pitems;
    const auto it = std::find_if(list.begin(), list.end(), [&](const PItem& p) { return p.name == name; });
    if (it == list.end() || it->pos.x < INVALID_X) return std::nullopt;
    return *it;
}

// Places the animals the event needs and records in playAnimalMode which of them PlayMotion must
// drive. A leading 'f' wins over "-c", so a name with both is a family event, with both animals at
// the same spot. If either node is missing nothing is placed and the old mode stays.
void AnimalEventControl::reset_eventanimal(const PItem& pi) {
    engine::Node* parent = G::event_animal.get();
    engine::Node* child = G::child_event_animal.get();
    if (!parent || !child) return;
    if (!pi.name.empty() && pi.name[0] == 'f') {
        Place(parent, pi.pos, pi.rot);
        Place(child, pi.pos, pi.rot);
        playAnimalMode = PlayAnimalMode::Family;
    } else if (Contains(pi.name, "-c")) {
        Place(child, pi.pos, pi.rot);
        playAnimalMode = PlayAnimalMode::Child;
    } else {
        Place(parent, pi.pos, pi.rot);
        playAnimalMode = PlayAnimalMode::Parent;
    }
}

void AnimalEventControl::reset_eventcamera(const PItem& pi) {
    engine::Camera* cam = G::event_cam.get();
    if (!cam) return;
    cam->node()->SetPosition(pi.cpos);
    cam->node()->SetRotation(engine::EulerToQuat(pi.crot));
    cam->fieldOfView = pi.cfov;
}

void AnimalEventControl::set_cam_limit() {
    engine::Camera* cam = G::event_cam.get();
    const bool child = Contains(m_pi.name, "-c");
    engine::Node* hamster = child ? G::child_event_animal.get() : G::event_animal.get();
    if (!cam || !hamster) return;
    const engine::Vec3 diff = cam->node()->position() - hamster->position();
    const float d = std::max({std::fabs(diff.x), std::fabs(diff.y), std::fabs(diff.z)});
    const float f = child ? 2.0f : 1.0f;
    eventcam_limitmin = d / 10.0f * 45.0f * f;
    eventcam_limitmax = 0.5f * d * 30.0f * f;
}

std::string AnimalEventControl::MakeShareText(const std::string& title) {
    const PP* pp = G::pp();
    const std::string name = pp ? pp->name() : "";
    const bool male = pp && pp->sex() == Sex::MALE;
    const int days = static_cast<int>(G::gp().staying_days());
    // The code is made first, on the cafe screen: making it sets the expiry that the text shows.
    auto* cafe = dynamic_cast<UICafeControl*>(MainEventMachine::GetStateManager(UICafeControl::ClassName));
    const std::optional<std::string> code = cafe ? cafe->qrstring() : std::nullopt;
    // Without a code (no cafe screen, or the writer failed) the photo is shared without one.
    const std::string codePart =
        code ? TP::Get(TID::share_mycode) + " " +
                   TP::Get(TID::qr_expired, {DateTimeUtil::ToLocalShortString(cafe->m_qrcode_limit)}) + "\n" +
                   UICafeControl::encode_qrtext_for_display_work(*code) + "\n\n"
             : std::string();
    // A male called Momo after 12 days with the title Nap gives "Momo ♂ 12 days @ Nap", a blank
    // line, the code part if there is one, then the download message, the store link and the tag.
    return name + (male ? " ♂" : " ♀") + " " + std::to_string(days) + " days @ " + title + "\n\n" + codePart +
           TP::Get(TID::share_dlmsg) + "\n" + StoreUrl::url() + "\n\n" + TP::Get(TID::share_tag);
}

// In family mode the child plays its own clip, named by adding "-c": "walk" for the parent means
// "walk-c" for the child. In child mode the name is used as it stands.
void AnimalEventControl::PlayMotion(const std::string& motion) {
    auto play = [](engine::Animation* a, const std::string& clip) {
        // Speed is reset only when the clip did start, so a clip left at another speed plays at
        // the normal one.
        if (!a || !a->Play(clip)) return;
        if (engine::AnimationState* s = a->GetState(clip)) s->speed = 1.0;
    };
    switch (playAnimalMode) {
    case PlayAnimalMode::Family:
        play(m_sa(), motion);
        play(m_sa_child(), motion + "-c");
        break;
    case PlayAnimalMode::Child: play(m_sa_child(), motion); break;
    case PlayAnimalMode::Parent: play(m_sa(), motion); break;
    }
}

// A missing animation or state counts as finished, so playevent moves on to the second motion
// instead of waiting. In family mode the parent's animation speaks for both.
bool AnimalEventControl::MotionRunning() {
    engine::Animation* a = playAnimalMode == PlayAnimalMode::Child ? m_sa_child() : m_sa();
    const engine::AnimationState* s = a ? a->GetState(m_pi.name) : nullptr;
    return s && s->normalizedTime() < 1.0;
}

// Empties the slot as it reads, so one press acts once. There is room for one key: a second press
// before the next read replaces the first.
std::optional<std::string> AnimalEventControl::ReadKey() { return std::exchange(m_key, std::nullopt); }

// Acts on at most one key a call and drops a key it does not know. The caller must await it,
// because leave refers to a local of the caller and a photo can take many frames.
engine::Routine AnimalEventControl::HandleKey(bool& leave) {
    const std::optional<std::string> key = ReadKey();
    if (!key) co_return;
    if (Contains(*key, "Exit")) {
        leave = true;
    } else if (Contains(*key, "Camera") || Contains(*key, "Social")) {
        co_await shot_co();
    } else if (Contains(*key, "BGChange")) {
        changeFlip();
    }
}

// Runs the event from the panel's kick to its end callback: it waits for the kick, plays the first
// motion and perhaps a second, handles keys until time runs out or Exit is pressed, and returns to
// the cage if a device camera is showing. S_PLAY starts it and waits for m_bS_PLAY.
engine::Routine AnimalEventControl::playevent() {
    engine::Engine& e = engine::Engine::Current();
    UICameraControl* cam = UICameraControl::V;
    // Drops the clear flags and the scene mark of the previous event; show_frame has to be set
    // again after this.
    arwork = ar_work{};
    arwork.show_frame = [](bool b) {
        if (UICameraControl* c = UICameraControl::V) {
            for (const char* n : {"Image_CameraTop", "Image_CameraBottom"}) UIWindowParts::ShowNode(c->m_panel.get(), n, b);
        }
    };
    const std::string motion1 = m_pi.firstmotion;
    const std::string motion2 = m_pi.nextmotion;
    const bool si = G::IsSI_event(G::album_request_event.value_or(""));
    // An SI event has a fixed length. For the others a playtime of zero or less means the default.
    const double playtime = si ? SI_PLAYTIME : (m_pi.playtime <= 0.0f ? DEFAULT_PLAYTIME : m_pi.playtime);
    // The end is fixed before the wait for the kick, so that wait and any photo count towards it:
    // with 10 seconds from time 100 and a kick at 104, 6 seconds are left.
    const double endTime = e.time() + playtime;
    // The panel keeps the callbacks below, so each checks this reference before it touches the
    // component.
    const engine::Ref<AnimalEventControl> self(this);

    // Without a panel nobody would call back, so the flag starts true and the wait falls through.
    // m_bEnded is treated the same way further down.
    m_bKicked = cam == nullptr;
    if (cam) {
        cam->m_kickcb = [self] {
            if (self) self->m_bKicked = true;
        };
        cam->m_endcb = {};
    }
    // Reads the positions set by S_SET_EVENTANIMAL and S_SETUP_CAM, so those states must have run.
    if (si) set_cam_limit();
    actiontype = UICameraControl::ActionType::NONE;
    if (cam) cam->showActionIcon(actiontype);
    while (!m_bKicked) co_await engine::NextFrame{};

    // Keys are taken only from the kick until the event is over, when the callback is removed
    // again.
    if (cam) cam->m_setkey = [self](const std::string& key) {
        if (self) self->m_key = key;
    };
    // Starting from zero makes the first background change of each event choose device 0.
    m_flipnum = 0;
    PlayMotion(motion1);
    bool leave = false;
    // An empty name or "#" means there is no second motion, and the first one stands for the whole
    // playtime.
    if (!motion2.empty() && motion2 != "#") {
        while (MotionRunning() && e.time() <= endTime && !leave) {
            co_await HandleKey(leave);
            if (leave) break;
            co_await engine::NextFrame{};
        }
        PlayMotion(motion2);
    }
    if (!leave) {
        if (cam) cam->ShowShareOrCameraButton(true);
        while (e.time() < endTime) {
            co_await HandleKey(leave);
            if (leave) break;
            co_await engine::NextFrame{};
        }
    }

    // The event ended on a device camera: the cage is brought back, and the routine doing so must
    // finish before the end callback is installed.
    if (arwork.bArScene) {
        go_app();
        arwork.bArScene = false;
        while (m_background.IsRunning()) co_await engine::NextFrame{};
    }
    m_bEnded = cam == nullptr;
    if (cam) {
        cam->m_endcb = [self] {
            if (self) self->m_bEnded = true;
        };
        cam->m_setkey = {};
    }
    if (si && ARCameraControl::V) ARCameraControl::V->camera_done = false;
    arwork.show_frame(true);
    while (!m_bEnded) co_await engine::NextFrame{};
    if (cam) cam->ShowShareOrCameraButton(true);
    // Comes last because it lets S_PLAY go on to the fade-out and the teardown.
    m_bS_PLAY = true;
}

// Fills in the share fields before asking for the shot, then waits for it; the missions are
// credited only once it is done. Without SSControl it returns at once and credits nothing.
engine::Routine AnimalEventControl::shot_co() {
    SSControl* ss = SSControl::V;
    if (!ss) co_return;
    ss->m_soc = true;
    ss->m_soc_msg = MakeShareText(G::album_request_event_localizedtext.value_or(""));
    ss->m_soc_url = "";
    UIAlbumControl::m_need_ad = true;
    // Lowered before Shot, so a callback made during that call still counts.
    m_bShotDone = false;
    ss->Shot(RaiseFlag(this, &AnimalEventControl::m_bShotDone));
    while (!m_bShotDone) co_await engine::NextFrame{};
    Mission& mission = G::mission();
    mission.Register(GAD::ITID::item_mission_capture_ar_d);
    mission.Register(GAD::ITID::item_mission_ar);
    mission.Register(GAD::ITID::item_mission_syashin);
}

// Each press moves one stop along a ring of the device cameras followed by the cage. With two
// cameras the presses give device 0, device 1, the cage, then device 0 again.
void AnimalEventControl::changeFlip() {
    UICameraControl* cam = UICameraControl::V;
    const int c = BGWebCam::V ? BGWebCam::V->NumDev() : 0;
    int n = m_flipnum++;
    if (c == 0) {
        // No camera to switch to: say so and keep the cage, rather than hide it behind nothing.
        UIUtil::ShowMsgwin(TP::Get(TID::album_camera_no_permission));
        if (cam) cam->ShowShareOrCameraButton(true);
        return;
    }
    // c cameras and the cage make c + 1 stops; the value c itself stands for the cage.
    n %= c + 1;
    ARCameraControl* ar = ARCameraControl::V;
    if (n == c) {
        if (ar) ar->camera_done = false;
        go_app();
        actiontype = UICameraControl::ActionType::NONE;
        if (cam) cam->showActionIcon(actiontype);
        arwork.show_frame(true);
        arwork.bArScene = false;
    } else {
        if (ar) ar->camera_done = true;
        // V needs no test here: a count above zero can only have come from a live BGWebCam.
        BGWebCam::V->SetDevId(n);
        // While the number of cameras stays the same, stop 0 is entered from the cage, which has
        // to be hidden first. Later stops follow another camera and need only a new picture.
        if (n == 0) go_ar_si();
        else go_ar_si_again();
        const bool family = !m_pi.name.empty() && m_pi.name[0] == 'f';
        actiontype = family ? UICameraControl::ActionType::ZOOM : UICameraControl::ActionType::ALL;
        if (cam) cam->showActionIcon(actiontype);
        arwork.show_frame(false);
        arwork.bArScene = true;
    }
    if (cam) cam->ShowShareOrCameraButton(true);
}

// Runs the switch on G::mono when there is one, otherwise on this component. m_background holds
// the latest switch only, which is the one playevent waits for.
void AnimalEventControl::StartBackground(engine::Routine r) {
    engine::Component* host = G::mono ? G::mono.get() : this;
    m_background = host->StartRoutine(std::move(r));
}

// This Fade::Hide is paired with the Fade::Show that ends the routine; the other two switches
// follow the same pattern.
void AnimalEventControl::go_ar_si() {
    Fade::Hide();
    StartBackground(go_ar_si_co());
}

void AnimalEventControl::go_ar_si_again() {
    Fade::Hide();
    StartBackground(go_ar_si_again_co());
}

void AnimalEventControl::go_app() {
    Fade::Hide();
    StartBackground(go_app_co());
}

engine::Routine AnimalEventControl::go_ar_si_co() {
    if (engine::Camera* cam = SceneCamera()) {
        // Saved only when nothing is saved yet, so a repeated entry cannot replace the camera's
        // own flags with Depth.
        if (!arwork.m_saveclearflg) arwork.m_saveclearflg = cam->clearFlags;
        // Clearing depth alone keeps the picture already drawn, so the hamsters appear over the
        // device camera's image.
        cam->clearFlags = engine::CameraClearFlags::Depth;
    }
    if (G::cage_obj) G::cage_obj->SetActive(false);
    if (BGWebCam::V) BGWebCam::V->Show(true);
    BG::Hide();
    co_await engine::WaitSeconds{0.1};
    Fade::Show();
}

// Takes the picture away for a frame and shows it again after changeFlip has set the new device.
// The cage, the background and the clear flags stay as go_ar_si_co left them.
engine::Routine AnimalEventControl::go_ar_si_again_co() {
    if (BGWebCam::V) BGWebCam::V->Show(false);
    co_await engine::NextFrame{};
    if (BGWebCam::V) BGWebCam::V->Show(true);
    co_await engine::WaitSeconds{0.1};
    Fade::Show();
}

engine::Routine AnimalEventControl::go_app_co() {
    if (BGWebCam::V) BGWebCam::V->Show(false);
    // Back on the cage the hamsters and the camera stand as the event placed them.
    reset_eventanimal(m_pi);
    reset_eventcamera(m_pi);
    // Flags are put back only if a switch saved them, and the store is then emptied so that the
    // next switch saves afresh.
    if (engine::Camera* cam = SceneCamera(); cam && arwork.m_saveclearflg) cam->clearFlags = *arwork.m_saveclearflg;
    arwork.m_saveclearflg.reset();
    if (G::cage_obj) G::cage_obj->SetActive(true);
    BG::Show();
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    Fade::Show();
}

// ---- States.

void AnimalEventControl::S_START(bool) { GoNextFrame(ST(S_INSTANCE)); }

void AnimalEventControl::S_INSTANCE(bool) {
    V = this;
    GoNextFrame(ST(S_READINI));
}

void AnimalEventControl::S_READINI(bool) {
    // The two lists match the split in choose_item. One try covers both, so a failure in the
    // parent list also skips the child list.
    try {
        m_pitems = PItemUtil::create_playinfo(HamsterGrowth::parent, false);
        m_pitems_child = PItemUtil::create_playinfo(HamsterGrowth::child, false);
    } catch (const std::exception& e) {
        // Without its lists the player answers every request at once; the stage plays on.
        Debug::LogError(e);
    }
    ReadEventList();
    GoNextFrame(ST(S_SETUPDATA1));
}

void AnimalEventControl::S_SETUPDATA1(bool) { GoNextFrame(ST(S_WAIT_REQ)); }

// A set m_reqcb is the request itself. The event's name is read a frame later, in S_SET_ITEM1, so
// it must be in place by then.
void AnimalEventControl::S_WAIT_REQ(bool) {
    // A request written before the player got here is served, not dropped.
    if (!m_reqcb) return;
    GoNextFrame(ST(S_SET_ITEM1));
}

void AnimalEventControl::S_SET_ITEM1(bool) {
    const std::optional<PItem> item = choose_item(G::album_request_event.value_or(""));
    if (!item) {
        // Goes straight to the answer: nothing has been set up yet, so the teardown states have
        // nothing to undo.
        GoNow(ST(S_REQCB));
        return;
    }
    // The states that follow, the routines and the late-update hook all read this copy until the
    // next request.
    m_pi = *item;
    GoNextFrame(ST(S_SET_EVENTANIMAL));
}

void AnimalEventControl::S_SET_EVENTANIMAL(bool) {
    reset_eventanimal(m_pi);
    GoNextFrame(ST(S_ATTACH_OBJS));
}

// The state runs again each frame until the props are on; bFirst keeps the routine from being
// started more than once.
void AnimalEventControl::S_ATTACH_OBJS(bool bFirst) {
    if (bFirst) attachobj_init(m_pi);
    if (!m_bDone_attachobj) return;
    GoNextFrame(ST(S_DISABLE_MAINCAMERA));
}

// The three switches here are turned back by S_ENABLE_MAINCAMERA; a change to one state needs its
// counterpart in the other.
void AnimalEventControl::S_DISABLE_MAINCAMERA(bool) {
    G::touch_control_onoff = false;
    if (G::main_cam_root) G::main_cam_root->SetActive(false);
    Fade3Db::RenderOnOff(false);
    GoNextFrame(ST(S_ENABLE_EVENT_CAM));
}

void AnimalEventControl::S_ENABLE_EVENT_CAM(bool) {
    if (G::event_cam) G::event_cam->node()->SetActive(true);
    GoNextFrame(ST(S_SETUP_CAM));
}

void AnimalEventControl::S_SETUP_CAM(bool) {
    reset_eventcamera(m_pi);
    GoNextFrame(ST(S_SHOW_DISH));
}

void AnimalEventControl::S_SHOW_DISH(bool) {
    // Only the exact text "有" (present) shows the dish; any other value hides it.
    if (Cage3CreateControl::V) Cage3CreateControl::V->show_dish(m_pi.dish == "有");
    GoNextFrame(ST(S_HIDE_TOILET));
}

void AnimalEventControl::S_HIDE_TOILET(bool) {
    if (ToiletControl::V) ToiletControl::V->Show(false);
    GoNextFrame(ST(S_SET_OBJCTR));
}

void AnimalEventControl::S_SET_OBJCTR(bool) {
    m_objctr = engine::Ref<engine::Node>(G::event_animal_objctr());
    m_wa = engine::Ref<engine::Node>(G::cage_wheel_axis_obj());
    // For events with "spin" in their name, the wheel axis copies the local rotation of the event
    // animal's control node at each late update. The hook outlives this state, so it checks its
    // references every time.
    G::event_lateupdate_act([self = engine::Ref<AnimalEventControl>(this)] {
        if (!self || !self->m_objctr || !self->m_wa || !Contains(self->m_pi.name, "spin")) return;
        self->m_wa->SetLocalRotation(self->m_objctr->localRotation());
    });
    GoNextFrame(ST(S_SHOW_HOME1));
}

void AnimalEventControl::S_SHOW_HOME1(bool) {
    UIUtil::HomeShow(false);
    GoNextFrame(ST(S_FADEIN));
}

void AnimalEventControl::S_FADEIN(bool) {
    Fade::FadeIn();
    GoNextFrame(ST(S_PLAY));
}

// The flag is lowered before playevent starts, and the state then repeats until the routine raises
// it.
void AnimalEventControl::S_PLAY(bool bFirst) {
    if (bFirst) {
        m_bS_PLAY = false;
        StartRoutine(playevent());
    }
    if (!m_bS_PLAY) return;
    GoNextFrame(ST(S_FADEOUT2));
}

void AnimalEventControl::S_FADEOUT2(bool bFirst) {
    if (bFirst) Fade::FadeOut();
    // Holds the chain until the fade is fully opaque, so that putting the stage back is not seen.
    if (Fade::Alpha() < 1.0f) return;
    GoNextFrame(ST(S_PLAY1));
}

void AnimalEventControl::S_PLAY1(bool) {
    // Returns the parent to its idle motion with no blend time, while its node is still active;
    // the next state switches it off.
    if (engine::Animation* sa = m_sa()) sa->CrossFade(IDLE_MOTION, 0.0);
    GoNextFrame(ST(S_DISABLE_EVENT_ANIMAL));
}

void AnimalEventControl::S_DISABLE_EVENT_ANIMAL(bool) {
    if (G::event_animal) G::event_animal->SetActive(false);
    if (G::child_event_animal) G::child_event_animal->SetActive(false);
    GoNextFrame(ST(S_GIVEBACK_OBJ));
}

void AnimalEventControl::S_GIVEBACK_OBJ(bool bFirst) {
    if (bFirst) {
        // With no service there is nobody to answer, so the flag starts true. Otherwise the chain
        // waits until the props have been given back.
        m_bS_GIVEBACK_OBJ_done = AttachObjCreateControl::V == nullptr;
        if (AttachObjCreateControl* service = AttachObjCreateControl::V) {
            service->m_req = AttachObjCreateControl::REQ::giveback;
            service->m_reqcb = RaiseFlag(this, &AnimalEventControl::m_bS_GIVEBACK_OBJ_done);
        }
    }
    if (!m_bS_GIVEBACK_OBJ_done) return;
    GoNextFrame(ST(S_DISABLE_EVENT_CAM));
}

void AnimalEventControl::S_DISABLE_EVENT_CAM(bool) {
    if (G::event_cam) G::event_cam->node()->SetActive(false);
    GoNextFrame(ST(S_HIDE_DISH));
}

void AnimalEventControl::S_HIDE_DISH(bool) {
    if (Cage3CreateControl::V) Cage3CreateControl::V->show_dish(false);
    GoNextFrame(ST(S_SHOW_TOILET));
}

void AnimalEventControl::S_SHOW_TOILET(bool) {
    if (ToiletControl::V) ToiletControl::V->Show(true);
    GoNextFrame(ST(S_RESET_OBJCTR));
}

void AnimalEventControl::S_RESET_OBJCTR(bool) {
    // An empty function removes the wheel hook. Since m_pi keeps its name after the event, a
    // "spin" hook left in place would go on turning the wheel.
    G::event_lateupdate_act({});
    GoNextFrame(ST(S_ENABLE_MAINCAMERA));
}

void AnimalEventControl::S_ENABLE_MAINCAMERA(bool) {
    G::touch_control_onoff = true;
    if (G::main_cam_root) G::main_cam_root->SetActive(true);
    Fade3Db::RenderOnOff(true);
    GoNextFrame(ST(S_WAIT_FADEIN2));
}

// Does not wait for the fade to finish, so the caller is answered while the picture is still
// coming back.
void AnimalEventControl::S_WAIT_FADEIN2(bool) {
    Fade::FadeIn();
    GoNow(ST(S_REQCB));
}

// Both a played event and a name that was not found end here, so the caller hears back either way.
// Clearing m_reqcb matters: S_WAIT_REQ would take a leftover callback for a new request and play
// the event again.
void AnimalEventControl::S_REQCB(bool) {
    if (m_reqcb) m_reqcb();
    m_reqcb = {};
    GoNow(ST(S_BACKTO_WAIT_REQ));
}

void AnimalEventControl::S_BACKTO_WAIT_REQ(bool) { GoNow(ST(S_WAIT_REQ)); }

void AnimalEventControl::S_END(bool) {}
