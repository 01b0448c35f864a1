// The missions window: its pages and task nodes, receiving one task or all, the change notices,
// the help pages and the closing.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/TP.h"
#include "engine/Component.h"
#include "engine/ui/Image.h"
#include "framework/Fade.h"
#include "framework/UI2BtnwinControl.h"
#include "framework/UIMsgwinControl.h"
#include "framework/UIOnesanControl.h"
#include "framework/UISceneSetup.h"
#include "model/GameTime.h"
#include "model/LogicCalcControl.h"
#include "model/Mission.h"
#include "model/PP.h"
#include "model/PPList.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "screens/UIMissionControl.h"
#include "tests/framework/UIWindowTestWorld.h"
#include "tests/support/AchievedRecord.h"
#include "util/EnumUtil.h"

namespace {

using ITID = GAD::ITID;

// 12:00 game-local time, the zone nine hours ahead of universal time.
const DateTime kNow(2026, 3, 10, 3, 0, 0, DateTimeKind::Utc);
// Serves both the game clock in SetUp and Local, so a time built by Local reads back as the same
// local hour in the window.
const TimeSpan kZone(9, 0, 0);
// A game-local time of today (days 0) or of an earlier day, as the universal time stored.
DateTime Local(int daysAgo, int hour, int minute) {
    // The date is built as if it were universal time, moved back by whole days and then by the
    // zone. Local(1, 23, 50) gives 14:50 universal time on 9 March. Local(0, 0, 0) gives 15:00 on
    // 9 March, so the local day and the universal day differ there.
    return DateTime(2026, 3, 10, hour, minute, 0, DateTimeKind::Utc).AddDays(-daysAgo) - kZone;
}

// Builds a world with the missions window and the three helper windows it talks through, then
// drives it frame by frame. A test first registers achieved records, then calls Open, presses
// buttons with Tap and waits for a named state with RunTo. Results are read from the node tree,
// the player record and the global mission list. Those globals are shared between tests, so SetUp
// puts them into a known state.
class Missions : public UIWindowTestWorld {
protected:
    // The base set-up comes first because root, used below, belongs to the base world. The clock
    // is frozen at kNow, so a stamp made during a test can be compared for equality.
    void SetUp() override {
        UIWindowTestWorld::SetUp();
        DateTime::SetNowOverride(kNow);
        PreparedSaveInEnglish();
        GameTime::set_timezone(kZone);
        UISceneSetup::BuildSprites(root);
        // G::mono is a global that points at a component of this world's root, which is why
        // TearDown empties it before the world goes.
        G::mono = engine::Ref<engine::Component>(root->AddComponent<engine::Component>());
        G::mission().Clear();
        // With the flag at 1 a visit goes straight to the list. Tests about the help pages, or
        // about setting the flag, put it back to 0 before they open the window.
        SetHelpFlag(1);
        for (const char* t : {"MessageWindow", "2ButtonWindow", "OnesanUI", UIMissionControl::TEMPLATE_NAME})
            AddTemplate(t);
        msgwin = Create<UIMsgwinControl>("UIMsgwinControl");
        twobtn = Create<UI2BtnwinControl>("UI2BtnwinControl");
        guide = Create<UIOnesanControl>("UIOnesanControl");
        win = Create<UIMissionControl>("UIMissionControl");
        // Lets the new controls run a few frames, so that the window is already idle when a test
        // sets its callback.
        Step(8);
    }
    // Undoes SetUp in reverse: the global reference and the clock override are dropped while the
    // world still exists, then the base takes the world down.
    void TearDown() override {
        G::mono = {};
        DateTime::SetNowOverride(std::nullopt);
        UIWindowTestWorld::TearDown();
    }

    static void SetHelpFlag(int v) {
        engine::Engine::Current().prefs().SetInt(UIMissionControl::NORMALSAVE_HINT_DONE, v);
    }
    static int HelpFlag() {
        return engine::Engine::Current().prefs().GetInt(UIMissionControl::NORMALSAVE_HINT_DONE, 0);
    }
    static PP& pp() { return *G::pp(); }

    // An achieved record added to the task list.
    static void Achieve(ITID id, int coin, int ticket = 0, int closeness = 0, AnimalType type = AnimalType::HAMSTER,
                        DateTime when = kNow) {
        // The argument order differs from AchievedRecord: here coins and tickets come first
        // because most calls give just those, while the record takes the animal and the closeness
        // before them.
        G::mission().Register(AchievedRecord(id, type, closeness, coin, ticket, when));
    }

