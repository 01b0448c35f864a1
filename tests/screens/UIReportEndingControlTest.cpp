#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/G.h"
#include "model/GP.h"
#include "model/GameTime.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "screens/UIEndingControl.h"
#include "screens/UIReportControl.h"
#include "tests/framework/UIWindowTestWorld.h"

namespace {

class LeastScreens : public UIWindowTestWorld {
protected:
    void SetUp() override {
        UIWindowTestWorld::SetUp();
        PlayerPrefsUtil::ResetTable();
        PP::current = &pp;
        DateTime::SetNowOverride(kNow);
        GameTime::set_timezone(TimeSpan::Zero());
        report = Create<UIReportControl>("UIReportControl", [this] { ++created; });
        ending = Create<UIEndingControl>("UIEndingControl", [this] { ++created; });
        Step(2);
    }
    void TearDown() override {
        DateTime::SetNowOverride(std::nullopt);
        PP::current = nullptr;
        PlayerPrefsUtil::ResetTable();
        UIWindowTestWorld::TearDown();
    }
    // Kicks and counts the frames until the answer; the name it got.
    template <class T>
    std::string Kick(T* screen, int& frames) {
        std::string got;
        screen->m_kickcb = [&got](const std::string& name) { got = name; };
        for (frames = 1; frames <= 5; ++frames) {
            Step();
            if (!got.empty()) break;
        }
        return got;
    }

    static inline const DateTime kNow = DateTime(2024, 5, 2, 10, 0, 0, DateTimeKind::Utc);
    PP pp;
    UIReportControl* report = nullptr;
    UIEndingControl* ending = nullptr;
    int created = 0;
};

}  // namespace

TEST_F(LeastScreens, EachIsRegisteredReportsItsCreationAndAnswersAKickAtItsNextStep) {
    EXPECT_EQ(MainEventMachine::GetStateManager("UIReportControl"), report);
    EXPECT_EQ(MainEventMachine::GetStateManager("UIEndingControl"), ending);
    EXPECT_EQ(created, 2);
    int frames = 0;
    report->m_level = 12;
    report->m_diff = 3;
    report->m_diff_coin = 20;
    report->m_hasNewAlbum = true;
    EXPECT_EQ(Kick(report, frames), UIReportControl::kCloseButton);
    EXPECT_EQ(frames, 2);
    EXPECT_FALSE(report->m_kickcb);
    EXPECT_EQ(report->m_kick_count, 1);
    // The values stay as they were written.
    EXPECT_EQ(report->m_level, 12);
    EXPECT_EQ(report->m_diff, 3);
    EXPECT_EQ(report->m_diff_coin, 20);
    EXPECT_TRUE(report->m_hasNewAlbum);
    EXPECT_EQ(Kick(report, frames), UIReportControl::kCloseButton);
    EXPECT_EQ(report->m_kick_count, 2);
}

TEST_F(LeastScreens, TheEndingRecordsTheEndOnlyTheFirstTime) {
    pp.set_date(DateTime(2024, 4, 23, 12, 0, 0, DateTimeKind::Utc));  // the tenth day today
    pp.set_num_of_runaway(2);
    const int days = static_cast<int>(G::gp().staying_days());
    ASSERT_GT(days, 0);
    int frames = 0;
    EXPECT_EQ(Kick(ending, frames), UIEndingControl::kCloseButton);
    EXPECT_EQ(pp.enddays(), days);
    EXPECT_EQ(pp.endts(), kNow);
    EXPECT_EQ(pp.num_of_runaway(), 3);

    DateTime::SetNowOverride(kNow.AddDays(1));
    const auto before = PlayerPrefsUtil::table();
    EXPECT_EQ(Kick(ending, frames), UIEndingControl::kCloseButton);
    EXPECT_EQ(PlayerPrefsUtil::table(), before);
}
