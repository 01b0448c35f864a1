#pragma once
// The unit component on every hamster model: the node named as its template, with the model
// instance as its first child. It gives the rest of the system the model's animation player,
// its skinned body, the whole-body control point (raw and de-noised), a hook run after all
// animation of the frame, and a slot for one external routine.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/Animation.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Routine.h"
#include "framework/EventMachine.h"
#include "stage/MotionControl.h"
#include "util/EnumInfo.h"

class AnimalUnit : public engine::Cloneable<AnimalUnit> {
public:
#define ANIMALUNIT_COLLIDERSTATE_VALUES(X) X(UNKNOWN, 0) X(ENTER, 1) X(STAY, 2) X(EXIT, 3)
    ENUM_CLASS(ColliderState, ANIMALUNIT_COLLIDERSTATE_VALUES);

    // Frames the de-noised control point averages over.
    static constexpr int ALLCTRPOSMAX = 40;
    // Two ring entries at least this far apart are a jump: the first of them is left out.
    static constexpr float kJumpDistance = 1.0f;
    static constexpr const char* kAllCtrl = "All_Ctrl";

    AnimalUnit() = default;
    // A copy (an event or partner copy) makes its own machine when it starts.
    AnimalUnit(const AnimalUnit& o);

    // Makes the unit's motion machine, finds the animation player, the body mesh and the
    // control point, and starts the machine.
    void Start() override;
    // Steps the motion machine: its event first, then one state.
    void Update() override;
    // The control point, after all updates and animation of the frame; then m_lateUpdate.
    void LateUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

    // Keeps the routine and runs it on this unit; a routine kept earlier is stopped first.
    void StartExternalCorountine(engine::Routine co);
    // Stops the kept routine, if any, and forgets it.
    void StopExternalCoroutine();
    // A collider report: {own node name, other node name, state}; hip and neck reports are kept.
    void Report_collider(const std::string& ownName, const std::string& otherName, ColliderState state);

    // The unit's event machine, its MotionControl and its event queue; null before Start.
    std::unique_ptr<EventMachine> m_evmachine;
    MotionControl* m_mc = nullptr;
    EventManager* m_evmanager = nullptr;
    // The animation player of the model instance (the unit node's first child).
    engine::Ref<engine::Animation> m_sanim;
    // The skinned body mesh of the model: the last, in pre-order, whose node name holds "body".
    engine::Ref<engine::SkinnedMeshRenderer> m_body_render;
    // The node "All_Ctrl" and its first child, the control point.
    engine::Ref<engine::Node> m_allctr;
    engine::Ref<engine::Node> m_allctr_child;
    // x and z of the control point's world position in this frame, y fixed at 1.
    engine::Vec3 m_allctr_pos{0.0f};
    // The same, averaged over the last ALLCTRPOSMAX frames without jumps.
    engine::Vec3 m_allctr_pos_wo_noise{0.0f};
    std::array<engine::Vec3, ALLCTRPOSMAX> m_allctr_poslist{};
    // Run after the unit's per-frame work; empty for none.
    std::function<void()> m_lateUpdate;
    // The external routine started through this unit.
    engine::RoutineHandle m_co;
    std::string m_hip_collider_report;
    ColliderState m_hip_collider_state = ColliderState::UNKNOWN;
    std::string m_neck_collider_report;
    ColliderState m_neck_collider_state = ColliderState::UNKNOWN;

    // The de-noised position of a ring whose newest entry is at index f: the mean of every entry
    // that lies within kJumpDistance of the entry after it, over the 39 pairs from f on. With
    // no such entry the previous value stays.
    static engine::Vec3 Denoise(const std::array<engine::Vec3, ALLCTRPOSMAX>& ring, int f,
                                const engine::Vec3& previous);
};

ENUM_INFO(AnimalUnit::ColliderState, ANIMALUNIT_COLLIDERSTATE_VALUES)
