// The reward mail in the main flow, with the advertisement service's start-up and the simulated
// service, on the fake clock: the mail comes by itself on the home screen, its offer asks, and
// each way the advertisement can end pays, apologises or gives nothing, with the sound and the
// loading indicator restored every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/TP.h"
#include "engine/ads/AdSimulator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Fade.h"
#include "framework/SoundManager.h"
#include "framework/UIMsgwinControl.h"
#include "framework/UIUtil.h"
#include "model/LogicUtil.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "services/AdAIControl.h"
#include "services/AdMobControl.h"
#include "services/AdMobInitializer.h"
#include "services/AdMobReward2023.h"
#include "services/AdMobRewardControl.h"
#include "services/AdmobBannerControl.h"
#include "services/UIAdWin2Control.h"
#include "services/UIAdwinControl.h"
#include "session/UIHomeControl.h"
#include "session/UIMainControl.h"
#include "session/UITitle2Control.h"
#include "tests/session/FlowWorld.h"
#include "util/DateTime.h"
#include "util/HierarchyUtility.h"

namespace {

using engine::ads::ShowScript;
using Control = AdMobRewardControl;

constexpr int kFps = 30;

class RewardMailFlow : public FlowWorld {
protected:
    void TearDown() override {
        DateTime::SetNowOverride(std::nullopt);
        FlowWorld::TearDown();
    }
    engine::ads::AdSimulator& sim() { return dynamic_cast<engine::ads::AdSimulator&>(engine().ads()); }

