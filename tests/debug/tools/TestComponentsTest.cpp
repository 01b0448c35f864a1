// The test scene's components: the advertisement panel's routines, the message windows, the
// new-arrival pages, the home button switch, the cipher round trip, the social stand-in, the
// text console and the model test scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "debug/console/DebugTerminal.h"
#include "debug/panels/AdTest.h"
#include "debug/panels/Crpt_test.h"
#include "debug/panels/MpdelTest.h"
#include "debug/panels/Social_Test.h"
#include "debug/panels/Test_Msgbox.h"
#include "debug/panels/Test_UIButton.h"
#include "debug/panels/Test_newArrival.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Social.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/ui/Button.h"
#include "framework/Fade.h"
#include "model/SettingsSaves.h"
#include "services/AdMobInterstitial2023.h"
#include "services/AdMobReward2023.h"
#include "session/UIHomeControl.h"
#include "session/UINewArrivalControl.h"
#include "stage/AnimalManager.h"
#include "stage/AnimalUnit.h"
#include "tests/services/AdWorld.h"
#include "tests/services/CloudSaveWorld.h"

namespace {

using engine::ImmediateGui;
using Kind = engine::ImmediateElement::Kind;
using engine::ads::AdFormat;
using engine::ads::LoadScript;

// Collects the engine's silent log lines.
class LogLines {
public:
    explicit LogLines(engine::Engine& e) {
        e.log().Subscribe([this](const std::string& m, const std::string&, engine::LogType) { lines.push_back(m); });
    }
    // Compares whole lines, so the text given must match a log line in full; a part of one is not
    // found.
    bool Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    std::vector<std::string> lines;
};

// Fixture for the panel's tests. It lets the advertisement service finish its start-up before a
// test body runs, so a press in a test meets a service that can take loads at once.
class AdPanel : public AdWorld {
protected:
    // The base world is set up first, then built with the short times, and the panel is attached
    // last to the node that carries the initializer. Shown advertisements close by themselves
    // after 1 s here, so the panel's routines can end without a press on a close button.
    void SetUp() override {
        AdWorld::SetUp();
        engine::ads::AdTimes times;
        times.autoCloseSeconds = 1.0;
        times.rewardedCloseSeconds = 1.0;
        Build(times);
        panel = initializer->node()->AddComponent<AdTest>();
        // Start-up spans several frames, so the fixture steps until the initializer has published
        // itself, for at most 150 frames or 5 s at 30 frames a second. ASSERT ends SetUp if that
        // never comes.
        ASSERT_TRUE(StepUntil([] { return AdMobInitializer::V.load() != nullptr; }, 150));
        Step(30);
    }
    std::vector<std::string> Buttons() { return ImmediateGui::Get().Captions(Kind::Button); }

    AdTest* panel = nullptr;
};

// Follows one press through the whole routine: buttons drawn, hidden while the panel is busy, the
// timeout logged, and the four buttons drawn again.
TEST_F(AdPanel, AnInterstitialThatNeverLoadsTimesOutAndThePanelComesBack) {
    LogLines log(engine());
    Step();
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"Banner", "Inerstitial", "Clear Rewarded", "Reward"}));
    // The script has to be in place before the press, because the press starts the load that it
    // applies to.
    sim().ScriptLoad(AdFormat::interstitial, LoadScript{LoadScript::Outcome::never});
    ASSERT_TRUE(ImmediateGui::Get().PressButton("Inerstitial"));
    ASSERT_TRUE(StepUntil([&] { return panel->m_busy; }, 5));
    Step();
    EXPECT_TRUE(Buttons().empty()) << "hidden while the routine runs";
    // 10 s at 30 frames a second, less a margin: still waiting.
    Step(280);
    EXPECT_TRUE(panel->m_busy);
    // At most 5 + 1 + 280 = 286 frames have passed since the press, fewer than the 300 of the 10 s
    // limit. The 40 frames allowed here carry the count past 300, so the end must fall inside this
    // window.
    ASSERT_TRUE(StepUntil([&] { return !panel->m_busy; }, 40));
    EXPECT_TRUE(log.Has("timeout"));
    Step();
    EXPECT_EQ(Buttons().size(), 4u);
}

