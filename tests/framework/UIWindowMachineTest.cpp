// Each window opened over a plain background: its region must show the box and its texts.
#include <functional>
#include <string>
#include <vector>

#include "data/TP.h"
#include "engine/Texture.h"
#include "engine/render/ScreenRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/UI2BtnwinControl.h"
#include "framework/UILevelWinControl.h"
#include "framework/UIMsgwinControl.h"
#include "framework/UIOnesanControl.h"
#include "framework/UIWarnwinControl.h"
#include "tests/framework/UIWindowTestWorld.h"
#include "tests/support/WindowRegion.h"

namespace {

class WindowPicture : public UIWindowTestWorld {};

// One row of the test: window is the class name passed to Create, tmpl the packaged template added
// for it, fill sets the texts, and framesToShow is the number of steps run between fill and the
// picture.
struct Shot {
    const char* window;
    const char* tmpl;
    int framesToShow;
    std::function<void(StateManager*)> fill;
};


} // namespace

// The windows are all created up front. Each turn then fills one, compares its picture with the
// single plain one and closes it before the next turn.
TEST_F(WindowPicture, EveryWindowShowsItsBoxAndTexts) {
    const std::vector<Shot> shots = {
        {"UIMsgwinControl", "MessageWindow", 2,
         [](StateManager* w) { dynamic_cast<UIMsgwinControl*>(w)->TSet_Text_MessageWindow("The data was saved."); }},
        {"UI2BtnwinControl", "2ButtonWindow", 3,
         [](StateManager* w) {
             auto* t = dynamic_cast<UI2BtnwinControl*>(w);
             t->TSet_Text_MessageWindow("Buy this cage?");
             t->m_textL = "CANCEL";
             t->m_textR = "OK";
         }},
        {"UIWarnwinControl", "WarningWindow", 3,
         [](StateManager* w) {
             dynamic_cast<UIWarnwinControl*>(w)->TSet_Text_WarningWindow(
                 {{"Warning", 48, engine::Vec4(1, 0, 0, 1)}, {"This cannot be undone.", 0, engine::Vec4(0)}});
         }},
        {"UILevelWinControl", "LevelWindow", 3, [](StateManager*) {}},
        {"UIOnesanControl", "OnesanUI", 1,
         [](StateManager* w) {
             auto* o = dynamic_cast<UIOnesanControl*>(w);
             o->m_msg = "Hello! Let us feed your hamster.";
             o->m_bRight = true;
         }},
    };
    TP::CreateList();  // the captions and the level title are localized texts
    TP::Lang(Lang::ENG);
    engine::Node* bg = engine::Node::Create("Background", canvas->node());
    // Anchors at 0 and 1 with no extra size stretch the image over its whole parent.
    auto* rt = bg->AddComponent<engine::RectTransform>();
    rt->anchorMin = engine::Vec2(0.0f);
    rt->anchorMax = engine::Vec2(1.0f);
    rt->sizeDelta = engine::Vec2(0.0f);
    bg->AddComponent<engine::Image>()->color = engine::Vec4(0.25f, 0.45f, 0.3f, 1.0f);
    // The templates must be in the list before the windows run, which starts with the first step
    // after Create.
    for (const Shot& s : shots) AddTemplate(s.tmpl);
    std::vector<StateManager*> windows;
    // Pushed in the order of shots, because the loop below pairs windows[i] with shots[i].
    for (const Shot& s : shots) windows.push_back(Create<StateManager>(s.window));
    Step(6);
    auto& renderer = engine::ScreenRenderer::Get();
    Step();
    // Taken once the windows exist but before any is filled, so that the differences counted later
    // come from opening a window.
    const auto plain = renderer.ReadScreen();
    ASSERT_TRUE(plain);
    for (size_t i = 0; i < shots.size(); ++i) {
        const Shot& s = shots[i];
        StateManager* w = windows[i];
        s.fill(w);
        std::string closed;
        dynamic_cast<UIKickInterface*>(w)->m_kickcb = [&](const std::string& n) { closed = n; };
        Step(s.framesToShow);
        const auto shot = renderer.ReadScreen();
        ASSERT_TRUE(shot);
        std::string err;
        // The picture is also kept under the template's name; err is not checked, so a failed
        // write does not fail the test.
        renderer.SaveScreenshot(TempDir("shots") + "/" + s.tmpl + ".png", err);
        int changed = 0, dark = 0;
        CountWindowRegion(*shot, *plain, changed, dark);
        EXPECT_GT(changed, 20000) << s.window;  // the dim and the box cover the region
        EXPECT_GT(dark, 100) << s.window;       // and the texts are drawn on the box
        // Send only queues the event. The window's machine reads it in the next step, so closed
        // can be compared only after that.
        Send(w, "Button_Close");
        Step();
        EXPECT_EQ(closed, "Button_Close") << s.window;
        // What is left of this window would count as changed in the next comparison;
        // UIOnesanControl is therefore hidden explicitly, besides getting the button event.
        if (std::string(s.window) == "UIOnesanControl") dynamic_cast<UIOnesanControl*>(w)->hide();
        Step();
    }
}
