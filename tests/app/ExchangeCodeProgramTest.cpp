// Exchange codes seen from outside, running the program: the friend list shows the hamster's
// own code as a QR picture and as text, shares and copies it, and a pasted own code is refused;
// then a partner's code, held up to a stand-in camera, is scanned and the partner registered.
// A name that two active screens carry is tapped by its path. The pictures are kept in
// tests/app/reference/exchange/ (rewritten when HAMSTER_UPDATE_REFERENCES is set).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/FriendList.h"
#include "data/TP.h"
#include "engine/device/CameraQRScanner.h"
#include "engine/device/ShareSheet.h"
#include "family/UICafeControl.h"
#include "framework/QRCodeEncoder.h"
#include "framework/VersionInfo.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/LogicUtil.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramWorld.h"

namespace {

constexpr const char* kCafePanel = "Static/UI/ui_space/Canvas/Panel_matchingUI";

class ExchangeCodeProgram : public ProgramWorld {
protected:
    // The prepared save with closeness level 12 stored and the points of that level, the guided
    // cafe visit done and the new-arrival pages of its group read.
    void WriteSave() {
        VersionInfo::CreateVersionInfo();
        PreparedSave::Write();
        PP& pp = *G::pp();
        int points = 0;
        while (points < PP::kClosenessMax && LogicUtil::CalcClosenessLevel(points) < 12) points += 10;
        pp.set_closeness(points);
        pp.set_closenessLevel(12);
        SettingsSaves::set_LATEST_NEW_ARRIVAL_EVENT_GROUP(LogicUtil::GetRgroup_by_closenesspoint(points));
        G::set_tutoadv_cafe_status(true);
        PlayerPrefsUtil::Save();
    }
    void LoadSave() {
        PlayerPrefsUtil::ResetTable();
        G::ResetHub();
        PlayerPrefsUtil::Load();
        FriendList::Load();
    }
    static std::string Cafe(const std::string& below) { return std::string(kCafePanel) + "/" + below; }
    // Into the build's pictures folder; into the kept references only when asked
    // (HAMSTER_UPDATE_REFERENCES), since every run draws new random codes.
    static void Keep(const std::string& shot, const std::string& name) {
        const std::string dir = std::getenv("HAMSTER_UPDATE_REFERENCES")
                                    ? std::string(HAMSTER_TEST_SOURCE_DIR) + "/app/reference/exchange"
                                    : std::string(HAMSTER_BUILD_DIR) + "/pictures/exchange";
        std::filesystem::create_directories(dir);
        std::error_code ec;
        std::filesystem::copy_file(shot, dir + "/" + name, std::filesystem::copy_options::overwrite_existing, ec);
    }
    // The open road to the friend list from home.
    static std::string ToFriendList() {
        return "waitfor Image_HomeTop 900\nwait 120\ntap Button_Special\nwait 40\ntap Button_Friend\n"
               "waitfor Button_AddFriend 300\nwait 40\n";
    }
};

}  // namespace

