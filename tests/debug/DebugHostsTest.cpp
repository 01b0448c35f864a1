/*
 * Tests the debug hosts one at a time on a bare node, without the program's scenes. A host is
 * added as a component and does its start work in the next Step, so a test prepares the saved
 * state first, steps once and then reads the result. The title host fits breeds, coats and the
 * partner record to the animal type, the home host builds its panels, and the log viewer follows
 * the clock and the accelerometer. They share the state behind G and the static V pointers.
 */
#include <optional>
#include <string>
#include <vector>

#include "data/SkinUtil.h"
#include "debug/GeneralGUI.h"
#include "debug/LogGUI.h"
#include "debug/UIHomeDebugManager.h"
#include "debug/UITitleDebugManager.h"
#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "model/G.h"
#include "model/LogicUtil.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "tests/support/TestWorld.h"

namespace {

using Type = HAMSTERTYPE;

// A saved hamster, baby coat and partner record; the host starts over them.
struct Saved {
    AnimalType animal;
    Type type;
    std::string skin;
    std::string kohamSkin;
    std::string spouse;
};
// What the four saved fields should hold after the host has started; the animal type is the fixed
// point and is not compared.
struct Fitted {
    Type type;
    std::string skin;
    std::string kohamSkin;
    std::string spouse;
};

class TitleHost : public TestWorld {
protected:
    // The first entry of a list is also what the host puts in for a coat that does not fit, so
    // these helpers serve as input and as expected result. They need a list that is not empty.
    static std::string Golden() { return SkinUtil::GetAllKouhai_normal_skins().front(); }
    static std::string GoldenSpecial() { return SkinUtil::GetAllKouhai_special_skins().front(); }
    static std::string Jung() { return SkinUtil::GetAllKoham_jung_skins().front(); }
    // Sex, date and name are fixed, so two records made from the same breed and coat are equal
    // strings. A fitted record can thus be compared whole, which also shows that its other parts
    // were kept.
    static std::string Partner(Type type, const std::string& skin) {
        return LogicUtil::Make_spose_info(type, Sex::FEMALE, DateTime(2024, 3, 1, 0, 0, 0, DateTimeKind::Local), skin,
                                          "Kiki");
    }

    // The fields must be written before the Step, in which the host starts and fits them. The node
    // holds the host, so the pointer is good until that node is destroyed.
    UITitleDebugManager* StartHost(const Saved& s) {
        PP& pp = *G::pp();
        pp.set_animal_type(s.animal);
        pp.set_ham_type(s.type);
        pp.set_ham_skin(s.skin);
        pp.set_cur_koham_skin(s.kohamSkin);
        pp.set_cur_koham_spous(s.spouse);
        auto* host = engine::Node::Create("debug")->AddComponent<UITitleDebugManager>();
        Step();
        return host;
    }
    static Fitted Now() {
        const PP& pp = *G::pp();
        return {pp.ham_type(), pp.ham_skin(), pp.cur_koham_skin(), pp.cur_koham_spous()};
    }
};

TEST_F(TitleHost, FitsTheSavedBreedsAndCoatsToTheAnimalType) {
    const auto H = AnimalType::HAMSTER;
    const auto J = AnimalType::JUNGARIAN;
    // A partner with a breed of its own stays untouched in the record, even a djungarian one
    // beside a golden hamster; the cases below rewrite a partner that goes by its coat.
    const std::string kept = Partner(Type::DJAN_BLUE, "none");
    struct Case {
        const char* what;
        Saved saved;
        Fitted fitted;
    };
    // A breed of the wrong kind becomes GOLDEN or DJAN_NORMAL and the coat is cleared, as with
    // DJAN_WHITE and coat x. With breed NONE the coat decides: one of the other kind, or an empty
    // one, is replaced by the first normal coat of the right kind, while a special golden coat
    // stays.
    const std::vector<Case> cases = {
        {"golden saved with a djungarian breed",
         {H, Type::DJAN_WHITE, "x", Golden(), kept},
         {Type::GOLDEN, "", Golden(), kept}},
        {"golden by coat with a djungarian coat",
         {H, Type::NONE, Jung(), Golden(), kept},
         {Type::NONE, Golden(), Golden(), kept}},
        {"golden by coat with a special golden coat",
         {H, Type::NONE, GoldenSpecial(), Golden(), kept},
         {Type::NONE, GoldenSpecial(), Golden(), kept}},
        {"djungarian by coat without a coat", {J, Type::NONE, "", Jung(), kept}, {Type::NONE, Jung(), Jung(), kept}},
        {"djungarian with a golden breed and a coat",
         {J, Type::KINKUMA, "y", Jung(), kept},
         {Type::DJAN_NORMAL, "", Jung(), kept}},
        {"golden without a baby coat", {H, Type::GOLDEN, "", "", ""}, {Type::GOLDEN, "", Golden(), ""}},
        {"djungarian with a golden baby coat",
         {J, Type::DJAN_NORMAL, "", Golden(), ""},
         {Type::DJAN_NORMAL, "", Jung(), ""}},
        {"a coat partner of the other kind",
         {H, Type::GOLDEN, "", Golden(), Partner(Type::NONE, Jung())},
         {Type::GOLDEN, "", Golden(), Partner(Type::NONE, Golden())}},
        {"a coat partner that fits",
         {H, Type::GOLDEN, "", Golden(), Partner(Type::NONE, GoldenSpecial())},
         {Type::GOLDEN, "", Golden(), Partner(Type::NONE, GoldenSpecial())}},
    };
    for (const Case& c : cases) {
        PlayerPrefsUtil::ResetTable();
        // Read after the reset and before the start, so any save made while the host starts shows
        // up as a difference.
        const int saves = PlayerPrefsUtil::saveCount();
        UITitleDebugManager* host = StartHost(c.saved);
        const Fitted now = Now();
        EXPECT_EQ(now.type, c.fitted.type) << c.what;
        EXPECT_EQ(now.skin, c.fitted.skin) << c.what;
        EXPECT_EQ(now.kohamSkin, c.fitted.kohamSkin) << c.what;
        EXPECT_EQ(now.spouse, c.fitted.spouse) << c.what;
        EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves) << c.what << ": the host saves nothing";
        EXPECT_EQ(UITitleDebugManager::V, host);
        // Removes the host at once, so that the next case starts with a single one.
        engine::Node::DestroyImmediate(host->node());
    }
}

