// The stage seen from outside: a prepared save run to home, where the cage, its furniture and
// the hamster stand in the main camera's view.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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
    ProgramResult Run(const std::string& script) {
        return RunProgram("", "--fast --headless --data-dir '" + m_dataDir + "' --script '" + script + "'");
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

}  // namespace
