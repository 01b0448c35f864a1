// The error dialog in the UI's style, as drawn: the sliced window frame, the message in body
// ink inside its box, the OK button in the positive colour; in Japanese and English.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/Texture.h"
#include "engine/render/ScreenRenderer.h"
#include "framework/ErrorDlg.h"
#include "tests/support/TestWorld.h"

namespace {

struct ErrorText {
    const char* name;
    const char* text;
};

void PrintTo(const ErrorText& c, std::ostream* os) { *os << c.name; }

int Distance(engine::Color32 a, engine::Color32 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

constexpr engine::Color32 kCream{0xFF, 0xF8, 0xEC, 255};
constexpr engine::Color32 kPositive{0xB4, 0x50, 0x1F, 255};

class ErrorDialogLook : public TestWorld, public ::testing::WithParamInterface<ErrorText> {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Screen::Reset();
    }
    void TearDown() override {
        engine::Screen::Reset();
        TestWorld::TearDown();
    }
};

} // namespace

TEST_P(ErrorDialogLook, TheBoxIsDrawnInTheStyleWithItsTextInside) {
    ErrorDlg* dlg = ErrorDlg::CreateWithSceneData(engine::Node::Create("Static"));
    dlg->SetError(GetParam().text);
    Step();
    const auto shot = engine::ScreenRenderer::Get().ReadScreen();
    ASSERT_NE(shot, nullptr);
    if (const char* dir = std::getenv("HAMSTER_UPDATE_PICTURES")) {
        std::string error;
        EXPECT_TRUE(engine::ScreenRenderer::Get().SaveScreenshot(std::string(dir) + "/errordlg_" + GetParam().name + ".png", error)) << error;
    }
    // Screen pixels from the lower left; the dialog's box (600 x 400) sits at the centre.
    const int cx = shot->width() / 2, cy = shot->height() / 2;
    EXPECT_LE(Distance(shot->GetPixel32(cx - 270, cy + 120), kCream), 6) << "the frame's body";
    EXPECT_LE(Distance(shot->GetPixel32(cx - 60, cy - 135), kPositive), 8) << "the OK button's body";
    // The message is drawn inside the frame, and nothing of it spills over the backdrop above
    // or below the box (a text too long for its box would, being centred).
    int inside = 0, spilled = 0;
    for (int y = cy - 90; y < cy + 176; ++y)
        for (int x = cx - 270; x < cx + 270; ++x)
            if (Distance(shot->GetPixel32(x, y), kCream) >= 80) ++inside;
    const engine::Color32 backdrop = shot->GetPixel32(cx, cy + 300);
    for (int y : {cy + 204, cy + 230, cy + 260, cy - 206, cy - 230, cy - 260})
        for (int x = cx - 290; x < cx + 290; ++x)
            if (Distance(shot->GetPixel32(x, y), backdrop) > 40) ++spilled;
    EXPECT_GT(inside, 0) << "no message drawn";
    EXPECT_EQ(spilled, 0) << "text outside its box";
}

INSTANTIATE_TEST_SUITE_P(Texts, ErrorDialogLook,
                         ::testing::Values(ErrorText{"jp", "予期しないエラーが発生しました。\nアプリを再起動してください。 {E1C39FEF-1036-4B96-A84D-480F4719A873}"},
                                           ErrorText{"en", "Unexpected! {E1C39FEF-1036-4B96-A84D-480F4719A873}\nPlease restart the app."}),
                         [](const auto& info) { return std::string(info.param.name); });
