/*
 * Settles what happened while the player was away and then plays it back, as a chain of states
 * with one run per request. The early states change the saved values and leave a copy in an
 * optional for each change; S_NEED_FADE reads those to choose a short road or the full one with
 * report, arrivals, tutorial and growth scenes. A state that waits for a screen clears a flag,
 * hands out a callback that raises it and stays until it is true. Both roads join at the mission
 * clean-up, set the reminders, answer the request and return to waiting.
 */
#include "model/LogicCalcControl.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include "data/TP.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/Debug.h"
#include "framework/Fade.h"
#include "framework/FlagRaiser.h"
#include "framework/MainEventMachine.h"
#include "framework/UIUtil.h"
#include "framework/UIWindowInterface.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/JungSkinTable.h"
#include "model/LogicManpukuParamControl.h"
#include "model/LogicUtil.h"
#include "model/Mission.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "screens/UIReportControl.h"
#include "services/AdBannerUtil.h"
#include "services/FirebaseAnalytics.h"
#include "services/LocalPushApp.h"
#include "session/UINewArrivalControl.h"
#include "stage/NetAppUtil.h"
#include "stage/RemoteSkin.h"
#include "stage/RemoteSkinSaveControl.h"
#include "stage/ToiletControl.h"
#include "tutorial/TutoAdvControl.h"
#include "util/IntUtil.h"
#include "util/RandomUtil.h"

namespace {

float RunningClock() { return static_cast<float>(engine::Engine::Current().time()); }

}  // namespace

LogicCalcControl::~LogicCalcControl() {
    // V is cleared only while it still points here, so a newer instance that has published itself
    // is kept.
    if (V == this) V = nullptr;
}

void LogicCalcControl::Start() { m_nextfunc = ST(S_START); }

void LogicCalcControl::Update() { Step(); }

void LogicCalcControl::Run() {
    m_nextfunc = ST(S_START);
    for (int i = 0; i < kRunStepLimit; ++i) {
        Step();
        if (IsEnd()) return;
    }
    throw std::runtime_error("Unexpected.");
}

// ---- Screens.

StateManager* LogicCalcControl::m_uireposm() { return MainEventMachine::GetStateManager(kReportScreen); }
StateManager* LogicCalcControl::m_uiendingsm() { return MainEventMachine::GetStateManager(kEndingScreen); }
StateManager* LogicCalcControl::m_growthsm() { return MainEventMachine::GetStateManager(kGrowthScreen); }
StateManager* LogicCalcControl::m_farewellsm() { return MainEventMachine::GetStateManager(kFarewellScreen); }
StateManager* LogicCalcControl::m_uinewarrivalsm() { return MainEventMachine::GetStateManager(kNewArrivalScreen); }

// ---- Rules of the steps.

bool LogicCalcControl::IsSameLocalDate(const DateTime& a, const DateTime& b) {
    // The time of day is ignored: 00:10 and 23:50 of one date are equal, 23:50 and 00:10 of the
    // next are not.
    return a.Year() == b.Year() && a.Month() == b.Month() && a.Day() == b.Day();
}

void LogicCalcControl::calc_album() { G::mission().Register(GAD::ITID::item_mission_newalbum, false); }

// True while the last arrival played lies below the best group reached. The groups are compared by
// their numeric values, so the order of the enumeration is part of the rule.
bool LogicCalcControl::check_new_arrival() {
    const GAD::RGroup g = SettingsSaves::LATEST_NEW_ARRIVAL_EVENT_GROUP();
    // Tested before the best group is read: reading it writes the closeness back.
    if (static_cast<int>(g) > static_cast<int>(kLastNewArrivalFrom)) return false;
    if (g == GAD::RGroup::none) Debug::Log("LATEST_NEW_ARRIVAL_EVENT_GROUP is none");
    return static_cast<int>(g) < static_cast<int>(LogicUtil::GetBestRGroup());
}

bool LogicCalcControl::new_arrival_start() {
    auto* screen = dynamic_cast<UINewArrivalControl*>(m_uinewarrivalsm());
    if (!screen) {
        Debug::LogError(std::string(kNewArrivalScreen) + " not found");
        return false;
    }
    // Arrivals are played one group at a time, the one right above the stored group. It is only
    // remembered here; new_arrival_save stores it once the scene has ended, so a run broken off
    // during the scene offers the same arrival again.
    m_new_arrival_group =
        static_cast<GAD::RGroup>(static_cast<int>(SettingsSaves::LATEST_NEW_ARRIVAL_EVENT_GROUP()) + 1);
    screen->m_req_rgroup = m_new_arrival_group;
    m_new_arrival_done = false;
    // Set last, when the group is in place and the flag is down, so the screen finds a complete
    // request and its answer cannot be wiped out.
    screen->m_kickcb = RaiseFlag(this, &LogicCalcControl::m_new_arrival_done);
    return true;
}