    // Steps until the window is in the state; false after maxFrames.
    bool RunTo(const std::string& state, int maxFrames = 120) {
        // The state is tested before each step, so a window already in the wanted state returns
        // true without a frame passing. After a press, some frames must therefore run first, or
        // waiting for S_WAIT_EVENT would succeed before the press was handled. Tap supplies those
        // frames. The default of 120 frames is 4 seconds at 30 frames a second.
        for (int i = 0; i < maxFrames && win->GetStateName() != state; ++i) Step();
        return win->GetStateName() == state;
    }
    // Opens the window and waits for its first press (past the help pages when none are due).
    bool Open() {
        // Setting the callback is what opens the window; there is no separate open call. The
        // window empties the callback when it closes, so each visit needs a new one. Answers of
        // several visits collect in the same vector.
        win->m_kickcb = [this](const std::string& b) { answers.push_back(b); };
        return RunTo("S_WAIT_EVENT");
    }
    // Presses a button of the window and lets it handle the press.
    void Tap(const std::string& button, int frames = 3) {
        // The frames after the press let the window leave S_WAIT_EVENT before a following RunTo
        // looks at the state. Tests that measure a notice pass 1, so that few of its frames are
        // lost before counting starts.
        Press(win->m_panel.get(), button);
        Step(frames);
    }
    // The row index is part of the node name, so row 3 is found as the prefix followed by 3. The
    // result is null when the page has no such row.
    engine::Node* Row(int i) const {
        return HierarchyUtility::FindGameObject(win->m_panel.get(),
                                                UIMissionControl::BUTTON_LISTITEM_PREFIX + std::to_string(i));
    }
    // Accepts a null row and passes the null on, so a missing row shows up as a failed expectation
    // and not as a crash.
    engine::Node* In(engine::Node* row, const std::string& name) const {
        return row ? HierarchyUtility::FindGameObject(row, name) : nullptr;
    }
    // False both for a hidden node and for one that does not exist. It reads the node's own flag
    // and ignores hidden parents.
    bool Shown(engine::Node* row, const std::string& name) const {
        engine::Node* n = In(row, name);
        return n && n->activeSelf();
    }
    // A missing node and a node without an image both give "(none)", which matches no expected
    // sprite name.
    std::string SpriteOf(engine::Node* row, const std::string& name) const {
        engine::Node* n = In(row, name);
        auto* image = n ? n->GetComponent<engine::Image>() : nullptr;
        return image ? image->spriteName() : "(none)";
    }
    // Counts by name under the list root, so rows left over from an earlier page would be counted
    // too. That lets a test notice a page change that failed to remove them.
    int Rows() const {
        return static_cast<int>(HierarchyUtility::CollectGameObjectContains(win->m_listRootObj.get(),
                                                                            UIMissionControl::BUTTON_LISTITEM_PREFIX)
                                    .size());
    }
    // The text of the message window while it is up, else empty.
    std::string Notice() const {
        engine::Node* p = msgwin->m_panel.get();
        // The whole parent chain must be active, so text left in a closed window reads as no
        // notice.
        return p && p->activeInHierarchy() ? TextOf(p, "Text_MessageWindow") : "";
    }
    bool NoticeHasButton() const { return Shown(msgwin->m_panel.get(), "Button_WindowClose"); }
    // Whether an error box shows a text that holds the part.
    static bool ErrorShown(const std::string& part) {
        // Looks at the direct children of the error canvas, one box each, and matches part of the
        // text. Without a canvas the loop does not run and the answer is false.
        engine::Node* c = ErrorDlg::V->m_canvas.get();
        for (int i = 0; c && i < c->childCount(); ++i)
            if (auto* t = HierarchyUtility::FindGameObject(c->GetChild(i), "Text"))
                if (t->GetComponent<engine::Text>()->text.find(part) != std::string::npos) return true;
        return false;
    }

    UIMsgwinControl* msgwin = nullptr;
    UI2BtnwinControl* twobtn = nullptr;
    UIOnesanControl* guide = nullptr;
    UIMissionControl* win = nullptr;
    // The button names the window passed to its callback, oldest first. An empty vector means that
    // no visit has ended with an answer.
    std::vector<std::string> answers;
};

// One notice of a run: its text and how many frames it stayed up, and the frames before it.
struct NoticeSeen {
    std::string text;
    int frames;
    // For the first notice this counts from the start of watching, not from an earlier notice.
    int gapBefore;
};

}  // namespace

// --- Pages.

TEST_F(Missions, TheDailyPageListsTheAllDailyMissionAndTheFiveTasksUnderTheirNumbers) {
    // One daily and one repeatable record. The page must still have all six daily rows, including
    // those with no record, and must leave the repeatable one out.
    Achieve(ITID::item_mission_fw_d, 50);
    Achieve(ITID::item_mission_syashin, 10);
    ASSERT_TRUE(Open());
    EXPECT_TRUE(win->m_mode_daily_or_repeat);
    const std::vector<ITID> order = {ITID::item_mission_all_d,         ITID::item_mission_fw_d,
                                     ITID::item_mission_relation_01_d, ITID::item_mission_capture_ar_d,
                                     ITID::item_mission_relation_02_d, ITID::item_mission_play_d};
    // An assertion and not an expectation, because the loop below indexes both lists by the same
    // number.
    ASSERT_EQ(win->m_list.size(), order.size());
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(win->m_list[static_cast<size_t>(i)].mission_item, order[static_cast<size_t>(i)]);
        ASSERT_NE(Row(i), nullptr);
        EXPECT_EQ(win->m_list[static_cast<size_t>(i)].obj.get(), Row(i));
        // The receive button is renamed with its row number, which is how a press tells the window
        // which task is meant. The template's own name must be gone, or the rows would share one
        // button name.
        EXPECT_NE(In(Row(i), "button_receive_" + std::to_string(i)), nullptr);
        EXPECT_EQ(In(Row(i), "Button_MissionReceive"), nullptr);
    }
    EXPECT_EQ(Rows(), 6);
    EXPECT_EQ(TextOf(win->m_panel.get(), "Text_MissionTitle"), TP::Get(TID::mission_title));
    EXPECT_EQ(TextOf(win->m_panel.get(), "Text_GetAll"), TP::Get(TID::misson_getall));
    EXPECT_EQ(TextOf(Row(1), "Text_MissionDescrip"), TP::Get(TID::mexp_item_mission_fw_d));
}

