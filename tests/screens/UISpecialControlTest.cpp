// The special menu bar: its creation, the slide in and out, the presses it reports and the
// guided cafe tutorial's countdown.
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIButtonEvent.h"
#include "model/G.h"
#include "screens/UISpecialControl.h"
#include "session/UIMainControl.h"
#include "tests/framework/UIWindowTestWorld.h"

namespace {

// Where the bar stands after each frame of a slide in: steps of 80, 75, ... 30, the last one
// cut to the 15 units left, and the frame that notices the end.
const std::vector<float> kOpening = {-540, -465, -395, -330, -270, -215, -165, -120, -80, -45, -15, 0, 0};

// Shared base of the bar tests. Ready builds the bar up to its resting state, Open kicks it and
// runs the whole slide in, and calls collects the names the bar reports.
class SpecialBar : public UIWindowTestWorld {
protected:
    void SetUp() override {
        UIWindowTestWorld::SetUp();
        G::touch_control_onoff = true;
    }
    void TearDown() override {
        // The status is global and would reach the next test. Emptying it is enough to keep the
        // countdown off, whatever the mode and the key flag hold, as the "tutorial not running"
        // case shows.
        G::set_tutoadv_cafe_status(std::nullopt);
        UIWindowTestWorld::TearDown();
    }
    // The bar made from its packaged template and resting until a kick.
    UISpecialControl* Ready() {
        AddTemplate(UISpecialControl::TEMPLATE_NAME);
        UISpecialControl* w = Create<UISpecialControl>("UISpecialControl");
        for (int i = 0; i < 10 && w->GetStateName() != "S_WAIT_KICK"; ++i) Step();
        // This has to be an EXPECT, since gtest's ASSERT macros return without a value and cannot
        // be used in a function that returns one.
        EXPECT_EQ(w->GetStateName(), "S_WAIT_KICK");
        return w;
    }
    // Kicks the bar and lets it slide in; the callback records the names it is called with.
    void Open(UISpecialControl* w) {
        // Assigning the callback starts the bar, so it has to be resting in S_WAIT_KICK. Earlier
        // entries in calls are kept; a test that opens twice clears them itself.
        w->m_kickcb = [this](const std::string& name) { calls.push_back(name); };
        Step();  // the kick is seen
        // 13 frames: twelve that move the bar and one that notices the end. With the kick frame,
        // an opening takes 14 frames.
        Step(static_cast<int>(kOpening.size()));
        // A failure here leaves only Open, not the test that called it.
        ASSERT_TRUE(w->isanimend);
    }
    // A bar without a panel counts as hidden.
    static bool Shown(const UISpecialControl* w) { return w->m_panel && w->m_panel->activeSelf(); }
    std::vector<std::string> calls;
};

TEST_F(SpecialBar, ItIsBuiltFromItsTemplateWithEveryButtonWiredAndRestsHidden) {
    UISpecialControl* w = Ready();
    ASSERT_TRUE(w->m_panel);
    EXPECT_EQ(w->m_panel->parent(), canvas->node());
    EXPECT_FALSE(w->m_panel->activeSelf());
    ASSERT_TRUE(w->bar);
    EXPECT_EQ(w->bar->name(), UISpecialControl::BAR);
    EXPECT_NE(HierarchyUtility::FindGameObject(w->m_panel.get(), UISpecialControl::BAR_MASK), nullptr);
    int listed = 0;
    // Each matching entry adds 1, so the expected 1 rules out both a missing registration and a
    // double one.
    for (const auto& p : UIMainControl::panel_list) listed += p.get() == w->m_panel.get();
    EXPECT_EQ(listed, 1);
    struct Case {
        const char* button;
        SoundManager::SE_KIND sound;
    };
    using SE = SoundManager::SE_KIND;
    for (const Case c : {Case{"Button_AR", SE::ENTER_S}, Case{"Button_Album", SE::ENTER_S}, Case{"Button_Matching", SE::ENTER_S},
                         Case{"Button_Friend", SE::ENTER_S}, Case{"Button_Subcage", SE::ENTER_S},
                         Case{"Button_Camera", SE::ENTER_S}, Case{"Button_Exit", SE::CANCEL}}) {
        SCOPED_TRACE(c.button);
        // The search starts at the bar and not at the panel, so a button that would stay behind
        // during the slide is not found.
        engine::Node* b = HierarchyUtility::FindGameObject(w->bar.get(), c.button);
        ASSERT_NE(b, nullptr) << "every button rides on the bar";
        auto* relay = b->GetComponent<UIButtonEvent>();
        ASSERT_NE(relay, nullptr);
        // The relay has to point to this window, or a press would not reach it.
        EXPECT_EQ(relay->m_control.get(), w);
        EXPECT_EQ(relay->m_se, c.sound);
    }
}

TEST_F(SpecialBar, TheOpeningSlidesTheBarUpIn12FramesWithStageTouchOffUntilItEnds) {
    UISpecialControl* w = Ready();
    G::touch_control_onoff = false;  // the main flow switched it off before the kick
    w->m_kickcb = [this](const std::string& name) { calls.push_back(name); };
    Step();
    EXPECT_FALSE(Shown(w)) << "the kick is seen in this frame; the bar shows in the next";
    std::vector<float> at;
    for (size_t i = 0; i < kOpening.size(); ++i) {
        // The first value is -540 after a step of 80, so the slide begins at -620.
        Step();
        ASSERT_TRUE(Shown(w));
        at.push_back(w->BarY());
        // Touch comes back on frame 13, when the end is noticed, and not on frame 12, when the bar
        // already stands at 0.
        EXPECT_EQ(G::touch_control_onoff, i + 1 == kOpening.size()) << "frame " << i + 1;
    }
    // Exact comparison of floats works because the positions are small whole numbers.
    EXPECT_EQ(at, kOpening);
    EXPECT_TRUE(w->isanimend);
    Step(30);
    EXPECT_TRUE(calls.empty()) << "it waits for a press";
    EXPECT_TRUE(Shown(w));
}

TEST_F(SpecialBar, TheExitButtonSlidesTheBarDownIn13FramesAndReportsItOnThe14th) {
    UISpecialControl* w = Ready();
    Open(w);
    Press(w->m_panel.get(), UISpecialControl::BUTTON_EXIT);
    std::vector<float> at;
    for (int i = 0; i < 20 && calls.empty(); ++i) {
        Step();
        // Recorded before the break, so the frame that brings the answer is counted too and the
        // list ends with 14 entries.
        at.push_back(w->BarY());
        // The checks below hold only while the bar is sliding; in the frame of the answer it is
        // already hidden.
        if (!calls.empty()) break;
        EXPECT_TRUE(Shown(w));
        // The slide ends on the 13th frame and switches stage touch back on there.
        EXPECT_EQ(G::touch_control_onoff, i + 1 == 13) << "frame " << i + 1;
    }
    ASSERT_EQ(at.size(), 14u);
    // The first step down is 80 from the open place at 0, as large as the first step up.
    EXPECT_EQ(at.front(), -80.0f);
    EXPECT_EQ(at.back(), -UISpecialControl::MOVEDISTANCE);
    EXPECT_EQ(calls, std::vector<std::string>{UISpecialControl::BUTTON_EXIT});
    EXPECT_FALSE(Shown(w));
    EXPECT_FALSE(w->m_kickcb) << "the callback is cleared";
    EXPECT_TRUE(G::touch_control_onoff);
    Step(5);
    EXPECT_EQ(calls.size(), 1u) << "called once";
    EXPECT_EQ(w->GetStateName(), "S_WAIT_KICK");
}

TEST_F(SpecialBar, AnyOtherPressIsReportedInTheFrameItIsTakenWithoutASlide) {
    UISpecialControl* w = Ready();
    for (const char* name : {"Button_AR", "Button_Album", "Button_Matching", "Button_Friend", "Button_Subcage", "Button_Camera"}) {
        SCOPED_TRACE(name);
        // Open does not empty the list, so the previous button's name would still be in it.
        calls.clear();
        Open(w);
        Press(w->m_panel.get(), name);
        Step();
        EXPECT_EQ(calls, std::vector<std::string>{name});
        EXPECT_FALSE(Shown(w)) << "hidden at once";
        EXPECT_EQ(w->BarY(), 0.0f) << "left at its open place";
        EXPECT_FALSE(w->m_kickcb);
    }
    // The next opening starts below the edge again.
    w->m_kickcb = [this](const std::string& name) { calls.push_back(name); };
    // One frame sees the kick and the next makes the first step. Had the bar started from the 0
    // where the last press left it, it would not stand at -540 now.
    Step(2);
    EXPECT_EQ(w->BarY(), kOpening.front());
}

TEST_F(SpecialBar, ANameWithoutAButtonIsPassedOnAsItCame) {
    UISpecialControl* w = Ready();
    Open(w);
    // No button bears this name, so it is sent to the window directly instead of being pressed.
    Send(w, "Button_Other");
    Step();
    EXPECT_EQ(calls, std::vector<std::string>{"Button_Other"});
    EXPECT_FALSE(Shown(w));
}

// One setting of the conditions for the countdown. The status has three values: empty when the
// tutorial is not running, false while it runs and true once it is done. counts says whether the
// bar is expected to choose by itself.
struct CountdownCase {
    const char* what;
    std::optional<bool> cafeStatus;
    bool homeKeysHeld;
    TutoAdvMode mode;
    bool counts;
};

class SpecialBarCountdown : public SpecialBar, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(SpecialBarCountdown, TheGuidedCafeTutorialPressesMatchingOnThe16thFrameAndTheBarIgnoresThePlayer) {
    const CountdownCase c = GetParam();
    UISpecialControl* w = Ready();
    G::set_tutoadv_cafe_status(c.cafeStatus);
    G::tutoadv_disable_home_key = c.homeKeysHeld;
    G::tutoadv_mode = c.mode;
    // A counter of n brings the choice on waiting frame n + 1: 15 gives frame 16, and 0 gives the
    // first frame. The 14 frames spent in Open do not use it up, since all 16 are still needed
    // afterwards.
    G::tutoadv_counter = 15;
    Open(w);
    int frames = 0;
    for (; frames < 40 && calls.empty(); ++frames) {
        // Comes before the fourth waiting frame, well ahead of the countdown's end. While the
        // countdown runs this press must have no effect; in the other cases it is what ends the
        // loop.
        if (frames == 3) Press(w->m_panel.get(), "Button_Album");  // the player's press
        Step();
    }
    if (!c.counts) {
        EXPECT_EQ(calls, std::vector<std::string>{"Button_Album"}) << c.what;
        // An unchanged counter shows that the countdown never began, not just that the press came
        // first.
        EXPECT_EQ(G::tutoadv_counter, 15) << c.what;
        return;
    }
    EXPECT_EQ(frames, 16) << c.what;
    EXPECT_EQ(calls, std::vector<std::string>{UISpecialControl::BUTTON_MATCHING}) << c.what;
    EXPECT_EQ(G::tutoadv_counter, 0);
    EXPECT_FALSE(Shown(w));
    // The next opening chooses the cafe again in the first frame of waiting, and stops at 0.
    calls.clear();
    w->m_kickcb = [this](const std::string& name) { calls.push_back(name); };
    // Exactly the length of an opening, so the next single step is the first frame of waiting.
    Step(1 + static_cast<int>(kOpening.size()));
    EXPECT_TRUE(calls.empty());
    Step();
    EXPECT_EQ(calls, std::vector<std::string>{UISpecialControl::BUTTON_MATCHING});
    EXPECT_EQ(G::tutoadv_counter, 0);
}

// The first case meets all conditions. The others each change one of them, the status in two ways,
// so each condition is shown to be needed by itself.
INSTANTIATE_TEST_SUITE_P(
    Conditions, SpecialBarCountdown,
    ::testing::Values(CountdownCase{"tutorial holds the keys", false, true, TutoAdvMode::GO_CAFE_FROM_HOME, true},
                      CountdownCase{"tutorial not running", std::nullopt, true, TutoAdvMode::GO_CAFE_FROM_HOME, false},
                      CountdownCase{"tutorial done", true, true, TutoAdvMode::GO_CAFE_FROM_HOME, false},
                      CountdownCase{"home keys free", false, false, TutoAdvMode::GO_CAFE_FROM_HOME, false},
                      CountdownCase{"another step", false, true, TutoAdvMode::GO_FRIEND_LIST, false}));

TEST_F(SpecialBar, AReadyMadePanelUnderThePersistentRootIsAdoptedWithoutTheTemplate) {
    // The panel has to exist before the window is created, and the test leaves out Ready because
    // that would supply the template.
    engine::Node* ready = engine::Node::Create("Panel_specialUI_ver6", root);
    engine::Node* bar = engine::Node::Create(UISpecialControl::BAR, ready);
    // Given just a plain button, so the relay found later must have been added when the window
    // adopted the panel.
    engine::Node::Create(UISpecialControl::BUTTON_EXIT, bar)->AddComponent<engine::Button>();
    UISpecialControl* w = Create<UISpecialControl>("UISpecialControl");
    Step(5);
    EXPECT_EQ(w->GetStateName(), "S_WAIT_KICK");
    EXPECT_EQ(w->m_panel.get(), ready);
    EXPECT_EQ(w->bar.get(), bar);
    EXPECT_EQ(w->m_template(), nullptr) << "no template was loaded";
    EXPECT_NE(HierarchyUtility::FindGameObject(ready, UISpecialControl::BUTTON_EXIT)->GetComponent<UIButtonEvent>(), nullptr);
    EXPECT_FALSE(ready->activeSelf());
}

class SpecialBarBanner : public SpecialBar, public ::testing::WithParamInterface<bool> {};

TEST_P(SpecialBarBanner, WithBannerSpaceTheMaskIsRaisedByTheBannerHeight) {
    const bool space = GetParam();
    // Both values are set before Ready, because the mask gets its place while the window is being
    // built.
    UISpecialControl::s_banner_space = space;
    G::ad_banner_height = 96.0f;
    UISpecialControl* w = Ready();
    engine::Node* mask = HierarchyUtility::FindGameObject(w->m_panel.get(), UISpecialControl::BAR_MASK);
    // The untouched template gives the starting height, so the test holds even if the packaged
    // layout changes. With space the mask must lie 96 higher, without it at the same height.
    engine::Node* packaged = HierarchyUtility::FindGameObject(templates, UISpecialControl::BAR_MASK);
    ASSERT_TRUE(mask && packaged);
    EXPECT_EQ(engine::RectOf(mask)->anchoredPosition.y, engine::RectOf(packaged)->anchoredPosition.y + (space ? 96.0f : 0.0f));
}

INSTANTIATE_TEST_SUITE_P(Switch, SpecialBarBanner, ::testing::Bool());

}  // namespace
