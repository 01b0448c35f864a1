// The birth screen: its opening under the cover, the story pages turned by the tap button, the
// question window, the details pages with forward and back, the page counts read from the text
// lists, the button sounds, the reuse of a ready-made panel and the child's coat fetch; then the
// whole screen in the program over the newborn baby's scene.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/Lang.h"
#include "data/TID.h"
#include "data/TP.h"
#include "engine/ui/Button.h"
#include "family/UIBirthControl.h"
#include "framework/Fade.h"
#include "model/PP.h"
#include "tests/family/FamilySceneWorld.h"
#include "tests/framework/UIWindowTestWorld.h"

namespace {

// Swaps texts of the current list (the lists are shared, so a copy takes the change).
void ReplaceTexts(const std::vector<std::pair<TID, std::string>>& texts) {
    // The copy starts from the list of the language chosen last, so texts that are not named here
    // keep their packaged wording. A later TP::CreateList with TP::Lang brings the packaged texts
    // back.
    auto copy = std::make_shared<TP::MessageList>(*TP::messageList);
    // The identifier's numeric value is its index in the list, and operator[] does no range check,
    // so an id must be a real entry.
    for (const auto& [id, text] : texts) (*copy)[static_cast<size_t>(id)].message = text;
    TP::messageList = copy;
}

// A story of three pages and details of two.
void StoryFixture() {
    // Page counts are texts too, so they are swapped as strings. The two counts differ, 3 against
    // 2, so a run that read the wrong one would end on the wrong page.
    ReplaceTexts({{TID::ev_birth_num, "3"},
                  {TID::ev_birth_1, "Story one"},
                  {TID::ev_birth_2, "Story two"},
                  {TID::ev_birth_3, "Story three"},
                  {TID::ev_birth_details_num, "2"},
                  {TID::ev_birth_details_1, "Detail one"},
                  {TID::ev_birth_details_2, "Detail two"}});
}

// Drives the screen on its own, without the rest of the program. Make brings it to S_WAIT_KICK1,
// Open kicks it and runs on to S_WAIT_EVENT2 with page 1 showing, and Tap then presses one button
// at a time.
class BirthScreen : public UIWindowTestWorld {
protected:
    // The order matters: StoryFixture copies the current message list, so the lists must exist and
    // a language must be chosen before it runs. The panel template is registered before a test
    // calls Make.
    void SetUp() override {
        UIWindowTestWorld::SetUp();
        TP::CreateList();
        TP::Lang(Lang::ENG);
        StoryFixture();
        Fade::Create();
        AddTemplate(UIBirthControl::TEMPLATE_NAME);
    }
    // Gives the screen up to 20 frames to reach its idle state. A miss is recorded by EXPECT and
    // the screen is still returned, so the test runs on after that failure.
    UIBirthControl* Make() {
        auto* s = Create<UIBirthControl>("UIBirthControl");
        for (int i = 0; i < 20 && s->GetStateName() != "S_WAIT_KICK1"; ++i) Step();
        EXPECT_EQ(s->GetStateName(), "S_WAIT_KICK1");
        return s;
    }
    // Kicks the screen and runs it to the first story page.
    void Open(UIBirthControl* s) {
        // Forgets the answer of an earlier opening, so a value found later belongs to this kick.
        answer.reset();
        s->Kick([this](const std::string& name) { answer = name; });
        RunTo(s, "S_WAIT_EVENT2");
    }
    // The state is tested before the first step, so a screen already in the state costs no frame.
    // ASSERT leaves this helper but not the calling test, which goes on after a failure.
    void RunTo(UIBirthControl* s, const std::string& state, int maxFrames = 120) {
        for (int i = 0; i < maxFrames && s->GetStateName() != state; ++i) Step();
        ASSERT_EQ(s->GetStateName(), state);
    }
    // Presses the button and lets the screen take it.
    void Tap(UIBirthControl* s, const std::string& button) {
        Press(s->m_panel.get(), button);
        Step(3);
    }
    // A node counts as shown when it and all its parents are active. A node that is not found
    // gives false, the same as a hidden one.
    static bool Shown(UIBirthControl* s, const char* node) {
        engine::Node* n = HierarchyUtility::FindGameObject(s->m_panel.get(), node);
        return n && n->activeInHierarchy();
    }
    static std::string Story(UIBirthControl* s) { return TextOf(s->m_panel.get(), UIBirthControl::TEXT_STORY); }
    static std::string Details(UIBirthControl* s) { return TextOf(s->m_panel.get(), UIBirthControl::TEXT_DETAILS); }

    // Stays empty until the screen calls back, then holds the name of the button that ended it.
    std::optional<std::string> answer;
};

}  // namespace

