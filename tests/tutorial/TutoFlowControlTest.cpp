// The first run's part one as the session flow requests it and a player answers it: the
// machine's requests and switch roads, the title, the opening lines, the terms, the restore
// offer, the pet-hotel pickup and the adoption by kind, sex and name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/AnimalType.h"
#include "data/AnimalTypeUtil.h"
#include "data/SettingIni.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "family/PetHotel2Control.h"
#include "framework/Fade.h"
#include "framework/SoundManager.h"
#include "framework/UIUtil.h"
#include "model/PP.h"
#include "model/PPList.h"
#include "model/SettingsSaves.h"
#include "screens/UIOptionControl.h"
#include "services/CloudSave2MainControl.h"
#include "session/UITitle2Control.h"
#include "tests/tutorial/FirstRunWorld.h"
#include "tutorial/UITutoControl.h"

namespace {

// Plays part one of the first run in a simulated session and checks what the tutorial machine did.
// A test calls StartFirstRun, sets up stored values or the scripted player's answers, and runs
// frames until the machine enters a named state or calls back. It then compares the recorded
// states, spoken lines and saves with the expected ones, often by frame number. Where a test must
// choose the moment of a press itself, it sets player.answerScreen to false and uses
// PressWhenAsked. Table tests call TearDown and SetUp after each case, so every case starts in a
// new world.
class FirstRun : public FirstRunWorld {
protected:
    UITutoControl* Screen() const { return UITutoControl::V; }
    // Gives null both when there is no tutorial screen and when no node has the name; the helpers
    // below turn that into false, null or "(none)".
    engine::Node* TutoNode(const std::string& name) const {
        return Screen() ? HierarchyUtility::FindGameObject(Screen()->m_panel.get(), name) : nullptr;
    }
    bool Shown(const std::string& name) const {
        engine::Node* n = TutoNode(name);
        return n && n->activeInHierarchy();
    }
    std::string SpriteOf(const std::string& name) const {
        engine::Node* n = TutoNode(name);
        auto* image = n ? n->GetComponent<engine::Image>() : nullptr;
        // The placeholder keeps an absent image apart from an empty sprite name and reads clearly
        // in a failed comparison.
        return image ? image->spriteName() : "(none)";
    }
    std::vector<std::string> IconSprites() const {
        std::vector<std::string> out;
        for (const char* n : {"Image_HamTypeIcon01", "Image_HamTypeIcon02", "Image_HamTypeIcon03", "Image_HamTypeIcon04"})
            out.push_back(SpriteOf(n));
        return out;
    }
    std::string TextOf(const std::string& name) const {
        engine::Node* n = TutoNode(name);
        auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "(none)";
    }
    // False also when the button is not found, so a check for a greyed button means more beside
    // one that sees it enabled.
    bool OkEnabled() const {
        engine::Node* n = TutoNode("Button_NamingOK");
        auto* b = n ? n->GetComponent<engine::Button>() : nullptr;
        return b && b->interactable;
    }
    engine::InputField* NameField() const {
        engine::Node* n = TutoNode(TutoFlowControl::kNameField);
        return n ? n->GetComponent<engine::InputField>() : nullptr;
    }
    // Presses one button on the tutorial screen once it waits for a press, and lets the screen
    // take it; the frame of the press.
    int PressWhenAsked(const std::string& button) {
        const bool asked = PlayUntil([&] { return Screen()->GetStateName() == "S_WAIT_EVENT"; }, 300);
        EXPECT_TRUE(asked) << button;
        EXPECT_TRUE(TutorialPlayer::Press(Screen()->m_panel.get(), button)) << button;
        // Taken before the wait below, so that a state the machine enters during that wait still
        // counts as coming after the press.
        const int at = frame;
        // Waits for the screen to leave S_WAIT_EVENT; otherwise a following call could find the
        // same wait still open and press into it.
        PlayUntil([&] { return Screen()->GetStateName() != "S_WAIT_EVENT"; }, 10);
        return at;
    }
    // Sends the text through the input layer instead of setting it, so the field itself decides
    // which characters it takes. A failed assertion here ends this helper, not the calling test.
    void TypeName(const std::string& text) {
        engine::InputField* field = NameField();
        ASSERT_NE(field, nullptr);
        field->ActivateInputField();
        engine::Input::Get().TypeText(text);
        Frame();
        Frame();
    }
    // The number of times the machine entered the state.
    int Entries(const std::string& s) const {
        return static_cast<int>(std::count_if(machineStates.begin(), machineStates.end(), [&](const auto& e) { return e.first == s; }));
    }
    // Leaves the djungarian type in PLAY and the hamster type current and in TUTORIAL. The play
    // mode is written on both sides of the switch back, so the order matters: each write must
    // follow the switch to its own type.
    static void OtherTypePlays() {
        AnimalTypeUtil::switchTo(AnimalType::JUNGARIAN);
        G::set_play_mode(PlayMode::PLAY);
        AnimalTypeUtil::switchTo(AnimalType::HAMSTER);
        G::set_play_mode(PlayMode::TUTORIAL);
    }
};

}  // namespace

