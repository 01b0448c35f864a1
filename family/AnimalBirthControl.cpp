/*
 * Holds the longer steps of a scene that swaps the 3D view to a lone child model and back. Each
 * step does its work and names its successor through GoNextFrame; the fade steps return early
 * until the fade reaches its target, so models and cameras are exchanged while the view is
 * covered.
 */
#include "family/AnimalBirthControl.h"

#include "family/UIBirthControl.h"
#include "stage/RemoteSkin.h"
#include "util/HierarchyUtility.h"

engine::Animation* AnimalBirthControl::Sa() {
    // While the lookup finds nothing, each call tries again.
    if (!m_sa) m_sa = engine::Ref<engine::Animation>(SceneBlocks::AnimOf(G::child_animal.get()));
    return m_sa.get();
}

void AnimalBirthControl::ShowStudio(bool on) {
    // Built once under this node, then only switched on and off.
    if (!m_studio) m_studio = engine::Ref<engine::Node>(SceneBlocks::BuildSet(node(), SET_studio));
    if (m_studio) m_studio->SetActive(on);
}

void AnimalBirthControl::S_FADEOUT1(bool bFirst) {
    // Started on the first pass only; later passes just poll the fade level.
    if (bFirst) Fade3D::FadeOut();
    if (!SceneBlocks::FadeReached(1.0f, Fade3D::name)) return;  // the 3D view is being covered
    GoNextFrame(ST(S_MAIN_ANIMAL_RENDER_OFF1));
}

void AnimalBirthControl::S_SET_EVENTANIMAL(bool) {
    SceneBlocks::Place(G::child_animal.get(), CHILD_pos, engine::Vec3(0.0f));
    ShowStudio(true);
    GoNextFrame(ST(S_SET_CHILD_TEX));
}

void AnimalBirthControl::S_SET_CHILD_TEX(bool) {
    engine::Node* child = G::child_animal.get();
    // The coat spans several nodes, which all get the same texture.
    for (const char* name : COAT_NODES)
        RemoteSkin::SetHamsterTextureThis(child ? HierarchyUtility::FindGameObject(child, name) : nullptr,
                                          UIBirthControl::m_child_tex);
    GoNextFrame(ST(S_DISABLE_MAINCAMERA));
}

void AnimalBirthControl::S_PLAY_START(bool) {
    SceneBlocks::PlayIfAny(Sa(), CLIP_idle);
    GoNextFrame(ST(S_FADEIN));
}

void AnimalBirthControl::S_FADEIN(bool bFirst) {
    if (bFirst) Fade3D::FadeIn(FADEIN_time);
    if (!SceneBlocks::FadeReached(0.0f, Fade3D::name)) return;  // the 3D view is being uncovered
    GoNextFrame(ST(S_REQCB1));
}

void AnimalBirthControl::S_DISABLE_EVENT_ANIMAL(bool) {
    if (G::child_animal) G::child_animal->SetActive(false);
    ShowStudio(false);
    GoNextFrame(ST(S_DISABLE_EVENT_CAM));
}

void AnimalBirthControl::S_UI_SET3(bool) {
    UIUtil::UICameraOnOff(true);
    Home(true, ST(S_REQCB1));
}
