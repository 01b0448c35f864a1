// The stroking tutorial in the boot scene's main flow: a later start whose tutorial was never
// offered, a healthy hamster, so the flow wakes the tutorial on the way home. The tests play the
// partners' side of the three meeting points.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/TID.h"
#include "data/TP.h"
#include "engine/ui/Text.h"
#include "framework/ErrorDlg.h"
#include "framework/UI2BtnwinControl.h"
#include "framework/MainEventMachine.h"
#include "framework/UIOnesanControl.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/GP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "stage/DestroyMode.h"
#include "session/UITitle2Control.h"
#include "tests/session/FlowWorld.h"
#include "tutorial/FureaiTutoControl.h"
#include "util/HierarchyUtility.h"

namespace {

class TouchTutorial : public FlowWorld {
protected:
    void TearDown() override {
        G::homekey_input_desable = false;
        FlowWorld::TearDown();
    }
    // Boots a later start with the tutorial unoffered and runs into the home loop, where the
    // first introduction page is up. `num` replaces the introduction's "num" text ("" for none).
    bool StartAtIntro(std::optional<std::string> num = std::nullopt) {
        Boot(Start::Play, "", [] { SettingsSaves::set_FUREAI_TUTO_DONE(std::nullopt); });
        if (!RunTo("S_TITLE3", 900)) return false;
        if (num) SetText(TID::ftuto_intoro_num, *num);
        Run(20);
        UIUtil::PushEvent_BUTTON(Flow()->m_uititle2sm(), "Button_Start", std::nullopt);
        if (!RunTo("S_GAMEPLAY", 900)) return false;
        return RunUntil([this] { return Page() == Text("ftuto_intoro_1"); });
    }
    static void SetText(TID id, const std::string& text) {
        auto list = std::make_shared<TP::MessageList>(*TP::messageList);
        (*list)[static_cast<size_t>(id)].message = text;
        TP::messageList = list;
    }
    static std::string Text(const std::string& name) { return TP::Get(name); }
    static UIOnesanControl* Onesan() {
        return dynamic_cast<UIOnesanControl*>(MainEventMachine::GetStateManager("UIOnesanControl"));
    }
    // The balloon's page while it is up; "" when it is down.
    static std::string Page() {
        UIOnesanControl* o = Onesan();
        return o && o->m_panel && o->m_panel->activeSelf() ? o->m_msg : "";
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 300) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Run(1);
        }
        return done();
    }
    // Presses a balloon button and waits until the page changes (or the balloon goes).
    void Press(const char* button) {
        const std::string before = Page();
        UIUtil::PushEvent_BUTTON(Onesan(), button, std::nullopt);
        RunUntil([&] { return Page() != before; }, 30);
    }
    // Pages on with next until the page is no page of the prefix; the pages seen, as page names.
    std::vector<std::string> PageThrough(const std::string& prefix) {
        std::vector<std::string> seen;
        for (int guard = 0; guard < 12; ++guard) {
            const std::string page = Page();
            std::string name;
            for (int i = 1; i <= 9; ++i)
                if (page == Text(prefix + std::to_string(i))) name = prefix + std::to_string(i);
            if (name.empty()) break;
            seen.push_back(name);
            Press("Button_TutorialTextNext");
        }
        return seen;
    }
    // Arrives at a meeting point as its partner: waits for false, sets true, waits for unset.
    bool Meet(std::optional<bool>& flag) {
        if (!RunUntil([&] { return flag == std::optional<bool>(false); })) return false;
        flag = true;
        return true;
    }
    static UI2BtnwinControl* Ask() {
        return dynamic_cast<UI2BtnwinControl*>(MainEventMachine::GetStateManager("UI2BtnwinControl"));
    }
    static bool AskUp() {
        UI2BtnwinControl* a = Ask();
        return a && a->m_panel && a->m_panel->activeSelf();
    }
    void Answer(const char* button) {
        if (StateManager* ask = MainEventMachine::GetStateManager("UI2BtnwinControl"))
            UIUtil::PushEvent_BUTTON(ask, button, std::nullopt);
        Run(3);
    }
    std::vector<std::string> ErrorBoxes() const {
        std::vector<std::string> out;
        engine::Node* c = ErrorDlg::V ? ErrorDlg::V->m_canvas.get() : nullptr;
        for (int i = 0; c && i < c->childCount(); ++i)
            if (auto* t = HierarchyUtility::FindGameObject(c->GetChild(i), "Text"))
                if (c->GetChild(i)->activeSelf()) out.push_back(t->GetComponent<engine::Text>()->text);
        return out;
    }
    // From the first introduction page through the double tap's point and the strokes' pages to
    // the question at the end.
    bool RunToQuestion() {
        PageThrough("ftuto_intoro_");
        if (!Meet(G::fureai_plunge)) return false;
        if (!RunUntil([] { return Page() == TP::Get(TID::ftuto_suc); })) return false;
        Press("Button_TutorialTextNext");
        if (!Meet(G::fureai_begin)) return false;
        if (!RunUntil([] { return Page() == TP::Get("ftuto_begin_1"); })) return false;
        PageThrough("ftuto_begin_");
        if (!RunUntil([] { return !G::fureai_begin.has_value(); })) return false;
        if (!Meet(G::fureai_exit)) return false;
        if (!RunUntil([] { return Page() == TP::Get("ftuto_end_1"); })) return false;
        PageThrough("ftuto_end_");
        return RunUntil(AskUp);
    }
};

}  // namespace