// ---- The machine.

TEST_F(FirstRun, ASecondRequestDuringPartOneReplacesTheCallbackAndALaterRequestRunsAfresh) {
    StartFirstRun();
    ASSERT_TRUE(PlayToMachine("S_SAY1"));
    int newer = 0;
    // Overwrites the callback that the session flow had set, while the machine is already past the
    // title and speaking.
    Machine()->m_reqcb = [&newer] { ++newer; };
    ASSERT_TRUE(PlayToMachine("S_WAITREQ"));
    // The machine is back at its wait state; 60 idle frames show that the replacement counted as
    // the same request and starts no run of its own.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(newer, 1);
    EXPECT_EQ(MachineState(), "S_WAITREQ") << "no second run";
    EXPECT_EQ(State(), "S_TUTO_FLOW") << "the replaced callback is never called";
    EXPECT_EQ(Entries("S_0002"), 1);

    // A later request, in another language: the title again and the list read anew.
    G::set_language(Lang::JP);
    // Emptied so that front() is the first line of the second run, not of the first.
    spoken.clear();
    int later = 0;
    Machine()->m_reqcb = [&later] { ++later; };
    ASSERT_TRUE(PlayToMachine("S_TITLE3", 10));
    ASSERT_TRUE(PlayToMachine("S_SAY2", 600));
    EXPECT_EQ(Entries("S_0002"), 2);
    ASSERT_FALSE(spoken.empty());
    EXPECT_EQ(spoken.front(), LineText(0));
    // Two empty strings would also compare equal above, so the line must have text for that check
    // to mean anything.
    EXPECT_NE(LineText(0), "");
}

TEST_F(FirstRun, TheSkipSwitchEndsPartOneAfterTheTitleOnlyOnAFirstProgress) {
    struct Case {
        TutorialProgress progress;
        bool skips;
    };
    // The same switch is on in both cases; only the progress differs. FIRST calls back right after
    // the title, while HOWTOPLAY goes on to S_0028 without passing S_REQCB1.
    for (const Case& c : {Case{TutorialProgress::FIRST, true}, Case{TutorialProgress::HOWTOPLAY, false}}) {
        SCOPED_TRACE(static_cast<int>(c.progress));
        TutoFlowControl::s_skip_op1 = true;
        StartFirstRun();
        Machine()->set_tuto_prgs(c.progress);
        if (c.skips) {
            ASSERT_TRUE(PlayToCallback(600)) << MachineState();
            EXPECT_TRUE(MachineVisited("S_0019")) << "the title was shown";
            EXPECT_FALSE(MachineVisited("S_0028"));
            EXPECT_EQ(G::play_mode(), PlayMode::TUTORIAL);
            Frame();
            EXPECT_EQ(MachineState(), "S_WAITREQ1");
        } else {
            ASSERT_TRUE(PlayToMachine("S_0028", 600));
            EXPECT_FALSE(MachineVisited("S_REQCB1"));
        }
        // The framework runs SetUp and TearDown once per test, so the loop rebuilds the world
        // itself. It ends on SetUp because the framework's own TearDown still follows.
        TearDown();
        SetUp();
    }
}