// Two visits: the first with no records, the second after three were added. Leaving the first
// visit on the repeat page is what makes the daily page at the second opening a real check.
TEST_F(Missions, TheRepeatPageListsTheStoredRepeatableTasksAndEachVisitOpensOnTheDailyPage) {
    ASSERT_TRUE(Open());
    Tap("Button_Repeat");
    ASSERT_TRUE(RunTo("S_WAIT_EVENT"));
    EXPECT_FALSE(win->m_mode_daily_or_repeat);
    EXPECT_TRUE(win->m_list.empty()) << "a player with no repeatable task";
    EXPECT_EQ(Rows(), 0);
    // The tab of the page shown has the highlighted colours.
    EXPECT_EQ(win->m_repeatBtnObj->GetComponent<engine::Image>()->color, win->m_pagebtn_hilighted);
    EXPECT_EQ(win->m_dailyBtnObj->GetComponent<engine::Image>()->color, win->m_pagebtn_normal);
    EXPECT_NE(win->m_pagebtn_hilighted, win->m_pagebtn_normal);
    Tap("Button_Exit");
    ASSERT_TRUE(RunTo("S_WAIT_KICK"));

    Achieve(ITID::item_mission_newalbum, 5);
    // A daily record is registered between the two repeatable ones. It must be skipped without
    // disturbing their order, so the list holds newalbum at 0 and clean at 1.
    Achieve(ITID::item_mission_fw_d, 50);
    Achieve(ITID::item_mission_clean, 7);
    ASSERT_TRUE(Open());
    EXPECT_TRUE(win->m_mode_daily_or_repeat) << "a new visit opens on the daily page";
    EXPECT_EQ(win->m_dailyBtnObj->GetComponent<engine::Image>()->color, win->m_pagebtn_hilighted);
    Tap("Button_Repeat");
    ASSERT_TRUE(RunTo("S_WAIT_EVENT"));
    ASSERT_EQ(win->m_list.size(), 2u);
    EXPECT_EQ(win->m_list[0].mission_item, ITID::item_mission_newalbum);
    EXPECT_EQ(win->m_list[1].mission_item, ITID::item_mission_clean);
    EXPECT_EQ(Rows(), 2) << "the daily rows went";
}

