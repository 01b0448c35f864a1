// The packaged conditions file: it loads cleanly, every record takes part, every condition kind
// is there with the moment that runs it, and every mode of the line has something to show.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "engine/Node.h"
#include "session/MessageControl.h"
#include "tests/support/TestWorld.h"
#include "util/EnumUtil.h"

namespace {

// Runs the real MessageControl on the packaged file, so a change to that file alone can fail these
// tests, which read the parsed records in m_workdata directly.
class PackagedConditions : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Subscribed before the line is made, or messages logged while it starts would be missed.
        // The callback ignores the log type, so any message it receives counts as an error.
        engine().log().Subscribe(
            [this](const std::string& m, const std::string&, engine::LogType) { m_errors.push_back(m); });
        line = engine::Node::Create("MessageControl")->AddComponent<MessageControl>();
        Step(4);
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // m_mcc without checking it again.
        ASSERT_TRUE(line->m_mcc);
    }
    MessageControl* line = nullptr;
    std::vector<std::string> m_errors;
};

// The moment whose pass or notice acts on each kind of record.
const std::map<std::string, std::string> kKindTiming = {
    {"param_hunger", "ai_check"},
    {"param_thirsty", "ai_check"},
    {"param_toiletnum", "ai_check"},
    {"param_rgroup", "ai_check"},
    {"motion", "ai_check"},
    {"param_rgroup_changed", "ai_check"},
    {"baby_in_house", "ai_check"},
    {"skip_ad", "ai_check"},
    {"touch", "friendship_mid"},
    {"param_rgroup_between", "friendship_start"},
    {"param_rgroup_once", "friendship_start"},
};

}  // namespace

TEST_F(PackagedConditions, LoadsWithoutAnErrorAndEveryRecordIsValid) {
    // The text after << is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(m_errors.empty()) << m_errors.front();
    // An empty list would let the loop below pass without checking a record.
    ASSERT_FALSE(line->m_mcc->m_workdata.empty());
    EXPECT_EQ(line->m_repeat_default_sec, 180);
    EXPECT_GE(line->m_msg_sec, 2.0f);
    EXPECT_LE(line->m_msg_sec, 5.0f);
    for (const auto& wk : line->m_mcc->m_workdata) {
        SCOPED_TRACE(wk.cond.message_id + " " + wk.cond.program);
        EXPECT_TRUE(wk.bValid);
        EXPECT_NE(wk.type, MsgType::none);
        EXPECT_NE(wk.timing, MsgCheckTiming::none);
    }
}

TEST_F(PackagedConditions, EveryKindIsThereWithTheMomentThatRunsIt) {
    std::set<std::string> kinds;
    std::set<MsgCheckTiming> notices;
    for (const auto& wk : line->m_mcc->m_workdata) {
        SCOPED_TRACE(wk.cond.program);
        // A record without a program is a notice and has no prglist[0] to look up; its timing is
        // collected instead.
        if (wk.prglist.empty()) {
            notices.insert(wk.timing);
            continue;
        }
        const std::string& kind = wk.prglist[0];
        // Ends the test on an unknown kind, since at() on the next line would throw.
        ASSERT_TRUE(kKindTiming.count(kind)) << kind;
        EXPECT_EQ(wk.cond.check_timing, kKindTiming.at(kind));
        kinds.insert(kind);
    }
    // The loop above shows that each kind found is in the table; this shows the reverse, that each
    // kind in the table has a record.
    for (const auto& [kind, timing] : kKindTiming) EXPECT_TRUE(kinds.count(kind)) << kind;
    EXPECT_EQ(notices, (std::set<MsgCheckTiming>{MsgCheckTiming::give_food, MsgCheckTiming::purchased,
                                                 MsgCheckTiming::friendship_comp}));
    // The notices name what was bought or given.
    for (const auto& wk : line->m_mcc->m_workdata) {
        if (wk.timing == MsgCheckTiming::purchased) {
            EXPECT_EQ(wk.tid, TID::you_get_ITEM);
        }
        if (wk.timing == MsgCheckTiming::give_food) {
            EXPECT_EQ(wk.tid, TID::you_give_ITEM);
        }
    }
}

TEST_F(PackagedConditions, TheStateTextsAreAllUsed) {
    std::set<TID> used;
    for (const auto& wk : line->m_mcc->m_workdata) used.insert(wk.tid);
    // Walks the identifiers by numeric value, so one added between she_is_hungry and baby_in_house
    // needs a record as well.
    for (int v = static_cast<int>(TID::she_is_hungry); v <= static_cast<int>(TID::baby_in_house); ++v)
        EXPECT_TRUE(used.count(static_cast<TID>(v))) << EnumUtil::ToString(static_cast<TID>(v));
    EXPECT_TRUE(used.count(TID::as_interst_skip));
}

TEST_F(PackagedConditions, EveryModeHasItsCategories) {
    const auto& pri = line->m_msg_pri_list;
    ASSERT_FALSE(pri.empty());
    std::set<MsgType> shown(pri.begin(), pri.end());
    for (MsgType mode : {MsgType::feed, MsgType::shop, MsgType::friendship}) {
        shown.insert(mode);
        EXPECT_TRUE(std::any_of(line->m_mcc->m_workdata.begin(), line->m_mcc->m_workdata.end(), [&](const auto& wk) {
            return wk.type == mode;
        })) << EnumUtil::ToString(mode);
    }
    // Fails for a record whose type is neither in m_msg_pri_list nor one of the three modes added
    // above.
    for (const auto& wk : line->m_mcc->m_workdata) EXPECT_TRUE(shown.count(wk.type)) << wk.cond.type;
}
