// The shop seen from outside: a prepared save with 600 coins in cage a opens the shop from home,
// buys the sand cage and comes back to the new cage, which a second run keeps; with tickets a
// skin bought on the ticket tab blinks as a free entry of the hamster tab.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Texture.h"
#include "framework/VersionInfo.h"
#include "model/G.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ProgramWorld.h"

namespace {

class ShopProgram : public ProgramWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        VersionInfo::CreateVersionInfo();
        PreparedSave::Write();
        dir = std::string(HAMSTER_BUILD_DIR) + "/pictures/shop";
        std::filesystem::create_directories(dir);
    }
    void SetPurse(int coins, int tickets) {
        G::pp()->set_coin(coins);
        G::pp()->set_ticket(tickets);
        G::set_cage_id(CageID::a);
        PlayerPrefsUtil::Save();
    }
    ProgramResult Run(const std::string& script) {
        return RunScript(Script(script));
    }
    std::string Shot(const std::string& name) {
        const std::string path = dir + "/" + name + ".png";
        std::filesystem::remove(path);
        return path;
    }
    // The run stopped waiting for the shop's title: the home screen's shop button did not open it.
    static bool ShopNeverOpened(const ProgramResult& r) {
        return r.exitCode != 0 && r.output.find("'Text_HomeShopTitle' is not active") != std::string::npos;
    }
    static constexpr const char* kShopDidNotOpen = "the home screen's Button_Shop did not open the shop\n";
    static std::string kHome() { return "waitfor Image_HomeTop 600\nwait 300\n"; }
    std::string dir;
};

TEST_F(ShopProgram, BuyingTheSandCageRebuildsTheStageAndASecondRunKeepsIt) {
    SetPurse(600, 0);
    const std::string cages = Shot("cage_tab"), after = Shot("after_rebuild"), again = Shot("second_run");
    ProgramResult r = Run(kHome() + "tap Button_Shop\nwaitfor Text_HomeShopTitle 300\nwait 30\nscreenshot " + cages +
                          "\ntap Button_RentalItem@item_cage_sand_coin\nwait 10\ntap Button_RentalItem\nwait 900\n"
                          "screenshot " + after + "\nquit\n");
    ASSERT_FALSE(ShopNeverOpened(r)) << kShopDidNotOpen << r.output;
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(std::filesystem::exists(cages)) << r.output;
    ASSERT_TRUE(std::filesystem::exists(after)) << r.output;
    PlayerPrefsUtil::ResetTable();
    PlayerPrefsUtil::Load();
    EXPECT_EQ(G::pp()->coin(), 100);
    EXPECT_EQ(G::cage_id(), CageID::b);

    r = Run(kHome() + "wait 300\nscreenshot " + again + "\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    PlayerPrefsUtil::ResetTable();
    PlayerPrefsUtil::Load();
    EXPECT_EQ(G::cage_id(), CageID::b);
}

TEST_F(ShopProgram, ASkinBoughtWithTicketsBlinksAsAFreeEntry) {
    SetPurse(0, 20);
    const std::string blink = Shot("skin_blank"), shown = Shot("skin_free");
    const ProgramResult r =
        Run(kHome() + "tap Button_Shop\nwaitfor Text_HomeShopTitle 300\nwait 30\ntap Button_Ticket\nwait 10\n"
                      "tap Button_HamItem@item_hamster_sp_t0001\nwait 10\ntap Button_BuyItem\nwait 12\nscreenshot " +
            blink + "\nwait 45\nscreenshot " + shown + "\nquit\n");
    ASSERT_FALSE(ShopNeverOpened(r)) << kShopDidNotOpen << r.output;
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(std::filesystem::exists(blink) && std::filesystem::exists(shown)) << r.output;
    PlayerPrefsUtil::ResetTable();
    PlayerPrefsUtil::Load();
    EXPECT_EQ(G::pp()->ticket(), 6);
    EXPECT_EQ(SettingsSaves::SOLDOUTGOODS().value_or(""), "item_hamster_sp_t0001");
}

}  // namespace
