// The message line's conditions: what each kind of condition prepares, over fixture files and a
// fake running clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "behaviour/FureaiDetectControl.h"
#include "behaviour/FureaiFingerControl.h"
#include "engine/Renderer.h"
#include "model/G.h"
#include "model/KohamForm.h"
#include "model/PP.h"
#include "session/MessageCheckControl.h"
#include "session/MessageControl.h"
#include "tests/session/MessageLineWorld.h"

namespace {

using Conditions = MessageLineWorld;

// Builds a record whose timing is ai_check, the kind that Check() looks at. The defaults are a
// known text and the status category, so a test about the condition needs to give the program
// alone.
std::string AiCheck(const std::string& program, const std::string& tid = "she_concerns_cage",
                    const std::string& type = "status") {
    return MessageLineWorld::Record(type, tid, "ai_check", program);
}

}  // namespace

// ---- level conditions ----

TEST_F(Conditions, ADroppingsLevelIsPreparedOnEntryAndRepeatedEveryRepeatPeriod) {
    // The first comparison is for entering the level and the second for staying in it. With 2
    // droppings >=3 fails and nothing is entered, although >=1 would hold; with 3 the record is
    // entered.
    MessageControl* line = Line(File(AiCheck("param_toiletnum,>=3,>=1")));
    auto& wk = Work(line, 0);
    G::pp()->set_toiletnum(2);
    line->Check();
    EXPECT_TRUE(wk.m_msg.empty());
    EXPECT_FALSE(wk.bEnter);

    G::pp()->set_toiletnum(3);
    line->Check();
    // The clock is narrowed to float just as the record's timestamp is, so the two can be compared
    // exactly.
    const float t0 = static_cast<float>(Now());
    EXPECT_EQ(wk.m_msg, "The messy cage seems to bother your hamster...");
    EXPECT_TRUE(wk.bEnter);
    EXPECT_FALSE(wk.bOnce);
    EXPECT_EQ(wk.m_timestamp, t0);

    // The period is 180 s and its end is included: at 179 s the timestamp is still t0, at 180 s
    // the record is looked at again and stamped t0 + 180.
    Advance(179);
    line->Check();
    EXPECT_EQ(wk.m_timestamp, t0);  // inside the repeat period nothing is looked at
    Advance(1);
    line->Check();
    EXPECT_EQ(wk.m_timestamp, t0 + 180.0f);
    EXPECT_FALSE(wk.m_msg.empty());
}

// The message outlives its cause until the repeat check. The count drops to 0 at 10 s, which fails
// >=1, but at 10 + 169 = 179 s the record is still entered; only at 180 s is it looked at and
// emptied.
TEST_F(Conditions, DroppingsGoneAreNoticedOnlyAtTheRepeatCheck) {
    MessageControl* line = Line(File(AiCheck("param_toiletnum,>=3,>=1")));
    auto& wk = Work(line, 0);
    G::pp()->set_toiletnum(3);
    line->Check();
    Advance(10);
    G::pp()->set_toiletnum(0);
    line->Check();
    EXPECT_FALSE(wk.m_msg.empty());
    EXPECT_TRUE(wk.bEnter);
    Advance(169);
    line->Check();
    EXPECT_FALSE(wk.m_msg.empty());
    Advance(1);
    line->Check();
    EXPECT_TRUE(wk.m_msg.empty());
    EXPECT_FALSE(wk.bEnter);
}

