// The stage seen from outside: a prepared save run to home, where the cage, its furniture and
// the hamster stand in the main camera's view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/Texture.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestWorld.h"
#include "framework/VersionInfo.h"

namespace {

class StageProgram : public TestWorld {
protected:
    std::string Script(const std::string& text) {
        const std::string path = TempDir("script") + "/run.txt";
        std::ofstream(path) << text;
        return path;
    }
    ProgramResult Run(const std::string& script, const std::string& extra = "") {
        return RunProgram("", "--fast --headless " + extra + " --data-dir '" + m_dataDir + "' --script '" + script + "'");
    }
    static std::shared_ptr<engine::Texture> Load(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return engine::Texture::FromImageBytes(bytes);
    }
};

TEST_F(StageProgram, HomeShowsTheCageWithTheHamsterInIt) {
    VersionInfo::CreateVersionInfo();
    PreparedSave::Write();
    const std::string dir = std::string(HAMSTER_BUILD_DIR) + "/pictures/stage";
    std::filesystem::create_directories(dir);
    const std::string shot = dir + "/cage.png";
    std::filesystem::remove(shot);
    const ProgramResult r = Run(Script("waitfor Image_HomeTop 600\nwait 600\nscreenshot " + shot + "\nquit\n"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(std::filesystem::exists(shot)) << r.output;
    std::ifstream in(shot, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto png = engine::Texture::FromImageBytes(bytes);
    ASSERT_TRUE(png);
    // Below the view's centre lies the wooden floor of the cage (warm), not the clear colour
    // (cool) nor an empty white screen; the walls stand behind it.
    const engine::Color32 floor = png->GetPixel32(375, 584);
    EXPECT_GT(floor.r, floor.b + 30) << int(floor.r) << "," << int(floor.g) << "," << int(floor.b);
    const engine::Color32 wall = png->GetPixel32(200, 1000);
    EXPECT_LT(wall.r + wall.g + wall.b, 3 * 240);
}

// The everyday motion script walks the hamster about: of home pictures taken 150 frames apart,
// consecutive ones differ on the cage floor (left of the screen buttons, between the header and
// the message line). The script also idles for seconds at a time, so three pairs are taken and
// the liveliest must show the walk.
TEST_F(StageProgram, TheEverydayScriptMovesTheHamsterAcrossTheFloor) {
    VersionInfo::CreateVersionInfo();
    PreparedSave::Write();
    const std::string dir = std::string(HAMSTER_BUILD_DIR) + "/pictures/stage";
    std::filesystem::create_directories(dir);
    std::string script = "waitfor Image_HomeTop 600\nwait 300\n";
    std::vector<std::string> shots;
    for (int i = 0; i < 4; ++i) {
        shots.push_back(dir + "/walk_" + std::to_string(i) + ".png");
        script += (i ? "wait 150\n" : "") + std::string("screenshot ") + shots.back() + "\n";
    }
    const ProgramResult r = Run(Script(script + "quit\n"), "--seed 7");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int liveliest = 0;
    for (size_t i = 1; i < shots.size(); ++i) {
        const auto a = Load(shots[i - 1]), b = Load(shots[i]);
        ASSERT_TRUE(a && b);
        ASSERT_EQ(a->width(), b->width());
        int differing = 0;
        for (int y = 440; y < 850; ++y)  // rows from the bottom
            for (int x = 0; x < 600; ++x) {
                const engine::Color32 p = a->GetPixel32(x, y), q = b->GetPixel32(x, y);
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30) ++differing;
            }
        liveliest = std::max(liveliest, differing);
    }
    EXPECT_GT(liveliest, 500);
}

}  // namespace
