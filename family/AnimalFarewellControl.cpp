/*
 * Stages the farewell of the hamster that leaves and puts the cage back afterwards. ShotFor turns
 * the ceremony's choice into a shot, and both S_SET_EVENTANIMAL and FarewellRoutine ask it afresh,
 * so bleedingtype must not change between them. The routine reports the end of the motion through
 * m_play, which S_WAIT1 waits for.
 */
#include "family/AnimalFarewellControl.h"

#include "util/HierarchyUtility.h"

// The argument names who stays, the result shows the other: Parent gives the child's copy and
// clip. Its 7 degree view, at the same distance as the 15 degree one, shows things about twice as
// large. Any other value gives the parent's shot without a motion.
AnimalFarewellControl::Shot AnimalFarewellControl::ShotFor(HamBleedingType stays) {
    switch (stays) {
        case HamBleedingType::Parent:
            return {true, CLIP_child, engine::Vec3(0.0f, 3.0f, 12.0f), 7.0f};
        case HamBleedingType::Child:
            return {false, CLIP_parent, engine::Vec3(0.0f, 3.8f, 12.0f), 15.0f};
        default:
            return {false, nullptr, engine::Vec3(0.0f, 3.8f, 12.0f), 15.0f};
    }
}

engine::Animation* AnimalFarewellControl::Sa() {
    if (!m_sa) m_sa = engine::Ref<engine::Animation>(SceneBlocks::AnimOf(G::event_animal.get()));
    return m_sa.get();
}

engine::Animation* AnimalFarewellControl::SaChild() {
    if (!m_sa_child) m_sa_child = engine::Ref<engine::Animation>(SceneBlocks::AnimOf(G::child_event_animal.get()));
    return m_sa_child.get();
}

void AnimalFarewellControl::ShowSet(bool on) {
    if (!m_set) m_set = engine::Ref<engine::Node>(SceneBlocks::BuildSet(node(), SET_backdrop));
    if (m_set) m_set->SetActive(on);
}

// Hiding collects the rails and showing restores that same list, so the calls must alternate: a
// second hide in a row would find the rails inactive and forget them.
void AnimalFarewellControl::ShowRails(bool on) {
    if (!on) {
        m_rails.clear();
        HierarchyUtility::TraverseGameObject(G::cage_obj.get(), [this](engine::Node* n) {
            const std::string& name = n->name();
            const std::string tail = "_frame";
            // Takes active nodes whose names start with "bg_" and end in "_frame"; "bg_frame"
            // passes too, the two parts sharing an underscore. The size test keeps the subtraction
            // from wrapping on short names. Rails already hidden are left out, so restoring does
            // not show them.
            if (name.rfind("bg_", 0) == 0 && name.size() > tail.size() &&
                name.compare(name.size() - tail.size(), tail.size(), tail) == 0 && n->activeSelf())
                m_rails.emplace_back(n);
        });
    }
    for (const engine::Ref<engine::Node>& rail : m_rails)
        if (rail) rail->SetActive(on);
    if (on) m_rails.clear();
}

void AnimalFarewellControl::S_SET_EVENTANIMAL(bool) {
    const Shot shot = ShotFor(UIFarewellControl::bleedingtype);
    engine::Node* parent = G::event_animal.get();
    engine::Node* child = G::child_event_animal.get();
    SceneBlocks::Place(parent, MODEL_pos, engine::Vec3(0.0f));
    SceneBlocks::Place(child, MODEL_pos, engine::Vec3(0.0f));
    if (engine::Node* other = shot.childShown ? parent : child) other->SetActive(false);
    SceneBlocks::SetupCamera(G::event_cam.get(), shot.camPos, CAM_rot, shot.fov);
    ShowSet(true);
    ShowRails(false);
    GoNextFrame(ST(S_DISABLE_MAINCAMERA));
}

engine::Routine AnimalFarewellControl::FarewellRoutine(engine::Ref<AnimalFarewellControl> self) {
    AnimalFarewellControl* s = self.get();
    if (!s) co_return;
    const Shot shot = ShotFor(UIFarewellControl::bleedingtype);
    if (!shot.clip) {
        s->m_play = true;
        co_return;
    }
    // Takes the control as an argument because s is read again after each wait; shot lives in the
    // coroutine's frame and outlasts the waits.
    auto anim = [&shot](AnimalFarewellControl* p) { return shot.childShown ? p->SaChild() : p->Sa(); };
    engine::AnimationState* clip = SceneBlocks::ClipOrLog(anim(s), shot.clip);
    if (!clip) {
        // Marked finished all the same, so the waiting state goes on.
        s->m_play = true;
        co_return;
    }
    clip->SetNormalizedTime(0.0);
    anim(s)->Play(shot.clip);
    while ((s = self.get())) {
        engine::AnimationState* now = anim(s) ? anim(s)->GetState(shot.clip) : nullptr;
        // A 3 second clip at normal speed counts as finished at 2.7 seconds, so the fade out
        // begins while it still moves.
        if (!now || now->normalizedTime() >= PLAY_until) {
            s->m_play = true;
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void AnimalFarewellControl::S_DISABLE_EVENT_ANIMAL(bool) {
    for (engine::Node* n : {G::event_animal.get(), G::child_event_animal.get()})
        if (n) n->SetActive(false);
    ShowSet(false);
    ShowRails(true);
    GoNextFrame(ST(S_DISABLE_EVENT_CAM));
}