// Each comparison is tried against a count of 3. Only <, <=, > and >= can hold: the forms =3, ==3
// and a bare 3 are false although the numbers are equal, and they log no error.
TEST_F(Conditions, ComparisonOperatorsOnThree) {
    struct Case {
        const char* comparison;
        bool holds;
    } const cases[] = {
        {"<3", false}, {"<=3", true}, {">3", false}, {">=3", true}, {"=3", false}, {"==3", false}, {"3", false},
    };
    std::vector<std::string> records;
    // The same comparison serves for entering and staying, so a message is prepared exactly when
    // that one comparison holds.
    for (const Case& c : cases)
        records.push_back(AiCheck(std::string("param_toiletnum,") + c.comparison + "," + c.comparison));
    // This entry comparison has no number after its operator. It adds the single ERR_NUMBER
    // expected below and leaves its record empty.
    records.push_back(AiCheck("param_toiletnum,<x,>=1"));
    MessageControl* line = Line(File(Records(records)));
    G::pp()->set_toiletnum(3);
    m_errors.clear();
    line->Check();
    // Records keep the order of the cases, so index i belongs to cases[i], and the record with the
    // bad number follows at index 7.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(!Work(line, static_cast<int>(i)).m_msg.empty(), cases[i].holds) << cases[i].comparison;
    EXPECT_TRUE(Work(line, static_cast<int>(std::size(cases))).m_msg.empty());
    EXPECT_EQ(m_errors, std::vector<std::string>{MessageCheckControl::ERR_NUMBER});
}

// The compared value is effect hours x gauge x 0.1: a 24 h food at gauge 5 gives 12, a 6 h pellet
// at gauge 10 gives 6. Without a known item there are no hours to scale by, and the gauge is used
// as it is.
TEST_F(Conditions, FoodAndWaterAreScaledByTheItemsEffectHours) {
    struct Case {
        bool water;
        GAD::ITID item;
        float gauge;
        float value;  // what the comparisons see
    } const cases[] = {
        {false, GAD::ITID::item_premium_coin, 5.0f, 12.0f},       // 24 h x 5 x 0.1
        {true, GAD::ITID::item_natural_water_coin, 5.0f, 12.0f},  // 24 h water
        {false, GAD::ITID::item_pellet, 10.0f, 6.0f},             // 6 h
        {false, GAD::ITID::none, 5.0f, 5.0f},                     // unknown item: the gauge itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.item));
        const std::string key = c.water ? "param_thirsty," : "param_hunger,";
        // The values are whole numbers, so the cast loses nothing. For 12 the three records ask
        // >=12, >12 and <12; when only the first holds, the value seen is exactly 12.
        const std::string v = std::to_string(static_cast<int>(c.value));
        MessageControl* line =
            Line(File(Records({AiCheck(key + ">=" + v + ",>=" + v), AiCheck(key + ">" + v + ",>" + v),
                               AiCheck(key + "<" + v + ",<" + v)})));
        if (c.water) {
            G::pp()->set_thirsty(c.gauge);
            G::pp()->set_water(c.item);
        } else {
            G::pp()->set_hunger(c.gauge);
            G::pp()->set_food(c.item);
        }
        line->Check();
        EXPECT_FALSE(Work(line, 0).m_msg.empty());
        EXPECT_TRUE(Work(line, 1).m_msg.empty());
        EXPECT_TRUE(Work(line, 2).m_msg.empty());
        // Each turn builds its own line, so the old node is removed before the next case sets up
        // another.
        engine::Node::DestroyImmediate(m_lineNode);
    }
}

TEST_F(Conditions, NoValueLeavesTheRecordUntouched) {
    MessageControl* line = Line(File(Records({AiCheck("param_hunger,<=0,<=0"), AiCheck("param_thirsty,<=0,<=0")})));
    G::pp()->set_hunger(MessageCheckControl::NO_VALUE);
    G::pp()->set_thirsty(MessageCheckControl::NO_VALUE);
    G::pp()->set_food(GAD::ITID::item_premium_coin);
    line->Check();
    for (int i : {0, 1}) {
        EXPECT_TRUE(Work(line, i).m_msg.empty());
        EXPECT_FALSE(Work(line, i).bEnter);
        // The timestamp stays 0 as well, so a gauge without a value leaves no trace of a check in
        // the record, and no repeat period begins to run.
        EXPECT_EQ(Work(line, i).m_timestamp, 0.0f);
    }
}

