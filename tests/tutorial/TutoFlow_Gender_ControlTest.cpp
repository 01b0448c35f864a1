// The sex choice as a player meets it on the tutorial screen: the staff lines of the situation,
// the choice and its confirmation, and the record the choice is stored in.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "data/PlayMode.h"
#include "data/TP.h"
#include "framework/Fade.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "tests/support/TutorialPlayer.h"
#include "tests/tutorial/TutoScreenWorld.h"
#include "tutorial/TutoFlow_Gender_Control.h"
#include "tutorial/TutoFlow_StaffSay_Control.h"
#include "tutorial/TutorialTextRead.h"

namespace {

// Drives the flow the way a caller does: Request() stores a callback, Play() lets the player
// answer the screen frame by frame, and the fixture notes the lines and the state at the callback.
class GenderChoice : public TutoScreenWorld {
protected:
    void SetUp() override {
        TutoScreenWorld::SetUp();
        // A fatal failure in the base SetUp does not stop this function, and the lines below need
        // the screen it builds.
        if (HasFatalFailure()) return;
        gender = TutoFlow_Gender_Control::V;
        ASSERT_NE(gender, nullptr);
        ASSERT_EQ(gender->StateName(), "S_WAITREQ");
        // The situation decides the staff lines and the record written, so all of its parts are
        // set here: first run, no child raised on, no child event, English.
        G::set_play_mode(PlayMode::TUTORIAL);
        G::bleedchild = false;
        G::set_kohamu_event_status(std::nullopt);
        G::set_language(Lang::ENG);
    }
    void TearDown() override {
        engine::Input::Get().Clear();
        TutoScreenWorld::TearDown();
    }
    // Storing the callback is the request itself; the flow empties the member again when it is
    // done. The notes of an earlier request are cleared first, but player.acts is not.
    void Request() {
        calls = 0;
        coverAtCall.reset();
        spoken.clear();
        gender->m_reqcb = [this] {
            ++calls;
            // Read inside the callback, because the frames played afterwards could already change
            // the cover.
            coverAtCall = Fade::Alpha();
        };
    }
    // Plays until the callback came (or maxFrames), noting each staff line as it waits for a tap.
    bool Play(int maxFrames = 900) {
        for (int i = 0; i < maxFrames && calls == 0; ++i) {
            // Noted before the player acts, as the tap that answers a line also ends the wait in
            // which it can be seen.
            NoteLine();
            player.Act();
            Step();
        }
        // A few frames more, so that a second call would be counted and make the result false.
        Step(3);
        return calls == 1;
    }
    // Plays until the flow is in the state.
    bool PlayTo(const std::string& state, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && gender->StateName() != state; ++i) {
            NoteLine();
            player.Act();
            Step();
        }
        return gender->StateName() == state;
    }
    void NoteLine() {
        const TutoFlow_StaffSay_Control* say = TutoFlow_StaffSay_Control::V;
        if (!say || std::string(say->m_curfunc.name) != "S_0030") return;
        // A line waits over several frames, so only a change of text adds an entry. The same line
        // twice in a row would be one entry, which is why the taps are counted as well.
        if (spoken.empty() || spoken.back() != say->m_serif) spoken.push_back(say->m_serif);
    }
    // The texts of those lines of the packaged list in the language.
    static std::vector<std::string> Lines(std::initializer_list<int> indexes, Lang lang = Lang::ENG) {
        std::vector<TutorialItem> list;
        // The language is passed in and not taken from the current setting, so a test can ask for
        // the expected text of either language.
        TutorialTextRead::setTutorialItem(list, TutorialTextRead::LIST_PATH, lang);
        std::vector<std::string> out;
        for (int i : indexes) out.push_back(TutorialTextRead::ItemAt(list, i).text);
        return out;
    }
    int Taps() const { return static_cast<int>(std::count(player.acts.begin(), player.acts.end(), "tap")); }

    TutoFlow_Gender_Control* gender = nullptr;
    TutorialPlayer player;
    int calls = 0;
    std::optional<float> coverAtCall;
    std::vector<std::string> spoken;
};

}  // namespace