void LogicCalcControl::new_arrival_save() {
    SettingsSaves::set_LATEST_NEW_ARRIVAL_EVENT_GROUP(m_new_arrival_group);
    PlayerPrefsUtil::Save();
}

// More than a test: when it answers true it has also started the tutorial by storing the status,
// setting the mode and locking the home key. The stored status, even as false, makes later calls
// answer false, unless S_TUTOWIN takes it back.
bool LogicCalcControl::is_cafe_tuto() {
    if (static_cast<int>(LogicUtil::GetRGroup()) < static_cast<int>(GAD::RGroup::group_04)) return false;
    if (G::tutoadv_cafe_status().has_value()) return false;
    G::set_tutoadv_cafe_status(false);
    G::tutoadv_mode = TutoAdvMode::GO_CAFE_FROM_HOME;
    G::tutoadv_disable_home_key = true;
    return true;
}

namespace {

// The time since the stamp in the growth periods' unit: days, or minutes in the rapid test mode.
double PeriodsSince(const DateTime& stamp) {
    const TimeSpan elapsed = GameTime::now() - stamp;
    // The fraction is kept: 36 hours count as 1.5 in days, and as 2160 in the rapid mode.
    return G::release_rapid_mode ? elapsed.TotalMinutes() : elapsed.TotalDays();
}

}  // namespace

// Finds the growth step that is due but does not change the baby's form. Setting the event status
// to false marks the step as pending, so S_NEED_FADE takes the full road on later returns too,
// until the status changes. The two doping forms are due at once, with neither the age nor the
// health tested.
LogicCalcControl::KOHAMEVENT LogicCalcControl::check_koham() {
    if (!G::gp().has_koham()) return KOHAMEVENT::none;
    PP& pp = *G::pp();
    const bool good = LogicUtil::GetHIcon() == GAD::HIcon::good;
    switch (pp.cur_koham_form()) {
        case KohamForm::doping_baby:
            G::set_kohamu_event_status(false);
            return KOHAMEVENT::TO_CHILD;
        case KohamForm::doping_child:
            G::set_kohamu_event_status(false);
            return KOHAMEVENT::TO_ADULT;
        case KohamForm::baby:
            if (PeriodsSince(pp.cur_koham_date()) > kBabyDays) {
                // Health is looked at only once the age is reached, so a baby that is still too
                // young never causes the health message.
                if (!good) return KOHAMEVENT::ERR_HEALTH;
                G::set_kohamu_event_status(false);
                return KOHAMEVENT::TO_CHILD;
            }
            break;
        case KohamForm::child: {
            const int addDays = SettingsSaves::TOKITOMERU_ADDDAYS();
            // Tested before the sum below, because the value is a marker for "never" and not a
            // number of days.
            if (addDays == kNeverGrows) return KOHAMEVENT::none;
            // In 64 bits: the largest waits below "never" stay long waits instead of turning negative.
            const long long period = static_cast<long long>(addDays) + kChildDays;
            if (PeriodsSince(pp.cur_koham_childdate()) > static_cast<double>(period)) {
                // A postponed ceremony holds the step back only until its date. After that the
                // test fails and the health rule decides as usual.
                if (pp.cur_koham_adultceremony_postphone() &&
                    GameTime::now() < SettingsSaves::ADULTCELEMONY_POSTONE_DATE())
                    return KOHAMEVENT::none;
                if (!good) return KOHAMEVENT::ERR_HEALTH;
                G::set_kohamu_event_status(false);
                return KOHAMEVENT::TO_ADULT;
            }
            break;
        }
        default:
            break;
    }
    // Reached only when no step is due and none is held back. The earlier returns leave without
    // saving; on the chain S_SAVE stores the status they set.
    PlayerPrefsUtil::Save();
    return KOHAMEVENT::none;
}

// The hamster being raised is one parent and its spouse the other; its sex decides which of the
// two is the father. KohamMother mirrors this, and the coat tables depend on the order of the
// pair.
HAMSTERTYPE LogicCalcControl::KohamFather() {
    const PP& pp = *G::pp();
    return pp.sex() == Sex::MALE ? pp.ham_type() : G::gp().spouse_type();
}

HAMSTERTYPE LogicCalcControl::KohamMother() {
    const PP& pp = *G::pp();
    return pp.sex() == Sex::FEMALE ? pp.ham_type() : G::gp().spouse_type();
}