// With the group at 03, >=group_03 and <=group_04 hold and >group_03 does not. group_a has no
// number in its name, yet it is accepted without an error, and group_03 counts as at or above it.
TEST_F(Conditions, RelationGroupLevelsCompareGroupNumbers) {
    MessageControl* line = Line(File(Records({
        AiCheck("param_rgroup,>=group_03,>=group_03"),
        AiCheck("param_rgroup,>group_03,>group_03"),
        AiCheck("param_rgroup,<=group_04,<=group_04"),
        AiCheck("param_rgroup,>=group_a,>=group_a"),
    })));
    SetGroup(GAD::RGroup::group_03);
    line->Check();
    EXPECT_FALSE(Work(line, 0).m_msg.empty());
    EXPECT_TRUE(Work(line, 1).m_msg.empty());
    EXPECT_FALSE(Work(line, 2).m_msg.empty());
    EXPECT_FALSE(Work(line, 3).m_msg.empty());
    EXPECT_TRUE(m_errors.empty());
}

// The group is set to 05, so >=group_01 holds and the check goes on to the second comparison. That
// is how group_99 in the stay place is reached and logged, and how its absence is noticed in the
// last case. In the first case none is refused as a group, and the check ends with one error.
TEST_F(Conditions, RelationGroupLevelFaults) {
    struct Case {
        const char* program;
        std::vector<std::string> errors;
    } const cases[] = {
        {"param_rgroup,>=none,>=group_01", {MessageCheckControl::ERR_RGROUP}},
        {"param_rgroup,>=group_01,>=group_99", {MessageCheckControl::ERR_RGROUP}},
        {"param_rgroup,>=group_01", {}},  // no stay comparison: the check ends silently
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        MessageControl* line = Line(File(AiCheck(c.program)));
        SetGroup(GAD::RGroup::group_05);
        m_errors.clear();
        EXPECT_NO_THROW(line->Check());
        EXPECT_TRUE(Work(line, 0).m_msg.empty());
        EXPECT_EQ(m_errors, c.errors);
        engine::Node::DestroyImmediate(m_lineNode);
    }
    // With the condition's name alone there is no comparison to read. This error carries further
    // text after its fixed beginning, so only the prefix is compared.
    MessageControl* line = Line(File(AiCheck("param_rgroup")));
    m_errors.clear();
    line->Check();
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_EQ(m_errors[0].rfind(MessageCheckControl::ERR_RGROUP_FAULT, 0), 0u) << m_errors[0];
}

// ---- one-time conditions of the ai_check pass ----

TEST_F(Conditions, ALevelChangeIsToldOncePerChangeFromTheStartBaseline) {
    MessageControl* line =
        Line(File(AiCheck("param_rgroup_changed", "__NAME__friendly_changed__ATOB__", "friendship_change")));
    auto& wk = Work(line, 0);
    // The level is set before GameStart, which takes it as the baseline: the later move to 5 is
    // told as 3→5.
    G::pp()->set_closenessLevel(3);
    line->GameStart();
    G::pp()->set_closenessLevel(5);
    line->Check();
    EXPECT_EQ(wk.m_msg, "Your closeness level with Mochi changed (3→5).");
    EXPECT_TRUE(wk.bOnce);

    // Emptying the text stands for the line having shown it. The level is still 5, so the next
    // check has no change to tell.
    wk.m_msg.clear();  // shown
    line->Check();
    EXPECT_TRUE(wk.m_msg.empty());
    // The baseline moved to 5 when the first change was told, so this one reads 5→4 and not 3→4.
    G::pp()->set_closenessLevel(4);
    line->Check();
    EXPECT_EQ(wk.m_msg, "Your closeness level with Mochi changed (5→4).");
}

// The first check has nothing to compare with. It takes 7 as the baseline instead of reporting a
// change from some default level.
TEST_F(Conditions, WithoutAStartTheFirstPassTakesItsOwnBaseline) {
    MessageControl* line = Line(File(AiCheck("param_rgroup_changed", "__NAME__friendly_changed__ATOB__")));
    G::pp()->set_closenessLevel(7);
    line->Check();
    EXPECT_TRUE(Work(line, 0).m_msg.empty());
}

