/*
 * Places the baby in the studio and keeps the birth camera circling it. S_PLAY_START sets isRotate
 * and the callback follows at once, so EveryFrame goes on turning the camera until an exit request
 * clears the flag.
 */
#include "family/AnimalGrowthControl.h"

#include "framework/SoundManager.h"
#include "stage/RotateAroundUtil.h"

namespace {

const engine::Vec3 kWorldUp{0.0f, 1.0f, 0.0f};

}  // namespace

engine::Animation* AnimalGrowthControl::Sa() {
    if (!m_sa) m_sa = engine::Ref<engine::Animation>(SceneBlocks::AnimOf(G::baby_animal.get()));
    return m_sa.get();
}

void AnimalGrowthControl::EveryFrame() {
    if (!isRotate) return;
    // One degree a frame makes a full circle in 360 frames, so the speed follows the frame rate.
    if (engine::Camera* cam = G::birthevent_cam.get())
        RotateAroundUtil::RotateAround(cam->node(), targetPos, kWorldUp, TURN_per_frame);
}

void AnimalGrowthControl::ShowStudio(bool on) {
    if (!m_studio) m_studio = engine::Ref<engine::Node>(SceneBlocks::BuildSet(node(), SET_studio));
    if (m_studio) m_studio->SetActive(on);
}

void AnimalGrowthControl::S_SET_EVENTANIMAL(bool) {
    engine::Node* baby = G::baby_animal.get();
    SceneBlocks::Place(baby, BABY_pos, engine::Vec3(0.0f));
    // Read back: the centre follows where the baby really stands.
    const engine::Vec3 p = baby ? baby->position() : BABY_pos;
    // With the baby at z -15 the centre is -15 + 0.33 = -14.67, on the side of the camera at z
    // -10.
    targetPos = engine::Vec3(p.x, p.y, p.z - revision);
    ShowStudio(true);
    GoNextFrame(ST(S_DISABLE_MAINCAMERA));
}

void AnimalGrowthControl::S_PLAY_START(bool) {
    SoundManager::PlaySE(SoundManager::SE_KIND::KOHAMAPPRS, 1.0f);
    SceneBlocks::PlayIfAny(Sa(), CLIP_idle);
    isRotate = true;
    GoNextFrame(ST(S_REQCB1));
}

void AnimalGrowthControl::S_DISABLE_EVENT_ANIMAL(bool) {
    // Cleared here because EveryFrame runs in any state and would turn the camera on after the
    // scene.
    isRotate = false;
    if (G::baby_animal) G::baby_animal->SetActive(false);
    ShowStudio(false);
    GoNextFrame(ST(S_DISABLE_EVENT_CAM));
}

void AnimalGrowthControl::S_UI_SET3(bool) {
    UIUtil::UICameraOnOff(true);
    Home(true, ST(S_REQCB1));
}