TEST_F(GenderChoice, TheStaffLinesFollowThePlayModeAndTheChildRaisedOn) {
    struct Case {
        const char* name;
        PlayMode mode;
        bool bleedchild;
        std::vector<int> lines;
    };
    const Case cases[] = {
        {"first run", PlayMode::TUTORIAL, false, {10}},
        {"in play", PlayMode::PLAY, false, {131, 132, 133}},
        {"a child raised on", PlayMode::PLAY, true, {134}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        G::set_play_mode(c.mode);
        G::bleedchild = c.bleedchild;
        // Request() does not clear the player's acts, and Taps() would otherwise include those of
        // the earlier cases.
        player.acts.clear();
        Request();
        ASSERT_TRUE(Play()) << gender->StateName();
        std::vector<std::string> want;
        for (int i : c.lines) want.push_back(Lines({i})[0]);
        EXPECT_EQ(spoken, want);
        EXPECT_EQ(Taps(), static_cast<int>(c.lines.size())) << "each line waits for its own tap";
    }
}

// The status has three values: empty means no event, false an event still under way, true one that
// is over. Only false sends the choice to the child's record.
TEST_F(GenderChoice, TheChoiceGoesToTheChildOnlyWhileAChildEventIsUnderWay) {
    struct Case {
        const char* name;
        std::optional<bool> status;
        bool child;
    };
    for (const Case& c : {Case{"no child event", std::nullopt, false}, Case{"child event under way", false, true},
                          Case{"child event over", true, false}}) {
        SCOPED_TRACE(c.name);
        G::set_kohamu_event_status(c.status);
        // Both records start as male and the player chooses female, so it shows which of the two
        // was written. Saving this state gives the disk check at the end its baseline.
        G::pp()->set_sex(Sex::MALE);
        G::pp()->set_cur_koham_sex(Sex::MALE);
        PlayerPrefsUtil::Save();
        player.sex = "Button_GenderFemale";
        Request();
        ASSERT_TRUE(Play());
        EXPECT_EQ(G::pp()->cur_koham_sex(), c.child ? Sex::FEMALE : Sex::MALE);
        EXPECT_EQ(G::pp()->sex(), c.child ? Sex::MALE : Sex::FEMALE);
        EXPECT_EQ(gender->m_gender, Sex::FEMALE);
        EXPECT_EQ(coverAtCall, std::optional<float>(1.0f)) << "the flow ends covered";
        EXPECT_FALSE(gender->m_reqcb);
        // Nothing reached the save on disk: the caller saves.
        PlayerPrefsUtil::ResetTable();
        PlayerPrefsUtil::Load();
        EXPECT_EQ(G::pp()->sex(), Sex::MALE);
        EXPECT_EQ(G::pp()->cur_koham_sex(), Sex::MALE);
    }
}

TEST_F(GenderChoice, GoingBackFromTheConfirmationChoosesAgain) {
    G::pp()->set_sex(Sex::none);
    // Male, then No at the confirmation, leads back to the choice; Female and OK then end it.
    // Female in the record shows that the first choice did not stick.
    player.presses = {"Button_GenderMale", "Button_GenderDecideNO", "Button_GenderFemale", "Button_GenderDecideOK"};
    player.answerScreen = false;
    Request();
    ASSERT_TRUE(Play());
    // An empty list proves that all four presses were taken, so the confirmation really came up
    // twice.
    EXPECT_TRUE(player.presses.empty());
    EXPECT_EQ(G::pp()->sex(), Sex::FEMALE);
}

TEST_F(GenderChoice, ASecondRequestStartsFromTheLastChoiceStillNeedsAPressAndReadsTheListAgain) {
    G::set_language(Lang::ENG);
    Request();
    ASSERT_TRUE(Play());
    ASSERT_EQ(gender->m_gender, Sex::FEMALE);
    EXPECT_EQ(spoken, Lines({10}));

    // Changed between two requests on the same flow object: a list kept from the first request
    // would still give the English line.
    G::set_language(Lang::JP);
    player.answerScreen = false;
    Request();
    ASSERT_TRUE(PlayTo("S_KICKUI3"));
    EXPECT_EQ(spoken, Lines({10}, Lang::JP)) << "the new language shows";
    EXPECT_EQ(gender->m_gender, Sex::FEMALE);
    // The flow still holds female from the first request. Waiting 30 frames shows that this value
    // alone does not open the confirmation.
    Step(30);
    EXPECT_EQ(gender->StateName(), "S_KICKUI3") << "the confirmation waits for a choice";
    EXPECT_FALSE(Shown("Image_GenderDecideBG"));
    player.presses = {"Button_GenderMale", "Button_GenderDecideOK"};
    ASSERT_TRUE(Play());
    EXPECT_EQ(G::pp()->sex(), Sex::MALE);
}

TEST_F(GenderChoice, AnotherButtonAtTheChoiceKeepsTheLastChoiceAndShowsItsConfirmation) {
    struct Case {
        const char* name;
        Sex before;  // the choice of an earlier request; none for the first
        const char* symbol;
    };
    // The order matters. The flow keeps its choice between requests, so the case without an
    // earlier choice has to come before the one that makes it.
    for (const Case& c : {Case{"first request", Sex::none, ""}, Case{"after a female", Sex::FEMALE, "♀"}}) {
        SCOPED_TRACE(c.name);
        if (c.before != Sex::none) {
            // Switched on again because the earlier case left it off; here the player should
            // choose by itself.
            player.answerScreen = true;
            player.sex = "Button_GenderFemale";
            Request();
            ASSERT_TRUE(Play());
        }
        // With this off the player does not answer the choice, which leaves the flow waiting for
        // the event pushed below.
        player.answerScreen = false;
        Request();
        ASSERT_TRUE(PlayTo("S_KICKUI3"));
        Step(2);
        // Pushed straight to the screen's machine, since a name that is no button of the choice
        // cannot be pressed there.
        UIUtil::PushEvent_BUTTON(tuto, "Button_Unknown", std::nullopt);
        ASSERT_TRUE(PlayTo("S_KICKUI4"));
        EXPECT_EQ(gender->m_gender, c.before);
        EXPECT_TRUE(Shown("Image_GenderDecideBG"));
        // Without a choice the symbol put into the text is empty; after a female one it is ♀.
        EXPECT_EQ(TextOf(tuto->m_panel.get(), "Text_GenderDecideInfo"), TP::Get(TID::tutorial_gender_decide, {c.symbol}));
        // Leave the flow waiting no more: confirm what is shown.
        player.presses = {"Button_GenderDecideOK"};
        ASSERT_TRUE(Play());
    }
}
