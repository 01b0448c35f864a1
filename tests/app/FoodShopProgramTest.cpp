// The food shop seen from outside: from the home screen's eat button to the food tab, a purchase
// of natural food with its overwrite question, the eating scene and home again, 100 coins poorer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Texture.h"
#include "framework/VersionInfo.h"
#include "model/G.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestWorld.h"

namespace {

class FoodShopProgram : public TestWorld {
protected:
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string Script(const std::string& shots) {
        std::string text = ReadFile(std::string(HAMSTER_TEST_SOURCE_DIR) + "/app/scripts/food_shop.txt");
        for (size_t at = text.find("SHOTDIR"); at != std::string::npos; at = text.find("SHOTDIR")) text.replace(at, 7, shots);
        const std::string path = TempDir("script") + "/run.txt";
        std::ofstream(path) << text;
        return path;
    }
    static std::shared_ptr<engine::Texture> Picture(const std::string& path) {
        std::ifstream png(path, std::ios::binary);
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
        return engine::Texture::FromImageBytes(bytes);
    }
};

}  // namespace

TEST_F(FoodShopProgram, BuyingNaturalFoodPlaysTheSceneAndCostsAHundredCoins) {
    VersionInfo::CreateVersionInfo();
    PreparedSave::Write();
    PP& pp = *G::pp();
    pp.set_coin(500);
    pp.set_hunger(0.6f);
    pp.set_thirsty(5.0f);
    pp.set_closeness(0);  // a good heart
    PlayerPrefsUtil::Save();
    const std::string shots = std::string(HAMSTER_BUILD_DIR) + "/pictures/food";
    std::filesystem::create_directories(shots);
    const ProgramResult r = RunProgram("", "--fast --headless --data-dir '" + m_dataDir + "' --script '" + Script(shots) + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* name : {"food-tab.png", "food-detail.png", "food-scene.png", "food-home.png"})
        ASSERT_NE(Picture(shots + "/" + name), nullptr) << name;

    // The list shows rows on cream; the scene is the 3D view (no cream full screen).
    const auto tab = Picture(shots + "/food-tab.png");
    const engine::Color32 list = tab->GetPixel32(tab->width() / 2, tab->height() / 2);
    EXPECT_GT(list.r + list.g + list.b, 3 * 200);
    const auto scene = Picture(shots + "/food-scene.png");
    const engine::Color32 mid = scene->GetPixel32(scene->width() / 2, scene->height() / 2);
    EXPECT_LT(mid.r + mid.g + mid.b, 3 * 235);

    PlayerPrefsUtil::ResetTable();
    G::ResetHub();
    PlayerPrefsUtil::Load();
    EXPECT_EQ(G::pp()->coin(), 400);
    EXPECT_EQ(G::pp()->food(), GAD::ITID::item_natural);
}
