#pragma once
// The album event player: plays one album event on the stage and holds the event list in use,
// which the album and the rules library (LogicUtil) read and replace.
//
// The album names the event and asks for it:
//   G::album_request_event = "e_sleep_01";
//   G::album_request_event_localizedtext = title;
//   AnimalEventControl::V->m_reqcb = [this] { m_bEventDone = true; };
// The player places the event hamsters, hangs their props, switches to the event camera, plays
// the event's motions under the camera screen (captures, shares and, for si events, the device
// camera's picture behind the hamster), restores the stage and calls back.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "behaviour/EventGetTimiingItem.h"
#include "data/PItem.h"
#include "engine/Animation.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "framework/StateStepper.h"
#include "screens/UICameraControl.h"

class AnimalEventControl : public engine::Component, public StateStepper<AnimalEventControl> {
public:
    using StateOwner = AnimalEventControl;

    static inline AnimalEventControl* V = nullptr;

    // The event list in use; the parent list from the start, none until it has been read.
    std::optional<std::vector<EventGetTimiingItem>> m_gtitems;

    void Awake() override;
    void Start() override;
    void Update() override;
    ~AnimalEventControl() override;

    // ---- The prop routine (hangs a play item's props on the event copy's bones).
    bool m_bDone_attachobj = false;
    void attachobj_init(const PItem& pi);
    bool attachobj_done() const { return m_bDone_attachobj; }

    // ---- The album player.
    enum class PlayAnimalMode : int { Parent = 0, Child = 1, Family = 2 };

    // The background of the running event: the cage, or the device camera's picture.
    struct ar_work {
        bool bArScene = false;
        // Shows (true) or hides the camera screen's frame images together.
        std::function<void(bool)> show_frame;
        std::optional<engine::CameraClearFlags> m_saveclearflg;
    };

    static constexpr const char* IDLE_MOTION = "n_idle_01";
    static constexpr float DEFAULT_PLAYTIME = 5.0f;
    static constexpr float SI_PLAYTIME = 300.0f;
    // A play item placed this far off the stage is not played.
    static constexpr float INVALID_X = -1000.0f;

    std::function<void()> m_reqcb;
    std::vector<PItem> m_pitems;
    std::vector<PItem> m_pitems_child;
    PItem m_pi;
    PlayAnimalMode playAnimalMode = PlayAnimalMode::Parent;
    float eventcam_limitmin = 0.0f;
    float eventcam_limitmax = 0.0f;
    int m_flipnum = 0;
    ar_work arwork;
    UICameraControl::ActionType actiontype = UICameraControl::ActionType::NONE;
    engine::Ref<engine::Node> m_objctr;
    engine::Ref<engine::Node> m_wa;
    bool m_bS_PLAY = false;
    bool m_bS_GIVEBACK_OBJ_done = false;

    // The animation components of the event copies, found once.
    engine::Animation* m_sa();
    engine::Animation* m_sa_child();

    // The play item of the request: none when there is none or it lies off the stage.
    std::optional<PItem> choose_item(const std::string& name) const;
    // Places and shows the event hamsters, and sets playAnimalMode; then the event camera.
    void reset_eventanimal(const PItem& pi);
    void reset_eventcamera(const PItem& pi);
    // The event camera's focal-length limits from its distance to the event hamster.
    void set_cam_limit();
    // The text shared with a capture of the running event.
    static std::string MakeShareText(const std::string& title);
    // One press of the background switch.
    void changeFlip();

    bool IsEnd() const { return m_curfunc.owner == this && m_curfunc.fn == &AnimalEventControl::S_END; }
    const char* StateName() const { return m_curfunc.name; }

    void S_START(bool bFirst);
    void S_INSTANCE(bool bFirst);
    void S_READINI(bool bFirst);
    void S_SETUPDATA1(bool bFirst);
    void S_WAIT_REQ(bool bFirst);
    void S_SET_ITEM1(bool bFirst);
    void S_SET_EVENTANIMAL(bool bFirst);
    void S_ATTACH_OBJS(bool bFirst);
    void S_DISABLE_MAINCAMERA(bool bFirst);
    void S_ENABLE_EVENT_CAM(bool bFirst);
    void S_SETUP_CAM(bool bFirst);
    void S_SHOW_DISH(bool bFirst);
    void S_HIDE_TOILET(bool bFirst);
    void S_SET_OBJCTR(bool bFirst);
    void S_SHOW_HOME1(bool bFirst);
    void S_FADEIN(bool bFirst);
    void S_PLAY(bool bFirst);
    void S_FADEOUT2(bool bFirst);
    void S_PLAY1(bool bFirst);
    void S_DISABLE_EVENT_ANIMAL(bool bFirst);
    void S_GIVEBACK_OBJ(bool bFirst);
    void S_DISABLE_EVENT_CAM(bool bFirst);
    void S_HIDE_DISH(bool bFirst);
    void S_SHOW_TOILET(bool bFirst);
    void S_RESET_OBJCTR(bool bFirst);
    void S_ENABLE_MAINCAMERA(bool bFirst);
    void S_WAIT_FADEIN2(bool bFirst);
    void S_REQCB(bool bFirst);
    void S_BACKTO_WAIT_REQ(bool bFirst);
    void S_END(bool bFirst);

private:
    void ReadEventList();
    engine::Routine attachobj_co(PItem pi);

    engine::Routine playevent();
    engine::Routine shot_co();
    // Starts the current motion on the copies that play it (the child plays its "-c" clip).
    void PlayMotion(const std::string& motion);
    bool MotionRunning();
    // Handles the key pressed since the last read: true when it asks to leave.
    engine::Routine HandleKey(bool& leave);
    std::optional<std::string> ReadKey();

    void go_ar_si();
    void go_ar_si_again();
    void go_app();
    engine::Routine go_ar_si_co();
    engine::Routine go_ar_si_again_co();
    engine::Routine go_app_co();
    void StartBackground(engine::Routine r);

    engine::Ref<engine::Animation> __sa;
    engine::Ref<engine::Animation> __sa_child;
    std::optional<std::string> m_key;
    engine::RoutineHandle m_background;
    // Answers the routines wait for; members, so a late callback never reaches a finished frame.
    bool m_bSlotAnswered = false;
    bool m_bKicked = false;
    bool m_bEnded = false;
    bool m_bShotDone = false;
};