TEST_F(Missions, ATabAlreadyShownRebuildsNothing) {
    ASSERT_TRUE(Open());
    // The node addresses are kept for comparison: a rebuilt page would have new nodes under the
    // same names, which a count of six rows could not reveal.
    std::vector<engine::Node*> before;
    for (int i = 0; i < 6; ++i) before.push_back(Row(i));
    Tap("Button_Daily");
    ASSERT_TRUE(RunTo("S_WAIT_EVENT"));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Row(i), before[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(Rows(), 6);
}

// --- Task nodes.

TEST_F(Missions, EachTaskHasTheIconOfItsKind) {
    struct Case {
        ITID id;
        const char* sprite;
    };
    for (const Case& c :
         {Case{ITID::item_mission_all_d, "icon_complete"}, Case{ITID::item_mission_fw_d, "icon_food"},
          Case{ITID::item_mission_relation_01_d, "icon_fureai"}, Case{ITID::item_mission_play_d, "icon_fureai"},
          Case{ITID::item_mission_clean, "icon_fureai"}, Case{ITID::item_mission_fureai, "icon_fureai"},
          Case{ITID::item_mission_capture_ar_d, "icon_sinmitsu"}, Case{ITID::item_mission_ar, "icon_sinmitsu"},
          Case{ITID::item_mission_relation_02_d, "icon_heart"}, Case{ITID::item_mission_syashin, "icon_ss"},
          Case{ITID::item_mission_newalbum, "icon_ss"}, Case{ITID::item_pellet, "icon_food"},
          Case{ITID::item_normal_water, "icon_water"}, Case{ITID::item_corn, "icon_oyatsu"},
          Case{ITID::item_genki, "icon_medicine"}, Case{ITID::item_hamster_panda, "icon_heart"},
          Case{ITID::item_cage_sand, "icon_cage"}}) {
        // Asked directly, without a list, so item kinds that have no task on a page can be checked
        // too. One case is then followed through to a real row.
        EXPECT_EQ(win->IconOf(c.id), c.sprite) << EnumUtil::ToString(c.id);
    }
    // The icon reaches the node.
    Achieve(ITID::item_corn, 0, 0, 5);
    ASSERT_TRUE(Open());
    Tap("Button_Repeat");
    ASSERT_TRUE(RunTo("S_WAIT_EVENT"));
    EXPECT_EQ(SpriteOf(Row(0), "Image_MissionIcon"), "icon_oyatsu");
}

// The four records and the one task without a record fill rows 1 to 5 in page order, so each row
// shows a different mix of reward, animal and receive state.
TEST_F(Missions, ATaskShowsItsRewardItsAnimalAndWhetherItCanBeReceived) {
    Achieve(ITID::item_mission_fw_d, 50, 0, 30, AnimalType::HAMSTER);
    // Carries both 20 coins and 2 tickets. The tickets win: the row shows the ticket image and the
    // text 2, and the coins appear nowhere.
    Achieve(ITID::item_mission_relation_01_d, 20, 2, 40, AnimalType::JUNGARIAN);
    // Names an animal but gives no closeness, so the animal image is hidden. The row after it is
    // the opposite case, 10 closeness with no animal, and hides the image as well.
    Achieve(ITID::item_mission_capture_ar_d, 15, 0, 0, AnimalType::HAMSTER);
    Achieve(ITID::item_mission_relation_02_d, 15, 0, 10, AnimalType::none);
    // Marks the record registered just before as received, so this line must directly follow it.
    G::mission().m_itemlist.back().received = kNow;
    ASSERT_TRUE(Open());
    struct Case {
        int row;
        bool ticket;
        const char* reward;
        const char* closeness;
        const char* animal;  // null: hidden
        const char* look;    // receive sprite, or null when received
        TID caption;
    };
    // Row 5 has no record: its 100 and 300 come from the values a task starts with. For row 4 the
    // caption is not compared, because a received task has no visible button to carry it.
    for (const Case& c : {Case{1, false, "50", "30", "home_healthicon_good", "uketori", TID::mission_receive},
                          Case{2, true, "2", "40", "home_healthicon_djan_good", "uketori", TID::mission_receive},
                          Case{3, false, "15", "0", nullptr, "uketori", TID::mission_receive},
                          Case{4, false, "15", "10", nullptr, nullptr, TID::mission_receive},
                          Case{5, false, "100", "300", nullptr, "Mi_uketori", TID::mission_uncomp}}) {
        SCOPED_TRACE(c.row);
        engine::Node* row = Row(c.row);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(Shown(row, "Image_MissionTicket"), c.ticket);
        EXPECT_EQ(Shown(row, "Image_MissionCoin"), !c.ticket);
        EXPECT_EQ(TextOf(row, "Text_MissionReward"), c.reward);
        EXPECT_EQ(TextOf(row, "Text_MissionReward2"), c.closeness);
        EXPECT_EQ(Shown(row, "Image_MissionAnimal"), c.animal != nullptr);
        if (c.animal) {
            EXPECT_EQ(SpriteOf(row, "Image_MissionAnimal"), c.animal);
        }
        const std::string receive = "button_receive_" + std::to_string(c.row);
        EXPECT_EQ(Shown(row, receive), c.look != nullptr);
        // The grey mask and the done mark appear together, exactly when the receive button is
        // hidden. A task not yet achieved keeps its button, with another sprite and caption.
        EXPECT_EQ(Shown(row, "Image_MissionGrayMask"), c.look == nullptr);
        EXPECT_EQ(Shown(row, "Image_MissionDone"), c.look == nullptr);
        if (c.look) {
            EXPECT_EQ(SpriteOf(row, receive), c.look);
            EXPECT_EQ(TextOf(In(row, receive), "Text_MissionReceive"), TP::Get(c.caption));
        }
        // Compares the mark with the model's own rule. The two checks after the loop fix the
        // outcome for one row each way, so the test does not rest on that rule alone.
        EXPECT_EQ(Shown(row, "Image_MissionNew"), Mission::CheckNewItem(win->m_list[static_cast<size_t>(c.row)]));
    }
    EXPECT_TRUE(Shown(Row(1), "Image_MissionNew")) << "achieved and never checked";
    EXPECT_FALSE(Shown(Row(5), "Image_MissionNew")) << "not achieved";
}

TEST_F(Missions, TheTimestampSaysWhenTheTaskWasAchievedInGameLocalTime) {
    struct Case {
        const char* what;
        std::optional<DateTime> when;
        std::string text;
    };
    const std::string today = TP::Get(TID::misson_today);
    // The cases sit on both sides of local midnight. 23:50 and 00:00 are ten minutes apart and
    // fall on the same universal date, 9 March, so a comparison made in universal time would give
    // the second one the wrong text.
    for (const Case& c :
         {Case{"not achieved", std::nullopt, ""}, Case{"23:50 yesterday", Local(1, 23, 50), "Previous day"},
          Case{"09:05 today", Local(0, 9, 5), today + " 09:05"},
          Case{"just after midnight", Local(0, 0, 0), today + " 00:00"}}) {
        Mission::Item item = Mission::create_initial_item(ITID::item_mission_fw_d);
        // Without a time the item keeps the timestamp it was created with, which stands for not
        // achieved and gives an empty text.
        if (c.when) item.timestamp = *c.when;
        EXPECT_EQ(UIMissionControl::TimestampText(item), c.text) << c.what;
    }
    Achieve(ITID::item_mission_fw_d, 50, 0, 0, AnimalType::HAMSTER, Local(0, 9, 5));
    ASSERT_TRUE(Open());
    EXPECT_EQ(TextOf(Row(1), "Text_Timestamp"), today + " 09:05");
    EXPECT_EQ(TextOf(Row(2), "Text_Timestamp"), "");
}

// --- Taps.

TEST_F(Missions, TheTaskAndItsReceiveButtonReceiveTheSameTask) {
    for (const char* button : {"button_missionlistItem_3", "button_receive_3"}) {
        SCOPED_TRACE(button);
        // Each button gets a fresh world, because the first pass leaves the task received. The
        // calls stay paired: this one ends the set-up made by the test framework or by the
        // previous pass, and the framework tears down the last.
        TearDown();
        SetUp();
        Achieve(ITID::item_mission_capture_ar_d, 40);
        const int coins = pp().coin();
        ASSERT_TRUE(Open());
        Tap(button);
        // The longer limit leaves room for the change notice, which is up for about 45 frames
        // before the window waits for a press again.
        ASSERT_TRUE(RunTo("S_WAIT_EVENT", 200));
        EXPECT_EQ(pp().coin(), coins + 40);
        EXPECT_NE(G::mission().m_itemlist[0].received, DateTime::MinValue());
        EXPECT_FALSE(Shown(Row(3), "button_receive_3")) << "the received look is redone";
        EXPECT_TRUE(Shown(Row(3), "Image_MissionDone"));
        EXPECT_EQ(win->m_received_task, 1);
    }
}

TEST_F(Missions, AnUnreadableIndexIsIgnoredAndAnUnachievedTaskShowsItsHelpAndPaysNothing) {
    Achieve(ITID::item_mission_relation_01_d, 40);
    ASSERT_TRUE(Open());
    const int coins = pp().coin();
    // Sent straight to the window, since no button has this name. The part after the prefix is not
    // a number, so no row can be chosen.
    Send(win, "button_receive_x");
    Step(3);
    EXPECT_EQ(win->GetStateName(), "S_WAIT_EVENT");
    EXPECT_EQ(Notice(), "");

    // Row 1 has no record, as the only one registered belongs to row 2. The window then explains
    // how to achieve the task.
    Tap("button_receive_1");  // item_mission_fw_d, not achieved
    ASSERT_TRUE(RunTo("S_SHOW_HELP"));
    Step(2);
    EXPECT_EQ(Notice(), TP::Get("item_mission_fw_d_help"));
    // Guards the check above: if a missing text came back as its own key, both sides there would
    // be equal and prove nothing.
    EXPECT_NE(Notice(), "item_mission_fw_d_help") << "the help has a text of its own";
    Press(msgwin->m_panel.get(), "Button_WindowClose");
    ASSERT_TRUE(RunTo("S_WAIT_EVENT"));
    EXPECT_EQ(pp().coin(), coins);
    EXPECT_EQ(win->m_received_task, 0);

    // Received once; the second tap does nothing.
    Tap("button_receive_2");
    ASSERT_TRUE(RunTo("S_WAIT_EVENT", 200));
    EXPECT_EQ(pp().coin(), coins + 40);
    const DateTime stamped = G::mission().m_itemlist[0].received;
    // Taps the row and not its receive button, which is hidden once the task is received. The 30
    // frames, one second, give a wrong notice or payment time to appear.
    Tap("button_missionlistItem_2");
    Step(30);
    EXPECT_EQ(win->GetStateName(), "S_WAIT_EVENT");
    EXPECT_EQ(Notice(), "");
    EXPECT_EQ(pp().coin(), coins + 40);
    EXPECT_EQ(G::mission().m_itemlist[0].received, stamped);
    EXPECT_EQ(win->m_received_task, 1);
}

// --- Change notices.

namespace {

// Steps until done, noting each notice that came up, how many frames it stayed and how many
// frames passed without a notice before it.
std::vector<NoticeSeen> Watch(const std::function<void()>& step, const std::function<std::string()>& notice,
                              const std::function<bool()>& done) {
    std::vector<NoticeSeen> seen;
    std::string up;
    int gap = 0;
    // At most 600 frames, 20 seconds at 30 a second, so a window that never finishes ends in a
    // failed expectation and not in an endless loop.
    for (int i = 0; i < 600 && !done(); ++i) {
        step();
        const std::string now = notice();
        if (now.empty()) {
            ++gap;
        } else {
            // A changed text starts a new entry even without a gap, while the same text seen again
            // without a gap extends the current one. Because up begins empty, the first text
            // always adds an entry before back() is used.
            if (now != up) seen.push_back({now, 0, gap});
            ++seen.back().frames;
            gap = 0;
        }
        up = now;
    }
    return seen;
}

}  // namespace

TEST_F(Missions, CoinsAloneShowOneNoticeForOneAndAHalfSeconds) {
    // The flag is cleared so that the test can see receiving a task set it to 1. The line below
    // keeps the help pages away meanwhile.
    SetHelpFlag(0);
    win->m_hint_once = true;  // the pages were offered already in this run
    Achieve(ITID::item_mission_fw_d, 50);
    const int coins = pp().coin();
    ASSERT_TRUE(Open());
    // Emptied after opening, so that a value found later can only come from a save made since
    // then.
    PlayerPrefsUtil::CUR_SAVEVAL.reset();
    Tap("button_receive_1", 1);
    // The task list is in the key table at once; the key table is saved only at closing.
    Mission stored;
    // A second Mission object reads the stored list, which shows that the receipt was written and
    // not just held in memory.
    stored.LoadSaveData();
    ASSERT_EQ(stored.Size(), 1);
    EXPECT_NE(stored.m_itemlist[0].received, DateTime::MinValue());
    std::vector<NoticeSeen> seen = Watch([this] { Step(); }, [this] { return Notice(); },
                                         [this] { return win->GetStateName() == "S_WAIT_EVENT"; });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, TP::Get(TID::reward_coin, {std::to_string(coins), std::to_string(coins + 50)}));
    EXPECT_NEAR(seen[0].frames, 45, 2) << "1.5 s at 30 frames a second";
    EXPECT_EQ(HelpFlag(), 1);
    EXPECT_EQ(win->m_received_task, 1);
    EXPECT_FALSE(PlayerPrefsUtil::CUR_SAVEVAL) << "no save before closing";
    Tap("Button_Exit");
    ASSERT_TRUE(RunTo("S_WAIT_KICK", 60));
    EXPECT_TRUE(PlayerPrefsUtil::CUR_SAVEVAL);
}

