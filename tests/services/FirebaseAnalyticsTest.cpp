/*
 * Checks the exact text that the analytics hooks produce, both in the lines kept in memory and in
 * the JSON log file. A screen event takes its name from the button and the screen on top of the UI
 * stack, so a test pushes the screen before it logs. Durations are worked out from stored dates
 * against the overridden clock, which must be fixed first. The kept lines, UI stack, clock and key
 * table are global, so tests clear or restore what they depend on.
 */
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "data/FriendList.h"
#include "model/G.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "services/AnalyticsLog.h"
#include "services/FirebaseAnalytics.h"
#include "tests/support/TestWorld.h"
#include "util/DateTime.h"

// The "Button_" prefix is dropped, and a current screen is put in front without its "Control"
// ending: UIHomeControl with Button_Eat@down gives UIHome_Eat@down. A suffix such as "@down"
// stays.
TEST(FirebaseAnalytics, FormsTheUiEventName) {
    FirebaseAnalytics::LogUiEvent("Button_Eat");
    EXPECT_EQ(FirebaseAnalytics::last_event(), "ui_event__Eat");
    G::current_ui_push("UIHomeControl");
    FirebaseAnalytics::LogUiEvent("Button_Eat@down");
    EXPECT_EQ(FirebaseAnalytics::last_event(), "ui_event__UIHome_Eat@down");
    G::current_ui_pop();
    G::current_ui_pop();  // popping an empty stack does nothing
    EXPECT_FALSE(G::current_ui());
}

// The text has just enough digits to read back as the same double: 1/48 needs 17 significant
// digits, while 24.0 is written without a decimal point. Small values such as 1/1440 are written
// out without an exponent.
TEST(FirebaseAnalytics, NumbersAreWrittenInTheirShortestExactForm) {
    struct Case {
        double v;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{0.5, "0.5"}, {24.0, "24"}, {1.0 / 48.0, "0.020833333333333332"},
                                           {365.0, "365"}, {1.0 / 1440.0, "0.0006944444444444445"}}) {
        EXPECT_EQ(FirebaseAnalytics::Number(c.v), c.text) << c.v;
    }
}

TEST(FirebaseAnalytics, TheGameHooksWriteTheirLinesAndLevelUpWritesNone) {
    PlayerPrefsUtil::ResetTable();
    PP pp;
    PP::current = &pp;
    const DateTime now(2024, 5, 2, 12, 0, 0, DateTimeKind::Utc);
    DateTime::SetNowOverride(now);
    pp.set_cur_koham_skin("gg_t0002");
    // 84 hours back is 84 / 24 = 3.5 days, the figure in the grow_to_child line. The grow_to_adult
    // line counts from the child date instead, 7.5 days back.
    pp.set_cur_koham_date(now.AddHours(-84));
    pp.set_cur_koham_childdate(now.AddDays(-7.5));
    FirebaseAnalytics::ClearLines();
    FirebaseAnalytics::Gameover();
    FirebaseAnalytics::GrowChild();
    FirebaseAnalytics::GrowAdult();
    FirebaseAnalytics::LevelUp(12);
    // The lines differ in their spacing and in using "=" or ":", and the comparison is exact, so
    // tidying one format breaks this test. LevelUp adds no line and shows only in last_level.
    EXPECT_EQ(FirebaseAnalytics::lines(),
              (std::deque<std::string>{"__fbanalytics__ =gameover", "__fbanalytics__=grow_to_child,skin:gg_t0002,days=3.5",
                                       "__fbanalytics__=grow_to_adult,days:7.5"}));
    EXPECT_EQ(FirebaseAnalytics::last_level(), std::optional<int>(12));
    // Three lines are already kept, so this goes 8 past the limit, and the size must stop at
    // kKeptLines.
    for (size_t i = 0; i < FirebaseAnalytics::kKeptLines + 5; ++i) FirebaseAnalytics::Gameover();
    EXPECT_EQ(FirebaseAnalytics::lines().size(), FirebaseAnalytics::kKeptLines);
    FirebaseAnalytics::ClearLines();
    DateTime::SetNowOverride(std::nullopt);
    // pp is a local, so the global pointer to it is cleared before it goes out of scope.
    PP::current = nullptr;
    PlayerPrefsUtil::ResetTable();
}