TEST_F(TouchTutorial, TheIntroductionShowsOnePageLessThanItsNumber) {
    struct Case {
        const char* num;
        std::vector<std::string> pages;
    };
    const Case cases[] = {
        {"5", {"ftuto_intoro_1", "ftuto_intoro_2", "ftuto_intoro_3", "ftuto_intoro_4"}},
        {"4", {"ftuto_intoro_1", "ftuto_intoro_2", "ftuto_intoro_3"}},
        {"", {"ftuto_intoro_1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("num ") + c.num);
        TearDown();
        SetUp();
        ASSERT_TRUE(StartAtIntro(std::string(c.num))) << State() << " page " << Page();
        EXPECT_EQ(PageThrough("ftuto_intoro_"), c.pages);
        EXPECT_TRUE(RunUntil([] { return Page() == TP::Get(TID::ftuto_touch); }));
    }
}

TEST_F(TouchTutorial, BackReturnsToThePreviousPageAndTheFirstHasNone) {
    ASSERT_TRUE(StartAtIntro()) << State();
    EXPECT_FALSE(Onesan()->m_bLeft);
    EXPECT_TRUE(Onesan()->m_bRight);
    Press("Button_TutorialTextNext");
    ASSERT_EQ(Page(), Text("ftuto_intoro_2"));
    EXPECT_TRUE(Onesan()->m_bLeft);
    Press("Button_TutorialTextBack");
    EXPECT_EQ(Page(), Text("ftuto_intoro_1"));
    EXPECT_FALSE(Onesan()->m_bLeft);
}

TEST_F(TouchTutorial, HomeKeysAreOffDuringTheIntroductionOnly) {
    ASSERT_TRUE(StartAtIntro()) << State();
    EXPECT_TRUE(G::homekey_input_desable);
    Press("Button_TutorialTextNext");
    EXPECT_TRUE(G::homekey_input_desable);
    PageThrough("ftuto_intoro_");
    ASSERT_TRUE(RunUntil([] { return Page() == TP::Get(TID::ftuto_touch); }));
    EXPECT_FALSE(G::homekey_input_desable);
    EXPECT_FALSE(Onesan()->m_bLeft);
    EXPECT_FALSE(Onesan()->m_bRight);
}

TEST_F(TouchTutorial, TheThreeMeetingPointsComeInOrderAndHoldTheirPartners) {
    ASSERT_TRUE(StartAtIntro()) << State();
    PageThrough("ftuto_intoro_");
    // Nothing waits at the later points before the double tap.
    ASSERT_TRUE(RunUntil([] { return G::fureai_plunge == std::optional<bool>(false); }));
    EXPECT_FALSE(G::fureai_begin.has_value());
    EXPECT_FALSE(G::fureai_exit.has_value());

    // The plunge: half a second, then the praise; the partner is held until it is closed.
    G::fureai_plunge = true;
    Run(12);
    EXPECT_NE(Page(), TP::Get(TID::ftuto_suc));
    ASSERT_TRUE(RunUntil([] { return Page() == TP::Get(TID::ftuto_suc); }, 10));
    Run(30);
    EXPECT_EQ(G::fureai_plunge, std::optional<bool>(true));
    Press("Button_TutorialTextNext");
    ASSERT_TRUE(RunUntil([] { return !G::fureai_plunge.has_value(); }));

    // The beginning: no page before the scene arrives, then the strokes' pages, then release.
    ASSERT_TRUE(RunUntil([] { return G::fureai_begin == std::optional<bool>(false); }));
    Run(30);
    EXPECT_NE(Page(), Text("ftuto_begin_1"));
    G::fureai_begin = true;
    ASSERT_TRUE(RunUntil([this] { return Page() == Text("ftuto_begin_1"); }));
    EXPECT_EQ(PageThrough("ftuto_begin_"), (std::vector<std::string>{"ftuto_begin_1", "ftuto_begin_2", "ftuto_begin_3"}));
    ASSERT_TRUE(RunUntil([] { return !G::fureai_begin.has_value(); }));

    // The exit: the end pages, then the question.
    ASSERT_TRUE(RunUntil([] { return G::fureai_exit == std::optional<bool>(false); }));
    G::fureai_exit = true;
    ASSERT_TRUE(RunUntil([this] { return Page() == Text("ftuto_end_1"); }));
    EXPECT_EQ(PageThrough("ftuto_end_"), (std::vector<std::string>{"ftuto_end_1", "ftuto_end_2", "ftuto_end_3"}));
    EXPECT_TRUE(RunUntil(AskUp));
    EXPECT_EQ(G::fureai_exit, std::optional<bool>(true));
}

TEST_F(TouchTutorial, NoEndsItForGoodAndRebuildsTheHamster) {
    ASSERT_TRUE(StartAtIntro()) << State();
    ASSERT_TRUE(RunToQuestion());
    Answer("Button_NO");
    ASSERT_TRUE(RunUntil([] { return !G::fureai_exit.has_value(); }));
    EXPECT_EQ(G::fureai_tuto_done(), std::optional<bool>(true));
    EXPECT_EQ(PlayerPrefsUtil::GetInt(SettingsSaves::FUREAI_TUTO_DONE_KEY, -1), 1);
    Run(2);
    EXPECT_TRUE(FureaiTutoControl::V->m_stopflg);
    EXPECT_TRUE(G::sig_destroy == DestroyMode::destroy_hamobj || Visited("S_FADEOUT")) << State();
}

TEST_F(TouchTutorial, YesKeepsItDueAndTheNextResumeStartsAtTheIntroduction) {
    ASSERT_TRUE(StartAtIntro()) << State();
    ASSERT_TRUE(RunToQuestion());
    Answer("Button_YES");
    ASSERT_TRUE(RunUntil([] { return !G::fureai_exit.has_value(); }));
    EXPECT_EQ(G::fureai_tuto_done(), std::optional<bool>(false));
    ASSERT_TRUE(RunUntil([] { return FureaiTutoControl::V->m_stopflg; }));
    EXPECT_TRUE(G::sig_destroy == DestroyMode::destroy_hamobj || Visited("S_FADEOUT")) << State();
    EXPECT_EQ(Page(), "");
    FureaiTutoControl::V->Resume();
    EXPECT_TRUE(RunUntil([this] { return Page() == Text("ftuto_intoro_1"); }));
}

TEST_F(TouchTutorial, WokenWhenDoneItReportsAndDoesNothingElse) {
    ASSERT_TRUE(StartAtIntro()) << State();
    ASSERT_TRUE(RunToQuestion());
    Answer("Button_NO");
    ASSERT_TRUE(RunUntil([] { return FureaiTutoControl::V->m_stopflg; }));
    const std::vector<std::string> before = ErrorBoxes();
    FureaiTutoControl::V->Resume();
    Run(60);
    std::vector<std::string> expected = before;
    expected.push_back(FureaiTutoControl::kWokenWhenDone);
    EXPECT_EQ(ErrorBoxes(), expected);
    EXPECT_EQ(Page(), "");
    EXPECT_FALSE(G::homekey_input_desable);
    EXPECT_EQ(G::fureai_tuto_done(), std::optional<bool>(true));
}
