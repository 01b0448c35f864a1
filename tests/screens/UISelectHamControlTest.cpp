// The hamster-kind choice: a pick, its confirmation in the two-button window under the overlay
// "Fade", and what the callback and m_cand_animalType say afterwards.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "data/TP.h"
#include "engine/ui/Button.h"
#include "framework/Fade.h"
#include "framework/UI2BtnwinControl.h"
#include "screens/UISelectHamControl.h"
#include "tests/framework/UIWindowTestWorld.h"

namespace {

// What a test sees of one pick frame by frame, from the press to the window's next wait.
struct PickTrace {
    std::vector<float> alpha;       // the overlay's cover value after each frame
    int confirmShownAt = -1;        // the first frame the question's panel is up
    int confirmAnsweredAt = -1;     // the frame the question's button was pressed
    std::string question, no, yes;  // the question's texts while it is up
};

class KindChoice : public UIWindowTestWorld {
protected:
    void SetUp() override {
        UIWindowTestWorld::SetUp();
        TP::CreateList();
        TP::Lang(Lang::ENG);
        Fade::Create();
        AddTemplate(UISelectHamControl::TEMPLATE_NAME);
        AddTemplate("2ButtonWindow");
        // The question's window first, as the main flow makes it: the choice made later lies
        // over it in the canvas until it asks.
        confirm = Create<UI2BtnwinControl>("UI2BtnwinControl");
        sel = Create<UISelectHamControl>("UISelectHamControl");
        Step(6);
        ASSERT_EQ(confirm->GetStateName(), "S_WAIT_KICK");
        ASSERT_EQ(sel->GetStateName(), "S_WAIT_KICK");
    }

    // The texts of the error dialog's boxes.
    static std::vector<std::string> DialogTexts() {
        std::vector<std::string> out;
        HierarchyUtility::TraverseGameObject(ErrorDlg::V->m_canvas.get(), [&out](engine::Node* n) {
            if (n->name() == "Text")
                if (auto* t = n->GetComponent<engine::Text>()) out.push_back(t->text);
        });
        return out;
    }

    // Opens the choice with a callback that records its calls.
    void Open() {
        sel->m_kickcb = [this](const std::string& name) { calls.push_back(name); };
        for (int i = 0; i < 10 && sel->GetStateName() != "S_WAIT_EVENT"; ++i) Step();
        ASSERT_EQ(sel->GetStateName(), "S_WAIT_EVENT");
        ASSERT_TRUE(sel->m_panel->activeSelf());
    }

    // Presses a kind, answers the question with the button given once it is up and clear, and
    // steps until the choice waits again (for a kick or for a pick).
    PickTrace Pick(const std::string& kind, const std::string& answer) {
        PickTrace t;
        Press(sel->m_panel.get(), kind);
        for (int frame = 0; frame < 120; ++frame) {
            Step();
            t.alpha.push_back(Fade::Alpha());
            if (t.confirmShownAt < 0 && confirm->m_panel->activeSelf()) {
                t.confirmShownAt = frame;
                t.question = TextOf(confirm->m_panel.get(), "Text_MessageWindow");
                t.no = TextOf(confirm->m_panel.get(), "Text_NO");
                t.yes = TextOf(confirm->m_panel.get(), "Text_YES");
            }
            const bool asking = confirm->GetStateName() == "S_WAIT_EVENT";
            if (t.confirmAnsweredAt < 0 && asking && Fade::Alpha() == 0.0f) {
                t.confirmAnsweredAt = frame;
                Press(confirm->m_panel.get(), answer);
            }
            const std::string s = sel->GetStateName();
            if (t.confirmAnsweredAt >= 0 && (s == "S_WAIT_KICK" || s == "S_WAIT_EVENT")) break;
        }
        return t;
    }

