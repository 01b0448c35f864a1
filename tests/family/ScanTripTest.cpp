// The trip to the code-scanning scene with the whole program in this process: the cafe screen
// leaves the application scene for the scanner over a stand-in camera (a PNG of a code made by
// the cafe's own writer), gets the text back and goes on, and the game of before is still there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "behaviour/Move_CMD.h"
#include "data/TP.h"
#include "engine/Camera.h"
#include "engine/Layers.h"
#include "engine/device/DeviceCamera.h"
#include "engine/ui/Button.h"
#include "family/QRScanner.h"
#include "family/UICafeControl.h"
#include "framework/QRCodeEncoder.h"
#include "framework/UIMsgwinControl.h"
#include "model/PP.h"
#include "stage/AnimalManager.h"
#include "stage/RemoteSkinSaveControl.h"
#include "tests/behaviour/TouchSceneWorld.h"
#include "util/HierarchyUtility.h"

namespace {

class ScanTrip : public TouchSceneWorld {
protected:
    void TearDown() override {
        engine::DeviceCameras::ClearStandIns();
        TouchSceneWorld::TearDown();
    }
    UICafeControl* Cafe() const { return Flow() ? Flow()->m_uicafesm() : nullptr; }
    // An empty name stands for no cafe, so the waits can keep polling while the flow is absent.
    std::string CafeState() const { return Cafe() ? Cafe()->GetStateName() : ""; }
    bool RunToCafe(const std::string& state, int n = 300) {
        return RunUntil([&] { return CafeState() == state; }, n);
    }
    // Puts a press into the machine's own event queue, with the button's name as the text. It
    // takes effect in later steps, so callers step or wait before they look.
    static void Send(StateManager* sm, const std::string& name) {
        sm->GetEventManager()->Push(std::make_shared<MainStateEvent>(
            MainStateEventId::UI_BUTTON, engine::Ref<engine::Object>(sm), std::nullopt, name));
    }
    // A code of a female partner of the given name, written by the cafe on this device.
    std::string PartnerCode(const std::string& name) {
        PP& pp = *G::pp();
        const std::string own = pp.name();
        const Sex sex = pp.sex();
        // qrstring describes the current player, so name and sex are borrowed for the partner and
        // put back afterwards. Without that, the player would go on under the partner's name.
        pp.set_name(name);
        pp.set_sex(Sex::FEMALE);
        const std::string code = Cafe()->qrstring().value_or("");
        pp.set_name(own);
        pp.set_sex(sex);
        return code;
    }
    // The QR picture of the text as a PNG file in the folder.
    static void WritePicture(const std::string& path, const std::string& text) {
        const auto tex =
            QRCodeEncoder::MakeTexture(text, 280, QRCodeEncoder::Level::M, {0, 0, 0, 255}, {255, 255, 255, 255});
        const auto png = tex->EncodeToPNG();
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before a camera opens it. Binary mode keeps the PNG bytes from being changed as
        // line ends.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    // Opens GET_CODE and presses the scan button; steps until the scan scene's scanner runs.
    bool StartScan() {
        UICafeControl* cafe = Cafe();
        // Mode and callback are set directly, in place of the flow that would open the screen. The
        // callback counts how often the cafe reports its end.
        cafe->m_mode = UICafeControl::MODE::GET_CODE;
        cafe->m_kickcb = [this](const std::string&) { ++closed; };
        if (!RunToCafe("S_SHOW_SELECT1")) return false;
        Step();
        G::QRScan_done = true;  // a result left from an earlier trip
        Send(cafe, "Button_ScanCode");
        if (!RunToCafe("S_READ_QRCODE1", 10)) return false;
        // Read as soon as the cafe enters the reading state, before waiting for the scan scene, so
        // it shows the cleared flag and not a new result.
        doneAtLoad = G::QRScan_done;
        return RunUntil([] { return HierarchyUtility::FindGameObject(nullptr, "QRScan") != nullptr; }, 10);
    }
    engine::Node* QRCanvas() const {
        return HierarchyUtility::FindGameObjectByUncPath(nullptr, QRScanner::CANVAS_PATH);
    }
    // The message of the window the cafe shows, once it is up.
    std::string Message() {
        // The result of the wait is not checked: if no window is found, the lookups below end in
        // "(none)", and the caller's comparison shows that.
        RunUntil(
            [] {
                auto* w = dynamic_cast<UIMsgwinControl*>(MainEventMachine::GetStateManager("UIMsgwinControl"));
                return w && w->m_panel && w->m_panel->activeInHierarchy();
            },
            120);
        auto* w = dynamic_cast<UIMsgwinControl*>(MainEventMachine::GetStateManager("UIMsgwinControl"));
        engine::Node* t = w ? HierarchyUtility::FindGameObject(w->m_panel.get(), "Text_MessageWindow") : nullptr;
        auto* text = t ? t->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "(none)";
    }

    int closed = 0;
    std::optional<bool> doneAtLoad;
};

}  // namespace

TEST_F(ScanTrip, AScannedCodeComesBackPassesAndTheGameOfBeforeGoesOn) {
    ASSERT_TRUE(BootToHome([] { G::pp()->set_closenessLevel(12); }));
    const std::string folder = TempDir("camera");
    const std::string code = PartnerCode("Kinako");
    WritePicture(folder + "/kinako.png", code);
    engine::DeviceCameras::AddStandIn(folder + "/kinako.png");
    // Remembered before the trip and compared by address afterwards. Equal pointers show that the
    // same objects are still in use, where equal names could also fit rebuilt ones.
    engine::Node* stage = HierarchyUtility::FindGameObject(nullptr, "stage");
    AnimalManager* models = AnimalManager::V;
    Move_CMD* script = Move_CMD::V;
    RemoteSkinSaveControl* skins = RemoteSkinSaveControl::V;
    ASSERT_TRUE(stage && models && script && skins);

    ASSERT_TRUE(StartScan());
    // An empty value would also be the field's initial state, but StartScan returned true, so it
    // was really read.
    EXPECT_EQ(doneAtLoad, std::nullopt) << "the old result is cleared before the load";
    EXPECT_FALSE(G::ui_cam()->enabled()) << "the screens are not drawn over the camera";
    engine::Node* screens = HierarchyUtility::FindGameObjectByUncPath(nullptr, "Static/UI/ui_space/Canvas");
    ASSERT_NE(screens, nullptr);
    EXPECT_FALSE(screens->activeSelf());
    ASSERT_NE(QRCanvas(), nullptr);
    // The canvas stays through the trip and its contents do not: one child while scanning, none
    // after the return.
    EXPECT_EQ(QRCanvas()->childCount(), 1);
    ASSERT_TRUE(RunToCafe("S_SHOW_REGOK", 300)) << CafeState();
    EXPECT_EQ(G::QRScan_done, std::optional<bool>(true));
    EXPECT_EQ(G::QRScan_text, std::optional<std::string>(code));
    EXPECT_EQ(HierarchyUtility::FindGameObject(nullptr, "QRScan"), nullptr) << "the scan scene went with the return";
    EXPECT_TRUE(G::ui_cam()->enabled());
    EXPECT_TRUE(screens->activeSelf());
    EXPECT_EQ(QRCanvas()->childCount(), 0);
    EXPECT_EQ(HierarchyUtility::FindGameObject(nullptr, "stage"), stage);
    EXPECT_EQ(AnimalManager::V, models);
    EXPECT_EQ(Move_CMD::V, script);
    EXPECT_EQ(RemoteSkinSaveControl::V, skins);
    // Counts root nodes named either "stage" or "app". One of each makes 2, so a scene loaded a
    // second time would raise the sum.
    int stages = 0;
    for (const auto& r : engine().roots()) stages += r->name() == "stage" || r->name() == "app";
    EXPECT_EQ(stages, 2) << "no second stage or app beside the old ones";
    Step(2);
    Send(Cafe(), "Button_EntryOK");
    ASSERT_TRUE(RunToCafe("S_WAIT_KICK", 60));
    EXPECT_TRUE(Cafe()->m_ok_getcode);
    ASSERT_TRUE(G::friend_list);
    // The new partner is expected at the end of the list.
    EXPECT_EQ(G::friend_list->back().name, "Kinako");
    // Exactly one callback for the whole trip, so the cafe did not close twice.
    EXPECT_EQ(closed, 1);
}

TEST_F(ScanTrip, OtherTextComesBackUnchangedAndOfTwoCodesOnlyTheFirstCounts) {
    ASSERT_TRUE(BootToHome([] { G::pp()->set_closenessLevel(12); }));
    const std::string web = TempDir("web");
    WritePicture(web + "/site.png", "https://hamster.example/");
    engine::DeviceCameras::AddStandIn(web + "/site.png");
    ASSERT_TRUE(StartScan());
    // A readable code that is not the cafe's own still ends the scan normally; the cafe rejects
    // the text only after the return.
    ASSERT_TRUE(RunToCafe("S_SHOWERROR10", 300)) << CafeState();
    EXPECT_EQ(G::QRScan_text, std::optional<std::string>("https://hamster.example/"));
    EXPECT_EQ(Message(), TP::Get(TID::qr_errdata));

    // A camera that shows two codes one after the other: one result, one partner.
    engine::DeviceCameras::ClearStandIns();
    const std::string two = TempDir("two");
    // Both codes are written before the scan starts, since making one changes the player for a
    // moment.
    const std::string a = PartnerCode("Azuki"), b = PartnerCode("Kuro");
    WritePicture(two + "/a.png", a);
    WritePicture(two + "/b.png", b);
    // A folder is given instead of a file, and its pictures serve as successive camera views.
    engine::DeviceCameras::AddStandIn(two);
    // Not asserted, because the error window may still be holding the cafe. The window is closed
    // below if it is up, and only then must the idle state be reached.
    RunToCafe("S_WAIT_KICK", 300);
    // The list may not exist yet, which counts as zero partners.
    const size_t before = G::friend_list ? G::friend_list->size() : 0;
    Step(3);
    auto* w = dynamic_cast<UIMsgwinControl*>(MainEventMachine::GetStateManager("UIMsgwinControl"));
    if (w && w->m_panel && w->m_panel->activeInHierarchy()) Send(w, "Button_WindowClose");
    ASSERT_TRUE(RunToCafe("S_WAIT_KICK", 300)) << CafeState();
    ASSERT_TRUE(StartScan());
    ASSERT_TRUE(RunToCafe("S_SHOW_REGOK", 300)) << CafeState();
    // Either code may be seen first, so both are accepted; what matters is that the text is one
    // whole code and not a mix.
    ASSERT_TRUE(G::QRScan_text == std::optional<std::string>(a) || G::QRScan_text == std::optional<std::string>(b));
    Step(4);
    // The four extra steps give a second code time to arrive. The count has already grown by one
    // although Button_EntryOK was never pressed, so the partner is stored before the confirmation
    // is answered.
    EXPECT_EQ(G::friend_list->size(), before + 1);
}

TEST_F(ScanTrip, CancelHandsBackNothingAndTheCheckSaysBadData) {
    ASSERT_TRUE(BootToHome([] { G::pp()->set_closenessLevel(12); }));
    const std::string folder = TempDir("blank");
    // A plain grey picture holds no code, so the scan cannot finish by itself and the cancel
    // button is what ends it.
    const auto blank = engine::Texture(320, 240, engine::Color32{200, 200, 200, 255}).EncodeToPNG();
    std::ofstream(folder + "/blank.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(blank.data()), static_cast<std::streamsize>(blank.size()));
    engine::DeviceCameras::AddStandIn(folder + "/blank.png");
    ASSERT_TRUE(StartScan());
    Step(3);
    engine::Node* cancel = HierarchyUtility::FindGameObject(QRCanvas(), QRScanner::BUTTON_CANCEL);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->layer(), engine::Layers::NameToLayer("QR"));
    auto* caption = cancel->GetComponentInChildren<engine::Text>(true);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text, TP::Get(TID::g_cancel));
    // The handler is invoked directly, and the result must be there without another step.
    cancel->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(G::QRScan_done, std::optional<bool>(true));
    // Cancelling gives an empty text, not a missing one. The cafe therefore treats it as a
    // finished scan and reaches the same error state and message as for a foreign code.
    EXPECT_EQ(G::QRScan_text, std::optional<std::string>(""));
    ASSERT_TRUE(RunToCafe("S_SHOWERROR10", 300)) << CafeState();
    EXPECT_EQ(Message(), TP::Get(TID::qr_errdata));
    EXPECT_EQ(QRCanvas()->childCount(), 0);
}