TEST_F(Conditions, ABabyInTheHouseAtMostEveryThirtySeconds) {
    MessageControl* line = Line(File(AiCheck("baby_in_house", "baby_in_house", "kohamu")));
    auto& wk = Work(line, 0);
    G::pp()->set_cur_koham_form(KohamForm::baby);
    // The times below count from a clock that begins at 1. After 29 s it reads 30, which is not
    // more than 30; one second later it reads 31 and the message is prepared.
    ASSERT_EQ(Now(), 1.0);
    line->Check();
    Advance(29);  // 30 s: not more than 30 s past the start
    line->Check();
    EXPECT_TRUE(wk.m_msg.empty());
    Advance(1);
    line->Check();
    EXPECT_EQ(wk.m_msg, "The baby is sleeping in the little house.");
    EXPECT_TRUE(wk.bOnce);

    wk.m_msg.clear();
    // The interval now runs from the last telling at 31: at 61 exactly 30 s have passed, which is
    // too few, and at 62 the message comes again.
    Advance(30);
    line->Check();
    EXPECT_TRUE(wk.m_msg.empty());
    Advance(1);
    line->Check();
    EXPECT_FALSE(wk.m_msg.empty());

    wk.m_msg.clear();
    G::pp()->set_cur_koham_form(KohamForm::child);
    // Well over 30 s pass, so only the form, no longer a baby, can keep the message away.
    Advance(100);
    line->Check();
    EXPECT_TRUE(wk.m_msg.empty());
}

TEST_F(Conditions, ASkippedAdvertisementIsToldOnceAndTheFlagCleared) {
    MessageControl* line = Line(File(AiCheck("skip_ad", "as_interst_skip", "etc")));
    auto& wk = Work(line, 0);
    line->Check();
    EXPECT_TRUE(wk.m_msg.empty());
    G::request_statemsg_skipping_inters = true;
    line->Check();
    EXPECT_FALSE(wk.m_msg.empty());
    EXPECT_TRUE(wk.bOnce);
    // The check uses up the request. Without the flag being cleared, the next check would prepare
    // the message again, because bOnce does not bar a record from a later telling.
    EXPECT_FALSE(G::request_statemsg_skipping_inters);
    wk.m_msg.clear();
    line->Check();
    EXPECT_TRUE(wk.m_msg.empty());
}

TEST_F(Conditions, AMotionIsToldWhileTheVisibleHamsterPlaysIt) {
    MessageControl* line = Line(File(AiCheck("motion,sleep", "__NAME__is_sleeping")));
    auto& wk = Work(line, 0);
    engine::Node* hamster = engine::Node::Create("hamster");
    // The renderer sits on a child node, so the visibility test has to look below the animal's own
    // node.
    engine::Node::Create("body", hamster)->AddComponent<engine::MeshRenderer>();
    G::main_animal = hamster;
    // The pattern sleep is found inside the longer motion name; it does not have to match the
    // whole name.
    G::main_animal_playing = "n_sleep_01";
    line->Check();
    EXPECT_EQ(wk.m_msg, "Mochi is sleeping soundly.");
    EXPECT_FALSE(wk.bOnce);
    line->Check();
    EXPECT_FALSE(wk.m_msg.empty());  // not one-time: it stays while the motion plays

    // Three things end the message, each tried alone: renderers off, node inactive, another
    // motion. What was switched off is switched on again before the next is tried, so each empty
    // text has one cause.
    G::set_main_animal_renders_onoff(false);
    line->Check();
    EXPECT_TRUE(wk.m_msg.empty());
    G::set_main_animal_renders_onoff(true);
    hamster->SetActive(false);
    line->Check();
    EXPECT_TRUE(wk.m_msg.empty());
    hamster->SetActive(true);
    G::main_animal_playing = "n_walk_01";
    line->Check();
    EXPECT_TRUE(wk.m_msg.empty());
}

