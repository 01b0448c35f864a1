#include "session/SceneChain.h"

#include "engine/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "framework/ErrorDlg.h"
#include "framework/MainEventMachine.h"
#include "framework/SoundManager.h"
#include "framework/UIMain.h"
#include "framework/UISceneSetup.h"
#include "model/LogicBeginningOfGameControl.h"
#include "model/LogicCalcControl.h"
#include "model/LogicLeaveControl.h"
#include "model/Camera2Control.h"
#include "model/LogicManpukuParamControl.h"
#include "services/AdMobRewardControl.h"
#include "session/AppScenenManager.h"
#include "session/BaseMain.h"
#include "session/MessageControl.h"
#include "session/PermissionBootstrap.h"
#include "session/SplashScreenControl.h"
#include "session/TipsControl.h"
#include "session/UIZoomButtonOnOff.h"
#include "session/app.h"
#include "session/boot.h"
#include "session/postboot.h"
#include "session/splash.h"
#include "stage/ABControl.h"
#include "stage/AnimalManager.h"
#include "stage/LateTextureControl.h"
#include "stage/ModelCreate.h"
#include "stage/Stage2MainControl.h"
#include "services/AdAIControl.h"
#include "services/AdMobInterstitialControl.h"
#include "behaviour/FureaiEnterTouchControl.h"
#include "stage/PreStageControl.h"
#include "stage/RemoteSkinSaveControl.h"
#include "stage/Stage.h"
#include "stage/ToiletControl.h"
#include "tutorial/FureaiTutoControl.h"
#include "tutorial/TutoFlowControl.h"
#include "tutorial/TutoFlow_Gender_Control.h"
#include "util/StaticObj.h"

namespace {

void BuildEmpty(engine::Engine&) {}

// What the main flow talks to for the whole run: the stage's request side, the droppings, the
// in-game camera, the tutorial pieces, the rewarded advertisement, the zoom buttons, and the
// safe-area node it fits. The asset loader and the motion script live with the app scene.
void BuildFlowPieces(engine::Node* root) {
    root->AddComponent<PreStageControl>();
    root->AddComponent<ToiletControl>();
    root->AddComponent<Camera2Control>();
    root->AddComponent<Stage>();
    root->AddComponent<FureaiTutoControl>();
    root->AddComponent<TutoFlowControl>();
    root->AddComponent<AdMobRewardControl>();
    root->AddComponent<AdMobInterstitialControl>();
    root->AddComponent<AdAIControl>();
    root->AddComponent<Stage2MainControl>();
    root->AddComponent<FureaiEnterTouchControl>();
    root->AddComponent<UIZoomButtonOnOff>();
    engine::Node* adjuster = engine::Node::Create("ui_adjuster", root);
    adjuster->SetActive(false);
    engine::Node::Create("safeareaadjuster_obj", adjuster)->AddComponent<engine::RectTransform>();
}

}  // namespace

void SceneChain::BuildFirst(engine::Engine&) {
    // splash builds the version strings when made; the cover writes them on its third frame.
    engine::Node::Create("splash")->AddComponent<splash>();
    SplashScreenControl::CreateSceneData();
}

void SceneChain::BuildBoot(engine::Engine&) {
    engine::Node* root = engine::Node::Create("Static");
    root->MarkPersistent();
    auto* staticObj = root->AddComponent<StaticObj>();
    engine::Node* base = engine::Node::Create("base", root);
    engine::Node* frame = engine::Node::Create("frame", base);
    staticObj->baseRoot = base;
    ErrorDlg::CreateWithSceneData(root);
    UISceneSetup::Build(root, frame);
    root->AddComponent<SoundManager>();
    root->AddComponent<BaseMain>();
    // The background logic answers life-cycle notices, runs the satiety clock and works out the
    // time away for the whole run.
    root->AddComponent<LogicLeaveControl>();
    root->AddComponent<LogicManpukuParamControl>();
    root->AddComponent<LogicCalcControl>();
    root->AddComponent<LogicBeginningOfGameControl>();
    // The home screen's message line reads its conditions once and runs for the whole run.
    root->AddComponent<MessageControl>();
    root->AddComponent<TipsControl>();
    root->AddComponent<TutoFlow_Gender_Control>();
    root->AddComponent<UIMain>();
    root->AddComponent<MainEventMachine>();
    BuildFlowPieces(root);

    // Made after the kept root so its save load and message lists are ready before any update.
    engine::Node* scene = engine::Node::Create("boot");
    scene->AddComponent<boot>();
    scene->AddComponent<PermissionBootstrap>();
}

void SceneChain::BuildPostBoot(engine::Engine&) { engine::Node::Create("postboot")->AddComponent<postboot>(); }

void SceneChain::BuildApp(engine::Engine&) {
    engine::Node* scene = engine::Node::Create("app");
    scene->AddComponent<app>();
    // The stage's one package loader and the owner of the hamster units live with the app scene.
    scene->AddComponent<ABControl>();
    scene->AddComponent<AnimalManager>();
    // The hamster model builder, the skin fetcher and the late high-resolution textures.
    scene->AddComponent<ModelCreate>();
    scene->AddComponent<RemoteSkinSaveControl>();
    scene->AddComponent<LateTextureControl>();
}

void SceneChain::RegisterScenes(engine::Engine& e) {
    auto& s = e.scenes();
    s.Register(FIRST, BuildFirst);
    s.Register(AppScenenManager::BOOT, BuildBoot);
    s.Register(AppScenenManager::POSTBOOT, BuildPostBoot);
    s.Register(AppScenenManager::APP, BuildApp);
    for (const char* path : {AppScenenManager::GAME, AppScenenManager::MODELTEST, AppScenenManager::AR_SI,
                             AppScenenManager::AR_MARKER, AppScenenManager::AR_GROUND})
        s.Register(path, BuildEmpty);
}

void SceneChain::Begin(engine::Engine& e) {
    boot::Init(e);
    e.scenes().LoadScene(FIRST);
}