    // Home from the prepared save with these pellets and no reward ever, the service started.
    bool Home(int pellets) {
        Boot(Start::Play, "", [pellets] {
            SettingsSaves::set_NUMOFPELLET(pellets);
            SettingsSaves::set_REWARDADTS(DateTime::MinValue());
        });
        if (!RunTo("S_TITLE3", 900)) return false;
        Run(20);
        UIUtil::PushEvent_BUTTON(Flow()->m_uititle2sm(), "Button_Start", std::nullopt);
        if (!RunTo("S_GAMEPLAY", 900)) return false;
        // The app scene's start-up of the service, which this world does not load.
        engine::ads::AdTimes t;
        t.initSeconds = 0.0;
        t.loadSeconds = 0.5;
        t.playSeconds = 5.0;
        t.rewardedCloseSeconds = 0.0;
        sim().SetTimes(t);
        engine::Node* ads = engine::Node::Create("AdMobInitializer");
        ads->AddComponent<AdMobInitializer>();
        ads->AddComponent<AdmobBannerControl>();
        ads->AddComponent<AdMobControl>();
        return true;
    }
    bool NodeOn(const char* name) const {
        engine::Node* n = HierarchyUtility::FindGameObject(Flow()->m_uihomesm()->m_panel.get(), name);
        return n && n->activeSelf();
    }
    // The mail comes by itself: the buttons show, then the home loop again.
    ::testing::AssertionResult MailShown() {
        if (auto r = RunTo("S_WAIT_AWHILE", 20 * kFps); !r) return r;
        if (!NodeOn("Button_Mail") || !NodeOn("Button_Lucky")) return ::testing::AssertionFailure() << "buttons hidden";
        return RunTo("S_GAMEPLAY", 2 * kFps);
    }
    // Taps the mail and steps until its offer waits for a press.
    StateManager* OpenOffer(const char* button) {
        Flow()->OnHomeInput(std::string(button));
        UIMainControl::ForceUpdate();
        const bool lucky = std::string(button) == "Button_Lucky";
        StateManager* offer =
            MainEventMachine::GetStateManager(lucky ? UIMainControl::UI_ADWIN2_CONTROL : UIMainControl::UI_ADWIN_CONTROL);
        for (int i = 0; i < 60 && offer->GetStateName() != "S_WAIT_EVENT"; ++i) Run(1);
        EXPECT_EQ(offer->GetStateName(), "S_WAIT_EVENT");
        return offer;
    }
    // Steps until the message window waits for its close; its text, or none after maxFrames.
    std::optional<std::string> MessageUp(int maxFrames) {
        auto* msg = Flow()->m_uimsgwinsm();
        for (int i = 0; i < maxFrames; ++i) {
            if (msg->GetStateName() == "S_WAIT_EVENT") return Text(msg->m_panel.get(), "Text_MessageWindow");
            Run(1);
        }
        return std::nullopt;
    }
    void CloseMessage() { UIUtil::PushEvent_BUTTON(Flow()->m_uimsgwinsm(), "Button_WindowClose", std::nullopt); }
    static std::string Text(engine::Node* panel, const char* name) {
        engine::Node* n = HierarchyUtility::FindGameObject(panel, name);
        auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "";
    }
    // What the advertisement looked like while it was on the screen.
    struct DuringAd {
        bool shown = false;
        bool covered = false;
        bool indicator = false;
        float volume = -1.0f;
    };
    // Steps while the advertisement is on the screen, for at most `seconds`, then presses its
    // close button if it is still there.
    DuringAd Watch(double seconds) {
        DuringAd d;
        for (int i = 0; i < kFps && sim().Showing() == 0; ++i) Run(1);
        d.shown = sim().Showing() != 0;
        for (int i = 0; i < static_cast<int>(seconds * kFps) && sim().Showing() != 0; ++i) {
            Run(1);
            if (i == 10) {
                d.covered = Fade::Alpha() == 1.0f;
                d.indicator = AdAIControl::V->m_indicator;
                d.volume = SoundManager::GetMasterVolume();
            }
        }
        if (sim().Showing() != 0) sim().PressClose();
        return d;
    }
    // The stored copy of the key in the save file.
    static std::optional<std::string> Saved(const char* key) {
        const auto text = PlayerPrefsUtil::LoadPersistent();
        const auto setKey = PlayerPrefsUtil::SaveKey();
        if (!text || !setKey) return std::nullopt;
        const auto table = PlayerPrefsUtil::ReadSaveText(*setKey, *text);
        if (!table) return std::nullopt;
        const auto it = table->find(key);
        return it == table->end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    // The coins the home header shows, read from the digits' sprites (their names end in the
    // two-digit number of the digit), left to right; -1 without the header.
    long long HeaderCoins() const {
        engine::Node* n = HierarchyUtility::FindGameObject(Flow()->m_uihomesm()->m_panel.get(), "MoneyNumber");
        if (!n) return -1;
        std::vector<std::pair<float, int>> digits;
        for (engine::Image* i : n->GetComponentsInChildren<engine::Image>(false)) {
            if (!i->enabled() || !i->sprite || i->sprite->name.size() < 2) continue;
            const std::string& name = i->sprite->name;
            digits.push_back({i->node()->position().x, std::stoi(name.substr(name.size() - 2))});
        }
        if (digits.empty()) return -1;
        std::sort(digits.begin(), digits.end());
        long long v = 0;
        for (const auto& d : digits) v = v * 10 + d.second;
        return v;
    }
    int RewardedLoads() {
        int n = 0;
        for (const auto& l : sim().Loads()) n += l.format == engine::ads::AdFormat::rewarded ? 1 : 0;
        return n;
    }
    DateTime FixNow() {
        const DateTime now = DateTime::SpecifyKind(DateTime::UtcNow(), DateTimeKind::Utc);
        DateTime::SetNowOverride(now);
        return now;
    }
};

TEST_F(RewardMailFlow, AWatchedPelletMailAddsAPelletStoresTheTimeAndSaysSo) {
    ASSERT_TRUE(Home(3)) << State();
    ASSERT_TRUE(MailShown());
    SoundManager::SetMasterVolume(0.3f);
    const DateTime now = FixNow();
    StateManager* offer = OpenOffer("Button_Mail");
    UIUtil::PushEvent_BUTTON(offer, "Button_YES", std::nullopt);
    const DuringAd d = Watch(6.0);
    EXPECT_TRUE(d.shown);
    EXPECT_TRUE(d.covered);
    EXPECT_TRUE(d.indicator);
    EXPECT_EQ(d.volume, 0.0f);
    const auto text = MessageUp(3 * kFps);
    ASSERT_TRUE(text) << AdAIControl::V->m_transitions.Describe();
    EXPECT_EQ(*text, TP::Get(TID::ad_getpellet, {"4"}));
    EXPECT_FLOAT_EQ(SoundManager::GetMasterVolume(), 0.3f);
    EXPECT_FALSE(AdAIControl::V->m_indicator);
    EXPECT_EQ(G::pp()->numof_pellet(), 4);
    EXPECT_LT(std::abs((SettingsSaves::REWARDADTS() - now).TotalSeconds()), 1.0) << "stored to the second";
    // One save holds the time and the count.
    EXPECT_EQ(Saved(SettingsSaves::NUMOFPELLET_KEY), std::optional<std::string>("4"));
    EXPECT_EQ(Saved(SettingsSaves::REWARDADTS_KEY), PlayerPrefsUtil::GetString(SettingsSaves::REWARDADTS_KEY));
    CloseMessage();
    ASSERT_TRUE(RunTo("S_GAMEPLAY", 2 * kFps)) << State();
    // The show ends with a preload of a fresh advertisement; the next mail waits its hour.
    for (int f = 0; f < 3 * kFps && Control::V->REQ_EXIST(); ++f) Run(1);
    EXPECT_FALSE(Control::V->REQ_EXIST());
    EXPECT_TRUE(Control::isLoaded());
    visited.clear();
    Run(10 * kFps);
    EXPECT_FALSE(Visited("S_BLINK_MAILBTN"));
}

TEST_F(RewardMailFlow, AWatchedLuckyMailAddsTheDrawnCoinsAndSaysHowMany) {
    ASSERT_TRUE(Home(3)) << State();
    ASSERT_TRUE(MailShown());
    const int coins = G::pp()->coin();
    ASSERT_EQ(HeaderCoins(), coins);
    StateManager* offer = OpenOffer("Button_Lucky");
    UIUtil::PushEvent_BUTTON(offer, "Button_YES", std::nullopt);
    EXPECT_TRUE(Watch(6.0).shown);
    const auto text = MessageUp(3 * kFps);
    ASSERT_TRUE(text);
    const int amount = AdAIControl::V->m_reward_coin;
    EXPECT_TRUE(amount == 100 || amount == 150 || amount == 250) << amount;
    EXPECT_EQ(*text, TP::Get(TID::adlucky_get, {std::to_string(amount)}));
    EXPECT_EQ(G::pp()->coin(), coins + amount);
    EXPECT_EQ(HeaderCoins(), coins + amount) << "the header is refreshed before the message";
    EXPECT_EQ(G::pp()->numof_pellet(), 3);
    EXPECT_EQ(Saved(SettingsSaves::COIN_KEY), std::optional<std::string>(std::to_string(coins + amount)));
    CloseMessage();
    ASSERT_TRUE(RunTo("S_GAMEPLAY", 2 * kFps)) << State();
}

// At the pellet limit the reward goes into the clamp, but the time is stored and the message
// shows the count as it is.
TEST_F(RewardMailFlow, AtThePelletLimitTheCountStaysButTheTimeIsStored) {
    ASSERT_TRUE(Home(3)) << State();
    ASSERT_TRUE(MailShown());
    G::pp()->set_numof_pellet(100000);
    LogicUtil::PelletClamp();
    const int limit = G::pp()->numof_pellet();
    const DateTime now = FixNow();
    StateManager* offer = OpenOffer("Button_Mail");
    UIUtil::PushEvent_BUTTON(offer, "Button_YES", std::nullopt);
    EXPECT_TRUE(Watch(6.0).shown);
    const auto text = MessageUp(3 * kFps);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, TP::Get(TID::ad_getpellet, {std::to_string(limit)}));
    EXPECT_EQ(G::pp()->numof_pellet(), limit);
    EXPECT_LT(std::abs((SettingsSaves::REWARDADTS() - now).TotalSeconds()), 1.0) << "stored to the second";
}

// The ends without a reward: nothing paid or stored, the sound and the indicator back, an apology
// only for an advertisement that never played, and the mail back as soon as the preload after
// the show has ended.
TEST_F(RewardMailFlow, EveryEndWithoutARewardPaysNothingAndBringsTheMailBack) {
    struct Case {
        const char* name;
        const char* answer;
        std::optional<ShowScript> show;
        bool dropAd;  // the advertisement goes before the play: none is ready
        bool shown;
        bool apology;
    };
    const Case cases[] = {
        {"declined", "Button_NO", std::nullopt, false, false, false},
        {"closed after 3 s", "Button_YES", ShowScript{"", 3.0}, false, true, false},
        {"never played", "Button_YES", ShowScript{"Ad failed to show."}, false, false, true},
        {"no advertisement", "Button_YES", std::nullopt, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_TRUE(Home(3)) << State();
        ASSERT_TRUE(MailShown());
        SoundManager::SetMasterVolume(0.3f);
        const int coins = G::pp()->coin();
        const int loads = RewardedLoads();
        if (c.show) sim().ScriptShow(*c.show);
        if (c.dropAd) sim().Destroy(AdMobReward2023::m_rewardedAd);
        StateManager* offer = OpenOffer("Button_Mail");
        visited.clear();
        UIUtil::PushEvent_BUTTON(offer, c.answer, std::nullopt);
        EXPECT_EQ(Watch(6.0).shown, c.shown);
        const auto text = MessageUp(c.apology ? 12 * kFps : 3 * kFps);
        EXPECT_EQ(text.has_value(), c.apology);
        if (text) {
            EXPECT_EQ(*text, TP::Get(TID::ad_playerror));
            CloseMessage();
        }
        ASSERT_TRUE(RunTo("S_GAMEPLAY", 3 * kFps)) << State();
        EXPECT_FLOAT_EQ(SoundManager::GetMasterVolume(), 0.3f);
        EXPECT_FALSE(AdAIControl::V->m_indicator);
        EXPECT_EQ(G::pp()->numof_pellet(), 3);
        EXPECT_EQ(G::pp()->coin(), coins);
        EXPECT_EQ(SettingsSaves::REWARDADTS(), DateTime::MinValue());
        // The preload after the show loads afresh unless the declined advertisement is still there.
        EXPECT_EQ(RewardedLoads() > loads, c.shown || c.dropAd || c.apology);
        if (!Visited("S_BLINK_MAILBTN")) EXPECT_TRUE(RunTo("S_BLINK_MAILBTN", 20 * kFps))
            << "the mail is back without waiting for the interval";
    }
}

}  // namespace
