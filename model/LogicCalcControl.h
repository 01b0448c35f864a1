#pragma once
// The away-time calculation: on each request it works out what happened while the player was
// away (time stamp, daily present, closeness penalty and droppings, level-up), covers the screen
// and saves when there is something to show, places the droppings, brings hunger and thirst up
// to date and opens the report; then it shows the pages of newly reached groups, starts the
// cafe tutorial when it is due, runs the baby's growth steps while the content server is
// reachable, pays yesterday's mission rewards, registers today's first play, shows the ending
// when the hamster has run away, and calls back.
//
// A scene component on the persistent root with its own copy of the state pattern of
// StateManager (StagedStateStepper): a state stages its follow-on state and promotes it, and
// NoWait runs it in the same frame. A run starts when m_reqcb is written while the machine waits;
// the callback is called once and cleared.
//
//   LogicCalcControl::V->m_force_ai = true;          // optional: the full route this time
//   LogicCalcControl::V->m_reqcb = [this] { m_bAIPlayDone = true; };
#include <functional>
#include <optional>
#include <string>

#include "data/GAD.h"
#include "data/HAMSTERTYPE.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "framework/StateManager.h"
#include "model/GP.h"
#include "model/PP.h"
#include "model/StagedStateStepper.h"
#include "util/DateTime.h"
#include "util/EnumInfo.h"
#include "util/TimeUtil.h"

class LogicCalcControl : public engine::Component, public StagedStateStepper<LogicCalcControl> {
public:
    using StateOwner = LogicCalcControl;
    using State = StagedStateStepper<LogicCalcControl>::State;

#define LOGICCALCCONTROL_KOHAMEVENT_VALUES(X) X(none, 0) X(TO_CHILD, 1) X(TO_ADULT, 2) X(ERR_HEALTH, 3)
    // The result of the growth check.
    ENUM_CLASS(KOHAMEVENT, LOGICCALCCONTROL_KOHAMEVENT_VALUES);

    // The screens the chain opens, registered under these class names.
    static constexpr const char* kReportScreen = "UIReportControl";
    static constexpr const char* kEndingScreen = "UIEndingControl";
    static constexpr const char* kGrowthScreen = "UIGrowthControl";
    static constexpr const char* kFarewellScreen = "UIFarewellControl";
    static constexpr const char* kNewArrivalScreen = "UINewArrivalControl";
    // The text key of the notice after yesterday's rewards were paid, and how long it stays.
    static constexpr const char* kRewardGotKey = "reward_yesterday_get";
    static constexpr float kRewardNoticeSeconds = 2.0f;
    // Hours away from which the penalty, the droppings and the report apply.
    static constexpr float kPenaltyHours = 1.0f;
    // The wait after the save, and the step limit of Run.
    static constexpr double kAfterSaveWait = 0.5;
    static constexpr int kRunStepLimit = 100000;
    // The highest relation group whose successor still has new-arrival pages.
    static constexpr GAD::RGroup kLastNewArrivalFrom = GAD::RGroup::group_07;

    // The live instance, set in S_INIT and cleared when the component is destroyed.
    static inline LogicCalcControl* V = nullptr;

    ~LogicCalcControl() override;
    void Start() override;
    void Update() override;
    bool IsEnd() const { return m_curfunc.owner == this && m_curfunc.fn == &LogicCalcControl::S_END; }
    // Steps the machine from S_START within this call until S_END is current; throws
    // "Unexpected." after kRunStepLimit steps. The chain never enters S_END.
    void Run();

    // The registered state machines of the screens, or null when one is not registered.
    static StateManager* m_uireposm();
    static StateManager* m_uiendingsm();
    static StateManager* m_growthsm();
    static StateManager* m_farewellsm();
    static StateManager* m_uinewarrivalsm();

    // Whether two local times fall on the same calendar date (year, month and day).
    static bool IsSameLocalDate(const DateTime& a, const DateTime& b);
    // Registers the new-album mission.
    static void calc_album();
    // Whether pages of a further relation group are due.
    static bool check_new_arrival();
    // Opens the new-arrival screen for the group after the stored one; false when there is no
    // such screen.
    bool new_arrival_start();
    // Stores the group just shown and saves.
    void new_arrival_save();
    // Whether the cafe tutorial is due; when it is, its flags are set here.
    static bool is_cafe_tuto();
    // The growth check of the baby: whether it becomes a child or the child an adult now, or a
    // step is due while the heart icon is not good. A due step sets the growth status to false.
    static KOHAMEVENT check_koham();
    // Chooses the child's coat from its parents, logs it, stores it as the current and the
    // latest child's coat and saves.
    static void define_koham_skin();
    // The djungarian branch of the coat choice: the coat table's entry for the parents.
    static void define_jungarian_koham_skin();
    // The parents of the current child: the hamster in the cage by its sex, and its partner.
    static HAMSTERTYPE KohamFather();
    static HAMSTERTYPE KohamMother();
    // The time-stop days that mean the child never grows up.
    static constexpr int kNeverGrows = 2147483647;
    // Days from birth to the child stage, and of the child stage without time-stop days.
    static constexpr int kBabyDays = 3;
    static constexpr int kChildDays = 7;
    static constexpr const char* kCoatLog = "koham texture : ";

    // The request.
    bool m_force_ai = false;
    std::function<void()> m_reqcb;

