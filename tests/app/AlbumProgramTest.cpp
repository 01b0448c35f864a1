// The album seen from outside: a prepared save run to home, the special menu's album button, the
// tile of the dance (a long event), its picture shared, and the background switch, once on a
// machine without a device camera and once with a stand-in camera playing a pattern.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "data/TID.h"
#include "data/TP.h"
#include "engine/Texture.h"
#include "framework/VersionInfo.h"
#include "model/G.h"
#include "model/LogicUtil.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScreenPicture.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

// The stand-in camera's picture: 8-pixel checks of two colours the cage does not have.
const engine::Color32 kMagenta{255, 0, 255, 255};
const engine::Color32 kCyan{0, 255, 255, 255};

bool Near(engine::Color32 p, engine::Color32 q, int tolerance) {
    return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) <= tolerance;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
}

class AlbumProgram : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        VersionInfo::CreateVersionInfo();
        PreparedSave::Write();
        SettingsSaves::set_LANGUAGE(Lang::ENG);
        // The dance is unlocked: the runs play it from its tile.
        Unlock({"e_dance_01"}, {});
        PlayerPrefsUtil::Save();
        m_shots = TempDir("shots");
        m_dumps = TempDir("dumps");
    }
    // Runs the packaged script with its folders filled in; the pictures are kept in the build
    // folder for a person to look at (copied, so that runs side by side never share a file).
    ProgramResult Run(const std::string& scriptName, const std::string& extra = "") {
        std::string text = ReadAll(std::string(HAMSTER_TEST_SOURCE_DIR) + "/app/scripts/" + scriptName);
        Replace(text, "SHOTDIR", m_shots);
        Replace(text, "DUMPDIR", m_dumps);
        const std::string script = TempDir("script") + "/run.txt";
        std::ofstream(script) << text;
        const ProgramResult r =
            RunProgram("", "--fast --headless --seed 7 --data-dir '" + m_dataDir + "' --script '" + script + "'" + extra);
        const fs::path kept = fs::path(HAMSTER_BUILD_DIR) / "pictures" / "album";
        std::error_code ec;
        fs::create_directories(kept, ec);
        for (const auto& f : fs::directory_iterator(m_shots, ec))
            fs::copy_file(f.path(), kept / f.path().filename(), fs::copy_options::overwrite_existing, ec);
        return r;
    }
    std::shared_ptr<engine::Texture> Shot(const std::string& name) const {
        return ReadPicture((fs::path(m_shots) / (name + ".png")).string());
    }
    // The share of the stage's pixels (between the camera screen's bars) of either colour.
    static double Share(const engine::Texture& t, const std::vector<engine::Color32>& colours, int tolerance) {
        int n = 0, all = 0;
        for (int y = t.height() / 5; y < t.height() * 4 / 5; y += 2)
            for (int x = 0; x < t.width(); x += 2, ++all)
                for (const engine::Color32& c : colours)
                    if (Near(t.GetPixel32(x, y), c, tolerance)) {
                        ++n;
                        break;
                    }
        return all ? static_cast<double>(n) / all : 0.0;
    }
    // The share of the rows between the fractions that differ clearly between two pictures.
    static double Differing(const engine::Texture& a, const engine::Texture& b, double from, double to) {
        int n = 0, all = 0;
        for (int y = static_cast<int>(a.height() * from); y < static_cast<int>(a.height() * to); y += 2)
            for (int x = 0; x < a.width(); x += 2, ++all) n += !Near(a.GetPixel32(x, y), b.GetPixel32(x, y), 40);
        return all ? static_cast<double>(n) / all : 1.0;
    }
    std::string English(TID id) const {
        TP::CreateList();
        TP::Lang(Lang::ENG);
        return TP::Get(id);
    }
    // Stores the parent album's flags: the named events unlocked, some of them played.
    static void Unlock(const std::vector<std::string>& unlocked, const std::vector<std::string>& played) {
        LogicUtil::EventPlayedDic dic;
        for (const std::string& e : unlocked) dic[e].v = true;
        for (const std::string& e : played) dic[e].p = true;
        LogicUtil::Save_event_played_dic(dic, LogicUtil::AlbumType::Parent, false);
    }
    std::string m_shots, m_dumps;
};

