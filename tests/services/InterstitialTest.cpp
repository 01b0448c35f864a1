// The interstitial request machine against the simulated service, frame by frame on the fake
// clock: how long each outcome keeps the caller waiting, when the indicator is on, which error
// lines reach the error dialog (on the main thread) and when the failure hook is called.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "services/AdMobInterstitial2023.h"
#include "tests/services/AdWorld.h"

namespace {

using engine::ads::AdFormat;
using engine::ads::LoadScript;
using engine::ads::ShowScript;
using Ad = AdMobInterstitial2023;

constexpr int kFps = 30;
constexpr const char* kHook = "__fbanalytics__ =aderror_interstatial";

engine::ads::AdTimes Times(double init = 0.0, double load = 0.5) {
    engine::ads::AdTimes t;
    t.initSeconds = init;
    t.loadSeconds = load;
    t.autoCloseSeconds = 0.0;
    return t;
}

class Interstitial : public AdWorld {
protected:
    // What one request did, counted in frames from the one that wrote it.
    struct Trace {
        std::optional<int> answered;  // the frame of the callback
        std::optional<int> opened;    // the first frame that saw the advertisement opened
        std::optional<int> indicatorOff;
        bool indicatorSeen = false;
    };

    void Ready(const engine::ads::AdTimes& times = Times()) {
        Build(times);
        ASSERT_TRUE(StepUntil([] { return AdMobInitializer::V.load() != nullptr; }, 5 * kFps));
        ASSERT_TRUE(
            StepUntil([this] { return inter() && inter()->InState(&AdMobInterstitialControl::S_WAIT_REQ); }, 10));
    }
    void Request(AdMobInterstitialControl::REQ req) {
        m_done = false;
        inter()->m_req = req;
        inter()->m_reqcb = [this] { m_done = true; };
    }
    // Writes the request and steps until its callback (or maxFrames).
    Trace Run(AdMobInterstitialControl::REQ req, int maxFrames) {
        Request(req);
        Trace t;
        for (int f = 1; f <= maxFrames && !t.answered; ++f) {
            Step();
            if (inter()->Showing()) t.indicatorSeen = true;
            if (t.indicatorSeen && !inter()->Showing() && !t.indicatorOff) t.indicatorOff = f;
            if (!t.opened && Ad::m_onAdOpened()) t.opened = f;
            if (m_done) t.answered = f;
        }
        return t;
    }
    static int Frames(double seconds) { return static_cast<int>(seconds * kFps + 0.5); }