// The deadlines equal the routines' own limits, 300 frames for 10 s and 600 for 20 s. A routine
// can also end by timing out, so the missing "timeout" line is what proves that the advertisement
// ran to its close.
TEST_F(AdPanel, LoadedAdvertisementsAreShownToTheirEnd) {
    struct Case {
        const char* button;
        AdFormat format;
        int deadlineFrames;
    };
    for (const Case& c : {Case{"Inerstitial", AdFormat::interstitial, 300}, Case{"Reward", AdFormat::rewarded, 600}}) {
        LogLines log(engine());
        // Draws a frame first, so that the buttons hidden during the preceding case are there to
        // be pressed.
        Step();
        ASSERT_TRUE(ImmediateGui::Get().PressButton(c.button)) << c.button;
        ASSERT_TRUE(StepUntil([&] { return panel->m_busy; }, 5)) << c.button;
        ASSERT_TRUE(StepUntil([&] { return !panel->m_busy; }, c.deadlineFrames)) << c.button;
        EXPECT_FALSE(log.Has("timeout")) << c.button;
    }
}

TEST_F(AdPanel, TheRewardedRoutineWaitsTwentySecondsAndClearRewardedClearsTheFlag) {
    LogLines log(engine());
    Step();
    sim().ScriptLoad(AdFormat::rewarded, LoadScript{LoadScript::Outcome::never});
    ASSERT_TRUE(ImmediateGui::Get().PressButton("Reward"));
    ASSERT_TRUE(StepUntil([&] { return panel->m_busy; }, 5));
    // 580 frames are 19.3 s. With the 5 frames at most spent before, the routine is still short of
    // its 600, and the 40 frames allowed below take it over.
    Step(580);
    EXPECT_TRUE(panel->m_busy) << "20 s are not up yet";
    ASSERT_TRUE(StepUntil([&] { return !panel->m_busy; }, 40));
    EXPECT_TRUE(log.Has("timeout"));

    // No advertisement was delivered in this test, so the flag is set by hand. It is set under the
    // generation read in the same statement, which makes it count as a current one.
    AdMobReward2023::m_flags.Set(AdMobReward2023::m_flags.Generation(), AdFlagCells::rewarded);
    Step();
    ASSERT_NE(ImmediateGui::Get().FindElement("Rewarded;True", Kind::Label), nullptr);
    ASSERT_TRUE(ImmediateGui::Get().PressButton("Clear Rewarded"));
    // Gives the panel frames to act on the press and to draw the label again with the new value.
    Step(3);
    EXPECT_FALSE(AdMobReward2023::m_play_rewarded());
    EXPECT_NE(ImmediateGui::Get().FindElement("Rewarded;False", Kind::Label), nullptr);
}

class Components : public cloudtest::CloudSaveWorld {};

// Each window's routine goes on only after its button is pressed, hence the few frames between a
// press and the log check. The one-button window logs a fixed line, the two-button window the name
// of the button pressed.
TEST_F(Components, MessageWindowsLogTheirEnd) {
    LogLines log(engine());
    auto* tests = engine::Node::Create("tests")->AddComponent<Test_Msgbox>();
    tests->TestMsgWin_1();
    ASSERT_TRUE(Press("ok"));
    EXPECT_EQ(shown.back().text, "MESSAGE");
    Step(3);
    EXPECT_TRUE(log.Has("msg win done!"));
    tests->Test2btn_1();
    ASSERT_TRUE(Press("Button_YES"));
    EXPECT_EQ(shown.back().left, "LEFT");
    EXPECT_EQ(shown.back().right, "RIGHT");
    Step(3);
    EXPECT_TRUE(log.Has("Button_YES"));
}

