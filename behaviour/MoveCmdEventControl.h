#pragma once
// The player of script motion events. The interpreter's event commands write m_reqmo, m_reqtyp
// and then m_reqcb; the player places the hamster (or its child, or both) at the event's
// recorded spot, frames it with the command-event camera, shows the dish when the event asks
// for it, hides the droppings, plays the event's clips for the set time between fades of the
// 3D view, restores the stage and calls back, leaving the view covered for the script.
//
//   MoveCmdEventControl::V->m_reqmo = "n_eat_01";
//   MoveCmdEventControl::V->m_reqtyp = MoveCmdEventType::parent_only;
//   MoveCmdEventControl::V->m_reqcb = [done] { *done = true; };
//
// A request the lists cannot play (no record, no placement, or without the record its type
// needs) is answered one frame after it was taken, showing nothing. A destroy signal stops the
// event, uncovers the view and drops the request without its callback.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "behaviour/MoveCmdEventArWork.h"
#include "behaviour/MoveCmdEventType.h"
#include "data/PItem.h"
#include "engine/Animation.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "framework/StateStepper.h"

class UICameraControl;

class MoveCmdEventControl : public engine::Component, public StateStepper<MoveCmdEventControl> {
public:
    using StateOwner = MoveCmdEventControl;

    static inline MoveCmdEventControl* V = nullptr;

    // Playing time of an event the installed list flags si, and of a record without its own.
    static constexpr double kSiSeconds = 10.0;
    static constexpr double kDefaultSeconds = 5.0;
    static constexpr double kNextFadeSeconds = 0.1;
    static constexpr const char* kIdle = "n_idle_01";
    static constexpr const char* kDishShown = "有";
    static constexpr const char* kChildSuffix = "-c";
    // A record whose x lies below this has no placement.
    static constexpr float kNoPlacementX = -1000.0f;

    // Request: the event name as the script wrote it, who plays, then the completion callback.
    std::string m_reqmo;
    MoveCmdEventType m_reqtyp = MoveCmdEventType::none;
    std::function<void()> m_reqcb;

    // The playable records of the parent and of the child, read once at start-up.
    std::vector<PItem> m_pitems;
    std::vector<PItem> m_pitems_c;
    // The records of the current request.
    std::optional<PItem> m_pi;
    std::optional<PItem> m_pi_c;
    bool m_bS_PLAY = false;
    // The camera-overlay switch each player makes for its event (parent, child); null until a
    // player has started.
    using ar_work = MoveCmdEventArWork;
    std::shared_ptr<ar_work> m_arwork_p;
    std::shared_ptr<ar_work> m_arwork_c;
    // The main hamster's "object_Ctrl" and the cage's wheel axle while an event plays.
    engine::Ref<engine::Node> m_objctr;
    engine::Ref<engine::Node> m_wa;

    // A request is pending or playing.
    bool HasRequest() const { return static_cast<bool>(m_reqcb); }

    ~MoveCmdEventControl() override;
    void Awake() override { m_nextfunc = ST(S_START); }
    void Update() override;

    // Cross-fades the driven hamster's animation (cf) or the child's (cf_c).
    void cf(const std::string& clip, float fade);
    void cf_c(const std::string& clip, float fade);
    // The camera screen's machine, or null.
    static UICameraControl* m_uicamsm();
    // The driven hamster.
    static engine::Node* m_uo();

private:
    void S_START(bool bFirst);
    void S_INSTANCE(bool bFirst);
    void S_READINI(bool bFirst);
    void S_SETUPDATA1(bool bFirst);
    void S_WAIT_REQ(bool bFirst);
    void S_SET_ITEM1(bool bFirst);
    void S_FADEOUT1(bool bFirst);
    void S_CHECK_PI1(bool bFirst);
    void S_SET_CDMEVENTANIMAL(bool bFirst);
    void S_CHECK_PI2(bool bFirst);
    void S_SET_CDMEVENTANIMAL1(bool bFirst);
    void S_DISABLE_MAINCAMERA(bool bFirst);
    void S_ENABLE_CMDEVENT_CAM(bool bFirst);
    void S_SETUP_CAM(bool bFirst);
    void S_SHOW_DISH(bool bFirst);
    void S_HIDE_TOILET(bool bFirst);
    void S_SET_OBJCTR(bool bFirst);
    void S_SHOW_HOME1(bool bFirst);
    void S_FADEIN(bool bFirst);
    void S_PLAY(bool bFirst);
    void S_FADEOUT2(bool bFirst);
    void S_PLAY1(bool bFirst);
    void S_DISABLE_EVENT_CAM(bool bFirst);
    void S_HIDE_DISH(bool bFirst);
    void S_SHOW_TOILET(bool bFirst);
    void S_RESET_OBJCTR(bool bFirst);
    void S_ENABLE_MAINCAMERA(bool bFirst);
    void S_REQCB(bool bFirst);

    // Which player a routine is.
    struct Player {
        const std::optional<PItem>* item;
        engine::Animation* (*anim)();
        std::string* playing;
        std::shared_ptr<ar_work>* arwork;
    };
    engine::Routine playevent(std::function<void()> cb);
    engine::Routine playevent_p(std::shared_ptr<bool> done);
    engine::Routine playevent_c(std::shared_ptr<bool> done);
    engine::Routine PlayOne(Player who, std::shared_ptr<bool> done);
    double EndTime(const PItem& pi) const;
    // Whether the lists can play the current request.
    bool Playable() const;
    static bool Placed(const std::optional<PItem>& pi) { return pi && pi->pos.x >= kNoPlacementX; }
    static bool FadeCovered();
    static void Place(engine::Node* model, const PItem& pi);
    static void CrossFadeIn(engine::Ref<engine::Animation>& cache, engine::Node* model, const std::string& clip,
                            float fade);

    bool m_bReady = false;
    bool m_bDropRequest = false;
    engine::Ref<engine::Animation> m_sa;
    engine::Ref<engine::Animation> m_sa_c;
    engine::RoutineHandle m_play;
};
