#include <string>
#include <vector>

#include "data/TP.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "screens/UIOptionControl.h"
#include "tests/framework/UIWindowTestWorld.h"

namespace {

class OptionViewer : public UIWindowTestWorld {
protected:
    void SetUp() override {
        UIWindowTestWorld::SetUp();
        TP::CreateList();
        TP::Lang(Lang::JP);
        AddTemplate("OptionViewer");
        opt = Create<UIOptionControl>("UIOptionControl");
        Step(6);
        panel = opt->m_panel.get();
        viewer = panel ? HierarchyUtility::FindGameObject(panel, "Image_HTMLViewBG") : nullptr;
    }

    // The texts of the error boxes shown so far.
    std::vector<std::string> Errors() {
        std::vector<std::string> out;
        engine::Node* c = ErrorDlg::V->m_canvas.get();
        for (int i = 0; c && i < c->childCount(); ++i)
            if (auto* t = HierarchyUtility::FindGameObject(c->GetChild(i), "Text")) out.push_back(t->GetComponent<engine::Text>()->text);
        return out;
    }

    UIOptionControl* opt = nullptr;
    engine::Node* panel = nullptr;
    engine::Node* viewer = nullptr;
};

} // namespace

TEST_F(OptionViewer, IsRegisteredUnderItsClassNameAndBuiltHidden) {
    EXPECT_EQ(MainEventMachine::GetStateManager("UIOptionControl"), opt);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(viewer, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(opt->isTuto);
    EXPECT_FALSE(opt->m_txtbox_done);
}

TEST_F(OptionViewer, ShowAndShowTextBoxSwitchOnlyTheirOwnNode) {
    ASSERT_NE(viewer, nullptr);
    opt->show(true);
    EXPECT_TRUE(panel->activeSelf());
    opt->showTextBox(false);
    EXPECT_FALSE(viewer->activeSelf());
    EXPECT_TRUE(panel->activeSelf());
    opt->show(false);
    opt->showTextBox(true);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(viewer->activeSelf());
}

TEST_F(OptionViewer, EveryLanguageHasItsPackagedTerms) {
    struct Case {
        Lang lang;
        const char* path;
    };
    const std::vector<Case> cases = {{Lang::JP, "eula/jp_TermsOfService"},
                                     {Lang::ENG, "eula/eng_TermsOfService"},
                                     {Lang::SC, "eula/sc_TermsOfService"},
                                     {Lang::TC, "eula/tc_TermsOfService"},
                                     {Lang::K, "eula/k_TermsOfService"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TP::lang = c.lang;
        EXPECT_EQ(UIOptionControl::DocumentPath("TermsOfService"), c.path);
        const auto text = engine().resources().LoadText(c.path);
        ASSERT_TRUE(text.has_value());
        EXPECT_FALSE(text->empty());
    }
    EXPECT_EQ(UIOptionControl::CaptionKey("TermsOfService"), "st_termsofservice");
}

TEST_F(OptionViewer, TextBoxFillsTheViewerInTheCurrentLanguageAndShowsIt) {
    TP::Lang(Lang::K);
    opt->showTextBox(false);
    opt->textbox_start("TermsOfService");
    EXPECT_TRUE(viewer->activeSelf());
    EXPECT_FALSE(opt->m_txtbox_done);
    EXPECT_EQ(TextOf(panel, "Text_HTMLView"), *engine().resources().LoadText("eula/k_TermsOfService"));
    EXPECT_EQ(TextOf(panel, "Text_HTMLTitle"), TP::Get(TID::st_termsofservice));
    EXPECT_NE(TP::Get(TID::st_termsofservice), "st_termsofservice");
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(OptionViewer, OnlyAnExitButtonEndsTheViewerWhichHidesUnlessTuto) {
    struct Case {
        bool tuto;
        bool visible_after;
    };
    for (const Case& c : std::vector<Case>{{false, false}, {true, true}}) {
        SCOPED_TRACE(c.tuto);
        opt->isTuto = c.tuto;
        opt->textbox_start("TermsOfService");
        for (const char* other : {"Button_Close", "Button_Exi", "button_Exit", "Button_Other"}) {
            Send(opt, other);
            Step(2);
            EXPECT_FALSE(opt->m_txtbox_done) << other;
            EXPECT_TRUE(viewer->activeSelf()) << other;
        }
        Send(opt, "Button_Exit_Viewer");  // the name only has to start with the exit prefix
        Step(2);
        EXPECT_TRUE(opt->m_txtbox_done);
        EXPECT_EQ(viewer->activeSelf(), c.visible_after);
    }
}

TEST_F(OptionViewer, ThePanelsExitButtonEndsTheViewer) {
    opt->show(true);
    opt->textbox_start("TermsOfService");
    Press(panel, "Button_Exit");
    Step(2);
    EXPECT_TRUE(opt->m_txtbox_done);
    EXPECT_FALSE(viewer->activeSelf());
}

TEST_F(OptionViewer, ARestartClearsTheDoneFlagAndWaitsOnce) {
    opt->textbox_start("TermsOfService");
    Send(opt, "Button_Exit");
    Step(2);
    ASSERT_TRUE(opt->m_txtbox_done);
    opt->textbox_start("TermsOfService");
    opt->textbox_start("TermsOfService");  // replaces the one still waiting
    EXPECT_FALSE(opt->m_txtbox_done);
    Step(3);
    EXPECT_FALSE(opt->m_txtbox_done);
    Send(opt, "Button_Exit");
    Step(2);
    EXPECT_TRUE(opt->m_txtbox_done);
}

TEST_F(OptionViewer, AMissingDocumentShowsAnEmptyViewerWithAnErrorLine) {
    opt->textbox_start("NoSuchDocument");
    EXPECT_TRUE(viewer->activeSelf());
    EXPECT_EQ(TextOf(panel, "Text_HTMLView"), "");
    ASSERT_FALSE(Errors().empty());
    EXPECT_EQ(Errors().front(), "Document not found: eula/jp_NoSuchDocument");
    Send(opt, "Button_Exit");
    Step(2);
    EXPECT_TRUE(opt->m_txtbox_done);
}