// With this switch the machine reaches the callback without entering S_TUTORIAL_END2, and the mode
// stays TUTORIAL; the full adoption test below, without the switch, ends in PLAY.
TEST_F(FirstRun, TheNoPlaySwitchKeepsTheTutorialPlayModeAtTheCallback) {
    TutoFlowControl::s_noplay = true;
    StartFirstRun();
    ASSERT_TRUE(PlayToCallback()) << MachineState();
    EXPECT_TRUE(MachineVisited("S_SAY61")) << "the adoption ran to its end";
    EXPECT_FALSE(MachineVisited("S_TUTORIAL_END2"));
    EXPECT_EQ(G::play_mode(), PlayMode::TUTORIAL);
}

// ---- Title and opening.

TEST_F(FirstRun, TheTitleShowsTwoSecondsThenFadesAndLineZeroFadesInAlreadyWritten) {
    StartFirstRun();
    ASSERT_TRUE(PlayToMachine("S_TITLE3", 20));
    Frame();
    EXPECT_EQ(SoundManager::m_nowPlayngBGM, SoundManager::BGM_KIND::TITLE);
    ASSERT_TRUE(SoundManager::m_BGMComp.get());
    EXPECT_TRUE(SoundManager::m_BGMComp->loop);
    EXPECT_FLOAT_EQ(SoundManager::m_BGMPlayVolume, 0.5f);
    UITitle2Control* title = Flow()->m_uititle2sm();
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(PlayToMachine("S_0015", 5));
    EXPECT_TRUE(title->m_panel->activeSelf());
    // The nodes must exist and yet be inactive in the hierarchy: during part one the title is a
    // picture to look at, with nothing to press.
    for (const char* b : {"Button_Start", "Button_TitleOption"}) {
        engine::Node* n = HierarchyUtility::FindGameObject(title->m_panel.get(), b);
        EXPECT_TRUE(n && !n->activeInHierarchy()) << b;
    }
    engine::Node* logo = HierarchyUtility::FindGameObject(title->m_panel.get(), "Image_TitleLogo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->GetComponent<engine::Image>()->spriteName(), UITitle2Control::TitleSprite(Lang::ENG));

    // The times are differences between recorded state entries. The expected values fit 30 frames
    // a second plus one frame for the change of state: 2 s gives 61 and 1 s gives 31, each with 2
    // frames of tolerance.
    const int fadeInStart = *MachineFrame("S_0013");
    ASSERT_TRUE(PlayToMachine("S_0115", 400));
    const int fadeOut = *MachineFrame("S_0017");
    const int covered = *MachineFrame("S_0018");
    EXPECT_NEAR(fadeOut - fadeInStart, 61, 2) << "2 s from the fade-in start";
    EXPECT_NEAR(covered - fadeOut, 31, 2) << "a 1-s fade out";
    EXPECT_NEAR(*MachineFrame("S_0019") - covered, 31, 2) << "1 s covered";
    EXPECT_FALSE(title->m_panel->activeSelf());
    // Line 0 is in the window before its fade begins.
    EXPECT_EQ(Fade::Alpha(), 1.0f);
    EXPECT_EQ(TutoFlow_StaffSay_Control::V->m_serif, LineText(0));
    EXPECT_TRUE(Shown("Image_TutorialWindowTap"));
    EXPECT_EQ(TextOf("Text_TutorialWindow"), LineText(0));
    ASSERT_TRUE(PlayToMachine("S_SAY1", 40));
    EXPECT_EQ(Fade::Alpha(), 0.0f);
}

// ---- Terms of use.

TEST_F(FirstRun, TheTermsShowOnlyWhenTheStoredDateIsNotTheCurrentOne) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        std::vector<int> lines;
        bool panel;
        int saves;
    };
    const Case cases[] = {
        {"accepted", SettingIni::eula_tos_date_get(), {0, 1, 2, 3}, false, 0},
        {"another date", std::string("2001-01-01"), {0, 1, 2, 3, 4}, true, 1},
        {"none", std::nullopt, {0, 1, 2, 3, 4}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartFirstRun();
        SettingsSaves::set_EULA_TOS_DATE(c.stored);
        bool panelSeen = false;
        ASSERT_TRUE(PlayUntil([&] {
            // Remembers a sighting from any frame, because the panel may be gone again by the time
            // S_0034 is reached.
            panelSeen = panelSeen || Shown("Image_AgreeBG");
            return MachineState() == "S_0034";
        }, 2000)) << MachineState();
        EXPECT_EQ(Spoken(), c.lines);
        EXPECT_EQ(panelSeen, c.panel);
        // Fatal on purpose: the next line reads saves[0], which must not happen when the count is
        // wrong.
        ASSERT_EQ(static_cast<int>(saves.size()), c.saves);
        if (c.saves) EXPECT_EQ(saves[0].first, "S_CONFIRMED");
        EXPECT_EQ(SettingsSaves::EULA_TOS_DATE(), SettingIni::eula_tos_date_get());
        TearDown();
        SetUp();
    }
}