void LogicCalcControl::StoreKohamSkin(std::string coat) {
    // An empty name is stored as the word "none", so the saved coat always has a text.
    if (coat.empty()) coat = "none";
    engine::Engine::Current().log().Info(kCoatLog + coat);
    PP& pp = *G::pp();
    pp.set_cur_koham_skin(coat);
    pp.set_latest_koham_skin(coat);
    PlayerPrefsUtil::Save();
}

void LogicCalcControl::define_jungarian_koham_skin() {
    // GetSkin has no value only while another animal type is being raised, which define_koham_skin
    // has already excluded.
    StoreKohamSkin(JungSkinTable::GetSkin(KohamFather(), KohamMother()).value_or(""));
}

void LogicCalcControl::define_koham_skin() {
    if (G::pp()->animal_type() == AnimalType::JUNGARIAN) {
        define_jungarian_koham_skin();
        return;
    }
    const RemoteSkin::FileAndPathSet set = RemoteSkin::GetFileAndPathSet(KohamFather(), KohamMother());
    std::string coat;
    if (set.empty()) {
        const std::string line = RemoteSkin::GetSkinPathRandom().value_or("");
        const size_t slash = line.find_last_of("/\\");
        // Only the file name is stored: "a/b/coat" becomes "coat", and a line without a slash is
        // kept whole. Both slash directions are accepted.
        coat = slash == std::string::npos ? line : line.substr(slash + 1);
    } else {
        // The upper bound is inclusive, hence size - 1: three candidates draw an index from 0 to
        // 2. The empty set was handled above, where the bound would have been -1.
        coat = set[static_cast<size_t>(RandomUtil::GetInt(static_cast<int>(set.size()) - 1))].first;
    }
    StoreKohamSkin(coat);
}

// Chooses the coat, has it fetched and waits across frames for the answer. The outcome goes into
// m_koham_skin_done, which S_GET_KOHAMSKIN polls; each way to the end must set it, or that state
// would wait for ever.
engine::Routine LogicCalcControl::KohamSkinFetch() {
    define_koham_skin();
    RemoteSkinSaveControl* fetch = RemoteSkinSaveControl::V;
    if (!fetch) {
        engine::Engine::Current().log().Info("RemoteSkinSaveControl not found");
        m_koham_skin_done = false;
        co_return;
    }
    // The flag is shared with the callback and not a plain local, so an answer arriving after this
    // routine has been destroyed still writes to live memory.
    auto answered = std::make_shared<bool>(false);
    fetch->m_reqmode = RemoteSkinSaveControl::REQMODE::get_koham_skin;
    fetch->m_skin = G::pp()->cur_koham_skin();
    fetch->m_reqcb = [answered] { *answered = true; };
    while (!*answered) co_await engine::NextFrame{};
    // Read again because the component may have gone or been replaced during the frames of
    // waiting.
    fetch = RemoteSkinSaveControl::V;
    if (fetch && fetch->m_err.empty()) {
        m_koham_skin_done = true;
    } else {
        engine::Engine::Current().log().Info(fetch ? fetch->m_err : std::string("RemoteSkinSaveControl not found"));
        m_koham_skin_done = false;
    }
}

// ---- The chain.

void LogicCalcControl::S_START(bool) { GoNextFrame(ST(S_INIT)); }

void LogicCalcControl::S_INIT(bool bFirst) {
    if (bFirst) {
        V = this;
        // A request set before this state has run is dropped, so callers must wait until V is
        // published and this has passed.
        m_reqcb = nullptr;
    }
    GoNextFrame(ST(S_WAITREQ));
}

void LogicCalcControl::S_WAITREQ(bool) {
    if (!m_reqcb) return;
    GoNow(ST(S_DBG));
}

void LogicCalcControl::S_DBG(bool) { GoNow(ST(S_CHECK_GAMEOVER1)); }

// The road for a stored end bypasses S_SAVE_CUR and all that follows it up to the ending: no new
// time stamp, no day bonus, no change of closeness and no mission clean-up.
void LogicCalcControl::S_CHECK_GAMEOVER1(bool) {
    // A stored end means the hamster's life is over already: only the ending is shown again.
    if (G::pp()->enddays() > 0)
        GoNextFrame(ST(S_Analtics1));
    else
        GoNextFrame(ST(S_SAVE_CUR));
}

void LogicCalcControl::S_SAVE_CUR(bool) {
    // The state before any change. The report later subtracts these coins from the current ones,
    // and the hours away are taken from the second snapshot.
    m_0_pp = G::pp()->Save();
    m_0_gp = G::gp().Save();
    m_m2.reset();
    m_bonus = 0;
    m_point2 = 0;
    // Whether these copies hold a value is what later states test, so results of the previous run
    // must be gone before this one begins.
    m_daybonus_pp.reset();
    m_leave_pp.reset();
    m_lvup_pp.reset();
    GoNow(ST(S_Analtics));
}

