// The program's picture: --headless, --window and --screenshot, and the script's screenshot
// step, checked on the PNG files the program writes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/Texture.h"
#include "tests/support/ProgramRun.h"

namespace {

// A file that cannot be opened yields an empty byte vector, so callers assert on the returned
// pointer before they read pixels.
std::shared_ptr<engine::Texture> ReadPng(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return engine::Texture::FromImageBytes(bytes);
}

// Each colour channel may differ by up to 3, and alpha is ignored: a red of 0x33 (51) matches 54
// but not 55.
bool Near(engine::Color32 a, engine::Color32 b) {
    auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    return d(a.r, b.r) <= 3 && d(a.g, b.g) <= 3 && d(a.b, b.b) <= 3;
}

// A probe screen over everything the start-up shows: a coloured background with two boxes.
constexpr const char* kProbe = R"({
  "name": "Screenshot_Probe",
  "components": [ { "type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 32767 },
                  { "type": "CanvasScaler", "referenceResolution": [750, 1334] } ],
  "children": [
    { "name": "Background", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
      "components": [ { "type": "Image", "color": "#336699FF" } ] },
    { "name": "Box_Top", "rect": { "anchoredPosition": [0, 400], "sizeDelta": [120, 120] },
      "components": [ { "type": "Image", "color": "#FF8000FF" } ] },
    { "name": "Text_Label", "rect": { "anchoredPosition": [0, -400], "sizeDelta": [400, 100] },
      "components": [ { "type": "Text", "text": "はむすたー", "fontSize": 48, "alignment": "MiddleCenter",
                        "color": "#FFFFFFFF" } ] }
  ] })";

}  // namespace

// The folder is named by process id alone, so tests run in one process share its path. SetUp
// therefore empties it first, or a picture left by an earlier test could pass for a new one.
class ScreenshotProgram : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() / ("hamster-screenshot-" + std::to_string(getpid()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir / "data");
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload does not throw on a file system error, so a failed cleanup does
        // not fail the test.
        std::filesystem::remove_all(m_dir, ec);
    }
    // The packaged resources with the probe template added beside the UI templates.
    std::string ResourcesWithProbe() {
        const auto root = m_dir / "resources";
        // UI is a real folder while its neighbours become links. The probe can then be added here
        // without writing into the packaged resources.
        std::filesystem::create_directories(root / "UI");
        for (const auto& e : std::filesystem::directory_iterator(HAMSTER_RESOURCES_DIR))
            if (e.path().filename() != "UI")
                std::filesystem::create_directory_symlink(e.path(), root / e.path().filename());
        const auto ui = std::filesystem::path(HAMSTER_RESOURCES_DIR) / "UI";
        // directory_iterator throws on a missing folder, hence the check first.
        if (std::filesystem::is_directory(ui))
            for (const auto& e : std::filesystem::directory_iterator(ui))
                std::filesystem::create_symlink(e.path(), root / "UI" / e.path().filename());
        // The temporary stream closes at the end of the statement, so the template is complete on
        // disk before the program starts.
        std::ofstream(root / "UI" / "Screenshot_Probe.json") << kProbe;
        return root.string();
    }
    std::string Common() { return "--fast --data-dir '" + (m_dir / "data").string() + "'"; }

    std::filesystem::path m_dir;
};

