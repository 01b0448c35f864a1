// The local push notices: what SetPush schedules from the hamster's state (seen through a
// recording stand-in of the plug-in), the random well-supplied text, and the schedule file.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "data/TID.h"
#include "data/TP.h"
#include "engine/AtomicFile.h"
#include "engine/Engine.h"
#include "engine/FileUtil.h"
#include "engine/LocalPushPlugin.h"
#include "engine/LocalPushSchedule.h"
#include "engine/Node.h"
#include "model/G.h"
#include "model/GP.h"
#include "model/KohamForm.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "services/LocalPushApp.h"
#include "services/NotificationManager.h"
#include "tests/support/TestWorld.h"
#include "util/DateTime.h"
#include "util/EnumUtil.h"

namespace {

using Plugin = engine::LocalPushPlugin;
using Call = Plugin::Call;
using V = LocalPushApp::VALUE;

// Delays reach the plug-in in seconds, so the expected values below are built from these two.
constexpr long long H = 3600;
constexpr long long D = 24 * H;
// Closeness values whose rows give these groups and icons.
constexpr int kGoodCloseness = 0;        // group_03, good
constexpr int kBadCloseness = -2138;     // group_01, bad
constexpr int kGroupACloseness = -8000;  // group_a

// The tests pin the clock here, so growth dates computed from it give exact delays instead of ones
// that drift by a second.
const DateTime kNow(2024, 5, 1, 12, 0, 0, DateTimeKind::Utc);

// Gives each test a hamster that may receive notices (named, good closeness, main animal present)
// and records each plug-in call. A test changes one part of that state, calls SetPush, mostly
// through Push(), and compares the codes and delays.
class LocalPush : public TestWorld {
public:
    // Public because the case lambdas below reach it through a LocalPush&. Each test body belongs
    // to a class derived from this one, and from there a protected member could not be used
    // through a reference to the base.
    PP pp;

protected:
    void SetUp() override {
        TestWorld::SetUp();
        DateTime::SetNowOverride(kNow);
        PlayerPrefsUtil::ResetTable();
        PP::current = &pp;
        pp.set_name("Mochi");
        pp.set_closeness(kGoodCloseness);
        TP::CreateList();
        TP::Lang(Lang::ENG);
        G::main_animal = engine::Ref<engine::Node>(engine::Node::Create("AnimalManager"));
        // With both supplies at zero the food has run out now, so a test that leaves them alone
        // expects EmptyFrom(0).
        G::food_limit_hours = 0;
        G::water_limit_hours = 0;
        Plugin::Instance().SetRecorderForTest([this](const Call& c) { calls.push_back(c); });
        NotificationManager::Create();
        // Whatever was recorded while the manager was created is dropped, so a test sees just its
        // own calls.
        calls.clear();
    }
    void TearDown() override {
        // The recorder captures this fixture and the plug-in is a singleton that outlives it, so
        // it must be taken out before the fixture goes. The same holds for PP::current, which
        // points at the member pp.
        Plugin::Instance().SetRecorderForTest(nullptr);
        PP::current = nullptr;
        DateTime::SetNowOverride(std::nullopt);
        TestWorld::TearDown();
    }

