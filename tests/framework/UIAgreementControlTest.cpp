/*
 * Runs the agreement window through its states: waiting for a kick, asking, and handling accept,
 * decline or read. Setting m_kickcb opens it; accepting stores the date of the terms and calls
 * back under a covered view, declining asks again, and reading hands over to the options screen's
 * viewer and returns. The tests step the world until a named state is reached, then check panels,
 * texts, the saved date and the fade. Ready has to come before Kick, because it builds the window
 * and brings it to S_WAIT_KICK.
 */
#include <string>
#include <vector>

#include "data/SettingIni.h"
#include "data/TP.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "framework/Fade.h"
#include "framework/UIAgreementControl.h"
#include "model/SettingsSaves.h"
#include "screens/UIOptionControl.h"
#include "tests/framework/UIWindowTestWorld.h"

namespace {

class AgreementWindow : public UIWindowTestWorld {
protected:
    void SetUp() override {
        UIWindowTestWorld::SetUp();
        Fade::Create();
        TP::CreateList();
        // The reading test depends on English: it expects the first words and the resource name of
        // the English terms.
        TP::Lang(Lang::ENG);
    }

    // The window (and, unless left out, the options screen) built and waiting.
    void Ready(bool withOptions = true) {
        AddTemplate("AgreementUI");
        w = Create<UIAgreementControl>("UIAgreementControl");
        if (withOptions) {
            AddTemplate("optionUI_CloudSave");
            opt = Create<UIOptionControl>("UIOptionControl");
        }
        Step(6);
        // A failed ASSERT returns from this helper only; the test that called it goes on.
        ASSERT_EQ(w->GetStateName(), "S_WAIT_KICK");
    }

    // Opens the window and steps until it waits for an answer.
    void Kick() {
        w->m_kickcb = [this](const std::string& name) {
            calls.push_back(name);
            // Noted at the moment of the call, because the fade may have moved on by the time the
            // test looks.
            covered_at_call = Fade::IsDoneFadeOut();
        };
        StepUntil("S_WAIT_EVENT");
    }

    void StepUntil(const std::string& state, int limit = 100) {
        // The state is compared before each step, so nothing is stepped if it already matches. To
        // wait for a state to come round again, wait for one in between first.
        for (int i = 0; i < limit && w->GetStateName() != state; ++i) Step();
        ASSERT_EQ(w->GetStateName(), state);
    }

    engine::Node* Panel() { return w->m_panel.get(); }

    // The texts of the error boxes shown so far.
    std::vector<std::string> Errors() {
        std::vector<std::string> out;
        engine::Node* c = ErrorDlg::V->m_canvas.get();
        // Takes one text from each direct child of the dialog's canvas that has a Text node; a
        // null canvas gives an empty list.
        for (int i = 0; c && i < c->childCount(); ++i)
            if (auto* t = HierarchyUtility::FindGameObject(c->GetChild(i), "Text")) out.push_back(t->GetComponent<engine::Text>()->text);
        return out;
    }

    UIAgreementControl* w = nullptr;
    UIOptionControl* opt = nullptr;
    std::vector<std::string> calls;
    bool covered_at_call = false;
};

} // namespace

TEST_F(AgreementWindow, BuildsFromItsTemplateAndWaitsHidden) {
    Ready();
    engine::Node* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    for (const char* name : {"Text_AgreeInfo", "Text_AgreeShow", "Text_AgreeYES", "Text_AgreeNO", "Button_AgreeYES",
                             "Button_AgreeNO", "Button_AgreeShow"})
        EXPECT_NE(HierarchyUtility::FindGameObject(panel, name), nullptr) << name;
    Step(10);
    EXPECT_EQ(w->GetStateName(), "S_WAIT_KICK");  // nothing opens it but the kick
    EXPECT_FALSE(w->IsEnd());
}

