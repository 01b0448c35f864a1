// The banner facade and its machine over the simulated service, and the start-up component that
// owns the banner view.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/ads/AdStandInView.h"
#include "engine/ui/RectTransform.h"
#include "services/AdBannerUtil.h"
#include "tests/services/AdWorld.h"

namespace {

using engine::ads::AdFormat;
using engine::ads::AdStandInView;

// Follows show and hide requests from AdBannerUtil through the AdmobBannerControl machine to the
// banner view held by AdMobInitializer, and on to the simulated ad service. The facade's m_busy
// and m_bBannerIdealOnOff are static and outlive a machine, so several tests compare them with the
// machine's state. Banner tests start with Ready, which builds the pieces and brings the machine
// to S_WAIT_REQ; Startup tests build them and call the initializer directly. Waits are counted in
// frames, 30 to a second.
constexpr int kFps = 30;

// The start-up answers after 60 frames and a load after 30, which leaves tests time to look at the
// state before either answer.
engine::ads::AdTimes Times() {
    engine::ads::AdTimes t;
    t.initSeconds = 2.0;
    t.loadSeconds = 1.0;
    return t;
}

class Banner : public AdWorld {
protected:
    // A failed assertion here ends only this helper, not the test that called it. The three frames
    // bring the machine to its waiting state, long before the service's 2 s start-up has answered.
    void Ready() {
        Build(Times());
        Step(3);
        ASSERT_EQ(AdmobBannerControl::V, banner);
        ASSERT_TRUE(InState(&AdmobBannerControl::S_WAIT_REQ));
    }
    bool InState(void (AdmobBannerControl::*fn)(bool)) const { return banner->InState(fn); }
    // The simulator records loads of other formats in the same list, so the banner ones are picked
    // out.
    std::vector<engine::ads::LoadRecord> BannerLoads() {
        std::vector<engine::ads::LoadRecord> out;
        for (const auto& l : sim().Loads())
            if (l.format == AdFormat::banner) out.push_back(l);
        return out;
    }
    bool StripShown() const { return AdStandInView::Shown(AdStandInView::STRIP_NODE); }
};

TEST_F(Banner, AShowFromIdleWaitsWithItsViewAndDrawsTheStripOnceLoaded) {
    Ready();
    AdBannerUtil::ShowBanner(true);
    EXPECT_TRUE(AdBannerUtil::m_busy);
    EXPECT_TRUE(AdBannerUtil::m_bBannerIdealOnOff);
    // The limit of 10 frames is well under the 30 of a load, so the next check still runs before
    // the answer.
    ASSERT_TRUE(StepUntil([this] { return InState(&AdmobBannerControl::S_CALL_REQUEST_BANNER); }, 10));
    EXPECT_FALSE(StripShown()) << "nothing drawn before the load answers";
    // One second for the load, and two frames to spare.
    Step(kFps + 2);
    EXPECT_TRUE(StripShown());
    EXPECT_TRUE(sim().StripDrawn());
    engine::Node* strip = nullptr;
    // The strip is a root node of its own, not a child of the ad node, so it is looked up among
    // the roots.
    for (const auto& r : engine().roots())
        if (r->name() == AdStandInView::STRIP_NODE) strip = r.get();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetChild(0)->GetComponent<engine::RectTransform>()->anchorMin.y, 1.0f) << "at the top";
    EXPECT_TRUE(InState(&AdmobBannerControl::S_CALL_REQUEST_BANNER)) << "the load events stay unconnected";
    EXPECT_TRUE(AdBannerUtil::m_busy);
    ASSERT_EQ(BannerLoads().size(), 1u);
    EXPECT_EQ(BannerLoads()[0].unitId, "sample-banner");
}

TEST_F(Banner, AHideWhileAShowWaitsEndsItWithoutTheCallback) {
    Ready();
    AdBannerUtil::ShowBanner(true);
    Step(2 * kFps);
    ASSERT_TRUE(StripShown());
    bool called = false;
    // Replacing the stored callback shows whether the machine would still call it while it is
    // being ended.
    banner->m_reqcb = [&called] { called = true; };  // the show's callback, as handed over
    AdBannerUtil::HideBanner();
    // The facade is free at once, while the machine ends the show in later frames: m_termsig stays
    // up until then and is down again in S_WAIT_REQ.
    EXPECT_FALSE(AdBannerUtil::m_busy);
    EXPECT_TRUE(banner->m_termsig);
    ASSERT_TRUE(StepUntil([this] { return InState(&AdmobBannerControl::S_WAIT_REQ); }, 10));
    EXPECT_FALSE(called);
    EXPECT_EQ(sim().LiveBannerViews(), 0);
    // An id of 0 stands for no view.
    EXPECT_EQ(initializer->m_bannerView(), 0u);
    EXPECT_FALSE(StripShown());
    EXPECT_FALSE(banner->m_termsig);
}

