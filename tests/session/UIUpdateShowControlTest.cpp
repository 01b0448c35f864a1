// The update notice: its pages with the packaged lists and with page counts of other kinds, the
// covering, music and fades around them, the tips offer, the sex choice and the two gifts.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "model/GameTime.h"
#include "model/PPList.h"
#include "model/SettingsSaves.h"
#include "session/UIUpdateShowControl.h"
#include "tests/session/NoticeWorld.h"
#include "tests/support/TutorialPlayer.h"
#include "tutorial/TutoFlow_Gender_Control.h"
#include "tutorial/TutoFlow_StaffSay_Control.h"
#include "tutorial/TutorialTextRead.h"
#include "tutorial/UITutoControl.h"

namespace {

constexpr const char* kNext = "Button_UpdateTextNext";
constexpr const char* kBack = "Button_UpdateTextBack";

class UpdateShow : public NoticeWorld {
protected:
    void SetUp() override {
        NoticeWorld::SetUp();
        AddTemplate("updateUI");
        // The component that runs the sex choice; it must exist for the screen to have something
        // to ask when the animal has no sex set.
        gender = engine::Node::Create("Gender", root)->AddComponent<TutoFlow_Gender_Control>();
        m_logSub = engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Warning) warnings.push_back(m);
        });
        // With a sex chosen and the tips on, neither extra question comes up after the pages, so a
        // test gets the plain course unless it changes one of these.
        G::pp()->set_sex(Sex::MALE);
        SettingsSaves::set_TIPS_ENABLE(true);
    }
    void TearDown() override {
        // The subscriber writes to a member of this fixture, so it is removed before the fixture
        // goes.
        engine().log().Unsubscribe(m_logSub);
        // The clock override is static and would otherwise reach later tests; the gift tests set
        // it.
        DateTime::SetNowOverride(std::nullopt);
        NoticeWorld::TearDown();
    }

    // The screen created with the lists as they are now, waiting for its kick.
    UIUpdateShowControl* Ready() {
        if (screen) {
            UIUtil::Destroy(UIUpdateShowControl::ClassName);
            Step();
        }
        screen = Create<UIUpdateShowControl>(UIUpdateShowControl::ClassName);
        Step(8);
        EXPECT_EQ(screen->GetStateName(), "S_WAIT_KICK");
        return screen;
    }
    engine::Node* Panel() const { return screen->m_panel.get(); }
    std::string Page() const { return TextOf(Panel(), "Text_UpdateRepletion"); }
    bool Shown(const char* node) const {
        engine::Node* n = HierarchyUtility::FindGameObject(Panel(), node);
        return Panel()->activeSelf() && n && n->activeSelf();
    }

    // Kicks and runs until the pages wait for a press; counts the frames of each state.
    void Open() {
        answer.reset();
        states.clear();
        screen->m_kickcb = [this](const std::string& name) { answer = name; };
        RunUntil([this] { return screen->GetStateName() == "S_WAIT_EVENT"; });
    }
    // Presses a page button and lets the screen take it.
    void Tap(const char* button) {
        Press(Panel(), button);
        Step();
        states.push_back(screen->GetStateName());
    }
    // Steps until the condition holds (at most maxFrames), recording the states.
    void RunUntil(const std::function<bool()>& done, int maxFrames = 400) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            Step();
            states.push_back(screen->GetStateName());
            fades.push_back(Fade::Alpha());
        }
    }
    // Each step adds one entry, so the number of entries is the number of frames spent in the
    // state since states was last cleared.
    int FramesIn(const std::string& s) const { return static_cast<int>(std::count(states.begin(), states.end(), s)); }

    UIUpdateShowControl* screen = nullptr;
    TutoFlow_Gender_Control* gender = nullptr;
    std::optional<std::string> answer;
    std::vector<std::string> states;
    std::vector<float> fades;
    std::vector<std::string> warnings;
    int m_logSub = 0;
};

std::string PageText(int i) { return TP::Get("update_cont_" + std::to_string(i)); }

}  // namespace

