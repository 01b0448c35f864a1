#include "session/SceneChain.h"

#include "engine/SceneManager.h"
#include "framework/ErrorDlg.h"
#include "framework/MainEventMachine.h"
#include "framework/SoundManager.h"
#include "framework/UIMain.h"
#include "model/LogicBeginningOfGameControl.h"
#include "model/LogicCalcControl.h"
#include "model/LogicLeaveControl.h"
#include "model/LogicManpukuParamControl.h"
#include "session/AppScenenManager.h"
#include "util/StaticObj.h"

namespace {

// Loads a scene after a number of frames, or of seconds of scaled time.
class SceneLoader : public engine::Component {
public:
    SceneLoader(std::string path, int frames, double seconds) : m_path(std::move(path)), m_frames(frames), m_seconds(seconds) {}
    void Start() override { StartRoutine(Run()); }

private:
    engine::Routine Run() {
        for (int i = 1; i < m_frames; ++i) co_await engine::NextFrame{};
        if (m_seconds > 0) co_await engine::WaitSeconds{m_seconds};
        engine::Engine::Current().scenes().LoadScene(m_path);
    }
    std::string m_path;
    int m_frames;
    double m_seconds;
};

void BuildFirst(engine::Engine&) {
    engine::Node::Create("SceneLoader")->AddComponent<SceneLoader>(AppScenenManager::BOOT, 4, 0.0);
}

void BuildBoot(engine::Engine& e) {
    e.SetTimeScale(1.0);
    e.log().SetEnabled(false);
    engine::Node* root = engine::Node::Create("Static");
    root->MarkPersistent();
    auto* staticObj = root->AddComponent<StaticObj>();
    engine::Node* base = engine::Node::Create("base", root);
    engine::Node::Create("frame", base);
    staticObj->baseRoot = base;
    engine::Node* ui = engine::Node::Create("UI", root);
    engine::Node* space = engine::Node::Create("ui_space", ui);
    engine::Node::Create("Canvas", space);
    ErrorDlg::CreateWithSceneData(root);
    root->AddComponent<SoundManager>();
    // The background logic answers life-cycle notices, runs the satiety clock and works out the
    // time away for the whole run.
    root->AddComponent<LogicLeaveControl>();
    root->AddComponent<LogicManpukuParamControl>();
    root->AddComponent<LogicCalcControl>();
    root->AddComponent<LogicBeginningOfGameControl>();
    root->AddComponent<UIMain>();
    root->AddComponent<MainEventMachine>();
}

void BuildPostBoot(engine::Engine&) {
    engine::Node::Create("SceneLoader")->AddComponent<SceneLoader>(AppScenenManager::APP, 1, 1.0);
}

void BuildEmpty(engine::Engine&) {}

} // namespace

void SceneChain::RegisterScenes(engine::Engine& e) {
    auto& s = e.scenes();
    s.Register(FIRST, BuildFirst);
    s.Register(AppScenenManager::BOOT, BuildBoot);
    s.Register(AppScenenManager::POSTBOOT, BuildPostBoot);
    s.Register(AppScenenManager::APP, BuildEmpty);
    s.Register(AppScenenManager::GAME, BuildEmpty);
}

void SceneChain::Begin(engine::Engine& e) { e.scenes().LoadScene(FIRST); }
