// The photograph service: the shutter effect, the capture and share, and its refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "data/TP.h"
#include "engine/render/ScreenRenderer.h"
#include "tests/stage/PhotoWorld.h"

// Records what the screen shows in each frame of a photograph, so a test can check the shutter
// effect over time and not just its end.
class SSControlTest : public PhotoWorld {
protected:
    // canvas and fade hold one sample per frame. callbackFrame counts from 1 and stays -1 if the
    // callback never came.
    struct Frames {
        std::vector<bool> canvas;
        std::vector<float> fade;
        int callbackFrame = -1;
    };

    // Runs frames while recording the canvas and the overlay, until the callback or the limit.
    Frames RunUntilCalledBack(bool& called, int limit) {
        Frames f;
        // The flag is tested before each step, and the samples are taken after it, so the frame
        // that raises the callback is still recorded.
        for (int i = 0; i < limit && !called; ++i) {
            Step();
            f.canvas.push_back(CanvasOn());
            f.fade.push_back(Fade::Alpha());
            if (called) f.callbackFrame = i + 1;
        }
        return f;
    }
};

TEST_F(SSControlTest, APhotographWithoutSharingIsTheShutterAloneAndStoresNothing) {
    ASSERT_EQ(SSControl::V, ss);
    bool called = false;
    ss->Shot([&] { called = true; });
    const Frames f = RunUntilCalledBack(called, 40);
    ASSERT_TRUE(called);
    EXPECT_LE(f.callbackFrame, 20);
    EXPECT_NE(std::find(f.canvas.begin(), f.canvas.end(), false), f.canvas.end()) << "the UI was hidden";
    EXPECT_TRUE(CanvasOn()) << "and is back";
    // Covered at once, from clear to full, then cleared step by step over 8 frames.
    const auto first = std::find(f.fade.begin(), f.fade.end(), 1.0f);
    ASSERT_NE(first, f.fade.end());
    ASSERT_NE(first, f.fade.begin());
    EXPECT_EQ(*(first - 1), 0.0f);
    // Finds the last full sample of the first covered stretch, one before the first sample below
    // 1.
    const auto covered = std::find_if(first, f.fade.end(), [](float a) { return a < 1.0f; }) - 1;
    const auto cleared = std::find(covered, f.fade.end(), 0.0f);
    ASSERT_NE(cleared, f.fade.end());
    // With std::greater the range must never rise; the + 1 includes the clear sample itself.
    EXPECT_TRUE(std::is_sorted(covered, cleared + 1, std::greater<float>()));
    // If the last full sample is number 5, the first clear one has to be number 13.
    EXPECT_EQ(cleared - covered, 8);
    EXPECT_FALSE(ImageExists());
    EXPECT_TRUE(OutboxEntries().empty());
}

TEST_F(SSControlTest, ASecondRequestWhileOneIsPendingIsRefusedAndAnsweredNextFrame) {
    const struct {
        bool wgui;
        const char* error;
    } cases[] = {{false, SSControl::ERR_SHOT_PENDING}, {true, SSControl::ERR_SHOT_WGUI_PENDING}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // The refusals collect in this list, so it is emptied to leave one entry for each case.
        errors.clear();
        bool first = false, second = false;
        ss->Shot([&] { first = true; });
        if (c.wgui) ss->Shot_wgui([&] { second = true; });
        else ss->Shot([&] { second = true; });
        EXPECT_EQ(errors, std::vector<std::string>{c.error});
        // In the second case the refused call asked for the UI, and the pending one must still run
        // without it.
        EXPECT_FALSE(ss->m_wGui) << "the pending request keeps its own setting";
        EXPECT_FALSE(second) << "not within the call";
        Step();
        EXPECT_TRUE(second);
        EXPECT_FALSE(first);
        // Lets the first photograph finish, or the next case would begin with a request already
        // pending.
        StepUntil(first, 40);
        EXPECT_TRUE(first) << "the first request goes on";
    }
    EXPECT_FALSE(ImageExists());
}

TEST_F(SSControlTest, ASharedPhotographWithTheUiHoldsItAndGoesToTheOutbox) {
    AddRedUi();
    // Sharing is requested through these fields before the shot. The service clears m_soc when it
    // is done, so each shared photograph sets it anew.
    ss->m_soc = true;
    ss->m_soc_msg = "Mochi shares";
    ss->m_soc_url = "";
    bool called = false;
    ss->Shot_wgui([&] { called = true; });
    const Frames f = RunUntilCalledBack(called, 60);
    ASSERT_TRUE(called);
    EXPECT_EQ(std::find(f.canvas.begin(), f.canvas.end(), false), f.canvas.end()) << "the UI stayed";
    EXPECT_FALSE(ss->m_soc);
    ASSERT_TRUE(ImageExists());
    const auto shot = ReadImage();
    ASSERT_TRUE(shot);
    // The red UI covers the centre, so a strongly red pixel there shows that the capture included
    // it.
    const engine::Color32 mid = shot->GetPixel32(shot->width() / 2, shot->height() / 2);
    EXPECT_GT(mid.r, 200);
    EXPECT_LT(mid.g, 60);
    const auto entries = OutboxEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(ReadText(entries[0] / "text.txt"), "Mochi shares");
    EXPECT_EQ(ReadText(entries[0] / "link.txt"), "");
    // The outbox gets a byte-for-byte copy of the stored photograph.
    EXPECT_EQ(ReadText(entries[0] / "image.png"), ReadText(ImagePath()));
}

