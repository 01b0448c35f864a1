// The reward mail's timer on the fake clock, with the rewarded machine and the simulated service:
// when the mail is due, and how many check requests its flag takes to rise.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/Resources.h"
#include "model/G.h"
#include "model/SettingsSaves.h"
#include "services/AdAIControl.h"
#include "services/AdMobRewardControl.h"
#include "tests/services/AdWorld.h"
#include "util/DateTime.h"

namespace {

using engine::ads::AdFormat;
using engine::ads::LoadScript;
using Control = AdMobRewardControl;

constexpr int kFps = 30;

class MailTimer : public AdWorld {
protected:
    void TearDown() override {
        DateTime::SetNowOverride(std::nullopt);
        AdWorld::TearDown();
    }
    // Resources whose "mailblink.ini" holds the text (none: the packaged file).
    void Mailblink(const std::optional<std::string>& text) {
        if (!text) return;
        const std::string root = TempDir("res");
        std::filesystem::copy(HAMSTER_RESOURCES_DIR, root, std::filesystem::copy_options::recursive);
        std::ofstream(root + "/SettingIni/mailblink.ini") << *text;
        engine().resources().SetRoot(root);
    }
    // The service started, the rewarded machine and the mail on a kept root, waiting for requests.
    void Ready() {
        engine::ads::AdTimes t;
        t.initSeconds = 0.0;
        t.loadSeconds = 0.5;
        Build(t);
        engine::Node* root = engine::Node::Create("Reward");
        root->MarkPersistent();
        root->AddComponent<Control>();
        root->AddComponent<AdAIControl>();
        ASSERT_TRUE(StepUntil([] { return AdMobInitializer::V.load() != nullptr; }, 5 * kFps));
        ASSERT_TRUE(StepUntil([] { return Control::V && Control::V->InState(&Control::S_WAIT_REQ); }, 10));
        ASSERT_TRUE(StepUntil([] { return AdAIControl::V && AdAIControl::V->InState(&AdAIControl::S_CHECK_REQ); }, 10));
    }
    void Preload() {
        Control::V->REQ_PRELOAD();
        ASSERT_TRUE(StepUntil([] { return !Control::V->REQ_EXIST(); }, 5 * kFps));
    }
    // Sends one check request as the home loop does; true when it was answered within the frame.
    bool Check() {
        bool answered = false;
        AdAIControl::V->m_mode = AdAIControl::Mode::check;
        AdAIControl::V->m_reqcb = [&answered] { answered = true; };
        Step();
        return answered;
    }
};

// The due test: the interval since the last reward, an advertisement ready, no rewarded request.
TEST_F(MailTimer, TheMailIsDueOnceItsIntervalHasPassedWithAnAdvertisementReady) {
    struct Case {
        const char* name;
        float overwrite;
        std::optional<std::string> mailblink;  // none: the packaged file ("nexthours=1")
        std::optional<double> minutesAgo;      // none: never rewarded (the minimum date)
        bool adReady;
        bool retrying;
        bool due;
    };
    const Case cases[] = {
        {"never rewarded", 0.0f, std::nullopt, std::nullopt, true, false, true},
        {"overwrite 0.5, 29 min ago", 0.5f, std::nullopt, 29.0, true, false, false},
        {"overwrite 0.5, exactly 30 min ago", 0.5f, std::nullopt, 30.0, true, false, true},
        {"no nexthours, 59 min ago", 0.0f, "fadenum=15\n", 59.0, true, false, false},
        {"no nexthours, exactly an hour ago", 0.0f, "fadenum=15\n", 60.0, true, false, true},
        {"nexthours abc, 59 min ago", 0.0f, "nexthours=abc\n", 59.0, true, false, false},
        {"nexthours abc, an hour ago", 0.0f, "nexthours=abc\n", 60.0, true, false, true},
        {"nexthours 1.5, 89 min ago", 0.0f, "nexthours=1.5\n", 89.0, true, false, false},
        {"nexthours 1.5, 90 min ago", 0.0f, "nexthours=1.5\n", 90.0, true, false, true},
        {"the packaged hour, 61 min ago", 0.0f, std::nullopt, 61.0, true, false, true},
        {"no advertisement ready", 0.0f, std::nullopt, std::nullopt, false, false, false},
        {"a preload retrying", 0.0f, std::nullopt, std::nullopt, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Mailblink(c.mailblink);
        Ready();
        G::mailblink_overwrite = c.overwrite;
        if (c.adReady) Preload();
        if (c.retrying) {
            sim().ScriptLoad(AdFormat::rewarded, LoadScript{LoadScript::Outcome::error, "No fill.", 0.1});
            Control::V->REQ_PRELOAD();
            ASSERT_TRUE(StepUntil([] { return Control::V->m_err.has_value(); }, kFps));
            // The next load would deliver; the retry waits its minute.
            Step(kFps);
            ASSERT_TRUE(Control::V->REQ_EXIST_PRELOAD());
        }
        const DateTime now = DateTime::SpecifyKind(DateTime::UtcNow(), DateTimeKind::Utc);
        DateTime::SetNowOverride(now);
        SettingsSaves::set_REWARDADTS(c.minutesAgo ? now - TimeSpan::FromMinutes(*c.minutesAgo)
                                                   : DateTime::MinValue());
        EXPECT_EQ(AdAISubControl::Due(), c.due);
    }
}

// Each check is answered in its own frame and moves the timer one step: the flag rises on the
// fourth check counted from the one that found the mail due, and stays until a show has ended.
TEST_F(MailTimer, TheFlagRisesOnTheFourthCheckFromTheOneThatFoundTheMailDue) {
    Ready();
    Preload();
    const DateTime now = DateTime::SpecifyKind(DateTime::UtcNow(), DateTimeKind::Utc);
    DateTime::SetNowOverride(now);
    SettingsSaves::set_REWARDADTS(now);  // just rewarded: not due
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(Check()) << i;
        Step();  // the machine takes the next request a frame later
    }
    EXPECT_EQ(AdAIControl::V->m_subsm->StateName(), "S_CHECK_TIME");
    EXPECT_FALSE(AdAIControl::V->m_disp_mail);
    SettingsSaves::set_REWARDADTS(now - TimeSpan::FromHours(1.0));
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(Check()) << i;
        EXPECT_FALSE(AdAIControl::V->m_disp_mail) << "after check " << i;
        Step();
    }
    ASSERT_TRUE(Check());
    EXPECT_TRUE(AdAIControl::V->m_disp_mail) << "after check 4";
    // The main flow clears the flag once it shows the buttons; the timer waits for the show.
    AdAIControl::V->m_disp_mail = false;
    for (int i = 0; i < 5; ++i) {
        Step();
        ASSERT_TRUE(Check());
    }
    EXPECT_EQ(AdAIControl::V->m_subsm->StateName(), "S_WAIT_AD_DONE");
    EXPECT_FALSE(AdAIControl::V->m_disp_mail);
    EXPECT_EQ(AdAIControl::V->m_check_count, 6 + 4 + 5);
}