// Follows one complete showing with the packaged lists, from the covered start to the screen
// waiting for its next kick.
TEST_F(UpdateShow, ThirteenPagesOpenCoveredWithTheTitleMusicAndCloseOnTheLastNext) {
    Ready();
    EXPECT_EQ(screen->m_num_of_contents, 13);
    EXPECT_FALSE(Panel()->activeSelf());
    // Starts covered and with the home visible, so that uncovering the view and hiding the home
    // must both be the screen's work.
    Fade::ShowImmediate();
    homePanel->SetActive(true);
    Open();
    ASSERT_EQ(screen->GetStateName(), "S_WAIT_EVENT");
    EXPECT_FALSE(homePanel->activeSelf());
    EXPECT_TRUE(Shown(kNext));
    EXPECT_TRUE(Shown(kBack));
    EXPECT_EQ(SoundManager::m_nowPlayngBGM, SoundManager::BGM_KIND::TITLE);
    EXPECT_EQ(Fade::Alpha(), 0.0f);
    // Covered before the panel shows, then a fade in of 3 s (90 frame steps).
    EXPECT_EQ(*std::max_element(fades.begin(), fades.end()), 1.0f);
    EXPECT_NEAR(FramesIn("S_FADEIN"), 90, 2);
    EXPECT_EQ(Page(), PageText(1));
    // If the first two pages had the same text, the page checks could not tell a turn from no
    // turn.
    EXPECT_NE(PageText(1), PageText(2));

    Tap(kBack);
    EXPECT_EQ(screen->m_cur, 1);
    EXPECT_EQ(Page(), PageText(1));
    for (int i = 2; i <= 13; ++i) {
        Tap(kNext);
        EXPECT_EQ(screen->m_cur, i);
        EXPECT_EQ(Page(), PageText(i));
    }
    // Back from 13 to 12 and forward again: arriving on the last page must not close the notice,
    // only next pressed while on it.
    Tap(kBack);
    Tap(kNext);
    EXPECT_EQ(Page(), PageText(13));
    EXPECT_FALSE(answer.has_value());

    Tap(kNext);  // the 13th next from page 1 closes
    EXPECT_TRUE(screen->m_bSaturation);
    // Cleared so that the count below covers the closing only; 60 frames for 2 seconds is the same
    // rate as 90 for 3.
    states.clear();
    RunUntil([this] { return answer.has_value(); });
    EXPECT_EQ(answer, std::optional<std::string>(kNext));
    EXPECT_NEAR(FramesIn("S_FADEOUT1"), 60, 2);  // a 2-s cover
    EXPECT_FALSE(Panel()->activeSelf());
    EXPECT_TRUE(homePanel->activeSelf());
    EXPECT_EQ(SoundManager::m_nowPlayngBGM, SoundManager::BGM_KIND::MAIN);
    EXPECT_FALSE(screen->m_kickcb);
    // The sex is already set, so nothing asks for the hamster to be built again.
    EXPECT_EQ(G::sig_destroy, DestroyMode::none);
    Step(2);
    EXPECT_EQ(screen->GetStateName(), "S_WAIT_KICK");
    EXPECT_TRUE(warnings.empty());
}

// A count that is not a number, or is below 1, gives a single page and one warning. A usable count
// such as "1" or "2" is taken without a warning.
TEST_F(UpdateShow, PageCountsOfOtherKinds) {
    struct Case {
        const char* count;
        int pages;
        bool logged;
    };
    for (const Case& c : {Case{"1", 1, false}, Case{"0", 1, true}, Case{"-3", 1, true}, Case{"many", 1, true},
                          Case{"", 1, true}, Case{"2", 2, false}}) {
        SCOPED_TRACE(std::string("count '") + c.count + "'");
        SetText(TID::update_cont_num, c.count);
        warnings.clear();
        Ready();
        EXPECT_EQ(screen->m_num_of_contents, c.pages);
        // Counts exact matches of the message, so a warning logged twice for one screen fails as
        // well as a missing one.
        EXPECT_EQ(std::count(warnings.begin(), warnings.end(), UIUpdateShowControl::BAD_COUNT_LOG), c.logged ? 1 : 0);
        Open();
        Tap(kBack);
        EXPECT_EQ(screen->m_cur, 1);
        EXPECT_EQ(Page(), PageText(1));
        // Presses next up to the last page without closing. For two pages that is one press; for
        // one page the loop does not run, and the press after it closes the notice.
        for (int i = 1; i < c.pages; ++i) Tap(kNext);
        EXPECT_FALSE(answer.has_value());
        Tap(kNext);
        RunUntil([this] { return answer.has_value(); });
        EXPECT_EQ(answer, std::optional<std::string>(kNext));
    }
}