void LogicCalcControl::S_Analtics(bool) {
    FirebaseAnalytics::LeaveHours();
    GoNow(ST(S_TIMEUPDATE));
}

void LogicCalcControl::S_TIMEUPDATE(bool) {
    // Taken from the snapshot, because the next line moves the time stamp to now and the time away
    // would read as almost nothing from then on.
    m_lh = m_0_gp.leave_hours;
    GameTime::UpdateTimeStamp();
    GoNow(ST(S_GAMESTART_W_PRESENT1));
}

void LogicCalcControl::S_GAMESTART_W_PRESENT1(bool) {
    m_now = GameTime::localnow();
    const DateTime latest = SettingsSaves::LATEST_GAMESTART_W_PRESENT();
    // Stored on both branches, after the old value was read. The day bonus thus comes with the
    // first return of a game-local day: returns at 23:50 and 00:10 both earn it, though only 20
    // minutes apart.
    SettingsSaves::set_LATEST_GAMESTART_W_PRESENT(m_now);
    // The whole calendar date decides: the day of the month alone would miss a return on the same
    // day of a later month, and a first run on the 1st (the unset date's day is 1 too).
    if (IsSameLocalDate(m_now, latest))
        GoNow(ST(S_CHECK_LEAVEHOURS));
    else
        GoNow(ST(S_ADD_COIN_PELLET));
}

void LogicCalcControl::S_ADD_COIN_PELLET(bool) {
    PP& pp = *G::pp();
    m_bonus = LogicUtil::GetConisByAct(GAD::EAct::game_start);
    // The sum stops at the integer's limit instead of wrapping to a negative balance.
    pp.set_coin(IntUtil::AddSaturated(pp.coin(), m_bonus));
    m_daybonus_pp = pp.Save();
    GoNow(ST(S_NEWEVENT));
}

void LogicCalcControl::S_NEWEVENT(bool) {
    // Drawn only on the road of the first return of a day. A result that is present but empty
    // registers no album item, yet it still counts as a reason for the report.
    m_m2 = LogicUtil::Choose_new_event();
    if (m_m2 && !m_m2->empty()) calc_album();
    GoNextFrame(ST(S_CHECK_LEAVEHOURS));
}

void LogicCalcControl::S_CHECK_LEAVEHOURS(bool) {
    // Exactly kPenaltyHours already counts as a long leave; S_CHECK_DISP_REPORT uses the same
    // limit with the opposite comparison, and the two must stay in step.
    if (m_lh < kPenaltyHours)
        GoNow(ST(S_CHECK_LEVELUP1));
    else
        GoNow(ST(S_CALC_LEAVE));
}

void LogicCalcControl::S_CALC_LEAVE(bool) {
    PP& pp = *G::pp();
    int minus_hungry = 0;
    int minus_thirsty = 0;
    int minus_dirty = 0;
    // The call also yields the number of toilets, which S_ADD_TOILET later takes as its target.
    // The three minus values are not used beyond this step.
    m_point2 = LogicUtil::CalcClosenessFromLeaveTime2(m_lh, minus_hungry, minus_thirsty, minus_dirty, m_toiletnum);
    pp.set_closeness(LogicUtil::AddCloseness(pp.closeness(), m_point2));
    pp.set_toiletnum(m_toiletnum);
    m_leave_pp = pp.Save();
    GoNow(ST(S_CHECK_LEVELUP1));
}

void LogicCalcControl::S_CHECK_LEVELUP1(bool) {
    PP& pp = *G::pp();
    // Kept before the level can rise, since the report shows the difference. Stored 5 and computed
    // 7 gives a new level of 7 and a rise of 2; computed 4 leaves 5 and a rise of 0.
    m_savelvl = pp.closenessLevel();
    // The stored level only rises: a lower closeness keeps the level the player was shown.
    const int level = LogicUtil::GetClosenessLevel();
    if (level > m_savelvl) {
        pp.set_closenessLevel(level);
        m_lvup_pp = pp.Save();
    }
    GoNow(ST(S_NEED_FADE));
}

void LogicCalcControl::S_NEED_FADE(bool) {
    // A growth status of false is a step that came due earlier and waits for its screen.
    const bool full = m_daybonus_pp || m_leave_pp || m_lvup_pp || LogicUtil::GetRGroup() == GAD::RGroup::group_a ||
                      m_force_ai || G::kohamu_event_status() == std::optional<bool>(false);
    // A forced full run counts once; the next request is judged by its own results again.
    m_force_ai = false;
    if (full)
        GoNow(ST(S_CHECK_KOHAMU_STATUS));
    else
        GoNow(ST(S_AFFECT_PARAM));
}

