// The platform's device cameras (file-backed stand-ins here) and its share outbox.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/Texture.h"
#include "engine/device/DeviceCamera.h"
#include "engine/device/ShareSheet.h"
#include "tests/support/TestWorld.h"

namespace {

std::string WritePng(const std::string& path, int w, int h, engine::Color32 c) {
    const engine::Texture t(w, h, c);
    const auto bytes = t.EncodeToPNG();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

class DeviceCameraTest : public TestWorld {};

TEST_F(DeviceCameraTest, ThisMachineHasNoCameraUntilAStandInIsAdded) {
    EXPECT_TRUE(engine::DeviceCameras::devices().empty());
    EXPECT_THROW(engine::LiveCameraPicture::Open(0, 750, 1334, 30), engine::CameraError);
    engine::DeviceCameras::AddStandIn(WritePng(TempDir("cam") + "/a.png", 64, 32, {255, 0, 0, 255}));
    ASSERT_EQ(engine::DeviceCameras::count(), 1);
    EXPECT_NO_THROW(engine::LiveCameraPicture::Open(0, 750, 1334, 30));
}

TEST_F(DeviceCameraTest, BadIndexOrUnreadableSourceFailsWithAMessage) {
    const std::string dir = TempDir("cam");
    engine::DeviceCameras::AddStandIn(WritePng(dir + "/a.png", 8, 8, {0, 0, 0, 255}));
    engine::DeviceCameras::AddStandIn(dir + "/missing.png");
    const struct {
        int index;
        const char* message;
    } cases[] = {{1, "Cannot read camera frames: "}, {2, "Camera index out of range: 2"}, {-1, "Camera index out of range: -1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        try {
            engine::LiveCameraPicture::Open(c.index, 750, 1334, 30);
            ADD_FAILURE() << "no failure";
        } catch (const engine::CameraError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

TEST_F(DeviceCameraTest, TheSizeIsKnownFromTheSecondFrameAndTheFolderPlaysInOrder) {
    const std::string dir = TempDir("frames");
    WritePng(dir + "/0001.png", 640, 480, {255, 0, 0, 255});
    WritePng(dir + "/0002.png", 640, 480, {0, 0, 255, 255});
    engine::DeviceCameras::AddStandIn(dir);
    auto pic = engine::LiveCameraPicture::Open(0, 750, 1334, 30);
    EXPECT_EQ(pic->width(), engine::LiveCameraPicture::kPlaceholderSize) << "not started";
    pic->Play();
    EXPECT_EQ(pic->width(), engine::LiveCameraPicture::kPlaceholderSize);
    EXPECT_EQ(pic->height(), engine::LiveCameraPicture::kPlaceholderSize);
    const std::shared_ptr<engine::Texture> tex = pic->texture();
    Step();
    EXPECT_EQ(pic->width(), 640);
    EXPECT_EQ(pic->height(), 480);
    EXPECT_EQ(pic->texture(), tex) << "one texture object for the whole run";
    const engine::Color32 first = tex->GetPixel32(10, 10);
    Step();
    pic->texture();
    const engine::Color32 second = tex->GetPixel32(10, 10);
    EXPECT_NE(first, second) << "the next picture of the folder";
    EXPECT_TRUE((first == engine::Color32{255, 0, 0, 255}) || (second == engine::Color32{255, 0, 0, 255}));
    pic->Stop();
    EXPECT_FALSE(pic->isPlaying());
}

TEST_F(DeviceCameraTest, EachShareIsANumberedOutboxEntry) {
    const std::string image = WritePng(TempDir("img") + "/image.png", 4, 4, {1, 2, 3, 255});
    std::string error;
    ASSERT_TRUE(engine::ShareSheet::Share("first text", "https://a.example/", image, error)) << error;
    ASSERT_TRUE(engine::ShareSheet::Share("second", "", TempDir("none") + "/absent.png", error)) << error;
    const std::filesystem::path outbox = engine::ShareSheet::OutboxFolder();
    EXPECT_EQ(outbox, std::filesystem::path(m_dataDir) / "outbox");
    EXPECT_EQ(ReadAll(outbox / "0001" / "text.txt"), "first text");
    EXPECT_EQ(ReadAll(outbox / "0001" / "link.txt"), "https://a.example/");
    EXPECT_EQ(ReadAll(outbox / "0001" / "image.png"), ReadAll(image));
    EXPECT_EQ(ReadAll(outbox / "0002" / "text.txt"), "second");
    EXPECT_EQ(ReadAll(outbox / "0002" / "link.txt"), "");
    EXPECT_FALSE(std::filesystem::exists(outbox / "0002" / "image.png"));
}
