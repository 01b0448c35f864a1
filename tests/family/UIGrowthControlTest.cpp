// The growth screen: its pages (the count from the message list, the pages past the texts, other
// presses), the child-stage record with its one save after the analytics line, and how it covers
// and uncovers the home screen around the pages, also when it is opened a second time.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/TP.h"
#include "family/UIGrowthControl.h"
#include "framework/Fade.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "services/FirebaseAnalytics.h"
#include "session/UIHomeControl.h"
#include "tests/framework/UIWindowTestWorld.h"

namespace {

constexpr const char* kNext = UIGrowthControl::BUTTON_NEXT;

// Drives one growth screen through whole runs. Open starts a run and stops at the first page, Tap
// and PagesThrough press through the pages, and RunToCallback waits for the answer. The order
// matters: RunToCallback expects exactly one entry in answers, so the list has to be emptied
// before the run starts.
class GrowthScreen : public UIWindowTestWorld {
protected:
    void SetUp() override {
        UIWindowTestWorld::SetUp();
        PlayerPrefsUtil::ResetTable();
        FirebaseAnalytics::ClearLines();
        PP::current = &pp;
        DateTime::SetNowOverride(kNow);
        TP::CreateList();
        TP::Lang(Lang::ENG);
        AddTemplate("birthUI2");
        Fade::Create();
        Fade3D::Create("Fade3D", 10.0f);
        homePanel = engine::Node::Create("Panel_homeUI_ver5");
        home.m_panel = homePanel;
        MainEventMachine::Register("UIHomeControl", &home);
        screen = Create<UIGrowthControl>(UIGrowthControl::ClassName);
        Step(8);
        ASSERT_EQ(screen->GetStateName(), "S_WAIT_KICK1");
        pp.set_name("Hamu");
        pp.set_cur_koham_form(KohamForm::baby);
        // Born four days before kNow, so a child date copied from the birth date can be told apart
        // from one taken from the clock.
        pp.set_cur_koham_date(kNow.AddDays(-4));
        G::set_kohamu_event_status(false);
    }
    void TearDown() override {
        // The event machine and PP::current were given plain addresses of fixture members, so both
        // are withdrawn here, before those members are destroyed.
        MainEventMachine::Revoke("UIHomeControl");
        DateTime::SetNowOverride(std::nullopt);
        PP::current = nullptr;
        FirebaseAnalytics::ClearLines();
        PlayerPrefsUtil::ResetTable();
        UIWindowTestWorld::TearDown();
    }

    // Swaps in a changed copy of the whole message list, leaving the list that was current before
    // untouched. The new text stays in force for later openings until messageList is assigned
    // again. The id is used directly as an index, with no range check.
    static void ReplaceText(TID id, const std::string& text) {
        auto copy = std::make_shared<TP::MessageList>(*TP::messageList);
        (*copy)[static_cast<size_t>(id)].message = text;
        TP::messageList = copy;
    }
    engine::Node* Panel() const { return screen->m_panel.get(); }
    std::string Page() const { return TextOf(Panel(), UIGrowthControl::TEXT_PAGE); }
    std::string State() const { return screen->GetStateName(); }

    // What the callback saw.
    struct Answer {
        // The defaults for fade, homeShown and panelShown are the opposite of what a good run
        // gives (1, true, false), so a value that was never filled in fails the checks.
        std::string name;
        float fade = -1.0f;
        bool homeShown = false;
        bool panelShown = true;
    };

    // Opens the screen and runs until it waits for a press (at most 60 frames).
    void Open() {
        // Setting the callback is what starts the run; the frames after it only let the screen get
        // to its first page. The ASSERT at the end leaves this helper alone, so the calling test
        // still carries on after a failure.
        answers.clear();
        screen->m_kickcb = [this](const std::string& name) {
            // The fade and the two visibility flags are read inside the callback, because the
            // screen goes on changing them in later frames.
            answers.push_back({name, Fade::Alpha(), homePanel->activeSelf(), Panel()->activeSelf()});
        };
        RunUntil([this] { return State() == "S_WAIT_EVENT"; }, 60);
        ASSERT_EQ(State(), "S_WAIT_EVENT");
    }
    // Tests the condition before each frame, so nothing is stepped if it already holds. Running
    // out of frames is not reported, which is why callers check the result themselves.
    void RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) Step();
    }
    // Presses next and lets the screen take it.
    void Tap() {
        Press(Panel(), kNext);
        Step(2);
    }
    // Presses next until the run ends; the pages shown on the way (the first included) and the
    // number of presses.
    std::vector<std::string> PagesThrough(int& presses) {
        // With five pages, seen starts with page 1, presses one to four add pages 2 to 5, and the
        // fifth press sets bEndText and adds nothing: five pages, five presses. The limit of 20
        // presses keeps a run that never ends from hanging the test.
        std::vector<std::string> seen{Page()};
        presses = 0;
        while (!screen->bEndText && presses < 20) {
            Tap();
            ++presses;
            if (!screen->bEndText) seen.push_back(Page());
        }
        return seen;
    }
    void RunToCallback() {
        RunUntil([this] { return !answers.empty(); }, 120);
        ASSERT_EQ(answers.size(), 1u);
    }

    static inline const DateTime kNow = DateTime(2024, 5, 2, 10, 0, 0, DateTimeKind::Utc);
    PP pp;
    UIHomeControl home;
    engine::Node* homePanel = nullptr;
    UIGrowthControl* screen = nullptr;
    std::vector<Answer> answers;
};

}  // namespace