TEST_F(ScreenshotProgram, HeadlessRunSavesADeviceSizedPictureOfTheLastFrame) {
    const auto shot = m_dir / "last.png";
    const ProgramResult r = RunProgram("", "--headless --frames 3 " + Common() + " --screenshot '" + shot.string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const auto png = ReadPng(shot);
    ASSERT_TRUE(png) << r.output;
    EXPECT_EQ(png->width(), 750);
    EXPECT_EQ(png->height(), 1334);
}

TEST_F(ScreenshotProgram, TheScriptsScreenshotStepShowsTheTemplatesColoursAndText) {
    const auto shot = m_dir / "probe.png";
    // The script has no quit step, so the exit code of 0 expected below also covers a run that
    // ends with its script.
    std::ofstream(m_dir / "steps.txt") << "load Screenshot_Probe\nwait 2\nscreenshot " << shot.string() << "\n";
    const ProgramResult r = RunProgram("", "--headless " + Common() + " --resources '" + ResourcesWithProbe() +
                                        "' --script '" + (m_dir / "steps.txt").string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const auto png = ReadPng(shot);
    ASSERT_TRUE(png) << r.output;
    const engine::Color32 background{0x33, 0x66, 0x99, 255}, box{0xFF, 0x80, 0x00, 255}, white{255, 255, 255, 255};
    // Rows count from the bottom, and at 750x1334 the centre is (375, 667). Box_Top sits 400 above
    // it, at y 1067, and reaches 60 pixels each way: 55 off the centre is still box, 65 is
    // background again. The first two probes lie 5 pixels in from opposite corners, which shows
    // that the background fills the screen.
    EXPECT_TRUE(Near(png->GetPixel32(5, 5), background));
    EXPECT_TRUE(Near(png->GetPixel32(744, 1328), background));
    EXPECT_TRUE(Near(png->GetPixel32(375, 667 + 400), box));
    EXPECT_TRUE(Near(png->GetPixel32(375 + 55, 667 + 400 - 55), box));
    EXPECT_TRUE(Near(png->GetPixel32(375 + 65, 667 + 400), background));
    // Counts near-white pixels in the label's rectangle: 400 by 100 around (375, 267), so x runs
    // from 175 to 574 and y from 217 to 316. More than 200 of those 40000 pixels must be white,
    // which shows that glyphs were drawn without fixing their shapes.
    int ink = 0;
    for (int y = 667 - 450; y < 667 - 350; ++y)
        for (int x = 175; x < 575; ++x) ink += Near(png->GetPixel32(x, y), white) ? 1 : 0;
    EXPECT_GT(ink, 200);
}

TEST_F(ScreenshotProgram, AWindowShowsTheFramesAndTheLastOneCanBeSaved) {
    // SDL's off-screen video driver stands in for a display.
    const auto shot = m_dir / "window.png";
    // The first argument carries an environment setting for the program; the headless tests pass
    // an empty one.
    const ProgramResult r = RunProgram("SDL_VIDEODRIVER=offscreen",
                                "--window --frames 3 " + Common() + " --screenshot '" + shot.string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const auto png = ReadPng(shot);
    ASSERT_TRUE(png) << r.output;
    EXPECT_EQ(png->width(), 750);
}

TEST_F(ScreenshotProgram, FailuresExitWithAReason) {
    struct Case {
        const char* environment;
        std::string args;
        int exitCode;
        const char* reason;
    };
    const std::string common = Common();
    // Bad option combinations and values exit with 2, while a window or file that fails during the
    // run exits with 1. Reasons ending in a newline fix the message to its end; those ending in a
    // blank leave the detail that follows open. The last case fails because the folder "none" is
    // never created.
    const Case cases[] = {
        {"", "--window --headless", 2, "hamster: --window and --headless exclude each other\n"},
        {"", "--screenshot", 2, "hamster: option --screenshot needs a value\n"},
        {"", "--screenshot ''", 2, "hamster: --screenshot needs a file\n"},
        {"SDL_VIDEODRIVER=no-such-driver", "--window --frames 1 " + common, 1, "hamster: cannot open a window: "},
        {"", "--headless --frames 1 " + common + " --screenshot '" + (m_dir / "none" / "x.png").string() + "'", 1,
         "hamster: --screenshot: cannot write "},
    };
    for (const Case& c : cases) {
        const ProgramResult r = RunProgram(c.environment, c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.output;
        // The arguments are printed with a failure because every case shares this one assertion.
        EXPECT_NE(r.output.find(c.reason), std::string::npos) << c.args << "\n" << r.output;
    }
}
