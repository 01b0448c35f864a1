// The window of the food and water in use and the time each still lasts.
#include <string>

#include "data/TP.h"
#include "model/G.h"
#include "model/PP.h"
#include "screens/UITimeLeftControl.h"
#include "tests/framework/UIWindowTestWorld.h"

namespace {

// Runs the window in a stepped test world with an English save. Two tests call its static text
// helpers directly. The third puts food, water and their limits into G, sets m_kickcb to open the
// window, steps it, and reads the labels back from its panel by node name. The limits have to be
// in G before those steps, because the labels are filled while the window opens.
class TimeLeft : public UIWindowTestWorld {
protected:
    void SetUp() override {
        UIWindowTestWorld::SetUp();
        PreparedSaveInEnglish();
        win = CreateWindow<UITimeLeftControl>();
    }
    std::string Text(const char* name) const { return TextOf(win->m_panel.get(), name); }
    UITimeLeftControl* win = nullptr;
};

}  // namespace

TEST_F(TimeLeft, TheTimeTextFromHoursAndMinutes) {
    const std::string soon = TP::Get(TID::home_food_soon);
    struct Case {
        double h, m;
        std::string text;
    };
    // Hours and minutes are cut to whole numbers separately, so 2.9 h and 59.7 min give "02:59"
    // and half a minute gives no text. From 15 minutes up the time is shown; below that the "soon"
    // text takes over. A negative part counts as zero on its own: -1 h and 20 min give "00:20".
    for (const Case& c : {Case{3, 20, "03:20"}, Case{0, 15, "00:15"}, Case{0, 14, soon}, Case{0, 1, soon},
                          Case{0, 0, ""}, Case{120, 5, "120:05"}, Case{2.9, 59.7, "02:59"}, Case{0, 0.5, ""},
                          // Food past its time counts as nothing left.
                          Case{-2, -30, ""}, Case{-1, 20, "00:20"}, Case{0, -5, ""}}) {
        EXPECT_EQ(UITimeLeftControl::TimeText(c.h, c.m), c.text) << c.h << " h " << c.m << " min";
    }
}

TEST_F(TimeLeft, ItemNamesByTheirOwnTextTheNoItemTextOrTheNoneText) {
    EXPECT_EQ(UITimeLeftControl::ItemName(GAD::ITID::item_natural), TP::Get(TID::item_natural));
    EXPECT_EQ(UITimeLeftControl::ItemName(GAD::ITID::none), TP::Get(TID::item_none));
    EXPECT_EQ(UITimeLeftControl::ItemName(GAD::ITID::item_cage_sub), TP::Get(TID::st_NONE));
    EXPECT_NE(TP::Get(TID::item_natural), TP::Get(TID::st_NONE));
}

TEST_F(TimeLeft, OpeningTurnsTheStageTouchOffAndFillsTheTextsAndAnyButtonCloses) {
    G::pp()->set_food(GAD::ITID::item_natural);
    G::pp()->set_water(GAD::ITID::none);
    G::food_limit_hours = 3;
    G::food_limit_minutes = 20;
    G::water_limit_hours = 0;
    G::water_limit_minutes = 0;
    G::touch_control_onoff = true;
    std::string closedWith;
    int calls = 0;
    win->m_kickcb = [&](const std::string& b) {
        closedWith = b;
        ++calls;
    };
    Step(3);
    EXPECT_FALSE(G::touch_control_onoff);
    EXPECT_TRUE(win->m_panel->activeSelf());
    EXPECT_EQ(Text("Text_Using"), TP::Get(TID::home_food_using));
    EXPECT_EQ(Text("Text_Limit"), TP::Get(TID::home_food_limit));
    EXPECT_EQ(Text("Text_FoodName"), TP::Get(TID::item_natural));
    EXPECT_EQ(Text("Text_WaterName"), TP::Get(TID::item_none));
    EXPECT_EQ(Text("Text_FoodTime"), "03:20");
    EXPECT_EQ(Text("Text_WaterTime"), "");
    Press(win->m_panel.get(), "Button_WindowClose");
    Step(2);
    EXPECT_EQ(closedWith, "Button_WindowClose");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(win->m_panel->activeSelf());
    // The callback is dropped after use, so a second opening needs a new one.
    EXPECT_FALSE(win->m_kickcb);
    EXPECT_FALSE(G::touch_control_onoff) << "the main flow switches it on again";

    // Opened again later: the texts are filled anew.
    G::food_limit_hours = 0;
    // Ten minutes with no hours is under the 15-minute limit.
    G::food_limit_minutes = 10;
    win->m_kickcb = [&](const std::string& b) { closedWith = b; };
    Step(3);
    EXPECT_EQ(Text("Text_FoodTime"), TP::Get(TID::home_food_soon));
}