// Opening the pages of group 06 stores group 05, the one below, but only over a lower value: 02
// becomes 05, while 08 stays 08.
TEST_F(Components, NewArrivalPagesStoreTheGroupBelowOnlyWhenHigher) {
    UINewArrivalControl screen;
    // The registry is given the address of a local object, so the name must be revoked before this
    // function returns.
    MainEventMachine::Register("UINewArrivalControl", &screen);
    auto* tests = engine::Node::Create("tests")->AddComponent<Test_newArrival>();
    struct Case {
        GAD::RGroup stored, expected;
    };
    for (const Case& c : {Case{GAD::RGroup::group_02, GAD::RGroup::group_05}, Case{GAD::RGroup::group_08, GAD::RGroup::group_08}}) {
        // Empties the stored settings so that the group from the preceding case cannot decide this
        // one.
        PlayerPrefsUtil::ResetTable();
        SettingsSaves::set_LATEST_NEW_ARRIVAL_EVENT_GROUP(c.stored);
        // Cleared for each case, so that a callback found afterwards was set by this opening.
        screen.m_kickcb = nullptr;
        tests->Open_newArrival_06();
        EXPECT_EQ(screen.m_req_rgroup, GAD::RGroup::group_06);
        EXPECT_TRUE(screen.m_kickcb != nullptr);
        EXPECT_EQ(SettingsSaves::LATEST_NEW_ARRIVAL_EVENT_GROUP(), c.expected);
    }
    MainEventMachine::Revoke("UINewArrivalControl");
}

// The button sits two levels down, under Panel and Body, and the component reaches it through the
// registered home control's panel.
TEST_F(Components, TheHomeFocusButtonIsSwitchedOffAndOn) {
    UIHomeControl home;
    engine::Node* panel = engine::Node::Create("Panel");
    auto* button = engine::Node::Create("Button_Focus", engine::Node::Create("Body", panel))->AddComponent<engine::Button>();
    home.m_panel = engine::Ref<engine::Node>(panel);
    MainEventMachine::Register("UIHomeControl", &home);
    auto* tests = engine::Node::Create("tests")->AddComponent<Test_UIButton>();
    tests->test1();
    EXPECT_FALSE(button->interactable);
    tests->test2();
    EXPECT_TRUE(button->interactable);
    MainEventMachine::Revoke("UIHomeControl");
}

TEST_F(Components, TheCipherTestRoundTrips) {
    auto* tests = engine::Node::Create("tests")->AddComponent<Crpt_test>();
    EXPECT_EQ(Crpt_test::Key().size(), 4u);
    tests->Test1();
    EXPECT_EQ(tests->m_decrypted, "test");
    // Decrypting to the input would also succeed if nothing were encrypted, so the stored cipher
    // text must differ from the input and must not be empty.
    EXPECT_NE(tests->m_encrypted, "test");
    EXPECT_FALSE(tests->m_encrypted.empty());
}

TEST_F(Components, TheSocialTestCompletesTheFirstAchievement) {
    // Signing in comes before the component is added, since its first step is to authenticate; the
    // next test leaves this out and gets the failure.
    SignInNow();
    engine::Node::Create("tests")->AddComponent<Social_Test>();
    LogLines log(engine());
    ASSERT_TRUE(StepUntil([&] { return log.Has("Social: progress reported"); }));
    // Reads the stored file back through the engine's own parser, which checks what was written as
    // well as what was logged.
    std::ifstream in(engine::Social::FilePath());
    std::stringstream text;
    text << in.rdbuf();
    const auto records = engine::Social::ParseAchievements(text.str());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], (engine::AchievementRecord{"Achievement01", 100.0, true}));
}

TEST_F(Components, TheSocialTestWithoutAccountReportsNothing) {
    engine::Node::Create("tests")->AddComponent<Social_Test>();
    LogLines log(engine());
    ASSERT_TRUE(StepUntil([&] { return log.Has("Social: authentication failed"); }));
    // A stream opened on a missing file is not good, so this checks that no achievements file was
    // written.
    EXPECT_FALSE(std::ifstream(engine::Social::FilePath()).good());
}

