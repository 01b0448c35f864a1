// Pictures of the shop as the program draws it over the home header, kept in the build's
// "pictures" folder for a person to look at; each also checks colours its tab must draw.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/SceneManager.h"
#include "engine/Texture.h"
#include "engine/render/ScreenRenderer.h"
#include "framework/MainEventMachine.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/LogicUtil.h"
#include "model/PP.h"
#include "model/SettingsSaves.h"
#include "session/UIHomeControl.h"
#include "shop/UIShopControl.h"
#include "tests/support/BootScreenWorld.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ScreenPicture.h"
#include "util/HierarchyUtility.h"

namespace {

// Boots the screen world, sets a known player, then creates the home header and the shop and steps
// both until the shop waits for a press. Tests change tabs by pushing button events, save a
// picture under a name and count the pixels near a colour the tab has to show. The shop pointer is
// set in SetUp and is used by Send throughout.
class ShopPictures : public BootScreenWorld {
protected:
    void BeforeBoot() override {
        G::pp()->set_endts(DateTime::MinValue());
    }
    void SetUp() override {
        BootScreenWorld::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this line
        // the code would go on with a half-built world.
        if (HasFatalFailure()) return;
        G::set_language(Lang::ENG);
        G::pp()->set_animal_type(AnimalType::HAMSTER);
        G::pp()->set_name("Kinako");
        G::pp()->set_coin(1200);
        G::pp()->set_ticket(20);
        G::pp()->set_closeness(0);
        // The best closeness opens the breeds here while the current one stays 0. With group_05
        // reached and 1200 coins, the panda at 1000 coins can be bought, which the green button in
        // the detail dialog depends on.
        SettingsSaves::set_CLOSENESS_BEST(LogicUtil::GetClosenesspoint_by_group(GAD::RGroup::group_05));
        UICmnEventMachine* home = UIUtil::Create("UIHomeControl", nullptr);
        home->Kick();
        UICmnEventMachine* host = UIUtil::Create("UIShopControl", nullptr);
        host->Kick();
        shop = static_cast<UIShopControl*>(host->m_statemachine);
        for (int i = 0; i < 20 && shop->GetStateName() != "S_WAIT_KICK"; ++i) Step();
        UIUtil::HomeShow(true);
        // Setting the callback opens the shop, so the loop above first brings it to S_WAIT_KICK.
        shop->m_kickcb = [] {};
        for (int i = 0; i < 200 && shop->GetStateName() != "S_WAIT_EVENT"; ++i) Step();
        ASSERT_EQ(shop->GetStateName(), "S_WAIT_EVENT");
        Step(15);
    }
    void TearDown() override {
        G::set_language(Lang::JP);
        TestWorld::TearDown();
    }
    void Send(const std::string& name) {
        // The event goes straight into the shop's queue, so no touch position is involved, and
        // three frames let the shop take it.
        shop->GetEventManager()->Push(std::make_shared<MainStateEvent>(
            MainStateEventId::UI_BUTTON, engine::Ref<engine::Object>(shop), std::nullopt, name));
        Step(3);
    }
    std::shared_ptr<engine::Texture> Picture(const std::string& name) { return SavedScreen(name); }
    static int Count(const engine::Texture& t, int x0, int y0, int x1, int y1, engine::Color32 c, int tolerance = 14) {
        return CountNear(t, x0, y0, x1, y1, c, tolerance);
    }
    UIShopControl* shop = nullptr;
};

// The buy button's green and the coin price bar's yellow (palette "buy" and "price_coin").
const engine::Color32 kBuyGreen{46, 125, 79, 255};
const engine::Color32 kCoinBar{255, 224, 138, 255};

TEST_F(ShopPictures, TheCageTab) {
    const auto shot = Picture("shop_cages");
    ASSERT_TRUE(shot);
    // The area of 750 by 1334 holds 1,000,500 pixels, so 2000 is about 0.2 percent: enough to show
    // that the button is drawn, without fixing its place or size.
    EXPECT_GT(Count(*shot, 0, 0, 750, 1334, kBuyGreen), 2000);
    EXPECT_GT(Count(*shot, 0, 0, 750, 1334, kCoinBar), 2000);
}

TEST_F(ShopPictures, TheHamsterTabAndADetailDialog) {
    Send("Button_Ham");
    Step(5);
    const auto list = Picture("shop_hamsters");
    ASSERT_TRUE(list);
    EXPECT_GT(Count(*list, 0, 0, 750, 1334, kCoinBar), 2000);
    Send("Button_HamItem@item_hamster_panda");
    Step(5);
    const auto dialog = Picture("shop_hamster_detail");
    ASSERT_TRUE(dialog);
    EXPECT_GT(Count(*dialog, 0, 0, 750, 1334, kBuyGreen), 2000);
}

TEST_F(ShopPictures, TheTicketTabWithASoldOutSkin) {
    // Stored before the tab is opened, so that the list is built with this skin already sold out.
    SettingsSaves::set_SOLDOUTGOODS("item_hamster_sp_t0002");
    Send("Button_Ticket");
    Step(5);
    const auto shot = Picture("shop_tickets");
    ASSERT_TRUE(shot);
    const engine::Color32 ticketBar{227, 212, 245, 255};
    EXPECT_GT(Count(*shot, 0, 0, 750, 1334, ticketBar), 2000);
}

}  // namespace
