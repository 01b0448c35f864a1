/*
 * Opens one level window four times in a row, with a different level and point count in the player
 * data each time, and reads the texts it shows. Each round writes the data, assigns the kick
 * callback, steps until the panel is up and presses the exit button, whose name must come back
 * through the callback.
 */
#include <climits>
#include <string>
#include <vector>

#include "framework/UILevelWinControl.h"
#include "model/LogicUtil.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "tests/framework/UIWindowTestWorld.h"

namespace {

class LevelWindow : public UIWindowTestWorld {
protected:
    void SetUp() override {
        UIWindowTestWorld::SetUp();
        // The current player data points at a member of the fixture, so TearDown has to clear the
        // pointer before the fixture is destroyed.
        PP::current = &pp;
    }
    void TearDown() override {
        PP::current = nullptr;
        PlayerPrefsUtil::ResetTable();
        UIWindowTestWorld::TearDown();
    }
    PP pp;
};

} // namespace

TEST_F(LevelWindow, ShowsTheLevelAndThePointsAgainstTheNextLevelFreshAtEveryOpening) {
    AddTemplate("LevelWindow");
    auto* w = Create<UILevelWinControl>("UILevelWinControl");
    Step(5);
    // The largest possible point count yields the last level of the table, so no row exists for
    // top + 1.
    const int top = LogicUtil::CalcClosenessLevel(INT_MAX);
    ASSERT_GT(top, 3);
    ASSERT_EQ(LogicUtil::GetClosenessData(top + 1), nullptr);
    struct Case {
        int level, points;
        std::string level_text, points_text;
    };
    // The right-hand number is the point entry of the level after the shown one: level 3 reads
    // level 4's 331, and the top level, having no next row, shows 0. Negative levels and points
    // are printed as they are.
    const std::vector<Case> cases = {
        {3, 250, "3", "250/331"},
        {top, 9000, std::to_string(top), "9000/0"},
        {1, -20, "1", "-20/" + std::to_string(LogicUtil::GetClosenessPointByLevel(2))},
        {-2, 0, "-2", "0/" + std::to_string(LogicUtil::GetClosenessPointByLevel(-1))},
    };
    for (const Case& c : cases) {
        pp.set_closenessLevel(c.level);
        pp.set_closeness(c.points);
        std::string got;
        w->m_kickcb = [&](const std::string& n) { got = n; };
        Step(3);  // the kick, the texts, the showing
        ASSERT_TRUE(w->m_panel->activeSelf());
        EXPECT_EQ(TextOf(w->m_panel.get(), "Text_LevelInfo"), "lvldlg_title");
        EXPECT_EQ(TextOf(w->m_panel.get(), "Text_Level"), c.level_text);
        EXPECT_EQ(TextOf(w->m_panel.get(), "Text_ExperiencePoint"), c.points_text);
        Press(w->m_panel.get(), "Button_WindowExit");
        Step();
        EXPECT_EQ(got, "Button_WindowExit");
        EXPECT_TRUE(w->cky("Button_WindowExit"));
        EXPECT_TRUE(SoundManager::IsSEPlaying(SoundManager::SE_KIND::CANCEL));
    }
}