TEST_F(UpdateShow, APageWithoutATextShowsTheFirstPage) {
    // The packaged lists have texts for 13 pages, so a count of 15 adds two pages without a text.
    SetText(TID::update_cont_num, "15");
    Ready();
    Open();
    for (int i = 2; i <= 15; ++i) Tap(kNext);
    // The page number still counts on to 15 while the first page's text is shown. Two steps back
    // therefore reach 13 and its own text, not page 1.
    EXPECT_EQ(screen->m_cur, 15);
    EXPECT_EQ(Page(), PageText(1));
    Tap(kBack);
    Tap(kBack);
    EXPECT_EQ(screen->m_cur, 13);
    EXPECT_EQ(Page(), PageText(13));
}

TEST_F(UpdateShow, OnlyNextAndBackTurnThePages) {
    SetText(TID::update_cont_num, "3");
    Ready();
    Open();
    Send(screen, "Button_Other");
    Step(3);
    EXPECT_EQ(screen->GetStateName(), "S_WAIT_EVENT");
    EXPECT_EQ(screen->m_cur, 1);
    // The same route as the ignored name above, now with a name the screen knows, so the
    // difference lies in the name and not in how it arrives.
    Send(screen, kNext);
    Step(2);
    EXPECT_EQ(screen->m_cur, 2);
}

TEST_F(UpdateShow, TheTipsOfferIsMadeOnlyWhileTipsAreOff) {
    struct Case {
        bool enabled;
        const char* button;  // none: no question expected
        bool enabledAfter;
    };
    SetText(TID::update_cont_num, "1");
    // One screen serves all three cases. The setting is changed between openings, so it has to be
    // read at the offer and not when the screen is built.
    Ready();
    for (const Case& c : {Case{true, nullptr, true}, Case{false, "Button_NO", false}, Case{false, "Button_YES", true}}) {
        SCOPED_TRACE(c.button ? c.button : "tips on");
        SettingsSaves::set_TIPS_ENABLE(c.enabled);
        Open();
        Tap(kNext);
        int questions = 0;
        // The condition also acts as the player: it runs once before each step, checks an open
        // question and answers it. A question that stayed open after its answer would be counted
        // again and fail the check for exactly one.
        RunUntil([&] {
            if (OpenQuestion()) {
                ++questions;
                EXPECT_EQ(*OpenQuestion(), TP::Get(TID::update_tipson));
                EXPECT_EQ(Caption("Text_NO"), TP::Get(TID::g_cancel));
                EXPECT_EQ(Caption("Text_YES"), TP::Get(TID::ph_ok));
                // By the time the question is asked, the home is already back behind it.
                EXPECT_TRUE(homePanel->activeSelf());
                // A question that should not have come is answered too, so the run can finish and
                // the count of questions reports it.
                Answer(c.button ? c.button : "Button_YES");
            }
            return answer.has_value();
        });
        EXPECT_EQ(answer, std::optional<std::string>(kNext));
        EXPECT_EQ(questions, c.button ? 1 : 0);
        EXPECT_EQ(SettingsSaves::TIPS_ENABLE(), c.enabledAfter);
        EXPECT_EQ(SoundManager::m_nowPlayngBGM, SoundManager::BGM_KIND::MAIN);
    }
}

