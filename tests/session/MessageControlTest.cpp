// The message line's scheduler at 30 frames a second: polling, rotation over the categories,
// the screen modes, switching off and waiting for the home screen.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/G.h"
#include "model/PP.h"
#include "session/MessageControl.h"
#include "tests/session/MessageLineWorld.h"

namespace {

const char* const kCage = "The messy cage seems to bother your hamster...";
const char* const kBad = "Mochi doesn't look well...";
const char* const kHungry = "Looks like someone is getting hungry...";

// Runs the message line on a home screen at 30 frames a second, so frame counts in the tests turn
// into seconds: 30 * 4 steps are 4 s.
class Scheduler : public MessageLineWorld {
protected:
    void SetUp() override {
        MessageLineWorld::SetUp();
        SetFrameSeconds(1.0 / 30.0);
        MakeHome();
    }
    // All these records share one condition, so three droppings prepare every one of them at the
    // same check. Which text appears then depends on the scheduler alone.
    static std::string Toilet(const std::string& type, const std::string& tid) {
        return Record(type, tid, "ai_check", "param_toiletnum,>=3,>=1");
    }
    // The line over the records, switched on in the home mode with three droppings in the cage.
    MessageControl* Running(const std::string& fileText) {
        MessageControl* line = Line(fileText);
        G::pp()->set_toiletnum(3);
        G::play_ui_mode = PlayUIMode::Home;
        Step();  // S_MSG_INIT
        line->SetEnable(true);
        return line;
    }
    // Steps until the line shows the text; false after the frames given.
    bool StepUntilShown(const std::string& text, int frames) {
        // The text is looked at before each step and once more after the last, so a text already
        // showing costs no frame, and one that appears on the final step still counts.
        for (int i = 0; i < frames; ++i) {
            if (Shown() == text) return true;
            Step();
        }
        return Shown() == text;
    }
    // The texts the line changes to over the frames, with the running clock of each change.
    std::vector<std::pair<double, std::string>> Changes(int frames) {
        std::vector<std::pair<double, std::string>> out;
        // The text showing at the start is only the reference and is not reported. Each later
        // change is stored and becomes the new reference in the same statement.
        std::string last = Shown();
        for (int i = 0; i < frames; ++i) {
            Step();
            if (Shown() != last) out.emplace_back(Now(), last = Shown());
        }
        return out;
    }
};

}  // namespace

TEST_F(Scheduler, APollingRoundWithoutACheckTakesFiveFrames) {
    // A display time of 3 s is 90 frames, so the 30 frames recorded after the text appears contain
    // polling rounds only and no new check.
    MessageControl* line = Running(File(Toilet("status", "she_concerns_cage"), "status", "3.0"));
    ASSERT_TRUE(StepUntilShown(kCage, 20));
    std::vector<std::string> states;
    for (int i = 0; i < 30; ++i) {
        Step();
        states.emplace_back(line->GetStateName());
    }
    const std::vector<std::string> round = {"S_CHECK_MSG_UI", "S_CHECK_ENABLE", "S_CHECK_UIMODE", "S_CHECK_LIMIT",
                                            "S_BACKTO_CHECK_MSG_UI"};
    size_t first = 0;
    while (first < states.size() && states[first] != round[0]) ++first;
    // The recording can begin in the middle of a round, so it is aligned to the first
    // S_CHECK_MSG_UI. Four whole rounds, 20 frames, must still follow within the 30 recorded.
    ASSERT_LT(first + 20, states.size());
    for (size_t i = 0; i < 20; ++i) EXPECT_EQ(states[first + i], round[i % 5]) << i;
}

TEST_F(Scheduler, TwoCategoriesAlternateAboutOnceASecond) {
    Running(File(Records({Toilet("status", "she_concerns_cage"), Toilet("etc", "__NAME__seems_bad")}), "status,etc"));
    // At no more than 1 + 8/30 s, about 1.27 s, between changes, 7 s have room for at least five.
    const auto changes = Changes(30 * 7);
    ASSERT_GE(changes.size(), 5u);
    for (size_t i = 1; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(changes[i].second, changes[i - 1].second);
        EXPECT_TRUE(changes[i].second == kCage || changes[i].second == kBad) << changes[i].second;
        const double interval = changes[i].first - changes[i - 1].first;
        EXPECT_GE(interval, 1.0 - 1e-6);
        EXPECT_LE(interval, 1.0 + 8.0 / 30.0);  // the display time plus the frames of a round
    }
}

