// The matching screen's direct matching in the whole program: a pasted partner code confirmed,
// both coats fetched, the matching scene, the birth record, the birth screen and the signal back
// to the game's start; and a partner coat that cannot be fetched, which records nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/TP.h"
#include "engine/Clipboard.h"
#include "family/UICafeControl.h"
#include "family/UIMatchingControl.h"
#include "model/GameTime.h"
#include "model/LogicUtil.h"
#include "model/PP.h"
#include "stage/RemoteSkin.h"
#include "tests/family/ReadySceneWorld.h"

namespace {

class DirectMatching : public ReadySceneWorld {
protected:
    void TearDown() override {
        G::sig_destroy = DestroyMode::none;
        RemoteSkin::m_lines.reset();
        ReadySceneWorld::TearDown();
    }
    // The program in its home loop with a male hamster close enough to the player, and the screen.
    bool BootWithScreen() {
        return BootToHome([] {
                   G::pp()->set_sex(Sex::MALE);
                   G::pp()->set_closenessLevel(12);
               }) &&
               MakeScreen();
    }
    // The screen made as a caller makes it, at rest waiting for its kick.
    bool MakeScreen() {
        UICmnEventMachine* host = UIUtil::Create("UIMatchingControl", [] {});
        if (!host) return false;
        host->Kick();
        screen = dynamic_cast<UIMatchingControl*>(host->m_statemachine);
        return screen && RunUntil([this] { return screen->GetStateName() == "S_WAIT_KICK"; }, 30);
    }
    bool RunToScreen(const std::string& state, int maxFrames = 900) {
        return RunUntil([&] { return screen->GetStateName() == state; }, maxFrames);
    }
    void Tap(StateManager* sm, const std::string& button) {
        UIUtil::PushEvent_BUTTON(sm, button, std::nullopt);
        Step(3);
    }
    // A partner's code in its text form, written by this screen for a hamster of that breed and
    // skin: a female "Kinako".
    std::string PartnerText(HAMSTERTYPE breed, const std::string& skin) {
        PP* pp = G::pp();
        const std::string name = pp->name(), ownSkin = pp->ham_skin();
        const Sex sex = pp->sex();
        const HAMSTERTYPE type = pp->ham_type();
        pp->set_name("Kinako");
        pp->set_sex(Sex::FEMALE);
        pp->set_ham_type(breed);
        pp->set_ham_skin(skin);
        const std::string code = screen->qrstring().value_or("");
        pp->set_name(name);
        pp->set_sex(sex);
        pp->set_ham_type(type);
        pp->set_ham_skin(ownSkin);
        return UICafeControl::encode_qrtext_for_display_work(code);
    }
    // Opens the direct matching, types the text in and confirms the pair.
    bool TypeAndConfirm(const std::string& text) {
        screen->m_mode = UIMatchingControl::MODE::none;
        screen->Kick([this](const std::string&) { ++closed; });
        if (!RunToScreen("S_SHOW_SELECT")) return false;
        Tap(screen, "Button_InputData");
        if (!RunToScreen("S_SHOW_INPUTDATADLG")) return false;
        engine::Clipboard::SetText(text);
        Tap(screen, "Button_Cancel");
        if (!RunToScreen("S_SHOW_INPUTDATADLG")) return false;
        Tap(screen, "Button_OK");
        if (!RunToScreen("S_SHOW_SCANDLG")) return false;
        Step(2);
        Tap(screen, "Button_YES");
        return true;
    }

    UIMatchingControl* screen = nullptr;
    int closed = 0;
};

}  // namespace