TEST_F(TitleHost, AnEmptySkinListLeavesTheCoatsAsTheyAre) {
    SkinUtil::m_remote_skin_list = std::vector<std::string>{};
    // The coat is written out because Golden() and Jung() take the front of a list, which an empty
    // list does not have. With no coat to choose from, even this djungarian partner stays beside a
    // golden hamster.
    const std::string partner = Partner(Type::NONE, "ham_jungarian-x");
    StartHost({AnimalType::HAMSTER, Type::NONE, "", "", partner});
    const Fitted now = Now();
    EXPECT_EQ(now.type, Type::NONE);
    EXPECT_EQ(now.skin, "");
    EXPECT_EQ(now.kohamSkin, "");
    EXPECT_EQ(now.spouse, partner);
}

TEST_F(TitleHost, ThePartnerAccessorsCacheTheRecordAndNameAStandInParent) {
    UITitleDebugManager* host =
        StartHost({AnimalType::HAMSTER, Type::GOLDEN, "", Golden(), Partner(Type::DJAN_BLUE, "none")});
    // The start remembers the partner's breed as fitted to the golden hamster.
    EXPECT_EQ(host->spouse_type(), Type::GOLDEN);
    EXPECT_EQ(host->spouse_name(), "Kiki");
    G::pp()->set_cur_koham_spous(LogicUtil::Make_spose_info(Type::GOLDEN, Sex::MALE, DateTime::MinValue(), "", ""));
    EXPECT_EQ(host->spouse_name(), "Kiki");  // cached on first read
    EXPECT_EQ(host->spouse_type(), Type::GOLDEN);

    G::pp()->set_cur_koham_spous("");  // no partner at all
    // A second host has an empty cache of its own, so it reads the record as it is now.
    UITitleDebugManager* fresh = engine::Node::Create("other")->AddComponent<UITitleDebugManager>();
    EXPECT_EQ(fresh->spouse_name(), UITitleDebugManager::kStandInSpouseName);
}

TEST_F(TitleHost, LeaveHoursReadClampedAndKeepTheClampedValue) {
    UITitleDebugManager* host = StartHost({AnimalType::HAMSTER, Type::GOLDEN, "", Golden(), ""});
    EXPECT_EQ(static_cast<float>(host->m_leavehours), 0.0f);
    // Reading limits the value to 0 through 10000: -3 reads as 0, 20000 as 10000, and 7 stays 7.
    for (const auto [held, reads] : {std::pair{-3.0f, 0.0f}, std::pair{20000.0f, 10000.0f}, std::pair{7.0f, 7.0f}}) {
        host->m_leavehours = held;
        EXPECT_EQ(static_cast<float>(host->m_leavehours), reads) << held;
        // The read above wrote the limited value back, so this check has to come after it.
        EXPECT_EQ(host->m_leavehours.stored(), reads) << held;
    }
}

using HomeHost = TestWorld;

