#pragma once
// The unit component on every hamster model. Least form: the fields the global hub reads and
// writes; the unit's own per-frame work comes with the stage.
#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Renderer.h"
#include "engine/Routine.h"

class AnimalUnit : public engine::Cloneable<AnimalUnit> {
public:
    // The whole-body control point: x and z of its world position in this frame, y fixed at 1.
    engine::Vec3 m_allctr_pos{0.0f};
    // Run after the unit's per-frame update; empty for none.
    std::function<void()> m_lateUpdate;
    // The skinned body mesh of the model.
    engine::Ref<engine::SkinnedMeshRenderer> m_body_render;
    // The external routine started through this unit (a background move of a motion script).
    engine::RoutineHandle m_co;

    // Keeps the routine and runs it on this unit; a routine kept before goes on unstopped.
    void StartExternalCorountine(engine::Routine co) { m_co = StartRoutine(std::move(co)); }
    // Stops the kept routine, if any, and forgets it.
    void StopExternalCoroutine() {
        StopRoutine(m_co);
        m_co = {};
    }
};
