/*
 * Sends lines through Debug and checks which of them the error dialog turns into boxes on its
 * canvas. The canvas is the shared state: its first child is the backdrop and the boxes follow,
 * oldest first. Tests read it back with Children and close boxes with PressOK. The dialog has to
 * exist before a line is logged, since without one the line goes to the engine's log instead.
 */
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Layers.h"
#include "engine/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Debug.h"
#include "framework/ErrorDlg.h"
#include "tests/support/TestWorld.h"
#include "util/HierarchyUtility.h"

class ErrorDialog : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        dlg = ErrorDlg::CreateWithSceneData(engine::Node::Create("Static"));
    }
    engine::Node* canvas() { return dlg->m_canvas.get(); }
    // Lists the canvas from back to front: a box by its message, and a child with no "Text" node
    // below it, such as the backdrop, by its own name.
    std::vector<std::string> Children() {
        std::vector<std::string> out;
        for (int i = 0; i < canvas()->childCount(); ++i) {
            engine::Node* c = canvas()->GetChild(i);
            auto* t = HierarchyUtility::FindGameObject(c, "Text");
            out.push_back(t ? t->GetComponent<engine::Text>()->text : c->name());
        }
        return out;
    }
    // Takes an index into the canvas's children. With the backdrop at 0, the oldest box is 1.
    void PressOK(int child) {
        HierarchyUtility::FindGameObject(canvas()->GetChild(child), "Button_OK")->GetComponent<ErrorDlgUIBut>()->PushOK();
    }
    ErrorDlg* dlg = nullptr;
};

TEST_F(ErrorDialog, OnlyErrorLinesOpenABox) {
    Debug::Log("ordinary");
    Debug::LogWarning(std::string("warning"));
    // This text is dropped although it is logged as an error, so not even the backdrop appears.
    Debug::LogError("Screen position out of view (120, 4)");
    EXPECT_EQ(canvas()->childCount(), 0);
    Debug::LogError(42);
    EXPECT_EQ(Children(), (std::vector<std::string>{"errorpanel", "42"}));
}

// A box is seen only by someone at the screen: the engine's echo repeats its line on standard
// error, even with the engine's log switched off; the dropped text and ordinary lines stay quiet.
TEST_F(ErrorDialog, ErrorLinesAreEchoedToStandardError) {
    engine().log().SetEnabled(false);
    engine().log().SetEchoErrors(true);
    std::ostringstream captured;
    // The checks up to the restore are EXPECT, not ASSERT: leaving the test early would keep
    // std::cerr on a buffer that dies with this function.
    std::streambuf* const saved = std::cerr.rdbuf(captured.rdbuf());
    Debug::Log("ordinary");
    Debug::LogError("Screen position out of view (120, 4)");
    Debug::LogError("TutoAdvControl not found");
    EXPECT_EQ(Children(), (std::vector<std::string>{"errorpanel", "TutoAdvControl not found"}));
    // Without a dialog the line becomes an engine error line: echoed once all the same.
    engine::Node::DestroyImmediate(dlg->node());
    Debug::LogError("no dialog yet");
    std::cerr.rdbuf(saved);
    engine().log().SetEchoErrors(false);
    EXPECT_EQ(captured.str(), "TutoAdvControl not found\nno dialog yet\n");
}

TEST_F(ErrorDialog, BackdropFillsTheReferenceScreenAtTheCentre) {
    Debug::LogError("x");
    engine::Node* backdrop = canvas()->GetChild(0);
    auto* r = backdrop->GetComponent<engine::RectTransform>();
    EXPECT_EQ(r->pivot, engine::Vec2(0.5f, 0.5f));
    // With both anchors on one point, sizeDelta is the full size and not a difference from the
    // parent's size.
    EXPECT_EQ(r->anchorMin, engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(r->anchorMax, engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(r->sizeDelta, engine::Vec2(750.0f, 1334.0f));
    EXPECT_EQ(r->anchoredPosition, engine::Vec2(0.0f, 0.0f));
    EXPECT_EQ(backdrop->layer(), engine::Layers::NameToLayer("UI"));
}

TEST_F(ErrorDialog, TwoErrorsShareOneBackdropAndClosingTheLastRemovesItOneFrameLater) {
    int callbacks = 0;
    // Kick does not call back at once: the callback comes in the next Step, and only once, as the
    // count at the end confirms.
    dlg->Kick([&] { ++callbacks; });
    EXPECT_EQ(callbacks, 0);
    Step();
    EXPECT_EQ(callbacks, 1);
    Debug::LogError("first");
    Debug::LogError("second");
    EXPECT_EQ(Children(), (std::vector<std::string>{"errorpanel", "first", "second"}));
    PressOK(2);  // the upper (newest) box
    Step();
    EXPECT_EQ(Children(), (std::vector<std::string>{"errorpanel", "first"}));
    PressOK(1);
    // The box goes as soon as OK is pressed, while the backdrop stays until the next Step.
    EXPECT_EQ(Children(), (std::vector<std::string>{"errorpanel"}));
    Step();
    EXPECT_EQ(canvas()->childCount(), 0);
    Step(5);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(ErrorDialog, EmptyTextGivesAnEmptyBox) {
    Debug::LogError("");
    // An empty message still counts as an error and opens a box.
    EXPECT_EQ(Children(), (std::vector<std::string>{"errorpanel", ""}));
}
