#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "model/G.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "services/FirebaseAnalytics.h"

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
    pp.set_cur_koham_date(now.AddHours(-84));
    pp.set_cur_koham_childdate(now.AddDays(-7.5));
    FirebaseAnalytics::ClearLines();
    FirebaseAnalytics::Gameover();
    FirebaseAnalytics::GrowChild();
    FirebaseAnalytics::GrowAdult();
    FirebaseAnalytics::LevelUp(12);
    EXPECT_EQ(FirebaseAnalytics::lines(),
              (std::deque<std::string>{"__fbanalytics__ =gameover", "__fbanalytics__=grow_to_child,skin:gg_t0002,days=3.5",
                                       "__fbanalytics__=grow_to_adult,days:7.5"}));
    EXPECT_EQ(FirebaseAnalytics::last_level(), std::optional<int>(12));
    for (size_t i = 0; i < FirebaseAnalytics::kKeptLines + 5; ++i) FirebaseAnalytics::Gameover();
    EXPECT_EQ(FirebaseAnalytics::lines().size(), FirebaseAnalytics::kKeptLines);
    FirebaseAnalytics::ClearLines();
    DateTime::SetNowOverride(std::nullopt);
    PP::current = nullptr;
    PlayerPrefsUtil::ResetTable();
}