namespace {

// A private data folder, the hub and the key table clean, the clock at a fixed moment.
class AnalyticsHooks : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        PlayerPrefsUtil::ResetTable();
        DateTime::SetNowOverride(kNow);
    }
    void TearDown() override {
        DateTime::SetNowOverride(std::nullopt);
        PlayerPrefsUtil::ResetTable();
        TestWorld::TearDown();
    }
    // Reads the log one JSON object per line. A missing file gives an empty list, which is how a
    // hook that logs nothing is seen; a line that is not JSON makes parse throw and fails the
    // test.
    std::vector<nlohmann::json> LogFile(const char* name = AnalyticsLog::FILE_NAME) const {
        std::vector<nlohmann::json> out;
        std::ifstream in(m_dataDir + "/" + name);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    static inline const DateTime kNow{2024, 5, 2, 12, 0, 0, DateTimeKind::Utc};
};

// The "emmited!" line follows only the first use of an event name; the repeat adds its own line
// alone.
TEST_F(AnalyticsHooks, AScreenEventIsWrittenAndANewOneIsMarkedEmitted) {
    G::current_ui_push("UIHomeControl");
    FirebaseAnalytics::LogUiEvent("Button_Eat");
    EXPECT_EQ(FirebaseAnalytics::ui_lines(),
              (std::deque<std::string>{"__fbanalytics__=ui_event__UIHome_Eat", "__fbanalytics: emmited!"}));
    FirebaseAnalytics::LogUiEvent("Button_Eat");
    EXPECT_EQ(FirebaseAnalytics::ui_lines(),
              (std::deque<std::string>{"__fbanalytics__=ui_event__UIHome_Eat", "__fbanalytics: emmited!",
                                       "__fbanalytics__=ui_event__UIHome_Eat"}));
    G::current_ui_pop();
    EXPECT_TRUE(FirebaseAnalytics::lines().empty()) << "the game hooks' lines stay apart";
}

TEST_F(AnalyticsHooks, TheTimeAwayIsWrittenFromOneMinuteOn) {
    // 30 seconds is under the minute, so no line is written. The next stamp, 36 hours back, gives
    // 36 / 24 = 1.5 days.
    SettingsSaves::set_LATESTTIMESTAMP(kNow.AddSeconds(-30));
    FirebaseAnalytics::LeaveHours();
    EXPECT_TRUE(FirebaseAnalytics::lines().empty());
    SettingsSaves::set_LATESTTIMESTAMP(kNow.AddHours(-36));
    FirebaseAnalytics::LeaveHours();
    EXPECT_EQ(FirebaseAnalytics::lines(), std::deque<std::string>{"__fbanalytics__=leavehours:36,leavedays:1.5"});
}