TEST_F(FirstRun, DecliningTheTermsDarkensTheScreenAndBringsThePanelBackUntilAccepted) {
    StartFirstRun();
    SettingsSaves::set_EULA_TOS_DATE(std::string("2001-01-01"));
    // Two refusals are scripted, so the panel is shown three times: once at first and once after
    // each refusal. The third showing is accepted.
    player.presses = {"Button_AgreeNO", "Button_AgreeNO"};
    std::vector<std::pair<int, float>> cover;
    ASSERT_TRUE(PlayUntil([&] {
        // Keeps the cover's alpha for each frame, since the fades can only be judged afterwards,
        // once the frame of each refusal is known.
        cover.emplace_back(frame, Fade::Alpha());
        return MachineState() == "S_0034";
    }, 3000)) << MachineState();
    EXPECT_EQ(Entries("S_0066"), 2);
    EXPECT_EQ(Entries("S_0036"), 3) << "the panel faded in three times";
    // Pairs each refusal with the next fade-in of the panel. The first search starts from -1, and
    // the second starts after the first refusal so that it does not find the same entry again.
    // With a refusal at frame 100, the cover is full at 131 and the panel returns near 162.
    for (int after = -1, i = 0; i < 2; ++i) {
        const int no = *MachineFrame("S_0066", after);
        const int back = *MachineFrame("S_0036", no);
        EXPECT_NEAR(back - no, 62, 2) << "2 s from the fade out's start";
        for (const auto& [f, a] : cover)
            if (f == no + 31) EXPECT_EQ(a, 1.0f) << "a 1-s fade out";
        after = no;
    }
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].first, "S_CONFIRMED");
    EXPECT_EQ(Entries("S_CONFIRMED"), 1);
}

TEST_F(FirstRun, TheTermsDocumentShowsInTheOptionsViewerAndItsExitBringsThePanelBack) {
    StartFirstRun();
    SettingsSaves::set_EULA_TOS_DATE(std::nullopt);
    player.presses = {"Button_AgreeShow"};
    ASSERT_TRUE(PlayToMachine("S_0125")) << MachineState();
    Frame();
    UIOptionControl* options = Flow()->m_uioptionsm();
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(Screen()->m_panel->activeSelf()) << "the tutorial screen is hidden";
    EXPECT_TRUE(options->m_panel->activeSelf());
    EXPECT_TRUE(options->isTuto);
    const auto doc = engine::Engine::Current().resources().LoadText("eula/eng_TermsOfService01.txt");
    ASSERT_TRUE(doc.has_value());
    ASSERT_FALSE(options->textlist.empty());
    EXPECT_EQ(options->textlist[0], *doc);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(MachineState(), "S_0125") << "the document is read as long as the player likes";
    // The press goes to the options screen's own machine, because the tutorial screen is hidden
    // while the document is open.
    UIUtil::PushEvent_BUTTON(options, "Button_Exit", std::nullopt);
    ASSERT_TRUE(PlayToMachine("S_KICKUI1", 200)) << MachineState();
    EXPECT_FALSE(options->m_panel->activeSelf());
    engine::Node* viewer = HierarchyUtility::FindGameObject(options->m_panel.get(), UIOptionControl::VIEWER);
    // Checks the viewer node itself: a hidden panel would make it invisible even if it had been
    // left open, ready to appear with the next use of the options.
    EXPECT_TRUE(viewer && !viewer->activeSelf());
    EXPECT_TRUE(Screen()->m_panel->activeSelf());
    EXPECT_TRUE(Shown("Image_AgreeBG"));
    EXPECT_TRUE(saves.empty());
}