TEST_F(AlbumProgram, FromHomeTheDanceIsPlayedSharedAndWithoutACameraTheCageStays) {
    const ProgramResult r = Run("album_share.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<std::string> names = {"menu", "album", "event", "shared", "no_camera", "still_cage", "album_again"};
    std::vector<std::shared_ptr<engine::Texture>> shots;
    for (const std::string& n : names) {
        shots.push_back(Shot(n));
        ASSERT_TRUE(shots.back()) << n << "\n" << r.output;
    }
    const auto& album = *shots[1];
    const auto& event = *shots[2];
    const auto& noCamera = *shots[4];
    const auto& stillCage = *shots[5];
    const auto& albumAgain = *shots[6];

    // The dance plays on the stage in place of the album's list, and the album comes back after it.
    EXPECT_GT(Differing(album, event, 0.2, 0.8), 0.3);
    EXPECT_LT(Differing(album, albumAgain, 0.0, 1.0), 0.05);

    // The share: one outbox entry whose text begins with the hamster's name and names the event,
    // and the capture itself.
    const fs::path entry = fs::path(m_dataDir) / "outbox" / "0001";
    ASSERT_TRUE(fs::exists(entry / "text.txt")) << r.output;
    const std::string text = ReadAll(entry / "text.txt");
    EXPECT_EQ(text.rfind(PreparedSave::kName, 0), 0u) << text;
    EXPECT_NE(text.find("@ Dance\n"), std::string::npos) << text;
    EXPECT_TRUE(fs::exists(fs::path(m_dataDir) / "image.png"));
    EXPECT_TRUE(fs::exists(entry / "image.png"));
    EXPECT_FALSE(fs::exists(fs::path(m_dataDir) / "outbox" / "0002")) << "one share";

    // Without a camera the switch says so, and the cage stays drawn behind the message.
    const std::string dump = ReadAll(fs::path(m_dumps) / "no_camera.txt");
    std::string message = English(TID::album_camera_no_permission);
    Replace(message, "\n", "\\n");
    EXPECT_NE(dump.find(message), std::string::npos) << dump;
    EXPECT_LT(Share(noCamera, {kMagenta, kCyan}, 60), 0.01);
    EXPECT_LT(Differing(event, stillCage, 0.2, 0.8), 0.2) << "the stage is as it was";
}

TEST_F(AlbumProgram, WithADeviceCameraItsPictureStandsBehindTheHamster) {
    engine::Texture pattern(64, 48);
    for (int y = 0; y < pattern.height(); ++y)
        for (int x = 0; x < pattern.width(); ++x) pattern.SetPixel32(x, y, (x / 8 + y / 8) % 2 ? kMagenta : kCyan);
    const std::vector<unsigned char> png = pattern.EncodeToPNG();
    const std::string file = TempDir("camera") + "/pattern.png";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

    const ProgramResult r = Run("album_camera.txt", " --camera '" + file + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto cage = Shot("cage"), camera = Shot("camera"), back = Shot("camera_back");
    ASSERT_TRUE(cage && camera && back) << r.output;
    EXPECT_LT(Share(*cage, {kMagenta, kCyan}, 60), 0.01) << "the cage first";
    const double onCamera = Share(*camera, {kMagenta, kCyan}, 60);
    EXPECT_GT(onCamera, 0.3) << "the pattern fills the background";
    EXPECT_LT(onCamera, 0.97) << "the hamster stands in front of it";
    EXPECT_LT(Share(*back, {kMagenta, kCyan}, 60), 0.01) << "leaving restores the cage";
}

}  // namespace

// The parent tab with three unlocked events of nine (the stretch new, the face wash played), the
// child tab, and the stretch's first play: the warning, the event under the overlay, its tile
// completed and the album bonus in the save.
TEST_F(AlbumProgram, TheTabsMarksAndAFirstPlayFromHome) {
    Unlock({"e_wash_01", "e_stretch_01", "e_dig_01"}, {"e_wash_01"});
    PlayerPrefsUtil::Save();
    const int closeness0 = G::pp()->closeness();
    const ProgramResult r = Run("album.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* n : {"album_parent", "album_child", "album_warning", "album_event", "album_played"})
        ASSERT_TRUE(Shot(n)) << n << "\n" << r.output;
    // The event stands where the list was; the list comes back with the stretch completed.
    EXPECT_GT(Differing(*Shot("album_parent"), *Shot("album_event"), 0.2, 0.8), 0.3);
    EXPECT_GT(Differing(*Shot("album_parent"), *Shot("album_child"), 0.2, 0.8), 0.02)
        << "the child tab lists other tiles";
    EXPECT_GT(Differing(*Shot("album_parent"), *Shot("album_played"), 0.0, 1.0), 0.0) << "the stretch's tile changed";

    PlayerPrefsUtil::ResetTable();
    G::ResetHub();
    PlayerPrefsUtil::Load();
    EXPECT_EQ(G::pp()->closeness(),
              LogicUtil::AddCloseness(closeness0, LogicUtil::GetClosenessByAct(GAD::EAct::album)));
    const LogicUtil::EventPlayedDic dic = LogicUtil::Get_event_played_dic(LogicUtil::AlbumType::Parent);
    ASSERT_TRUE(dic.count("e_stretch_01"));
    EXPECT_TRUE(dic.at("e_stretch_01").p);
    EXPECT_TRUE(dic.at("e_wash_01").p);
    EXPECT_FALSE(dic.count("e_dig_01") && dic.at("e_dig_01").p);
}

TEST_F(AlbumProgram, EachSharedPictureIsKeptInThePicturesFolderUnderItsOwnNameAndTheRunSaysWhere) {
    const fs::path photos = fs::path(TempDir("photos")) / "kept";  // the program makes the folder
    const ProgramResult r = Run("album_share_twice.txt", " --pictures-dir '" + photos.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<fs::path> pictures;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(photos, ec)) {
        const std::string name = e.path().filename().string();
        EXPECT_EQ(name.rfind("hamster-", 0), 0u) << name << " (no temporary file is left)";
        if (e.path().extension() == ".png") pictures.push_back(e.path());
    }
    // In the order taken: a numbered name follows the plain one.
    std::sort(pictures.begin(), pictures.end(),
              [](const fs::path& a, const fs::path& b) { return a.stem() < b.stem(); });
    ASSERT_EQ(pictures.size(), 2u) << r.output;
    // Kept in the build folder for a person to look at.
    fs::copy_file(pictures[0], fs::path(HAMSTER_BUILD_DIR) / "pictures" / "album" / "kept_photo.png",
                  fs::copy_options::overwrite_existing, ec);
    for (size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(pictures[i].string());
        const auto picture = ReadPicture(pictures[i].string());
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width(), 750);
        EXPECT_TRUE(ReadAll(pictures[i]) ==
                    ReadAll(fs::path(m_dataDir) / "outbox" / ("000" + std::to_string(i + 1)) / "image.png"))
            << "the capture of share " << i + 1;
        fs::path text = pictures[i];
        const std::string note = ReadAll(text.replace_extension(".txt"));
        EXPECT_EQ(note.rfind(PreparedSave::kName, 0), 0u) << note;
        EXPECT_NE(note.find("@ Dance\n"), std::string::npos) << note;
        EXPECT_NE(r.output.find("hamster: photo saved as " + pictures[i].string() + "\n"), std::string::npos)
            << r.output;
    }
}