TEST_F(UpdateShow, AHamsterWithoutSexChoosesOneAndTheHamsterIsBuiltAgain) {
    // The choice runs on the tutorial screen with the staff's lines, as in the program.
    AddTemplate("tutorialUI");
    Create<UITutoControl>("UITutoControl");
    engine::Node::Create("StaffSay", root)->AddComponent<TutoFlow_StaffSay_Control>();
    G::set_language(Lang::ENG);
    G::set_play_mode(PlayMode::PLAY);
    G::bleedchild = false;
    SetText(TID::update_cont_num, "1");
    Ready();
    // Removed after the screen was built, so the screen must look at the sex later, when the pages
    // have closed. The tips are off as well, yet no tips question may appear: the sex choice takes
    // its place.
    G::pp()->set_sex(Sex::none);
    SettingsSaves::set_TIPS_ENABLE(false);
    homePanel->SetActive(true);
    Open();
    Tap(kNext);
    TutorialPlayer player;
    // The player presses what the tutorial waits for and picks this button when asked for the sex,
    // which is why FEMALE is expected at the end.
    player.sex = "Button_GenderFemale";
    player.press = [this](engine::Node* panel, const std::string& button) { Press(panel, button); };
    std::vector<std::string> spoken;
    bool asked = false;
    RunUntil([&] {
        // Remembers that the choice was requested, since the request may be gone again by the time
        // the run ends.
        asked = asked || static_cast<bool>(gender->m_reqcb);
        const TutoFlow_StaffSay_Control* say = TutoFlow_StaffSay_Control::V;
        // A line stays up for many frames, so it is recorded only when it differs from the last
        // one. The state is compared by name, and the check for null covers frames without a
        // speaker.
        if (say && std::string(say->m_curfunc.name) == "S_0030" && (spoken.empty() || spoken.back() != say->m_serif))
            spoken.push_back(say->m_serif);
        EXPECT_FALSE(OpenQuestion().has_value());
        player.Act();
        return answer.has_value();
    }, 2000);
    EXPECT_TRUE(asked);
    std::vector<TutorialItem> list;
    TutorialTextRead::setTutorialItem(list);
    // The three lines must be spoken once each and in this order: items 131, 132 and 133 of the
    // tutorial's list.
    const std::vector<std::string> lines = {TutorialTextRead::ItemAt(list, 131).text, TutorialTextRead::ItemAt(list, 132).text,
                                            TutorialTextRead::ItemAt(list, 133).text};
    EXPECT_EQ(spoken, lines);
    EXPECT_EQ(answer, std::optional<std::string>(kNext));
    EXPECT_EQ(G::pp()->sex(), Sex::FEMALE);
    // Unlike a plain closing, this one asks for the hamster object to be destroyed and leaves the
    // home hidden and the view covered, so the change is not seen.
    EXPECT_EQ(G::sig_destroy, DestroyMode::destroy_hamobj);
    EXPECT_FALSE(homePanel->activeSelf());
    EXPECT_EQ(Fade::Alpha(), 1.0f);
    EXPECT_FALSE(SettingsSaves::TIPS_ENABLE());
    EXPECT_EQ(SoundManager::m_nowPlayngBGM, SoundManager::BGM_KIND::MAIN);
}

// ---- The gifts.

namespace {

class Gifts : public UpdateShow {
protected:
    void SetUp() override {
        UpdateShow::SetUp();
        // A fixed clock makes the expected dates exact; it is set before the screen is built.
        DateTime::SetNowOverride(kNow);
        Ready();
    }
    // Runs a gift until it reports done, closing its message windows; their texts in order.
    std::vector<std::string> RunGift(const std::function<void()>& start, const std::function<bool()>& done) {
        std::vector<std::string> texts;
        start();
        for (int i = 0; i < 600 && !done(); ++i) {
            Step();
            if (auto m = OpenMessage()) {
                texts.push_back(*m);
                CloseMessage();
            }
        }
        EXPECT_TRUE(done());
        return texts;
    }
    std::vector<std::string> Apology() {
        return RunGift([this] { screen->give_v503apologize_start(); }, [this] { return screen->give_v503apologize_done(); });
    }
    std::vector<std::string> Anniversary() {
        return RunGift([this] { screen->give_ticket_for_oneyearaniv_start(); },
                       [this] { return screen->give_ticket_for_oneyearaniv_done(); });
    }
    static inline const DateTime kNow = DateTime(2024, 5, 2, 10, 0, 0, DateTimeKind::Utc);
};

}  // namespace

TEST_F(Gifts, TheApologyGivesItsCoinsOnce) {
    G::pp()->set_coin(100);
    EXPECT_EQ(Apology(), std::vector<std::string>{TP::Get(TID::update_v503)});
    // 100 coins plus a gift of 5000. The flag set along with it makes the second call below finish
    // without a window or more coins.
    EXPECT_EQ(G::pp()->coin(), 5100);
    EXPECT_TRUE(SettingsSaves::V503APOLOGIZE());
    EXPECT_EQ(Fade::Alpha(), 1.0f);
    EXPECT_TRUE(Apology().empty());
    EXPECT_EQ(G::pp()->coin(), 5100);
}

