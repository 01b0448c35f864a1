// The switch to the other animal type from the home loop: the refusals, the guide pages before a
// first switch, the questions, and the exchange of the records down to the title.
#include <memory>
#include <string>
#include <vector>

#include "behaviour/AnimalFrendshipControl.h"
#include "screens/UIReportControl.h"
#include "data/AnimalTypeUtil.h"
#include "data/TID.h"
#include "data/TP.h"
#include "engine/ui/Text.h"
#include "framework/UI2BtnwinControl.h"
#include "model/GP.h"
#include "model/PP.h"
#include "model/PPList.h"
#include "tests/session/HomeBranchWorld.h"
#include "tests/support/TutorialPlayer.h"
#include "tests/support/TestWorld.h"
#include "util/EnumInfo.h"
#include "util/HierarchyUtility.h"
#include "util/ParseUtil.h"

namespace {

// These are the class names under which the window machines are looked up; PressOn takes the same
// names, so a press and a text check reach the same window.
constexpr const char* kGuide = "UIOnesanControl";
constexpr const char* kQuestion = "UI2BtnwinControl";
constexpr const char* kMessage = "UIMsgwinControl";

// Finds the window machine by class name, then the named node under its panel, then that node's
// text. A missing link at any step gives "(none)", so a comparison fails with a readable value
// instead of a null access.
std::string TextOf(const char* className, const char* node) {
    auto* w = dynamic_cast<UIKickInterface*>(MainEventMachine::GetStateManager(className));
    engine::Node* n = w && w->m_panel ? HierarchyUtility::FindGameObject(w->m_panel.get(), node) : nullptr;
    auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "(none)";
}

class AnimalSwitch : public HomeBranchWorld {
protected:
    // The replaced texts and the cafe status are static state that would carry over into the next
    // test, so both are reset before the base tears the world down. The list is put back only if
    // ReplaceText has run.
    void TearDown() override {
        if (m_savedList) TP::messageList = m_savedList;
        G::set_tutoadv_cafe_status(std::nullopt);
        HomeBranchWorld::TearDown();
    }
    std::string Page() const { return TextOf(kGuide, "Text_TutorialWindow"); }
    std::string Question() const { return TextOf(kQuestion, "Text_MessageWindow"); }
    // Gives null when the registered machine is of another type, so callers use it only after the
    // state that opens the question has been reached.
    UI2BtnwinInterface* QuestionWindow() const {
        return dynamic_cast<UI2BtnwinInterface*>(MainEventMachine::GetStateManager(kQuestion));
    }
    // Turns a page with the guide's next or back button and waits for the next one.
    void Turn(const char* button) {
        PressOn(kGuide, button);
        Run(3);
    }
    // The djungarian has been played before: its record is stored.
    static void DjungarianPlayedBefore() {
        // The switch comes first so that the play mode and the name land on the djungarian's
        // record. Switching back stores that record, and the name check proves that the prepared
        // hamster is current again. It is static so that Loop can take it as a plain function.
        ASSERT_TRUE(AnimalTypeUtil::switchTo(AnimalType::JUNGARIAN));
        G::set_play_mode(PlayMode::PLAY);
        G::pp()->set_name("Kuro");
        ASSERT_TRUE(AnimalTypeUtil::switchTo(AnimalType::HAMSTER));
        ASSERT_EQ(G::pp()->name(), PreparedSave::kName);
    }
    // Answers the open question and runs on to the title.
    void YesToTheTitle() {
        // Expects an open question. A failed ASSERT here leaves only this helper, not the calling
        // test, so callers check the animal and the name themselves afterwards.
        Run(5);
        PressOn(kQuestion, "Button_YES");
        ASSERT_TRUE(RunTo("S_DESTROY_ALL", 30)) << State();
        // The signal has to be read in this state, because it is back to none by the time the
        // title is reached.
        EXPECT_EQ(G::sig_destroy, DestroyMode::destroy_allobjs);
        ASSERT_TRUE(RunTo("S_TITLE3", 900)) << State();
        EXPECT_TRUE(Visited("S_DESTROY_STAGE"));
        EXPECT_EQ(G::sig_destroy, DestroyMode::none);
    }
    // The shared list is const, so a changed copy takes its place and the original stays intact.
    // Only the first call saves the original: after two replacements m_savedList still holds the
    // untouched list.
    void ReplaceText(TID id, const std::string& text) {
        if (!m_savedList) m_savedList = TP::messageList;
        auto copy = std::make_shared<TP::MessageList>(*TP::messageList);
        (*copy)[static_cast<size_t>(id)].message = text;
        TP::messageList = copy;
    }
    // Null until the first ReplaceText, which is how TearDown knows whether there is anything to
    // restore.
    std::shared_ptr<const TP::MessageList> m_savedList;
};

// The heart icon follows the closeness level.
void Unhappy() {
    // The level is stored apart from the closeness, so it is computed again after the closeness
    // has changed. The assert on the icon stops the test early if -3000 no longer leads to the bad
    // icon.
    G::pp()->set_closeness(-3000);
    G::pp()->set_closenessLevel(G::gp().clossenss_level_inner());
    ASSERT_EQ(G::gp().hicon(), GAD::HIcon::bad);
}

TEST_F(AnimalSwitch, AnUnhappyHamsterIsNotSwitchedButCanStillBeStroked) {
    ASSERT_TRUE(Loop()) << State();
    Unhappy();
    Flow()->set_m_ai_ok(true);
    Press("Button_Switch");
    ASSERT_TRUE(RunTo("S_SW_BYOKIMSG", 10)) << State();
    Run(5);
    EXPECT_EQ(State(), "S_SW_BYOKIMSG") << "waits for its window";
    EXPECT_EQ(TextOf(kMessage, "Text_MessageWindow"), TP::Get("switch_sick_warn"));
    PressOn(kMessage, "Button_WindowClose");
    ASSERT_TRUE(RunTo("S_BACKTO_UIHOME", 30)) << State();
    EXPECT_EQ(G::pp()->animal_type(), AnimalType::HAMSTER);
    EXPECT_EQ(G::pp()->name(), PreparedSave::kName);
    EXPECT_EQ(G::sig_destroy, DestroyMode::none);
    ASSERT_TRUE(Home()) << State();
    Flow()->set_m_ai_ok(true);
    Press("Button_Touch");
    ASSERT_TRUE(RunTo("S_BACKTO_UIHOME", 30)) << State();
    // One stroking run after the refusal shows that the home loop still accepts its other buttons.
    EXPECT_EQ(Stroking()->m_run_count, 1);
}

TEST_F(AnimalSwitch, TheGuidedCafeRefusesTheSwitch) {
    ASSERT_TRUE(Loop()) << State();
    // False is a status that is set, unlike the nullopt that TearDown restores.
    G::set_tutoadv_cafe_status(false);
    Press("Button_Switch");
    ASSERT_TRUE(RunTo("S_SW_CAFETUTOWARN", 10)) << State();
    Run(3);
    EXPECT_EQ(TextOf(kMessage, "Text_MessageWindow"), TP::Get("switch_mtuto_warn"));
    PressOn(kMessage, "Button_WindowClose");
    ASSERT_TRUE(RunTo("S_BACKTO_UIHOME", 30)) << State();
    EXPECT_EQ(G::pp()->animal_type(), AnimalType::HAMSTER);
    // The cafe warning comes ahead of the general check, so that state must not show up in the
    // history.
    EXPECT_FALSE(Visited("S_CHECK_BEFORE_SWITCH"));
}

TEST_F(AnimalSwitch, AFirstSwitchShowsTheGuidePagesThenAsksAndNoKeepsEverything) {
    ASSERT_TRUE(Loop()) << State();
    // The missing record is what leads to the guide. With a stored djungarian the same button goes
    // straight to S_CONFIRM_SWITCH, as a later test shows.
    ASSERT_EQ(PPList::GetItem(AnimalType::JUNGARIAN), nullptr);
    Press("Button_Switch");
    ASSERT_TRUE(RunTo("S_SWITCH_TUTORIAL1", 10)) << State();
    Run(3);
    EXPECT_EQ(Flow()->switch_tuto_num, 15);
    EXPECT_EQ(Page(), TP::Get("switch_tuto_1"));
    Turn("Button_TutorialTextBack");
    EXPECT_EQ(Flow()->switch_tuto_index, 1);
    EXPECT_EQ(Page(), TP::Get("switch_tuto_1")) << "back on the first page stays there";
    Turn("Button_TutorialTextNext");
    Turn("Button_TutorialTextNext");
    EXPECT_EQ(Page(), TP::Get("switch_tuto_3"));
    Turn("Button_TutorialTextBack");
    EXPECT_EQ(Page(), TP::Get("switch_tuto_2"));
    // The guide is on page 2 here. The loop presses next for page values 2 to 14, which is 13
    // presses and ends on page 15.
    for (int page = 2; page < 15; ++page) Turn("Button_TutorialTextNext");
    EXPECT_EQ(Page(), TP::Get("switch_tuto_15"));
    // Showing the last page does not end the guide; it takes one more press of next to reach the
    // question.
    EXPECT_EQ(State(), "S_SWITCH_TUTORIAL1");
    Turn("Button_TutorialTextNext");
    ASSERT_EQ(State(), "S_SWITCH_ASK");
    EXPECT_EQ(Question(), TP::Get("switch_tutoendswitch"));
    EXPECT_EQ(QuestionWindow()->m_textL, TP::Get(TID::g_no));
    EXPECT_EQ(QuestionWindow()->m_textR, TP::Get(TID::g_yes));
    Run(5);
    PressOn(kQuestion, "Button_NO");
    ASSERT_TRUE(RunTo("S_BACKTO_UIHOME", 30)) << State();
    ASSERT_TRUE(Home()) << State();
    EXPECT_EQ(G::pp()->animal_type(), AnimalType::HAMSTER);
    EXPECT_EQ(G::pp()->name(), PreparedSave::kName);
    // Neither reading the guide nor answering NO may create a djungarian record, or the next
    // switch would skip the guide.
    EXPECT_EQ(PPList::GetItem(AnimalType::JUNGARIAN), nullptr);
    EXPECT_FALSE(Visited("S_FADEOUT")) << "the stage stays";
}

TEST_F(AnimalSwitch, YesAfterTheGuideEndsOnTheTitleWithAFreshDjungarian) {
    ASSERT_TRUE(Loop()) << State();
    Press("Button_Switch");
    ASSERT_TRUE(RunTo("S_SWITCH_TUTORIAL1", 10)) << State();
    Run(3);
    // Fourteen presses lead from page 1 to page 15, and the fifteenth leaves the guide for the
    // question.
    for (int page = 1; page <= 15; ++page) Turn("Button_TutorialTextNext");
    ASSERT_EQ(State(), "S_SWITCH_ASK");
    YesToTheTitle();
    EXPECT_EQ(G::pp()->animal_type(), AnimalType::JUNGARIAN);
    // The play mode belongs to the current animal: the new djungarian starts in the tutorial while
    // the stored hamster record below keeps PLAY.
    EXPECT_EQ(G::play_mode(), PlayMode::TUTORIAL);
    const auto golden = PPList::GetItem(AnimalType::HAMSTER);
    ASSERT_NE(golden, nullptr);
    EXPECT_EQ(golden->name, PreparedSave::kName);
    EXPECT_EQ(golden->playMode, PlayMode::PLAY);
    // The tutorial from the title adopts a djungarian, played as a player does.
    Run(20);
    UIUtil::PushEvent_BUTTON(Flow()->m_uititle2sm(), "Button_Start", std::nullopt);
    // Then home, closing the away-time report once it waits for its button.
    TutorialPlayer player;
    StateManager* report = MainEventMachine::GetStateManager(UIReportControl::ClassName);
    bool reportClosed = false;
    // The 6000 rounds only bound the wait. Running out of them is no failure by itself; the Home
    // assert after the loop catches it.
    for (int i = 0; i < 6000 && State() != "S_GAMEPLAY"; ++i) {
        const bool reportWaits = report && report->GetStateName() == "S_WAIT_EVENT";
        if (reportWaits && !reportClosed) PressOn(UIReportControl::ClassName, UIReportControl::BUTTON_CLOSE);
        // Remembers whether the report was waiting in this round, so the close button is pressed
        // once per wait. Round one of a wait presses, later rounds hold back, and when the report
        // leaves the state the flag drops, ready for another report.
        reportClosed = reportWaits;
        player.Act();
        Run(1);
    }
    ASSERT_TRUE(Home()) << State();
    EXPECT_EQ(G::pp()->animal_type(), AnimalType::JUNGARIAN);
    EXPECT_EQ(G::pp()->ham_type(), HAMSTERTYPE::DJAN_NORMAL);
    // Playing through the tutorial has moved the djungarian from TUTORIAL to PLAY.
    EXPECT_EQ(G::play_mode(), PlayMode::PLAY);
    ASSERT_NE(PPList::GetItem(AnimalType::HAMSTER), nullptr);
    EXPECT_EQ(PPList::GetItem(AnimalType::HAMSTER)->name, PreparedSave::kName);
}

TEST_F(AnimalSwitch, LaterSwitchesAskAtOnceAndSwitchingBackRestoresTheHamster) {
    ASSERT_TRUE(Loop(DjungarianPlayedBefore)) << State();
    Press("Button_Switch");
    ASSERT_TRUE(RunTo("S_CONFIRM_SWITCH", 10)) << State();
    Run(3);
    EXPECT_FALSE(Visited("S_SWITCH_TUTORIAL1"));
    EXPECT_EQ(Question(), TP::Get("switch_chgjung"));
    EXPECT_EQ(QuestionWindow()->m_textL, TP::Get(TID::g_no));
    EXPECT_EQ(QuestionWindow()->m_textR, TP::Get(TID::g_yes));
    // NO first: nothing changes.
    Run(5);
    // The NO answer must leave the flow able to ask again, which the second press of the switch
    // button below relies on.
    PressOn(kQuestion, "Button_NO");
    ASSERT_TRUE(Home()) << State();
    EXPECT_EQ(G::pp()->name(), PreparedSave::kName);
    Press("Button_Switch");
    ASSERT_TRUE(RunTo("S_CONFIRM_SWITCH", 10)) << State();
    Run(3);
    YesToTheTitle();
    EXPECT_EQ(G::pp()->animal_type(), AnimalType::JUNGARIAN);
    EXPECT_EQ(G::pp()->name(), "Kuro");

    // From the title into the djungarian's home, and back.
    Run(20);
    UIUtil::PushEvent_BUTTON(Flow()->m_uititle2sm(), "Button_Start", std::nullopt);
    ASSERT_TRUE(Home()) << State();
    Press("Button_Switch");
    ASSERT_TRUE(RunTo("S_CONFIRM_SWITCH", 10)) << State();
    Run(3);
    // The question names the animal to switch to, so it differs from the first one now that the
    // djungarian is current.
    EXPECT_EQ(Question(), TP::Get("switch_chggolden"));
    YesToTheTitle();
    EXPECT_EQ(G::pp()->animal_type(), AnimalType::HAMSTER);
    EXPECT_EQ(G::pp()->name(), PreparedSave::kName);
    EXPECT_EQ(G::play_mode(), PlayMode::PLAY);
    // Switching away stored the djungarian again, so its name has survived the whole round trip.
    const auto djungarian = PPList::GetItem(AnimalType::JUNGARIAN);
    ASSERT_NE(djungarian, nullptr);
    EXPECT_EQ(djungarian->name, "Kuro");
}

TEST_F(AnimalSwitch, APageCountThatIsNoNumberGivesOnePage) {
    ASSERT_TRUE(Loop()) << State();
    // Replaced after the loop is running but before the press, which shows that the count is read
    // when the guide opens and not earlier.
    ReplaceText(TID::switch_tuto_num, "many");
    Press("Button_Switch");
    ASSERT_TRUE(RunTo("S_SWITCH_TUTORIAL1", 10)) << State();
    Run(3);
    EXPECT_EQ(Flow()->switch_tuto_num, 1);
    EXPECT_EQ(Page(), TP::Get("switch_tuto_1"));
    // With a count of 1 the first page is also the last, so a single press leads to the question.
    Turn("Button_TutorialTextNext");
    EXPECT_EQ(State(), "S_SWITCH_ASK");
}

// The packaged page count must stay within the pages that have texts: a count past them would
// show a bare page name.
class SwitchPages : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        TP::CreateList();
    }
};

