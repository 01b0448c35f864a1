/*
 * Stateless helpers that pass scene changes on to the global stage state, the script runner, the
 * toilet marks, the fade and the packaged sets. Most accept a missing target and do nothing, so
 * callers need no null checks of their own. A set from BuildSet starts inactive and appears once
 * Place has posed it, while a camera posed by SetupCamera still needs SetCameraActive.
 */
#include "family/SceneBlocks.h"

#include "behaviour/Move_CMD.h"
#include "engine/Engine.h"
#include "engine/assets/AssetPackage.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/PackageFolders.h"
#include "framework/Debug.h"
#include "framework/Fade.h"
#include "model/G.h"
#include "stage/ToiletControl.h"

// Without the family flag the child and baby renderers keep their state, so a scene that hid them
// must pass it again to show them.
void SceneBlocks::SetCageRenders(bool on, bool withFamily) {
    G::set_main_animal_renders_onoff(on);
    if (!withFamily) return;
    G::set_child_animal_renders_onoff(on);
    G::set_baby_animal_renders_onoff(on);
}

void SceneBlocks::PauseOrResumeScript(std::function<void(bool)> answer) {
    if (Move_CMD::V) {
        Move_CMD::V->PauseAndResume(std::move(answer));
        return;
    }
    // With no runner the callback fires before this call returns, so the caller's state must be
    // ready for it.
    if (answer) answer(false);
}

void SceneBlocks::SetMainCamera(bool on) {
    G::touch_control_onoff = on;
    if (G::main_cam_root) G::main_cam_root->SetActive(on);
    Fade3Db::RenderOnOff(on);
}

void SceneBlocks::SetCameraActive(engine::Camera* cam, bool on) {
    if (cam) cam->node()->SetActive(on);
}

void SceneBlocks::ShowToilets(bool on) {
    if (ToiletControl::V) ToiletControl::V->Show(on);
}

// Activation comes last, so the model is never active at its old pose.
void SceneBlocks::Place(engine::Node* n, const engine::Vec3& pos, const engine::Vec3& euler) {
    if (!n) return;
    n->SetPosition(pos);
    n->SetRotation(engine::EulerToQuat(euler));
    n->SetActive(true);
}

void SceneBlocks::SetupCamera(engine::Camera* cam, const engine::Vec3& pos, const engine::Vec3& euler, float fov) {
    if (!cam) return;
    cam->node()->SetPosition(pos);
    cam->node()->SetRotation(engine::EulerToQuat(euler));
    cam->fieldOfView = fov;
}

// The comparison is exact: at alpha 0.98 a wait for 1 goes on. A missing cover counts as reached,
// so waiting states cannot hang on it.
bool SceneBlocks::FadeReached(float alpha, const std::optional<std::string>& iname) {
    return !Fade::Find(iname) || Fade::Alpha(iname) == alpha;
}

engine::Animation* SceneBlocks::AnimOf(engine::Node* model) {
    return model ? model->GetComponentInChildren<engine::Animation>(true) : nullptr;
}

// A null player is logged as a missing clip too.
engine::AnimationState* SceneBlocks::ClipOrLog(engine::Animation* anim, const std::string& clip) {
    engine::AnimationState* s = anim ? anim->GetState(clip) : nullptr;
    if (!s) LogMissingClip(clip);
    return s;
}

void SceneBlocks::LogMissingClip(const std::string& clip) { Debug::LogError(kAnimationNotFound + clip); }

void SceneBlocks::PlayIfAny(engine::Animation* anim, const std::string& clip) {
    if (anim && anim->GetState(clip)) anim->Play(clip);
}

// Needs a current engine. A missing file, package or template falls through to the same error
// line.
engine::Node* SceneBlocks::BuildSet(engine::Node* parent, const std::string& name) {
    const auto file = engine::PackageFolders::Default(engine::Engine::Current().dataDir()).LocatePacked(SETS_PACKAGE);
    const auto pkg = file ? engine::AssetPackage::OpenFile(*file, SETS_PACKAGE) : nullptr;
    const auto tpl = pkg ? pkg->LoadAsset<engine::ObjectTemplate>(name) : nullptr;
    if (!tpl) {
        Debug::LogError(std::string("No scene set ") + name + " in " + SETS_PACKAGE);
        return nullptr;
    }
    engine::Node* n = tpl->Instantiate(parent);
    if (n) n->SetActive(false);
    return n;
}