TEST_F(Gifts, TheApologyGivesTwoAdFreeDaysFromTheLaterOfNowAndTheDateSet) {
    // limit is the ad-free date before the gift, or unset; after is the date expected.
    struct Case {
        const char* name;
        std::optional<DateTime> limit;
        DateTime after;
    };
    const std::vector<Case> cases = {
        {"5 days ahead", kNow.AddDays(5), kNow.AddDays(7)},
        {"in the past", kNow.AddDays(-3), kNow.AddDays(2)},
        {"unset", std::nullopt, kNow.AddDays(2)},
    };
    // Two days are added to whichever is later: a limit 5 days ahead becomes 7, while one 3 days
    // past counts from now and becomes 2, not -1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag from the pass before would stop the apology, so it is removed each time.
        PlayerPrefsUtil::DeleteKey(SettingsSaves::V503APOLOGIZE_KEY);
        if (c.limit)
            SettingsSaves::set_ADVERTIZEMENTLIMIT(*c.limit);
        else
            PlayerPrefsUtil::DeleteKey(SettingsSaves::ADVERTIZEMENTLIMIT_KEY);
        Apology();
        EXPECT_EQ(SettingsSaves::ADVERTIZEMENTLIMIT(), c.after);
    }
}

TEST_F(Gifts, TheApologyForgivesLostClosenessOfBothRecords) {
    G::pp()->set_animal_type(AnimalType::HAMSTER);
    // A second animal, held only in the list, with a negative closeness and a time stamp 30 days
    // old. It shows that the apology reaches further than the animal being played.
    auto other = std::make_shared<PPList::Item>();
    other->animalType = AnimalType::JUNGARIAN;
    other->playMode = PlayMode::PLAY;
    other->closeness = -700;
    other->LATESTTIMESTAMP = kNow.AddDays(-30);
    G::pplist = std::vector<std::shared_ptr<PPList::Item>>{std::make_shared<PPList::Item>(), other};
    G::pp()->set_closeness(-500);
    SettingsSaves::set_LATESTTIMESTAMP(kNow.AddDays(-30));
    Apology();
    // Both negative values, -500 and -700, are raised to 0, and both time stamps move from 30 days
    // ago to the present.
    EXPECT_EQ(G::pp()->closeness(), 0);
    EXPECT_EQ(other->closeness, 0);
    EXPECT_EQ(SettingsSaves::LATESTTIMESTAMP(), GameTime::now());
    EXPECT_EQ(other->LATESTTIMESTAMP, GameTime::now());

    // A closeness above zero stays as it was.
    PlayerPrefsUtil::DeleteKey(SettingsSaves::V503APOLOGIZE_KEY);
    G::pp()->set_closeness(300);
    other->closeness = 40;
    Apology();
    EXPECT_EQ(G::pp()->closeness(), 300);
    EXPECT_EQ(other->closeness, 40);
}

TEST_F(Gifts, TheAnniversaryGivesTwentyTicketsOnceAndShowsTheCounts) {
    G::pp()->set_ticket(3);
    // Unset, the flag reads as given: nothing to give.
    EXPECT_TRUE(Anniversary().empty());
    EXPECT_EQ(G::pp()->ticket(), 3);
    // The gift is offered only when the flag is stored as false, so the test has to store that
    // itself.
    SettingsSaves::set_ANIVERSARY_ONE_YEAR(false);
    const std::vector<std::string> texts = Anniversary();
    EXPECT_EQ(texts, (std::vector<std::string>{TP::Get(TID::update_aniv1), TP::Get(TID::hs_exchange) + "\u3000" "3\u219223"}));
    EXPECT_EQ(G::pp()->ticket(), 23);
    EXPECT_TRUE(SettingsSaves::ANIVERSARY_ONE_YEAR());
    EXPECT_EQ(Fade::Alpha(), 1.0f);
    EXPECT_TRUE(Anniversary().empty());
    EXPECT_EQ(G::pp()->ticket(), 23);
}
