/*
 * Drives the report and ending windows frame by frame and checks their texts, sprites, stored
 * values and the answer they give when closed. The fixture fixes the clock, supplies a player
 * record and a home panel, and creates both windows. A test fills the record or the report's
 * fields, opens a window by assigning its callback, reads the nodes of its panel, then presses a
 * button and steps until the callback has put a name in answers. A window has to be closed before
 * it is opened again, since the callback is also what starts it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/TID.h"
#include "data/TP.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/Fade.h"
#include "framework/UINumber.h"
#include "framework/UISpriteManager.h"
#include "model/G.h"
#include "model/GP.h"
#include "model/GameTime.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "screens/UIEndingControl.h"
#include "screens/UIReportControl.h"
#include "session/UIHomeControl.h"
#include "tests/framework/UIWindowTestWorld.h"
#include "tests/support/ScopedTz.h"
#include "tests/support/ScreenReads.h"

namespace {

// The report and ending windows on the persistent UI, with the English texts, the digit and
// health sprites and a home screen to hide.
class ReportEndingWorld : public UIWindowTestWorld {
protected:
    void SetUp() override {
        UIWindowTestWorld::SetUp();
        PlayerPrefsUtil::ResetTable();
        // The record is a member of the fixture, and gtest builds a new fixture for each test, so
        // no values carry over. The global pointer must therefore be taken back before the fixture
        // is destroyed.
        PP::current = &pp;
        // A fixed clock makes the day counts exact; a test that needs time to pass sets another
        // override.
        DateTime::SetNowOverride(kNow);
        GameTime::set_timezone(TimeSpan::Zero());
        TP::CreateList();
        TP::Lang(Lang::ENG);
        pp.set_name("Hamu");
        pp.set_date(kNow.AddDays(-3));
        MakeSprites();
        homePanel = engine::Node::Create("Panel_homeUI_ver5");
        // The home control and homePanel must point to the same node, because the ending test
        // reads the hiding of home through homePanel.
        home.m_panel = homePanel;
        MainEventMachine::Register("UIHomeControl", &home);
        Fade::Create();
        report = CreateWindow<UIReportControl>();
        ending = CreateWindow<UIEndingControl>();
    }
    void TearDown() override {
        // The registry was given the address of a fixture member, so the entry has to go before
        // that member does.
        MainEventMachine::Revoke("UIHomeControl");
        DateTime::SetNowOverride(std::nullopt);
        PP::current = nullptr;
        PlayerPrefsUtil::ResetTable();
        UIWindowTestWorld::TearDown();
    }

    // Builds the sprite names the windows look up: d = 7 gives "number_l_07", and the icon "bad"
    // gives "home_healthicon_bad". The latter have to agree with the names in the health table
    // further down.
    static void MakeSprites() {
        std::vector<std::string> names;
        for (int d = 0; d <= 9; ++d) names.push_back("number_l_0" + std::to_string(d));
        for (const char* icon : {"none", "sick", "bad", "good"})
            names.push_back(std::string("home_healthicon_") + icon);
        ScreenReads::MakeSpriteSet(names);
    }

    // Kicks the window; steps until it waits for a press (false after the limit).
    bool Open(StateManager* w, UIKickInterface* k, int limit = 20) {
        // PressAndWait stops as soon as answers holds something, so an old answer left here would
        // end the next wait before its first frame.
        answers.clear();
        // Assigning the callback is the kick itself. The cover value is taken inside the callback
        // because the fade may have moved on by the time the test looks at it.
        k->m_kickcb = [this](const std::string& name) {
            answers.push_back(name);
            fadeAtAnswer = Fade::Alpha();
        };
        // The state is checked after each step, so true means that the window is waiting for a
        // press now, within at most limit frames.
        for (int i = 0; i < limit; ++i) {
            Step();
            if (w->GetStateName() == "S_WAIT_EVENT") return true;
        }
        return false;
    }
    // The four fields are written before the kick, so the window finds them when it opens. The
    // report is passed twice because Open needs it both as a state machine and as the holder of
    // the callback.
    bool OpenReport(int level, int diff, int coin, bool album = false) {
        report->m_level = level;
        report->m_diff = diff;
        report->m_diff_coin = coin;
        report->m_hasNewAlbum = album;
        return Open(report, report);
    }
    // Presses the button and steps until the answer came (at most the limit).
    void PressAndWait(StateManager* w, const std::string& button, int limit = 60) {
        // A window other than the report is taken to be the ending, so a third window would need
        // its own branch here.
        Press(w == report ? report->m_panel.get() : ending->m_panel.get(), button);
        // Running into the limit raises no failure here; the caller notices it by checking answers
        // or by the next opening.
        for (int i = 0; i < limit && answers.empty(); ++i) Step();
    }

    engine::Node* ReportNode(const std::string& name) const {
        return HierarchyUtility::FindGameObject(report->m_panel.get(), name);
    }
    // A missing node counts as not shown, so an expected false does not tell a hidden node from
    // one that does not exist.
    bool ReportShows(const std::string& name) const {
        engine::Node* n = ReportNode(name);
        return n && n->activeInHierarchy();
    }
    // The digits a number node shows, left to right.
    std::string Digits(const std::string& name) const {
        engine::Node* n = ReportNode(name);
        return ScreenReads::Digits(n ? n->GetComponent<UINumber>() : nullptr);
    }
    // Gives "(none)" when the node or its image is missing, so that a comparison fails with a
    // readable value instead of reading through a null pointer.
    std::string SpriteOf(engine::Node* panel, const std::string& name) const {
        engine::Node* n = HierarchyUtility::FindGameObject(panel, name);
        auto* image = n ? n->GetComponent<engine::Image>() : nullptr;
        return image ? image->spriteName() : "(none)";
    }

    static inline const DateTime kNow = DateTime(2026, 3, 20, 3, 0, 0, DateTimeKind::Utc);
    PP pp;
    UIHomeControl home;
    engine::Node* homePanel = nullptr;
    UIReportControl* report = nullptr;
    UIEndingControl* ending = nullptr;
    std::vector<std::string> answers;
    // The start value lies outside the 0 to 1 seen in these tests, so it means that no answer has
    // come yet. Open does not reset it.
    float fadeAtAnswer = -1.0f;
};

}  // namespace

// ==== Report ====

TEST_F(ReportEndingWorld, TheReportShowsTheLevelTheGainAndTheCoins) {
    struct Case {
        int level, diff, coin;
        bool levelShown, gainShown;
        float areaX;
        const char* money;
        const char* levelDigits;
    };
    // Level 0 hides the level number and a gain of 0 hides the number, plus sign and arrow
    // together. The level area stands at x = 80 without a gain and moves to 25 when the gain needs
    // room, as for level 7 with a gain of 2. The three blanks after the coins are part of the
    // text.
    const Case cases[] = {
        {5, 0, 0, true, false, 80.0f, "+ 0   ", "5"},
        {7, 2, 120, true, true, 25.0f, "+ 120   ", "7"},
        {0, 0, 0, false, false, 80.0f, "+ 0   ", "0"},
        {12, 0, 5, true, false, 80.0f, "+ 5   ", "12"},
    };
    for (const Case& c : cases) {
        // Packs both inputs into one number for the failure message: level 7 with gain 2 reads
        // 7002.
        SCOPED_TRACE(c.level * 1000 + c.diff);
        ASSERT_TRUE(OpenReport(c.level, c.diff, c.coin));
        EXPECT_TRUE(report->m_panel->activeSelf());
        EXPECT_EQ(ReportShows("LevelNumber"), c.levelShown);
        EXPECT_EQ(ReportShows("UpNumber"), c.gainShown);
        EXPECT_EQ(ReportShows("Text_Plus"), c.gainShown);
        EXPECT_EQ(ReportShows("Image_UpArrow"), c.gainShown);
        EXPECT_FLOAT_EQ(engine::RectOf(ReportNode("Image_LevelArea"))->anchoredPosition.x, c.areaX);
        EXPECT_EQ(TextOf(report->m_panel.get(), "Text_MoneyState"), c.money);
        // Digits are compared only where the number is shown, so the "0" listed for level 0 is not
        // checked.
        if (c.levelShown) EXPECT_EQ(Digits("LevelNumber"), c.levelDigits);
        if (c.gainShown) EXPECT_EQ(Digits("UpNumber"), std::to_string(c.diff));
        EXPECT_EQ(TextOf(report->m_panel.get(), "Text_HamsterReport"), TP::Get(TID::rep_title));
        // The same window serves all cases, so each pass has to close it before the next one can
        // kick it.
        PressAndWait(report, UIReportControl::BUTTON_CLOSE);
        ASSERT_EQ(answers, std::vector<std::string>{UIReportControl::BUTTON_CLOSE});
    }
}

TEST_F(ReportEndingWorld, TheReportReadsFoodAndWaterByTheirThresholds) {
    struct Case {
        float value;
        TID food, water;
    };
    // 6.0 still counts as full while 5.99 does not, so the upper limit is inclusive. 1.0 still
    // belongs to the middle text and 0.5 to the lowest one, which puts the second limit above 0.5
    // and at most at 1.0.
    const Case cases[] = {
        {6.0f, TID::rep_full, TID::rep_full_water},
        {5.99f, TID::rep_maybe_hungry, TID::rep_maybe_thirsty},
        {1.0f, TID::rep_maybe_hungry, TID::rep_maybe_thirsty},
        {0.5f, TID::rep_hungry, TID::rep_thirsty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        pp.set_hunger(c.value);
        pp.set_thirsty(c.value);
        ASSERT_TRUE(OpenReport(3, 0, 0));
        EXPECT_EQ(TextOf(report->m_panel.get(), "Text_FoodState"), TP::Get(c.food));
        EXPECT_EQ(TextOf(report->m_panel.get(), "Text_WaterState"), TP::Get(c.water));
        PressAndWait(report, UIReportControl::BUTTON_CLOSE);
    }
    // The two stocks are read apart.
    pp.set_hunger(6.0f);
    // Values from the two outer bands make a swapped or shared reading visible, which the equal
    // values of the loop could not do.
    pp.set_thirsty(0.0f);
    ASSERT_TRUE(OpenReport(3, 0, 0));
    EXPECT_EQ(TextOf(report->m_panel.get(), "Text_FoodState"), TP::Get(TID::rep_full));
    EXPECT_EQ(TextOf(report->m_panel.get(), "Text_WaterState"), TP::Get(TID::rep_thirsty));
}

TEST_F(ReportEndingWorld, TheHealthLineAndIconFollowTheHeartIcon) {
    struct Case {
        GAD::HIcon icon;
        TID text;
        const char* sprite;
    };
    // The game_over icon has no text or picture of its own and shares those of sick.
    const Case cases[] = {
        {GAD::HIcon::good, TID::rep_good, "home_healthicon_good"},
        {GAD::HIcon::bad, TID::rep_bad, "home_healthicon_bad"},
        {GAD::HIcon::sick, TID::rep_sick, "home_healthicon_sick"},
        {GAD::HIcon::game_over, TID::rep_sick, "home_healthicon_sick"},
        {GAD::HIcon::none, TID::st_NONE, "home_healthicon_none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.icon));
        EXPECT_EQ(UIReportControl::HealthText(c.icon), TP::Get(c.text));
        EXPECT_EQ(UIReportControl::HealthSprite(c.icon), c.sprite);
    }
    // The window shows the heart icon of the hamster's closeness.
    pp.set_closeness(0);
    ASSERT_TRUE(OpenReport(1, 0, 0));
    // The expected icon is asked from the model instead of being written down, so this part checks
    // the link between model and window, and the table above checks the mapping.
    const GAD::HIcon now = G::gp().hicon();
    EXPECT_EQ(TextOf(report->m_panel.get(), "Text_HealthState"), UIReportControl::HealthText(now));
    EXPECT_EQ(SpriteOf(report->m_panel.get(), "Image_HealthIcon"), UIReportControl::HealthSprite(now));
}

TEST_F(ReportEndingWorld, TheNewMovieLineOnlyWithANewMovie) {
    ASSERT_TRUE(OpenReport(2, 0, 0, true));
    EXPECT_EQ(TextOf(report->m_panel.get(), "Text_MotionGet"), TP::Get(TID::rep_new_video));
    PressAndWait(report, UIReportControl::BUTTON_CLOSE);
    ASSERT_TRUE(OpenReport(2, 0, 0, false));
    // The same window has just shown the movie line, so an empty text proves that the line is
    // cleared on opening and not merely left unset.
    EXPECT_EQ(TextOf(report->m_panel.get(), "Text_MotionGet"), "");
}

TEST_F(ReportEndingWorld, AnyPressClosesTheReportWithOneAnswerNamingTheButton) {
    // A button of another name closes it just the same; a second press of a closed window does nothing.
    engine::Node* extra =
        engine::Node::Instantiate(ReportNode(UIReportControl::BUTTON_CLOSE), ReportNode("Box"), false);
    // The copy needs its own name so that the answer shows which of the two buttons was pressed.
    extra->SetName("Button_NO");
    UIWindowParts::SetEvent(report->m_panel.get(), report, "NO");
    ASSERT_TRUE(OpenReport(4, 1, 10));
    PressAndWait(report, "Button_NO");
    EXPECT_EQ(answers, std::vector<std::string>{"Button_NO"});
    EXPECT_FALSE(report->m_panel->activeSelf());
    EXPECT_FALSE(report->m_kickcb);
    // Idle frames give a repeated answer the chance to appear.
    Step(5);
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(report->GetStateName(), "S_WAIT_KICK");
}

// ==== Ending ====

TEST_F(ReportEndingWorld, TheFirstOpeningRecordsTheEndAndLaterOnesOnlyShowIt) {
    // The day count includes the first day: ten days back gives 10 + 1 = 11.
    pp.set_date(GameTime::now().AddDays(-10));
    pp.set_first_hamster_date(GameTime::now().AddDays(-40));
    pp.set_num_of_runaway(2);
    // Taken after the setup, so that the comparison at the end covers just the two openings.
    const int saves0 = PlayerPrefsUtil::saveCount();
    G::current_ui_push(UIEndingControl::ClassName);
    ASSERT_TRUE(Open(ending, ending));
    EXPECT_EQ(pp.enddays(), 11);
    EXPECT_EQ(pp.endts(), GameTime::now());
    EXPECT_EQ(pp.first_hamster_date(), std::nullopt);
    EXPECT_EQ(pp.num_of_runaway(), 3);
    EXPECT_EQ(TextOf(ending->m_panel.get(), "Text_LivingDay"), TP::Get(TID::end_lifedays, {"11"}));
    const std::string date = TextOf(ending->m_panel.get(), "Text_Date");
    PressAndWait(ending, UIEndingControl::BUTTON_CLOSE);
    ASSERT_EQ(answers.size(), 1u);

    // Two days later a second recording would show: the count would become 12 + 1 = 13 and the end
    // time would move away from kNow.
    DateTime::SetNowOverride(kNow.AddDays(2));
    const auto table = PlayerPrefsUtil::table();
    ASSERT_TRUE(Open(ending, ending));
    EXPECT_EQ(pp.enddays(), 11);
    EXPECT_EQ(pp.endts(), kNow);
    EXPECT_EQ(pp.num_of_runaway(), 3);
    EXPECT_EQ(PlayerPrefsUtil::table(), table);
    EXPECT_EQ(TextOf(ending->m_panel.get(), "Text_Date"), date);
    EXPECT_EQ(TextOf(ending->m_panel.get(), "Text_LivingDay"), TP::Get(TID::end_lifedays, {"11"}));
    EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves0) << "the window saves nothing itself";
}

TEST_F(ReportEndingWorld, TheEndingShowsTheLocalDateTheBreedTheDaysAndTheLetter) {
    // In this POSIX notation the sign is reversed, so "JST-9" is nine hours ahead of UTC. The
    // stored 23:30 on 14 March becomes 08:30 on 15 March, and a window showing the UTC date would
    // print the 14th.
    ScopedTz tz("JST-9");
    pp.set_endts(DateTime(2026, 3, 14, 23, 30, 0, DateTimeKind::Utc));
    pp.set_enddays(42);
    ASSERT_TRUE(Open(ending, ending));
    engine::Node* panel = ending->m_panel.get();
    EXPECT_EQ(TextOf(panel, "Text_Date"), TP::Get(TID::end_date, {"2026", "3", "15"}));
    // Checks the finished English text too, because the line above would also pass if the template
    // put its arguments in the wrong order.
    EXPECT_NE(TextOf(panel, "Text_Date").find("3/15/2026"), std::string::npos) << TextOf(panel, "Text_Date");
    EXPECT_EQ(TextOf(panel, "Text_Ending"), TP::Get(TID::end_msg, {G::hamster_type_str()}));
    EXPECT_EQ(TextOf(panel, "Text_LivingDay"), TP::Get(TID::end_lifedays, {"42"}));
    EXPECT_EQ(TextOf(panel, "Text_Letter"), TP::Get(TID::end_lettermsg));
    EXPECT_EQ(TextOf(panel, "Text_Name"), TP::Get(TID::end_name));
    EXPECT_EQ(TextOf(panel, "Text_Close"), TP::Get(TID::g_close));
    // Recording afresh would give 4 here, from the date SetUp places three days back.
    EXPECT_EQ(pp.enddays(), 42) << "a stored end is not recorded again";
}

TEST_F(ReportEndingWorld, TheEndingHidesHomeAndAnswersUnderTheCover) {
    // Home is switched on explicitly, so that finding it inactive later can only come from the
    // opening.
    homePanel->SetActive(true);
    ASSERT_TRUE(Open(ending, ending));
    EXPECT_TRUE(ending->m_panel->activeSelf());
    EXPECT_FALSE(homePanel->activeSelf());
    EXPECT_EQ(Fade::Alpha(), 0.0f);
    PressAndWait(ending, UIEndingControl::BUTTON_CLOSE);
    ASSERT_EQ(answers, std::vector<std::string>{UIEndingControl::BUTTON_CLOSE});
    // By now the fade may have changed again, hence the value caught inside the callback.
    EXPECT_EQ(fadeAtAnswer, 1.0f) << "the fade covers the screen before the answer";
    EXPECT_FALSE(ending->m_panel->activeSelf());
    EXPECT_FALSE(ending->m_kickcb);
    Step();
    EXPECT_EQ(ending->GetStateName(), "S_WAIT_KICK");
}