TEST_F(SSControlTest, ASharedPhotographWithoutTheUiLeavesItOut) {
    AddRedUi();
    ss->m_soc = true;
    bool called = false;
    ss->Shot([&] { called = true; });
    StepUntil(called, 60);
    ASSERT_TRUE(called);
    const auto shot = ReadImage();
    ASSERT_TRUE(shot);
    // The same red UI is present, but the centre pixel stays well below the 200 that marks it in
    // the test above.
    EXPECT_LT(shot->GetPixel32(shot->width() / 2, shot->height() / 2).r, 100);
    EXPECT_TRUE(CanvasOn());
}

TEST_F(SSControlTest, TheSecondShareReplacesThePhotographDeletedBeforeItsCapture) {
    ss->m_soc = true;
    bool called = false;
    ss->Shot([&] { called = true; });
    StepUntil(called, 60);
    ASSERT_TRUE(ImageExists());
    const auto firstTime = std::filesystem::last_write_time(ImagePath());

    std::optional<bool> existedAtCapture;
    // This capture notes whether the old file still exists at the moment it is called, then writes
    // an 8 by 8 picture whose width tells it from the first photograph.
    SocialConnectUtil::m_capture = [&](const std::string& path) {
        existedAtCapture = std::filesystem::exists(path);
        const auto bytes = engine::Texture(8, 8, {0, 255, 0, 255}).EncodeToPNG();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
    };
    ss->m_soc = true;
    // Without this reset StepUntil would stop at once on the first photograph's flag.
    called = false;
    ss->Shot([&] { called = true; });
    StepUntil(called, 60);
    ASSERT_TRUE(called);
    ASSERT_TRUE(existedAtCapture.has_value());
    EXPECT_FALSE(*existedAtCapture);
    const auto second = ReadImage();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->width(), 8);
    // Equal times are allowed, as both files may be written within one tick of the file clock.
    EXPECT_GE(std::filesystem::last_write_time(ImagePath()), firstTime);
    // Only the stored photograph is replaced; the outbox keeps an entry for each share.
    EXPECT_EQ(OutboxEntries().size(), 2u);
}

TEST_F(SSControlTest, ACaptureThatNeverAppearsEndsAfterFiveSecondsWithTheErrorWindow) {
    // The capture returns without writing a file, so the wait for the photograph can end only by
    // time.
    SocialConnectUtil::m_capture = [](const std::string&) {};
    std::optional<std::string> shareError;
    bool shareAnswered = false;
    // The share routine alone reports the time-out.
    SocialConnectUtil::Share("text", "", [&](const std::optional<std::string>& e) {
        shareError = e;
        shareAnswered = true;
    });
    const int frames = StepUntil(shareAnswered, 400);
    ASSERT_TRUE(shareAnswered);
    EXPECT_EQ(shareError, std::optional<std::string>(SocialConnectUtil::TIME_OUT));
    // Five seconds at 30 frames each are 150 frames, and up to three more are allowed for the
    // answer.
    EXPECT_GE(frames, 150);
    EXPECT_LE(frames, 153);

    // Through the service: the message, then the UI back, m_soc cleared and the callback.
    ss->m_soc = true;
    bool called = false;
    ss->Shot([&] { called = true; });
    // The limit of 400 leaves room for the shutter effect and the 150 frames of waiting.
    for (int i = 0; i < 400 && !MsgShown(); ++i) Step();
    ASSERT_TRUE(MsgShown());
    EXPECT_EQ(TextOf(msgwin->m_panel.get(), "Text_MessageWindow"), TP::Get(TID::share_error));
    Step(5);
    EXPECT_FALSE(called) << "waits for the window";
    CloseMsg();
    StepUntil(called, 60);
    EXPECT_TRUE(called);
    EXPECT_TRUE(CanvasOn());
    EXPECT_FALSE(ss->m_soc);
    // The failed share must not leave the overlay covering the screen.
    EXPECT_EQ(Fade::Alpha(), 0.0f);
    EXPECT_TRUE(OutboxEntries().empty());
}

TEST_F(SSControlTest, CallSocAnswersASecondCallAtOnceAndAMissingFileOneFrameLater) {
    std::vector<std::optional<std::string>> answers;
    auto record = [&](const std::optional<std::string>& e) { answers.push_back(e); };
    SocialConnectUtil::CallSoc("text", TempDir("none") + "/absent.png", record);
    SocialConnectUtil::CallSoc("again", "", record);
    // The one answer so far belongs to the second call, refused within the call itself while the
    // first still waits for its frame.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], std::optional<std::string>(SocialConnectUtil::ERR_PENDING));
    Step();
    ASSERT_EQ(answers.size(), 2u);
    // The first call ends a frame later with an error because its image does not exist, and
    // nothing reaches the outbox.
    EXPECT_EQ(answers[1], std::optional<std::string>(SocialConnectUtil::ERR_NOT_SHARED));
    EXPECT_TRUE(OutboxEntries().empty());

    const std::string image = TempDir("img") + "/pic.png";
    const auto bytes = engine::Texture(4, 4).EncodeToPNG();
    std::ofstream(image, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<std::streamsize>(bytes.size()));
    // The earlier call has been answered, so a new one is accepted; an answer without a value
    // means success.
    SocialConnectUtil::CallSoc("with picture", image, record);
    Step();
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_FALSE(answers[2].has_value());
    const auto entries = OutboxEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(ReadText(entries[0] / "text.txt"), "with picture");
}
