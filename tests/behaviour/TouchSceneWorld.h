#pragma once
// The whole program in this process on the fake clock: a later start (the prepared save) taken
// from its title into the home loop, with the real stage, event copies, event camera, droppings
// and fades. The packaged resources are seen through a folder of links in which the test may
// replace "SettingIni/friendship.ini". Tests play the main flow's side of the stroking scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "behaviour/AnimalFrendshipControl.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "framework/MainEventMachine.h"
#include "framework/UIUtil.h"
#include "framework/VersionInfo.h"
#include "model/G.h"
#include "model/PlayerPrefsUtil.h"
#include "session/SceneChain.h"
#include "session/UIMainControl.h"
#include "session/UITitle2Control.h"
#include "stage/NetAppUtil.h"
#include "model/SettingsSaves.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/StateWait.h"
#include "tests/support/TestWorld.h"
#include "util/WebRequestUtil.h"

class TouchSceneWorld : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        m_res = TempDir("res");
        namespace fs = std::filesystem;
        const fs::path packaged(HAMSTER_RESOURCES_DIR);
        for (const auto& e : fs::directory_iterator(packaged))
            if (e.path().filename() != "SettingIni") fs::create_directory_symlink(e.path(), m_res + "/" + e.path().filename().string());
        fs::create_directories(m_res + "/SettingIni");
        for (const auto& e : fs::directory_iterator(packaged / "SettingIni"))
            if (e.path().filename() != "friendship.ini")
                fs::create_symlink(e.path(), m_res + "/SettingIni/" + e.path().filename().string());
        fs::copy_file(packaged / "SettingIni/friendship.ini", m_res + "/SettingIni/friendship.ini");
        engine().resources().SetRoot(m_res);
        WebRequestUtil::m_connectTimeoutSec = 2.0;
        WebRequestUtil::m_timeoutSec = 2.0;
        NetAppUtil::m_server_override = "";
    }
    void TearDown() override {
        NetAppUtil::m_server_override.reset();
        WebRequestUtil::m_connectTimeoutSec = 10.0;
        WebRequestUtil::m_timeoutSec = 30.0;
        G::homekey_input_desable = false;
        TestWorld::TearDown();
    }
    // Replaces the stroking settings the scene reads.
    void WriteFriendship(const std::string& text) { std::ofstream(m_res + "/SettingIni/friendship.ini") << text; }

    // Boots the program with the prepared save (changed by `beforeBoot`) into the home loop.
    bool BootToHome(const std::function<void()>& beforeBoot = {}) {
        VersionInfo::CreateVersionInfo();
        PreparedSave::Write();
        // The reward mails an hour away: their offer would bring home back over a scene the test
        // starts from the home loop.
        SettingsSaves::set_REWARDADTS(DateTime::Now());
        if (beforeBoot) beforeBoot();
        PlayerPrefsUtil::Save();
        PlayerPrefsUtil::ResetTable();
        G::ResetHub();
        VersionInfo::CreateVersionInfo();
        SceneChain::RegisterScenes(engine());
        SceneChain::Begin(engine());
        if (!RunToFlow("S_TITLE3", 1800)) return false;
        Step(20);
        UIUtil::PushEvent_BUTTON(Flow()->m_uititle2sm(), "Button_Start", std::nullopt);
        if (!RunToFlow("S_GAMEPLAY", 1800)) return false;
        Step(30);
        return AnimalFrendshipControl::V && G::event_animal;
    }
    UIMainControl* Flow() const {
        return dynamic_cast<UIMainControl*>(MainEventMachine::GetStateManager("UIMainControl"));
    }
    std::string FlowState() const { return Flow() ? Flow()->GetStateName() : ""; }
    // Steps until the flow is in the state; after maxFrames a failure that lists its last transitions.
    ::testing::AssertionResult RunToFlow(const std::string& state, int maxFrames) {
        for (int i = 0; i < maxFrames && FlowState() != state; ++i) Step();
        return StateWait::Verdict(state, FlowState(), Flow() ? &Flow()->m_transitions : nullptr);
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !done(); ++i) Step();
        return done();
    }
    // The scene's current state.
    static std::string SceneState() {
        return AnimalFrendshipControl::V ? AnimalFrendshipControl::V->m_curfunc.name : "";
    }
    // Steps until the scene is in the state; after maxFrames a failure that lists its last transitions.
    ::testing::AssertionResult RunToScene(const std::string& state, int maxFrames = 600) {
        RunUntil([&] { return SceneState() == state; }, maxFrames);
        const AnimalFrendshipControl* scene = AnimalFrendshipControl::V;
        return StateWait::Verdict(state, SceneState(), scene ? &scene->m_transitions : nullptr);
    }

    std::string m_res;
};