TEST_F(FirstRun, AnotherButtonAtTheTermsPanelWaitsForTheNext) {
    StartFirstRun();
    SettingsSaves::set_EULA_TOS_DATE(std::nullopt);
    // The scripted player would otherwise answer the panel before the unrelated button could be
    // pressed.
    player.answerScreen = false;
    ASSERT_TRUE(PlayToMachine("S_KICKUI1")) << MachineState();
    PressWhenAsked("Button_TutorialTextNext");
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(MachineState(), "S_KICKUI1");
    EXPECT_FALSE(MachineVisited("S_CONFIRMED"));
    PressWhenAsked("Button_AgreeYES");
    ASSERT_TRUE(PlayToMachine("S_0034", 100));
}

// ---- The restore offer.

TEST_F(FirstRun, TheRestoreOfferIsMadeWhileNoOtherTypePlaysUntilDeclinedOrRestored) {
    struct Case {
        const char* name;
        bool otherPlays;
        std::vector<std::string> answers;  // the player's answers at the question, in turn
        int answer;                         // a result the backup ends with instead (3: restored)
        int questions;
        int offers;
        bool adopts;
    };
    // Failed: yes to the offer, on through the three warnings, "Button_NO" (the restore caption)
    // at the last question; the store has no backup, so the restore fails and is offered again.
    const std::vector<std::string> failThenDecline = {"Button_YES", "Button_YES", "Button_YES",
                                                      "Button_YES", "Button_NO",  "Button_NO"};
    // In the last case the first offer takes five answers, one for the offer, three for the
    // warnings and one for the last question. The restore fails, a second offer follows and the
    // sixth answer declines it, which gives 6 questions and 2 offers.
    const Case cases[] = {
        {"the other type plays", true, {}, 0, 0, 0, true},
        {"restored", false, {}, CloudSave2MainControl::ERR_DONE, 0, 1, false},
        {"declined", false, {"Button_NO"}, 0, 1, 1, true},
        {"failed, then declined", false, failThenDecline, 0, 6, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartFirstRun();
        if (c.otherPlays) OtherTypePlays();
        CloudSave2MainControl* cloud = CloudSave2MainControl::V;
        ASSERT_NE(cloud, nullptr);
        // A preset result ends the request without asking the player, so the restored case counts
        // one offer and no questions. 0 leaves the normal dialog in place.
        if (c.answer != 0) cloud->m_answer = c.answer;
        if (!c.answers.empty()) player.restore = c.answers[0];
        int questions = 0;
        int requests = 0;
        bool wasPending = false;
        size_t seen = 0;
        const bool ended = PlayUntil([&] {
            // Counts every change of the request between set and cleared. One offer makes two
            // changes, hence the division by 2 in the check below.
            if (const bool pending = static_cast<bool>(cloud->m_reqcb); pending != wasPending) {
                wasPending = pending;
                ++requests;
                // A restore applies its save data before it calls back.
                if (pending && c.answer == CloudSave2MainControl::ERR_DONE) G::pp()->set_name("Restored");
            }
            // Each answer at the question, then the next answer for the next offer.
            for (; seen < player.acts.size(); ++seen)
                if (player.acts[seen] == "Button_YES" || player.acts[seen] == "Button_NO")
                    if (++questions < static_cast<int>(c.answers.size())) player.restore = c.answers[questions];
            // The two outcomes end in different places: an adoption is followed as far as S_0082,
            // while a restore skips the adoption and is over when the session flow leaves
            // S_TUTO_FLOW.
            return c.adopts ? MachineState() == "S_0082" : State() != "S_TUTO_FLOW";
        }, 4000);
        ASSERT_TRUE(ended) << MachineState();
        EXPECT_EQ(questions, c.questions);
        EXPECT_EQ(requests / 2, c.offers) << "one request per offer";
        EXPECT_EQ(MachineVisited("S_0043"), c.adopts);
        if (c.adopts) {
            const std::vector<int> spokenNow = Spoken();
            ASSERT_FALSE(spokenNow.empty());
            // At S_0082 the last five lines are 5 to 9, so the fifth from the end is the line that
            // opened the adoption, whatever was said during the offers.
            EXPECT_EQ(spokenNow[spokenNow.size() - 5], 5) << "line 5 opens the adoption";
        } else {
            EXPECT_EQ(G::play_mode(), PlayMode::PLAY);
            EXPECT_EQ(G::pp()->name(), "Restored") << "the restored values are untouched";
            EXPECT_TRUE(MachineVisited("S_SHORTCUT"));
        }
        TearDown();
        SetUp();
    }
}

// ---- The pet-hotel pickup (build switch).

TEST_F(FirstRun, ThePetHotelQuestionLeadsToTheOpeningOrTakesAHamsterBack) {
    // Two runs in one test: a no leads into the normal opening without asking the hotel for
    // anything, and a yes is asked again until a pet is returned.
    TutoFlowControl::s_pethotel = true;
    StartFirstRun();
    engine::Node* n = engine::Node::Create("PetHotel");
    n->MarkPersistent();
    PetHotel2Control* hotel = n->AddComponent<PetHotel2Control>();
    // First: no, the opening follows.
    player.petHotel = "Button_NO";
    ASSERT_TRUE(PlayToMachine("S_0115", 600)) << MachineState();
    EXPECT_TRUE(MachineVisited("S_ASK_GOTOPETHOTEL"));
    ASSERT_TRUE(PlayToMachine("S_SAY1", 60));
    EXPECT_EQ(hotel->m_returns, 0);
    TearDown();
    SetUp();

    TutoFlowControl::s_pethotel = true;
    StartFirstRun();
    n = engine::Node::Create("PetHotel");
    n->MarkPersistent();
    hotel = n->AddComponent<PetHotel2Control>();
    hotel->m_answer = 0;  // nothing came back: asked again
    player.petHotel = "Button_YES";
    // The first yes must have used up the empty answer before the result is changed; changing it
    // earlier would lose the repeated question.
    ASSERT_TRUE(PlayUntil([&] { return hotel->m_returns == 1; }, 600)) << MachineState();
    hotel->m_answer = PetHotel2Control::STATUS_RETURNED;
    ASSERT_TRUE(PlayToMachine("S_0134", 300)) << MachineState();
    EXPECT_EQ(Entries("S_ASK_GOTOPETHOTEL"), 2);
    EXPECT_EQ(G::play_mode(), PlayMode::PLAY);
    const int fadeStart = frame;
    ASSERT_TRUE(PlayToMachine("S_END2", 30));
    // At 30 frames a second 0.25 s is 7.5 frames, so the cover is complete on the eighth.
    EXPECT_NEAR(frame - fadeStart, 8, 1) << "a 0.25-s fade out";
    EXPECT_EQ(Fade::Alpha(), 1.0f);
    ASSERT_TRUE(PlayToCallback(5));
    // This flag tells a pickup from an adoption, which leaves it false. Neither the opening nor
    // the terms were entered on this road.
    EXPECT_TRUE(Machine()->m_pet_backed);
    EXPECT_FALSE(MachineVisited("S_SAY1"));
    EXPECT_FALSE(MachineVisited("S_0035"));
    ASSERT_TRUE(PlayToMachine("S_WAITREQ", 5)) << "a later first run is served";
}

// ---- Adoption.

TEST_F(FirstRun, TheKindIconsGiveTheBreedsOfTheAnimalTypeShown) {
    struct Row {
        const char* button;
        const char* goldenPicture;
        const char* djanPicture;
    };
    const Row rows[] = {
        {"Button_HamTypeIcon1", "ham_golden", "djan_normal"},
        {"Button_HamTypeIcon2", "ham_kinkuma", "djan_white"},
        {"Button_HamTypeIcon3", "ham_albino", "djan_blue"},
        {"Button_HamTypeIcon4", "ham_panda", "djan_yellow"},
    };
    // Both breed arrays follow the order of rows, so index i means the same button in all three
    // tables.
    const HAMSTERTYPE golden[] = {HAMSTERTYPE::GOLDEN, HAMSTERTYPE::KINKUMA, HAMSTERTYPE::ALBINO, HAMSTERTYPE::PANDA};
    const HAMSTERTYPE djan[] = {HAMSTERTYPE::DJAN_NORMAL, HAMSTERTYPE::DJAN_WHITE, HAMSTERTYPE::DJAN_BLUE,
                                HAMSTERTYPE::DJAN_YELLOW};
    StartFirstRun();
    player.answerScreen = false;
    ASSERT_TRUE(PlayToMachine("S_KICKUI3", 4000)) << MachineState();
    // Each pass tries the four icons and then presses Button_ChangeHam, so the types go golden,
    // djungarian and back to golden, as the checks after the loop confirm.
    for (int type = 0; type < 2; ++type) {
        const bool isGolden = type == 0;
        SCOPED_TRACE(isGolden ? "golden" : "djungarian");
        std::vector<std::string> pictures;
        for (const Row& r : rows) pictures.push_back(isGolden ? r.goldenPicture : r.djanPicture);
        EXPECT_EQ(IconSprites(), pictures);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(rows[i].button);
            EXPECT_EQ(TutoFlowControl::BreedOf(rows[i].button, isGolden), isGolden ? golden[i] : djan[i]);
            // S_KICKUI3 and S_KICKUI4 are entered many times in this test, so only an entry later
            // than the press may count.
            ASSERT_TRUE(PlayToMachineAfter("S_KICKUI4", PressWhenAsked(rows[i].button)));
            EXPECT_TRUE(Shown("Image_TypeDecideBG"));
            EXPECT_EQ(SpriteOf("Image_TypeDecideIcon"), pictures[i]);
            // Refusing the choice returns to the icons, which lets one run try all of them without
            // fixing a breed.
            ASSERT_TRUE(PlayToMachineAfter("S_KICKUI3", PressWhenAsked("Button_TypeDecideNO")));
            EXPECT_FALSE(Shown("Image_TypeDecideBG"));
        }
        ASSERT_TRUE(PlayToMachineAfter("S_KICKUI3", PressWhenAsked("Button_ChangeHam")));
    }
    EXPECT_EQ(G::pp()->animal_type(), AnimalType::HAMSTER) << "switched twice: the first type again";
    EXPECT_EQ(IconSprites(), (std::vector<std::string>{"ham_golden", "ham_kinkuma", "ham_albino", "ham_panda"}));
}

