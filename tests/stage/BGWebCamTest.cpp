// The device-camera background: opening the chosen device, fitting plane and picture camera,
// and the one message window of every failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/TP.h"
#include "engine/Renderer.h"
#include "engine/render/ScreenRenderer.h"
#include "engine/device/DeviceCamera.h"
#include "framework/CameraScaler.h"
#include "services/PemissionUtil.h"
#include "stage/BGWebCam.h"
#include "stage/BGWebCamControl.h"
#include "tests/stage/PhotoWorld.h"

// Sets up the text list, the language and one background node, then steps a frame so that its
// control can be used by the helpers below.
class BGWebCamTest : public PhotoWorld {
protected:
    void SetUp() override {
        PhotoWorld::SetUp();
        TP::CreateList();
        TP::Lang(Lang::ENG);
        bg = BGWebCam::CreateSceneData(engine::Node::Create("BGWebCam"));
        Step();
    }

    std::string Pattern(int w, int h) {
        const std::string path = TempDir("cam") + "/pattern.png";
        const auto bytes = engine::Texture(w, h, {20, 200, 40, 255}).EncodeToPNG();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    BGWebCamControl* control() const { return bg->control(); }
    CameraScaler* scaler() const { return control()->m_camscaler.get(); }
    engine::Vec3 PlaneScale() const { return bg->m_camtexobj->localScale(); }

    // Shows the plane and runs until the machine ends or waits on the message (at most 20 frames).
    void ShowAndRun() {
        // Running out of the 20 frames is not reported, so callers assert IsEnd() or MsgShown()
        // themselves.
        bg->Show(true);
        for (int i = 0; i < 20 && !control()->IsEnd() && !MsgShown(); ++i) Step();
    }

    BGWebCam* bg = nullptr;
};

// All three failures show the same window text and leave no picture behind. Only the index out of
// range also adds an error box, which the last column of the table selects. Its row has one device
// and index 1, the smallest index that must be refused.
TEST_F(BGWebCamTest, EveryFailureEndsInTheNoPermissionWindow) {
    const std::string noPermission = TP::Get(TID::album_camera_no_permission);
    const struct {
        const char* name;
        int devices;
        bool refuse;
        int devid;
        bool errorDialog;
    } cases[] = {
        {"no device", 0, false, 0, false},
        {"permission refused", 1, true, 0, false},
        {"index equal to the count", 1, false, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::DeviceCameras::ClearStandIns();
        for (int i = 0; i < c.devices; ++i) engine::DeviceCameras::AddStandIn(Pattern(64, 32));
        PemissionUtil::SetRefuseForTest(c.refuse);
        // Texts of earlier cases stay in the list, so each case compares against the count it
        // started with.
        const size_t boxes = ErrorBoxTexts().size();
        bg->SetDevId(c.devid);
        ShowAndRun();
        ASSERT_TRUE(MsgShown());
        EXPECT_EQ(MsgText(), noPermission);
        const auto texts = ErrorBoxTexts();
        if (c.errorDialog) {
            ASSERT_EQ(texts.size(), boxes + 1);
            EXPECT_EQ(texts.back(), std::string(BGWebCamControl::ERR_CREATE) + "Camera index out of range: 1");
        } else {
            EXPECT_EQ(texts.size(), boxes) << (texts.empty() ? "" : texts.back());
        }
        EXPECT_EQ(control()->m_tex, nullptr);
        // The machine waits on the window and reaches its end only after it is closed, hence the
        // further frames below.
        CloseMsg();
        for (int i = 0; i < 10 && !control()->IsEnd(); ++i) Step();
        EXPECT_TRUE(control()->IsEnd()) << "idle until the next showing";
        EXPECT_FALSE(MsgShown());
        // Hiding here makes the next Show(true) a new showing, which starts the machine again.
        bg->Show(false);
    }
}

// Follows the set-up one frame at a time: the device opens, the plane takes the picture's size,
// the camera is fitted, the machine ends. The single steps are part of what is checked, so merging
// them would hide a change of timing.
TEST_F(BGWebCamTest, ThePlaneTakesTheSizeReportedOneFrameAfterTheStart) {
    engine::DeviceCameras::AddStandIn(Pattern(640, 480));
    bg->SetDevId(0);
    bg->Show(true);
    // S_START ran at the showing; the device is opened three steps later.
    for (int i = 0; i < 10 && !control()->m_tex; ++i) Step();
    ASSERT_NE(control()->m_tex, nullptr);
    // In the frame of the start the picture still has its placeholder size. A plane sized now
    // would be wrong, which is why the real size is expected one step later.
    EXPECT_EQ(control()->m_tex->width(), engine::LiveCameraPicture::kPlaceholderSize) << "started this frame";
    Step();
    EXPECT_EQ(PlaneScale(), (engine::Vec3{640.0f, 480.0f, 1.0f}));
    auto* r = bg->m_camtexobj->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->sharedMaterial()->mainTexture(), control()->m_tex->texture());
    Step();
    // An orthographic size is half the height seen. The camera is turned a quarter about z, so the
    // picture's width of 640 runs along the screen's height, and 640 / 2 gives 320.
    EXPECT_EQ(bg->m_cam->orthographicSize, 320.0f);
    const engine::Vec3 e = bg->m_cam->node()->localEulerAngles();
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
    EXPECT_NEAR(e.y, 0.0f, 1e-3f);
    EXPECT_NEAR(e.z, 90.0f, 1e-3f);
    Step();
    EXPECT_TRUE(control()->IsEnd());
    EXPECT_FALSE(MsgShown());
    // The end of the machine does not stop the picture; it plays on until the background is
    // hidden.
    EXPECT_TRUE(control()->m_tex->isPlaying());
    bg->Show(false);
    EXPECT_FALSE(control()->m_tex->isPlaying()) << "a hidden background stops the picture";
}

// The devices are shown in the order 0, 1, 0. The last row checks that the mirroring set for
// device 1 is taken back, which a fresh start on device 0 could not show.
TEST_F(BGWebCamTest, DeviceOneIsMirroredAndDeviceZeroIsNot) {
    engine::DeviceCameras::AddStandIn(Pattern(64, 32));
    engine::DeviceCameras::AddStandIn(Pattern(64, 32));
    const struct {
        int devid;
        engine::Vec3 scale;
    } cases[] = {{0, {1, 1, 1}}, {1, {1, -1, 1}}, {0, {1, 1, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.devid);
        // The background is hidden before the device changes, so the new index is taken up by a
        // complete new showing.
        bg->Show(false);
        bg->SetDevId(c.devid);
        ShowAndRun();
        ASSERT_TRUE(control()->IsEnd());
        EXPECT_EQ(scaler()->scale, c.scale);
        EXPECT_EQ(control()->m_tex->deviceIndex(), c.devid);
    }
    EXPECT_EQ(bg->NumDev(), 2);
}

TEST_F(BGWebCamTest, ThePictureFillsTheScreenBeneathTheStage) {
    const std::string pattern = TempDir("cam") + "/stripes.png";
    {
        // Two halves along the picture's width, which runs along the screen's height; the
        // picture has the screen's shape turned a quarter, so it fills the screen.
        engine::Texture t(160, 90, {20, 200, 40, 255});
        // Columns 80 to 159 turn pink and columns 0 to 79 stay green, so each half covers 80 of
        // the 160 columns.
        for (int y = 0; y < 90; ++y)
            for (int x = 80; x < 160; ++x) t.SetPixel32(x, y, {230, 60, 200, 255});
        const auto bytes = t.EncodeToPNG();
        std::ofstream(pattern, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<std::streamsize>(bytes.size()));
    }
    engine::DeviceCameras::AddStandIn(pattern);
    bg->SetDevId(0);
    ShowAndRun();
    ASSERT_TRUE(control()->IsEnd());
    // One more frame is drawn so that the pixels read below show the finished set-up.
    Step();
    auto& r = engine::ScreenRenderer::Get();
    const auto screen = r.ReadScreen();
    ASSERT_TRUE(screen);
    // Kept with the build's pictures, to be looked at.
    const std::string dir = std::string(HAMSTER_BUILD_DIR) + "/pictures/photos";
    std::filesystem::create_directories(dir);
    std::string error;
    ASSERT_TRUE(r.SaveScreenshot(dir + "/bgwebcam.png", error)) << error;
    const int w = screen->width();
    const int h = screen->height();
    // The samples lie at a quarter and three quarters of the height, in the middle of each half.
    // With a height of 1280 they are rows 320 and 960, far from the border between the colours.
    const engine::Color32 low = screen->GetPixel32(w / 2, h / 4);
    const engine::Color32 high = screen->GetPixel32(w / 2, 3 * h / 4);
    const engine::Color32 green{20, 200, 40, 255};
    const engine::Color32 pink{230, 60, 200, 255};
    // Either order of the colours passes: the case checks that the halves lie along the height,
    // not which way the picture is turned.
    EXPECT_TRUE((low == green && high == pink) || (low == pink && high == green))
        << int(low.r) << "," << int(low.g) << "," << int(low.b) << " / " << int(high.r) << "," << int(high.g) << ","
        << int(high.b);
    EXPECT_EQ(screen->GetPixel32(2, h / 4), low) << "the picture reaches the screen's sides";
}