TEST_F(DirectMatching, AConfirmedPairWhoseCoatsLoadAlwaysRecordsABirthAndGoesBackToTheStart) {
    ASSERT_TRUE(BootWithScreen()) << FlowState();
    PP* pp = G::pp();
    pp->set_cur_koham_parent_male("Grandpa");
    pp->set_cur_koham_parent_female("Grandma");
    const int births = pp->num_of_birth();
    // The baby's coat is chosen before the record is written, from the partner record the
    // family holds: a tricolour mother and a golden father, whose coat set holds the calico and a
    // special coat.
    pp->set_cur_koham_spous(
        LogicUtil::Make_spose_info(HAMSTERTYPE::TRICOLOR, Sex::FEMALE, DateTime(2025, 1, 1), "", "Mie"));
    ASSERT_TRUE(TypeAndConfirm(PartnerText(HAMSTERTYPE::TRICOLOR, "")));
    ASSERT_TRUE(RunToScreen("S_CALL_MATCHING_EVENT", 600)) << screen->GetStateName() << " " << screen->m_matching_err;
    EXPECT_EQ(G::spouse_skin, std::optional<std::string>("hd_ham_gold-g")) << "the partner's coat by its breed";
    ASSERT_TRUE(screen->m_spouse_tex);
    EXPECT_EQ(Matching()->m_spouse_tex, screen->m_spouse_tex);
    EXPECT_TRUE(pp->cur_koham_skin() == "ag_calico" || pp->cur_koham_skin() == "gt_t0008")
        << "the baby's coat from the pair's set: " << pp->cur_koham_skin();
    ASSERT_TRUE(RunToScreen("S_BIRTH_EVENT", 900)) << screen->GetStateName();
    const DateTime recorded = GameTime::now();
    EXPECT_EQ(pp->num_of_birth(), births + 1);
    EXPECT_EQ(pp->cur_koham_form(), KohamForm::baby);
    EXPECT_EQ(pp->cur_koham_name(), "unknown");
    EXPECT_LE((recorded - pp->cur_koham_date()).TotalSeconds(), 2.0);
    EXPECT_EQ(pp->cur_koham_childdate(), DateTime::MinValue());
    EXPECT_FALSE(pp->cur_koham_adultceremony_postphone());
    EXPECT_EQ(pp->cur_koham_spous(), G::Make_spouse_record_info());
    EXPECT_EQ(pp->cur_koham_parent_male(), "Grandpa") << "the parents' names are not written";
    EXPECT_EQ(pp->cur_koham_parent_female(), "Grandma");
    EXPECT_FALSE(screen->m_panel->activeSelf());
    // The birth screen shows the baby; the player declines the details.
    ASSERT_TRUE(RunUntil([this] { return Birth()->GetStateName() == "S_WAIT_EVENT2"; }, 900));
    EXPECT_EQ(G::sig_destroy, DestroyMode::none) << "not before the birth screen is done";
    for (int i = 0; i < 8 && Birth()->GetStateName() != "S_WAIT_EVENT"; ++i) Tap(Birth(), "Button_TapTranslate");
    ASSERT_TRUE(RunUntil([this] { return Birth()->GetStateName() == "S_WAIT_EVENT"; }, 60));
    Tap(Birth(), "Button_NO");
    ASSERT_TRUE(RunToScreen("S_WAIT_KICK", 900)) << screen->GetStateName();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(G::sig_destroy, DestroyMode::backto_game_start);
    EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{});
}

TEST_F(DirectMatching, APartnerCoatThatCannotBeFetchedRefusesThePairAndRecordsNothing) {
    ASSERT_TRUE(BootWithScreen()) << FlowState();
    PP* pp = G::pp();
    const int births = pp->num_of_birth();
    const std::string babyCoat = pp->cur_koham_skin();
    ASSERT_TRUE(TypeAndConfirm(PartnerText(HAMSTERTYPE::NONE, "no_such_skin")));
    ASSERT_TRUE(RunToScreen("S_SHOWERROR", 600)) << screen->GetStateName();
    EXPECT_EQ(screen->m_matching_err, TP::Get(TID::qr_matcherr3));
    EXPECT_EQ(G::spouse_skin, std::optional<std::string>("no_such_skin")) << "a partner without a breed keeps its skin";
    Step(5);
    StateManager* msg = MainEventMachine::GetStateManager("UIMsgwinControl");
    ASSERT_NE(msg, nullptr);
    Tap(msg, "Button_WindowClose");
    ASSERT_TRUE(RunToScreen("S_WAIT_KICK", 120)) << screen->GetStateName();
    EXPECT_EQ(pp->num_of_birth(), births);
    EXPECT_EQ(pp->cur_koham_skin(), babyCoat);
    EXPECT_EQ(G::sig_destroy, DestroyMode::none);
}

TEST_F(DirectMatching, ABabyCoatThatCannotBeFetchedPutsTheEarlierCoatNameBack) {
    ASSERT_TRUE(BootWithScreen()) << FlowState();
    PP* pp = G::pp();
    pp->set_cur_koham_skin("ag_calico");
    pp->set_cur_koham_spous(
        LogicUtil::Make_spose_info(HAMSTERTYPE::TRICOLOR, Sex::FEMALE, DateTime(2025, 1, 1), "", "Mie"));
    const int births = pp->num_of_birth();
    // The partner's coat is there; the pair's only coat is not.
    RemoteSkin::m_lines = std::vector<std::string>{"skin/standard/hd_ham_gold-g.png", "skin/standard/ag_missing.png"};
    ASSERT_TRUE(TypeAndConfirm(PartnerText(HAMSTERTYPE::TRICOLOR, "")));
    ASSERT_TRUE(RunToScreen("S_SHOWERROR", 600)) << screen->GetStateName();
    EXPECT_EQ(screen->m_matching_err, TP::Get(TID::qr_matcherr3));
    EXPECT_TRUE(screen->m_spouse_tex) << "the partner's coat came";
    EXPECT_EQ(pp->cur_koham_skin(), "ag_calico") << "no birth: the present baby keeps its coat's name";
    EXPECT_EQ(pp->num_of_birth(), births);
}