TEST_F(BirthScreen, TheOpeningCoversTheScreenSetsPageOneAndUncovers) {
    UIBirthControl* s = Make();
    EXPECT_FALSE(s->m_panel->activeSelf()) << "hidden until kicked";
    s->Kick([this](const std::string& name) { answer = name; });
    // Stops midway through the opening, while the cover is still opaque, to prove that the text
    // and the windows are set before the player can see them.
    RunTo(s, "S_SET_FIRST_TEST");
    EXPECT_EQ(Fade::Alpha(), 1.0f) << "covered while the scene is built";
    EXPECT_EQ(Story(s), "Story one") << "page 1 before the fade-in";
    EXPECT_TRUE(s->m_panel->activeSelf());
    EXPECT_TRUE(Shown(s, UIBirthControl::IMAGE_STORY));
    EXPECT_TRUE(Shown(s, UIBirthControl::BUTTON_TAP));
    EXPECT_FALSE(Shown(s, UIBirthControl::IMAGE_DETAILS));
    EXPECT_FALSE(Shown(s, UIBirthControl::WINDOW_ABOUT));
    RunTo(s, "S_WAIT_EVENT2");
    EXPECT_EQ(Fade::Alpha(), 0.0f);
    EXPECT_EQ(s->m_msg_id, 1);
}

// With the fixture's three pages, taps one and two move m_msg_id from 1 to 2 and then to 3. The
// third finds no further page, sets bEndText and opens the question window in place of turning.
TEST_F(BirthScreen, TwoTapsTurnTheStoryAThirdAsksAndNoClosesWithButtonNO) {
    UIBirthControl* s = Make();
    Open(s);
    Tap(s, "Button_TapTranslate");
    EXPECT_EQ(Story(s), "Story two");
    Tap(s, "Button_TapTranslate");
    EXPECT_EQ(Story(s), "Story three");
    EXPECT_FALSE(Shown(s, UIBirthControl::WINDOW_ABOUT));
    Tap(s, "Button_TapTranslate");
    EXPECT_TRUE(s->bEndText);
    EXPECT_EQ(Story(s), "Story three") << "the last page stays";
    ASSERT_TRUE(Shown(s, UIBirthControl::WINDOW_ABOUT));
    // The texts are searched from the window's node down, so a node of the same name elsewhere in
    // the panel cannot be read by mistake.
    engine::Node* w = HierarchyUtility::FindGameObject(s->m_panel.get(), UIBirthControl::WINDOW_ABOUT);
    EXPECT_EQ(TextOf(w, "Text_BirthAbout"), TP::Get(TID::birth_details));
    EXPECT_EQ(TextOf(w, "Text_YES"), TP::Get(TID::g_yes));
    EXPECT_EQ(TextOf(w, "Text_NO"), TP::Get(TID::g_no));
    EXPECT_EQ(s->GetStateName(), "S_WAIT_EVENT");

    Send(s, "Button_TapTranslate");  // not one of this state's buttons
    Step(3);
    EXPECT_EQ(s->GetStateName(), "S_WAIT_EVENT") << "other buttons are ignored";

    Tap(s, "Button_NO");
    RunTo(s, "S_WAIT_KICK1");
    // The caller learns how the screen ended from the name of the last button. The kick callback
    // is cleared as well, which leaves the screen ready for another kick.
    EXPECT_EQ(answer, std::optional<std::string>("Button_NO"));
    EXPECT_FALSE(s->m_panel->activeSelf());
    EXPECT_FALSE(s->m_kickcb);
}

// The details have two pages and their own waiting state, S_WAIT_EVENT1. The presses walk 1, back
// to 1, 2, 1, 2, and a further next on page 2 closes the screen with that button's name.
TEST_F(BirthScreen, YesShowsTheDetailsWhereBackKeepsPageOneAndNextOnTheLastCloses) {
    UIBirthControl* s = Make();
    Open(s);
    for (int i = 0; i < 3; ++i) Tap(s, "Button_TapTranslate");
    Tap(s, "Button_YES");
    EXPECT_FALSE(Shown(s, UIBirthControl::WINDOW_ABOUT));
    EXPECT_FALSE(Shown(s, UIBirthControl::IMAGE_STORY));
    EXPECT_TRUE(Shown(s, UIBirthControl::IMAGE_DETAILS));
    EXPECT_FALSE(Shown(s, UIBirthControl::BUTTON_TAP));
    EXPECT_EQ(Details(s), "Detail one");
    Tap(s, "Button_TextBack");
    EXPECT_EQ(Details(s), "Detail one") << "back on page 1 keeps page 1";
    EXPECT_EQ(s->m_msg_id, 1);
    Send(s, "Button_TapTranslate");
    Step(3);
    EXPECT_EQ(s->GetStateName(), "S_WAIT_EVENT1") << "other buttons are ignored";
    Tap(s, "Button_TextNext");
    EXPECT_EQ(Details(s), "Detail two");
    Tap(s, "Button_TextBack");
    EXPECT_EQ(Details(s), "Detail one");
    Tap(s, "Button_TextNext");
    // Reaching the last page does not close the screen; it takes one more press of next.
    EXPECT_FALSE(answer.has_value()) << "not yet on the last page";
    Tap(s, "Button_TextNext");
    RunTo(s, "S_WAIT_KICK1");
    EXPECT_EQ(answer, std::optional<std::string>("Button_TextNext"));
    EXPECT_FALSE(s->m_panel->activeSelf());
}