TEST_F(SwitchPages, EveryLanguageCountsOneToFifteenPagesEachWithItsText) {
    for (size_t l = 0; l < TP::jsonList.size(); ++l) {
        // Adds the list's index to each failure message, since the same checks run for each
        // language.
        SCOPED_TRACE(l);
        const TP::MessageList& list = *TP::jsonList[l];
        // Looks a text up by the name of its id. An unknown name gives an empty string, so a
        // missing id fails the same check as an empty text.
        const auto text = [&](const std::string& name) {
            for (const auto& e : EnumInfo<TID>::byValue)
                if (e.name == name) return list[static_cast<size_t>(e.value)].message;
            return std::string();
        };
        // The fallback of 0 makes a count that is no number fail the lower bound, whereas the
        // running guide would quietly show one page.
        const int count = ParseUtil::ParseInt(text("switch_tuto_num"), 0);
        EXPECT_GE(count, 1);
        EXPECT_LE(count, 15);
        for (int page = 1; page <= count; ++page) {
            const std::string name = "switch_tuto_" + std::to_string(page);
            EXPECT_FALSE(text(name).empty()) << name;
            // A text equal to its own id name is a placeholder that was never filled in, so being
            // non-empty is not enough.
            EXPECT_NE(text(name), name) << name;
        }
        for (const char* name : {"switch_sick_warn", "switch_mtuto_warn", "switch_tutoendswitch", "switch_chgjung", "switch_chggolden"})
            EXPECT_FALSE(text(name).empty()) << name;
    }
}

}  // namespace