TEST_F(AgreementWindow, ShowWritesTheTextsWithTheInformationByPlayMode) {
    struct Case {
        PlayMode mode;
        TID info;
    };
    // If the two texts were equal, the loop could not tell which play mode had been used.
    ASSERT_NE(TP::Get(TID::eula_update_info), TP::Get(TID::eula_update_new));
    for (const Case& c : std::vector<Case>{{PlayMode::PLAY, TID::eula_update_info}, {PlayMode::TUTORIAL, TID::eula_update_new}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        G::set_play_mode(c.mode);
        // The window is built once, under PLAY, so the TUTORIAL pass shows that the mode is read
        // when show runs and not when the window is built.
        if (!w) Ready();
        w->show(true);
        EXPECT_TRUE(Panel()->activeSelf());
        EXPECT_EQ(TextOf(Panel(), "Text_AgreeInfo"), TP::Get(c.info));
        EXPECT_EQ(TextOf(Panel(), "Text_AgreeShow"), TP::Get(TID::eula_update_show));
        EXPECT_EQ(TextOf(Panel(), "Text_AgreeYES"), TP::Get(TID::eula_update_yes));
        EXPECT_EQ(TextOf(Panel(), "Text_AgreeNO"), TP::Get(TID::eula_update_no));
        w->show(false);
        EXPECT_FALSE(Panel()->activeSelf());
    }
}

TEST_F(AgreementWindow, KickShowsTheWindowAndClearsTheOverlay) {
    Ready();
    Fade::HideImmediate();  // the caller covers the view before it opens the window
    Kick();
    EXPECT_TRUE(Panel()->activeSelf());
    Step(12);
    EXPECT_TRUE(Fade::IsDoneFadeIn());
    EXPECT_EQ(w->GetStateName(), "S_WAIT_EVENT");
    EXPECT_TRUE(calls.empty());
}

TEST_F(AgreementWindow, AcceptingStoresTheDateSavesAndCallsBackOnceCovered) {
    Ready();
    // Puts an older date in the save, so that accepting has something to replace.
    SettingsSaves::set_EULA_TOS_DATE(std::string("2000-01-01"));
    Kick();
    Press(Panel(), "Button_AgreeYES");
    StepUntil("S_WAIT_KICK");
    ASSERT_EQ(calls, std::vector<std::string>{"Button_AgreeYES"});
    EXPECT_TRUE(covered_at_call);
    EXPECT_TRUE(Fade::IsDoneFadeOut());  // left covered for the caller
    const auto date = SettingIni::eula_tos_date_get();
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(SettingsSaves::EULA_TOS_DATE(), date);
    EXPECT_FALSE(Panel()->activeSelf());
    EXPECT_FALSE(static_cast<bool>(w->m_kickcb));
    // Steps on to show that the answer is not reported a second time and that the window does not
    // uncover the view by itself.
    Step(20);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(Fade::IsDoneFadeOut());
}

TEST_F(AgreementWindow, DecliningAnyNumberOfTimesAsksAgainAndStoresNothing) {
    Ready();
    G::set_play_mode(PlayMode::PLAY);
    SettingsSaves::set_EULA_TOS_DATE(std::string("2000-01-01"));
    Kick();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Press(Panel(), "Button_AgreeNO");
        // The window may still be in S_WAIT_EVENT just after the press, and waiting for that state
        // alone would then return at once. Passing S_FADEOUT1 first proves that it left and came
        // back.
        StepUntil("S_FADEOUT1");
        StepUntil("S_WAIT_EVENT");
        EXPECT_TRUE(Panel()->activeSelf());
        EXPECT_EQ(TextOf(Panel(), "Text_AgreeInfo"), TP::Get(TID::eula_update_info));
        Step(12);
        EXPECT_TRUE(Fade::IsDoneFadeIn());
    }
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(SettingsSaves::EULA_TOS_DATE(), std::optional<std::string>("2000-01-01"));
    // Earlier refusals do not block a later acceptance, and the callback list holds only this one
    // answer.
    Press(Panel(), "Button_AgreeYES");
    StepUntil("S_WAIT_KICK");
    EXPECT_EQ(calls, std::vector<std::string>{"Button_AgreeYES"});
}

TEST_F(AgreementWindow, OtherEventsAreIgnored) {
    Ready();
    Kick();
    // Names have to match exactly: a different case, an empty name and the @down form of a real
    // button are passed over.
    for (const char* name : {"Button_Exit", "Button_AgreeYes", "", "Button_AgreeYES@down"}) {
        Send(w, name);
        Step(3);
        EXPECT_EQ(w->GetStateName(), "S_WAIT_EVENT") << name;
    }
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(Panel()->activeSelf());
}

