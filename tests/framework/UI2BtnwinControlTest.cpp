/*
 * Drives the two-button message window through its openings: set the captions and a callback, step
 * until it shows, press a button and compare the name called back. Setting m_kickcb is what opens
 * the window, so the captions must be in place before the next step. Open wraps this sequence for
 * one opening. Other tests check which sound a button gets from its name and when the captions are
 * cleared.
 */
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "framework/UI2BtnwinControl.h"
#include "tests/framework/UIWindowTestWorld.h"

namespace {

class TwoButtonWindow : public UIWindowTestWorld {
protected:
    UI2BtnwinControl* Ready() {
        AddTemplate("2ButtonWindow");
        auto* w = Create<UI2BtnwinControl>("UI2BtnwinControl");
        Step(5);
        EXPECT_EQ(w->GetStateName(), "S_WAIT_KICK");
        return w;
    }
    // Opens with the captions given, presses the button and returns the name called back.
    std::string Open(UI2BtnwinControl* w, const std::optional<std::string>& l, const std::optional<std::string>& r,
                     const std::string& button, std::vector<std::string>* captions = nullptr) {
        w->m_textL = l;
        w->m_textR = r;
        // Comes back unchanged if the press reaches no callback, so the comparison with a button
        // name fails. The callback refers to this local and is valid only during the call.
        std::string got = "(not called)";
        w->m_kickcb = [&](const std::string& n) { got = n; };
        Step(3);  // the kick, the captions, the showing
        // The left caption belongs to Text_NO and the right one to Text_YES; both are read while
        // the window is still open, before the press.
        if (captions) *captions = {TextOf(w->m_panel.get(), "Text_NO"), TextOf(w->m_panel.get(), "Text_YES")};
        Press(w->m_panel.get(), button);
        Step();
        return got;
    }
};

} // namespace

TEST_F(TwoButtonWindow, CaptionsHoldForOneOpeningAndEmptyOnesCountAsAbsent) {
    auto* w = Ready();
    w->TSet_Text_MessageWindow("Buy it?");
    EXPECT_EQ(TextOf(w->m_panel.get(), "Text_MessageWindow"), "Buy it?");
    struct Case {
        std::optional<std::string> left, right;
        std::vector<std::string> shown;  // NO, YES
    };
    // The cases share one window, so the second would still show CANCEL and OK if captions
    // outlived their opening. The sides fall back separately: Later with an empty right caption
    // gives Later and g_yes.
    const std::vector<Case> cases = {
        {"CANCEL", "OK", {"CANCEL", "OK"}},
        {std::nullopt, std::nullopt, {"g_no", "g_yes"}},  // the next kick without captions
        {"", "", {"g_no", "g_yes"}},
        {"Later", "", {"Later", "g_yes"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> shown;
        EXPECT_EQ(Open(w, c.left, c.right, "Button_YES", &shown), "Button_YES");
        EXPECT_EQ(shown, c.shown);
        EXPECT_FALSE(w->m_textL.has_value());
        EXPECT_FALSE(w->m_textR.has_value());
    }
}

TEST_F(TwoButtonWindow, NoPlaysTheCancelSoundAndYesTheEnterSound) {
    auto* w = Ready();
    // A named absent caption: GCC 12 misreads the destruction of std::nullopt temporaries here
    // (-Wmaybe-uninitialized).
    const std::optional<std::string> noCaption;
    EXPECT_EQ(Open(w, noCaption, noCaption, "Button_NO"), "Button_NO");
    EXPECT_TRUE(SoundManager::IsSEPlaying(SoundManager::SE_KIND::CANCEL));
    EXPECT_FALSE(SoundManager::IsSEPlaying(SoundManager::SE_KIND::ENTER_S));
    struct Case {
        const char* button;
        SoundManager::SE_KIND se;
    };
    for (const Case& c : {Case{"Button_NO", SoundManager::SE_KIND::CANCEL}, Case{"Button_YES", SoundManager::SE_KIND::ENTER_S}})
        EXPECT_EQ(HierarchyUtility::FindGameObject(w->m_panel.get(), c.button)->GetComponent<UIButtonEvent>()->m_se, c.se)
            << c.button;
}

TEST_F(TwoButtonWindow, OnlyNoInTheNameMeansCancelHereNotExit) {
    // The panel stands under root before the control is created, so the control wires these
    // buttons and no template is needed.
    engine::Node* ready = engine::Node::Create("Panel_2ButtonWindow", root);
    for (const char* b : {"Button_Exit", "Button_NOW", "Button_no"}) engine::Node::Create(b, ready)->AddComponent<engine::Button>();
    Create<UI2BtnwinControl>("UI2BtnwinControl");
    Step();
    auto se = [&](const char* b) { return HierarchyUtility::FindGameObject(ready, b)->GetComponent<UIButtonEvent>()->m_se; };
    // The name is searched for NO with case respected: Button_NOW contains it, Button_no and
    // Button_Exit do not.
    EXPECT_EQ(se("Button_Exit"), SoundManager::SE_KIND::ENTER_S);
    EXPECT_EQ(se("Button_NOW"), SoundManager::SE_KIND::CANCEL);
    EXPECT_EQ(se("Button_no"), SoundManager::SE_KIND::ENTER_S);
}

TEST_F(TwoButtonWindow, CaptionsWrittenInsideTheCallbackAreClearedRightAfterIt) {
    auto* w = Ready();
    w->m_kickcb = [&](const std::string&) {
        w->m_textL = "Again?";
        w->m_textR = "Sure";
    };
    Step(3);
    Send(w, "Button_YES");
    Step();
    // Clearing follows the callback, so captions for a further question have to be set after the
    // callback has returned.
    EXPECT_FALSE(w->m_textL.has_value());
    EXPECT_FALSE(w->m_textR.has_value());
    EXPECT_FALSE(w->m_panel->activeSelf());
}