void LogicCalcControl::S_AFFECT_PARAM(bool) {
    // The short road: values are shown, then the chain jumps to the mission clean-up. It passes no
    // growth check, so m_kohamu_event_done may be left from an earlier run, but no state on this
    // road reads it.
    UIUtil::affect_param_im();
    GoNextFrame(ST(S_CHECK_YESTERDAYTASK));
}

void LogicCalcControl::S_CHECK_KOHAMU_STATUS(bool) {
    // Decided here, before the fade and the save, but acted on only in S_CHECK_KOHAM, after the
    // report, the arrivals and the network check.
    m_kohamu_event_done = check_koham();
    GoNextFrame(ST(S_FADE));
}

void LogicCalcControl::S_FADE(bool) {
    Fade::HideImmediate();
    Fade3D::HideImmediate();
    Fade::FadeIn();
    GoNextFrame(ST(S_SAVE));
}

void LogicCalcControl::S_SAVE(bool) {
    PlayerPrefsUtil::Save();
    GoNextFrame(ST(S_WAIT12));
}

void LogicCalcControl::S_WAIT12(bool bFirst) {
    if (bFirst) m_ws = TimeUtil::WaitTime(kAfterSaveWait);
    if (!m_ws.IsDone()) return;
    GoNextFrame(ST(S_CHK_MSG_DB));
}

void LogicCalcControl::S_CHK_MSG_DB(bool) { GoNextFrame(ST(S_CHK_MSG_CROSS)); }
void LogicCalcControl::S_CHK_MSG_CROSS(bool) { GoNextFrame(ST(S_CHK_MSG_LVL)); }
void LogicCalcControl::S_CHK_MSG_LVL(bool) { GoNextFrame(ST(S_CHK_NEWEVT)); }

void LogicCalcControl::S_CHK_NEWEVT(bool) {
    // Minus one says that no add request has been made yet, so the first pass through S_ADD_TOILET
    // cannot take the cage for full.
    m_savetoi_before_add = -1;
    GoNextFrame(ST(S_ADD_TOILET));
}

void LogicCalcControl::S_ADD_TOILET(bool) {
    // Loops with S_ADD_TOILET1, one toilet per turn. With 2 saved and 4 wanted, the requests bring
    // 3 and then 4, and the loop ends. If the second request still leaves 3, the count equals the
    // one remembered before it and the loop ends as full.
    m_savetoi = ToiletControl::GetSaveNum();
    // An add request that came back without a new place means the cage is full: asking again
    // would never end.
    const bool cageFull = m_savetoi_before_add >= 0 && m_savetoi <= m_savetoi_before_add;
    if (ToiletControl::V && !cageFull && m_savetoi < G::pp()->toiletnum())
        GoNextFrame(ST(S_ADD_TOILET1));
    else
        GoNextFrame(ST(S_CHECK_DISP_REPORT));
}

void LogicCalcControl::S_ADD_TOILET1(bool bFirst) {
    if (bFirst) {
        m_bS_ADD_TOILET1 = false;
        m_savetoi_before_add = m_savetoi;
        if (ToiletControl* toilet = ToiletControl::V) {
            toilet->m_mode = ToiletControl::Mode::add;
            toilet->m_reqcb = RaiseFlag(this, &LogicCalcControl::m_bS_ADD_TOILET1);
        } else {
            // The control can vanish between the two states. Going on leads back to S_ADD_TOILET,
            // whose test of V then ends the loop.
            m_bS_ADD_TOILET1 = true;
        }
    }
    if (!m_bS_ADD_TOILET1) return;
    GoNextFrame(ST(S_ADD_TOILET));
}

void LogicCalcControl::S_CHECK_DISP_REPORT(bool) {
    if (m_lvup_pp) FirebaseAnalytics::LevelUp(G::pp()->closenessLevel());
    // A day bonus alone is no reason: it opens the full road, but the report needs a long leave, a
    // higher level or a drawn event.
    const bool report = m_lh >= kPenaltyHours || m_lvup_pp || m_m2;
    if (report)
        GoNextFrame(ST(S_CALC_MANPUKU));
    else
        GoNextFrame(ST(S_END_AIPLAY1));
}

void LogicCalcControl::S_CALC_MANPUKU(bool bFirst) {
    if (bFirst) {
        m_bS_CALC_MANPUKU = false;
        if (LogicManpukuParamControl* clock = LogicManpukuParamControl::V) {
            // The mode is written before the callback, so the request is complete when the
            // callback appears. The report opens only after this calculation has answered.
            clock->m_req = LogicManpukuParamControl::Mode::forcecalc;
            clock->m_reqcb = RaiseFlag(this, &LogicCalcControl::m_bS_CALC_MANPUKU);
        } else {
            Debug::LogError("LogicManpukuParamControl not found");
            m_bS_CALC_MANPUKU = true;
        }
    }
    if (!m_bS_CALC_MANPUKU) return;
    GoNextFrame(ST(S_DISP_REPORT));
}