// Runs the same reward once for each animal. Every pass takes its own snapshot of the totals
// first, since the earlier pass has already raised them.
TEST_F(Missions, ClosenessCoinsAndTicketsShowThreeNoticesInThatOrderWithGaps) {
    // Both records exist, the golden hamster raised.
    auto golden = std::make_shared<PPList::Item>();
    golden->animalType = AnimalType::HAMSTER;
    auto djan = std::make_shared<PPList::Item>();
    djan->animalType = AnimalType::JUNGARIAN;
    djan->closeness = 70;
    G::pplist.emplace(std::vector<std::shared_ptr<PPList::Item>>{golden, djan});
    for (AnimalType type : {AnimalType::HAMSTER, AnimalType::JUNGARIAN}) {
        SCOPED_TRACE(EnumUtil::ToString(type));
        G::mission().Clear();
        // 25 coins, 3 tickets and 60 closeness in one record, so a single tap changes all three
        // totals and must give three notices.
        Achieve(ITID::item_mission_relation_02_d, 25, 3, 60, type);
        const PP_save before = pp().SaveForMission();
        ASSERT_TRUE(Open());
        Tap("button_receive_4", 1);
        std::vector<NoticeSeen> seen = Watch([this] { Step(); }, [this] { return Notice(); },
                                             [this] { return win->GetStateName() == "S_WAIT_EVENT"; });
        const PP_save after = pp().SaveForMission();
        const TID closeness = type == AnimalType::HAMSTER ? TID::reward_closeness_h : TID::reward_closeness_j;
        // The starting closeness comes from the snapshot and the expected notice ends 60 higher,
        // for example from 70 to 130 if the snapshot holds the 70 set above.
        const int from = type == AnimalType::HAMSTER ? before.closeness_h : before.closeness_j;
        ASSERT_EQ(seen.size(), 3u);
        EXPECT_EQ(seen[0].text, TP::Get(closeness, {std::to_string(from), std::to_string(from + 60)}));
        EXPECT_EQ(seen[1].text, TP::Get(TID::reward_coin, {std::to_string(before.coin), std::to_string(after.coin)}));
        EXPECT_EQ(seen[2].text,
                  TP::Get(TID::reward_ticket, {std::to_string(before.ticket), std::to_string(after.ticket)}));
        EXPECT_EQ(after.coin, before.coin + 25);
        EXPECT_EQ(after.ticket, before.ticket + 3);
        // Starts at the second notice: the gap before the first one measures the way from the tap,
        // not a pause between notices.
        for (size_t i = 1; i < seen.size(); ++i) {
            EXPECT_NEAR(seen[i].frames, 45, 2) << i;
            EXPECT_NEAR(seen[i].gapBefore, 12, 2) << i;  // 0.4 s
        }
        // The window must be closed and idle again before the next pass can open it.
        Tap("Button_Exit");
        ASSERT_TRUE(RunTo("S_WAIT_KICK", 60));
    }
}

