// The rewarded request machine and its one-shot player against the simulated service, frame by
// frame on the fake clock: what each way a play can end gives the caller and when, how a preload
// retries, and that the judgement of a play does not follow the wall clock.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "services/AdMobReward2023.h"
#include "services/AdMobRewardControl.h"
#include "tests/services/AdWorld.h"
#include "util/DateTime.h"
#include "util/EnumUtil.h"

namespace {

using engine::ads::AdFormat;
using engine::ads::LoadScript;
using engine::ads::ShowScript;
using Ad = AdMobReward2023;
using Control = AdMobRewardControl;

constexpr int kFps = 30;
constexpr const char* kHook = "__fbanalytics__ =aderror_reward";
// A play takes about a dozen state steps, one a frame, around its waits.
constexpr int kSteps = 12;

int Frames(double seconds) { return static_cast<int>(seconds * kFps + 0.5); }

engine::ads::AdTimes Times(double play = 1000.0) {
    engine::ads::AdTimes t;
    t.initSeconds = 0.0;
    t.loadSeconds = 0.5;
    t.playSeconds = play;  // far away unless a case wants the reward callback
    t.rewardedCloseSeconds = 0.0;
    return t;
}

class Rewarded : public AdWorld {
protected:
    void TearDown() override {
        DateTime::SetNowOverride(std::nullopt);
        AdWorld::TearDown();
    }
    // The pieces with the rewarded machine on a kept root; nothing has started yet.
    void BuildAll(const engine::ads::AdTimes& times) {
        Build(times);
        engine::Node* root = engine::Node::Create("Reward");
        root->MarkPersistent();
        root->AddComponent<Control>();
        player = G::admobc();
    }
    void Ready(const engine::ads::AdTimes& times = Times()) {
        BuildAll(times);
        ASSERT_TRUE(StepUntil([] { return AdMobInitializer::V.load() != nullptr; }, 5 * kFps));
        ASSERT_TRUE(StepUntil([this] { return reward() && reward()->InState(&Control::S_WAIT_REQ); }, 10));
    }
    Control* reward() const { return Control::V; }
    // A preload that ends with an advertisement ready.
    void Preloaded() {
        reward()->REQ_PRELOAD();
        ASSERT_TRUE(StepUntil([this] { return !reward()->REQ_EXIST(); }, 5 * kFps));
        ASSERT_TRUE(Control::isLoaded());
    }
    // Kicks a play and steps until its outcome; the frame of the outcome counted from the kick
    // (0: inside the call), none after maxFrames.
    std::optional<int> Play(int maxFrames) {
        player->Kick();
        for (int f = 0; f <= maxFrames; ++f) {
            if (player->m_bOk) return f;
            Step();
        }
        return std::nullopt;
    }