void LogicCalcControl::S_DISP_REPORT(bool bFirst) {
    if (bFirst) {
        m_bRepDone = false;
        auto* report = dynamic_cast<UIReportControl*>(m_uireposm());
        if (report) {
            const PP& pp = *G::pp();
            report->m_level = pp.closenessLevel();
            // Subtracted in 64 bits and then cut to the integer range, so extreme balances cannot
            // overflow. With 100 coins before and a bonus of 50, the report gets 50.
            report->m_diff_coin = IntUtil::Saturate(static_cast<long long>(pp.coin()) - m_0_pp.coin);
            report->m_diff = IntUtil::Saturate(static_cast<long long>(pp.closenessLevel()) - m_savelvl);
            report->m_hasNewAlbum = m_m2.has_value();
            report->m_kickcb = RaiseFlag(this, &LogicCalcControl::m_bRepDone);
        } else {
            Debug::LogError(std::string(kReportScreen) + " not found");
            m_bRepDone = true;
        }
    }
    if (!m_bRepDone) return;
    GoNextFrame(ST(S_END_AIPLAY1));
}

void LogicCalcControl::S_END_AIPLAY1(bool) { GoNextFrame(ST(S_AFFECT_PARAM1)); }

void LogicCalcControl::S_AFFECT_PARAM1(bool) {
    UIUtil::affect_param_im();
    GoNextFrame(ST(S_PLAY_NEW_ARRIVAL1));
}

void LogicCalcControl::S_PLAY_NEW_ARRIVAL1(bool) {
    // Returns here after each scene, so missed arrivals play in order. With group 1 stored and
    // group 3 reached, the scenes for 2 and 3 follow each other and the third check ends the loop.
    if (check_new_arrival())
        GoNextFrame(ST(S_PLAY_NEW_ARRIVAL2));
    else
        GoNextFrame(ST(S_CHECK_CAFE_TUTO));
}

void LogicCalcControl::S_PLAY_NEW_ARRIVAL2(bool bFirst) {
    // Without the screen the loop is left and nothing is stored, so the arrival stays due for the
    // next run; going back to the check would repeat for ever.
    if (bFirst && !new_arrival_start()) {
        GoNextFrame(ST(S_CHECK_CAFE_TUTO));
        return;
    }
    if (!m_new_arrival_done) return;
    new_arrival_save();
    GoNextFrame(ST(S_PLAY_NEW_ARRIVAL1));
}

void LogicCalcControl::S_CHECK_CAFE_TUTO(bool) {
    // The tutorial road skips the growth scenes of this run. A step found by check_koham keeps its
    // pending status and is offered again on a later return.
    if (is_cafe_tuto())
        GoNextFrame(ST(S_TUTOWIN));
    else
        GoNextFrame(ST(S_CHECK_NET_ALIVE));
}

void LogicCalcControl::S_TUTOWIN(bool bFirst) {
    if (bFirst) {
        m_S_TUTOWIN = false;
        if (TutoAdvControl* tuto = TutoAdvControl::V) {
            tuto->m_reqcb = RaiseFlag(this, &LogicCalcControl::m_S_TUTOWIN);
        } else {
            Debug::LogError("TutoAdvControl not found");
            // Without its dialog the guided road cannot be shown, and its flags would hold the
            // home keys for good: the tutorial is taken back so that a later return starts it.
            G::set_tutoadv_cafe_status(std::nullopt);
            G::tutoadv_mode = TutoAdvMode::none;
            G::tutoadv_disable_home_key = false;
            m_S_TUTOWIN = true;
        }
    }
    if (!m_S_TUTOWIN) return;
    GoNextFrame(ST(S_CHECK_YESTERDAYTASK));
}

void LogicCalcControl::S_CHECK_NET_ALIVE(bool bFirst) {
    if (bFirst) {
        m_bDone = false;
        m_bOk = false;
        // The answer may come after this component has been destroyed. The reference then yields
        // null and nothing is written.
        NetAppUtil::check_net_alive([self = engine::Ref<LogicCalcControl>(this)](bool ok) {
            if (LogicCalcControl* me = self.get()) {
                me->m_bOk = ok;
                me->m_bDone = true;
            }
        });
    }
    if (!m_bDone) return;
    if (m_bOk)
        GoNextFrame(ST(S_CHECK_KOHAM));
    else
        GoNextFrame(ST(S_CHECK_YESTERDAYTASK));
}

