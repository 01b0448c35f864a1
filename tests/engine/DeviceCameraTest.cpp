// The platform's device cameras (file-backed stand-ins here) and its share outbox.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Texture.h"
#include "engine/device/DeviceCamera.h"
#include "engine/device/ShareSheet.h"
#include "tests/support/TestWorld.h"

namespace {

// Returns the path so that the call can stand inside another. The stream is a temporary that
// closes at the end of its statement, so the file is complete before anyone opens it. Binary mode
// keeps the PNG bytes unchanged.
std::string WritePng(const std::string& path, int w, int h, engine::Color32 c) {
    const engine::Texture t(w, h, c);
    const auto bytes = t.EncodeToPNG();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Reads byte for byte. A file that cannot be opened also gives an empty string, so absence is
// checked with exists().
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Adds nothing to the world; it gives these tests a suite name of their own.
class DeviceCameraTest : public TestWorld {};

TEST_F(DeviceCameraTest, ThisMachineHasNoCameraUntilAStandInIsAdded) {
    EXPECT_TRUE(engine::DeviceCameras::devices().empty());
    // With no device, Open reports by exception and not by an empty picture.
    EXPECT_THROW(engine::LiveCameraPicture::Open(0, 750, 1334, 30), engine::CameraError);
    engine::DeviceCameras::AddStandIn(WritePng(TempDir("cam") + "/a.png", 64, 32, {255, 0, 0, 255}));
    ASSERT_EQ(engine::DeviceCameras::count(), 1);
    EXPECT_NO_THROW(engine::LiveCameraPicture::Open(0, 750, 1334, 30));
}

TEST_F(DeviceCameraTest, BadIndexOrUnreadableSourceFailsWithAMessage) {
    const std::string dir = TempDir("cam");
    engine::DeviceCameras::AddStandIn(WritePng(dir + "/a.png", 8, 8, {0, 0, 0, 255}));
    // A missing file is accepted when added; the failure comes when it is opened.
    engine::DeviceCameras::AddStandIn(dir + "/missing.png");
    const struct {
        int index;
        const char* message;
    } cases[] = {{1, "Cannot read camera frames: "}, {2, "Camera index out of range: 2"}, {-1, "Camera index out of range: -1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        try {
            engine::LiveCameraPicture::Open(c.index, 750, 1334, 30);
            // Reached only if Open did not throw.
            ADD_FAILURE() << "no failure";
        } catch (const engine::CameraError& e) {
            // rfind with position 0 tests for a prefix, so the text after it, such as a path, may
            // vary.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

TEST_F(DeviceCameraTest, TheSizeIsKnownFromTheSecondFrameAndTheFolderPlaysInOrder) {
    const std::string dir = TempDir("frames");
    // The two colours tell the pictures apart, and the numbered names give them an order.
    WritePng(dir + "/0001.png", 640, 480, {255, 0, 0, 255});
    WritePng(dir + "/0002.png", 640, 480, {0, 0, 255, 255});
    engine::DeviceCameras::AddStandIn(dir);
    auto pic = engine::LiveCameraPicture::Open(0, 750, 1334, 30);
    EXPECT_EQ(pic->width(), engine::LiveCameraPicture::kPlaceholderSize) << "not started";
    pic->Play();
    // Playing alone does not reveal the size; a frame must pass first, so callers have to cope
    // with the placeholder.
    EXPECT_EQ(pic->width(), engine::LiveCameraPicture::kPlaceholderSize);
    EXPECT_EQ(pic->height(), engine::LiveCameraPicture::kPlaceholderSize);
    // Kept across the frames to show that new pictures go into this same object and users need not
    // fetch another.
    const std::shared_ptr<engine::Texture> tex = pic->texture();
    Step();
    EXPECT_EQ(pic->width(), 640);
    EXPECT_EQ(pic->height(), 480);
    EXPECT_EQ(pic->texture(), tex) << "one texture object for the whole run";
    const engine::Color32 first = tex->GetPixel32(10, 10);
    Step();
    // The result is dropped: tex is the same object, and its pixels are read only after this call.
    pic->texture();
    const engine::Color32 second = tex->GetPixel32(10, 10);
    EXPECT_NE(first, second) << "the next picture of the folder";
    // Leaves open which of the two pictures came first, as long as one of them was red.
    EXPECT_TRUE((first == engine::Color32{255, 0, 0, 255}) || (second == engine::Color32{255, 0, 0, 255}));
    pic->Stop();
    EXPECT_FALSE(pic->isPlaying());
}

TEST_F(DeviceCameraTest, EachShareIsANumberedOutboxEntry) {
    const std::string image = WritePng(TempDir("img") + "/image.png", 4, 4, {1, 2, 3, 255});
    std::string error;
    ASSERT_TRUE(engine::ShareSheet::Share("first text", "https://a.example/", image, error)) << error;
    // A picture that does not exist does not fail the share; the entry is written without one.
    ASSERT_TRUE(engine::ShareSheet::Share("second", "", TempDir("none") + "/absent.png", error)) << error;
    const std::filesystem::path outbox = engine::ShareSheet::OutboxFolder();
    EXPECT_EQ(outbox, std::filesystem::path(m_dataDir) / "outbox");
    // Entries are folders numbered from 0001, so the second share cannot overwrite the first.
    EXPECT_EQ(ReadAll(outbox / "0001" / "text.txt"), "first text");
    EXPECT_EQ(ReadAll(outbox / "0001" / "link.txt"), "https://a.example/");
    EXPECT_EQ(ReadAll(outbox / "0001" / "image.png"), ReadAll(image));
    EXPECT_EQ(ReadAll(outbox / "0002" / "text.txt"), "second");
    // An empty link reads back as empty text, while a picture that was not there leaves no file at
    // all.
    EXPECT_EQ(ReadAll(outbox / "0002" / "link.txt"), "");
    EXPECT_FALSE(std::filesystem::exists(outbox / "0002" / "image.png"));
}

TEST_F(DeviceCameraTest, EachSharedImageIsKeptInThePicturesFolderUnderItsOwnNameWithItsText) {
    const std::string first = WritePng(TempDir("img") + "/first.png", 4, 4, {1, 2, 3, 255});
    // Another colour makes the bytes differ, so the pictures can be told apart by content alone.
    const std::string second = WritePng(TempDir("img2") + "/second.png", 4, 4, {9, 8, 7, 255});
    std::string error;
    // Two shots within the same second, and a share without a picture.
    ASSERT_TRUE(engine::ShareSheet::Share("Kinako @ Dance", "https://a.example/", first, error)) << error;
    ASSERT_TRUE(engine::ShareSheet::Share("Kinako again", "", second, error)) << error;
    // Leaves nothing in the pictures folder, yet takes an outbox number: it is entry 0003 below.
    ASSERT_TRUE(engine::ShareSheet::Share("only words", "", "", error)) << error;
    const std::filesystem::path folder = engine::ShareSheet::PicturesFolder();
    EXPECT_EQ(folder.string(), engine::Engine::Current().picturesDir()) << "the engine's setting";
    // Keyed by file name without extension, which pairs a picture with its text. The map also
    // sorts the names, which fixes the order of the shots below whatever order the folder is read
    // in.
    std::map<std::string, std::string> pictures, texts;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        ASSERT_EQ(name.rfind("hamster-", 0), 0u) << name << " (no temporary file is left)";
        (e.path().extension() == ".png" ? pictures : texts)[e.path().stem().string()] = ReadAll(e.path());
    }
    ASSERT_EQ(pictures.size(), 2u);
    ASSERT_EQ(texts.size(), 2u);
    std::vector<std::string> shots, notes;
    for (const auto& [stem, bytes] : pictures) {
        // Checked before texts[stem] is used, since that would quietly add an empty entry for a
        // missing text.
        ASSERT_TRUE(texts.count(stem)) << stem << " has its text beside it";
        shots.push_back(bytes);
        notes.push_back(texts[stem]);
    }
    // The later shot takes a numbered name, which sorts after the first one's.
    EXPECT_EQ(shots[0], ReadAll(first));
    // The text and the link take a line each; with an empty link, as in the second note, its line
    // is left out.
    EXPECT_EQ(notes[0], "Kinako @ Dance\nhttps://a.example/\n");
    EXPECT_EQ(shots[1], ReadAll(second));
    EXPECT_EQ(notes[1], "Kinako again\n");
    EXPECT_EQ(ReadAll(std::filesystem::path(engine::ShareSheet::OutboxFolder()) / "0003" / "text.txt"), "only words");
}