TEST_F(Conditions, AMotionPatternThatDoesNotCompileInvalidatesItsRecord) {
    MessageControl* line = Line(File(Records({AiCheck("motion,(sleep"), AiCheck("motion,sleep")})));
    // The unclosed parenthesis is found while the records are parsed: the record is already
    // invalid and the error logged before any check. The second record is unaffected and still
    // works below.
    EXPECT_FALSE(Work(line, 0).bValid);
    EXPECT_TRUE(Work(line, 1).bValid);
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_NE(m_errors[0].find("(sleep"), std::string::npos) << m_errors[0];
    engine::Node* hamster = engine::Node::Create("hamster");
    hamster->AddComponent<engine::MeshRenderer>();
    G::main_animal = hamster;
    G::main_animal_playing = "n_sleep_01";
    EXPECT_NO_THROW(line->Check());
    EXPECT_TRUE(Work(line, 0).m_msg.empty());
    EXPECT_FALSE(Work(line, 1).m_msg.empty());
}

// ---- the friendship passes ----

TEST_F(Conditions, AStrokeCountIsToldAtItsStrokeOnly) {
    const auto touch = [](const std::string& n) {
        return MessageLineWorld::Record("friendship", "__NAME__seems_confertable", "friendship_mid", "touch," + n);
    };
    // Only a stroke number above zero can be told. The records for 0 and -1 are here because the
    // detector's count does take these values in the loop below, and equal numbers must not
    // prepare a message.
    MessageControl* line = Line(File(Records({touch("3"), touch("0"), touch("-1")})));
    auto* finger = engine::Node::Create("Finger")->AddComponent<FureaiFingerControl>();
    Step(2);  // the pointer's machine initialises
    // The count comes from the pointer's stroke detector.
    finger->m_fdc = std::make_unique<FureaiDetectControl>(finger);
    for (int count : {-1, 0, 1, 2}) {
        finger->m_fdc->m_count = count;
        line->SetMsg(MsgCheckTiming::friendship_mid);
    }
    for (int i : {0, 1, 2}) EXPECT_TRUE(Work(line, i).m_msg.empty()) << i;
    finger->m_fdc->m_count = 3;
    line->SetMsg(MsgCheckTiming::friendship_mid);
    EXPECT_FALSE(Work(line, 0).m_msg.empty());
    EXPECT_TRUE(Work(line, 0).bOnce);
    EXPECT_TRUE(Work(line, 1).m_msg.empty());
    EXPECT_TRUE(Work(line, 2).m_msg.empty());
    // A stroke pass leaves the ai_check records alone, and an ai_check pass the stroke records.
    Work(line, 0).m_msg.clear();
    // The count is still 3, so it is the record's timing alone that keeps it out of this pass.
    line->Check();
    EXPECT_TRUE(Work(line, 0).m_msg.empty());
}

TEST_F(Conditions, ReachedGroupsAtTheStartOfStroking) {
    const auto start = [](const std::string& program) {
        return MessageLineWorld::Record("friendship", "__NAME__seems_fine", "friendship_start", program);
    };
    // param_rgroup_once works with >= only: the record with > stays empty even at group_05.
    // param_rgroup_between includes both ends, so it holds for 02, 03 and 04.
    MessageControl* line =
        Line(File(Records({start("param_rgroup_once,>group_03"), start("param_rgroup_once,>=group_03"),
                           start("param_rgroup_between,group_02,group_04")})));
    struct Case {
        GAD::RGroup group;
        bool once, between;
    } const cases[] = {
        {GAD::RGroup::group_01, false, false}, {GAD::RGroup::group_02, false, true},
        {GAD::RGroup::group_03, true, true},   {GAD::RGroup::group_04, true, true},
        {GAD::RGroup::group_05, true, false},  {GAD::RGroup::group_03, true, true},  // again while reached
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.group));
        // Emptied before each case, so that a text found afterwards comes from this pass and not
        // from an earlier group.
        for (int i : {0, 1, 2}) Work(line, i).m_msg.clear();
        SetGroup(c.group);
        line->SetMsg(MsgCheckTiming::friendship_start);
        EXPECT_TRUE(Work(line, 0).m_msg.empty());
        EXPECT_EQ(!Work(line, 1).m_msg.empty(), c.once);
        EXPECT_EQ(!Work(line, 2).m_msg.empty(), c.between);
    }
    EXPECT_TRUE(Work(line, 1).bOnce);
}

