/*
 * Checks when a baby becomes a child and a child an adult, which coat the baby gets, and what the
 * player sees at each step. The first tests set up a state and call check_koham or
 * define_koham_skin directly. The later ones start the whole machine with Run() and read what it
 * left behind: form, waiting status, opened screens, log lines and analytics. Everything works on
 * shared static state and a fake clock fixed at kNow, which the base fixture resets between tests.
 * Loops over cases inside one test must therefore undo the previous case themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "services/AdBannerUtil.h"
#include "tests/model/LogicCalcWorld.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

using KOHAMEVENT = LogicCalcControl::KOHAMEVENT;
using H = HAMSTERTYPE;

// Closeness values for SetCloseness, which also stores the matching level so that no level-up
// joins the run. The negative one makes health bad enough to block a due growth step.
constexpr int kGoodIcon = 0;
constexpr int kBadIcon = -5116;

class Growth : public LogicCalcWorld {
protected:
    // The base goes first because it clears the tables and makes pp the current save. The pair
    // chosen here, an albino father and a golden mother, leads to "ag_calico" in the packaged coat
    // list.
    void SetUp() override {
        LogicCalcWorld::SetUp();
        pp.set_sex(Sex::FEMALE);
        pp.set_ham_type(H::GOLDEN);
        SetSpouse(H::ALBINO);
    }
    void SetSpouse(H type) {
        pp.set_cur_koham_spous(LogicUtil::Make_spose_info(type, Sex::MALE, kNow.AddDays(-100), "", "Taro"));
    }
    // The age may be a fraction of a day. As the clock stands still at kNow, the age seen by the
    // check is this one, to the second.
    void Baby(double daysOld) {
        pp.set_cur_koham_form(KohamForm::baby);
        pp.set_cur_koham_date(kNow.AddDays(-daysOld));
    }
    // Time-stop days lengthen the wait: a child is due after 7 days plus timeStopDays, so with 30
    // it is due once 37 days have passed.
    void Child(double daysAsChild, int timeStopDays) {
        pp.set_cur_koham_form(KohamForm::child);
        pp.set_cur_koham_childdate(kNow.AddDays(-daysAsChild));
        SettingsSaves::set_TOKITOMERU_ADDDAYS(timeStopDays);
    }
    bool Logged(const std::string& line) const { return std::find(infos.begin(), infos.end(), line) != infos.end(); }
    // Matches only the start of a line, so a test can leave out values at the end.
    bool Analytics(const std::string& prefix) const {
        const auto& lines = FirebaseAnalytics::lines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
    // A content server that answers every request.
    void Reachable() {
        // The server is a member so that it keeps listening until the test is over. A second call
        // replaces it, so the override has to be set again to the new server's address.
        m_server = std::make_unique<LoopbackHttpServer>(LoopbackHttpServer::Response("200 OK", "index"));
        NetAppUtil::m_server_override = m_server->url();
    }

    std::unique_ptr<LoopbackHttpServer> m_server;
};

// One second as a fraction of a day, the unit of Baby and Child; it puts a case just past a limit.
constexpr double kSecond = 1.0 / 86400.0;

}  // namespace

TEST_F(Growth, TheGrowthCheck) {
    struct Case {
        const char* name;
        std::function<void()> given;
        KOHAMEVENT result;
        // Empty means the check left the status alone, false that a growth step is now waiting to
        // be shown. The true set after the showing comes from the full run, not from this check.
        std::optional<bool> status;
        bool saved;
    };
    // The limits are strict: exactly 3 or 37 days is not yet due, one second more is. The largest
    // int as time-stop days means never, and returns without a save. One less is still an ordinary
    // wait, but adding 7 to it leaves the int range; a wrapped, negative sum would make the
    // 9000-day child due at once.
    const std::vector<Case> cases = {
        {"no baby", [] {}, KOHAMEVENT::none, std::nullopt, false},
        {"growth item on the baby",
         [this] {
             // Bad closeness is set on purpose: growth by item goes ahead where the same closeness
             // stops a baby that is due by age.
             pp.set_cur_koham_form(KohamForm::doping_baby);
             SetCloseness(kBadIcon);
         },
         KOHAMEVENT::TO_CHILD, false, false},
        {"growth item on the child",
         [this] {
             pp.set_cur_koham_form(KohamForm::doping_child);
             SetCloseness(kBadIcon);
         },
         KOHAMEVENT::TO_ADULT, false, false},
        {"baby of exactly 3 days", [this] { Baby(3.0); }, KOHAMEVENT::none, std::nullopt, true},
        {"baby of 3 days and a second", [this] { Baby(3.0 + kSecond); }, KOHAMEVENT::TO_CHILD, false, false},
        {"due baby in bad health",
         [this] {
             Baby(3.0 + kSecond);
             SetCloseness(kBadIcon);
         },
         KOHAMEVENT::ERR_HEALTH, std::nullopt, false},
        {"child of 37 days with 30 time-stop days", [this] { Child(37.0, 30); }, KOHAMEVENT::none, std::nullopt, true},
        {"child of 37 days and a second", [this] { Child(37.0 + kSecond, 30); }, KOHAMEVENT::TO_ADULT, false, false},
        {"due child in bad health",
         [this] {
             Child(8.0, 0);
             SetCloseness(kBadIcon);
         },
         KOHAMEVENT::ERR_HEALTH, std::nullopt, false},
        {"time stopped for good", [this] { Child(9000.0, 2147483647); }, KOHAMEVENT::none, std::nullopt, false},
        {"the longest wait that ends", [this] { Child(9000.0, 2147483646); }, KOHAMEVENT::none, std::nullopt, true},
        {"ceremony put off until tomorrow",
         [this] {
             // At 20 days the child is long due, so only the postponement can hold it back.
             Child(20.0, 0);
             pp.set_cur_koham_adultceremony_postphone(true);
             SettingsSaves::set_ADULTCELEMONY_POSTONE_DATE(kNow.AddDays(1));
         },
         KOHAMEVENT::none, std::nullopt, false},
        {"ceremony put off until yesterday",
         [this] {
             // The postponed flag is still set here; a date in the past is enough to lift the
             // hold.
             Child(20.0, 0);
             pp.set_cur_koham_adultceremony_postphone(true);
             SettingsSaves::set_ADULTCELEMONY_POSTONE_DATE(kNow.AddDays(-1));
         },
         KOHAMEVENT::TO_ADULT, false, false},
        {"adult", [this] { pp.set_cur_koham_form(KohamForm::adult); }, KOHAMEVENT::none, std::nullopt, true},
        {"rapid mode: baby of 3 minutes",
         [this] {
             // Rapid mode counts minutes in place of days: 3.0 / 1440.0 is three minutes, the same
             // limit as three days.
             G::release_rapid_mode = true;
             Baby(3.0 / 1440.0);
         },
         KOHAMEVENT::none, std::nullopt, true},
        {"rapid mode: baby of 3 minutes and a second",
         [this] {
             G::release_rapid_mode = true;
             Baby(3.0 / 1440.0 + kSecond);
         },
         KOHAMEVENT::TO_CHILD, false, false},
        {"rapid mode: child of 9 minutes and a second with 2",
         [this] {
             // Time-stop days shrink to minutes as well: 7 + 2 = 9 minutes.
             G::release_rapid_mode = true;
             Child(9.0 / 1440.0 + kSecond, 2);
         },
         KOHAMEVENT::TO_ADULT, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to a neutral state before given() runs, since the cases share one save and one set
        // of statics. Dates are not reset; the cases that depend on age set their own.
        pp.set_cur_koham_form(KohamForm::none);
        pp.set_cur_koham_adultceremony_postphone(false);
        G::set_kohamu_event_status(std::nullopt);
        G::release_rapid_mode = false;
        SetCloseness(kGoodIcon);
        c.given();
        // Taken after given(), so that only saves made by the check itself count.
        const int saves0 = PlayerPrefsUtil::saveCount();
        EXPECT_EQ(LogicCalcControl::check_koham(), c.result);
        EXPECT_EQ(G::kohamu_event_status(), c.status);
        EXPECT_EQ(PlayerPrefsUtil::saveCount() > saves0, c.saved);
    }
}

// Nothing but the clock changes between the two checks, so the first one must leave the
// postponement and the child's state as they were.
TEST_F(Growth, APostponedCeremonyComesDueAfterItsDate) {
    Child(20.0, 0);
    pp.set_cur_koham_adultceremony_postphone(true);
    SettingsSaves::set_ADULTCELEMONY_POSTONE_DATE(kNow.AddDays(1));
    EXPECT_EQ(LogicCalcControl::check_koham(), KOHAMEVENT::none);
    DateTime::SetNowOverride(kNow.AddDays(1).AddSeconds(1));
    EXPECT_EQ(LogicCalcControl::check_koham(), KOHAMEVENT::TO_ADULT);
}

// The set is named by the father's letter, then the mother's: albino father and golden mother give
// "ag". A coat from a set loses folder and ending ("s/gg_one.png" gives "gg_one"), while the
// fallback to a random line keeps the ending. Blank lines are not picked, and with nothing else
// left the coat is "none".
TEST_F(Growth, TheCoatOfAGoldenBabyComesFromItsParentsSets) {
    struct Case {
        const char* name;
        Sex sex;
        H own, spouse;
        std::optional<std::vector<std::string>> lines;  // none: the packaged list
        std::set<std::string> coats;
    };
    const std::vector<Case> cases = {
        {"a mother: the partner is the father", Sex::FEMALE, H::GOLDEN, H::ALBINO, std::nullopt, {"ag_calico"}},
        {"a father: the partner is the mother", Sex::MALE, H::ALBINO, H::GOLDEN, std::nullopt, {"ag_calico"}},
        {"three coats",
         Sex::MALE,
         H::GOLDEN,
         H::GOLDEN,
         std::vector<std::string>{"s/gg_one.png", "s/gg_two.png", "s/ga_no.png", "s/gg_three.png"},
         {"gg_one", "gg_two", "gg_three"}},
        {"an empty set: a random line's file name",
         Sex::MALE,
         H::GOLDEN,
         H::ALBINO,
         std::vector<std::string>{"x/y/zz_one.png", "", "x/y/zz_two.png"},
         {"zz_one.png", "zz_two.png"}},
        {"nothing at all", Sex::MALE, H::GOLDEN, H::ALBINO, std::vector<std::string>{"", ""}, {"none"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoteSkin::m_lines = c.lines;
        pp.set_sex(c.sex);
        pp.set_ham_type(c.own);
        SetSpouse(c.spouse);
        std::set<std::string> seen;
        // The draw is random, and the coats seen must equal the expected set. If three coats are
        // equally likely, the chance that 60 draws miss one is about 3 * (2/3)^60, below one in a
        // billion.
        for (int i = 0; i < 60; ++i) {
            // Emptied each time so that the comparison below proves exactly one log line per call.
            infos.clear();
            const int saves0 = PlayerPrefsUtil::saveCount();
            LogicCalcControl::define_koham_skin();
            const std::string coat = pp.cur_koham_skin();
            seen.insert(coat);
            EXPECT_EQ(pp.latest_koham_skin(), coat);
            EXPECT_EQ(infos, std::vector<std::string>{"koham texture : " + coat});
            EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves0 + 1);
        }
        EXPECT_EQ(seen, c.coats);
    }
}

TEST_F(Growth, ADjungarianBabyTakesTheCoatTableNeverTheSets) {
    // Both lines are bait: neither may turn up as the coat.
    RemoteSkin::m_lines = std::vector<std::string>{"s/dd_one.png", "s/gg_one.png"};
    pp.set_animal_type(AnimalType::JUNGARIAN);
    pp.set_sex(Sex::MALE);
    pp.set_ham_type(H::DJAN_WHITE);
    SetSpouse(H::DJAN_NORMAL);
    LogicCalcControl::define_koham_skin();
    EXPECT_EQ(pp.cur_koham_skin(), "ham_jungarian-b2_diffuse");
    EXPECT_EQ(pp.latest_koham_skin(), "ham_jungarian-b2_diffuse");
    EXPECT_TRUE(Logged("koham texture : ham_jungarian-b2_diffuse"));
    // Changing the player's own sex swaps father and mother, so the same two coats now give a2
    // where they gave b2.
    pp.set_sex(Sex::FEMALE);
    LogicCalcControl::define_koham_skin();
    EXPECT_EQ(pp.cur_koham_skin(), "ham_jungarian-a2_diffuse");
}

TEST_F(Growth, TheBabyBecomesAChildInTheChain) {
    Reachable();
    Baby(4.0);
    // Already paid, so it brings no rewards window; it only serves to show that yesterday's
    // records are gone by the end of the run.
    G::mission().Register(Yesterday(GAD::ITID::item_mission_fureai, 0, true));
    const int hides0 = AdBannerUtil::m_hide_requests;
    bool missionsHandled = false;
    // Sends the next run the full way; after half an hour away it would otherwise take the quiet
    // route. It holds for one run, so each forced run sets it again.
    calc->m_force_ai = true;
    onFrame = [&](RunLog& log) {
        // Looks from the callback's frame on, through the three frames that Run adds after it.
        if (log.callbacks == 1 && !missionsHandled) missionsHandled = !G::mission().HasYesterdayItems();
    };
    const RunLog log = Run(3, 2000);
    EXPECT_EQ(log.callbacks, 1);
    EXPECT_EQ(calc->m_kohamu_event_done, KOHAMEVENT::TO_CHILD);
    EXPECT_EQ(pp.cur_koham_skin(), "ag_calico");
    EXPECT_TRUE(Logged("koham texture : ag_calico"));
    // Stops the test here if nothing was asked, as the next lines read the first entry.
    ASSERT_EQ(skins->m_asked.size(), 1u);
    EXPECT_EQ(skins->m_asked[0].first, RemoteSkinSaveControl::REQMODE::get_koham_skin);
    EXPECT_EQ(skins->m_asked[0].second, "ag_calico");
    EXPECT_EQ(AdBannerUtil::m_hide_requests, hides0 + 1);
    EXPECT_EQ(growthOpenings, 1);
    EXPECT_EQ(pp.cur_koham_form(), KohamForm::child);
    EXPECT_EQ(G::kohamu_event_status(), std::optional<bool>(true));
    EXPECT_TRUE(Analytics("__fbanalytics__=grow_to_child,skin:ag_calico,days="));
    EXPECT_EQ(G::sig_destroy, DestroyMode::destroy_hamobj);
    EXPECT_TRUE(missionsHandled);
    EXPECT_EQ(farewell->m_kick_count, 0);
}

// With no override at all, growth goes ahead without a server, unlike an override whose server
// cannot be reached, which holds it back.
TEST_F(Growth, WithoutContentServerTheBabyStillGrows) {
    NetAppUtil::m_server_override.reset();  // the packaged origin: empty, no network
    Baby(4.0);
    calc->m_force_ai = true;
    const RunLog log = Run(3, 2000);
    EXPECT_EQ(log.callbacks, 1);
    EXPECT_EQ(calc->m_kohamu_event_done, KOHAMEVENT::TO_CHILD);
    EXPECT_EQ(growthOpenings, 1);
    EXPECT_EQ(pp.cur_koham_form(), KohamForm::child);
}

TEST_F(Growth, AFailedFetchOrAnUnreachableServerShowsNothingAndTheNextRunTriesAgain) {
    struct Case {
        const char* name;
        bool reachable;
        std::optional<std::string> fetchError;
    };
    for (const Case& c :
         std::vector<Case>{{"fetch error", true, "coat download timed out"}, {"unreachable", false, {}}}) {
        SCOPED_TRACE(c.name);
        if (c.reachable)
            Reachable();
        else
            NetAppUtil::m_server_override = "http://127.0.0.1:1";  // nothing listens there
        skins->m_fail_with = c.fetchError;
        Baby(4.0);
        // The first case ends with the status at true, which must not carry over into the second.
        G::set_kohamu_event_status(std::nullopt);
        calc->m_force_ai = true;
        // The counter runs on through both cases, so each compares with its own start.
        const int kicks0 = growthOpenings;
        RunLog log = Run(3, 2000);
        EXPECT_EQ(log.callbacks, 1);
        EXPECT_EQ(growthOpenings, kicks0);
        // The step stays waiting, with the form still baby and nothing marked for removal, so the
        // next run can repeat it from the start.
        EXPECT_EQ(G::kohamu_event_status(), std::optional<bool>(false));
        EXPECT_EQ(pp.cur_koham_form(), KohamForm::baby);
        EXPECT_EQ(G::sig_destroy, DestroyMode::none);
        if (c.fetchError) {
            EXPECT_TRUE(Logged(*c.fetchError));
        }
        // The waiting status alone takes the next run the full way, and this time it works.
        Reachable();
        skins->m_fail_with.reset();
        log = Run(3, 2000);
        // S_SAVE is entered on the full way and not on the quiet route, so it tells the two apart.
        EXPECT_TRUE(log.Entered("S_SAVE"));
        EXPECT_EQ(growthOpenings, kicks0 + 1);
        EXPECT_EQ(pp.cur_koham_form(), KohamForm::child);
        // The successful growth asked for the hamster objects to be destroyed; left standing, that
        // would fail the next case's check for none.
        G::sig_destroy = DestroyMode::none;
    }
}

// Bad health leaves no waiting status behind. That is why the message needs a forced run each
// time, and why the last, unforced run stays quiet.
TEST_F(Growth, ADueStepInBadHealthShowsTheHealthMessageOnEveryFullRun) {
    Reachable();
    Child(8.0, 0);
    SetCloseness(kBadIcon);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        calc->m_force_ai = true;
        const RunLog log = Run(3, 2000);
        EXPECT_EQ(log.callbacks, 1);
        EXPECT_EQ(log.windows, std::vector<std::string>{TP::Get(TID::ke_healtherr)});
        EXPECT_EQ(farewell->m_kick_count, 0);
    }
    // The quiet route shows nothing.
    const RunLog quiet = Run(3, 2000);
    EXPECT_FALSE(quiet.Entered("S_SAVE"));
    EXPECT_TRUE(quiet.windows.empty());
}

// This step goes to the ceremony, here a double that counts its kicks, instead of the growth
// screen. No coat is fetched.
TEST_F(Growth, TheChildBecomesAnAdultInTheChain) {
    Reachable();
    Child(8.0, 0);
    const int hides0 = AdBannerUtil::m_hide_requests;
    calc->m_force_ai = true;
    const RunLog log = Run(3, 2000);
    EXPECT_EQ(log.callbacks, 1);
    EXPECT_EQ(calc->m_kohamu_event_done, KOHAMEVENT::TO_ADULT);
    EXPECT_EQ(AdBannerUtil::m_hide_requests, hides0 + 1);
    EXPECT_EQ(farewell->m_kick_count, 1);
    EXPECT_EQ(growthOpenings, 0);
    EXPECT_TRUE(skins->m_asked.empty());
    EXPECT_TRUE(Analytics("__fbanalytics__=grow_to_adult,days:8"));
    EXPECT_EQ(G::sig_destroy, DestroyMode::destroy_hamobj);
    EXPECT_EQ(G::kohamu_event_status(), std::optional<bool>(true));
}