TEST_F(FirstRun, TheBreedIsTheLastIconConfirmedAndGoesToTheRecordCurrentAtOk) {
    struct Case {
        const char* name;
        std::vector<std::string> presses;
        AnimalType type;
        HAMSTERTYPE breed;
    };
    // The first case confirms icon 3 after refusing icon 1, so ALBINO must win over GOLDEN. In the
    // second, icon 4 is pressed after one switch and has to give the djungarian breed, stored in
    // the record of that type.
    const Case cases[] = {
        {"choose again", {"Button_HamTypeIcon1", "Button_TypeDecideNO", "Button_HamTypeIcon3", "Button_TypeDecideOK"},
         AnimalType::HAMSTER, HAMSTERTYPE::ALBINO},
        {"switched once", {"Button_ChangeHam", "Button_HamTypeIcon4", "Button_TypeDecideOK"}, AnimalType::JUNGARIAN,
         HAMSTERTYPE::DJAN_YELLOW},
        {"switched twice", {"Button_ChangeHam", "Button_ChangeHam", "Button_HamTypeIcon2", "Button_TypeDecideOK"},
         AnimalType::HAMSTER, HAMSTERTYPE::KINKUMA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartFirstRun();
        player.answerScreen = false;
        ASSERT_TRUE(PlayToMachine("S_KICKUI3", 4000)) << MachineState();
        for (const std::string& b : c.presses) PressWhenAsked(b);
        ASSERT_TRUE(PlayToMachine("S_WAITGENDER", 100)) << MachineState();
        EXPECT_EQ(G::pp()->animal_type(), c.type);
        EXPECT_EQ(G::pp()->ham_type(), c.breed);
        TearDown();
        SetUp();
    }
}

TEST_F(FirstRun, TheAdoptionStoresBreedThenSexThenNameAndCallsBackAfterTheClosingLines) {
    StartFirstRun();
    player.kind = "Button_HamTypeIcon2";
    player.sex = "Button_GenderFemale";
    player.name = "Kurumi";
    ASSERT_TRUE(PlayToMachine("S_0043", 4000)) << MachineState();
    // Marks the counts where the adoption begins, so that the lines and saves of the opening and
    // the terms stay out of the comparison.
    const size_t linesBefore = spoken.size();
    const size_t savesBefore = saves.size();
    int breedAt = -1, sexAt = -1, nameAt = -1;
    size_t linesAtName = 0;
    ASSERT_TRUE(PlayUntil([&] {
        // Keeps the first frame at which each value is seen in the record. The strict comparisons
        // below therefore also fail if two values are stored in the same frame.
        if (breedAt < 0 && G::pp()->ham_type() == HAMSTERTYPE::KINKUMA) breedAt = frame;
        if (sexAt < 0 && G::pp()->sex() == Sex::FEMALE) sexAt = frame;
        if (nameAt < 0 && G::pp()->name() == "Kurumi") {
            nameAt = frame;
            linesAtName = spoken.size();
        }
        return MachineState() == "S_CB";
    }, 4000)) << MachineState();
    EXPECT_EQ(saves.size(), savesBefore) << "the session flow saves, after the callback";
    ASSERT_TRUE(PlayToCallback(3));
    EXPECT_GT(breedAt, 0);
    EXPECT_GT(sexAt, breedAt);
    EXPECT_GT(nameAt, sexAt);
    const std::vector<int> all = Spoken();
    // Cuts off the lines spoken since the mark: with 11 new lines these are the last 11 numbers of
    // the whole list.
    const std::vector<int> adoption(all.end() - static_cast<long>(spoken.size() - linesBefore), all.end());
    EXPECT_EQ(adoption, (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 12, 16, 38, 39}));
    EXPECT_EQ(spoken.size() - linesAtName, 4u) << "lines 12, 16, 38 and 39 come after the name";
    EXPECT_EQ(SoundManager::m_nowPlayngBGM, SoundManager::BGM_KIND::MAIN);
    EXPECT_EQ(G::play_mode(), PlayMode::PLAY);
    EXPECT_FALSE(Machine()->m_pet_backed);
}

