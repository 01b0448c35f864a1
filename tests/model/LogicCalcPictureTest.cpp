// Yesterday's unpaid rewards as the player sees them on return: the rewards window, then the
// notice that they were paid, each drawn over a plain background and saved as a picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "engine/Texture.h"
#include "engine/render/ScreenRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/model/LogicCalcWorld.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/WindowRegion.h"

namespace {

class Pictures : public LogicCalcWorld {
protected:
    // A plain background under the screens; the screen as drawn over it.
    std::shared_ptr<engine::Texture> Background() {
        // The screens draw over the 3D view's overlay ("Fade3D", depth 10), under the screen fade.
        camera->depth = 20.0f;
        engine::Node* bg = engine::Node::Create("Background", canvas->node());
        bg->SetSiblingIndex(0);
        auto* rt = bg->AddComponent<engine::RectTransform>();
        rt->anchorMin = engine::Vec2(0.0f);
        rt->anchorMax = engine::Vec2(1.0f);
        rt->sizeDelta = engine::Vec2(0.0f);
        bg->AddComponent<engine::Image>()->color = engine::Vec4(0.25f, 0.45f, 0.3f, 1.0f);
        Step();
        return engine::ScreenRenderer::Get().ReadScreen();
    }
    // Saves the screen of the next frame and checks that a box with text covers the window region.
    void Shoot(const std::string& path, const engine::Texture& plain) {
        auto& renderer = engine::ScreenRenderer::Get();
        std::string err;
        Step();  // the window is drawn from the frame after it was opened
        EXPECT_TRUE(renderer.SaveScreenshot(path, err)) << err;
        const auto shot = renderer.ReadScreen();
        ASSERT_TRUE(shot);
        int changed = 0, dark = 0;
        CountWindowRegion(*shot, plain, changed, dark);
        EXPECT_GT(changed, 20000) << path;
        EXPECT_GT(dark, 100) << path;
        std::cout << "picture: " << path << "\n";
    }
};

}  // namespace

TEST_F(Pictures, TheRewardsWindowAndThenThePaidNoticeAreDrawn) {
    const auto plain = Background();
    ASSERT_TRUE(plain);

    G::mission().Register(Yesterday(GAD::ITID::item_mission_fureai, 50, false));
    G::mission().Register(Yesterday(GAD::ITID::item_mission_syashin, 100, false));
    const std::string dir = TempDir("shots");
    std::string windowShot, noticeShot;
    onFrame = [&](RunLog&) {
        engine::Node* panel = MsgPanel();
        if (!panel || !panel->activeSelf()) return;
        std::string& path = MsgCloseShown() ? windowShot : noticeShot;
        if (!path.empty()) return;
        path = dir + (MsgCloseShown() ? "/reward_window.png" : "/reward_notice.png");
        Shoot(path, *plain);
    };
    const RunLog log = Run(3, 900, 10);
    EXPECT_EQ(log.callbacks, 1);
    EXPECT_FALSE(windowShot.empty());
    EXPECT_FALSE(noticeShot.empty());
    EXPECT_EQ(log.windows.size(), 1u);
    EXPECT_EQ(log.notices.size(), 1u);
}

TEST_F(Pictures, TheHealthMessageOfADueGrowthStepIsDrawn) {
    const auto plain = Background();
    ASSERT_TRUE(plain);
    LoopbackHttpServer server(LoopbackHttpServer::Response("200 OK", "index"));
    NetAppUtil::m_server_override = server.url();
    pp.set_cur_koham_form(KohamForm::child);
    pp.set_cur_koham_childdate(kNow.AddDays(-8));
    SetCloseness(-5116);  // a bad heart icon
    const std::string path = TempDir("shots") + "/health_message.png";
    bool shot = false;
    onFrame = [&](RunLog&) {
        engine::Node* panel = MsgPanel();
        if (shot || !panel || !panel->activeSelf()) return;
        shot = true;
        EXPECT_EQ(TextOf(panel, "Text_MessageWindow"), TP::Get(TID::ke_healtherr));
        Shoot(path, *plain);
    };
    calc->m_force_ai = true;
    const RunLog log = Run(3, 2000, 10);
    EXPECT_EQ(log.callbacks, 1);
    EXPECT_TRUE(shot);
}
