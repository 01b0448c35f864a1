// The posted debug window: drawn once per pass while posted, in the shared skin, and gone once
// the poster clears it.
#include <gtest/gtest.h>

#include "debug/GeneralGUI.h"
#include "debug/panels/GeneralGUIPanel.h"
#include "engine/gui/ImmediateGui.h"
#include "tests/support/TestWorld.h"

namespace {

class PostedWindow : public TestWorld {};

TEST_F(PostedWindow, IsDrawnWhilePostedAndMayClearItself) {
    engine::Node* debug = engine::Node::Create("debug");
    GeneralGUI* host = debug->AddComponent<GeneralGUI>();
    debug->AddComponent<GeneralGUIPanel>();
    Step();
    EXPECT_TRUE(engine::ImmediateGui::Get().elements().empty());
    int passes = 0;
    host->m_guiAction = [&] {
        ++passes;
        engine::ImmediateGui& gui = engine::ImmediateGui::Get();
        if (gui.Button("close")) host->m_guiAction = nullptr;
    };
    Step(2);
    EXPECT_EQ(passes, 2);
    EXPECT_TRUE(host->m_doneGuiInit);
    const engine::ImmediateElement* button = engine::ImmediateGui::Get().FindElement("close");
    ASSERT_NE(button, nullptr);
    // Drawn in the skin's text size.
    EXPECT_GT(button->rect.height, G::gui_skin().button.fontSize * 0.9f);
    ASSERT_TRUE(engine::ImmediateGui::Get().PressButton("close"));
    Step(4);
    EXPECT_FALSE(host->m_guiAction);
    EXPECT_EQ(engine::ImmediateGui::Get().FindElement("close"), nullptr);
}

}  // namespace