// ---- notifications ----

TEST_F(Conditions, ANoticePicksTheFirstRecordOfItsMoment) {
    MessageControl* line = Line(File(Records({
        Record("shop", "you_get__ITEM__", "purchased", ""),
        Record("shop", "you_give__ITEM__", "purchased", ""),
        Record("feed", "no_such_text", "give_food", ""),
    })));
    TP::ITEMID = GAD::ITID::item_pellet;
    // Two rounds show that the choice does not rotate: both times record 0 is filled and record 1
    // left empty. They also show that bOnce, set in the first round, does not stop the second.
    for (int round = 0; round < 2; ++round) {
        line->SetMsg(MsgCheckTiming::purchased);
        EXPECT_EQ(Work(line, 0).m_msg.rfind("You got ", 0), 0u) << Work(line, 0).m_msg;
        EXPECT_TRUE(Work(line, 0).bOnce);
        EXPECT_TRUE(Work(line, 1).m_msg.empty());
        Work(line, 0).m_msg.clear();
    }

    // A record without a known text never takes part in a pass; its notice shows the marker.
    auto& unknown = Work(line, 2);
    // An unknown text id makes the record invalid, but its type and timing are parsed all the
    // same. That is why the notice below can still find it by its moment.
    EXPECT_FALSE(unknown.bValid);
    EXPECT_EQ(unknown.timing, MsgCheckTiming::give_food);
    EXPECT_EQ(unknown.type, MsgType::feed);
    line->SetMsg(MsgCheckTiming::give_food);
    EXPECT_EQ(unknown.m_msg, MessageCheckControl::ERROR_TEXT);

    m_errors.clear();
    // none and ai_check are not moments a notice can be given for, so each logs ERR_TIMING.
    // ar_start is such a moment and merely has no record here, so it adds no third error.
    line->SetMsg(MsgCheckTiming::none);
    line->SetMsg(MsgCheckTiming::ai_check);
    line->SetMsg(MsgCheckTiming::ar_start);  // no record of that moment: nothing happens
    EXPECT_EQ(m_errors, (std::vector<std::string>{MessageCheckControl::ERR_TIMING, MessageCheckControl::ERR_TIMING}));
}

TEST_F(Conditions, AGameStartClearsEveryMessageAndLevel) {
    MessageControl* line =
        Line(File(Records({AiCheck("param_toiletnum,>=3,>=1"), Record("shop", "you_get__ITEM__", "purchased", "")})));
    G::pp()->set_toiletnum(3);
    line->Check();
    line->SetMsg(MsgCheckTiming::purchased);
    // The start empties both the notice and the level message and leaves the levels. No time
    // passes before the next check, so a repeat period left over from the first one would hold
    // that check back.
    line->GameStart();
    for (int i : {0, 1}) {
        EXPECT_TRUE(Work(line, i).m_msg.empty());
        EXPECT_FALSE(Work(line, i).bEnter);
    }
    line->Check();  // the droppings are still there: entered again at once
    EXPECT_FALSE(Work(line, 0).m_msg.empty());
}

// ---- the conditions file ----

TEST_F(Conditions, PriorityItemsThatNameNoCategoryAreLoggedAndSkipped) {
    // Names are taken as written: the space in front of feed makes it no category. Four items drop
    // out in all, of which three are logged. The second status stays, so a category may be listed
    // more than once.
    MessageControl* line = Line(File(AiCheck("skip_ad"), "status, feed,,MAX,none,etc,status"));
    EXPECT_EQ(line->m_msg_pri_list, (std::vector<MsgType>{MsgType::status, MsgType::etc, MsgType::status}));
    EXPECT_EQ(ErrorCount(MessageControl::ERR_PRIORITY), 3);
}

