#pragma once
// The advertisement pieces on a fresh engine under the fake clock: the node "AdMobInitializer"
// with the start-up and the banner machine, the interstitial machine on a kept root, a routine
// host for the banner facade, and the engine's simulator with the times a test gives it. Error
// lines are caught with the thread that wrote them.
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/ads/AdSimulator.h"
#include "model/G.h"
#include "services/AdMobControl.h"
#include "services/AdMobInitializer.h"
#include "services/AdMobInterstitialControl.h"
#include "services/AdmobBannerControl.h"
#include "services/FirebaseAnalytics.h"
#include "tests/support/TestWorld.h"

class AdWorld : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        errors.clear();
        m_logSub = engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) errors.push_back({m, std::this_thread::get_id()});
        });
    }
    void TearDown() override {
        engine().log().Unsubscribe(m_logSub);
        TestWorld::TearDown();
    }

    // Builds the pieces with the simulator's times; nothing has started yet.
    void Build(const engine::ads::AdTimes& times) {
        sim().SetTimes(times);
        engine::Node* root = engine::Node::Create("Static");
        root->MarkPersistent();
        G::mono = engine::Ref<engine::Component>(root->AddComponent<AdMobInterstitialControl>());
        engine::Node* ads = engine::Node::Create("AdMobInitializer");
        initializer = ads->AddComponent<AdMobInitializer>();
        banner = ads->AddComponent<AdmobBannerControl>();
        ads->AddComponent<AdMobControl>();
    }
    engine::ads::AdSimulator& sim() { return dynamic_cast<engine::ads::AdSimulator&>(engine().ads()); }
    AdMobInterstitialControl* inter() const { return AdMobInterstitialControl::V; }
    // Steps until the condition holds; false after maxFrames.
    template <class Cond>
    bool StepUntil(Cond cond, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (cond()) return true;
            Step();
        }
        return cond();
    }
    int Hooks(const std::string& text) const {
        const auto& l = FirebaseAnalytics::lines();
        return static_cast<int>(std::count(l.begin(), l.end(), text));
    }
    bool ErrorLine(const std::string& text) const {
        return std::any_of(errors.begin(), errors.end(), [&](const auto& e) { return e.first == text; });
    }
    bool ErrorsOnMainThread() const {
        return std::all_of(errors.begin(), errors.end(), [&](const auto& e) { return e.second == m_main; });
    }

    AdMobInitializer* initializer = nullptr;
    AdmobBannerControl* banner = nullptr;
    std::vector<std::pair<std::string, std::thread::id>> errors;

private:
    int m_logSub = 0;
    std::thread::id m_main = std::this_thread::get_id();
};