    AdMobControl* player = nullptr;
};

// Every way a play of a ready advertisement can end: what the caller reads and how long it waited.
TEST_F(Rewarded, EachEndOfAPlayGivesItsOutcomeAtItsTime) {
    struct Case {
        const char* name;
        double play;  // when the reward callback comes
        ShowScript show;
        bool ok;
        std::optional<std::string> error;
        bool playError;
        double seconds;  // from the kick to the outcome
        std::vector<std::string> lines;
    };
    const std::string failLine = std::string(Ad::OPEN_ERROR) + "Ad failed to show.";
    const std::vector<Case> cases = {
        {"the reward callback, closed at 8 s", 5.0, ShowScript{"", 8.0}, true, std::nullopt, false, 8.0, {}},
        {"a payment of 0.01 at 3 s", 1000.0, ShowScript{"", 0.0, 3.0, 0.01}, true, std::nullopt, false, 3.0, {}},
        {"closed after 25 s, no reward", 1000.0, ShowScript{"", 25.0}, true, std::nullopt, false, 25.0, {}},
        {"closed after 5 s", 1000.0, ShowScript{"", 5.0}, false, "NOT REWARDED", false, 5.0, {}},
        {"a payment of 0 at 5 s", 1000.0, ShowScript{"", 0.0, 5.0, 0.0}, false, "NOT REWARDED", false, 5.0, {}},
        {"fails to open", 1000.0, ShowScript{"Ad failed to show."}, false, "NOT PLAYED", true, 10.0, {failLine}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Ready(Times(c.play));
        Preloaded();
        sim().ScriptShow(c.show);
        const std::optional<int> at = Play(40 * kFps);
        ASSERT_TRUE(at);
        EXPECT_EQ(*player->m_bOk, c.ok);
        EXPECT_EQ(player->m_error, c.error);
        EXPECT_EQ(player->m_play_error, c.playError);
        EXPECT_GE(*at, Frames(c.seconds));
        EXPECT_LE(*at, Frames(c.seconds) + kSteps);
        EXPECT_EQ(Hooks(kHook), c.playError ? 1 : 0);
        std::vector<std::string> seen;
        for (const auto& e : errors) seen.push_back(e.first);
        EXPECT_EQ(seen, c.lines);
        EXPECT_TRUE(ErrorsOnMainThread());
        EXPECT_EQ(reward()->m_req, Control::REQ::none);
        EXPECT_FALSE(Control::isLoaded()) << "an advertisement plays once";
    }
}

// A show that the service refuses because another advertisement is on the screen never opens:
// the opening deadline ends it as not played.
TEST_F(Rewarded, AShowThatNeverOpensEndsAsNotPlayedAfterTenSeconds) {
    Ready();
    Preloaded();
    // An interstitial of its own takes the screen first.
    std::optional<engine::ads::AdId> other;
    sim().Load(AdFormat::interstitial, "unit", sim().CreateAdRequest(),
               [&](const engine::ads::LoadAnswer& a) { other = a.ad; });
    ASSERT_TRUE(StepUntil([&] { return other.has_value(); }, kFps));
    sim().ScriptShow(ShowScript{"", 0.0});
    sim().Show(*other);
    const std::optional<int> at = Play(20 * kFps);
    ASSERT_TRUE(at);
    EXPECT_FALSE(*player->m_bOk);
    EXPECT_EQ(player->m_error, std::optional<std::string>("NOT PLAYED"));
    EXPECT_TRUE(player->m_play_error);
    EXPECT_GE(*at, Frames(10.0));
    EXPECT_LE(*at, Frames(10.0) + kSteps);
    EXPECT_EQ(Hooks(kHook), 1);
}

// Ends that come without showing anything: no advertisement ready, and a request already pending.
TEST_F(Rewarded, APlayWithoutAReadyAdvertisementOrBehindARequestEndsAtOnce) {
    Ready();
    std::optional<int> at = Play(kFps);
    ASSERT_TRUE(at);
    EXPECT_LE(*at, 6);
    EXPECT_FALSE(*player->m_bOk);
    EXPECT_EQ(player->m_error, std::optional<std::string>("PLAT FAILD NO DATA"));
    EXPECT_FALSE(player->m_play_error);
    EXPECT_EQ(reward()->STATUS, "PLAT FAILD NO DATA");
    EXPECT_TRUE(sim().Loads().empty());

    sim().ScriptLoad(AdFormat::rewarded, LoadScript{LoadScript::Outcome::never});
    reward()->REQ_PRELOAD();
    Step(3);
    at = Play(kFps);
    ASSERT_TRUE(at);
    EXPECT_EQ(*at, 0) << "inside the kick";
    EXPECT_FALSE(*player->m_bOk);
    EXPECT_EQ(player->m_error, std::optional<std::string>("ADMOB REWARD CONTROL CANNOT BE REQUESTED. REQ=PRELOAD"));
    EXPECT_EQ(reward()->m_req, Control::REQ::PRELOAD) << "the preload goes on";
}

TEST_F(Rewarded, APreloadWithAnAdvertisementReadyLoadsNothing) {
    Ready();
    Preloaded();
    ASSERT_EQ(sim().Loads().size(), 1u);
    EXPECT_EQ(sim().Loads()[0].unitId, "sample-rewarded");
    EXPECT_EQ(reward()->STATUS, "PRELOAD OK!");
    reward()->STATUS.clear();
    Preloaded();
    EXPECT_EQ(sim().Loads().size(), 1u);
    EXPECT_EQ(reward()->STATUS, "PRELOAD OK!");
    EXPECT_FALSE(reward()->m_err);
}

// No fill: the error line on the main thread, a new load a minute later, the request pending the
// whole time, and a clean end once an advertisement comes.
TEST_F(Rewarded, AFailedPreloadRetriesAMinuteLaterUntilAnAdvertisementComes) {
    Ready();
    sim().ScriptLoad(AdFormat::rewarded, LoadScript{LoadScript::Outcome::error, "No fill.", 0.5});
    reward()->REQ_PRELOAD();
    ASSERT_TRUE(StepUntil([this] { return reward()->m_err.has_value(); }, 2 * kFps));
    EXPECT_EQ(reward()->m_err, std::optional<std::string>("FAILD TO PRELOAD. "));
    EXPECT_EQ(reward()->STATUS, "FAILD TO PRELOAD. ");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].first, std::string(Ad::LOAD_ERROR) + "No fill.");
    EXPECT_TRUE(ErrorsOnMainThread());
    int frames = 0;
    while (sim().Loads().size() < 2 && frames < 70 * kFps) {
        EXPECT_EQ(reward()->m_req, Control::REQ::PRELOAD);
        Step();
        ++frames;
    }
    EXPECT_GE(frames, Frames(60.0) - 2);
    EXPECT_LE(frames, Frames(60.0) + 4);
    ASSERT_TRUE(StepUntil([this] { return !reward()->REQ_EXIST(); }, 2 * kFps));
    EXPECT_EQ(reward()->STATUS, "PRELOAD OK!");
    EXPECT_FALSE(reward()->m_err);
    EXPECT_TRUE(Control::isLoaded());
}