TEST_F(Conditions, ControlValuesAndTheirDefaults) {
    // The last two values are the seconds a message is shown and the repeat period: 2.5 becomes
    // m_msg_sec and 90 becomes m_repeat_default_sec.
    MessageControl* line = Line(File(AiCheck("skip_ad"), "status", "2.5", "90"));
    EXPECT_EQ(line->m_repeat_default_sec, 90);
    EXPECT_FLOAT_EQ(line->m_msg_sec, 2.5f);
    engine::Node::DestroyImmediate(m_lineNode);
    // Written out by hand to leave both times out. They are optional: the defaults step in and no
    // error is logged.
    line = Line("[Control]\npriority=status\n[Condition]\ndata=[" + AiCheck("skip_ad") + "]\n");
    EXPECT_EQ(line->m_repeat_default_sec, MessageControl::DEFAULT_REPEAT_SEC);
    EXPECT_FLOAT_EQ(line->m_msg_sec, MessageControl::DEFAULT_MSG_SEC);
    ASSERT_EQ(line->m_msgconditions.size(), 1u);
    EXPECT_EQ(line->m_msgconditions[0].program, "skip_ad");
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(Conditions, AFileThatCannotBeUsedGivesOneErrorLineAndNoRecords) {
    const std::string data = "[Condition]\ndata=[" + AiCheck("skip_ad") + "]\n";
    const std::string cases[] = {
        "",                                                                // empty
        data,                                                              // no priority
        "[Control]\npriority=status\n",                                    // no data
        "[Control]\npriority=status\n[Condition]\ndata=[{\n",              // no JSON array
        "[Control]\npriority=status\n[Condition]\ndata=[]\n",              // no record
        "[Control]\npriority=status\npriority=etc\n" + data,               // a key twice
        "[Control]\npriority=status\n[Condition]\ndata=[{\"type\":1}]\n",  // a field of the wrong kind
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        // Cleared for each text, so that the count below is the errors of this one file. A fault
        // found early must not set off further error lines.
        m_errors.clear();
        MessageControl* line = Line(text);
        EXPECT_TRUE(line->m_msgconditions.empty());
        EXPECT_TRUE(line->m_mcc->m_workdata.empty());
        EXPECT_EQ(m_errors.size(), 1u);
        // The line has to stay usable without records: checks and notices do nothing, and
        // try_setmsg reports that there is nothing to show.
        EXPECT_NO_THROW(line->Check());
        EXPECT_NO_THROW(line->SetMsg(MsgCheckTiming::purchased));
        EXPECT_FALSE(line->try_setmsg());
        engine::Node::DestroyImmediate(m_lineNode);
    }
}

TEST_F(Conditions, TheInitRunParsesEveryRecord) {
    MessageControl* line = Line(File(Records({
        Record("feed", "she_is_hungry", "ai_check", " param_hunger , <=2 ,<=4 "),
        Record("Feed", "baby_in_house", "Purchased", ""),
        Record("kohamu", "baby_in_house", "ai_check", ""),
    })));
    const auto& a = Work(line, 0);
    EXPECT_EQ(a.index, 0);
    EXPECT_TRUE(a.bValid);
    EXPECT_EQ(a.type, MsgType::feed);
    EXPECT_EQ(a.timing, MsgCheckTiming::ai_check);
    EXPECT_EQ(a.tid, TID::she_is_hungry);
    // The blanks around each part of the program are trimmed, unlike those in the priority list.
    EXPECT_EQ(a.prglist, (std::vector<std::string>{"param_hunger", "<=2", "<=4"}));
    const auto& b = Work(line, 1);  // names are case-sensitive
    EXPECT_EQ(b.type, MsgType::none);
    EXPECT_EQ(b.timing, MsgCheckTiming::none);
    // A record is valid when its text id is known. Here that is so, although neither type nor
    // timing was recognised and both fell back to none.
    EXPECT_TRUE(b.bValid);
    // An empty program gives an empty list, not a list holding one empty part.
    EXPECT_TRUE(b.prglist.empty());
    EXPECT_EQ(Work(line, 2).index, 2);
}
