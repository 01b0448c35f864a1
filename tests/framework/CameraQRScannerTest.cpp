// The QR scanner over the device camera: with a stand-in camera it shows the camera's picture,
// reports each code of a frame in the frame after it (the decode runs on a worker), and stops reading when told;
// without a camera the picture stays dark and one error line says why. The screens' scene data holds the scanner's own
// canvas on the layer "QR", drawn over the screens.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Layers.h"
#include "engine/Node.h"
#include "engine/device/CameraQRScanner.h"
#include "engine/device/DeviceCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/QRCodeEncoder.h"
#include "framework/UISceneSetup.h"
#include "framework/UISpace.h"
#include "tests/support/TestWorld.h"
#include "util/HierarchyUtility.h"

namespace {

class CameraScanner : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Node* n = engine::Node::Create("Picture");
        n->AddComponent<engine::Canvas>();
        image = engine::Node::Create("Image", n)->AddComponent<engine::Image>();
        sub = engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) errors.push_back(m);
        });
    }
    void TearDown() override {
        // The log handler captures this fixture, so it is taken off while both the world and the
        // fixture still exist.
        engine().log().Unsubscribe(sub);
        engine::DeviceCameras::ClearStandIns();
        TestWorld::TearDown();
    }
    // A PNG of the text's QR picture in the middle of a grey frame.
    std::string Picture(const std::string& name, const std::string& text) {
        // At 200 pixels a side the code covers columns 100 to 299 and rows 50 to 249 of the 400 x
        // 300 frame, which leaves a grey border all round. The copy below has room for a code of
        // up to 300 x 250 pixels.
        const auto qr =
            QRCodeEncoder::MakeTexture(text, 200, QRCodeEncoder::Level::M, {0, 0, 0, 255}, {255, 255, 255, 255});
        engine::Texture frame(400, 300, engine::Color32{120, 120, 120, 255});
        for (int y = 0; y < qr->height(); ++y)
            for (int x = 0; x < qr->width(); ++x) frame.SetPixel32(100 + x, 50 + y, qr->GetPixel32(x, y));
        const std::string path = folder + "/" + name;
        const auto png = frame.EncodeToPNG();
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete before its path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        return path;
    }
    engine::CameraQRScanner* Scanner() {
        engine::Node* n = engine::Node::Create("Scanner");
        auto* s = n->AddComponent<engine::CameraQRScanner>();
        s->m_picture = engine::Ref<engine::Image>(image);
        // Added before the first Step, so no read can be missed.
        s->onScanFinished.AddListener([this](const std::string& t) { reads.push_back(t); });
        return s;
    }

    std::string folder = TempDir("camera");
    engine::Image* image = nullptr;
    std::vector<std::string> reads, errors;
    int sub = 0;
};

}  // namespace

TEST_F(CameraScanner, ReadsTheCodeShowsThePictureAndStopsWhenTold) {
    engine::DeviceCameras::AddStandIn(Picture("code.png", "=^x^= not a code, any text"));
    engine::CameraQRScanner* s = Scanner();
    // The first Step brings no frame, the second shows the frame and hands it to the worker, and
    // the third reports the text found in it.
    Step();
    EXPECT_TRUE(s->isScanning());
    EXPECT_TRUE(reads.empty()) << "the camera warms up first";
    Step();
    EXPECT_TRUE(reads.empty()) << "the first frame is on the worker";
    ASSERT_TRUE(image->sprite && image->sprite->texture) << "and shown";
    Step();
    ASSERT_EQ(reads, std::vector<std::string>{"=^x^= not a code, any text"});
    ASSERT_TRUE(image->sprite && image->sprite->texture);
    // The width is that of the whole 400-pixel frame, not of the 200-pixel code inside it.
    EXPECT_EQ(image->sprite->texture->width(), 400);
    s->Stop();
    EXPECT_FALSE(s->isScanning());
    // A later frame may still be on the worker when Stop is called; the extra steps give its
    // result time to turn up if it were not dropped.
    Step(3);
    EXPECT_EQ(reads.size(), 1u) << "no reading after the stop";
    EXPECT_TRUE(errors.empty());
}

TEST_F(CameraScanner, AHandlerThatStopsTheReadingSeesNoLaterCode) {
    engine::DeviceCameras::AddStandIn(folder);
    Picture("a.png", "first");
    Picture("b.png", "second");
    engine::CameraQRScanner* s = Scanner();
    // Runs inside the scanner's own notification, so Stop has to work while a code is being
    // reported. The listener from Scanner still records that code, hence one read and not none.
    s->onScanFinished.AddListener([s](const std::string&) { s->Stop(); });
    // One picture is read by the third Step, so six leave time for the second code to be reported
    // if the stop came too late.
    Step(6);
    EXPECT_EQ(reads.size(), 1u);
}

TEST_F(CameraScanner, WithoutACameraThePictureStaysDarkAndOneLineSaysWhy) {
    engine::CameraQRScanner* s = Scanner();
    Step(3);
    EXPECT_FALSE(s->isScanning());
    EXPECT_EQ(image->sprite, nullptr);
    EXPECT_EQ(image->color, engine::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    // Three steps and still one line: the failure is not reported again on later frames.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Camera index out of range"), std::string::npos) << errors[0];
    EXPECT_TRUE(reads.empty());
}

// Decode works on a bare texture, with no scanner node and no camera. An empty string means that
// no code was found, both for a plain picture and for one of a single pixel.
TEST_F(CameraScanner, AnEmptyOrCodelessPictureReadsNothing) {
    EXPECT_TRUE(
        engine::CameraQRScanner::Decode(engine::Texture(320, 240, engine::Color32{200, 190, 180, 255})).empty());
    EXPECT_TRUE(engine::CameraQRScanner::Decode(engine::Texture(1, 1)).empty());
}

TEST_F(CameraScanner, TheScreensSceneDataHoldsTheScannersCanvasOverTheScreens) {
    engine::Node* root = engine::Node::Create("Static");
    UISceneSetup::Build(root, nullptr);
    engine::Node* canvas = HierarchyUtility::FindGameObjectByUncPath(nullptr, "Static/UI/ui_QR/Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->childCount(), 0);
    const int qr = engine::Layers::NameToLayer("QR");
    EXPECT_EQ(canvas->layer(), qr);
    engine::Node* camNode = HierarchyUtility::FindGameObjectByUncPath(nullptr, "Static/UI/ui_QR/QRCamera");
    ASSERT_NE(camNode, nullptr);
    auto* cam = camNode->GetComponent<engine::Camera>();
    // A mask with one bit set, so this camera draws the QR layer and nothing else; layer 5, for
    // instance, would give 32.
    EXPECT_EQ(cam->cullingMask, 1 << qr);
    // Cameras draw in rising depth, so a greater depth puts the scanner on top of the screens.
    EXPECT_GT(cam->depth, UISpace::CAMERA_DEPTH);
    EXPECT_EQ(canvas->GetComponent<engine::Canvas>()->renderCamera(), cam);
}
