/*
 * Drives one model's motion machine and tracks where its body is. Start finds the model's parts
 * and wires them to a new machine, Update steps that machine, and LateUpdate samples the control
 * point into a ring and smooths it before running the hook. In a copied unit OnCloned redirects
 * the part references to the copy's own nodes, and its Start then builds a separate machine.
 */
#include "stage/AnimalUnit.h"

#include <cctype>
#include <cmath>

#include "engine/Engine.h"
#include "util/HierarchyUtility.h"

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// m_evmachine, m_mc, m_evmanager and m_co are left at their defaults: the machine has a single
// owner, and the raw pointers would lead into the source's machine. A new member has to be added
// to this list or copies lose its value. The m_lateUpdate hook is copied with whatever it
// captured.
AnimalUnit::AnimalUnit(const AnimalUnit& o)
    : engine::Cloneable<AnimalUnit>(o),
      m_sanim(o.m_sanim),
      m_body_render(o.m_body_render),
      m_allctr(o.m_allctr),
      m_allctr_child(o.m_allctr_child),
      m_allctr_pos(o.m_allctr_pos),
      m_allctr_pos_wo_noise(o.m_allctr_pos_wo_noise),
      m_allctr_poslist(o.m_allctr_poslist),
      m_lateUpdate(o.m_lateUpdate),
      m_hip_collider_report(o.m_hip_collider_report),
      m_hip_collider_state(o.m_hip_collider_state),
      m_neck_collider_report(o.m_neck_collider_report),
      m_neck_collider_state(o.m_neck_collider_state) {}

void AnimalUnit::Update() {
    if (m_evmachine) m_evmachine->Update();
}

void AnimalUnit::Start() {
    m_evmachine = EventMachine::Of<MotionControl>();
    // This pointer and m_evmanager point into m_evmachine and are valid only as long as it lives.
    // The cast relies on the machine having been made for MotionControl just above.
    m_mc = static_cast<MotionControl*>(m_evmachine->m_stateManager.get());
    m_evmanager = m_evmachine->m_eventManager.get();
    engine::Node* self = node();
    engine::Node* model = self->childCount() > 0 ? self->GetChild(0) : nullptr;
    m_sanim = engine::Ref<engine::Animation>(model ? model->GetComponent<engine::Animation>() : nullptr);
    engine::SkinnedMeshRenderer* body = nullptr;
    for (engine::SkinnedMeshRenderer* r : self->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
        if (Lower(r->node()->name()).find("body") != std::string::npos) body = r;
    m_body_render = engine::Ref<engine::SkinnedMeshRenderer>(body);
    engine::Node* allctr = HierarchyUtility::FindGameObject(self, kAllCtrl, false);
    m_allctr = engine::Ref<engine::Node>(allctr);
    m_allctr_child = engine::Ref<engine::Node>(allctr && allctr->childCount() > 0 ? allctr->GetChild(0) : nullptr);
    // Handed over before the machine starts, so its states find the unit and the player already
    // set.
    m_mc->m_unit = this;
    m_mc->m_sanim = m_sanim;
    m_evmachine->Start();
}

void AnimalUnit::LateUpdate() {
    if (m_allctr && m_allctr_child) {
        const engine::Vec3 p = m_allctr_child->position();
        m_allctr_pos = engine::Vec3(p.x, 1.0f, p.z);
    } else {
        m_allctr_pos = engine::Vec3(0.0f);
    }
    // The frame number picks the slot: with 40 slots frame 85 writes slot 5, over the entry of
    // frame 45.
    const int f = static_cast<int>(engine::Engine::Current().currentFrame() % ALLCTRPOSMAX);
    m_allctr_poslist[static_cast<size_t>(f)] = m_allctr_pos;
    m_allctr_pos_wo_noise = Denoise(m_allctr_poslist, f, m_allctr_pos_wo_noise);
    if (m_lateUpdate) m_lateUpdate();
}

// With f = 5 the pairs are 5-6, 6-7 and so on, wrapping at 39-0, up to 3-4; the first pair sets
// the newest entry against the oldest. For neighbours with x = 0, 0, 5, 5 the second 0 is left
// out, being 5 away from its successor.
engine::Vec3 AnimalUnit::Denoise(const std::array<engine::Vec3, ALLCTRPOSMAX>& ring, int f,
                                 const engine::Vec3& previous) {
    engine::Vec3 sum(0.0f);
    int count = 0;
    for (int i = 0; i < ALLCTRPOSMAX - 1; ++i) {
        const engine::Vec3& a = ring[static_cast<size_t>((f + i) % ALLCTRPOSMAX)];
        const engine::Vec3& b = ring[static_cast<size_t>((f + i + 1) % ALLCTRPOSMAX)];
        const engine::Vec3 d = a - b;
        const float sq = d.x * d.x + d.y * d.y + d.z * d.z;
        const float dist = sq < 1e-10f ? 0.0f : std::sqrt(sq);
        if (dist < kJumpDistance) {
            sum = sum + a;
            ++count;
        }
    }
    return count == 0 ? previous : sum / static_cast<float>(count);
}

// The copied references still name the source's nodes; without the remapping the copy would
// animate and measure the original model.
void AnimalUnit::OnCloned(const engine::CloneMap& map) {
    engine::RemapRef(m_sanim, map);
    engine::RemapRef(m_body_render, map);
    engine::RemapRef(m_allctr, map);
    engine::RemapRef(m_allctr_child, map);
    m_co = {};
}

void AnimalUnit::StartExternalCorountine(engine::Routine co) {
    StopExternalCoroutine();
    m_co = StartRoutine(std::move(co));
}

void AnimalUnit::StopExternalCoroutine() {
    if (m_co.IsRunning()) StopRoutine(m_co);
    // The handle is dropped even if the routine had already ended by itself.
    m_co = {};
}

// The hip is tested first, so a name holding both words counts as hip. Matching is case-sensitive,
// and each report overwrites the one before.
void AnimalUnit::Report_collider(const std::string& ownName, const std::string& otherName, ColliderState state) {
    if (ownName.find("hip") != std::string::npos) {
        m_hip_collider_report = otherName;
        m_hip_collider_state = state;
    } else if (ownName.find("neck") != std::string::npos) {
        m_neck_collider_report = otherName;
        m_neck_collider_state = state;
    }
}
