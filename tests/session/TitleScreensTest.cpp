/*
 * Drives the logo and title screens frame by frame and checks their timing, buttons, logo picture
 * and sounds. Screens sets up the boot scene with a background camera and opens a control by name;
 * Title adds the second step the title needs, a callback that makes the built panel appear. A
 * press, or the title's own press after four seconds, is left in G::title_result, and the callback
 * runs later, when the title has closed, so the tests wait for the two in that order. The result,
 * the language and the ending time are globals, which the fixtures set or clear around each test.
 */
#include <algorithm>
#include <map>
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "data/Lang.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/BG.h"
#include "engine/ui/Text.h"
#include "framework/ErrorDlg.h"
#include "framework/Fade.h"
#include "framework/MainEventMachine.h"
#include "framework/SoundManager.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UIButtonEvent.h"
#include "framework/UIManager.h"
#include "framework/UISpace.h"
#include "framework/UISpriteManager.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/PP.h"
#include "session/UILogoControl.h"
#include "session/UITitle2Control.h"
#include "tests/support/BootScreenWorld.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ThrownBy.h"
#include "util/HierarchyUtility.h"

namespace {

// The boot scene as the screens meet it, with the background camera behind them.
class Screens : public BootScreenWorld {
protected:
    // The tests take a value in title_result as a press, so an old one has to go first. MinValue
    // means that no play has ended, which keeps the start button hidden.
    void BeforeBoot() override {
        G::title_result.reset();
        G::pp()->set_endts(DateTime::MinValue());
    }
    void SetUp() override {
        BootScreenWorld::SetUp();
        // A failed ASSERT in the base only leaves the base's own function, so without this test
        // the set up would go on in a half-built world.
        if (HasFatalFailure()) return;
        engine::Node* bg = engine::Node::Create("BG");
        // Kept inactive until m_cam is set, so BG does not become active without its camera.
        bg->SetActive(false);
        auto* b = bg->AddComponent<BG>();
        b->m_cam = engine::Ref<engine::Camera>(bg->AddComponent<engine::Camera>());
        bg->SetActive(true);
    }
    void TearDown() override {
        G::title_result.reset();
        G::set_language(Lang::JP);
        TestWorld::TearDown();
    }
    // The creation callback counts in created, which lets a test check that the control was built
    // once. The cast is unchecked: T must be the type that belongs to the name.
    template <class T>
    T* Open(const char* name) {
        UICmnEventMachine* host = UIUtil::Create(name, [this] { ++created; });
        host->Kick();
        return static_cast<T*>(host->m_statemachine);
    }
    double Now() { return engine().time(); }
    // Whether an error box holds the text.
    bool Logged(const std::string& part) const {
        engine::Node* c = ErrorDlg::V->m_canvas.get();
        // Looks at the boxes directly under the error canvas and passes over a child that has no
        // "Text" node. A part of the message is enough for a match, so a test can search for an
        // error's identifier alone.
        for (int i = 0; i < c->childCount(); ++i)
            if (auto* t = HierarchyUtility::FindGameObject(c->GetChild(i), "Text"))
                if (t->GetComponent<engine::Text>()->text.find(part) != std::string::npos) return true;
        return false;
    }

    int created = 0;
};

}  // namespace