    // The scheduled notices of the last SetPush: code to seconds, after checking the cancels.
    std::map<int, long long> Push() {
        calls.clear();
        LocalPushApp::SetPush(false);
        std::map<int, long long> out;
        size_t i = 0;
        // Codes 120 to 138 make 19 cancels, and they must come before the first schedule. A cancel
        // arriving later would hit the kind check in the loop after this one.
        for (int code = 120; code <= 138; ++code, ++i) {
            EXPECT_LT(i, calls.size());
            // EXPECT_LT does not stop the function, so this return keeps the next lines from
            // indexing past the end.
            if (i >= calls.size()) return out;
            EXPECT_EQ(calls[i].kind, Call::Kind::Cancel) << "call " << i;
            EXPECT_EQ(calls[i].requestCode, code) << "every SetPush first cancels 120 ... 138 in order";
        }
        for (; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].kind, Call::Kind::Schedule);
            EXPECT_EQ(calls[i].title, "Mochi");
            EXPECT_FALSE(calls[i].message.empty());
            EXPECT_EQ(out.count(calls[i].requestCode), 0u) << "one notice per code";
            out[calls[i].requestCode] = calls[i].afterSeconds;
        }
        return out;
    }
    // The twelve notices of an empty bowl, codes 125 to 136, for a supply that runs out t seconds
    // from now. With t = 180,000 (50 hours) code 125 comes at 180,000 + 21,600 = 201,600.
    static std::map<int, long long> EmptyFrom(long long t) {
        static const long long delays[] = {6 * H, 12 * H, D, 2 * D, 3 * D, 5 * D, 8 * D, 14 * D, 20 * D, 40 * D, 70 * D, 100 * D};
        std::map<int, long long> out;
        for (int i = 0; i < 12; ++i) out[125 + i] = t + delays[i];
        return out;
    }
    // Changes a copy of the list and then swaps the pointer, so a holder of the old list keeps its
    // texts unchanged.
    static void ReplaceText(TID id, const std::string& text) {
        auto copy = std::make_shared<TP::MessageList>(*TP::messageList);
        (*copy)[static_cast<size_t>(id)].message = text;
        TP::messageList = copy;
    }
    // Sets both dates to the same moment, for whichever form is given, babies included.
    void Child(KohamForm form, const DateTime& since) {
        pp.set_cur_koham_form(form);
        pp.set_cur_koham_date(since);
        pp.set_cur_koham_childdate(since);
    }

    std::vector<Call> calls;
};

}  // namespace

// The shorter supply decides. With 50 and 80 hours, days 1 and 2 fall before hour 50 and get codes
// 120 and 121, while day 3 (72 hours) does not. With 200 and 100 hours, day 4 (96 hours) still
// fits, so 120 to 123 are all there. The comparison is strict, as the case of exactly 24 hours
// shows.
TEST_F(LocalPush, FoodAndWaterNoticesFollowTheShorterSupply) {
    struct Case {
        double food, water;
        std::map<int, long long> extra;  // besides 125-136
    };
    const Case cases[] = {
        {0, 0, {}},
        {1, 30, {}},         // exactly one hour: no "just ran out" notice
        {24, 24, {{124, 24 * H}}},  // exactly a day: no well-supplied notice of day 1
        {50, 80, {{120, D}, {121, 2 * D}, {124, 50 * H}}},
        {200, 100, {{120, D}, {121, 2 * D}, {122, 3 * D}, {123, 4 * D}, {124, 100 * H}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.food) + " / " + std::to_string(c.water));
        G::food_limit_hours = c.food;
        G::water_limit_hours = c.water;
        std::map<int, long long> want = EmptyFrom(static_cast<long long>(std::min(c.food, c.water) * H));
        // map::insert leaves existing keys alone, but nothing is lost here: the extra codes are
        // 120 to 124 and the empty notices start at 125.
        want.insert(c.extra.begin(), c.extra.end());
        EXPECT_EQ(Push(), want);
    }
}

