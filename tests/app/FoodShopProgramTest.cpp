// The food shop seen from outside: from the home screen's eat button to the food tab, a purchase
// of natural food with its overwrite question, the eating scene and home again, 100 coins poorer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "data/PItemUtil.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/Texture.h"
#include "framework/VersionInfo.h"
#include "model/G.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ScreenPicture.h"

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
    // The eating scene seen as a player sees it: the 3D view under the header, the dish's red
    // rim (cage a) in the lower half, and the hamster's white fur across less than half the
    // width at mid-height (left of the update button).
    static void ExpectTheSceneShowsTheHamsterAndTheDish(const engine::Texture& shot, const std::string& what) {
        const int w = shot.width(), h = shot.height();
        const engine::Color32 mid = shot.GetPixel32(w / 2, h / 2);
        EXPECT_LT(mid.r + mid.g + mid.b, 3 * 235) << what << ": no 3D view";
        int rim = 0;
        for (int y = 0; y < h / 2; ++y)
            for (int x = 0; x < w; ++x) {
                const engine::Color32 c = shot.GetPixel32(x, y);
                if (c.r - c.g > 90 && c.r - c.b > 90) ++rim;
            }
        EXPECT_GT(rim, w * h / 2000) << what << ": the dish is not in the lower half of the picture";
        int left = w, right = -1;
        for (int y = h / 2 - h / 20; y <= h / 2 + h / 20; ++y)
            for (int x = w / 10; x < w * 4 / 5; ++x) {
                const engine::Color32 c = shot.GetPixel32(x, y);
                // The fur's white lies in the hamster's own shade here; the floor is brown.
                if (std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 12 && c.r > 100) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        EXPECT_GT(right, left) << what << ": no hamster in the middle of the picture";
        EXPECT_LT(right - left, w * 11 / 20) << what << ": the hamster fills the picture";
    }

    static std::shared_ptr<engine::Texture> Picture(const std::string& path) { return ReadPicture(path); }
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
    ExpectTheSceneShowsTheHamsterAndTheDish(*scene, "first feeding");

    PlayerPrefsUtil::ResetTable();
    G::ResetHub();
    PlayerPrefsUtil::Load();
    EXPECT_EQ(G::pp()->coin(), 400);
    EXPECT_EQ(G::pp()->food(), GAD::ITID::item_natural);
}

// The next feeding of the same food, once it may be given again, plays the scene through the
// other event camera of the eating motion; the hamster and its dish are in view there too.
TEST_F(FoodShopProgram, TheNextFeedingLooksThroughTheOtherCamera) {
    VersionInfo::CreateVersionInfo();
    PreparedSave::Write();
    PP& pp = *G::pp();
    pp.set_coin(500);
    pp.set_hunger(0.6f);
    pp.set_thirsty(5.0f);
    pp.set_closeness(0);
    PlayerPrefsUtil::Save();
    const std::string first = TempDir("first"), second = std::string(HAMSTER_BUILD_DIR) + "/pictures/food/second";
    std::filesystem::create_directories(second);
    const ProgramResult r1 = RunProgram("", "--fast --headless --data-dir '" + m_dataDir + "' --script '" + Script(first) + "'");
    ASSERT_EQ(r1.exitCode, 0) << r1.output;

    // Five hours later the natural food may be given again, and the hamster is hungry again.
    // The program's store holds which camera comes next; this process's copy is older.
    const std::string next = PItemUtil::m_FindWithNextKeyPrefix + "t_eat_03";
    engine::PreferenceStore written(engine::Engine::Current().prefs().filePath());
    ASSERT_TRUE(written.HasKey(next)) << "the first feeding recorded no camera";
    engine::Engine::Current().prefs().SetInt(next, written.GetInt(next));
    PlayerPrefsUtil::ResetTable();
    G::ResetHub();
    PlayerPrefsUtil::Load();
    G::pp()->set_foodts(G::pp()->foodts().AddHours(-5.0));
    G::pp()->set_hunger(0.6f);
    PlayerPrefsUtil::Save();
    const ProgramResult r2 = RunProgram("", "--fast --headless --data-dir '" + m_dataDir + "' --script '" + Script(second) + "'");
    ASSERT_EQ(r2.exitCode, 0) << r2.output;
    const auto scene = Picture(second + "/food-scene.png");
    ASSERT_NE(scene, nullptr);
    ExpectTheSceneShowsTheHamsterAndTheDish(*scene, "second feeding");
    // Another camera: the picture is not the first feeding's.
    const auto before = Picture(first + "/food-scene.png");
    ASSERT_NE(before, nullptr);
    int differing = 0;
    for (int y = 0; y < scene->height(); y += 8)
        for (int x = 0; x < scene->width(); x += 8) {
            const engine::Color32 a = scene->GetPixel32(x, y), b = before->GetPixel32(x, y);
            differing += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60 ? 1 : 0;
        }
    EXPECT_GT(differing, scene->width() * scene->height() / 64 / 10) << "both feedings look through the same camera";

    PlayerPrefsUtil::ResetTable();
    G::ResetHub();
    PlayerPrefsUtil::Load();
    EXPECT_EQ(G::pp()->coin(), 300);
}
