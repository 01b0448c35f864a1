// The local push notices from outside: a run of the program from the prepared save to home leaves
// the schedule of reminders in the data folder, timed from the food and water left; with the
// notices setting off it leaves none.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/FileUtil.h"
#include "engine/LocalPushPlugin.h"
#include "engine/LocalPushSchedule.h"
#include "data/GAD.h"
#include "framework/VersionInfo.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/LogicItemUtil.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ProgramWorld.h"

namespace {

class LocalPushProgram : public ProgramWorld {
protected:
    // Runs to home, stays the frames given and quits; the schedule left in the data folder.
    std::optional<engine::LocalPushSchedule::Notices> RunToHome(int framesAtHome = 30) {
        const std::string script =
            Script("wait 30\nwaitfor Image_HomeTop 1800\nwait " + std::to_string(framesAtHome) + "\n");
        before = engine::LocalPushPlugin::NowUnix();
        const ProgramResult r = RunScript(script);
        after = engine::LocalPushPlugin::NowUnix();
        EXPECT_EQ(r.exitCode, 0) << r.output;
        const auto text = engine::ReadWholeFile(m_dataDir + "/local_push.json");
        if (!text) return engine::LocalPushSchedule::Notices{};
        return engine::LocalPushSchedule::Read(*text);
    }
    // The delay of each code; each notice is titled with the hamster's name and due its delay
    // after a moment of the run.
    std::map<int, long long> Delays(const engine::LocalPushSchedule::Notices& notices) const {
        std::map<int, long long> got;
        for (const auto& [code, n] : notices) {
            got[code] = n.afterSeconds;
            EXPECT_EQ(n.title, PreparedSave::kName) << code;
            EXPECT_FALSE(n.message.empty()) << code;
            EXPECT_GE(n.dueUnix, before + n.afterSeconds) << code;
            EXPECT_LE(n.dueUnix, after + n.afterSeconds) << code;
        }
        return got;
    }
    // The prepared save with the best food and water given so that they run out in the hours
    // given, last calculated an hour ago: the run's first calculation is due at once (one within
    // 20 s of the last would wait, and the reminders with it).
    static void WriteFoodAndWaterLeft(double foodHours, double waterHours) {
        VersionInfo::CreateVersionInfo();
        PreparedSave::Write();
        const DateTime now = GameTime::now();
        PP& pp = *G::pp();
        pp.set_food(GAD::ITID::item_kiwami);
        pp.set_foodts(now.AddHours(foodHours - LogicItemUtil::geteffect_food_h(GAD::ITID::item_kiwami)));
        pp.set_hunger(LogicItemUtil::kGaugeMax);
        pp.set_water(GAD::ITID::item_kiwami_water);
        pp.set_waterts(now.AddHours(waterHours - LogicItemUtil::geteffect_water_h(GAD::ITID::item_kiwami_water)));
        pp.set_thirsty(LogicItemUtil::kGaugeMax);
        SettingsSaves::set_CALCMANPUKUTS(now.AddHours(-1));
        PlayerPrefsUtil::Save();
    }
    // The twelve reminders of an empty dish, t after the run.
    static std::map<int, long long> EmptyNotices(long long t) {
        const long long after[] = {6 * H, 12 * H, D, 2 * D, 3 * D, 5 * D, 8 * D, 14 * D, 20 * D, 40 * D, 70 * D, 100 * D};
        std::map<int, long long> out;
        for (int i = 0; i < 12; ++i) out[125 + i] = t + after[i];
        return out;
    }
    static constexpr long long H = 3600, D = 24 * H;
    // The home's start-up schedules again once the satiety clock has published the hours left.
    static constexpr int kFramesToReschedule = 300;
    long long before = 0, after = 0;
};

}  // namespace

TEST_F(LocalPushProgram, ARunToHomeLeavesTheRemindersOfAHamsterWithNothingToEat) {
    // The prepared save gives neither food nor water: t is 0, so only the empty notices are due.
    VersionInfo::CreateVersionInfo();
    PreparedSave::Write();
    const auto notices = RunToHome();
    ASSERT_TRUE(notices);
    const long long H = 3600, D = 24 * H;
    const std::map<int, long long> want = {{125, 6 * H},  {126, 12 * H}, {127, D},      {128, 2 * D},
                                           {129, 3 * D},  {130, 5 * D},  {131, 8 * D},  {132, 14 * D},
                                           {133, 20 * D}, {134, 40 * D}, {135, 70 * D}, {136, 100 * D}};
    EXPECT_EQ(Delays(*notices), want);
}

TEST_F(LocalPushProgram, FoodAndWaterLeftSetTheRemindersOfTheirTime) {
    // Food runs out in 50.5 h and water in 60.5 h: t is the shorter, cut to whole hours, 50 h.
    WriteFoodAndWaterLeft(50.5, 60.5);
    const auto notices = RunToHome(kFramesToReschedule);
    ASSERT_TRUE(notices);
    // 120 and 121 come before t, 122 and 123 would not; 124 is t itself, 125-136 follow it.
    std::map<int, long long> want = EmptyNotices(50 * H);
    want.insert({{120, D}, {121, 2 * D}, {124, 50 * H}});
    EXPECT_EQ(Delays(*notices), want);
}

TEST_F(LocalPushProgram, WaterRunningOutFirstAfterFourDaysSetsEveryReminderBeforeIt) {
    WriteFoodAndWaterLeft(119.5, 100.5);
    const auto notices = RunToHome(kFramesToReschedule);
    ASSERT_TRUE(notices);
    std::map<int, long long> want = EmptyNotices(100 * H);
    want.insert({{120, D}, {121, 2 * D}, {122, 3 * D}, {123, 4 * D}, {124, 100 * H}});
    EXPECT_EQ(Delays(*notices), want);
}

TEST_F(LocalPushProgram, WithTheNoticesSettingOffTheRunSchedulesNone) {
    VersionInfo::CreateVersionInfo();
    PreparedSave::Write({{SettingsSaves::NOTIFICATION_ENABLE_KEY, "0"}});
    const auto notices = RunToHome();
    ASSERT_TRUE(notices);
    EXPECT_TRUE(notices->empty());
}