TEST_F(GrowthScreen, ThePageCountComesFromTheMessageList) {
    struct Case {
        const char* count;
        std::vector<TID> pages;
    };
    // "5" matches the five texts. "x" is not a number and gives two pages. "7" runs past the
    // texts, so pages six and seven show whatever TP::Get gives for TID::none.
    const std::vector<Case> cases = {
        {"5", {TID::ev_growth_1, TID::ev_growth_2, TID::ev_growth_3, TID::ev_growth_4, TID::ev_growth_5}},
        {"x", {TID::ev_growth_1, TID::ev_growth_2}},
        {"7",
         {TID::ev_growth_1, TID::ev_growth_2, TID::ev_growth_3, TID::ev_growth_4, TID::ev_growth_5, TID::none,
          TID::none}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        ReplaceText(TID::ev_growth_num, c.count);
        Open();
        int presses = 0;
        const std::vector<std::string> seen = PagesThrough(presses);
        std::vector<std::string> expected;
        for (TID id : c.pages) expected.push_back(TP::Get(id));
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(presses, static_cast<int>(c.pages.size())) << "one more press on the last page ends the run";
        EXPECT_EQ(Page(), expected.back()) << "the last page stays up while the screen closes";
        // The same screen object serves the next case, so this run has to finish before Open
        // starts another.
        RunToCallback();
    }
}

TEST_F(GrowthScreen, OtherPressesLeaveThePageAsItIs) {
    ReplaceText(TID::ev_growth_num, "5");
    Open();
    // Starts from page 2, so that both a step forward and a jump back to page 1 would show.
    Tap();
    ASSERT_EQ(Page(), TP::Get(TID::ev_growth_2));
    for (const char* name : {"Button_Exit", "Image_WhiteBG", "Button_TapTranslate@up", ""}) {
        SCOPED_TRACE(name);
        Send(screen, name);
        Step(3);
        EXPECT_EQ(State(), "S_WAIT_EVENT");
        EXPECT_EQ(screen->m_msg_id, 2);
        EXPECT_EQ(Page(), TP::Get(TID::ev_growth_2));
    }
    EXPECT_TRUE(answers.empty());
}

TEST_F(GrowthScreen, TheRecordMakesAChildFromNowAndSavesOnceAfterTheAnalyticsLine) {
    struct Case {
        KohamForm form;
        // Both values are non-zero, so the 0 expected at the end must have been written by the
        // run.
        int timeStopDays;
    };
    for (const Case& c : {Case{KohamForm::baby, 7}, Case{KohamForm::doping_baby, INT_MAX}}) {
        SCOPED_TRACE(static_cast<int>(c.form));
        pp.set_cur_koham_form(c.form);
        // An old child date is put in place first, to prove that the run overwrites it.
        pp.set_cur_koham_childdate(kNow.AddDays(-30));
        G::set_kohamu_event_status(false);
        SettingsSaves::set_TOKITOMERU_ADDDAYS(c.timeStopDays);
        // The clock has moved on since the birth: the child stage counts from the record.
        const DateTime now = kNow.AddHours(5);
        DateTime::SetNowOverride(now);
        // Without this, the line logged by the first case would be found at once in the second.
        FirebaseAnalytics::ClearLines();
        ReplaceText(TID::ev_growth_num, "2");
        Open();
        int presses = 0;
        PagesThrough(presses);
        // Read after the last press, so the one save expected below must come from the closing
        // part of the run.
        const int saves0 = PlayerPrefsUtil::saveCount();
        std::optional<int> savesAtLine;
        RunUntil(
            [&] {
                // This check runs between frames. If the line and the save came in the same frame,
                // savesAtLine would already be saves0 + 1, so the test asks for the line in an
                // earlier frame than the save.
                const auto& lines = FirebaseAnalytics::lines();
                if (!savesAtLine && std::find(lines.begin(), lines.end(), "childevent_1") != lines.end())
                    savesAtLine = PlayerPrefsUtil::saveCount();
                return !answers.empty();
            },
            120);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(pp.cur_koham_form(), KohamForm::child);
        EXPECT_EQ(pp.cur_koham_childdate(), now);
        EXPECT_NE(pp.cur_koham_childdate(), pp.cur_koham_date());
        EXPECT_EQ(G::kohamu_event_status(), std::optional<bool>(true));
        EXPECT_EQ(SettingsSaves::TOKITOMERU_ADDDAYS(), 0);
        EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves0 + 1);
        EXPECT_EQ(savesAtLine, std::optional<int>(saves0)) << "the analytics line comes before the save";
    }
}