// Asks a screen to play and names the flag that its end will raise. On failure the flag is left as
// it was, so the caller must leave the state or raise the flag itself; polling a flag nobody
// raises would hang the chain.
bool LogicCalcControl::Kick(StateManager* screen, const char* name, bool LogicCalcControl::*flag) {
    auto* kickable = dynamic_cast<UIKickInterface*>(screen);
    if (!kickable) {
        Debug::LogError(std::string(name) + " not found");
        return false;
    }
    this->*flag = false;
    kickable->m_kickcb = RaiseFlag(this, flag);
    return true;
}

void LogicCalcControl::S_CHECK_KOHAM(bool) {
    switch (m_kohamu_event_done) {
        case KOHAMEVENT::TO_CHILD:
            GoNextFrame(ST(S_GET_KOHAMSKIN));
            break;
        case KOHAMEVENT::TO_ADULT:
            GoNextFrame(ST(S_KOHAM_EVENT_PRE1));
            break;
        // The step is due but the hamster is not in good health: the player only gets a message,
        // and the baby does not grow in this run.
        case KOHAMEVENT::ERR_HEALTH:
            GoNextFrame(ST(S_HEALTH_ERR));
            break;
        default:
            GoNextFrame(ST(S_CHECK_YESTERDAYTASK));
            break;
    }
}

void LogicCalcControl::S_GET_KOHAMSKIN(bool bFirst) {
    if (bFirst) {
        // Three values are in use: empty while the fetch runs, true for a coat that is ready,
        // false for a failure. It is emptied before the start, because the routine may finish
        // without waiting and its answer must not be erased.
        m_koham_skin_done.reset();
        StartRoutine(KohamSkinFetch());
    }
    if (!m_koham_skin_done) return;
    if (*m_koham_skin_done)
        GoNextFrame(ST(S_KOHAM_EVENT_PRE));
    else
        GoNextFrame(ST(S_CHECK_YESTERDAYTASK));
}

void LogicCalcControl::S_KOHAM_EVENT_PRE(bool) {
    AdBannerUtil::HideBanner();
    GoNextFrame(ST(S_KOHAM_EVENT2));
}

void LogicCalcControl::S_KOHAM_EVENT2(bool bFirst) {
    // The failed kick is caught on the first call only; without the scene neither the analytics
    // event nor the rebuilding of the models follows.
    if (bFirst && !Kick(m_growthsm(), kGrowthScreen, &LogicCalcControl::m_growth_done)) {
        GoNextFrame(ST(S_CHECK_YESTERDAYTASK));
        return;
    }
    if (!m_growth_done) return;
    GoNextFrame(ST(S_Analytics));
}

void LogicCalcControl::S_Analytics(bool) {
    FirebaseAnalytics::GrowChild();
    GoNow(ST(S_REQ_RECREATE_MODEL));
}

void LogicCalcControl::S_KOHAM_EVENT_PRE1(bool) {
    AdBannerUtil::HideBanner();
    GoNextFrame(ST(S_KOHAM_EVENT1));
}

void LogicCalcControl::S_KOHAM_EVENT1(bool bFirst) {
    // Copied before the ceremony starts, so the analytics call after it has the date whatever the
    // ceremony does to the current baby's data.
    if (bFirst) m_ceremony_childdate = G::pp()->cur_koham_childdate();
    if (bFirst && !Kick(m_farewellsm(), kFarewellScreen, &LogicCalcControl::m_farewell_done)) {
        GoNextFrame(ST(S_CHECK_YESTERDAYTASK));
        return;
    }
    if (!m_farewell_done) return;
    GoNextFrame(ST(S_Analytics1));
}

void LogicCalcControl::S_Analytics1(bool) {
    FirebaseAnalytics::GrowAdult(m_ceremony_childdate);
    GoNow(ST(S_REQ_RECREATE_MODEL));
}

void LogicCalcControl::S_REQ_RECREATE_MODEL(bool) {
    // The main flow sees the signal after the callback and has the stage rebuild the models.
    G::sig_destroy = DestroyMode::destroy_hamobj;
    GoNow(ST(S_CHECK_YESTERDAYTASK));
}

void LogicCalcControl::S_HEALTH_ERR(bool bFirst) {
    if (bFirst) {
        m_errdone = false;
        UIUtil::ShowMsgwin(TP::Get(TID::ke_healtherr), RaiseFlag(this, &LogicCalcControl::m_errdone));
    }
    if (!m_errdone) return;
    GoNextFrame(ST(S_CHECK_YESTERDAYTASK));
}

void LogicCalcControl::S_CHECK_YESTERDAYTASK(bool) {
    // The short road and every end of the full one meet here, so yesterday's missions are settled
    // on each run that does not begin with a stored end.
    if (G::mission().HasYesterdayItems())
        GoNextFrame(ST(S_CHECK_UNRECEIVED1));
    else
        GoNextFrame(ST(S_IF_FIRSTPLAY));
}