TEST_F(Banner, AShowWhileAShowWaitsReplacesTheView) {
    Ready();
    AdBannerUtil::ShowBanner(true);
    Step(2 * kFps);
    const engine::ads::AdId first = initializer->m_bannerView();
    ASSERT_NE(first, 0u);
    AdBannerUtil::ShowBanner(true);
    EXPECT_TRUE(banner->m_termsig);
    ASSERT_TRUE(StepUntil([this] { return BannerLoads().size() == 2; }, 20));
    EXPECT_TRUE(InState(&AdmobBannerControl::S_CALL_REQUEST_BANNER));
    EXPECT_NE(initializer->m_bannerView(), first);
    // The old view is destroyed once and replaced, so two shows never leave two live views.
    EXPECT_EQ(sim().Destroyed(), std::vector<engine::ads::AdId>{first});
    EXPECT_EQ(sim().LiveBannerViews(), 1);
    EXPECT_TRUE(AdBannerUtil::m_busy);
}

// A new app scene brings a new machine while the facade still counts the old show as busy: the
// next show ends the busy state through the new machine and its banner is drawn.
TEST_F(Banner, AShowAfterTheMachineWasReplacedReachesTheNewOne) {
    Ready();
    AdBannerUtil::ShowBanner(true);
    Step(2 * kFps);
    // The initializer sits on the same node, so both pointers are dead from here until they are
    // set again below.
    engine::Node::DestroyImmediate(banner->node());
    EXPECT_EQ(AdmobBannerControl::V, nullptr);
    EXPECT_FALSE(StripShown()) << "the view went with its owner";
    engine::Node* ads = engine::Node::Create("AdMobInitializer");
    initializer = ads->AddComponent<AdMobInitializer>();
    banner = ads->AddComponent<AdmobBannerControl>();
    Step(3);
    // The static flag has outlived the old machine; without it the next show would not test the
    // busy case.
    ASSERT_TRUE(AdBannerUtil::m_busy);
    AdBannerUtil::ShowBanner(true);
    Step(2 * kFps);
    EXPECT_TRUE(InState(&AdmobBannerControl::S_CALL_REQUEST_BANNER));
    EXPECT_TRUE(StripShown());
    EXPECT_EQ(sim().LiveBannerViews(), 1);
}

TEST_F(Banner, AHideFromIdleWithoutAViewCallsBackAtOnce) {
    Ready();
    AdBannerUtil::HideBanner();
    EXPECT_TRUE(AdBannerUtil::m_busy);
    // Eight frames are too few for a load of 30, so the callback cannot have waited for one.
    ASSERT_TRUE(StepUntil([] { return !AdBannerUtil::m_busy; }, 8));
    EXPECT_TRUE(InState(&AdmobBannerControl::S_CALLBACK)) << "past S_CHECK_HIDE, with no load";
    EXPECT_TRUE(BannerLoads().empty());
}

// The watchdog hands a hide to the machine every 5 s while the banner is unwanted, and stops
// handing them once it is wanted again.
TEST_F(Banner, AfterAHideTheWatchdogHidesEveryFiveSeconds) {
    Ready();
    AdBannerUtil::HideBanner();
    std::vector<int> hides;  // frames where the machine took a request
    // In 16 s the hide itself comes near the start and the watchdog's follow about 5, 10 and 15 s
    // later, which makes four.
    for (int f = 1; f <= 16 * kFps; ++f) {
        // Comparing the state before and after the step counts each entry once, however many
        // frames the state lasts.
        const bool before = InState(&AdmobBannerControl::S_UP_TRICK);
        Step();
        if (!before && InState(&AdmobBannerControl::S_UP_TRICK)) hides.push_back(f);
    }
    ASSERT_EQ(hides.size(), 4u);  // the hide itself and three more
    for (size_t i = 1; i < hides.size(); ++i) EXPECT_NEAR(hides[i] - hides[i - 1], 5 * kFps, 2) << i;
    EXPECT_FALSE(AdBannerUtil::m_bBannerIdealOnOff);
    EXPECT_TRUE(BannerLoads().empty()) << "no visible effect";

    AdBannerUtil::ShowBanner(true);
    Step(2 * kFps);
    ASSERT_TRUE(StripShown());
    // Eleven seconds span two watchdog periods, so an unwanted hide would have shown by now.
    Step(11 * kFps);
    EXPECT_TRUE(StripShown()) << "a wanted banner is left alone";
}