TEST_F(GrowthScreen, ItCoversTheHomeAndCallsBackOnceStillCovered) {
    ReplaceText(TID::ev_growth_num, "5");
    Fade3D::HideImmediate();  // the stage is covered when the away-time logic opens the screen
    answers.clear();
    // Sets the callback by hand instead of calling Open, because the frames before the first page
    // have to be looked at one by one.
    screen->m_kickcb = [this](const std::string& name) {
        answers.push_back({name, Fade::Alpha(), homePanel->activeSelf(), Panel()->activeSelf()});
    };
    // Frame by frame up to the pages: the 3D cover goes once "Fade" covers, the home goes after.
    bool fade3dClearedCovered = false;
    bool homeHiddenBeforePanel = false;
    for (int i = 0; i < 60 && State() != "S_WAIT_EVENT"; ++i) {
        Step();
        // Looks only at the first frame in which the 3D cover is gone; "Fade" must be fully opaque
        // at that moment.
        if (Fade3D::Alpha() == 0.0f && !fade3dClearedCovered) {
            fade3dClearedCovered = true;
            EXPECT_EQ(Fade::Alpha(), 1.0f) << "the 3D cover went before the screen was covered";
        }
        // Once set, the flag stays set. It needs a frame in which the panel is up while the home
        // is inactive.
        if (Panel()->activeSelf() && !homeHiddenBeforePanel) homeHiddenBeforePanel = !homePanel->activeSelf();
    }
    ASSERT_EQ(State(), "S_WAIT_EVENT");
    EXPECT_TRUE(fade3dClearedCovered);
    EXPECT_TRUE(homeHiddenBeforePanel);
    EXPECT_EQ(Fade::Alpha(), 0.0f);
    for (const char* node : {UIGrowthControl::IMAGE_WINDOW, UIGrowthControl::IMAGE_WHITE}) {
        engine::Node* n = HierarchyUtility::FindGameObject(Panel(), node);
        ASSERT_NE(n, nullptr) << node;
        EXPECT_TRUE(n->activeInHierarchy()) << node;
    }
    EXPECT_EQ(Page(), TP::Get(TID::ev_growth_1));

    int presses = 0;
    PagesThrough(presses);
    RunToCallback();
    EXPECT_EQ(answers[0].name, kNext);
    EXPECT_EQ(answers[0].fade, 1.0f) << "the caller rebuilds the hamster under the cover";
    EXPECT_TRUE(answers[0].homeShown);
    EXPECT_FALSE(answers[0].panelShown);
    // The callback is dropped after use, so each opening has to set it again.
    EXPECT_FALSE(screen->m_kickcb);
    // Thirty more frames give a second callback time to show up.
    Step(30);
    EXPECT_EQ(answers.size(), 1u) << "one callback per opening";
    EXPECT_EQ(State(), "S_WAIT_KICK1");

    // A later growth in the same run starts again on page 1 and takes all five presses.
    Open();
    EXPECT_FALSE(screen->bEndText);
    EXPECT_EQ(screen->m_msg_id, 1);
    EXPECT_EQ(Page(), TP::Get(TID::ev_growth_1));
    // The count starts again from zero inside PagesThrough, so the 5 below belongs to this run
    // alone: four page turns and the closing press. The "5" set at the top of the test is still in
    // force.
    PagesThrough(presses);
    EXPECT_EQ(presses, 5);
    RunToCallback();
}