    // The overlay covered fully before the question came up and after it was answered, and is
    // clear at the end.
    static void ExpectCoveredAroundTheQuestion(const PickTrace& t) {
        ASSERT_GE(t.confirmShownAt, 0);
        ASSERT_GT(t.confirmAnsweredAt, t.confirmShownAt);
        const auto begin = t.alpha.begin();
        EXPECT_NE(std::find(begin, begin + t.confirmShownAt + 1, 1.0f), begin + t.confirmShownAt + 1)
            << "covered before the question";
        EXPECT_NE(std::find(begin + t.confirmAnsweredAt, t.alpha.end(), 1.0f), t.alpha.end()) << "covered after it";
        EXPECT_EQ(t.alpha.back(), 0.0f) << "clear at the end";
    }

    bool ConfirmUp() const { return confirm->m_panel->activeSelf(); }

    UI2BtnwinControl* confirm = nullptr;
    UISelectHamControl* sel = nullptr;
    std::vector<std::string> calls;
};

// The window on a ready-made panel whose buttons' sounds a test reads.
class KindChoiceSounds : public UIWindowTestWorld {};

}  // namespace

TEST_F(KindChoice, OkReportsThePickedButtonOnceAndCancelOffersTheChoiceAgain) {
    Open();

    // The djungarian, confirmed: the question in the two-button window, then one callback.
    const PickTrace dj = Pick(UISelectHamControl::BUTTON_DJUNGARIAN, "Button_YES");
    ExpectCoveredAroundTheQuestion(dj);
    EXPECT_EQ(dj.question, "よろしいですか？");
    EXPECT_EQ(dj.no, "CANCEL");
    EXPECT_EQ(dj.yes, "OK");
    EXPECT_EQ(calls, std::vector<std::string>{"Button_SelectDJungarian"});
    EXPECT_EQ(sel->m_cand_animalType, AnimalType::JUNGARIAN);
    EXPECT_EQ(static_cast<int>(sel->m_cand_animalType), 2);
    EXPECT_FALSE(sel->m_panel->activeSelf());
    EXPECT_EQ(sel->GetStateName(), "S_WAIT_KICK");
    Step(5);
    EXPECT_EQ(calls.size(), 1u);

    // The golden hamster, cancelled: the choice is up again, waiting, and nobody was called.
    calls.clear();
    Open();
    const PickTrace cancelled = Pick(UISelectHamControl::BUTTON_GOLDEN, "Button_NO");
    ExpectCoveredAroundTheQuestion(cancelled);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(sel->GetStateName(), "S_WAIT_EVENT");
    EXPECT_TRUE(sel->m_panel->activeSelf());
    EXPECT_FALSE(ConfirmUp());

    // Picked again and confirmed.
    const PickTrace golden = Pick(UISelectHamControl::BUTTON_GOLDEN, "Button_YES");
    ExpectCoveredAroundTheQuestion(golden);
    EXPECT_EQ(calls, std::vector<std::string>{"Button_SelectGolden"});
    EXPECT_EQ(sel->m_cand_animalType, AnimalType::HAMSTER);
    EXPECT_EQ(static_cast<int>(sel->m_cand_animalType), 1);
    EXPECT_TRUE(DialogTexts().empty());
}

TEST_F(KindChoice, TheQuestionIsDrawnOverTheChoiceMadeAfterIt) {
    Open();
    engine::Node* own = sel->m_panel.get();
    ASSERT_EQ(own->parent(), confirm->m_panel->parent());
    ASSERT_GT(own->GetSiblingIndex(), confirm->m_panel->GetSiblingIndex());
    Press(own, UISelectHamControl::BUTTON_GOLDEN);
    for (int i = 0; i < 30 && !ConfirmUp(); ++i) Step();
    ASSERT_TRUE(ConfirmUp());
    EXPECT_LT(own->GetSiblingIndex(), confirm->m_panel->GetSiblingIndex());
}