// The first opening ends with m_msg_id at 3, bEndText set and the question window used. The same
// object is then kicked again, so anything not reset on opening would show up here.
TEST_F(BirthScreen, ASecondOpeningStartsAgainAtThePageOne) {
    UIBirthControl* s = Make();
    Open(s);
    Tap(s, "Button_TapTranslate");
    Tap(s, "Button_TapTranslate");
    Tap(s, "Button_TapTranslate");
    Tap(s, "Button_NO");
    RunTo(s, "S_WAIT_KICK1");
    Open(s);
    EXPECT_EQ(Story(s), "Story one");
    EXPECT_EQ(s->m_msg_id, 1);
    EXPECT_FALSE(s->bEndText);
    EXPECT_FALSE(Shown(s, UIBirthControl::WINDOW_ABOUT));
}

// Pages(false) reads the story and Pages(true) the details. The count is taken from the current
// list at the time of the call: the screen already exists when the texts are swapped, and the new
// value still counts.
TEST_F(BirthScreen, PageCountsComeFromTheListsWithTwoForTextThatIsNoNumber) {
    UIBirthControl* s = Make();
    ReplaceTexts({{TID::ev_birth_num, "abc"}});
    EXPECT_EQ(s->Pages(false).Count(), 2);

    // Page 6 of a count of 6 names no text identifier: the text of TID none.
    ReplaceTexts({{TID::ev_birth_num, "6"}});
    // Five taps go from page 1 to page 6. The last page is showing but has not been tapped, so
    // bEndText is still false; a sixth tap would be the one to set it.
    Open(s);
    for (int i = 0; i < 5; ++i) Tap(s, "Button_TapTranslate");
    EXPECT_EQ(s->m_msg_id, 6);
    EXPECT_EQ(Story(s), TP::Get(TID::none));
    EXPECT_FALSE(s->bEndText);

    // The packaged lists: five pages each, in every language.
    for (Lang l : {Lang::JP, Lang::ENG, Lang::K, Lang::SC, Lang::TC}) {
        // Rebuilding the lists drops the swapped texts, so the counts below come from the packaged
        // data of this language.
        SCOPED_TRACE(static_cast<int>(l));
        TP::CreateList();
        TP::Lang(l);
        EXPECT_EQ(s->Pages(false).Count(), 5);
        EXPECT_EQ(s->Pages(true).Count(), 5);
        for (int p = 1; p <= 5; ++p) {
            EXPECT_NE(s->Pages(false).PageText(p), TP::Get(TID::none)) << p;
            EXPECT_NE(s->Pages(true).PageText(p), TP::Get(TID::none)) << p;
        }
    }
}

TEST_F(BirthScreen, AReadyMadePanelIsReusedAndExitButtonsSoundCancel) {
    // The panel has to exist before Make, since the screen looks for it while starting. Comparing
    // the node pointers afterwards shows that no second panel took its place.
    engine::Node* ready = engine::Node::Create("Panel_birthUI", root);
    // The nodes get a plain engine::Button. The se helper dereferences a UIButtonEvent on them, so
    // that component must be in place by the time Make returns.
    for (const char* b : {"Button_Exit", "Button_TapTranslate", "Button_NO"})
        engine::Node::Create(b, ready)->AddComponent<engine::Button>();
    UIBirthControl* s = Make();
    EXPECT_EQ(s->m_panel.get(), ready);
    auto se = [&](const char* b) {
        return HierarchyUtility::FindGameObject(ready, b)->GetComponent<UIButtonEvent>()->m_se;
    };
    EXPECT_EQ(se("Button_Exit"), SoundManager::SE_KIND::CANCEL);
    EXPECT_EQ(se("Button_TapTranslate"), SoundManager::SE_KIND::ENTER_S);
    EXPECT_EQ(se("Button_NO"), SoundManager::SE_KIND::ENTER_S) << "only Exit in the name means cancel";
}