TEST_F(ExchangeCodeProgram, TheOwnCodeIsShownCopiedSharedAndRefusedWhenPasted) {
    WriteSave();
    const std::string shots = TempDir("shots");
    std::string script = ToFriendList();
    script += "tap Button_ShowCode\nwaitfor " + Cafe("Image_InputCodeWindow/Button_Camera") + " 300\nwait 20\n";
    script += "screenshot " + shots + "/qr-view.png\n";
    script += "tap " + Cafe("Image_InputCodeWindow/Button_Camera") + "\nwait 90\n";
    script += "waitfor " + Cafe("Image_InputCodeWindow/Button_Cancel") + " 300\nwait 10\n";
    script += "tap " + Cafe("Image_InputCodeWindow/Button_Cancel") + "\nwait 20\n";
    script += "screenshot " + shots + "/text-view.png\n";
    script += "tap " + Cafe("Image_InputCodeWindow/Button_OK") + "\nwaitfor Button_WindowClose 120\nwait 10\n";
    script += "tap Button_WindowClose\nwaitfor Button_AddFriend 300\nwait 20\n";
    script +=
        "tap Button_AddFriend\nwaitfor " + Cafe("Image_MatchingSelectWindow/Button_InputData") + " 300\nwait 10\n";
    script += "tap " + Cafe("Image_MatchingSelectWindow/Button_InputData") + "\nwait 20\n";
    script += "tap " + Cafe("Image_InputCodeWindow/Button_Cancel") + "\nwait 10\n";
    script += "tap " + Cafe("Image_InputCodeWindow/Button_OK") + "\nwaitfor Button_WindowClose 120\nwait 10\n";
    script += "dump\nscreenshot " + shots + "/itsme.png\n";
    const ProgramResult r = RunScript(Script(script));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    TP::CreateList();
    TP::Lang(Lang::ENG);
    EXPECT_NE(r.output.find(TP::Get(TID::fl_itsme)), std::string::npos) << "the own code is refused:\n" << r.output;
    for (const char* shot : {"qr-view.png", "text-view.png", "itsme.png"}) Keep(shots + "/" + shot, shot);
    // The QR view shows a code that reads back as this hamster's.
    const auto qr = Load(shots + "/qr-view.png");
    ASSERT_NE(qr, nullptr);
    const auto onScreen = engine::CameraQRScanner::Decode(*qr);
    ASSERT_EQ(onScreen.size(), 1u) << "one code on the screen";
    // The outbox holds the shared picture; its code is the one on the screen.
    std::vector<std::filesystem::path> entries;
    for (const auto& e : std::filesystem::directory_iterator(m_dataDir + "/outbox")) entries.push_back(e.path());
    ASSERT_EQ(entries.size(), 1u);
    const auto shared = Load((entries[0] / "image.png").string());
    ASSERT_NE(shared, nullptr);
    Keep((entries[0] / "image.png").string(), "shared.png");
    EXPECT_EQ(engine::CameraQRScanner::Decode(*shared), onScreen);
    LoadSave();
    UICafeControl cafe;
    cafe.m_qrtext = onScreen.front();
    EXPECT_TRUE(cafe.check_qrcode()) << cafe.m_spouse_err.value_or("");
    EXPECT_EQ(G::spouse_name, std::optional<std::string>("Mochi"));
}

TEST_F(ExchangeCodeProgram, AFriendsCodeHeldUpToTheCameraRegistersTheFriend) {
    WriteSave();
    // Kinako's code, as her owner's device would write it.
    PP& pp = *G::pp();
    pp.set_name("Kinako");
    pp.set_sex(Sex::FEMALE);
    UICafeControl writer;
    const std::string code = writer.qrstring().value_or("");
    ASSERT_FALSE(code.empty());
    pp.set_name(PreparedSave::kName);
    pp.set_sex(Sex::MALE);
    PlayerPrefsUtil::Save();
    // The camera's frames: the code slides in from the right edge and is whole in the last one,
    // so the scan scene is seen before the code reads.
    const std::string camera = TempDir("camera");
    const auto qr =
        QRCodeEncoder::MakeTexture(code, 280, QRCodeEncoder::Level::M, {0, 0, 0, 255}, {255, 255, 255, 255});
    constexpr int kFrames = 9, kW = 640, kH = 480;
    for (int f = 0; f < kFrames; ++f) {
        engine::Texture frame(kW, kH, engine::Color32{150, 140, 128, 255});
        const int x0 = kW - (f + 1) * (kW - (kW - qr->width()) / 2) / kFrames, y0 = (kH - qr->height()) / 2;
        for (int y = 0; y < qr->height(); ++y)
            for (int x = 0; x < qr->width() && x0 + x < kW; ++x) frame.SetPixel32(x0 + x, y0 + y, qr->GetPixel32(x, y));
        const auto png = frame.EncodeToPNG();
        std::ofstream(camera + "/f0" + std::to_string(f) + ".png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    const std::string shots = TempDir("shots");
    std::string script = ToFriendList();
    script += "tap Button_AddFriend\nwaitfor " + Cafe("Image_MatchingSelectWindow/Button_ScanCode") + " 300\nwait 10\n";
    script += "tap " + Cafe("Image_MatchingSelectWindow/Button_ScanCode") + "\nwait 3\n";
    script += "screenshot " + shots + "/scan.png\n";
    script += "waitfor Text_FriendEntrySuccess 300\nwait 20\nscreenshot " + shots + "/registered.png\n";
    script += "tap Button_EntryOK\nwaitfor Button_AddFriend 300\nwait 10\n";
    const ProgramResult r = RunScript(Script(script), "--camera '" + camera + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* shot : {"scan.png", "registered.png"}) Keep(shots + "/" + shot, shot);
    LoadSave();
    ASSERT_TRUE(G::friend_list);
    ASSERT_FALSE(G::friend_list->empty());
    EXPECT_EQ(G::friend_list->back().name, "Kinako");
    EXPECT_EQ(G::friend_list->back().sex, Sex::FEMALE);
}
