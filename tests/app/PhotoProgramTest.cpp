// Photographs seen from outside: a prepared save run to home, where the camera button gives the
// shutter cover and takes no capture.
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
#include "framework/VersionInfo.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ScreenPicture.h"

namespace fs = std::filesystem;

namespace {

// Adds up the differences of the red, green and blue channels and leaves alpha out, so the
// tolerance is for the three together. With 24, the colour 247, 247, 247 still counts as white (3
// times 8), and 246, 247, 247 does not.
bool Near(engine::Color32 p, engine::Color32 q, int tolerance) {
    return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) <= tolerance;
}

// Judges the screens by shares of sampled pixels, not by exact pictures. Those pictures stay in
// the build folder after the test, while the script goes to a temporary folder.
class PhotoProgram : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        VersionInfo::CreateVersionInfo();
        PreparedSave::Write();
        m_pictures = std::string(HAMSTER_BUILD_DIR) + "/pictures/photos";
        fs::create_directories(m_pictures);
    }
    std::string Picture(const std::string& name) {
        const std::string path = m_pictures + "/" + name + ".png";
        // The folder outlives the run, so an old picture of this name has to go first. Otherwise a
        // run that took no screenshot would be judged by the earlier one.
        fs::remove(path);
        return path;
    }
    // The extra text is joined straight after the closing quote of the script path, so it must
    // begin with a space.
    ProgramResult Run(const std::string& text, const std::string& extra = "") {
        const std::string script = TempDir("script") + "/run.txt";
        // The unnamed stream closes at the end of this statement, so the whole script is on disk
        // before the program starts.
        std::ofstream(script) << text;
        return RunProgram("", "--fast --headless --seed 7 --data-dir '" + m_dataDir + "' --script '" + script + "'" + extra);
    }
    static std::shared_ptr<engine::Texture> Load(const std::string& file) { return ReadPicture(file); }
    // The share of the pixels that match the colour.
    static double Share(const engine::Texture& t, engine::Color32 c, int tolerance) {
        int n = 0, all = 0;
        for (int y = 0; y < t.height(); y += 2)
            for (int x = 0; x < t.width(); x += 2, ++all) n += Near(t.GetPixel32(x, y), c, tolerance);
        // Every second pixel of every second row is counted. A picture without pixels gives 0,
        // which means not covered.
        return all ? static_cast<double>(n) / all : 0.0;
    }
    // The share of the stage rows (between the frame's bars) that differ clearly between two pictures.
    static double Differing(const engine::Texture& a, const engine::Texture& b) {
        int n = 0, all = 0;
        // For a height of 400 this takes the even rows from 100 to 298. The second picture is read
        // at the first one's coordinates, so it must be at least as large.
        for (int y = a.height() / 4; y < a.height() * 3 / 4; y += 2)
            for (int x = 0; x < a.width(); x += 2, ++all) n += !Near(a.GetPixel32(x, y), b.GetPixel32(x, y), 40);
        // With nothing to compare the answer is 1, wholly different, so an empty picture cannot
        // pass for an unchanged screen.
        return all ? static_cast<double>(n) / all : 1.0;
    }
    fs::path Outbox() const { return fs::path(m_dataDir) / "outbox"; }
    fs::path Image() const { return fs::path(m_dataDir) / "image.png"; }

    std::string m_pictures;
};

TEST_F(PhotoProgram, TheHomeCameraButtonCoversTheScreenAndCapturesNothing) {
    // One picture a frame from the press on; the flow reaches the shutter within these frames.
    constexpr int kFrames = 30;
    const engine::Color32 white{255, 255, 255, 255};
    const std::string home = Picture("home"), after = Picture("home_after");
    std::vector<std::string> frames;
    std::string script = "waitfor Image_HomeTop 600\nwait 300\nscreenshot " + home + "\ntap Button_Camera\n";
    for (int i = 0; i < kFrames; ++i) {
        frames.push_back(Picture("home_shutter_" + std::to_string(i)));
        // The screenshot comes before the wait, so picture 0 is asked for straight after the tap.
        script += "screenshot " + frames.back() + "\nwait 1\n";
    }
    const ProgramResult r = Run(script + "wait 60\nscreenshot " + after + "\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto h = Load(home), a = Load(after);
    ASSERT_TRUE(h && a) << r.output;
    std::vector<double> covered;
    for (const std::string& f : frames) {
        const auto t = Load(f);
        ASSERT_TRUE(t) << f;
        // Entry i belongs to picture i, so the distances between indexes below are counts of
        // frames.
        covered.push_back(Share(*t, white, 24));
    }
    // Covered at once, the whole screen white, then clear again within 8 frames.
    const auto first = std::find_if(covered.begin(), covered.end(), [](double s) { return s > 0.98; });
    ASSERT_NE(first, covered.end()) << "no covered frame";
    const size_t at = static_cast<size_t>(first - covered.begin());
    // If picture 0 is already covered, its own share is tested here and the check fails; an
    // uncovered picture has to come first.
    EXPECT_LT(covered[at ? at - 1 : 0], 0.3) << "the cover comes at once";
    // Keeps the reads below inside the list: with 30 pictures the cover may come at picture 20 at
    // the latest, since 20 + 9 is the last index.
    ASSERT_LT(at + 9, covered.size());
    for (size_t i = at + 1; i <= at + 8 && covered[i] < 0.98; ++i) EXPECT_LE(covered[i], covered[i - 1] + 0.01) << i;
    EXPECT_LT(covered[at + 9], 0.1);
    EXPECT_LT(Share(*a, white, 24), 0.1);
    EXPECT_LT(Differing(*h, *a), 0.3) << "home again";
    EXPECT_FALSE(fs::exists(Image()));
    EXPECT_FALSE(fs::exists(Outbox()));
}

}  // namespace
