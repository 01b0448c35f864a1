/*
 * Plays the mating of the player's hamster and its partner with clips chosen by the player's sex.
 * The states place the pair and dress the partner; MatingRoutine then runs the clips, moves the
 * event camera along and sets m_play when done. Each way it ends with the control still there sets
 * that flag, so the chain can go on to the closing states.
 */
#include "family/AnimalMatchingControl.h"

#include "model/PP.h"
#include "stage/RemoteSkin.h"
#include "util/HierarchyUtility.h"

// The partner gets the clip of the opposite sex, so the pair plays one of each. Any other sex
// value gives none, and the scene ends without a motion.
std::optional<AnimalMatchingControl::Clips> AnimalMatchingControl::ClipsFor(Sex player) {
    switch (player) {
        case Sex::MALE:
            return Clips{CLIP_male, CLIP_female};
        case Sex::FEMALE:
            return Clips{CLIP_female, CLIP_male};
        default:
            return std::nullopt;
    }
}

engine::Animation* AnimalMatchingControl::Sa() {
    if (!m_sa) m_sa = engine::Ref<engine::Animation>(SceneBlocks::AnimOf(G::event_animal.get()));
    return m_sa.get();
}

engine::Animation* AnimalMatchingControl::SaSpo() {
    if (!m_sa_spo) m_sa_spo = engine::Ref<engine::Animation>(SceneBlocks::AnimOf(G::spouse_animal.get()));
    return m_sa_spo.get();
}

void AnimalMatchingControl::S_SET_EVENTANIMAL(bool) {
    // Both get the same point and no turn; nothing here sets them apart.
    SceneBlocks::Place(G::event_animal.get(), PAIR_pos, engine::Vec3(0.0f));
    SceneBlocks::Place(G::spouse_animal.get(), PAIR_pos, engine::Vec3(0.0f));
    // The baby's copy is placed but stays out of the scene.
    if (engine::Node* baby = G::baby_event_animal.get()) {
        SceneBlocks::Place(baby, BABY_pos, engine::Vec3(0.0f));
        baby->SetActive(false);
    }
    GoNextFrame(ST(S_SET_SPOUSE_TEX));
}

void AnimalMatchingControl::S_SET_SPOUSE_TEX(bool) {
    engine::Node* spouse = G::spouse_animal.get();
    for (const char* name : COAT_NODES)
        RemoteSkin::SetHamsterTextureThis(spouse ? HierarchyUtility::FindGameObject(spouse, name) : nullptr,
                                          m_spouse_tex);
    GoNextFrame(ST(S_DISABLE_MAINCAMERA));
}

engine::Routine AnimalMatchingControl::MatingRoutine(engine::Ref<AnimalMatchingControl> self) {
    AnimalMatchingControl* s = self.get();
    if (!s) co_return;
    // Missing player data is treated as Sex::none, which has no clips.
    const std::optional<Clips> clips = ClipsFor(G::pp() ? G::pp()->sex() : Sex::none);
    if (!clips) {
        s->m_play = true;
        co_return;
    }
    engine::AnimationState* clip = SceneBlocks::ClipOrLog(s->Sa(), clips->own);
    if (!clip) {
        // Marked finished all the same, so the waiting state goes on.
        s->m_play = true;
        co_return;
    }
    clip->SetNormalizedTime(0.0);
    s->Sa()->Play(clips->own);
    SceneBlocks::PlayIfAny(s->SaSpo(), clips->spouse);
    // Looked up once before the loop. If the node is missing the clips still play, and the camera
    // stays where it was.
    engine::Ref<engine::Node> follow(
        G::event_animal ? HierarchyUtility::FindGameObject(G::event_animal.get(), NODE_follow) : nullptr);
    if (engine::Camera* cam = G::event_cam.get()) cam->SetFocalLength(MATING_focal);
    while ((s = self.get())) {
        engine::AnimationState* now = s->Sa() ? s->Sa()->GetState(clips->own) : nullptr;
        // Timed by the player's own clip alone; the partner's is not checked. If the state is
        // gone, the routine finishes instead of looping on.
        if (!now || now->normalizedTime() >= MATING_follow_until) {
            s->m_play = true;
            co_return;
        }
        if (engine::Camera* cam = G::event_cam.get(); cam && follow) cam->node()->SetPosition(follow->position());
        co_await engine::NextFrame{};
    }
}

void AnimalMatchingControl::S_DISABLE_EVENT_ANIMAL(bool) {
    // The baby's copy is already inactive from S_SET_EVENTANIMAL; switching it off again does no
    // harm.
    for (engine::Node* n : {G::event_animal.get(), G::spouse_animal.get(), G::baby_event_animal.get()})
        if (n) n->SetActive(false);
    GoNextFrame(ST(S_DISABLE_EVENT_CAM));
}