    bool m_done = false;
};

// A filled advertisement closed 3 s after it opened: the callback comes 1 s after the close (30
// frames and the few state steps), with the indicator on until the close and no failure hook.
TEST_F(Interstitial, AClosedAdvertisementAnswersOneSecondAfterTheClose) {
    Ready();
    sim().ScriptShow(ShowScript{"", 3.0});
    const Trace t = Run(AdMobInterstitialControl::REQ::play, 20 * kFps);
    ASSERT_TRUE(t.answered && t.opened && t.indicatorOff);
    const int close = *t.opened + Frames(3.0);
    EXPECT_GE(*t.indicatorOff, close);
    EXPECT_LE(*t.indicatorOff, close + 4);
    EXPECT_GE(*t.answered - close, Frames(1.0));
    EXPECT_LE(*t.answered - close, Frames(1.0) + 6);
    EXPECT_EQ(Hooks(kHook), 0);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(inter()->m_req, AdMobInterstitialControl::REQ::none);
    EXPECT_FALSE(inter()->m_reqcb);
    ASSERT_EQ(sim().Loads().size(), 1u);
    EXPECT_EQ(sim().Loads()[0].unitId, "sample-interstitial");
}

// The ends that are not a close, each with the time it keeps the caller, its hook and its lines.
TEST_F(Interstitial, EveryOtherEndHasItsTimeHookAndLines) {
    struct Case {
        const char* name;
        LoadScript load;
        std::optional<ShowScript> show;
        double seconds;  // from the request to the callback
        int hooks;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"the load fails",
         {LoadScript::Outcome::error, "No fill.", 0.5},
         std::nullopt,
         0.5 + 15.0 + 1.0,
         1,
         {std::string(Ad::LOAD_ERROR) + "No fill.", Ad::NOT_READY}},
        {"the load never answers", {LoadScript::Outcome::never}, std::nullopt, 10.0 + 1.0, 1, {}},
        {"a payment while open", {}, ShowScript{"", 0.0, 2.0}, 0.5 + 2.0 + 1.0, 0, {}},
        {"opened, never closed", {}, ShowScript{"", 0.0}, 0.5 + 15.0 + 1.0, 0, {}},
        {"fails to open",
         {},
         ShowScript{"Ad failed to show."},
         0.5 + 15.0 + 1.0,
         1,
         {std::string(Ad::OPEN_ERROR) + "Ad failed to show."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Ready();
        sim().ScriptLoad(AdFormat::interstitial, c.load);
        if (c.show) sim().ScriptShow(*c.show);
        const Trace t = Run(AdMobInterstitialControl::REQ::play, 40 * kFps);
        ASSERT_TRUE(t.answered);
        EXPECT_GE(*t.answered, Frames(c.seconds));
        EXPECT_LE(*t.answered, Frames(c.seconds) + 14);  // and the state steps
        EXPECT_LE(*t.indicatorOff + Frames(1.0), *t.answered);
        EXPECT_EQ(Hooks(kHook), c.hooks);
        std::vector<std::string> seen;
        for (const auto& e : errors) seen.push_back(e.first);
        EXPECT_EQ(seen, c.lines);
        EXPECT_TRUE(ErrorsOnMainThread());
    }
}

// A load that answers after its 10 s deadline keeps its advertisement; once a next load has
// begun, the older answer touches nothing.
TEST_F(Interstitial, ALateAnswerKeepsItsAdvertisementUntilTheNextLoadBegins) {
    Ready();
    sim().ScriptLoad(AdFormat::interstitial, LoadScript{LoadScript::Outcome::ad, "", 12.0});
    Trace t = Run(AdMobInterstitialControl::REQ::play, 20 * kFps);
    ASSERT_TRUE(t.answered);
    EXPECT_EQ(Ad::m_interstitialAd, 0u);
    Step(Frames(2.0));
    EXPECT_NE(Ad::m_interstitialAd, 0u) << "the late answer keeps its advertisement";
    EXPECT_TRUE(Ad::m_onAdLoaded());

    TearDown();
    SetUp();
    Ready();
    sim().ScriptLoad(AdFormat::interstitial, LoadScript{LoadScript::Outcome::ad, "", 12.0});
    sim().ScriptLoad(AdFormat::interstitial, LoadScript{LoadScript::Outcome::never});
    t = Run(AdMobInterstitialControl::REQ::play, 20 * kFps);
    ASSERT_TRUE(t.answered);
    Request(AdMobInterstitialControl::REQ::play);  // the next load begins before the late answer
    Step(Frames(2.0));
    EXPECT_EQ(Ad::m_interstitialAd, 0u);
    EXPECT_FALSE(Ad::m_onAdLoaded());
    EXPECT_FALSE(Ad::m_status().has_value());
}

TEST_F(Interstitial, ARequestOfNoKindIsNeverAnswered) {
    Ready();
    const Trace t = Run(AdMobInterstitialControl::REQ::none, 600);
    EXPECT_FALSE(t.answered);
    EXPECT_FALSE(t.indicatorSeen);
    EXPECT_TRUE(sim().Loads().empty());
}

TEST_F(Interstitial, EachPlayLoadsAfreshAndTheFirstAdvertisementGoesWhenTheSecondLoadStarts) {
    Ready();
    sim().ScriptShow(ShowScript{"", 1.0});
    ASSERT_TRUE(Run(AdMobInterstitialControl::REQ::play, 10 * kFps).answered);
    const engine::ads::AdId first = Ad::m_interstitialAd;
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(sim().Destroyed().empty()) << "the advertisement stays until the next load";
    sim().ScriptLoad(AdFormat::interstitial, LoadScript{LoadScript::Outcome::never});
    Request(AdMobInterstitialControl::REQ::play);
    ASSERT_TRUE(StepUntil([this] { return sim().Loads().size() == 2; }, 10));
    EXPECT_EQ(sim().Destroyed(), std::vector<engine::ads::AdId>{first});
}

// Requests written before the start-up are answered after it: with a 2 s start-up the play
// cannot end before 2 s plus its own time.
TEST_F(Interstitial, ARequestBeforeTheStartUpIsAnsweredAfterIt) {
    engine::ads::AdTimes times = Times(2.0);
    times.autoCloseSeconds = 1.0;
    Build(times);
    Step(3);
    ASSERT_NE(inter(), nullptr);
    ASSERT_EQ(AdMobInitializer::V.load(), nullptr);
    const Trace t = Run(AdMobInterstitialControl::REQ::play, 20 * kFps);
    ASSERT_TRUE(t.answered);
    EXPECT_GE(*t.answered, Frames(2.0 + 0.5 + 1.0 + 1.0) - 3);
    EXPECT_TRUE(t.opened);
}

// A service that never starts: the request is answered as a failure after 30 real seconds,
// without the indicator, and the next request waits again.
TEST_F(Interstitial, WithoutTheStartUpARequestIsAnsweredAfterThirtySeconds) {
    engine::ads::AdTimes times = Times();
    times.initSeconds = -1.0;
    Build(times);
    Step(3);
    for (int round = 0; round < 2; ++round) {
        const Trace t = Run(AdMobInterstitialControl::REQ::play, 40 * kFps);
        ASSERT_TRUE(t.answered) << round;
        EXPECT_GE(*t.answered, Frames(30.0) - 1);
        EXPECT_LE(*t.answered, Frames(30.0) + 2);
        EXPECT_FALSE(t.indicatorSeen);
    }
    EXPECT_TRUE(sim().Loads().empty());
}

// A load request answers at once without the indicator or the pause; the next play waits for
// that load without a time limit and shows its advertisement, or loads afresh when it failed.
TEST_F(Interstitial, APlayAfterALoadRequestUsesThatLoad) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the load fails" : "the load delivers");
        TearDown();
        SetUp();
        Ready();
        sim().ScriptLoad(AdFormat::interstitial,
                         LoadScript{fails ? LoadScript::Outcome::error : LoadScript::Outcome::ad, "No fill.", 12.0});
        sim().ScriptShow(ShowScript{"", 1.0});
        const Trace load = Run(AdMobInterstitialControl::REQ::load, 10);
        ASSERT_TRUE(load.answered);
        EXPECT_LE(*load.answered, 3);
        EXPECT_FALSE(load.indicatorSeen);
        const Trace play = Run(AdMobInterstitialControl::REQ::play, 30 * kFps);
        ASSERT_TRUE(play.answered);
        EXPECT_EQ(sim().Loads().size(), fails ? 2u : 1u);
        ASSERT_TRUE(play.opened);
        EXPECT_GE(*play.opened, Frames(12.0) - 3) << "no 10 s limit on the load request's own load";
        EXPECT_EQ(Hooks(kHook), 0);
    }
}

}  // namespace