// --- Receive-all.

TEST_F(Missions, ReceiveAllWithNothingPendingSaysSoAndStays) {
    ASSERT_TRUE(Open());
    Tap("Button_GetAll");
    ASSERT_TRUE(RunTo("S_MSG_NORECEIVED"));
    Step();
    EXPECT_EQ(Notice(), TP::Get("misson_getall_msg2"));
    EXPECT_TRUE(NoticeHasButton());
    Press(msgwin->m_panel.get(), "Button_WindowClose");
    ASSERT_TRUE(RunTo("S_WAIT_EVENT"));
    // An empty answer list together with a visible panel shows that the visit goes on after the
    // message.
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(win->m_panel->activeSelf());
}

TEST_F(Missions, ReceiveAllAsksThenPaysEveryPendingTaskShowsTheTotalsAndCloses) {
    SetHelpFlag(0);
    win->m_hint_once = true;
    // Two pending tasks, one from each page, with different animals, so the sum has to reach
    // beyond the page shown. Coins add up to 50 + 5 = 55. The third record is marked received
    // below, and its 7 coins must stay out.
    Achieve(ITID::item_mission_fw_d, 50, 0, 10);
    Achieve(ITID::item_mission_syashin, 5, 2, 20, AnimalType::JUNGARIAN);
    Achieve(ITID::item_mission_clean, 7);
    G::mission().m_itemlist.back().received = kNow;
    const int coins = pp().coin();
    ASSERT_TRUE(Open());
    Tap("Button_GetAll");
    ASSERT_TRUE(RunTo("S_MSG_GETALL"));
    Step(3);
    EXPECT_EQ(TextOf(twobtn->m_panel.get(), "Text_MessageWindow"), TP::Get("misson_getall_msg"));
    EXPECT_EQ(TextOf(twobtn->m_panel.get(), "Text_NO"), "CANCEL");
    EXPECT_EQ(TextOf(twobtn->m_panel.get(), "Text_YES"), "OK");
    // The refusal is tried first, while everything is still pending, so the second attempt also
    // shows that it left the tasks receivable.
    Press(twobtn->m_panel.get(), "Button_NO");
    ASSERT_TRUE(RunTo("S_WAIT_EVENT"));
    EXPECT_EQ(pp().coin(), coins) << "CANCEL pays nothing";

    Tap("Button_GetAll");
    ASSERT_TRUE(RunTo("S_MSG_GETALL"));
    Step(3);
    Press(twobtn->m_panel.get(), "Button_YES");
    ASSERT_TRUE(RunTo("S_MSG_GETALL1"));
    Step();
    EXPECT_EQ(pp().coin(), coins + 55);
    EXPECT_EQ(win->m_getall_coin, 55);
    EXPECT_EQ(win->m_getall_ticket, 2);
    EXPECT_EQ(win->m_getall_closeness_h, 10);
    EXPECT_EQ(win->m_getall_closeness_j, 20);
    EXPECT_EQ(win->m_received_task, 2);
    EXPECT_EQ(HelpFlag(), 1);
    // The values go in as hamster closeness, jungarian closeness, coins, tickets.
    EXPECT_EQ(Notice(), TP::Get("misson_getall_vals", {"10", "20", "55", "2"}));
    EXPECT_FALSE(NoticeHasButton());
    int frames = 0;
    // The notice has no button, so it must end by itself. The limit of 200 frames stops the loop
    // if it does not.
    while (!Notice().empty() && frames < 200) {
        Step();
        ++frames;
    }
    EXPECT_NEAR(frames, 60, 2) << "just over 2 s";
    // No exit press is needed: the window closes after the totals and answers with the name of the
    // receive-all button.
    ASSERT_TRUE(RunTo("S_WAIT_KICK", 60));
    EXPECT_EQ(answers, std::vector<std::string>{"Button_GetAll"});
    // The count outlives the closing, so it can still be read after the answer.
    EXPECT_EQ(win->m_received_task, 2);
}

