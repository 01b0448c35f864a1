// The local push notices from outside: a run of the program from the prepared save to home leaves
// the schedule of reminders in the data folder; with the notices setting off it leaves none.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/FileUtil.h"
#include "engine/LocalPushPlugin.h"
#include "engine/LocalPushSchedule.h"
#include "framework/VersionInfo.h"
#include "model/SettingsSaves.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ProgramWorld.h"

namespace {

class LocalPushProgram : public ProgramWorld {
protected:
    std::optional<engine::LocalPushSchedule::Notices> RunToHome() {
        const std::string script = Script("wait 30\nwaitfor Image_HomeTop 1800\nwait 30\n");
        before = engine::LocalPushPlugin::NowUnix();
        const ProgramResult r = RunScript(script);
        after = engine::LocalPushPlugin::NowUnix();
        EXPECT_EQ(r.exitCode, 0) << r.output;
        const auto text = engine::ReadWholeFile(m_dataDir + "/local_push.json");
        if (!text) return engine::LocalPushSchedule::Notices{};
        return engine::LocalPushSchedule::Read(*text);
    }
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
    std::map<int, long long> got;
    for (const auto& [code, n] : *notices) {
        got[code] = n.afterSeconds;
        EXPECT_EQ(n.title, PreparedSave::kName) << code;
        EXPECT_FALSE(n.message.empty()) << code;
        EXPECT_GE(n.dueUnix, before + n.afterSeconds) << code;
        EXPECT_LE(n.dueUnix, after + n.afterSeconds) << code;
    }
    EXPECT_EQ(got, want);
}

TEST_F(LocalPushProgram, WithTheNoticesSettingOffTheRunSchedulesNone) {
    VersionInfo::CreateVersionInfo();
    PreparedSave::Write({{SettingsSaves::NOTIFICATION_ENABLE_KEY, "0"}});
    const auto notices = RunToHome();
    ASSERT_TRUE(notices);
    EXPECT_TRUE(notices->empty());
}