TEST_F(FirstRun, TheNameIsAnyNonEmptyTextTheFieldTakes) {
    StartFirstRun();
    ASSERT_TRUE(PlayToMachine("S_0051", 4000)) << MachineState();
    // The scripted player has brought the run as far as the naming; from here the test types and
    // presses itself, or the player would fill in its own name.
    player.answerScreen = false;
    ASSERT_TRUE(PlayToMachine("S_INPUTNAME", 100));
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FALSE(OkEnabled()) << "greyed while empty";
    EXPECT_EQ(MachineState(), "S_INPUTNAME");

    TypeName("A");
    ASSERT_TRUE(PlayToMachine("S_KICKUI2", 5)) << "one character is taken";
    EXPECT_TRUE(OkEnabled());

    // Emptying the field takes the machine back from S_KICKUI2 to S_INPUTNAME, so the button
    // follows the current text and not the first character typed.
    NameField()->SetText("");
    ASSERT_TRUE(PlayToMachine("S_INPUTNAME", 5));
    EXPECT_FALSE(OkEnabled()) << "emptied: greyed again";

    // Eleven letters are typed and A to J remain: the field drops what goes beyond ten characters
    // and does not refuse the whole text.
    TypeName("ABCDEFGHIJK");
    EXPECT_EQ(NameField()->text(), "ABCDEFGHIJ") << "the eleventh character is not taken";
    NameField()->SetText("");
    ASSERT_TRUE(PlayToMachine("S_INPUTNAME", 5));

    // The spaces at both ends must survive into the record, as the name is stored untrimmed.
    TypeName(" Anna ");
    ASSERT_TRUE(PlayToMachine("S_KICKUI2", 5));
    PressWhenAsked("Button_NamingOK");
    ASSERT_TRUE(PlayToMachine("S_0055", 5));
    EXPECT_EQ(G::pp()->name(), " Anna ");
}