// --- Help pages.

TEST_F(Missions, TheFirstVisitShowsTheHelpPagesOnceAndTheHintShowsThemAgain) {
    SetHelpFlag(0);
    win->m_kickcb = [this](const std::string& b) { answers.push_back(b); };
    std::vector<std::string> pages;
    for (int n = 1; n <= 5; ++n) pages.push_back(TP::Get("mission_desc_" + std::to_string(n)));
    // Used for both ways into the pages. A failed assertion inside it leaves the lambda but not
    // the test, so the lines after the call still run.
    auto pageThrough = [&] {
        for (size_t i = 0; i < pages.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(RunTo("S_ShowOnesan"));
            Step(2);
            EXPECT_EQ(TextOf(guide->m_panel.get(), "Text_TutorialWindow"), pages[i]);
            // The back button is hidden on the first page, where i is 0, and shown on the others.
            // Next stays visible on the last page too, because it also ends the pages.
            EXPECT_EQ(Shown(guide->m_panel.get(), "Button_TutorialTextBack"), i > 0);
            EXPECT_TRUE(Shown(guide->m_panel.get(), "Button_TutorialTextNext"));
            if (i == 0) {
                // Back on page 0 stays there.
                Send(guide, "Button_TutorialTextBack");
                Step(4);
                EXPECT_EQ(win->m_desc_index, 0);
            }
            Press(guide->m_panel.get(), "Button_TutorialTextNext");
            Step(2);
        }
        ASSERT_TRUE(RunTo("S_WAIT_EVENT"));
        EXPECT_FALSE(guide->m_panel->activeSelf()) << "next after the last page ends them";
    };
    pageThrough();
    EXPECT_TRUE(win->m_hint_once);
    Tap("Button_Exit");
    ASSERT_TRUE(RunTo("S_WAIT_KICK"));
    // Reading the pages does not set the stored flag. What keeps them away on the second visit is
    // m_hint_once, which lasts for the run; the hint button passes over both.
    EXPECT_EQ(HelpFlag(), 0) << "nothing was received";

    ASSERT_TRUE(Open()) << "a second visit in the same run shows none";
    EXPECT_FALSE(guide->m_panel->activeSelf());
    Tap("Button_Hint");
    pageThrough();
}

TEST_F(Missions, ANewRunWithTheFlagSetShowsNoHelpPages) {
    // The value comes from SetUp. If that changed, the expectations below would be about a
    // different case, so the test stops here.
    ASSERT_EQ(HelpFlag(), 1);
    ASSERT_TRUE(Open());
    EXPECT_FALSE(guide->m_panel->activeSelf());
    EXPECT_TRUE(win->m_desc.empty()) << "no page was collected";
    // Set by the visit even though no page was shown.
    EXPECT_TRUE(win->m_hint_once);
}

// --- Closing.

