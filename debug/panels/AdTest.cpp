/*
 * Draws buttons that start one advertisement test at a time and runs each test as a routine spread
 * over frames. A routine sets m_busy, asks for a load, waits for it or for the deadline, shows the
 * ad and waits for its flags. DrawPanel() draws nothing while m_busy is set, which keeps a second
 * test from starting over the first.
 */
#include "debug/panels/AdTest.h"

#include "debug/DebugLog.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "services/AdMobInitializer.h"
#include "services/AdMobInterstitial2023.h"
#include "services/AdMobReward2023.h"

namespace {

double Now() { return engine::Engine::Current().time(); }

}  // namespace

engine::Routine AdTest::InterstitialTest() {
    m_busy = true;
    AdMobInterstitial2023::LoadLoadInterstitialAd();
    // The deadline limits the loading only: a load asked for at time 50 is given up at 60.
    const double deadline = Now() + kInterstitialDeadline;
    while (!AdMobInterstitial2023::IsLoaded() && Now() < deadline) co_await engine::NextFrame();
    if (AdMobInterstitial2023::IsLoaded()) {
        // A closed flag left from an earlier ad would end the wait below at once, so the flags are
        // cleared before showing.
        AdMobInterstitial2023::m_flags.Clear(AdFlagCells::closed | AdFlagCells::failedToLoad);
        AdMobInterstitial2023::ShowInterstitialAd();
        while (!AdMobInterstitial2023::m_onAdClosed() && !AdMobInterstitial2023::m_onAdFailedToLoad())
            co_await engine::NextFrame();
    } else {
        DebugLog::Silent("timeout");
    }
    co_await engine::NextFrame();
    m_busy = false;
}

engine::Routine AdTest::RewardedTest() {
    m_busy = true;
    AdMobReward2023::LoadRewardedAd();
    const double deadline = Now() + kRewardedDeadline;
    while (!AdMobReward2023::IsLoaded() && Now() < deadline) co_await engine::NextFrame();
    if (AdMobReward2023::IsLoaded()) {
        // The rewarded flag is cleared too, so that the panel's label afterwards tells the outcome
        // of this run.
        AdMobReward2023::m_flags.Clear(AdFlagCells::closed | AdFlagCells::rewarded | AdFlagCells::failedToLoad);
        AdMobReward2023::Show();
        while (!AdMobReward2023::m_play_closed() && !AdMobReward2023::m_preload_err()) co_await engine::NextFrame();
    } else {
        DebugLog::Silent("timeout");
    }
    co_await engine::NextFrame();
    m_busy = false;
}

void AdTest::DrawPanel() {
    if (m_busy) return;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    engine::ImmediateStyle style = gui().style();
    // The sizes follow the screen width: at 1080 pixels the font is 72 and a button is 1060 wide.
    style.button.fontSize = style.label.fontSize = w / 15.0f;
    style.button.fixedWidth = w - 20.0f;
    gui().PushStyle(style);
    if (gui().BeginArea("AdTest", WholeScreen())) {
        gui().Space(h / 10.0f);
        if (gui().Button("Banner"))
            if (AdMobInitializer* init = node()->GetComponent<AdMobInitializer>()) init->OnToggleBanner();
        if (gui().Button("Inerstitial")) StartRoutine(InterstitialTest());
        gui().Space(h / 10.0f);
        gui().Label(std::string("Rewarded;") + (AdMobReward2023::m_play_rewarded() ? "True" : "False"));
        if (gui().Button("Clear Rewarded")) AdMobReward2023::m_flags.Clear(AdFlagCells::rewarded);
        if (gui().Button("Reward")) StartRoutine(RewardedTest());
    }
    // Closes the area even if BeginArea() returned false, and the style pushed above is popped on
    // the same path.
    gui().EndArea();
    gui().PopStyle();
}