namespace {

// Runs the screen inside the booted program, where the home screen, the growth scene and the fade
// take part. Its own Tap and RunToBirth work on the program's Birth() instance.
class BirthScreenInProgram : public FamilySceneWorld {
protected:
    std::optional<std::string> answer;
    // Returns the outcome instead of asserting, so the caller can stop its own test with
    // ASSERT_TRUE.
    bool RunToBirth(const std::string& state, int maxFrames = 900) {
        return RunUntil([&] { return Birth()->GetStateName() == state; }, maxFrames);
    }
    // Puts the event straight into the screen's handling by name, without looking for a button in
    // the panel, and then gives it three frames to act.
    void Tap(const std::string& button) {
        UIUtil::PushEvent_BUTTON(Birth(), button, std::nullopt);
        Step(3);
    }
};

}  // namespace

TEST_F(BirthScreenInProgram, TheStoryOverTheCirclingBabyEndsCoveredWithTheHomeShown) {
    ASSERT_TRUE(BootToHome()) << FlowState();
    // Swapped after the boot, so the copy is made from the list that the running program uses.
    StoryFixture();
    ASSERT_NE(Birth(), nullptr);
    ASSERT_EQ(Birth()->GetStateName(), "S_WAIT_KICK1");
    Birth()->Kick([this](const std::string& name) { answer = name; });
    ASSERT_TRUE(RunToBirth("S_HOME_OFF"));
    EXPECT_EQ(Fade::Alpha(), 1.0f) << "covered before anything changes";
    ASSERT_TRUE(RunToBirth("S_WAIT_EVENT2"));
    EXPECT_FALSE(HomeShown());
    EXPECT_TRUE(Growth()->isRotate) << "the baby's scene is up";
    EXPECT_TRUE(G::baby_animal->activeSelf());
    EXPECT_EQ(Fade::Alpha(), 0.0f);
    for (int i = 0; i < 3; ++i) Tap("Button_TapTranslate");
    Tap("Button_NO");
    // Unlike the opening, the close does not uncover. The home is already back and the baby's
    // scene is off, but the cover is left on for whoever receives the answer.
    ASSERT_TRUE(RunToBirth("S_WAIT_KICK1"));
    EXPECT_EQ(answer, std::optional<std::string>("Button_NO"));
    EXPECT_EQ(Fade::Alpha(), 1.0f) << "it ends covered";
    EXPECT_TRUE(HomeShown());
    EXPECT_FALSE(Growth()->isRotate);
    EXPECT_FALSE(G::baby_animal->activeSelf());
    EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{});
}

TEST_F(BirthScreenInProgram, TheCoatFetchWaitsASecondAndAnswersWithTheCoatOrTheError) {
    ASSERT_TRUE(BootToHome()) << FlowState();
    struct Case {
        const char* skin;
        bool ok;
    };
    for (const Case& c : {Case{"ag_calico", true}, Case{"no_such_skin", false}}) {
        SCOPED_TRACE(c.skin);
        // A one-colour texture serves as a marker: whether m_child_tex still equals it tells if
        // the fetch replaced the coat. The member is static, so it is set anew for both cases.
        const auto before = engine::Texture::Solid(engine::Color32{1, 2, 3, 255});
        UIBirthControl::m_child_tex = before;
        G::pp()->set_cur_koham_skin(c.skin);
        // The outer optional tells whether the callback has run, the inner one is the value it was
        // given. A callback with an empty value would therefore differ from no callback.
        std::optional<std::optional<bool>> got;
        Birth()->check_birth([&](std::optional<bool> b) { got = b; });
        // 28 frames are just short of one second at 30 frames a second, so an answer by now would
        // have skipped the wait.
        Step(28);
        EXPECT_FALSE(got.has_value()) << "a second first";
        ASSERT_TRUE(RunUntil([&] { return got.has_value(); }, 600));
        ASSERT_TRUE(got->has_value()) << "the answer always holds a value";
        EXPECT_EQ(**got, c.ok);
        if (c.ok) {
            EXPECT_TRUE(Birth()->m_birth_err.empty());
            EXPECT_NE(UIBirthControl::m_child_tex, before);
            EXPECT_TRUE(UIBirthControl::m_child_tex);
        } else {
            // A failed fetch reports through the false answer and the message in m_birth_err, and
            // leaves the earlier coat in place.
            EXPECT_EQ(Birth()->m_birth_err,
                      "子ハムのスキンデータの取得に失敗しました。ネットワークに問題が発生しました。");
            EXPECT_EQ(UIBirthControl::m_child_tex, before) << "unchanged";
        }
    }
}