TEST_F(LocalPush, FiftyHoursPutTheFirstEmptyNoticeAtFiftySixHours) {
    G::food_limit_hours = 50;
    G::water_limit_hours = 60;
    const auto got = Push();
    EXPECT_EQ(got.at(120), 86'400);
    EXPECT_EQ(got.at(121), 172'800);
    EXPECT_EQ(got.at(124), 180'000);
    EXPECT_EQ(got.at(125), 201'600);
    EXPECT_EQ(got.count(122), 0u);
}

TEST_F(LocalPush, NothingStaysScheduledWhenTheStateForbidsNotices) {
    struct Case {
        const char* what;
        std::function<void(LocalPush&)> make;
    };
    const Case cases[] = {
        {"group_a",
         [](LocalPush&) {
             // An ASSERT in this lambda leaves just the lambda, so the rest of the case still runs
             // after a failure.
             SettingsSaves::set_CLOSENESS(kGroupACloseness);
             ASSERT_EQ(G::gp().rgroup(), GAD::RGroup::group_a);
         }},
        {"empty name", [](LocalPush& t) { t.pp.set_name(""); }},
        {"no main hamster", [](LocalPush&) { G::main_animal = {}; }},
        {"setting off", [](LocalPush&) { PlayerPrefsUtil::SetInt(SettingsSaves::NOTIFICATION_ENABLE_KEY, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes what the previous case wrote to the settings, so each case forbids notices for
        // its own reason alone.
        PlayerPrefsUtil::ResetTable();
        pp.set_name("Mochi");
        pp.set_closeness(kGoodCloseness);
        G::main_animal = engine::Ref<engine::Node>(engine::Node::Create("AnimalManager"));
        // Schedules under a permitted state first. Without these notices an empty schedule at the
        // end would not show that the second SetPush removed anything.
        LocalPushApp::SetPush(false);
        ASSERT_FALSE(Plugin::Instance().scheduled().empty()) << "notices from before";
        c.make(*this);
        calls.clear();
        LocalPushApp::SetPush(false);
        EXPECT_EQ(calls.size(), 19u) << "only the cancels";
        EXPECT_TRUE(Plugin::Instance().scheduled().empty());
    }
}

// The expected delays fit a baby growing after three days: born 1 day ago leaves 2 days, 172,800
// s. For a child they fit seven days plus the added ones: 7 + 3 - 2 = 8 days, 691,200 s. When that
// moment has already passed, as for the baby of 4 days and the child of 9, the notice comes in one
// day. INT_MAX added days give no notice, while one less gives a delay held at the largest 32-bit
// value.
TEST_F(LocalPush, GrowthNoticesCountFromTheBabysDates) {
    struct Case {
        const char* what;
        KohamForm form;
        double daysAgo;
        int addDays;
        int closeness;
        // Code and delay of the growth notice, or nothing when none may be scheduled.
        std::optional<std::pair<int, long long>> growth;
    };
    const Case cases[] = {
        {"baby born 4 days ago", KohamForm::baby, 4, 0, kGoodCloseness, std::pair{137, 86'400LL}},
        {"baby born 1 day ago", KohamForm::baby, 1, 0, kGoodCloseness, std::pair{137, 172'800LL}},
        {"child 2 days in, 3 added", KohamForm::child, 2, 3, kGoodCloseness, std::pair{138, 691'200LL}},
        {"child, clock stopped", KohamForm::child, 2, INT_MAX, kGoodCloseness, std::nullopt},
        {"child near the limit", KohamForm::child, 2, INT_MAX - 1, kGoodCloseness, std::pair{138, 2'147'483'647LL}},
        {"child 9 days in", KohamForm::child, 9, 0, kGoodCloseness, std::pair{138, 86'400LL}},
        {"baby, heart not good", KohamForm::baby, 1, 0, kBadCloseness, std::nullopt},
        {"child, heart not good", KohamForm::child, 2, 3, kBadCloseness, std::nullopt},
        {"adult", KohamForm::adult, 2, 0, kGoodCloseness, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pp.set_closeness(c.closeness);
        SettingsSaves::set_TOKITOMERU_ADDDAYS(c.addDays);
        Child(c.form, kNow.AddDays(-c.daysAgo));
        std::map<int, long long> want = EmptyFrom(0);
        if (c.growth) want.insert(*c.growth);
        EXPECT_EQ(Push(), want) << "the food and water notices stay as usual";
    }
}

TEST_F(LocalPush, WellSuppliedTextsAreDrawnEvenlyFromTheCount) {
    // The fixed seed makes the counts repeatable. Of 3000 draws over three texts each should get
    // about 1000, and the bounds allow 100 either way.
    engine().random().Seed(1234);
    ReplaceText(TID::lp_ok24_num, "3");
    std::map<std::string, int> seen;
    for (int i = 0; i < 3000; ++i) ++seen[LocalPushApp::get_ok_msg_by_rnd()];
    ASSERT_EQ(seen.size(), 3u);
    for (TID id : {TID::lp_ok24_msg1, TID::lp_ok24_msg2, TID::lp_ok24_msg3}) {
        const int n = seen[TP::Get(id)];
        EXPECT_GT(n, 900) << EnumUtil::ToString(id);
        EXPECT_LT(n, 1100) << EnumUtil::ToString(id);
    }
}

TEST_F(LocalPush, DrawsBeyondTheTextsOrFromAnUnreadableCountGiveTheFirstText) {
    const std::string first = TP::Get(TID::lp_ok24_msg1);
    ReplaceText(TID::lp_ok24_num, "5");
    engine().random().Seed(99);
    std::map<std::string, int> seen;
    for (int i = 0; i < 3000; ++i) ++seen[LocalPushApp::get_ok_msg_by_rnd()];
    // Draw 1 gives the first text by right and draws 4 and 5 fall back to it, so 3000 x 3 / 5 =
    // 1800 are expected, with 150 allowed either way.
    EXPECT_GT(seen[first], 1650) << "draws 4 and 5 have no text of their own: about 3 in 5";
    EXPECT_LT(seen[first], 1950);
    for (const char* count : {"0", "x", "-4", ""}) {
        SCOPED_TRACE(count);
        ReplaceText(TID::lp_ok24_num, count);
        // Repeated because a single draw could give the first text by chance.
        for (int i = 0; i < 20; ++i) EXPECT_EQ(LocalPushApp::get_ok_msg_by_rnd(), first);
    }
}

TEST_F(LocalPush, DelaysSaturateAtTheLargest32BitValue) {
    // One more than INT_MAX, the smallest delay that no longer fits. Negative delays that fit pass
    // through unchanged.
    EXPECT_EQ(LocalPushApp::ToPluginSeconds(2'147'483'648LL), INT_MAX);
    EXPECT_EQ(LocalPushApp::ToPluginSeconds(185'542'587'100'000LL), INT_MAX);
    EXPECT_EQ(LocalPushApp::ToPluginSeconds(-5), -5);
    EXPECT_EQ(LocalPushApp::DelaySecondsOf(V::empty12h), 12 * H);
    EXPECT_EQ(LocalPushApp::DelaySecondsOf(V::empty100d), 100 * D);
}

TEST_F(LocalPush, ABridgeErrorInAScheduleIsLoggedAndTheRestGoesOn) {
    std::vector<std::string> lines;
    // The callback holds a reference to the local lines, so it is unsubscribed before the test
    // ends.
    const int sub = engine().log().Subscribe(
        [&](const std::string& m, const std::string&, engine::LogType) { lines.push_back(m); });
    Plugin::Instance().SetBridgeFailureForTest("no plug-in");
    LocalPushApp::SetPush(false);
    engine().log().Unsubscribe(sub);
    Plugin::Instance().SetBridgeFailureForTest(std::nullopt);
    // Both supplies are zero, so exactly codes 125 to 136 are tried. A run that stopped at the
    // first error would log one line instead of twelve.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("呼べなかっと:no plug-in")), 12)
        << "one line per failed schedule (the twelve empty notices)";
    EXPECT_EQ(NotificationManager::GetInstance()->GetDeviceToken(), "");
}

TEST_F(LocalPush, TheScheduleFileIsWrittenReadBackAndEmptiedByCancelling) {
    G::food_limit_hours = 50;
    G::water_limit_hours = 50;
    LocalPushApp::SetPush(false);
    const std::string path = m_dataDir + "/local_push.json";
    EXPECT_FALSE(engine::ReadWholeFile(path)) << "written at the end of the frame";
    const long long before = Plugin::NowUnix();
    Step();
    const auto text = engine::ReadWholeFile(path);
    ASSERT_TRUE(text);
    const auto written = engine::LocalPushSchedule::Read(*text);
    ASSERT_TRUE(written);
    // Fifty hours give codes 120, 121 and 124 besides the twelve empty notices, 15 in all.
    EXPECT_EQ(written->size(), 15u);
    EXPECT_EQ(written->at(125).title, "Mochi");
    EXPECT_EQ(written->at(125).afterSeconds, 201'600);
    // The clock was read a little apart from the scheduling, so the due time is compared with five
    // seconds of tolerance.
    EXPECT_NEAR(static_cast<double>(written->at(125).dueUnix), static_cast<double>(before + 201'600), 5.0);

    // A second engine over the same folder reads the schedule back.
    const auto first = Plugin::Instance().scheduled();
    // The old engine goes before a new one opens the same folder, and the plug-in is reset so that
    // the notices found after Initialize come from the file. The copy in first survives both.
    m_engine.reset();
    Plugin::Instance().Reset();
    engine::EngineOptions o;
    o.dataDir = m_dataDir;
    m_engine = std::make_unique<engine::Engine>(std::move(o));
    Plugin::Instance().Initialize();
    ASSERT_EQ(Plugin::Instance().scheduled().size(), first.size());
    EXPECT_EQ(Plugin::Instance().scheduled().at(124).message, first.at(124).message);

    LocalPushApp::CancelPush();
    // The file follows at the end of the frame, so the step must come before reading. An empty
    // schedule is still written as a readable file, not removed.
    Step();
    const auto emptied = engine::LocalPushSchedule::Read(*engine::ReadWholeFile(path));
    ASSERT_TRUE(emptied);
    EXPECT_TRUE(emptied->empty());
}

TEST_F(LocalPush, NoticesDueWhileClosedAreDroppedAtStart) {
    engine::LocalPushSchedule::Notices file;
    const long long now = Plugin::NowUnix();
    // The due time decides, not the delay: this notice has a positive delay of 60 s but was due
    // ten seconds ago, so it is dropped.
    file[125] = {"past", "Mochi", 60, now - 10};
    file[126] = {"future", "Mochi", 3600, now + 3600};
    std::string error;
    ASSERT_EQ(engine::WriteFileAtomically(m_dataDir + "/local_push.json", engine::LocalPushSchedule::Write(file), true, error),
              engine::AtomicWrite::Written);
    Plugin::Instance().Initialize();
    ASSERT_EQ(Plugin::Instance().scheduled().size(), 1u);
    EXPECT_EQ(Plugin::Instance().scheduled().begin()->second.message, "future");
    Step();
    // The dropped notice also leaves the file after one frame, not just the schedule in memory.
    EXPECT_EQ(engine::LocalPushSchedule::Read(*engine::ReadWholeFile(m_dataDir + "/local_push.json"))->size(), 1u);
}

TEST(LocalPushScheduleText, ReadsWhatItWritesAndSkipsBrokenEntries) {
    engine::LocalPushSchedule::Notices n;
    n[124] = {"ごはんがないよ", "Mochi", 180'000, 1'735'000'000};
    // Covers what the text format could spoil: a line break and quotes in the message, an empty
    // title, the largest delay and a due time beyond 32 bits.
    n[138] = {"line\nbreak \"quoted\"", "", INT_MAX, 4'000'000'000};
    const auto back = engine::LocalPushSchedule::Read(engine::LocalPushSchedule::Write(n));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ(back->at(124).message, n[124].message);
    EXPECT_EQ(back->at(138).dueUnix, n[138].dueUnix);
    EXPECT_EQ(back->at(138).afterSeconds, INT_MAX);

    // Text that is not JSON, or whose top level is not an object, gives no result at all, unlike a
    // broken entry, which is skipped alone.
    EXPECT_FALSE(engine::LocalPushSchedule::Read("not json"));
    EXPECT_FALSE(engine::LocalPushSchedule::Read("[1,2]"));
    // The first entry lacks its fields, the second has a code too large for 32 bits and the third
    // names 30 February. Just code 8 is left.
    const auto partial = engine::LocalPushSchedule::Read(
        R"({"notices":[{"code":1},{"code":5000000000,"message":"m","title":"t","seconds":1,"due_utc":"2026-01-01T00:00:00Z"},)"
        R"({"code":7,"message":"m","title":"t","seconds":1,"due_utc":"2026-02-30T00:00:00Z"},)"
        R"({"code":8,"message":"m","title":"t","seconds":1,"due_utc":"2026-02-28T23:59:59Z"}]})");
    ASSERT_TRUE(partial);
    ASSERT_EQ(partial->size(), 1u);
    EXPECT_EQ(partial->at(8).dueUnix, 1'772'323'199);
}