TEST_F(Scheduler, ACategorySearchBeginsAfterTheRecordShownLast) {
    MessageControl* line = Line(File(Records({Toilet("status", "she_concerns_cage"),
                                              Toilet("status", "__NAME__seems_bad"), Toilet("etc", "she_is_hungry")}),
                                     "etc,status"));
    const int status = static_cast<int>(MsgType::status);
    G::pp()->set_toiletnum(3);
    line->Check();
    line->m_cur = 1;  // status comes first
    ASSERT_TRUE(line->try_setmsg());
    EXPECT_EQ(Shown(), kBad);  // a first search begins at record 1
    // The position is stored without wrapping: 2 is past the end of the two categories, and the
    // modulo is applied when the next search starts.
    EXPECT_EQ(line->m_cur, 2);
    EXPECT_EQ(line->m_msgtype_index_list[status], 1);
    ASSERT_TRUE(line->try_setmsg());
    EXPECT_EQ(Shown(), kHungry);  // (2 + 0) mod 2: etc
    EXPECT_EQ(line->m_cur, 1);
    ASSERT_TRUE(line->try_setmsg());
    EXPECT_EQ(Shown(), kCage);  // status again, wrapping round to record 0
    EXPECT_EQ(line->m_msgtype_index_list[status], 0);

    // Nothing prepared: nothing shown, the position stays, the next search begins at record 0.
    line->GameStart();
    // Put at the second category by hand, so that a search that finds nothing can be seen to leave
    // the position alone.
    line->m_cur = 1;
    EXPECT_FALSE(line->try_setmsg());
    EXPECT_EQ(line->m_cur, 1);
    // A search begins one after the stored index, so -1 makes the next one start at record 0. That
    // is why the cage text comes next and not record 1 as in the first search.
    EXPECT_EQ(line->m_msgtype_index_list[status], -1);
    line->Check();
    ASSERT_TRUE(line->try_setmsg());
    EXPECT_EQ(Shown(), kCage);
}

TEST_F(Scheduler, NoPriorityShowsNothingAndAnUnknownTypeIsNeverShown) {
    MessageControl* line =
        Line(File(Records({Toilet("bogus", "she_concerns_cage"), Toilet("status", "she_is_hungry")}), "none,MAX"));
    G::pp()->set_toiletnum(3);
    line->Check();
    EXPECT_FALSE(line->try_setmsg());
    // status is absent from this list because record 1 is prepared and would be shown for it. What
    // remains is the record of the bogus type, which none of these categories may pick up.
    line->m_msg_pri_list = {MsgType::feed,       MsgType::feed_home,
                            MsgType::shop,       MsgType::shop_home,
                            MsgType::health,     MsgType::friendship_change,
                            MsgType::friendship, MsgType::friendship_home,
                            MsgType::ar,         MsgType::kohamu,
                            MsgType::etc};
    EXPECT_FALSE(line->try_setmsg());  // the prepared record of no known type
    EXPECT_FALSE(Work(line, 0).m_msg.empty());
}

TEST_F(Scheduler, AModeChangeChecksWithoutWaitingOutTheDisplayTime) {
    const std::string records = Records(
        {Toilet("status", "she_concerns_cage"), Record("feed", "she_is_hungry", "ai_check", "param_hunger,<=2,<=4")});
    MessageControl* line = Running(File(records, "status", "3.0"));
    G::pp()->set_hunger(1.0f);
    // Without a food item the gauge is compared unscaled, so 1 satisfies the entry condition <=2.
    G::pp()->set_food(GAD::ITID::none);
    ASSERT_TRUE(StepUntilShown(kCage, 20));
    G::play_ui_mode = PlayUIMode::Food;
    // Nine frames are 0.3 s, far less than the 3 s display time, so the text can only come from
    // the mode change.
    EXPECT_TRUE(StepUntilShown(kHungry, 9));
    EXPECT_EQ(line->m_onlyType, MsgType::feed);

    // Album, Option and AR keep the food filter through later checks.
    for (PlayUIMode mode : {PlayUIMode::Album, PlayUIMode::Option, PlayUIMode::AR}) {
        G::play_ui_mode = mode;
        // Four seconds in each mode outlast the 3 s display time, so another check falls within
        // it.
        Step(30 * 4);
        EXPECT_EQ(line->m_onlyType, MsgType::feed);
        EXPECT_EQ(Shown(), kHungry);
    }

    // Back home, then to food with nothing of its kind: the line becomes empty at once.
    G::play_ui_mode = PlayUIMode::Home;
    EXPECT_TRUE(StepUntilShown(kCage, 9));
    G::pp()->set_hunger(10.0f);
    // A hunger of 10 no longer fits the condition, but the message already prepared would stay
    // until the repeat check. The game start empties it, which leaves the food filter with nothing
    // to show.
    line->GameStart();
    G::play_ui_mode = PlayUIMode::Food;
    Step(9);
    EXPECT_EQ(line->m_onlyType, MsgType::feed);
    EXPECT_EQ(Shown(), "");
}

TEST_F(Scheduler, AOneTimeMessageShowsOnceAndIsGoneAtTheNextCheck) {
    // The priority list names status only. The shop message still appears, because the shop mode
    // limits the line to its own category whatever the list says.
    MessageControl* line = Running(File(Record("shop", "you_get__ITEM__", "purchased", ""), "status", "1.0"));
    G::play_ui_mode = PlayUIMode::Shop;
    Step(10);
    EXPECT_EQ(line->m_onlyType, MsgType::shop);
    TP::ITEMID = GAD::ITID::item_pellet;
    G::msg_set(MsgCheckTiming::purchased);
    const auto changes = Changes(30 * 4);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].second.rfind("You got ", 0), 0u) << changes[0].second;
    EXPECT_EQ(changes[1].second, "");
    EXPECT_NEAR(changes[1].first - changes[0].first, 1.0, 8.0 / 30.0);
}