TEST_F(Missions, ClosingStampsSavesFadesAndAnswersOnce) {
    LogicCalcControl* calc = root->AddComponent<LogicCalcControl>();
    LogicCalcControl::V = calc;  // cleared as the component goes with the world
    // Cleared beforehand, so that finding it true after the visit shows that closing set it.
    calc->m_force_ai = false;
    Achieve(ITID::item_mission_fw_d, 50);
    Fade::Create();
    ASSERT_TRUE(Open());
    Step(10);
    EXPECT_EQ(Fade::Alpha(), 0.0f) << "the opening cover went";
    // Opening alone does not mark the task as looked at; the stamp comes with the closing.
    EXPECT_EQ(G::mission().m_itemlist[0].userchecked, DateTime::MinValue());
    PlayerPrefsUtil::CUR_SAVEVAL.reset();
    // Empty until the callback runs, so a missing answer differs from an answer given at alpha 0.
    std::optional<float> coverAtAnswer;
    // Replaces the callback from Open once the window is up. It captures a local by reference,
    // which works because the window lets go of it after answering.
    win->m_kickcb = [&](const std::string& b) {
        answers.push_back(b);
        coverAtAnswer = Fade::Alpha();
    };
    Tap("Button_Exit", 1);
    ASSERT_TRUE(RunTo("S_WAIT_KICK", 60));
    EXPECT_EQ(coverAtAnswer, std::optional<float>(1.0f)) << "the answer comes under the cover";
    Step(12);
    EXPECT_EQ(Fade::Alpha(), 0.0f) << "and the cover goes after it";
    EXPECT_EQ(G::mission().m_itemlist[0].userchecked, kNow) << "looked at, so checked";
    EXPECT_TRUE(PlayerPrefsUtil::CUR_SAVEVAL);
    // The word must be in the stored text, so the stamp has to be made before the task list is
    // written.
    EXPECT_NE(SettingsSaves::MISSIONDATA().value_or("").find("userchecked"), std::string::npos);
    EXPECT_TRUE(calc->m_force_ai);
    EXPECT_FALSE(win->m_panel->activeSelf());
    EXPECT_EQ(answers, std::vector<std::string>{"Button_Exit"});
    EXPECT_FALSE(win->m_kickcb);
    EXPECT_EQ(win->m_received_task, 0);

    // A visit that received, then one that did not.
    Achieve(ITID::item_mission_syashin, 3);
    // The new record is repeatable, so it is row 0 of the repeat page, although it is the second
    // one in the mission list.
    ASSERT_TRUE(Open());
    Tap("Button_Repeat");
    ASSERT_TRUE(RunTo("S_WAIT_EVENT"));
    Tap("button_receive_0");
    ASSERT_TRUE(RunTo("S_WAIT_EVENT", 200));
    EXPECT_EQ(win->m_received_task, 1);
    Tap("Button_Exit");
    ASSERT_TRUE(RunTo("S_WAIT_KICK", 60));
    ASSERT_TRUE(Open());
    Tap("Button_Exit");
    ASSERT_TRUE(RunTo("S_WAIT_KICK", 60));
    // The visit before left the count at 1, so a 0 here shows that a new visit starts counting
    // afresh.
    EXPECT_EQ(win->m_received_task, 0);
}

// --- Bad input.

TEST_F(Missions, AMissingRecordIsLoggedAndLeftOutAndTheHelpOfAnAchievedTaskIsNeverAsked) {
    Achieve(ITID::item_mission_fw_d, 50);
    ASSERT_TRUE(Open());
    const int rows = Rows();
    // The list size is one past the last valid index, so there is no record to build a row from.
    win->AddListItem(static_cast<int>(win->m_list.size()));
    EXPECT_TRUE(ErrorShown(UIMissionControl::ERR_NO_RECORD));
    EXPECT_EQ(Rows(), rows);
    // Index 1 is achieved, while -1 and 6 lie just outside the rows 0 to 5. All three are refused
    // with the same error.
    for (int index : {1, -1, 6}) {
        try {
            (void)win->HelpText(index);
            // Reached when HelpText returned without throwing.
            ADD_FAILURE() << index;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), UIMissionControl::ERR_HELP_OF_ACHIEVED) << index;
        }
    }
    EXPECT_EQ(win->HelpText(2), TP::Get("item_mission_relation_01_d_help"));
}

// A help text list without a page shows no balloon and counts as shown.
TEST_F(Missions, AHelpListWithoutAPageShowsNoBalloonAndCountsAsShown) {
    struct Case {
        const char* what;
        const char* count;
        bool emptyPages;
    };
    // Keeps the original list alive while the cases swap in their own, and puts it back at the
    // end, because TP::messageList is shared by everything that reads texts.
    const auto packaged = TP::messageList;
    for (const Case& c : {Case{"an unreadable count", "five", false}, Case{"every page empty", "5", true}}) {
        SCOPED_TRACE(c.what);
        // A full copy for each case, so one case's changes reach neither the packaged texts nor
        // the next case.
        auto list = std::make_shared<TP::MessageList>(*packaged);
        (*list)[static_cast<size_t>(TID::mission_desc_num)].message = c.count;
        if (c.emptyPages)
            for (TID page : {TID::mission_desc_1, TID::mission_desc_2, TID::mission_desc_3, TID::mission_desc_4,
                             TID::mission_desc_5})
                (*list)[static_cast<size_t>(page)].message = "";
        TP::messageList = list;
        EXPECT_TRUE(UIMissionControl::HelpPages().empty());
        SetHelpFlag(0);
        // Set back by hand to imitate a new run, since the previous case has already turned it on.
        win->m_hint_once = false;
        ASSERT_TRUE(Open());
        EXPECT_FALSE(guide->m_panel->activeSelf());
        EXPECT_TRUE(win->m_hint_once);
        Tap("Button_Exit");
        ASSERT_TRUE(RunTo("S_WAIT_KICK", 60));
    }
    TP::messageList = packaged;
}
