// The immediate-mode layer: panels run once per frame, list their elements where the input can
// reach them, take taps and typed text as a finger and a keyboard give them, and draw over the UI.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/render/ScreenRenderer.h"
#include "tests/support/ScreenPicture.h"
#include "tests/support/TestWorld.h"

using engine::ImmediateElement;
using engine::ImmediateGui;
using engine::Rect;
using Kind = engine::ImmediateElement::Kind;

namespace {

class ImmediateGuiTest : public TestWorld {
protected:
    ImmediateGui& gui() { return ImmediateGui::Get(); }

    // A login form: a label, a name field, a masked password field and a button.
    void AddForm() {
        gui().AddPanel([this] {
            if (gui().BeginArea("login", Rect{40, 100, 500, 400}, true)) {
                gui().Label("ログイン");
                gui().TextField("name", name, 8);
                gui().PasswordField("pwd", password);
                if (gui().Button("OK")) ++presses;
                gui().Toggle("remember", remember);
            }
            gui().EndArea();
        });
    }

    std::string name;
    std::string password;
    bool remember = false;
    int presses = 0;
};

TEST_F(ImmediateGuiTest, PanelsListTheirElementsOncePerFrameWithoutDrawing) {
    int calls = 0;
    gui().AddPanel([&] { ++calls; });
    AddForm();
    Step(3);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(engine::ScreenRenderer::Get().drawnFrame(), -1) << "nothing asked for a picture";

    const ImmediateElement* area = gui().FindElement("login", Kind::Area);
    ASSERT_NE(area, nullptr);
    // The area was placed from the top-left; the list speaks the input's bottom-left pixels.
    EXPECT_EQ(area->rect, (Rect{40, static_cast<float>(engine::Screen::height()) - 500, 500, 400}));
    const std::vector<std::string> buttons = gui().Captions(Kind::Button);
    EXPECT_EQ(buttons, std::vector<std::string>{"OK"});
    for (const ImmediateElement& e : gui().elements()) {
        if (e.kind == Kind::Area) continue;
        EXPECT_EQ(e.area, "login") << e.caption;
        EXPECT_GE(e.rect.x, area->rect.x) << e.caption;
        EXPECT_LE(e.rect.xMax(), area->rect.xMax() + 0.5f) << e.caption;
        EXPECT_GE(e.rect.y, area->rect.y) << e.caption;
        EXPECT_LE(e.rect.yMax(), area->rect.yMax() + 0.5f) << e.caption;
        EXPECT_GT(e.rect.height, 0.0f) << e.caption;
    }
    // Made in order, top to bottom.
    EXPECT_GT(gui().FindElement("ログイン")->rect.y, gui().FindElement("OK")->rect.y);
}

TEST_F(ImmediateGuiTest, AButtonIsPressedOnceWhenTheFingerLiftsOverIt) {
    AddForm();
    Step();
    EXPECT_FALSE(gui().PressButton("Cancel"));
    ASSERT_TRUE(gui().PressButton("OK"));
    Step();
    EXPECT_EQ(presses, 0) << "down only";
    Step(3);
    EXPECT_EQ(presses, 1);
    // A tap beside the area presses nothing.
    engine::Input::Get().Tap(engine::Vec2(700, 50));
    Step(3);
    EXPECT_EQ(presses, 1);
}

TEST_F(ImmediateGuiTest, FieldsTakeTypedTextInOrderAndMaskPasswords) {
    AddForm();
    Step();
    ASSERT_TRUE(gui().FocusField("name"));
    Step(2);
    engine::Input::Get().TypeText("Mochi\b\bko-chan");
    Step(8);
    // Cut at the field's limit of 8 bytes.
    EXPECT_EQ(name, "Mocko-ch");
    EXPECT_EQ(gui().FindElement("name")->text, "Mocko-ch");

    ASSERT_TRUE(gui().FocusField("pwd"));
    Step(2);
    engine::Input::Get().TypeText("pilm");
    Step(2);
    EXPECT_EQ(password, "pilm");
    EXPECT_EQ(name, "Mocko-ch") << "the typing went to the focused field only";
    EXPECT_EQ(gui().FindElement("pwd", Kind::PasswordField)->text, "****");
}

TEST_F(ImmediateGuiTest, TogglesFlipAndPanelsComeAndGo) {
    AddForm();
    Step();
    const ImmediateElement* toggle = gui().FindElement("remember", Kind::Toggle);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->text, "off");
    engine::Input::Get().Tap(toggle->rect.center());
    Step(3);
    EXPECT_TRUE(remember);
    EXPECT_EQ(gui().FindElement("remember")->text, "on");

    std::vector<std::string> order;
    const ImmediateGui::PanelId a = gui().AddPanel([&] { order.push_back("a"); });
    gui().AddPanel([&] { order.push_back("b"); });
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    gui().RemovePanel(a);
    order.clear();
    Step();
    EXPECT_EQ(order, std::vector<std::string>{"b"});
    // Elements outside any area still list and press.
    int free = 0;
    gui().AddPanel([&] {
        if (gui().Button("loose")) ++free;
    });
    Step();
    ASSERT_TRUE(gui().PressButton("loose"));
    Step(3);
    EXPECT_EQ(free, 1);
}

TEST_F(ImmediateGuiTest, TheStyleSetsTextSizeAndWidth) {
    engine::ImmediateStyle style;
    style.label.fontSize = 36.0f;
    style.button.fixedWidth = 300.0f;
    gui().AddPanel([this] {
        gui().Label("big");
        gui().Button("wide");
    });
    Step();
    const float smallHeight = gui().FindElement("big")->rect.height;
    gui().SetStyle(style);
    Step();
    EXPECT_NEAR(gui().FindElement("big")->rect.height, smallHeight * 2.0f, 3.0f);
    EXPECT_FLOAT_EQ(gui().FindElement("wide")->rect.width, 300.0f);
}

TEST_F(ImmediateGuiTest, DrawsOverTheFrameOffScreen) {
    AddForm();
    Step();
    const auto blank = SavedScreen("immediate_none");
    ASSERT_NE(blank, nullptr);
    EXPECT_GT(gui().vertexCount(), 0);
    const auto shot = SavedScreen("immediate_form");
    ASSERT_NE(shot, nullptr);
    const ImmediateElement* area = gui().FindElement("login");
    // The light window's background covers most of its area on the black frame.
    const int light = CountNear(*shot, static_cast<int>(area->rect.x), static_cast<int>(area->rect.y),
                                static_cast<int>(area->rect.xMax()), static_cast<int>(area->rect.yMax()),
                                engine::Color32{240, 240, 240, 255}, 16);
    EXPECT_GT(light, static_cast<int>(area->rect.width * area->rect.height) / 2);
    // Outside the area the frame stays black.
    EXPECT_EQ(CountNear(*shot, 0, 0, 30, 30, engine::Color32{0, 0, 0, 255}, 2), 900);
}

}  // namespace
