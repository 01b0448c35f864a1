// Photographs seen from outside: a prepared save run to home, where the camera button gives the
// shutter cover and no capture, and through the special menu to the album, where an event plays
// on the stage, its share writes the capture and an outbox entry, and the background switch
// shows the no-camera message over the cage or, with a stand-in device, the device's picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/TID.h"
#include "data/TP.h"
#include "engine/Texture.h"
#include "framework/VersionInfo.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

// The stand-in camera's picture: squares of two colours the stage and the UI never use.
constexpr engine::Color32 kPatternA{255, 0, 255, 255};
constexpr engine::Color32 kPatternB{0, 255, 0, 255};

bool Near(engine::Color32 p, engine::Color32 q, int tolerance) {
    return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) <= tolerance;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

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
        fs::remove(path);
        return path;
    }
    ProgramResult Run(const std::string& text, const std::string& extra = "") {
        const std::string script = TempDir("script") + "/run.txt";
        std::ofstream(script) << text;
        return RunProgram("", "--fast --headless --seed 7 --data-dir '" + m_dataDir + "' --script '" + script + "'" + extra);
    }
    static std::shared_ptr<engine::Texture> Load(const std::string& file) {
        const std::string bytes = ReadAll(file);
        return engine::Texture::FromImageBytes(std::vector<unsigned char>(bytes.begin(), bytes.end()));
    }
    // The share of the pixels that match the colour.
    static double Share(const engine::Texture& t, engine::Color32 c, int tolerance) {
        int n = 0, all = 0;
        for (int y = 0; y < t.height(); y += 2)
            for (int x = 0; x < t.width(); x += 2, ++all) n += Near(t.GetPixel32(x, y), c, tolerance);
        return all ? static_cast<double>(n) / all : 0.0;
    }
    static double PatternShare(const engine::Texture& t) { return Share(t, kPatternA, 60) + Share(t, kPatternB, 60); }
    // The share of the stage rows (between the frame's bars) that differ clearly between two pictures.
    static double Differing(const engine::Texture& a, const engine::Texture& b) {
        int n = 0, all = 0;
        for (int y = a.height() / 4; y < a.height() * 3 / 4; y += 2)
            for (int x = 0; x < a.width(); x += 2, ++all) n += !Near(a.GetPixel32(x, y), b.GetPixel32(x, y), 40);
        return all ? static_cast<double>(n) / all : 1.0;
    }
    std::string WritePattern() {
        engine::Texture t(640, 480, kPatternA);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if ((x / 80 + y / 80) % 2) t.SetPixel32(x, y, kPatternB);
        const std::string path = TempDir("camera") + "/pattern.png";
        const auto bytes = t.EncodeToPNG();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    fs::path Outbox() const { return fs::path(m_dataDir) / "outbox"; }
    fs::path Image() const { return fs::path(m_dataDir) / "image.png"; }

    // Home, the special menu, the album and the si event's tile; the event plays until its share
    // button shows.
    static std::string ToTheAlbumEvent(const std::string& eventShot) {
        return "waitfor Image_HomeTop 600\nwait 300\ntap Button_Special\nwaitfor Button_Album 600\nwait 30\n"
               "tap Button_Album\nwait 120\ntap \"Button_MovieItem_copy @e_sleep_01\"\nwaitfor Button_Social 1800\n"
               "wait 60\nscreenshot " + eventShot + "\n";
    }

    std::string m_pictures;
};

TEST_F(PhotoProgram, TheHomeCameraButtonCoversTheScreenAndCapturesNothing) {
    const std::string home = Picture("home"), covered = Picture("home_covered"), after = Picture("home_after");
    const ProgramResult r = Run("waitfor Image_HomeTop 600\nwait 300\nscreenshot " + home +
                                "\ntap Button_Camera\nscreenshot " + covered + "\nwait 60\nscreenshot " + after + "\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto h = Load(home), c = Load(covered), a = Load(after);
    ASSERT_TRUE(h && c && a) << r.output;
    // Covered: one colour over nearly all of the screen, the home picture again after.
    const engine::Color32 cover = c->GetPixel32(c->width() / 2, c->height() / 2);
    EXPECT_GT(Share(*c, cover, 24), 0.9);
    EXPECT_LT(Share(*a, cover, 24), 0.6);
    EXPECT_GT(Differing(*c, *a), 0.3);
    EXPECT_FALSE(fs::exists(Image()));
    EXPECT_FALSE(fs::exists(Outbox()));
}

TEST_F(PhotoProgram, AnAlbumEventIsSharedAndWithoutACameraTheCageStays) {
    TP::CreateList();
    const std::string event = Picture("album_event"), shared = Picture("album_shared"), nocam = Picture("album_no_camera");
    const std::string dump = TempDir("dump") + "/ui.txt";
    const ProgramResult r = Run(ToTheAlbumEvent(event) + "tap Button_Social\nwait 400\nscreenshot " + shared +
                                "\ntap Button_BGChange\nwaitfor Text_MessageWindow 300\nwait 30\nscreenshot " + nocam +
                                "\ndump " + dump + "\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto e = Load(event), s = Load(shared), n = Load(nocam);
    ASSERT_TRUE(e && s && n) << r.output;

    // The share: the capture kept as "image.png" and one outbox entry with the event's text.
    EXPECT_TRUE(fs::exists(Image()));
    const fs::path entry = Outbox() / "0001";
    ASSERT_TRUE(fs::exists(entry / "text.txt")) << r.output;
    EXPECT_EQ(ReadAll(entry / "text.txt").rfind(PreparedSave::kName, 0), 0u) << ReadAll(entry / "text.txt");
    EXPECT_TRUE(fs::exists(entry / "image.png"));
    EXPECT_FALSE(fs::exists(Outbox() / "0002"));

    // No camera: the message over the cage, which is still drawn as in the event.
    const std::string ui = ReadAll(dump);
    bool messageShown = false;
    std::istringstream lines(ui);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("Text_MessageWindow") == std::string::npos || line.find("(inactive)") != std::string::npos) continue;
        for (const ::Lang l : {::Lang::JP, ::Lang::ENG, ::Lang::SC, ::Lang::TC, ::Lang::K}) {
            TP::Lang(l);
            const std::string text = TP::Get(TID::album_camera_no_permission);
            messageShown = messageShown || line.find(text.substr(0, text.find('\n'))) != std::string::npos;
        }
    }
    EXPECT_TRUE(messageShown) << ui;
    EXPECT_LT(PatternShare(*n), 0.01);
    EXPECT_LT(Differing(*e, *n), 0.5);
}

TEST_F(PhotoProgram, WithAStandInCameraThePatternShowsBehindTheHamster) {
    const std::string event = Picture("album_event_camera"), camera = Picture("album_camera");
    const ProgramResult r = Run(ToTheAlbumEvent(event) + "tap Button_BGChange\nwait 120\nscreenshot " + camera + "\nquit\n",
                                " --camera '" + WritePattern() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto e = Load(event), c = Load(camera);
    ASSERT_TRUE(e && c) << r.output;
    EXPECT_LT(PatternShare(*e), 0.01);
    // Both colours of the pattern cover much of the picture; the hamster stays in front.
    EXPECT_GT(Share(*c, kPatternA, 60), 0.1);
    EXPECT_GT(Share(*c, kPatternB, 60), 0.1);
    EXPECT_LT(PatternShare(*c), 0.95);
}

}  // namespace