TEST_F(Rewarded, AnUnansweredPreloadTimesOutAfterHalfAnHourAndRetries) {
    Ready();
    sim().ScriptLoad(AdFormat::rewarded, LoadScript{LoadScript::Outcome::never});
    reward()->REQ_PRELOAD();
    ASSERT_TRUE(StepUntil([this] { return reward()->m_err.has_value(); }, Frames(1801.0)));
    EXPECT_EQ(reward()->m_err, std::optional<std::string>("PRELOAD TIMEOUT. "));
    EXPECT_GE(engine().time(), 1800.0);
    EXPECT_EQ(sim().Loads().size(), 1u);
    ASSERT_TRUE(StepUntil([this] { return sim().Loads().size() == 2; }, Frames(61.0)));
    ASSERT_TRUE(StepUntil([this] { return !reward()->REQ_EXIST(); }, 2 * kFps));
    EXPECT_TRUE(Control::isLoaded());
}

// The 20 s rule follows the engine's real-time clock: a wall clock moved back an hour while the
// advertisement plays changes nothing.
TEST_F(Rewarded, MovingTheWallClockBackDuringAPlayStillCountsItWatched) {
    Ready();
    Preloaded();
    const DateTime start = DateTime::UtcNow();
    DateTime::SetNowOverride(start);
    sim().ScriptShow(ShowScript{"", 25.0});
    player->Kick();
    Step(Frames(10.0));
    DateTime::SetNowOverride(start - TimeSpan::FromHours(1.0));
    ASSERT_TRUE(StepUntil([this] { return player->m_bOk.has_value(); }, Frames(20.0)));
    EXPECT_TRUE(*player->m_bOk);
}

// An opened advertisement whose close never comes is judged 300 s after the show call.
TEST_F(Rewarded, AnAdvertisementThatNeverClosesIsJudgedWatchedAtThreeHundredSeconds) {
    Ready();
    Preloaded();
    sim().ScriptShow(ShowScript{"", 0.0});
    const std::optional<int> at = Play(Frames(310.0));
    ASSERT_TRUE(at);
    EXPECT_TRUE(*player->m_bOk);
    EXPECT_GE(*at, Frames(300.0));
    EXPECT_LE(*at, Frames(300.0) + kSteps);
}

// Before the service has started a play gives up after 30 s; a preload keeps waiting.
TEST_F(Rewarded, BeforeTheStartUpAPlayEndsAfterThirtySecondsAndAPreloadWaits) {
    engine::ads::AdTimes t = Times();
    t.initSeconds = -1.0;
    BuildAll(t);
    Step(3);
    ASSERT_NE(reward(), nullptr);
    const std::optional<int> at = Play(Frames(40.0));
    ASSERT_TRUE(at);
    EXPECT_FALSE(*player->m_bOk);
    EXPECT_EQ(player->m_error, std::optional<std::string>("PLAT FAILD NO DATA"));
    EXPECT_GE(*at, Frames(30.0) - 1);
    EXPECT_LE(*at, Frames(30.0) + 3);
    reward()->REQ_PRELOAD();
    Step(Frames(60.0));
    EXPECT_EQ(reward()->m_req, Control::REQ::PRELOAD);
    EXPECT_TRUE(sim().Loads().empty());
}

// A preload written while the service starts is kept and served once it has started.
TEST_F(Rewarded, APreloadWrittenBeforeTheStartUpIsServedAfterIt) {
    engine::ads::AdTimes t = Times();
    t.initSeconds = 2.0;
    BuildAll(t);
    Step(2);
    ASSERT_NE(reward(), nullptr);
    reward()->REQ_PRELOAD();
    ASSERT_TRUE(StepUntil([this] { return !reward()->REQ_EXIST(); }, 5 * kFps));
    EXPECT_TRUE(Control::isLoaded());
    EXPECT_EQ(reward()->REQ_GET(), "none");
}

// The kinds keep their numbers and their names, which the debug overlay and the player's error
// text show.
TEST(RewardedNames, RequestKindsKeepTheirNumbersAndNames) {
    struct Row {
        Control::REQ req;
        int value;
        const char* name;
    };
    const Row rows[] = {{Control::REQ::none, 0, "none"},
                        {Control::REQ::PRELOAD, 1, "PRELOAD"},
                        {Control::REQ::PRELOAD_SMP, 2, "PRELOAD_SMP"},
                        {Control::REQ::PLAY, 3, "PLAY"}};
    for (const Row& r : rows) {
        EXPECT_EQ(static_cast<int>(r.req), r.value);
        EXPECT_EQ(EnumUtil::ToString(r.req), r.name);
    }
}

}  // namespace
