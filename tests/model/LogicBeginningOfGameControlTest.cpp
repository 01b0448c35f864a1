/*
 * Drives LogicBeginningOfGameControl frame by frame on a pinned clock, with the test playing the
 * part of the player. Setting m_reqcb is the request: the logic leaves S_WAIT_REQ, chooses its
 * messages from the hours since the last stamp, and answers through the callback with PLAY or END.
 * Run closes the windows on the way and returns what was seen as a RunLog, which the table test
 * compares with the expected texts, gaps and endings.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/TP.h"
#include "framework/UIMsgwinControl.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/LogicBeginningOfGameControl.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "screens/UIEndingControl.h"
#include "tests/framework/UIWindowTestWorld.h"

namespace {

using LogicResult = LogicBeginningOfGameControl::LogicResult;

class BeginningOfGame : public UIWindowTestWorld {
protected:
    // The host of the windows' routines.
    class RoutineHost : public engine::Component {};

    // One message as the player saw it: its text and the frames since the previous one closed.
    struct Shown {
        std::string text;
        int framesAfterPrevious = 0;
    };
    struct RunLog {
        std::vector<Shown> messages;
        std::optional<LogicResult> result;
        int endingKicks = 0;
    };

    void SetUp() override {
        UIWindowTestWorld::SetUp();
        PlayerPrefsUtil::ResetTable();
        PP::current = &pp;
        DateTime::SetNowOverride(kNow);
        TP::CreateList();
        TP::Lang(Lang::ENG);
        AddTemplate("MessageWindow");
        AddTemplate(UIEndingControl::TEMPLATE_NAME);
        msgwin = Create<UIMsgwinControl>("UIMsgwinControl");
        ending = Create<UIEndingControl>(LogicBeginningOfGameControl::kEndingScreen);
        engine::Node* node = engine::Node::Create("Logic");
        G::mono = engine::Ref<engine::Component>(node->AddComponent<RoutineHost>());
        logic = node->AddComponent<LogicBeginningOfGameControl>();
        // These frames let the new components start, so the logic is already in S_WAIT_REQ when a
        // test makes its request.
        Step(6);
        pp.set_name("Hamu");
        pp.set_coin(100);
        // This puts the recorded end at 10:00 on 1 May, one day before the pinned clock.
        pp.set_endts(kNow.AddDays(-1));
    }
    void TearDown() override {
        DateTime::SetNowOverride(std::nullopt);
        // The static reference points at a component of this world, so it is dropped before the
        // world is torn down.
        G::mono = {};
        PP::current = nullptr;
        while (G::current_ui()) G::current_ui_pop();
        PlayerPrefsUtil::ResetTable();
        UIWindowTestWorld::TearDown();
    }

    // Asks once; closes every message two frames after it appeared, and the ending window as soon
    // as it waits for its button (each such opening counted).
    RunLog Run(int maxFrames = 600) {
        RunLog log;
        bool endingPressed = false;
        // The answer fills log.result and thereby ends the loop; if none comes within maxFrames,
        // the result stays empty and the comparison fails.
        logic->m_reqcb = [&](LogicResult r) { log.result = r; };
        int sinceClose = 0;
        int shownFor = 0;
        for (int i = 0; i < maxFrames && !log.result; ++i) {
            Step();
            const bool endingWaits = ending->GetStateName() == "S_WAIT_EVENT";
            // Only the change into the waiting state counts. A window that waits for several
            // frames is clicked once and adds one to endingKicks.
            if (endingWaits && !endingPressed) {
                Send(ending, UIEndingControl::BUTTON_CLOSE);
                ++log.endingKicks;
            }
            endingPressed = endingWaits;
            engine::Node* panel = msgwin->m_panel.get();
            // The panel may be null as well as inactive; either way the frame belongs to the gap
            // before the next message.
            if (!panel || !panel->activeSelf()) {
                ++sinceClose;
                shownFor = 0;
                continue;
            }
            // The first visible frame records the text and the gap, and leaves shownFor at 1. The
            // second raises it to 2 and presses the button; later frames of the same message do
            // neither.
            if (shownFor++ == 0) log.messages.push_back({TextOf(panel, "Text_MessageWindow"), sinceClose});
            if (shownFor == 2) {
                Press(panel, "Button_WindowClose");
                sinceClose = 0;
            }
        }
        return log;
    }

    static inline const DateTime kNow = DateTime(2024, 5, 2, 10, 0, 0, DateTimeKind::Utc);
    PP pp;
    UIMsgwinControl* msgwin = nullptr;
    UIEndingControl* ending = nullptr;
    LogicBeginningOfGameControl* logic = nullptr;
};

}  // namespace

TEST_F(BeginningOfGame, PublishesItselfAndWaits) {
    EXPECT_EQ(LogicBeginningOfGameControl::V, logic);
    EXPECT_EQ(std::string(logic->m_curfunc.name), "S_WAIT_REQ");
    engine::Component::Destroy(logic);
    // Destruction takes effect with the next frame, so V is checked after a step.
    Step();
    EXPECT_EQ(LogicBeginningOfGameControl::V, nullptr);
}

TEST_F(BeginningOfGame, TheHoursAwayChooseTheMessagesAndTheResult) {
    struct Case {
        const char* name;
        double hours;
        LogicResult result;
        std::vector<std::string> texts;
        // The least frames between a message and the one before (the waits at 30 frames a second).
        std::vector<int> waits;
        int endings;
    };
    // Exactly 100 hours still plays, and one minute more ends the game. Waits of 6, 15 and 30
    // frames are 0.2, 0.5 and 1 second.
    const std::vector<Case> cases = {
        {"100 hours",
         100.0,
         LogicResult::PLAY,
         {LogicBeginningOfGameControl::kMsgLevelUp, LogicBeginningOfGameControl::kMsgAlbum},
         {0, 6},
         0},
        {"100 hours and a minute",
         100.0 + 1.0 / 60.0,
         LogicResult::END,
         {LogicBeginningOfGameControl::kMsgScold, LogicBeginningOfGameControl::kMsgLeft,
          LogicBeginningOfGameControl::kMsgRepent},
         {15, 30, 30},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsSaves::set_LATESTTIMESTAMP(kNow.AddSeconds(-c.hours * 3600.0));
        // The snapshot follows the write of the stamp, so only changes made by the run itself can
        // show up as a difference.
        const auto before = PlayerPrefsUtil::table();
        const int saves0 = PlayerPrefsUtil::saveCount();
        const RunLog log = Run();
        EXPECT_EQ(log.result, c.result);
        // The loop below indexes both lists, so unequal sizes must stop the test here.
        ASSERT_EQ(log.messages.size(), c.texts.size());
        for (size_t i = 0; i < c.texts.size(); ++i) {
            EXPECT_EQ(log.messages[i].text, c.texts[i]) << i;
            EXPECT_GE(log.messages[i].framesAfterPrevious, c.waits[i]) << i;
        }
        EXPECT_EQ(log.endingKicks, c.endings);
        // Nothing stored changes, not even by the ending of a hamster whose end is recorded.
        EXPECT_EQ(PlayerPrefsUtil::table(), before);
        EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves0);
        EXPECT_FALSE(logic->m_reqcb);
        Step(2);
        EXPECT_EQ(std::string(logic->m_curfunc.name), "S_WAIT_REQ");
    }
}