    // What the run found; the values stay until the next run's S_SAVE_CUR clears them.
    GP_save m_0_gp;
    PP_save m_0_pp;
    std::optional<PP_save> m_daybonus_pp;
    std::optional<PP_save> m_leave_pp;
    std::optional<PP_save> m_lvup_pp;
    float m_lh = 0.0f;
    TimeUtil::WaitSet m_ws;
    int m_bonus = 0;
    int m_point2 = 0;
    int m_savelvl = 0;
    int m_toiletnum = 0;
    DateTime m_now;
    int m_savetoi = 0;
    KOHAMEVENT m_kohamu_event_done = KOHAMEVENT::none;
    bool m_bDone = false;
    bool m_bOk = false;
    std::optional<std::string> m_m2;
    // Set by the callbacks that the waiting steps hand out.
    bool m_farewell_done = false;
    // The child stage's start as the ceremony opened: the ceremony clears it, the hook reports it.
    DateTime m_ceremony_childdate;
    bool m_growth_done = false;
    bool m_bS_ADD_TOILET1 = false;
    bool m_bS_CALC_MANPUKU = false;
    bool m_bRepDone = false;
    bool m_S_MSG_UNRECEIVED = false;
    bool m_bEnding_done = false;
    bool m_S_TUTOWIN = false;
    bool m_new_arrival_done = false;
    bool m_errdone = false;
    float m_S_MSG_RECIEVED = 0.0f;
    std::optional<bool> m_koham_skin_done;

    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_WAITREQ(bool bFirst);
    void S_DBG(bool bFirst);
    void S_CHECK_GAMEOVER1(bool bFirst);
    void S_SAVE_CUR(bool bFirst);
    void S_Analtics(bool bFirst);
    void S_TIMEUPDATE(bool bFirst);
    void S_GAMESTART_W_PRESENT1(bool bFirst);
    void S_ADD_COIN_PELLET(bool bFirst);
    void S_NEWEVENT(bool bFirst);
    void S_CHECK_LEAVEHOURS(bool bFirst);
    void S_CALC_LEAVE(bool bFirst);
    void S_CHECK_LEVELUP1(bool bFirst);
    void S_NEED_FADE(bool bFirst);
    void S_AFFECT_PARAM(bool bFirst);
    void S_CHECK_KOHAMU_STATUS(bool bFirst);
    void S_FADE(bool bFirst);
    void S_SAVE(bool bFirst);
    void S_WAIT12(bool bFirst);
    void S_CHK_MSG_DB(bool bFirst);
    void S_CHK_MSG_CROSS(bool bFirst);
    void S_CHK_MSG_LVL(bool bFirst);
    void S_CHK_NEWEVT(bool bFirst);
    void S_ADD_TOILET(bool bFirst);
    void S_ADD_TOILET1(bool bFirst);
    void S_CHECK_DISP_REPORT(bool bFirst);
    void S_CALC_MANPUKU(bool bFirst);
    void S_DISP_REPORT(bool bFirst);
    void S_END_AIPLAY1(bool bFirst);
    void S_AFFECT_PARAM1(bool bFirst);
    void S_PLAY_NEW_ARRIVAL1(bool bFirst);
    void S_PLAY_NEW_ARRIVAL2(bool bFirst);
    void S_CHECK_CAFE_TUTO(bool bFirst);
    void S_TUTOWIN(bool bFirst);
    void S_CHECK_NET_ALIVE(bool bFirst);
    void S_CHECK_KOHAM(bool bFirst);
    void S_GET_KOHAMSKIN(bool bFirst);
    void S_KOHAM_EVENT_PRE(bool bFirst);
    void S_KOHAM_EVENT2(bool bFirst);
    void S_Analytics(bool bFirst);
    void S_KOHAM_EVENT_PRE1(bool bFirst);
    void S_KOHAM_EVENT1(bool bFirst);
    void S_Analytics1(bool bFirst);
    void S_REQ_RECREATE_MODEL(bool bFirst);
    void S_HEALTH_ERR(bool bFirst);
    void S_CHECK_YESTERDAYTASK(bool bFirst);
    void S_CHECK_UNRECEIVED1(bool bFirst);
    void S_MSG_UNRECEIVED(bool bFirst);
    void S_GET_AND_CLEAR(bool bFirst);
    void S_MSG_RECIEVED(bool bFirst);
    void S_GET_AND_CLEAR1(bool bFirst);
    void S_IF_FIRSTPLAY(bool bFirst);
    void S_CHECK_GAMEOVER2(bool bFirst);
    void S_Analtics1(bool bFirst);
    void S_SHOW_ENDING(bool bFirst);
    void S_SET_LOCALPUSH(bool bFirst);
    void S_SET_LOCALPUSH1(bool bFirst);
    void S_REQCB(bool bFirst);
    void S_END_CALC(bool bFirst);
    void S_BACKTO_REQ(bool bFirst);
    void S_END(bool bFirst);

private:
    // Opens the named screen with a kick that raises the flag; false when it is not registered.
    bool Kick(StateManager* screen, const char* name, bool LogicCalcControl::*flag);
    // The coat fetch of S_GET_KOHAMSKIN.
    engine::Routine KohamSkinFetch();
    // Stores the chosen coat (empty: "none") as the current and the latest child's coat.
    static void StoreKohamSkin(std::string coat);

    // The droppings loop: the saved count after the last add request, -1 before the first.
    int m_savetoi_before_add = -1;
    // The group of the new-arrival pages now open.
    GAD::RGroup m_new_arrival_group = GAD::RGroup::none;
};

ENUM_INFO(LogicCalcControl::KOHAMEVENT, LOGICCALCCONTROL_KOHAMEVENT_VALUES)
