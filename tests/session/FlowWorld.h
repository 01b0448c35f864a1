#pragma once
// The program's boot scene with the main flow running in it, on the fake clock: the persistent
// root with every piece the flow talks to, the screens' scene data and the routine host. The
// save is the prepared one (PLAY) unless a test asks for a first run (TUTORIAL). The content
// server is a test's loopback server, or none (the packaged version text).
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "framework/MainEventMachine.h"
#include "framework/VersionInfo.h"
#include "model/G.h"
#include "model/PlayerPrefsUtil.h"
#include "services/AdBannerUtil.h"
#include "session/AppScenenManager.h"
#include "session/MessageControl.h"
#include "session/SceneChain.h"
#include "stage/ABControl.h"
#include "session/UIMainControl.h"
#include "stage/NetAppUtil.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/StateWait.h"
#include "tests/support/TestWorld.h"
#include "util/EmailUtil.h"
#include "util/WebRequestUtil.h"

class FlowWorld : public TestWorld {
protected:
    enum class Start { Play, FirstRun };

    void SetUp() override {
        TestWorld::SetUp();
        visited.clear();
        lines.clear();
        opened.clear();
        VersionInfo::CreateVersionInfo();
        WebRequestUtil::m_connectTimeoutSec = 2.0;
        WebRequestUtil::m_timeoutSec = 2.0;
        EmailUtil::UrlOpener = [this](const std::string& url) { opened.push_back(url); };
        m_logSub = engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType) { lines.push_back(m); });
    }
    void TearDown() override {
        engine().log().Unsubscribe(m_logSub);
        NetAppUtil::m_server_override.reset();
        WebRequestUtil::m_connectTimeoutSec = 10.0;
        WebRequestUtil::m_timeoutSec = 30.0;
        EmailUtil::UrlOpener = nullptr;
        AdBannerUtil::m_hide_requests = 0;
        TestWorld::TearDown();
    }

    // Writes the save (the prepared one for Play, nothing for a first run), then loads the boot
    // scene. `server` is the content server ("" for none); `beforeBoot` may change the save.
    void Boot(Start start, const std::string& server = "", const std::function<void()>& beforeBoot = {}) {
        NetAppUtil::m_server_override = server;
        if (start == Start::Play) PreparedSave::Write();
        if (beforeBoot) beforeBoot();
        if (start == Start::Play || beforeBoot) PlayerPrefsUtil::Save();
        PlayerPrefsUtil::ResetTable();
        G::ResetHub();
        VersionInfo::CreateVersionInfo();
        // The app scene, which brings the loader, is not loaded here.
        engine::Node* loader = engine::Node::Create("ABControl");
        loader->AddComponent<ABControl>();
        loader->MarkPersistent();
        SceneChain::RegisterScenes(engine());
        engine().scenes().Register(AppScenenManager::POSTBOOT, [](engine::Engine&) {});
        engine().scenes().LoadScene(AppScenenManager::BOOT);
    }

    UIMainControl* Flow() const {
        return dynamic_cast<UIMainControl*>(MainEventMachine::GetStateManager("UIMainControl"));
    }
    std::string State() const {
        const UIMainControl* f = Flow();
        return f ? f->GetStateName() : "";
    }
    // Steps until the flow is in the state, recording each frame's state; after maxFrames a
    // failure that lists the flow's last transitions.
    ::testing::AssertionResult RunTo(const std::string& state, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (State() == state) return ::testing::AssertionSuccess();
            Step();
            if (visited.empty() || visited.back() != State()) visited.push_back(State());
        }
        return Reached(state);
    }
    // Whether the flow is in the state now; when not, the failure lists its last transitions.
    ::testing::AssertionResult Reached(const std::string& state) const {
        const UIMainControl* f = Flow();
        return StateWait::Verdict(state, State(), f ? &f->m_transitions : nullptr);
    }
    // Steps n frames, recording the states.
    void Run(int n) {
        for (int i = 0; i < n; ++i) {
            Step();
            if (visited.empty() || visited.back() != State()) visited.push_back(State());
        }
    }
    bool Visited(const std::string& s) const {
        for (const auto& v : visited)
            if (v == s) return true;
        return false;
    }
    // The states visited from `from` on, in order.
    std::vector<std::string> VisitedFrom(const std::string& from) const {
        std::vector<std::string> out;
        bool on = false;
        for (const auto& v : visited) {
            on = on || v == from;
            if (on) out.push_back(v);
        }
        return out;
    }
    bool Logged(const std::string& text) const {
        for (const auto& l : lines)
            if (l == text) return true;
        return false;
    }

    std::vector<std::string> visited;
    std::vector<std::string> lines;
    std::vector<std::string> opened;

private:
    int m_logSub = 0;
};
