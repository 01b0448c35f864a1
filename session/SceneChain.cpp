#include "session/SceneChain.h"

#include "engine/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "family/AnimalBirthControl.h"
#include "family/AnimalCafeControl.h"
#include "family/AnimalFarewellControl.h"
#include "family/AnimalGrowthControl.h"
#include "family/AnimalMatchingControl.h"
#include "family/DebugPetHotel.h"
#include "family/DebugPetHotel2Control.h"
#include "family/PetHotel2Control.h"
#include "framework/BG.h"
#include "framework/ErrorDlg.h"
#include "framework/MainEventMachine.h"
#include "framework/SoundManager.h"
#include "framework/UIMain.h"
#include "framework/UISceneSetup.h"
#include "model/LogicBeginningOfGameControl.h"
#include "model/LogicCalcControl.h"
#include "model/LogicLeaveControl.h"
#include "stage/Camera2Control.h"
#include "model/LogicManpukuParamControl.h"
#include "services/AdMobRewardControl.h"
#include "session/AppScenenManager.h"
#include "session/BaseMain.h"
#include "session/MessageControl.h"
#include "session/PermissionBootstrap.h"
#include "session/SplashScreenControl.h"
#include "session/TipsControl.h"
#include "services/CloudSave2Main.h"
#include "services/CloudSave2MainControl.h"
#include "services/GooglePlayGameServiceSaveControl.h"
#include "services/SavedGamesListDialog.h"
#include "tutorial/TutoFlow_HowToPlay_Control.h"
#include "session/UIZoomButtonOnOff.h"
#include "session/app.h"
#include "session/boot.h"
#include "session/postboot.h"
#include "session/splash.h"
#include "engine/Camera.h"
#include "engine/Layers.h"
#include "stage/ABControl.h"
#include "stage/AttachObjCreateControl.h"
#include "stage/Cage3CreateControl.h"
#include "stage/AnimalManager.h"
#include "stage/LateTextureControl.h"
#include "stage/ModelCreate.h"
#include "services/AdAIControl.h"
#include "services/AdMobControl.h"
#include "services/AdMobInitializer.h"
#include "services/AdMobInterstitialControl.h"
#include "services/AdmobBannerControl.h"
#include "behaviour/AnimalEventControl.h"
#include "behaviour/FureaiEnterTouchControl.h"
#include "debug/DebugScenes.h"
#include "debug/GeneralGUI.h"
#include "debug/LogGUI.h"
#include "debug/UIHomeDebugManager.h"
#include "debug/UITitleDebugManager.h"
#include "family/QRScanner.h"
#include "framework/QRCodeEncoder.h"
#include "framework/QRCodeGen.h"
#include "stage/PreStageControl.h"
#include "stage/RemoteSkinSaveControl.h"
#include "stage/ARCameraControl.h"
#include "stage/BGWebCam.h"
#include "stage/SSControl.h"
#include "stage/Stage.h"
#include "stage/Stage2.h"
#include "stage/PinchInOutControl.h"
#include "stage/Stage2CameraInit.h"
#include "stage/StageTouchSetup.h"
#include "stage/ToiletControl.h"
#include "tutorial/FureaiTutoControl.h"
#include "tutorial/TutoAdvControl.h"
#include "tutorial/TutoFlowControl.h"
#include "tutorial/TutoFlow_StaffSay_Control.h"
#include "tutorial/TutoFlow_Gender_Control.h"
#include "tutorial/TutoFlow_Naming_Control.h"
#include "util/StaticObj.h"