TEST_F(AgreementWindow, ReadingShowsTheTermsInTheOptionsViewerAndComesBack) {
    Ready();
    SettingsSaves::set_EULA_TOS_DATE(std::string("2000-01-01"));
    Kick();
    Press(Panel(), "Button_AgreeShow");
    // S_0125 is held while the terms are up. The window hides its own panel and the options panel
    // takes its place.
    StepUntil("S_0125");
    engine::Node* options = opt->m_panel.get();
    ASSERT_NE(options, nullptr);
    engine::Node* viewer = HierarchyUtility::FindGameObject(options, "Image_HTMLViewBG");
    ASSERT_NE(viewer, nullptr);
    EXPECT_FALSE(Panel()->activeSelf());
    EXPECT_TRUE(options->activeSelf());
    EXPECT_TRUE(viewer->activeSelf());
    EXPECT_TRUE(opt->isTuto);
    EXPECT_TRUE(Fade::IsDoneFadeIn());
    // The English terms come in two pieces, shown in order.
    std::vector<std::string> pieces;
    // Hidden nodes are left out, so only the pieces actually on show are counted.
    for (engine::Text* t : options->GetComponentsInChildren<engine::Text>(true))
        if (t->node()->name().starts_with("Text_HTMLContents") && t->node()->activeSelf()) pieces.push_back(t->text);
    ASSERT_EQ(pieces.size(), 2u);
    // With position 0, rfind can match only at the start, so a result of 0 means that the piece
    // begins with these words.
    EXPECT_EQ(pieces[0].rfind("Terms of Service", 0), 0u);
    EXPECT_EQ(pieces[1], *engine().resources().LoadText("eula/eng_TermsOfService02"));
    // The answer buttons are not reachable while the terms are up.
    Step(10);
    EXPECT_EQ(w->GetStateName(), "S_0125");

    Press(options, "Button_ExitHTML");
    StepUntil("S_0126");
    EXPECT_TRUE(viewer->activeSelf());  // kept up for the window, which hides it under cover
    StepUntil("S_WAIT_EVENT");
    EXPECT_FALSE(viewer->activeSelf());
    EXPECT_FALSE(options->activeSelf());
    EXPECT_TRUE(Panel()->activeSelf());
    EXPECT_TRUE(calls.empty());
    // Reading leaves the stored date as it was; the acceptance below is what replaces it.
    EXPECT_EQ(SettingsSaves::EULA_TOS_DATE(), std::optional<std::string>("2000-01-01"));

    Press(Panel(), "Button_AgreeYES");
    StepUntil("S_WAIT_KICK");
    EXPECT_EQ(calls, std::vector<std::string>{"Button_AgreeYES"});
    EXPECT_EQ(SettingsSaves::EULA_TOS_DATE(), SettingIni::eula_tos_date_get());
}

TEST_F(AgreementWindow, WithoutTheOptionsScreenReadingAsksAgainWithAnErrorLine) {
    Ready(false);
    Kick();
    Press(Panel(), "Button_AgreeShow");
    // S_SHOWTXT lies on the way back to the question, so reaching it first shows that the press
    // was acted on.
    StepUntil("S_SHOWTXT");
    StepUntil("S_WAIT_EVENT");
    EXPECT_TRUE(Panel()->activeSelf());
    EXPECT_EQ(Errors(), std::vector<std::string>{"UIAgreementControl: UIOptionControl not found"});
}

TEST_F(AgreementWindow, MainFlowOpensItAndIsToldOfTheAcceptance) {
    Ready();
    // A plain local object whose start and done calls the test makes by hand; it reaches the
    // window without being given it.
    UIMainControl flow;
    flow.uiagr_show_start();
    ASSERT_TRUE(static_cast<bool>(w->m_kickcb));
    StepUntil("S_WAIT_EVENT");
    // Done stays false until the window's callback has run, so showing the question is not taken
    // for an answer.
    EXPECT_FALSE(flow.uiagr_show_done());
    Press(Panel(), "Button_AgreeYES");
    StepUntil("S_WAIT_KICK");
    EXPECT_TRUE(flow.uiagr_show_done());
    EXPECT_TRUE(Fade::IsDoneFadeOut());
}
