/*
 * Steps through its states by GoNextFrame(), hiding the screen before the model is switched on so
 * that the fade reveals it ready.
 */
#include "debug/panels/ModelTestSceneControl.h"

#include "engine/Node.h"
#include "framework/Fade.h"
#include "model/G.h"
#include "stage/AnimalManager.h"

void ModelTestSceneControl::S_START(bool) { GoNextFrame(ST(S_HIDESCENE)); }

void ModelTestSceneControl::S_HIDESCENE(bool) {
    Fade::HideImmediate();
    GoNextFrame(ST(S_SET_ANIMAL));
}

void ModelTestSceneControl::S_SET_ANIMAL(bool) {
    // Without a manager or a unit the machine still goes on and fades in.
    if (AnimalManager* manager = AnimalManager::V)
        if (engine::Node* unit = manager->GetUnitObj(0)) {
            unit->SetActive(true);
            G::main_animal = engine::Ref<engine::Node>(unit);
        }
    GoNextFrame(ST(S_FADEIN));
}

void ModelTestSceneControl::S_FADEIN(bool bFirst) {
    if (bFirst) Fade::FadeIn(kFadeSeconds);
    // Polled on each call until the fade is done.
    if (!Fade::IsDoneFadeIn()) return;
    GoNextFrame(ST(S_END));
}

void ModelTestSceneControl::S_END(bool) {}
