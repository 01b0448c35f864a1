// The home screen as the program draws it, with the message line telling that the hamster is
// hungry; kept in the build's "pictures" folder for a person to look at.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "data/Lang.h"
#include "data/TP.h"
#include "engine/Camera.h"
#include "engine/SceneManager.h"
#include "engine/Texture.h"
#include "engine/render/ScreenRenderer.h"
#include "engine/ui/Text.h"
#include "framework/BG.h"
#include "framework/Fade.h"
#include "framework/MainEventMachine.h"
#include "framework/UH.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/PP.h"
#include "session/MessageControl.h"
#include "session/UIHomeControl.h"
#include "tests/support/BootScreenWorld.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ScreenPicture.h"
#include "util/HierarchyUtility.h"

namespace {

class MessageLinePicture : public BootScreenWorld {
protected:
    void BeforeBoot() override {
        G::pp()->set_endts(DateTime::MinValue());
    }
    void TearDown() override {
        G::set_language(Lang::JP);
        TestWorld::TearDown();
    }
    static int Count(const engine::Texture& t, int x0, int y0, int x1, int y1, engine::Color32 c, int tolerance) {
        return CountNear(t, x0, y0, x1, y1, c, tolerance);
    }
    std::shared_ptr<engine::Texture> Picture(const std::string& name) { return SavedScreen(name); }
};

}  // namespace

TEST_F(MessageLinePicture, TheHomeScreenTellsThatTheHamsterIsHungry) {
    G::set_language(Lang::ENG);
    // No stage here: the background camera stands in for the cage's light wood behind the line.
    engine::Node* bg = engine::Node::Create("BG");
    bg->SetActive(false);
    auto* bgCam = bg->AddComponent<engine::Camera>();
    bgCam->depth = -10.0f;
    bg->AddComponent<BG>()->m_cam = engine::Ref<engine::Camera>(bgCam);
    bg->SetActive(true);
    Step();  // the background takes its camera when it starts
    BG::SetColor(engine::Vec4(0.93f, 0.87f, 0.76f, 1.0f));
    Fade::ShowImmediate();
    ASSERT_NE(MessageControl::V, nullptr);  // on the persistent root since the boot scene
    UICmnEventMachine* host = UIUtil::Create("UIHomeControl", nullptr);
    host->Kick();
    auto* home = static_cast<UIHomeControl*>(host->m_statemachine);
    for (int i = 0; i < 10 && home->GetStateName() != "S_0007"; ++i) Step();
    G::pp()->set_animal_type(AnimalType::HAMSTER);
    UIUtil::HomeShow(true);
    UH::HeaderValues v;
    v.name = "Kinako";
    v.sex = Sex::FEMALE;
    v.staying_days = 3.0f;
    v.closenessLevel = 2;
    v.coin = 500;
    v.hunger = 2.0f;
    v.thirsty = 9.0f;
    v.hicon = GAD::HIcon::good;
    UH::affect_param(v);

    // Little food left: a fifth of a pellet's gauge, a little more than an hour of food.
    G::pp()->set_name("Kinako");
    G::pp()->set_food(GAD::ITID::item_pellet);
    G::pp()->set_hunger(2.0f);
    G::pp()->set_water(GAD::ITID::item_normal_water);
    G::pp()->set_thirsty(9.0f);
    G::play_ui_mode = PlayUIMode::Home;
    G::msg_gamestart();
    G::set_msg_onoff(true);

    const auto* text =
        HierarchyUtility::FindGameObject(home->m_panel.get(), "Text_Message")->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    const std::string hungry = TP::Get(TID::she_is_hungry);
    EXPECT_EQ(hungry, "Looks like someone is getting hungry...");
    for (int i = 0; i < 30 && text->text != hungry; ++i) Step();
    EXPECT_EQ(text->text, hungry);
    Step();
    const auto shot = Picture("home_message_hungry");
    ASSERT_TRUE(shot);
    // The line's dark brown lettering in the band above the bottom bar.
    EXPECT_GT(Count(*shot, 55, 150, 695, 400, engine::Color32{74, 50, 34, 255}, 24), 300);
}