TEST_F(Scheduler, ALineSwitchedOffShowsNothingAndNoticesModesOnceOnAgain) {
    MessageControl* line = Running(File(Records({Toilet("status", "she_concerns_cage"),
                                                 Record("feed", "she_is_hungry", "ai_check", "param_hunger,<=2,<=4")}),
                                        "status"));
    ASSERT_TRUE(StepUntilShown(kCage, 20));
    G::set_msg_onoff(false);
    EXPECT_TRUE(StepUntilShown("", 10));
    // Planted behind the line's back: were the empty text written only at the moment of switching
    // off, this would stay.
    m_message->text = "left over";
    Step(5);
    EXPECT_EQ(Shown(), "");  // the empty text every round

    G::pp()->set_hunger(1.0f);
    G::play_ui_mode = PlayUIMode::Food;
    // For two seconds the switched-off line ignores the food mode: no filter is set, and the mode
    // it remembers is still Home. The difference between the two modes is what it notices once it
    // is on again.
    Step(30 * 2);
    EXPECT_EQ(line->m_onlyType, MsgType::none);
    EXPECT_EQ(line->m_save_ui_mode, PlayUIMode::Home);

    // While a destroy signal is pending, a request to switch the line on has no effect. The same
    // call works below after the signal is cleared.
    G::sig_destroy = DestroyMode::destroy_hamobj;
    G::set_msg_onoff(true);
    Step(10);
    EXPECT_FALSE(line->GetEnable());
    EXPECT_EQ(Shown(), "");

    G::sig_destroy = DestroyMode::none;
    G::set_msg_onoff(true);
    EXPECT_TRUE(StepUntilShown(kHungry, 9));
    EXPECT_EQ(line->m_onlyType, MsgType::feed);
}

TEST_F(Scheduler, AfterResetTheRotationStartsAtTheFirstCategory) {
    MessageControl* line = Running(File(
        Records({Toilet("status", "she_concerns_cage"), Toilet("etc", "__NAME__seems_bad")}), "status,etc", "1.0"));
    ASSERT_TRUE(StepUntilShown(kCage, 20));
    ASSERT_EQ(line->m_cur, 1);
    G::msg_reset();
    EXPECT_EQ(line->m_cur, 0);
    Step();  // out of the round that showed the status message
    // The wait may last 60 frames, 2 s, which covers the 1 s display time of the status message.
    // Without the reset the position would still be 1 and this attempt would show etc.
    for (int i = 0; i < 60 && line->GetStateName() != std::string("S_TRY_SETMSG"); ++i) Step();
    ASSERT_EQ(line->GetStateName(), std::string("S_TRY_SETMSG"));
    EXPECT_EQ(Shown(), kCage);  // status again, not etc
    EXPECT_EQ(line->m_cur, 1);
}

TEST_F(Scheduler, WithoutAVisibleMessageNodeTheLineWaitsAndKeepsItsMessages) {
    MessageControl* line = Running(File(Toilet("status", "she_concerns_cage"), "status"));
    m_message->node()->SetActive(false);
    Step(30 * 3);
    EXPECT_TRUE(Work(line, 0).m_msg.empty());  // never checked
    EXPECT_EQ(Shown(), "");
    m_message->node()->SetActive(true);
    ASSERT_TRUE(StepUntilShown(kCage, 10));

    m_message->node()->SetActive(false);
    G::pp()->set_toiletnum(0);
    // 200 s exceed the 180 s repeat period, so a check would have found the droppings gone and
    // emptied the record.
    Step(30 * 200);  // past the repeat period: still nothing is checked
    EXPECT_EQ(Work(line, 0).m_msg, kCage);
    EXPECT_TRUE(Work(line, 0).bEnter);
}

using NoHomeScreen = MessageLineWorld;

// This world never makes the home screen, so the line goes back and forth between two states and
// gets no further than looking for the message node. The record stays empty although three
// droppings meet its condition.
TEST_F(NoHomeScreen, TheLineWaitsForTheHomeScreen) {
    SetFrameSeconds(1.0 / 30.0);
    MessageControl* line =
        Line(File(Record("status", "she_concerns_cage", "ai_check", "param_toiletnum,>=3,>=1"), "status"));
    G::pp()->set_toiletnum(3);
    G::play_ui_mode = PlayUIMode::Home;
    line->SetEnable(true);
    Step();
    for (int i = 0; i < 60; ++i) {
        Step();
        const std::string state = line->GetStateName();
        EXPECT_TRUE(state == "S_CHECK_MSG_UI" || state == "S_BACKTO_CHECK_MSG_UI") << state;
    }
    EXPECT_TRUE(Work(line, 0).m_msg.empty());
}