namespace {

void BuildEmpty(engine::Engine&) {}

engine::Node* TopLevel(const std::string& name) {
    for (const auto& r : engine::Engine::Current().roots())
        if (r->name() == name) return r.get();
    return nullptr;
}

// The top-level nodes of the app scene that hold the game: the stage, the app scene's units and
// the debug hosts the title and the home loop consult.
constexpr const char* kGameNodes[] = {"stage", "app", "debug"};

// What the main flow talks to for the whole run: the stage's request side, the droppings, the
// in-game camera, the tutorial pieces, the rewarded advertisement, the zoom buttons, and the
// safe-area node it fits. The asset loader and the motion script live with the app scene.
void BuildFlowPieces(engine::Node* root) {
    root->AddComponent<PreStageControl>();
    root->AddComponent<ToiletControl>();
    root->AddComponent<Camera2Control>();
    // The stage root is kept for the whole run; the stage's services come with the app scene.
    root->AddComponent<Stage>()->m_root = engine::Node::Create("Stage", root);
    root->AddComponent<FureaiTutoControl>();
    root->AddComponent<TutoFlowControl>();
    root->AddComponent<TutoFlow_StaffSay_Control>();
    root->AddComponent<AdMobRewardControl>();
    root->AddComponent<AdMobInterstitialControl>();
    root->AddComponent<AdAIControl>();
    root->AddComponent<FureaiEnterTouchControl>();
    root->AddComponent<UIZoomButtonOnOff>();
    // The QR pictures of exchange codes.
    engine::Node* qr = engine::Node::Create("QRCodeGen", root);
    qr->AddComponent<QRCodeGen>()->m_qrcon = engine::Ref<QRCodeEncoder>(qr->AddComponent<QRCodeEncoder>());
    engine::Node* adjuster = engine::Node::Create("ui_adjuster", root);
    adjuster->SetActive(false);
    engine::Node::Create("safeareaadjuster_obj", adjuster)->AddComponent<engine::RectTransform>();
}

// The background camera: it draws nothing, it only clears what no other camera covers (black
// until the logo asks for white), so the screens drawn before the stage have a ground to lie on.
void BuildBackground(engine::Node* root) {
    engine::Node* n = engine::Node::Create("BG", root);
    auto* cam = n->AddComponent<engine::Camera>();
    cam->depth = -100.0f;  // below the stage's cameras and every overlay
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = engine::Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    cam->cullingMask = 0;
    n->AddComponent<BG>();
}

// One stage camera under parent, fitted to the screen geometry; inactive until a flow shows it.
engine::Camera* StageCamera(const char* name, engine::Node* parent, float depth) {
    engine::Node* n = engine::Node::Create(name, parent);
    n->SetActive(false);
    auto* cam = n->AddComponent<engine::Camera>();
    cam->depth = depth;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = engine::Vec4(0.55f, 0.62f, 0.7f, 1.0f);
    cam->cullingMask &= ~(1 << engine::Layers::NameToLayer("UI"));
    n->AddComponent<Stage2CameraInit>();
    return cam;
}

// An event scene's camera: a physical one whose 36 x 24 mm sensor keeps its width across the
// screen, so a portrait screen shows a scene's whole width and more above and below it.
engine::Camera* EventCamera(const char* name, engine::Node* parent) {
    engine::Camera* cam = StageCamera(name, parent, -9.0f);
    cam->usePhysicalProperties = true;
    cam->gateFit = engine::GateFit::Horizontal;
    return cam;
}

// The stage: the lifecycle host with its cameras, the cage builder and the props.
void BuildStage() {
    engine::Node* stage = engine::Node::Create("stage");
    auto* host = stage->AddComponent<Stage2>();
    stage->AddComponent<Cage3CreateControl>();
    stage->AddComponent<AttachObjCreateControl>();

    // The main camera looks down into the cage from the front, from its rig root.
    engine::Node* rig = engine::Node::Create("MainCamRoot", stage);
    engine::Camera* main = StageCamera("Main Camera", rig, -10.0f);
    main->node()->SetTag(engine::Camera::kMainCameraTag);
    main->node()->SetLocalPosition(engine::Vec3(0.0f, 6.5f, 9.5f));
    main->node()->SetLocalEulerAngles(engine::Vec3(28.0f, 180.0f, 0.0f));
    host->m_cam = main;
    host->m_mainCamRoot = rig;
    host->m_camForEvent = EventCamera("EventCamera", stage);
    host->m_camForCmdEvent = EventCamera("CmdEventCamera", stage);
    host->m_camForBirthEvent = EventCamera("BirthEventCamera", stage);

    // The album's event player, the photographs and the device-camera background with its touch.
    stage->AddComponent<AnimalEventControl>();
    stage->AddComponent<SSControl>();
    stage->AddComponent<ARCameraControl>();
    BGWebCam::CreateSceneData(engine::Node::Create("BGWebCam", stage));
    StageTouchSetup::Build(stage, main, host->m_camForEvent.get());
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
    // The pinch is read in the same frame by the home screen and the camera: it steps first.
    root->AddComponent<PinchInOutControl>();
    auto* staticObj = root->AddComponent<StaticObj>();
    engine::Node* base = engine::Node::Create("base", root);
    engine::Node* frame = engine::Node::Create("frame", base);
    staticObj->baseRoot = base;
    ErrorDlg::CreateWithSceneData(root);
    BuildBackground(root);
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
    root->AddComponent<TutoFlow_Naming_Control>();
    root->AddComponent<TutoFlow_HowToPlay_Control>();
    root->AddComponent<GooglePlayGameServiceSaveControl>();
    root->AddComponent<CloudSave2Main>();
    root->AddComponent<iOS_SaveControl>();
    root->AddComponent<SavedGamesListDialog>();
    root->AddComponent<CloudSave2MainControl>();
    root->AddComponent<UIMain>();
    root->AddComponent<MainEventMachine>();
    BuildFlowPieces(root);

    // Made after the kept root so its save load and message lists are ready before any update.
    engine::Node* scene = engine::Node::Create("boot");
    scene->AddComponent<boot>();
    scene->AddComponent<PermissionBootstrap>();
}

void SceneChain::BuildPostBoot(engine::Engine&) { engine::Node::Create("postboot")->AddComponent<postboot>(); }

void SceneChain::KeepGameAcrossNextLoad() {
    for (const char* name : kGameNodes)
        if (engine::Node* n = TopLevel(name)) n->MarkPersistent();
}

void SceneChain::BuildApp(engine::Engine&) {
    // The return from a trip that kept the game (the code scanner's): the game of before goes on,
    // and any later load of this scene (a game over's, for one) builds it afresh again.
    if (TopLevel("app")) {
        for (const char* name : kGameNodes)
            if (engine::Node* n = TopLevel(name)) n->ClearPersistent();
        return;
    }
    BuildStage();
    engine::Node* scene = engine::Node::Create("app");
    scene->AddComponent<app>();
    // The stage's one package loader and the owner of the hamster units live with the app scene.
    scene->AddComponent<ABControl>();
    scene->AddComponent<AnimalManager>();
    // The hamster model builder, the skin fetcher and the late high-resolution textures.
    scene->AddComponent<ModelCreate>();
    scene->AddComponent<RemoteSkinSaveControl>();
    scene->AddComponent<LateTextureControl>();
    // The cafe's meeting and matching scenes and the newborn baby's scene.
    scene->AddComponent<AnimalCafeControl>();
    scene->AddComponent<AnimalGrowthControl>();
    // The guided cafe tutorial's dialogs.
    scene->AddComponent<TutoAdvControl>();
    // Ready for a caller, requested by no flow: the farewell scene, a second birth scene and the
    // direct matching's scene.
    scene->AddComponent<AnimalFarewellControl>();
    scene->AddComponent<AnimalBirthControl>();
    scene->AddComponent<AnimalMatchingControl>();
    // The pet hotel the tutorial's pickup offer asks, its input dialog and the online hotel's
    // field set (shown only under its build switch).
    scene->AddComponent<PetHotel2Control>();
    scene->AddComponent<DebugPetHotel2Control>();
    scene->AddComponent<DebugPetHotel>();
    // The debug hosts: the title host fits the saved breed and coats to the animal type when the
    // scene starts; the log viewer holds the flags the title and the home loop consult.
    engine::Node* debug = engine::Node::Create("debug");
    debug->AddComponent<UITitleDebugManager>();
    debug->AddComponent<UIHomeDebugManager>();
    debug->AddComponent<LogGUI>();
    debug->AddComponent<GeneralGUI>();
    DebugScenes::AddAppTools(debug);
    // The advertisement service's start-up with the banner machine and the rewarded player; the
    // hub finds them by the node's name.
    engine::Node* ads = engine::Node::Create("AdMobInitializer");
    ads->AddComponent<AdMobInitializer>();
    ads->AddComponent<AdmobBannerControl>();
    ads->AddComponent<AdMobControl>();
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
    s.Register(QRScanner::SCENE, [](engine::Engine&) { QRScanner::BuildScene(); });
    DebugScenes::Register(e);
}

void SceneChain::Begin(engine::Engine& e) {
    boot::Init(e);
    e.scenes().LoadScene(FIRST);
}