TEST_F(Components, TheConsoleAnswersEachCommand) {
    auto* terminal = engine::Node::Create("tests")->AddComponent<DebugTerminal>();
    // A main hamster with a material of two parameters.
    engine::Node* ham = engine::Node::Create("ham");
    auto* renderer = engine::Node::Create("body", ham)->AddComponent<engine::SkinnedMeshRenderer>();
    auto material = std::make_shared<engine::Material>();
    material->SetFloat("_Factor", 0.25f);
    material->SetColor("_Color", engine::Vec4(1.0f, 0.5f, 0.25f, 1.0f));
    renderer->SetSharedMaterial(material);
    ham->AddComponent<AnimalUnit>()->m_body_render = engine::Ref<engine::SkinnedMeshRenderer>(renderer);
    G::main_animal = engine::Ref<engine::Node>(ham);
    struct Case {
        const char* line;
        const char* answer;  // a part of the answer
    };
    // The rows run in order on one material: "mm" reports 0.5 because "mms f 0.5" ran before it.
    // The "error :" prefix stands before successful answers too, so it does not mark a failure. A
    // wrong number, an unknown letter and a missing value share one message.
    const Case cases[] = {
        {"", "error :cmd is null"},
        {"   ", "error :cmd is null"},
        {"zz", "error :cmd unknown:zz"},
        {"mms f x", "error :*ERROR* Please check val"},
        {"mms q 1", "error :*ERROR* Please check val"},
        {"mms f", "error :*ERROR* Please check val"},
        {"mms f 0.5", "error :* Changed _Factor=0.5"},
        {"mms sf 2", "error :* Changed _SFactor=2"},
        {"mm", "error :_Factor=0.5"},
        {"di", "error :model="},
    };
    for (const Case& c : cases) {
        // Cleared before each command, so the search cannot match an answer left by an earlier
        // one.
        terminal->m_screen.clear();
        terminal->cmd(c.line);
        EXPECT_NE(terminal->m_screen.find(c.answer), std::string::npos) << "'" << c.line << "': " << terminal->m_screen;
    }
    EXPECT_FLOAT_EQ(G::main_animal_renderer()->material()->GetFloat("_Factor"), 0.5f);
    // The material was made without this parameter, so the command has added it.
    EXPECT_FLOAT_EQ(G::main_animal_renderer()->material()->GetFloat("_SFactor"), 2.0f);
    // The global reference outlives the test and is emptied here for the tests that follow.
    G::main_animal = {};
}

class ModelTestScene : public TestWorld {};

// Walks the scene by frame counts: covered after 3, the unit shown by 5, still fading at 13, and
// finished by 28. The fade lasts 0.5 s, or 15 frames, so moving any of these steps can break a
// later check.
TEST_F(ModelTestScene, CoversShowsTheMainModelFadesInAndHidesItAfter) {
    G::stage_root = engine::Ref<engine::Node>(engine::Node::Create("Stage"));
    Fade::Create();
    auto* manager = engine::Node::Create("app")->AddComponent<AnimalManager>();
    Step();
    G::pp()->set_animal_type(AnimalType::HAMSTER);
    manager->Instance(engine::ObjectTemplate("empty", engine::ModelData{}), 1.0f, {});
    engine::Node* unit = manager->GetUnitObj(0);
    ASSERT_NE(unit, nullptr);
    // The unit starts hidden, so its later active state is the work of the test scene.
    ASSERT_FALSE(unit->activeSelf());
    engine::Node* scene = engine::Node::Create("modeltest");
    auto* host = scene->AddComponent<MpdelTest>();
    Step(3);
    EXPECT_EQ(Fade::Alpha(), 1.0f) << "covered at once";
    Step(2);
    EXPECT_TRUE(unit->activeSelf());
    EXPECT_EQ(G::main_animal.get(), unit);
    Step(8);
    EXPECT_GT(Fade::Alpha(), 0.0f) << "0.5 s are not up";
    Step(15);
    EXPECT_EQ(host->m_sm->GetStateName(), "S_END");
    EXPECT_EQ(Fade::Alpha(), 0.0f);
    engine::Node::Destroy(scene);
    // The frame after Destroy lets the scene's host come to its end, which hides the unit again.
    Step();
    EXPECT_FALSE(unit->activeSelf());
    G::main_animal = {};
    G::stage_root = {};
}

}  // namespace
