// Pictures of an interstitial advertisement played over home in the test's own process, kept in
// the build's "pictures" folder for a person to look at: the loading indicator while the
// advertisement loads, then the advertisement in front of it, and home again once it is closed.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/ads/AdSimulator.h"
#include "engine/ads/AdStandInView.h"
#include "engine/ui/Button.h"
#include "framework/Fade.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UILoading.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/PP.h"
#include "services/AdMobControl.h"
#include "services/AdMobInitializer.h"
#include "services/AdMobInterstitial2023.h"
#include "services/AdMobInterstitialControl.h"
#include "services/AdmobBannerControl.h"
#include "session/UIHomeControl.h"
#include "tests/support/BootScreenWorld.h"
#include "tests/support/ScreenPicture.h"
#include "util/HierarchyUtility.h"

namespace {

using Ad = AdMobInterstitial2023;

const engine::Color32 kSpinnerCream{255, 248, 236, 255};
const engine::Color32 kSpinnerHead{180, 80, 31, 255};
// Differs from the spinner's cream by 18, 11 and 17 in red, green and blue, so a count of cream
// with tolerance 6 does not pick up this paper.
const engine::Color32 kAdPaper{237, 237, 219, 255};

class InterstitialPictures : public BootScreenWorld {
protected:
    void BeforeBoot() override { G::pp()->set_endts(DateTime::MinValue()); }

    // The reference cast throws std::bad_cast if the engine runs with another kind of
    // advertisement service.
    engine::ads::AdSimulator& sim() { return dynamic_cast<engine::ads::AdSimulator&>(engine().ads()); }
    // The pointers are tested first, so this can be polled before the indicator exists; an
    // indicator under an inactive parent counts as not shown.
    static bool LoadingShown() {
        return UILoading::V && UILoading::V->m_canvas && UILoading::V->m_canvas->node()->activeInHierarchy();
    }
    // The condition is tested before each step, so one that already holds costs no frame, and once
    // more at the end. It must therefore be repeatable without side effects.
    template <class Cond>
    bool StepUntil(Cond cond, int maxFrames) {
        for (int i = 0; i < maxFrames && !cond(); ++i) Step();
        return cond();
    }
    // Home up, and the advertisement service started with a load of a second and no closing
    // but the button.
    void HomeWithTheService() {
        engine::ads::AdTimes times;
        times.initSeconds = 0.0;
        times.loadSeconds = 1.0;
        times.autoCloseSeconds = 0.0;
        // Set before the service's components exist, so their first load already runs with these
        // times.
        sim().SetTimes(times);
        engine::Node* ads = engine::Node::Create("AdMobInitializer");
        ads->AddComponent<AdMobInitializer>();
        ads->AddComponent<AdmobBannerControl>();
        ads->AddComponent<AdMobControl>();
        Fade::ShowImmediate();
        UICmnEventMachine* host = UIUtil::Create("UIHomeControl", nullptr);
        host->Kick();
        // A failed ASSERT here leaves only this helper, so the caller has to check HasFatalFailure
        // before going on.
        ASSERT_TRUE(StepUntil([host] { return host->m_statemachine->GetStateName() == "S_0007"; }, 10));
        UIUtil::HomeShow(true);
        ASSERT_TRUE(StepUntil([] { return AdMobInitializer::V.load() != nullptr; }, 60));
        // A request is made only once the control has reached the state that waits for one.
        ASSERT_TRUE(StepUntil(
            [] { return AdMobInterstitialControl::V && AdMobInterstitialControl::V->InState(&AdMobInterstitialControl::S_WAIT_REQ); },
            30));
    }
};

}  // namespace

TEST_F(InterstitialPictures, TheIndicatorShowsWhileTheAdvertisementLoadsAndStaysBehindItUntilItCloses) {
    HomeWithTheService();
    ASSERT_FALSE(HasFatalFailure());
    bool answered = false;
    // The request and its callback are set with no frame between them, so the control meets both
    // together. The callback writes to a local of the test, which must outlive it.
    AdMobInterstitialControl::V->m_req = AdMobInterstitialControl::REQ::play;
    AdMobInterstitialControl::V->m_reqcb = [&answered] { answered = true; };

    ASSERT_TRUE(StepUntil(LoadingShown, 10));
    Step(5);  // still loading: the advertisement takes a second
    ASSERT_FALSE(Ad::m_onAdOpened());
    const auto loading = SavedScreen("interstitial_loading");
    ASSERT_TRUE(loading);
    // The centre is taken from this picture and reused for the later ones, which relies on all of
    // them having the same size.
    const int cx = loading->width() / 2, cy = loading->height() / 2;
    // The box is 140 by 140, 19600 pixels: the disc must fill over 6000 of them, the head over
    // 200.
    EXPECT_GT(CountNear(*loading, cx - 70, cy - 70, cx + 70, cy + 70, kSpinnerCream, 6), 6000) << "the spinner's disc";
    EXPECT_GT(CountNear(*loading, cx - 70, cy - 70, cx + 70, cy + 70, kSpinnerHead, 20), 200) << "its head";

    ASSERT_TRUE(StepUntil([] { return Ad::m_onAdOpened(); }, 90));
    Step(3);
    const auto shown = SavedScreen("interstitial_over_loading");
    ASSERT_TRUE(shown);
    EXPECT_TRUE(LoadingShown()) << "the indicator stays up behind the advertisement";
    // The advertisement's paper covers everything, the spinner in the middle (where its label
    // is) too.
    const int w = shown->width(), h = shown->height();
    // Equality with 140 * 140 means not one pixel of a square may show anything else. The middle
    // square ends at cy - 160, clear of the label.
    for (const auto& [x0, y0] : {std::pair{0, 0}, std::pair{cx - 70, cy - 300}, std::pair{w - 140, h / 3}})
        EXPECT_EQ(CountNear(*shown, x0, y0, x0 + 140, y0 + 140, kAdPaper, 8), 140 * 140) << x0 << "," << y0;
    // A wider box and a looser head tolerance than in the loading picture, so a remnant at the
    // spinner's edge is counted too.
    EXPECT_EQ(CountNear(*shown, cx - 90, cy - 90, cx + 90, cy + 90, kSpinnerHead, 30), 0);
    EXPECT_EQ(CountNear(*shown, cx - 90, cy - 90, cx + 90, cy + 90, kSpinnerCream, 6), 0);

    engine::Node* close = HierarchyUtility::FindGameObject(nullptr, engine::ads::AdStandInView::CLOSE_BUTTON);
    ASSERT_NE(close, nullptr);
    // Invokes the handler directly, so the button's place on the screen and touch input are not
    // exercised.
    close->GetComponent<engine::Button>()->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&answered] { return answered; }, 90));
    // Checked without another step: the indicator must already be down when the request is
    // answered.
    EXPECT_FALSE(LoadingShown());
    Step(2);
    const auto back = SavedScreen("interstitial_closed");
    ASSERT_TRUE(back);
    // Same box, tolerance and limit as the loading check, so no single picture can pass both.
    EXPECT_LT(CountNear(*back, cx - 70, cy - 70, cx + 70, cy + 70, kSpinnerHead, 20), 200) << "the spinner is gone";
    // The corner that held 19600 paper pixels must now hold fewer than 9800; home may have some
    // similar colours of its own.
    EXPECT_LT(CountNear(*back, 0, 0, 140, 140, kAdPaper, 8), 140 * 140 / 2) << "and the advertisement";
}