TEST_F(Screens, TheLogoFadesInWaitsTwoSecondsFadesOutAndEndsWithAnEmptyCanvas) {
    UILogoControl* logo = Open<UILogoControl>("UILogoControl");
    // The time of the step in which each state first ran, and of the step that chose it.
    std::map<std::string, double> ran, chosen;
    for (int i = 0; i < 200 && !logo->IsEnd(); ++i) {
        // emplace leaves an existing entry alone, so a state that lasts many frames keeps the time
        // of its first one.
        ran.emplace(logo->GetStateName(), Now());
        Step();
        // Taking the frame's length off gives the clock as it stood before the step, the same base
        // as in ran, so the two maps can be subtracted from each other.
        chosen.emplace(logo->GetStateName(), Now() - engine().deltaTime());
        if (logo->GetStateName() == "S_0001") {
            EXPECT_EQ(UIManager::V->alpha(), 0.0f);
            EXPECT_EQ(BG::V->m_cam->backgroundColor, engine::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
        }
    }
    ASSERT_TRUE(logo->IsEnd());
    const double dt = engine().deltaTime();
    // The small allowance covers rounding in the sums of frame times.
    EXPECT_NEAR(ran.at("S_0005") - ran.at("S_0004"), dt, 1e-9);  // the wait starts one frame after the fade in
    const double waited = chosen.at("S_0006") - ran.at("S_0005");
    // A wait can end only on a frame, so it may run over by up to one frame but never fall short.
    // The half second fade out below is measured in the same way.
    EXPECT_GE(waited, 2.0 - 1e-9);
    EXPECT_LE(waited, 2.0 + dt + 1e-9);
    const double afterFadeOut = chosen.at("S_0007") - ran.at("S_0006");
    EXPECT_GE(afterFadeOut, 0.5 - 1e-9);
    EXPECT_LE(afterFadeOut, 0.5 + dt + 1e-9);
    EXPECT_EQ(UIManager::V->alpha(), 0.0f);
    // The canvas is looked at one step after the end, which gives the removal of the logo a frame
    // to take effect.
    Step();
    EXPECT_EQ(UISpace::V->m_canvas->node()->childCount(), 0);
}

TEST_F(Screens, TheLogoIsFullyShownWithinItsFadeTime) {
    UILogoControl* logo = Open<UILogoControl>("UILogoControl");
    for (int i = 0; i < 20 && logo->GetStateName() != "S_0005"; ++i) Step();
    // 0.2 seconds at 30 frames a second are 6 frames, and one more makes 7. That is far less than
    // the two second wait, so the state must still be S_0005.
    Step(static_cast<int>(0.2 * 30) + 1);
    EXPECT_EQ(UIManager::V->alpha(), 1.0f);
    EXPECT_EQ(logo->GetStateName(), "S_0005");
}

namespace {

class Title : public Screens {
protected:
    // Steps until S_0007, where the title rests with its panel built but hidden. It returns there
    // again after closing, which is why a second opening needs only Kick.
    UITitle2Control* Build() {
        UITitle2Control* t = Open<UITitle2Control>("UITitle2Control");
        for (int i = 0; i < 10 && t->GetStateName() != "S_0007"; ++i) Step();
        return t;
    }
    // Setting the field opens the title, and the title calls it after closing, so kicks counts
    // closings and not openings.
    void Kick() { UIUtil::SetField("UITitle2Control", "m_kickcb", std::function<void()>([this] { ++kicks; })); }
    engine::Node* NodeOf(UITitle2Control* t, const char* name) { return HierarchyUtility::FindGameObject(t->m_panel.get(), name); }
    int kicks = 0;
};

}  // namespace

TEST_F(Title, WithoutAPressItPressesStartFromFourSecondsOnAndCloses) {
    UITitle2Control* t = Build();
    ASSERT_NE(t->m_panel, nullptr);
    EXPECT_EQ(created, 1);
    EXPECT_FALSE(t->m_panel->activeSelf());
    Kick();
    Step();
    EXPECT_TRUE(t->m_panel->activeSelf());
    for (int i = 0; i < 10 && t->GetStateName() != "S_0006"; ++i) Step();
    Step();
    // The time limit is the moment of showing plus skip_title_time, so the subtraction gives the
    // moment from which the four seconds are counted.
    const double shown = t->m_timelimit - G::skip_title_time;
    EXPECT_EQ(SoundManager::m_nowPlayngBGM, SoundManager::BGM_KIND::MAIN);
    EXPECT_EQ(SoundManager::m_BGMPlayVolume, 0.5f);
    // Up to 3.9 seconds there must be no result; the rest of the time is left to the loop below,
    // so that a frame's rounding does not matter.
    while (Now() < shown + 3.9) {
        Step();
        ASSERT_FALSE(G::title_result.has_value()) << Now() - shown;
    }
    for (int i = 0; i < 200 && !G::title_result; ++i) Step();
    ASSERT_EQ(G::title_result, std::optional<std::string>("Button_Start"));
    EXPECT_GE(Now() - shown, 4.0);
    // The press may come up to four frames late, as it passes through the title's states before
    // the result is set.
    EXPECT_LT(Now() - shown, 4.0 + 4 * engine().deltaTime());
    // The result is there before the title has closed; the callback follows only when the screen
    // is covered and the panel hidden, as the checks below show.
    for (int i = 0; i < 60 && kicks == 0; ++i) Step();
    EXPECT_EQ(kicks, 1);
    EXPECT_EQ(Fade::Alpha(), 1.0f);
    EXPECT_FALSE(t->m_panel->activeSelf());
    // Ten more frames would reveal a second call of the callback.
    Step(10);
    EXPECT_EQ(kicks, 1);
    EXPECT_EQ(t->GetStateName(), "S_0007");
}

TEST_F(Title, APressClosesWithItsNameAndASecondOpeningReusesThePanel) {
    UITitle2Control* t = Build();
    engine::Node* panel = t->m_panel.get();
    Kick();
    for (int i = 0; i < 10 && t->GetStateName() != "S_0006"; ++i) Step();
    Step();
    // Sent right after the title is shown, long before it would press start by itself, so the
    // result can only come from this press.
    UIUtil::PushEvent_BUTTON(t, "Button_TitleOption", std::nullopt);
    for (int i = 0; i < 5 && !G::title_result; ++i) Step();
    EXPECT_EQ(G::title_result, std::optional<std::string>("Button_TitleOption"));
    for (int i = 0; i < 60 && kicks == 0; ++i) Step();
    ASSERT_EQ(kicks, 1);

    Kick();
    for (int i = 0; i < 10 && t->GetStateName() != "S_0006"; ++i) Step();
    Step();
    // Opening again must clear the last result, or the old press would count as a new one.
    EXPECT_FALSE(G::title_result.has_value());
    // The same node as before shows that the panel was kept and not built anew.
    EXPECT_EQ(t->m_panel.get(), panel);
}

TEST_F(Title, StartShowsOnlyAfterAnEndingAndOptionAndBackupNever) {
    UITitle2Control* t = Build();
    struct Case {
        bool ended;
        bool start;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        // Any time other than MinValue counts as an ending; the date itself plays no part in the
        // check.
        G::pp()->set_endts(c.ended ? DateTime(2026, 2, 1, 0, 0, 0) : DateTime::MinValue());
        t->show(true);
        EXPECT_TRUE(t->m_panel->activeSelf());
        EXPECT_EQ(NodeOf(t, "Button_Start")->activeSelf(), c.start) << c.ended;
        EXPECT_FALSE(NodeOf(t, "Button_TitleOption")->activeSelf()) << c.ended;
        EXPECT_FALSE(NodeOf(t, "Button_TitleBackup")->activeSelf()) << c.ended;
    }
    // Called directly, show_btn does show the option button, so it is show that keeps it hidden in
    // the cases above.
    t->show_btn(true);
    EXPECT_TRUE(NodeOf(t, "Button_Start")->activeSelf());
    EXPECT_TRUE(NodeOf(t, "Button_TitleOption")->activeSelf());
    // Removed at once and not at the end of the frame, so the next call already finds the button
    // gone and must throw.
    engine::Node::DestroyImmediate(NodeOf(t, "Button_TitleOption"));
    EXPECT_EQ(ThrownBy([&] { t->show_btn(false); }), "{8D7410CA-33F7-431B-AAA6-916F25229B31}");
}

TEST_F(Title, TheLogoFollowsTheLanguageAndAMissingSpriteKeepsTheOldOne) {
    UITitle2Control* t = Build();
    auto* image = NodeOf(t, "Image_TitleLogo")->GetComponent<engine::Image>();
    struct Case {
        Lang lang;
        const char* sprite;
    };
    for (const Case c : {Case{Lang::JP, "title_logo_jp"}, Case{Lang::ENG, "title_logo_eng"}, Case{Lang::SC, "title_logo_sc"},
                         Case{Lang::TC, "title_logo_tc"}, Case{Lang::K, "title_logo_k"}}) {
        G::set_language(c.lang);
        t->set_title();
        EXPECT_EQ(image->spriteName(), c.sprite);
        // Going to Japanese and back makes change_title prove itself on a real change in each case
        // but the Japanese one, since set_title has already put the right picture there.
        G::set_language(Lang::JP);
        t->change_title();
        EXPECT_EQ(image->spriteName(), "title_logo_jp");
        G::set_language(c.lang);
        t->change_title();
        EXPECT_EQ(image->spriteName(), c.sprite);
    }
    // Checked before a sprite is taken away, so the error found later must come from the missing
    // one.
    EXPECT_FALSE(Logged("{1352EF9E-968B-4AB7-B930-6606A35B7C7C}"));
    auto& list = UISpriteManager::V->m_sprite_list;
    // Works on the manager's own list through the reference. Empty entries are kept, since the
    // test for s comes before its name is read.
    list.erase(std::remove_if(list.begin(), list.end(), [](const engine::SpriteRef& s) { return s && s->name == "title_logo_eng"; }),
               list.end());
    G::set_language(Lang::ENG);
    t->set_title();
    EXPECT_TRUE(Logged("{1352EF9E-968B-4AB7-B930-6606A35B7C7C}"));
    t->change_title();
    // The last case of the loop was Korean, so its picture is still there: neither method may
    // blank the image or change it when the sprite is not found.
    EXPECT_EQ(image->spriteName(), "title_logo_k");
}

TEST_F(Title, OptionButtonsSoundShortAndTheOthersLong) {
    UITitle2Control* t = Build();
    struct Case {
        const char* button;
        SoundManager::SE_KIND se;
    };
    for (const Case c : {Case{"Button_TitleOption", SoundManager::SE_KIND::ENTER_S}, Case{"Button_Start", SoundManager::SE_KIND::ENTER_L},
                         Case{"Button_TitleBackup", SoundManager::SE_KIND::ENTER_L}}) {
        // The relay on each button holds both the sound to play and the control that hears of the
        // press, so a wrong entry in either would show here without pressing anything.
        const auto* relay = NodeOf(t, c.button)->GetComponent<UIButtonEvent>();
        ASSERT_NE(relay, nullptr) << c.button;
        EXPECT_EQ(relay->m_se, c.se) << c.button;
        EXPECT_EQ(relay->m_control.get(), t) << c.button;
    }
}