TEST_F(HomeHost, PutsTheEightPanelsOnItsNodeSwitchedOff) {
    engine::Node* n = engine::Node::Create("debug");
    auto* host = n->AddComponent<UIHomeDebugManager>();
    Step();
    const std::vector<std::string> want = {"STATUS", "MOTION", "UI",      "CAMERA",
                                           "SKYBOX", "LIGHT",  "CMDEDIT", "MATERIAL"};
    std::vector<std::string> names;
    for (UIHomeDebug* panel : n->GetComponents<UIHomeDebug>()) {
        names.push_back(panel->GetDebugMenuName());
        EXPECT_FALSE(panel->GetEnable()) << panel->GetDebugMenuName();
        // The dictionary must point to the very component on the node, not to another panel of the
        // same name.
        EXPECT_EQ(host->homeDebugDic.at(panel->GetDebugMenuName()).get(), panel);
    }
    // Compares the order as well, so a panel added in another place fails here.
    EXPECT_EQ(names, want);
    EXPECT_EQ(host->homeDebugDic.size(), 8u);
    EXPECT_TRUE(host->homeDebugList.empty());
    EXPECT_EQ(host->currentMode, "NONE");
    EXPECT_EQ(host->isView, 1);
    EXPECT_FALSE(UIHomeDebug::DebugMenuExecuteJudge());
}

TEST_F(HomeHost, TogglingAPanelAllowsStageTouchOnlyWithStatusOrNone) {
    auto* host = engine::Node::Create("debug")->AddComponent<UIHomeDebugManager>();
    Step();
    struct Case {
        const char* mode;
        bool touch;
    };
    // Panels switch independently, and touch is allowed if STATUS is on or no panel is. CAMERA
    // goes on and off, then STATUS on, and LIGHT joins it with touch still allowed. STATUS off
    // leaves LIGHT alone, so touch is blocked until LIGHT goes off. An unknown name changes
    // nothing.
    for (const Case& c : {Case{"CAMERA", false}, Case{"CAMERA", true}, Case{"STATUS", true}, Case{"LIGHT", true},
                          Case{"STATUS", false}, Case{"LIGHT", true}, Case{"Unknown", true}}) {
        host->RefleshDebugMenu(c.mode);
        EXPECT_EQ(G::touch_control_onoff, c.touch) << c.mode;
    }
}

class LogViewer : public TestWorld {
protected:
    LogGUI* Make() {
        auto* viewer = engine::Node::Create("debug")->AddComponent<LogGUI>();
        Step();
        return viewer;
    }
};

TEST_F(LogViewer, TheWatermarkFollowsTheAccelerometer) {
    LogGUI* viewer = Make();
    EXPECT_TRUE(LogGUI::m_watermark180());
    // The mark is on at 0.81 and 0.9 and off at 0.5, so the limit lies between 0.5 and 0.81. The
    // sign counts, since -0.9 turns it off.
    for (const auto [z, on] :
         {std::pair{0.9f, true}, std::pair{0.5f, false}, std::pair{0.81f, true}, std::pair{-0.9f, false}}) {
        engine::Input::Get().SetAcceleration(engine::Vec3(0.0f, 0.0f, z));
        Step();
        EXPECT_EQ(viewer->m_watermarkOn, on) << z;
    }
}

TEST_F(LogViewer, MeasuresTheFrameRateOverThirtyFrames) {
    LogGUI* viewer = Make();
    // Steps of 0.25 and 0.125 are exact in binary, so the sums carry no rounding error that could
    // push a rate below the whole number.
    dynamic_cast<engine::FakeClock&>(engine().clock()).step = 0.25;
    Step(31);  // a frame reads the duration of the one before it
    EXPECT_EQ(viewer->m_frame_per_sec, 4);
    dynamic_cast<engine::FakeClock&>(engine().clock()).step = 0.125;
    Step(30);
    // The sum is 29 times 0.125 plus 0.25, and the rate of about 7.74 is cut to 7. One more frame
    // drops the old slot, and 30 / 3.75 gives 8.
    EXPECT_EQ(viewer->m_frame_per_sec, 7);  // one slot still holds 0.25 s: 30 / 3.875
    Step();
    EXPECT_EQ(viewer->m_frame_per_sec, 8);
    EXPECT_FALSE(viewer->m_show);
    EXPECT_FALSE(viewer->m_bEnabledLowButtons);
    EXPECT_FALSE(G::DBG_isButtonEnabled());
}

TEST_F(LogViewer, TheGeneralHostIsSetWhenItStartsWithNoWindowPosted) {
    auto* host = engine::Node::Create("debug")->AddComponent<GeneralGUI>();
    // Adding the component does not set V; its start in the next Step does.
    EXPECT_EQ(GeneralGUI::V, nullptr);
    Step();
    EXPECT_EQ(GeneralGUI::V, host);
    EXPECT_FALSE(host->m_guiAction);
    engine::Node::DestroyImmediate(host->node());
    // The host clears V when it is destroyed, so nobody is left with a dangling pointer.
    EXPECT_EQ(GeneralGUI::V, nullptr);
}

}  // namespace
