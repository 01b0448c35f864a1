/*
 * Exercises the calculation that turns a player's time away, the calendar day, closeness and
 * mission records into coins, droppings, a report, new-arrival pages, an ending or a tutorial. A
 * test prepares stored state, calls the fixture's Run, and reads from its RunLog which states were
 * entered, which windows opened, how often prefs were saved and how the overlay faded. Two routes
 * recur: a quiet one without any cover, and a full one that covers the screen and passes through
 * S_SAVE. Cases in a table share one world, so state left by one case matters to the next.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "behaviour/AnimalEventControl.h"
#include "tests/model/LogicCalcWorld.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

using KOHAMEVENT = LogicCalcControl::KOHAMEVENT;
using RGroup = GAD::RGroup;

// Closeness values that the cases feed in to land in a given relation group. In the report cases,
// for example, kGroup04 reaches level 11 while kGroup03 stays at level 1.
constexpr int kGroupB = -5999;
constexpr int kGroup03 = 0;
constexpr int kGroup04 = 1594;
constexpr int kGroup06 = 44259;

// The frames in which the overlay was between covered and clear, and whether it only fell.
struct FadeSteps {
    int frames = 0;
    bool falling = true;
};
// Skips the leading frames that are fully covered or fully clear, then counts from the first
// partial value through the first zero. The samples 1, 0.5, 0 give two frames. An empty list gives
// zero frames with falling still true, so callers need to check the count as well.
FadeSteps Clearing(const std::vector<float>& alphas) {
    FadeSteps out;
    float last = 1.0f;
    bool started = false;
    for (float a : alphas) {
        if (!started && a > 0.0f && a < 1.0f) started = true;
        if (!started) continue;
        ++out.frames;
        // Equal values count as not falling, so a fade that stalls for one frame is caught too.
        if (a >= last) out.falling = false;
        last = a;
        if (a == 0.0f) break;
    }
    return out;
}

}  // namespace

class LogicCalcControlTest : public LogicCalcWorld {};

TEST_F(LogicCalcControlTest, PublishesItselfAndWaitsForARequest) {
    EXPECT_EQ(LogicCalcControl::V, calc);
    EXPECT_EQ(std::string(calc->m_curfunc.name), "S_WAITREQ");
    EXPECT_EQ(LogicCalcControl::m_uireposm(), report);
    EXPECT_EQ(LogicCalcControl::m_uiendingsm(), ending);
    EXPECT_EQ(LogicCalcControl::m_uinewarrivalsm(), arrival);
    EXPECT_EQ(LogicCalcControl::m_growthsm(), growth);
    EXPECT_EQ(LogicCalcControl::m_farewellsm(), farewell);
    // The accessor follows the registration: a revoked screen reads as null, and the logic goes on
    // waiting undisturbed.
    MainEventMachine::Revoke(LogicCalcControl::kGrowthScreen);
    EXPECT_EQ(LogicCalcControl::m_growthsm(), nullptr);
    Step(5);
    EXPECT_EQ(std::string(calc->m_curfunc.name), "S_WAITREQ");
    engine::Component::Destroy(calc);
    Step();
    EXPECT_EQ(LogicCalcControl::V, nullptr);
}

TEST_F(LogicCalcControlTest, RunGivesUpWithUnexpectedBecauseTheChainNeverEnds) {
    calc->m_reqcb = [] {};
    try {
        // This is the controller's own Run, not the fixture's helper of the same name. The state
        // chain goes back to waiting instead of finishing, so the call can only leave by throwing.
        calc->Run();
        FAIL() << "Run returned";
    } catch (const std::runtime_error& e) {
        // The text is compared so that some other runtime_error does not pass for the expected
        // one.
        EXPECT_STREQ(e.what(), "Unexpected.");
    }
}

TEST_F(LogicCalcControlTest, TheQuietRouteOnlyRefreshesTheHeaderAndHandlesTheMissions) {
    struct Case {
        const char* name;
        bool firstPlayRecorded;
        int saves;
    };
    const std::vector<Case> cases = {{"first play recorded already", true, 0}, {"first play of the day", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        G::mission().Clear();
        // With today's play already recorded the run has nothing to write and saves zero times;
        // otherwise registering it costs the one expected save.
        if (c.firstPlayRecorded) G::mission().Register(GAD::ITID::item_mission_play_d);
        // The last argument marks the reward as already paid, so the record is removed without a
        // window or coins.
        G::mission().Register(Yesterday(GAD::ITID::item_mission_fureai, 50, true));
        AwayHours(0.5);
        const std::string marks = SettingsSaves::TOILETSINPOS() ? "set" : "none";

        const RunLog log = Run();
        EXPECT_EQ(log.callbacks, 1);
        EXPECT_EQ(log.MaxFade(), 0.0f);
        EXPECT_EQ(log.saves, c.saves);
        EXPECT_FALSE(log.Entered("S_SAVE"));
        EXPECT_EQ(log.marks.back(), 0);
        EXPECT_EQ(log.reportKicks, 0);
        EXPECT_TRUE(log.windows.empty());
        EXPECT_EQ(HeaderMoney(), "100");
        EXPECT_EQ(pp.coin(), 100);
        // Yesterday's paid record went; today's first play is there.
        EXPECT_EQ(G::mission().Size(), 1);
        EXPECT_TRUE(G::mission().Is_archived_mission(GAD::ITID::item_mission_play_d));
        // Even the quiet route moves the stamp to now, so the same absence is not counted again by
        // the next run.
        EXPECT_EQ(SettingsSaves::LATESTTIMESTAMP(), kNow);
        EXPECT_FALSE(calc->m_reqcb);
    }
}

TEST_F(LogicCalcControlTest, ANewDayGivesThePresentAndTakesTheFullRouteWithoutAReport) {
    // The start date is stored in local time, so it is derived from localnow and not from the
    // universal clock.
    SettingsSaves::set_LATEST_GAMESTART_W_PRESENT(GameTime::localnow().AddDays(-1));
    AwayHours(0.5);
    const RunLog log = Run();
    EXPECT_EQ(log.callbacks, 1);
    // The purse starts at 100 and the present adds 20.
    EXPECT_EQ(pp.coin(), 120);
    EXPECT_EQ(calc->m_bonus, 20);
    // Covered at once, then cleared in eight frame steps; the 3D view stays covered.
    EXPECT_EQ(log.MaxFade(), 0.875f);
    // One step is 1/8, so the highest alpha seen is 1 - 0.125 = 0.875, and the eighth counted
    // frame reaches 0.
    const FadeSteps steps = Clearing(log.fade);
    EXPECT_EQ(steps.frames, 8);
    EXPECT_TRUE(steps.falling);
    EXPECT_EQ(log.fade3d.back(), 1.0f);
    EXPECT_GE(log.saves, 1);
    EXPECT_TRUE(log.Entered("S_SAVE"));
    // Half a second after the save: entered, 15 frames of waiting, done in the 16th.
    EXPECT_EQ(log.FramesIn("S_WAIT12"), 17);
    EXPECT_TRUE(log.Entered("S_ADD_TOILET"));
    // The present alone does not open the report: half an hour is below the one-hour threshold,
    // and no level was gained.
    EXPECT_EQ(log.reportKicks, 0);
    EXPECT_EQ(HeaderMoney(), "120");
}

TEST_F(LogicCalcControlTest, OneHourAwayIsTheThresholdOfThePenaltyAndTheReport) {
    struct Case {
        double hours;
        bool penalty;
    };
    // The threshold is inclusive: 1.0 hour brings the penalty, 0.99 does not. Each run moves the
    // stamp to now, so the time away is set afresh for every case.
    for (const Case& c : std::vector<Case>{{1.0, true}, {0.99, false}, {0.5, false}, {2.5, true}}) {
        SCOPED_TRACE(c.hours);
        AwayHours(c.hours);
        const RunLog log = Run();
        EXPECT_EQ(log.callbacks, 1);
        EXPECT_EQ(calc->m_leave_pp.has_value(), c.penalty);
        EXPECT_EQ(log.reportKicks, c.penalty ? 1 : 0);
        // On the same day and with nothing else due, the penalty alone decides whether the full
        // route is taken.
        EXPECT_EQ(log.Entered("S_SAVE"), c.penalty);
        EXPECT_FLOAT_EQ(calc->m_lh, static_cast<float>(c.hours));
    }
}

TEST_F(LogicCalcControlTest, DroppingsAreAddedOneAtATimeUpToTheirCount) {
    struct Case {
        double hours;
        int before;
        int after;
    };
    // The figures fit one dropping for each three full hours: 7 hours add two and 2 hours add
    // none, while 40 hours would give 13 but stop at 10.
    for (const Case& c : std::vector<Case>{{7.0, 2, 4}, {40.0, 0, 10}, {2.0, 3, 3}}) {
        SCOPED_TRACE(c.hours);
        pp.set_toiletnum(c.before);
        std::vector<int> saved;
        // The saved positions have to match toiletnum, or the run would start with a count that
        // disagrees with the marks in the cage.
        for (int i = 0; i < c.before; ++i) saved.push_back(i);
        SettingsSaves::set_TOILETSINPOS(c.before ? std::optional<std::vector<int>>(saved) : std::nullopt);
        AwayHours(c.hours);
        const RunLog log = Run();
        EXPECT_EQ(log.callbacks, 1);
        EXPECT_EQ(pp.toiletnum(), c.after);
        EXPECT_EQ(ToiletControl::GetSaveNum(), c.after);
        // One mark more at a time, each in a later frame than the one before.
        int steps = 0;
        for (size_t i = 1; i < log.marks.size(); ++i) {
            EXPECT_LE(log.marks[i] - log.marks[i - 1], 1);
            steps += log.marks[i] - log.marks[i - 1];
        }
        // The differences add up to the last count minus the first. For 7 hours that is 4 - 2 = 2,
        // whatever the number of frames between the marks.
        EXPECT_EQ(steps, c.after - c.before);
        EXPECT_TRUE(warnings.empty());
    }
}

TEST_F(LogicCalcControlTest, AFullCageEndsTheDroppingsWithTheWarningAndTheRunGoesOn) {
    // The cage is cut down to two places, and the two droppings set below already fill it.
    toilet->m_poslist = ToiletControl::ReadPositions("[inf]\nsize=2\n[pos]\na0=0,0,0\na1=1,0,1\n");
    ASSERT_EQ(toilet->m_poslist.size(), 2u);
    pp.set_toiletnum(2);
    AwayHours(10.0);  // three more due: five in all
    const RunLog log = Run();
    EXPECT_EQ(pp.toiletnum(), 5);
    // The two counts part here: toiletnum holds all five that are due, while the saved positions
    // hold only the two that found a place.
    EXPECT_EQ(ToiletControl::GetSaveNum(), 2);
    // Three droppings lack a place but one warning is logged, because adding stops at the first
    // failure.
    EXPECT_EQ(warnings, std::vector<std::string>{ToiletControl::kNoMorePosition});
    EXPECT_EQ(log.callbacks, 1);
    EXPECT_EQ(log.reportKicks, 1);
}

TEST_F(LogicCalcControlTest, AnEndedLifeShowsOnlyTheEndingAndChangesNothing) {
    pp.set_enddays(30);
    pp.set_endts(kNow.AddDays(-2));
    // Three days since the last start and 50 hours away would otherwise bring a present, a penalty
    // and a report, so their absence shows that the ended life takes precedence.
    SettingsSaves::set_LATEST_GAMESTART_W_PRESENT(GameTime::localnow().AddDays(-3));
    AwayHours(50.0);
    const auto before = PlayerPrefsUtil::table();
    const RunLog log = Run();
    EXPECT_EQ(log.callbacks, 1);
    EXPECT_EQ(log.endingKicks, 1);
    EXPECT_TRUE(log.endingBeforeCallback);
    // The whole table is compared, so not even the time stamp may move once the life has ended.
    EXPECT_EQ(PlayerPrefsUtil::table(), before);
    EXPECT_EQ(log.saves, 0);
    EXPECT_EQ(log.reportKicks, 0);
    EXPECT_EQ(FirebaseAnalytics::lines(), std::deque<std::string>{"__fbanalytics__ =gameover"});
}

TEST_F(LogicCalcControlTest, TheRouteRules) {
    struct Case {
        const char* name;
        std::function<void()> given;
        bool full;
        bool ending;
    };
    // The loop restores neither closeness nor the stored new-arrival group, so the run-away case,
    // which changes both, belongs at the end.
    const std::vector<Case> cases = {
        {"nothing due", [] {}, false, false},
        {"forced", [this] { calc->m_force_ai = true; }, true, false},
        {"growth step waiting", [] { G::set_kohamu_event_status(false); }, true, false},
        {"growth step recorded", [] { G::set_kohamu_event_status(true); }, false, false},
        // A raw closeness below the clamp: only the relation group says the hamster ran away.
        // The stored new-arrival group keeps the best-group read from writing it back.
        {"run away",
         [] {
             PlayerPrefsUtil::SetInt(SettingsSaves::CLOSENESS_KEY, -7000);
             SettingsSaves::set_LATEST_NEW_ARRIVAL_EVENT_GROUP(RGroup::group_08);
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.given();
        const RunLog log = Run();
        EXPECT_EQ(log.callbacks, 1);
        EXPECT_EQ(log.Entered("S_SAVE"), c.full);
        EXPECT_EQ(log.MaxFade() > 0.0f, c.full);
        EXPECT_EQ(log.endingKicks, c.ending ? 1 : 0);
        EXPECT_EQ(log.endingBeforeCallback, c.ending);
        EXPECT_EQ(log.reportKicks, 0);
        // The force flag lasts for one run only; the run clears it, and a test that wants the full
        // route again has to set it again.
        EXPECT_FALSE(calc->m_force_ai);
        // An empty status means that no growth step is known. Without this reset, the false or
        // true of one case would steer the next.
        G::set_kohamu_event_status(std::nullopt);
    }
}

TEST_F(LogicCalcControlTest, ThePenaltyNeverReachesTheRunAwayGroupByItself) {
    SetCloseness(kGroupB);
    AwayHours(30.0);
    const RunLog log = Run();
    // Thirty hours would push closeness below its minimum, but the setter's range holds it at
    // kClosenessMin. That value still lies in group_b, so the penalty cannot bring on the ending.
    EXPECT_EQ(pp.closeness(), PP::kClosenessMin);
    EXPECT_EQ(LogicUtil::GetRGroup(), RGroup::group_b);
    EXPECT_EQ(log.endingKicks, 0);
    EXPECT_EQ(log.reportKicks, 1);
}

TEST_F(LogicCalcControlTest, TheReportShowsTheLevelTheGainAndThePresent) {
    struct Case {
        const char* name;
        int closeness;
        int storedLevel;
        bool newDay;
        double hours;
        int level, diff, coin;
        bool report;
    };
    // The gain is the new level minus the stored one: 11 - 1 = 10 and 11 - 3 = 8. A stored level
    // of 5 is kept when closeness would give less, so the gain is 0 and no report opens.
    const std::vector<Case> cases = {
        {"level-up on a new day", kGroup04, 1, true, 0.5, 11, 10, 20, true},
        {"level-up, same day", kGroup04, 3, false, 0.5, 11, 8, 0, true},
        {"an hour away, no gain", kGroup03, 1, false, 1.0, 1, 0, 0, true},
        {"lower closeness keeps the level", kGroup03, 5, false, 0.5, 5, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FirebaseAnalytics::ClearLines();
        pp.set_closeness(c.closeness);
        pp.set_closenessLevel(c.storedLevel);
        // With the tutorial status set, a closeness in group_04 does not start the cafe tutorial
        // in the middle of these runs.
        G::set_tutoadv_cafe_status(true);
        SettingsSaves::set_LATEST_GAMESTART_W_PRESENT(GameTime::localnow().AddDays(c.newDay ? -1 : 0));
        AwayHours(c.hours);
        // The level-up hook has its level when the report opens.
        std::optional<std::optional<int>> levelAtReport;
        // The outer optional tells whether the report has opened yet, the inner one what level the
        // hook had at that moment. Only the first frame with a pending callback is kept, so a hook
        // called later would show as a mismatch.
        onFrame = [&](RunLog&) {
            if (report->m_kickcb && !levelAtReport) levelAtReport = FirebaseAnalytics::last_level();
        };
        const RunLog log = Run();
        // The callback holds references to locals of this loop pass, so it must be gone before
        // they are.
        onFrame = nullptr;
        EXPECT_EQ(log.callbacks, 1);
        EXPECT_EQ(pp.closenessLevel(), c.level);
        EXPECT_EQ(log.reportKicks, c.report ? 1 : 0);
        if (!c.report) continue;
        EXPECT_EQ(report->m_level, c.level);
        EXPECT_EQ(report->m_diff, c.diff);
        EXPECT_EQ(report->m_diff_coin, c.coin);
        EXPECT_FALSE(report->m_hasNewAlbum);
        // The hook receives a level only when one was gained; a report opened by time away alone
        // leaves it empty.
        const std::optional<int> hooked = c.diff > 0 ? std::optional<int>(c.level) : std::nullopt;
        EXPECT_EQ(FirebaseAnalytics::last_level(), hooked);
        EXPECT_EQ(levelAtReport, std::optional<std::optional<int>>(hooked));
    }
}

TEST_F(LogicCalcControlTest, TheDailyPresentComparesTheWholeLocalDate) {
    struct Case {
        const char* name;
        int offsetHours;
        DateTime stored;  // local
        DateTime now;     // universal
        bool present;
    };
    using D = DateTime;
    const auto utc = DateTimeKind::Utc;
    // Each row defeats a shortcut. 5 March and 5 April share the day number, and MinValue is
    // itself a 1st, so comparing days of the month would miss both. With the nine-hour offset,
    // 15:10 UTC on 1 January is 00:10 on 2 January, a new local day although the universal date
    // has not changed.
    const std::vector<Case> cases = {
        {"same day of a later month", 0, D(2024, 3, 5, 10, 0, 0), D(2024, 4, 5, 9, 0, 0, utc), true},
        {"later the same day", 0, D(2024, 3, 5, 8, 0, 0), D(2024, 3, 5, 23, 59, 0, utc), false},
        {"just after midnight", 0, D(2024, 3, 5, 23, 59, 0), D(2024, 3, 6, 0, 1, 0, utc), true},
        {"a new player on the 1st", 0, D::MinValue(), D(2024, 6, 1, 12, 0, 0, utc), true},
        {"the local day turned first", 9, D(2024, 1, 1, 23, 30, 0), D(2024, 1, 1, 15, 10, 0, utc), true},
        {"same local day", 9, D(2024, 1, 2, 0, 5, 0), D(2024, 1, 1, 15, 10, 0, utc), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameTime::set_timezone(TimeSpan::FromHours(c.offsetHours));
        DateTime::SetNowOverride(c.now);
        // Ten minutes away stays under the one-hour threshold, so no penalty mixes with the
        // present.
        SettingsSaves::set_LATESTTIMESTAMP(c.now.AddMinutes(-10));
        // A new player has no stored start, so the key is removed instead of being written with
        // MinValue.
        if (c.stored == D::MinValue())
            PlayerPrefsUtil::DeleteKey(SettingsSaves::LATEST_GAMESTART_W_PRESENT_KEY);
        else
            SettingsSaves::set_LATEST_GAMESTART_W_PRESENT(c.stored);
        pp.set_coin(100);
        G::mission().Clear();
        G::mission().Register(GAD::ITID::item_mission_play_d);

        RunLog log = Run();
        EXPECT_EQ(log.callbacks, 1);
        EXPECT_EQ(pp.coin(), c.present ? 120 : 100);
        EXPECT_EQ(calc->m_daybonus_pp.has_value(), c.present);
        EXPECT_EQ(SettingsSaves::LATEST_GAMESTART_W_PRESENT(), GameTime::localnow());
        // The second run of that day grants nothing.
        log = Run();
        EXPECT_EQ(pp.coin(), c.present ? 120 : 100);
        // The bonus fields describe the latest run only, so the second run has to empty what the
        // first one filled.
        EXPECT_FALSE(calc->m_daybonus_pp.has_value());
        EXPECT_FALSE(calc->m_m2.has_value());
    }
}

TEST_F(LogicCalcControlTest, ANewAlbumEventComesOnlyWithThePresentAndOpensTheReport) {
    engine::Node::Create("EventPlayer")->AddComponent<AnimalEventControl>();
    // This frame lets the event component start before the first run needs it.
    Step();
    struct Case {
        const char* name;
        int closeness;
        bool newDay;
        bool chosen;
    };
    const std::vector<Case> cases = {
        {"group_03 on a new day", kGroup03, true, true},
        {"group_03, same day", kGroup03, false, false},
        {"group_b on a new day", kGroupB, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCloseness(c.closeness);
        // Clearing matters between cases: a newalbum record left by the first would make the
        // second look as if an event had been chosen.
        G::mission().Clear();
        G::mission().Register(GAD::ITID::item_mission_play_d);
        SettingsSaves::set_LATEST_GAMESTART_W_PRESENT(GameTime::localnow().AddDays(c.newDay ? -1 : 0));
        AwayHours(0.5);
        const RunLog log = Run();
        EXPECT_EQ(log.callbacks, 1);
        EXPECT_EQ(calc->m_m2.has_value(), c.chosen);
        // Half an hour is too short for a report of its own, so here the new album is what opens
        // it.
        EXPECT_EQ(log.reportKicks, c.chosen ? 1 : 0);
        EXPECT_EQ(G::mission().Is_archived_mission(GAD::ITID::item_mission_newalbum), c.chosen);
        if (c.chosen) {
            EXPECT_TRUE(report->m_hasNewAlbum);
        }
    }
}

TEST_F(LogicCalcControlTest, NewArrivalPagesComeOneGroupAtATimeEachSavedBeforeTheNext) {
    struct Case {
        const char* name;
        RGroup stored;
        std::vector<RGroup> shown;
    };
    // Closeness stands at group_06 throughout, so pages run from the group after the stored one up
    // to 06. A stored group equal to that or beyond it, such as group_08, gives none.
    const std::vector<Case> cases = {
        {"three groups behind", RGroup::group_03, {RGroup::group_04, RGroup::group_05, RGroup::group_06}},
        {"up to date", RGroup::group_06, {}},
        {"past the last group with pages", RGroup::group_08, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefsUtil::DeleteKey(SettingsSaves::LATEST_NEW_ARRIVAL_EVENT_GROUP_KEY);
        SettingsSaves::set_LATEST_NEW_ARRIVAL_EVENT_GROUP(c.stored);
        SetCloseness(kGroup06);
        // A set status keeps the cafe tutorial out of the run, since group_06 would otherwise
        // qualify for it.
        G::set_tutoadv_cafe_status(true);
        calc->m_force_ai = true;
        shownGroups.clear();
        // When each page is asked for: the group stored so far and the saves so far.
        std::vector<RGroup> storedAtPage;
        std::vector<int> savesAtPage;
        bool asked = false;
        onFrame = [&](RunLog&) {
            const bool now = static_cast<bool>(arrival->m_kickcb);
            // The kick callback stays pending while a page is open, so only the frame in which it
            // appears is taken as a new request.
            if (now && !asked) {
                storedAtPage.push_back(SettingsSaves::LATEST_NEW_ARRIVAL_EVENT_GROUP());
                savesAtPage.push_back(PlayerPrefsUtil::saveCount());
            }
            asked = now;
        };
        const RunLog log = Run();
        onFrame = nullptr;
        EXPECT_EQ(log.callbacks, 1);
        EXPECT_EQ(shownGroups, c.shown);
        ASSERT_EQ(storedAtPage.size(), c.shown.size());
        for (size_t i = 0; i < storedAtPage.size(); ++i) {
            // While page i opens, storage still names the group before it: 03 when 04 is shown, 04
            // when 05 is shown. The sum relies on the group values being consecutive.
            EXPECT_EQ(static_cast<int>(storedAtPage[i]), static_cast<int>(c.stored) + static_cast<int>(i));
            if (i > 0) {
                // A higher save count at each later page proves that the previous group was
                // written out first, so a run cut short does not lose the progress made.
                EXPECT_GT(savesAtPage[i], savesAtPage[i - 1]);
            }
        }
        const RGroup last = c.shown.empty() ? c.stored : c.shown.back();
        EXPECT_EQ(SettingsSaves::LATEST_NEW_ARRIVAL_EVENT_GROUP(), last);
    }
}

TEST_F(LogicCalcControlTest, TheCafeTutorialStartsOnceFromGroup04AndSkipsTheOnlineSteps) {
    struct Case {
        const char* name;
        int closeness;
        bool starts;
    };
    for (const Case& c : std::vector<Case>{{"group_04", kGroup04, true}, {"group_03", kGroup03, false}}) {
        SCOPED_TRACE(c.name);
        // The tutorial's status and modes are global and outlast a run, so each case puts all
        // three back to their starting values.
        G::set_tutoadv_cafe_status(std::nullopt);
        G::tutoadv_mode = TutoAdvMode::none;
        G::tutoadv_disable_home_key = false;
        SetCloseness(c.closeness);
        // Storing group_08 leaves no new-arrival page due, so nothing else opens before the
        // tutorial.
        SettingsSaves::set_LATEST_NEW_ARRIVAL_EVENT_GROUP(RGroup::group_08);
        calc->m_force_ai = true;
        RunLog log = Run();
        EXPECT_EQ(log.callbacks, 1);
        EXPECT_EQ(log.tutoRequests, c.starts ? 1 : 0);
        EXPECT_EQ(G::tutoadv_cafe_status(), c.starts ? std::optional<bool>(false) : std::nullopt);
        EXPECT_EQ(G::tutoadv_mode, c.starts ? TutoAdvMode::GO_CAFE_FROM_HOME : TutoAdvMode::none);
        EXPECT_EQ(G::tutoadv_disable_home_key, c.starts);
        // Starting the tutorial and checking the network exclude each other within one run.
        EXPECT_EQ(log.Entered("S_CHECK_NET_ALIVE"), !c.starts);
        if (c.starts) {
            EXPECT_EQ(tuto->m_shown_mode, TutoAdvMode::GO_CAFE_FROM_HOME);
        }
        // The next run finds the status set and checks the network instead.
        calc->m_force_ai = true;
        log = Run();
        EXPECT_EQ(log.tutoRequests, 0);
        EXPECT_TRUE(log.Entered("S_CHECK_NET_ALIVE"));
    }
}

TEST_F(LogicCalcControlTest, WithoutItsDialogTheCafeTutorialIsTakenBackAndTheHomeKeysStayFree) {
    TutoAdvControl::V = nullptr;  // a program that made no dialog
    G::set_tutoadv_cafe_status(std::nullopt);
    SetCloseness(kGroup04);
    SettingsSaves::set_LATEST_NEW_ARRIVAL_EVENT_GROUP(RGroup::group_08);
    calc->m_force_ai = true;
    RunLog log = Run();
    EXPECT_EQ(log.callbacks, 1);
    EXPECT_EQ(log.tutoRequests, 0);
    // Taking the status back to empty keeps the start available; had it stayed at false, the later
    // run would skip the tutorial.
    EXPECT_EQ(G::tutoadv_cafe_status(), std::nullopt);
    EXPECT_EQ(G::tutoadv_mode, TutoAdvMode::none);
    // A lock left on here would have no dialog to release it.
    EXPECT_FALSE(G::tutoadv_disable_home_key);
    // With the dialog back, the next return starts the tutorial.
    TutoAdvControl::V = tuto;
    calc->m_force_ai = true;
    log = Run();
    EXPECT_EQ(log.tutoRequests, 1);
    EXPECT_EQ(G::tutoadv_cafe_status(), std::optional<bool>(false));
    EXPECT_TRUE(G::tutoadv_disable_home_key);
}

TEST_F(LogicCalcControlTest, YesterdaysRewardsArePaidOnBothRoutes) {
    struct Case {
        const char* name;
        bool full;
        bool paid;
    };
    const std::vector<Case> cases = {
        {"quiet, all paid", false, true},
        {"quiet, unpaid", false, false},
        {"full, all paid", true, true},
        {"full, unpaid", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        G::mission().Clear();
        G::mission().Register(Yesterday(GAD::ITID::item_mission_fureai, 50, c.paid));
        // The text is fetched before the run, because the run removes yesterday's records.
        const std::string msg = G::mission().GetYesterdayRewardMsg();
        pp.set_coin(100);
        calc->m_force_ai = c.full;
        // The window comes before the payout, the payout before the notice.
        std::optional<int> coinAtWindow, coinAtNotice;
        onFrame = [&](RunLog&) {
            engine::Node* panel = MsgPanel();
            if (!panel || !panel->activeSelf()) return;
            // The reward window has a close button and the notice has none, which tells the two
            // uses of the same panel apart. Only the first sighting of each is kept: 100 coins at
            // the window, 150 at the notice.
            std::optional<int>& at = MsgCloseShown() ? coinAtWindow : coinAtNotice;
            if (!at) at = pp.coin();
        };
        const RunLog log = Run();
        onFrame = nullptr;
        EXPECT_EQ(log.callbacks, 1);
        // Already paid rewards leave the purse at 100; an unpaid one adds its 50 exactly once.
        EXPECT_EQ(pp.coin(), c.paid ? 100 : 150);
        EXPECT_EQ(coinAtWindow, c.paid ? std::nullopt : std::optional<int>(100));
        EXPECT_EQ(coinAtNotice, c.paid ? std::nullopt : std::optional<int>(150));
        EXPECT_FALSE(G::mission().HasYesterdayItems());
        EXPECT_TRUE(G::mission().Is_archived_mission(GAD::ITID::item_mission_play_d));
        if (c.paid) {
            EXPECT_TRUE(log.windows.empty());
            EXPECT_TRUE(log.notices.empty());
            continue;
        }
        EXPECT_EQ(log.windows, std::vector<std::string>{msg});
        EXPECT_EQ(log.notices, std::vector<std::string>{TP::Get("reward_yesterday_get")});
        // Two seconds at 30 frames a second.
        EXPECT_GE(log.noticeFrames, 59);
        // Two seconds are 60 frames, and the bounds allow a little for the frames in which the
        // panel opens and closes.
        EXPECT_LE(log.noticeFrames, 62);
        EXPECT_EQ(HeaderMoney(), "150");
        EXPECT_EQ(Fade::Alpha(), 0.0f);
        EXPECT_FALSE(MsgPanel()->activeSelf());
    }
}

TEST_F(LogicCalcControlTest, EachRequestIsAnsweredOnceAndASecondRunReportsNothingNew) {
    AwayHours(3.0);
    RunLog log = Run(30);
    EXPECT_EQ(log.callbacks, 1);
    EXPECT_EQ(log.reportKicks, 1);
    EXPECT_FALSE(calc->m_reqcb);
    EXPECT_EQ(std::string(calc->m_curfunc.name), "S_WAITREQ");
    // The first run moved the stamp to the pinned now, so this one sees zero hours away and has
    // neither penalty nor report.
    log = Run(30);
    EXPECT_EQ(log.callbacks, 1);
    EXPECT_EQ(log.reportKicks, 0);
    EXPECT_FALSE(calc->m_leave_pp.has_value());
    EXPECT_EQ(calc->m_lh, 0.0f);
}

TEST_F(LogicCalcControlTest, TheLeaveHoursHookWritesHoursAndDaysFromOneMinuteOn) {
    struct Case {
        double hours;
        std::deque<std::string> lines;
    };
    // Days are hours divided by 24, so 0.5 hours gives 0.0208. Fifty seconds is under the
    // one-minute limit and writes no line at all.
    const std::vector<Case> cases = {
        {0.5, {"__fbanalytics__=leavehours:0.5,leavedays:0.020833333333333332"}},
        {24.0, {"__fbanalytics__=leavehours:24,leavedays:1"}},
        {50.0 / 3600.0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hours);
        // The lines build up across runs, so they are emptied for each case.
        FirebaseAnalytics::ClearLines();
        AwayHours(c.hours);
        Run();
        EXPECT_EQ(FirebaseAnalytics::lines(), c.lines);
    }
}

TEST_F(LogicCalcControlTest, AServerThatNeverAnswersStillLetsTheRunCallBack) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.ok());
    NetAppUtil::m_server_override = server.url();
    // One-second limits let the check give up well within the five seconds that the loop below
    // allows.
    WebRequestUtil::m_connectTimeoutSec = 1.0;
    WebRequestUtil::m_timeoutSec = 1.0;
    // The network check belongs to the full route, so that route is forced.
    calc->m_force_ai = true;
    int callbacks = 0;
    calc->m_reqcb = [&] { ++callbacks; };
    const auto start = std::chrono::steady_clock::now();
    bool waitedOnTheCheck = false;
    // Network timeouts run in real time and not in frames, so the loop is bounded by a steady
    // clock instead of a frame count.
    while (callbacks == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        Step();
        // The flag latches, since the state is passed through and is no longer current when the
        // loop ends.
        waitedOnTheCheck = waitedOnTheCheck || std::string(calc->m_curfunc.name) == "S_CHECK_NET_ALIVE";
    }
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(waitedOnTheCheck);
    // An accepted connection shows that the request reached the server and was left unanswered,
    // which differs from a refused connection.
    EXPECT_TRUE(server.accepted());
    // Done without ok is how the check records a failure; the run carries on from there and still
    // calls back.
    EXPECT_TRUE(calc->m_bDone);
    EXPECT_FALSE(calc->m_bOk);
}
