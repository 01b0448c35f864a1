// The two offer windows of the reward mail on the persistent UI: what each opening shows, which
// name each button calls back with and which sound it plays, and a second offer in the panel of
// the first, in the language of its own moment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/TP.h"
#include "framework/UIButtonEvent.h"
#include "model/G.h"
#include "services/UIAdWin2Control.h"
#include "services/UIAdwinControl.h"
#include "session/UIMainControl.h"
#include "tests/framework/UIWindowTestWorld.h"
#include "util/HierarchyUtility.h"

namespace {

class AdOfferWindow : public UIWindowTestWorld {
protected:
    void SetUp() override {
        UIWindowTestWorld::SetUp();
        PreparedSaveInEnglish();
    }
    // Opens the window and steps until it waits for a press; the name called back goes to *got.
    void Open(UIAdOfferWindow* w, std::string* got) {
        *got = "(not called)";
        w->m_kickcb = [got](const std::string& n) { *got = n; };
        for (int i = 0; i < 10 && w->GetStateName() != "S_WAIT_EVENT"; ++i) Step();
        ASSERT_EQ(w->GetStateName(), "S_WAIT_EVENT");
        ASSERT_TRUE(w->m_panel->activeSelf());
    }
    std::vector<std::string> Texts(UIAdOfferWindow* w) const {
        std::vector<std::string> out;
        for (const char* n : {"Text_AdTitle", "Text_AdMessage1", "Text_AdMessage2", "Text_AdMessage3", "Text_YES", "Text_NO"})
            out.push_back(TextOf(w->m_panel.get(), n));
        return out;
    }
    static std::vector<std::string> Expected(std::vector<TID> ids) {
        std::vector<std::string> out;
        for (TID id : ids) out.push_back(TP::Get(id));
        return out;
    }
};

struct WindowCase {
    const char* name;
    std::vector<TID> texts;
};

TEST_F(AdOfferWindow, EachOpeningShowsItsMailsTextsAndCallsBackWithTheButtonPressed) {
    const std::vector<WindowCase> cases = {
        {"pellet", {TID::ad_title, TID::ad_limited, TID::ad_present, TID::ad_show, TID::g_yes, TID::g_no}},
        {"lucky",
         {TID::adlucky_title, TID::adlucky_msg1, TID::adlucky_msg2, TID::adlucky_msg3, TID::g_yes, TID::g_no}},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        UIAdOfferWindow* w = std::string(c.name) == "pellet" ? static_cast<UIAdOfferWindow*>(CreateWindow<UIAdwinControl>())
                                                            : CreateWindow<UIAdWin2Control>();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->GetStateName(), "S_WAIT_KICK");
        EXPECT_FALSE(w->m_panel->activeSelf());
        ASSERT_EQ(UIMainControl::panel_list.size(), 1u);
        EXPECT_EQ(UIMainControl::panel_list[0].get(), w->m_panel.get());
        for (const char* button : {"Button_YES", "Button_NO"}) {
            SCOPED_TRACE(button);
            std::string got;
            Open(w, &got);
            EXPECT_EQ(Texts(w), Expected(c.texts));
            Press(w->m_panel.get(), button);
            Step();
            EXPECT_EQ(got, button);
            EXPECT_FALSE(w->m_panel->activeSelf());
            EXPECT_FALSE(w->m_kickcb);
        }
        EXPECT_EQ(w->m_kick_count, 2);
    }
}

// No button name holds "Exit", so both play the short enter sound.
TEST_F(AdOfferWindow, BothButtonsPlayTheEnterSound) {
    for (UIAdOfferWindow* w :
         std::vector<UIAdOfferWindow*>{CreateWindow<UIAdwinControl>(), CreateWindow<UIAdWin2Control>()}) {
        ASSERT_NE(w, nullptr);
        for (const char* button : {"Button_YES", "Button_NO"}) {
            engine::Node* b = HierarchyUtility::FindGameObject(w->m_panel.get(), button);
            ASSERT_NE(b, nullptr) << button;
            ASSERT_NE(b->GetComponent<UIButtonEvent>(), nullptr) << button;
            EXPECT_EQ(b->GetComponent<UIButtonEvent>()->m_se, SoundManager::SE_KIND::ENTER_S) << button;
        }
    }
}

// A second offer reuses the panel and writes the texts again, in the language of that moment.
TEST_F(AdOfferWindow, ASecondOfferReusesThePanelInTheLanguageCurrentThen) {
    auto* w = CreateWindow<UIAdwinControl>();
    ASSERT_NE(w, nullptr);
    engine::Node* panel = w->m_panel.get();
    G::set_language(Lang::JP);
    std::string got;
    Open(w, &got);
    const std::vector<std::string> jp = Texts(w);
    EXPECT_EQ(jp, Expected({TID::ad_title, TID::ad_limited, TID::ad_present, TID::ad_show, TID::g_yes, TID::g_no}));
    Press(panel, "Button_NO");
    Step();
    G::set_language(Lang::ENG);
    Open(w, &got);
    EXPECT_EQ(w->m_panel.get(), panel);
    const std::vector<std::string> eng = Texts(w);
    EXPECT_EQ(eng, Expected({TID::ad_title, TID::ad_limited, TID::ad_present, TID::ad_show, TID::g_yes, TID::g_no}));
    EXPECT_NE(jp[0], eng[0]) << "the title follows the language";
    EXPECT_EQ(UIMainControl::panel_list.size(), 1u);
}

}  // namespace