// A show request whose mail is none is taken as a declined offer; like every show it ends with
// a preload, which waits while a play is still pending.
TEST_F(MailTimer, AShowWithoutAMailEndsAsDeclinedOnceThePendingPlayHasEnded) {
    Ready();
    Preload();
    sim().ScriptShow(engine::ads::ShowScript{"", 0.0});  // only the close button ends it
    G::admobc()->Kick();
    Step(10);
    ASSERT_EQ(Control::V->m_req, Control::REQ::PLAY);
    bool answered = false;
    AdAIControl::V->m_mode = AdAIControl::Mode::show;
    AdAIControl::V->m_reqcb = [&answered] { answered = true; };
    Step(2 * kFps);
    EXPECT_FALSE(answered) << "a play is pending";
    EXPECT_TRUE(AdAIControl::V->InState(&AdAIControl::S_REQ_PRELOAD));
    sim().PressClose();
    ASSERT_TRUE(StepUntil([&] { return answered; }, kFps));
    EXPECT_EQ(Control::V->m_req, Control::REQ::PRELOAD) << "the preload asked for";
    EXPECT_EQ(AdAIControl::V->m_show_count, 1);
    EXPECT_EQ(AdAIControl::V->m_subsm->m_ad_done, true);
}

// The lucky mail's draw, seeded: 100 and 150 coins four times in ten, 250 twice.
TEST_F(MailTimer, TheCoinDrawGivesItsThreeAmountsInTheirShares) {
    engine().random().Seed(20261228u);
    int n100 = 0, n150 = 0, n250 = 0;
    constexpr int kDraws = 10000;
    for (int i = 0; i < kDraws; ++i) {
        const int c = AdAIControl::DrawCoin();
        n100 += c == 100;
        n150 += c == 150;
        n250 += c == 250;
    }
    EXPECT_EQ(n100 + n150 + n250, kDraws) << "no other amount";
    EXPECT_NEAR(n100 / double(kDraws), 0.4, 0.02);
    EXPECT_NEAR(n150 / double(kDraws), 0.4, 0.02);
    EXPECT_NEAR(n250 / double(kDraws), 0.2, 0.02);
}

}  // namespace