TEST_F(AnalyticsHooks, EachHookWritesItsLineOrNone) {
    struct Case {
        const char* name;
        std::function<void()> hook;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"a friend added",
         [] {
             // Only the length of the list matters: three default items give listcount=3, while a
             // list that is not set gives no line.
             G::friend_list = std::vector<FriendList::Item>(3);
             FirebaseAnalytics::AddFrined();
         },
         {"__fbanalytics__ =add_friend,listcount=3"}},
        {"no friend list",
         [] {
             G::friend_list.reset();
             FirebaseAnalytics::AddFrined();
         },
         {}},
        {"a mating tried", [] { FirebaseAnalytics::MatingTry(); }, {"__fbanalytics__ =mating_try"}},
        {"its result",
         [] { FirebaseAnalytics::MatingResult("faild"); },
         {"__fbanalytics__ =mating_result,result=faild"}},
        {"a banner error", [] { FirebaseAnalytics::AdError_Banner(); }, {"__fbanalytics__ =aderror_banner"}},
        {"an interstitial error",
         [] { FirebaseAnalytics::AdError_Interstatial(); },
         {"__fbanalytics__ =aderror_interstatial"}},
        {"a rewarded error", [] { FirebaseAnalytics::AdError_Reward(); }, {"__fbanalytics__ =aderror_reward"}},
        {"the start", [] { FirebaseAnalytics::init(); }, {}},
        {"a level", [] { FirebaseAnalytics::LevelUp(3); }, {}},
        {"a purchase", [] { FirebaseAnalytics::PurchaseItem("item_cage_sand_coin"); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FirebaseAnalytics::ClearLines();
        // Removing the log before each case leaves only that case's lines to read, and remove does
        // not mind a file that is not there.
        std::filesystem::remove(m_dataDir + "/" + AnalyticsLog::FILE_NAME);
        c.hook();
        // The same expected lines are checked twice, in memory here and in the file's "text"
        // fields below.
        EXPECT_EQ(std::vector<std::string>(FirebaseAnalytics::lines().begin(), FirebaseAnalytics::lines().end()),
                  c.lines);
        std::vector<std::string> logged;
        for (const auto& j : LogFile()) logged.push_back(j["text"]);
        EXPECT_EQ(logged, c.lines);
    }
    // The purchase writes no line, so its effect is checked through the remembered item id.
    EXPECT_EQ(FirebaseAnalytics::last_purchase(), std::optional<std::string>("item_cage_sand_coin"));
}

// The log file holds the hooks and the custom events in the order written, each a JSON line.
TEST_F(AnalyticsHooks, TheLogFileKeepsEveryLineInOrder) {
    G::current_ui_push("UIShopControl");
    FirebaseAnalytics::LogUiEvent("Button_Exit");
    FirebaseAnalytics::CustomEvent("buy_item_cage_sand_coin");
    FirebaseAnalytics::Gameover();
    G::current_ui_pop();
    const auto lines = LogFile();
    // An ASSERT, because the loop below indexes lines by position. Three calls give four lines, as
    // a new screen event also writes its "emmited!" line.
    ASSERT_EQ(lines.size(), 4u);
    const std::vector<std::pair<std::string, std::string>> want = {
        {"hook", "__fbanalytics__=ui_event__UIShop_Exit"},
        {"hook", "__fbanalytics: emmited!"},
        {"event", "buy_item_cage_sand_coin"},
        {"hook", "__fbanalytics__ =gameover"},
    };
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(lines[i]["kind"], want[i].first) << i;
        EXPECT_EQ(lines[i]["text"], want[i].second) << i;
        // Each entry carries the overridden clock's time, in UTC with milliseconds.
        EXPECT_EQ(lines[i]["utc"], "2024-05-02T12:00:00.000Z") << i;
    }
}

TEST_F(AnalyticsHooks, ABigLogMovesAsideAndAReadOnlyFolderChangesNothing) {
    const std::string file = m_dataDir + "/" + AnalyticsLog::FILE_NAME;
    {
        // Binary mode keeps the newline at one byte, so the file is kMaxBytes - 10 + 1 = kMaxBytes
        // - 9 bytes long. The inner block closes it before the hook runs.
        std::ofstream big(file, std::ios::binary);
        big << std::string(AnalyticsLog::kMaxBytes - 10, 'x') << '\n';
    }
    // The new entry is longer than the 9 bytes left, so the full file is moved to the old name
    // unchanged and a new log starts with this entry alone.
    FirebaseAnalytics::Gameover();
    EXPECT_EQ(std::filesystem::file_size(m_dataDir + "/" + AnalyticsLog::OLD_FILE_NAME), AnalyticsLog::kMaxBytes - 9);
    ASSERT_EQ(LogFile().size(), 1u);
    EXPECT_EQ(LogFile()[0]["text"], "__fbanalytics__ =gameover");

    // A log that cannot be written (here its name is taken by a folder; permission bits do not
    // stop root): the hooks go on and keep their lines.
    std::filesystem::remove(file);
    // The file had to be removed first, since a folder cannot be created over a file of the same
    // name.
    std::filesystem::create_directory(file);
    FirebaseAnalytics::ClearLines();
    FirebaseAnalytics::MatingTry();
    FirebaseAnalytics::CustomEvent("childevent_1");
    // A custom event is kept among the hooks' lines as its bare name, without the prefix.
    EXPECT_EQ(FirebaseAnalytics::lines(), (std::deque<std::string>{"__fbanalytics__ =mating_try", "childevent_1"}));
    EXPECT_TRUE(std::filesystem::is_directory(file));
    // A missing parent folder is neither created nor reported by an exception.
    AnalyticsLog::AppendTo(m_dataDir + "/missing/folder", "{}");
    EXPECT_FALSE(std::filesystem::exists(m_dataDir + "/missing"));
}

}  // namespace