TEST_F(KindChoice, TheCloseButtonClosesWithoutAQuestion) {
    Open();
    Press(sel->m_panel.get(), "Button_WindowClose");
    Step(3);
    EXPECT_EQ(calls, std::vector<std::string>{"Button_WindowClose"});
    EXPECT_EQ(sel->m_cand_animalType, AnimalType::none);
    EXPECT_FALSE(sel->m_panel->activeSelf());
    EXPECT_EQ(Fade::Alpha(), 0.0f);
    EXPECT_EQ(confirm->m_kickcb, nullptr);

    sel->show_btn(false);
    EXPECT_FALSE(HierarchyUtility::FindGameObject(sel->m_panel.get(), "Button_WindowClose")->activeSelf());
    sel->show_btn(true);
    EXPECT_TRUE(HierarchyUtility::FindGameObject(sel->m_panel.get(), "Button_WindowClose")->activeSelf());
}

TEST_F(KindChoice, WithoutAQuestionWindowThePickIsReportedAndTheChoiceOfferedAgain) {
    struct Case {
        const char* what;
        std::function<void()> breakIt;
    };
    // In this order: the busy window is left by its caller before the second case.
    const std::vector<Case> cases = {
        {"busy with another caller", [this] { confirm->m_kickcb = [](const std::string&) {}; }},
        {"not registered",
         [this] {
             confirm->m_kickcb = nullptr;
             MainEventMachine::Revoke("UI2BtnwinControl");
         }},
    };
    size_t reported = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        c.breakIt();
        Press(sel->m_panel.get(), UISelectHamControl::BUTTON_DJUNGARIAN);
        Step(2);
        for (int i = 0; i < 60 && !(sel->GetStateName() == "S_WAIT_EVENT" && Fade::Alpha() == 0.0f); ++i) Step();
        EXPECT_EQ(sel->GetStateName(), "S_WAIT_EVENT");
        EXPECT_TRUE(calls.empty());
        const std::vector<std::string> texts = DialogTexts();
        ASSERT_EQ(texts.size(), ++reported);
        EXPECT_EQ(texts.back(), "Unexpected! {5D0B7A9E-2F43-4C61-9A8E-73C1B4E0D962} UI2BtnwinControl");
    }
}

TEST_F(KindChoiceSounds, ExitInAButtonNamePlaysTheCancelSound) {
    // A ready-made panel carries the buttons whose sounds are read.
    engine::Node* ready = engine::Node::Create("Panel_selectHamUI", root);
    for (const char* b : {"Button_Exit", "Button_HelpExit", "Button_exit", "Button_SelectGolden", "Button_NO"})
        engine::Node::Create(b, ready)->AddComponent<engine::Button>();
    auto* w = Create<UISelectHamControl>("UISelectHamControl");
    Step();
    ASSERT_EQ(w->m_panel.get(), ready);
    struct Case {
        const char* button;
        SoundManager::SE_KIND se;
    };
    for (const Case& c :
         {Case{"Button_Exit", SoundManager::SE_KIND::CANCEL}, Case{"Button_HelpExit", SoundManager::SE_KIND::CANCEL},
          Case{"Button_exit", SoundManager::SE_KIND::ENTER_S},
          Case{"Button_SelectGolden", SoundManager::SE_KIND::ENTER_S},
          Case{"Button_NO", SoundManager::SE_KIND::ENTER_S}})
        EXPECT_EQ(HierarchyUtility::FindGameObject(ready, c.button)->GetComponent<UIButtonEvent>()->m_se, c.se)
            << c.button;

    // A press of the exit button sounds it and closes the window with its name.
    std::string got;
    Step(3);
    w->m_kickcb = [&](const std::string& n) { got = n; };
    for (int i = 0; i < 10 && w->GetStateName() != "S_WAIT_EVENT"; ++i) Step();
    ASSERT_EQ(w->GetStateName(), "S_WAIT_EVENT");
    Press(ready, "Button_Exit");
    Step();
    EXPECT_TRUE(SoundManager::IsSEPlaying(SoundManager::SE_KIND::CANCEL));
    EXPECT_EQ(got, "Button_Exit");
}