TEST_F(Banner, StopIfDoesNothingInThisBuild) {
    Ready();
    AdBannerUtil::ShowBanner(true);
    Step(2 * kFps);
    AdBannerUtil::StopIf();
    EXPECT_FALSE(banner->m_termsig);
    EXPECT_TRUE(AdBannerUtil::m_busy);
    Step(5);
    EXPECT_TRUE(StripShown());
    EXPECT_EQ(AdBannerUtil::m_adbanner_timeoff, 0.0);
}

// Before the app scene there is no machine: the calls record the wish and start nothing.
TEST_F(Banner, WithoutTheMachineTheCallsRecordTheWish) {
    // G::mono gets a component that can host routines, but no AdmobBannerControl exists.
    G::mono = engine::Ref<engine::Component>(engine::Node::Create("Host")->AddComponent<AdMobControl>());
    AdBannerUtil::ShowBanner(true);
    EXPECT_TRUE(AdBannerUtil::m_bBannerIdealOnOff);
    EXPECT_EQ(AdBannerUtil::m_position, 1);
    EXPECT_FALSE(AdBannerUtil::m_busy);
    AdBannerUtil::HideBanner();
    EXPECT_FALSE(AdBannerUtil::m_bBannerIdealOnOff);
    // Longer than one 5 s watchdog period, so a hide started late would have had time to set
    // m_busy.
    Step(6 * kFps);
    EXPECT_FALSE(AdBannerUtil::m_busy);
}

class Startup : public AdWorld {};

// V is published by the service's initialisation callback (2 s here), not by the start itself.
TEST_F(Startup, TheComponentIsPublishedByTheInitialisationCallback) {
    Build(Times());
    // Two frames short of the 60 the start-up takes; the four steps after the check go past it.
    Step(2 * kFps - 2);
    EXPECT_EQ(AdMobInitializer::V.load(), nullptr);
    Step(4);
    EXPECT_EQ(AdMobInitializer::V.load(), initializer);
}

TEST_F(Startup, TheBannerViewIsOneAndEveryLoadSharesTheRequest) {
    Build(Times());
    Step(2);
    initializer->DestroyBanner();
    EXPECT_TRUE(sim().Destroyed().empty()) << "without a view only the flags change";
    EXPECT_FALSE(initializer->m_bBannerOn);
    EXPECT_FALSE(initializer->m_bannerViewValid);

    initializer->RequestBanner(true);
    const engine::ads::AdId first = initializer->m_bannerView();
    initializer->RequestBanner(false);
    EXPECT_EQ(sim().LiveBannerViews(), 1);
    EXPECT_EQ(sim().Destroyed(), std::vector<engine::ads::AdId>{first});
    EXPECT_TRUE(initializer->m_bBannerOn);
    initializer->OnToggleBanner();
    EXPECT_EQ(sim().LiveBannerViews(), 0);
    initializer->OnToggleBanner();
    EXPECT_EQ(sim().LiveBannerViews(), 1);

    std::set<std::uint64_t> requests;
    for (const auto& l : sim().Loads()) requests.insert(l.requestId);
    // Two requests and the second toggle each load once; the toggle that removes the view loads
    // nothing.
    EXPECT_EQ(sim().Loads().size(), 3u);
    // The set drops duplicates, so a size of 1 means that all three loads carried the same request
    // id.
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(Startup, TheViewGoesWithTheComponent) {
    Build(Times());
    Step(2);
    initializer->RequestBanner(true);
    engine::Node::DestroyImmediate(initializer->node());
    EXPECT_EQ(sim().LiveBannerViews(), 0);
    EXPECT_EQ(AdMobInitializer::V.load(), nullptr);
    // Goes past the 2 s start-up, so its answer arrives after the component is gone.
    Step(3 * kFps);
    EXPECT_EQ(AdMobInitializer::V.load(), nullptr) << "a late start-up publishes nothing";
}

}  // namespace
