/*
 * Adds the touch and effect nodes to a stage whose cameras already exist. Build puts an effect
 * camera under each given camera, then creates the effect component and the finger rig under the
 * stage node. Both of these load their assets through OpenPacked; a missing package is logged and
 * leaves the components in place without templates or images. Layers decide which camera draws
 * what, and camera depths decide which picture lies on top.
 */
#include "stage/StageTouchSetup.h"

#include "behaviour/AnimalIcon.h"
#include "behaviour/EffectStageControl.h"
#include "behaviour/FureaiFingerControl.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Layers.h"
#include "engine/Material.h"
#include "engine/Node.h"
#include "engine/Primitives.h"
#include "engine/Renderer.h"
#include "engine/Shader.h"
#include "engine/Texture.h"
#include "engine/assets/AssetPackage.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/PackageFolders.h"
#include "engine/assets/TextAsset.h"
#include "framework/ScreenDef.h"
#include "stage/CameraStageEffectControl.h"
#include "stage/Stage2CameraInit.h"

namespace {

// Over the stage cameras (-10, -9), under the screens' cameras.
constexpr float kEffectDepthAbove = 0.5f;
// Stage cameras at -10 and -9 give effect cameras at -9.5 and -8.5, so -8 puts the finger picture
// above both.
constexpr float kFingerCameraDepth = -8.0f;

// Turns a layer number into a mask bit: layer 5 gives 1 << 5 = 32. The name must be a known layer,
// since a negative number cannot be shifted by.
int LayerBit(const char* name) { return 1 << engine::Layers::NameToLayer(name); }

// A flat image facing the finger camera, on the layer only that camera draws.
engine::Node* ImageQuad(const char* name, engine::Node* parent, const std::shared_ptr<engine::Texture>& tex, float size) {
    engine::Node* n = engine::Node::Create(name, parent);
    n->SetLayer(engine::Layers::NameToLayer("UI"));
    auto* r = n->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::Primitives::Quad(size, size);
    // Each quad gets a material of its own, so setting its texture does not change the other
    // images.
    auto mat = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent"));
    mat->SetMainTexture(tex);
    r->SetSharedMaterials({mat});
    return n;
}

}  // namespace

std::shared_ptr<engine::AssetPackage> StageTouchSetup::OpenPacked(const std::string& path) {
    // Returns null when no packed file is found for the path, so callers test the result before
    // loading from it.
    const engine::PackageFolders folders = engine::PackageFolders::Default(engine::Engine::Current().dataDir());
    const auto file = folders.LocatePacked(path);
    return file ? engine::AssetPackage::OpenFile(*file, path) : nullptr;
}

engine::Camera* StageTouchSetup::AddEffectCamera(engine::Camera* parent) {
    engine::Node* n = engine::Node::Create("EffectCamera", parent->node());
    auto* cam = n->AddComponent<engine::Camera>();
    cam->depth = parent->depth + kEffectDepthAbove;
    // Only depth is cleared: the parent's colours stay as the background, and its geometry cannot
    // hide the effects.
    cam->clearFlags = engine::CameraClearFlags::Depth;
    cam->cullingMask = LayerBit(EffectStageControl::LAYER_NAME);
    // The same lens as the picture under it, so the effects line up with it on any screen.
    cam->fieldOfView = parent->fieldOfView;
    cam->sensorSize = parent->sensorSize;
    cam->usePhysicalProperties = parent->usePhysicalProperties;
    cam->gateFit = parent->gateFit;
    // The viewport is not copied from the parent; this component sets it from the screen geometry.
    n->AddComponent<Stage2CameraInit>();
    n->AddComponent<CameraStageEffectControl>();
    // The picture under it no longer draws the effects itself.
    parent->cullingMask &= ~cam->cullingMask;
    return cam;
}

// Both cameras must exist, since AddEffectCamera reads the parent's node and lens without a test.
void StageTouchSetup::Build(engine::Node* stage, engine::Camera* mainCam, engine::Camera* eventCam) {
    AddEffectCamera(mainCam);
    AddEffectCamera(eventCam);
    BuildEffects(stage);
    BuildFinger(stage);
}

void StageTouchSetup::BuildEffects(engine::Node* stage) {
    // The component is added before the package is opened, so it exists even when the templates
    // are missing.
    auto* fx = engine::Node::Create("EffectStage", stage)->AddComponent<EffectStageControl>();
    const auto pkg = OpenPacked(EFFECTS_PACKAGE);
    if (!pkg) {
        engine::Engine::Current().log().Error(std::string("Effect templates missing: ") + EFFECTS_PACKAGE);
        return;
    }
    fx->m_templates = pkg->LoadAllAssets<engine::ObjectTemplate>();
    // Without the bone table m_ini keeps its initial value; the templates are still used.
    if (auto bones = pkg->LoadAsset<engine::TextAsset>(BONE_TABLE)) fx->m_ini = bones->text();
}

void StageTouchSetup::BuildFinger(engine::Node* stage) {
    engine::Node* rig = engine::Node::Create("FingerRig", stage);
    rig->SetLocalPosition(engine::Vec3(RIG_OFFSET, 0.0f, 0.0f));
    engine::Node* camNode = engine::Node::Create("FingerCamera", rig);
    // The images lie at z 0 of the rig, so the camera stands 10 units back from them.
    camNode->SetLocalPosition(engine::Vec3(0.0f, 0.0f, -10.0f));
    auto* cam = camNode->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = ScreenDef::orthographicSize;
    cam->depth = kFingerCameraDepth;
    cam->clearFlags = engine::CameraClearFlags::Depth;
    cam->cullingMask = LayerBit("UI");
    camNode->AddComponent<Stage2CameraInit>();
    // The camera starts switched off and is handed to FureaiFingerControl below. When it is
    // switched on, Stage2CameraInit fits its viewport again.
    camNode->SetActive(false);

    // The image's parent sits at the centre of the camera's view: local x, y are reference units.
    engine::Node* centre = engine::Node::Create("FingerCentre", rig);
    const auto icons = OpenPacked(ICONS_PACKAGE);
    // Without the icon package this gives a null texture, but the quads are still made, so the
    // components below get valid nodes.
    auto texture = [&](const char* name) { return icons ? icons->LoadAsset<engine::Texture>(name) : nullptr; };
    if (!icons) engine::Engine::Current().log().Error(std::string("Touch images missing: ") + ICONS_PACKAGE);

    // The pointer and icon components sit on the stage node, not on the rig, so switching the
    // finger camera or the images off does not stop them.
    auto* finger = stage->AddComponent<FureaiFingerControl>();
    finger->m_cam = cam;
    finger->m_pointer = ImageQuad("finger", centre, texture("finger"), FINGER_SIZE);
    finger->m_pointer_height = POINTER_HEIGHT;
    finger->m_pointer->SetActive(false);

    auto* icon = stage->AddComponent<AnimalIcon>();
    icon->m_fureai_icon_01 = ImageQuad("fureai_icon01", centre, texture("fureai_icon01"), ICON_SIZE);
    icon->m_fureai_icon_02 = ImageQuad("fureai_icon02", centre, texture("fureai_icon02"), ICON_SIZE);
    // Both icons take the same place, 300 units above the centre, and start hidden like the finger
    // image.
    for (engine::Node* n : {icon->m_fureai_icon_01.get(), icon->m_fureai_icon_02.get()}) {
        n->SetLocalPosition(engine::Vec3(0.0f, ICON_HEIGHT, 0.0f));
        n->SetActive(false);
    }
}