void LogicCalcControl::S_CHECK_UNRECEIVED1(bool) {
    if (G::mission().HasUnreceivedItemsYesterday())
        GoNextFrame(ST(S_MSG_UNRECEIVED));
    else
        GoNextFrame(ST(S_GET_AND_CLEAR1));
}

void LogicCalcControl::S_MSG_UNRECEIVED(bool bFirst) {
    if (bFirst) {
        Fade::FadeInSmooth();
        m_S_MSG_UNRECEIVED = false;
        // The text is made from yesterday's items, so it must be asked for before S_GET_AND_CLEAR
        // empties them.
        UIUtil::ShowMsgwin(G::mission().GetYesterdayRewardMsg(), RaiseFlag(this, &LogicCalcControl::m_S_MSG_UNRECEIVED));
    }
    if (!m_S_MSG_UNRECEIVED) return;
    GoNextFrame(ST(S_GET_AND_CLEAR));
}

void LogicCalcControl::S_GET_AND_CLEAR(bool) {
    // The rewards are taken first and the list is cleared after; the other order would leave
    // nothing to receive.
    G::mission().ReceivedAllYesterday();
    G::mission().ClearYesterday();
    GoNextFrame(ST(S_MSG_RECIEVED));
}

void LogicCalcControl::S_MSG_RECIEVED(bool bFirst) {
    if (bFirst) {
        UIUtil::Update_home_top_values();
        // Unlike its neighbours this member is a point in time, not a flag. The window has no
        // button, so the state itself closes it when the running clock gets there.
        m_S_MSG_RECIEVED = RunningClock() + kRewardNoticeSeconds;
        UIUtil::ShowNoBtnwin(TP::Get(kRewardGotKey));
    }
    if (RunningClock() < m_S_MSG_RECIEVED) return;
    UIUtil::HideNoBtnwin();
    GoNextFrame(ST(S_IF_FIRSTPLAY));
}

void LogicCalcControl::S_GET_AND_CLEAR1(bool) {
    // The same settling for a day with nothing left to receive, without the message or the notice.
    G::mission().ReceivedAllYesterday();
    G::mission().ClearYesterday();
    GoNextFrame(ST(S_IF_FIRSTPLAY));
}

void LogicCalcControl::S_IF_FIRSTPLAY(bool) {
    // Today's first play is registered only after yesterday's items have been settled and cleared.
    G::mission().Register_1stPlay_Today();
    GoNextFrame(ST(S_CHECK_GAMEOVER2));
}

void LogicCalcControl::S_CHECK_GAMEOVER2(bool) {
    // The second look at the end of the game: the first saw only an end stored earlier, while this
    // one sees the closeness group as this run's calculation left it.
    if (LogicUtil::GetRGroup() == GAD::RGroup::group_a)
        GoNextFrame(ST(S_SHOW_ENDING));
    else
        GoNextFrame(ST(S_SET_LOCALPUSH));
}

// The reminders follow the state the calculation left.
void LogicCalcControl::S_SET_LOCALPUSH(bool) {
    LocalPushApp::SetPush(false);
    GoNextFrame(ST(S_REQCB));
}

void LogicCalcControl::S_SET_LOCALPUSH1(bool) {
    // The same reminders as on the normal road, set once the ending screen has closed; both roads
    // then answer the request.
    LocalPushApp::SetPush(false);
    GoNextFrame(ST(S_REQCB));
}

void LogicCalcControl::S_Analtics1(bool) {
    FirebaseAnalytics::Gameover();
    GoNow(ST(S_SHOW_ENDING));
}

void LogicCalcControl::S_SHOW_ENDING(bool bFirst) {
    if (bFirst) {
        G::current_ui_push(kEndingScreen);
        // Without the screen there is nothing to wait for.
        if (!Kick(m_uiendingsm(), kEndingScreen, &LogicCalcControl::m_bEnding_done)) m_bEnding_done = true;
    }
    if (!m_bEnding_done) return;
    GoNextFrame(ST(S_SET_LOCALPUSH1));
}

void LogicCalcControl::S_REQCB(bool) {
    // Cleared before the call, so a request written from inside the callback is kept.
    if (auto cb = std::exchange(m_reqcb, nullptr)) cb();
    GoNextFrame(ST(S_END_CALC));
}

void LogicCalcControl::S_END_CALC(bool) { GoNextFrame(ST(S_BACKTO_REQ)); }
// Leads back to S_WAITREQ rather than S_INIT, which would clear a request written during the
// callback.
void LogicCalcControl::S_BACKTO_REQ(bool) { GoNextFrame(ST(S_WAITREQ)); }
void LogicCalcControl::S_END(bool) {}
