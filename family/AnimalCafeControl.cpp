/*
 * Runs the cafe scenes as a chain of states, each doing one step and naming the next. S_0001
 * splits by mtype; Matching has no steps of its own for hiding the main animal, switching cameras
 * or dressing the partner, so it builds on the stage that a Watch request leaves up. The mating
 * and refusal routines play their clips beside the states and report the end through m_play. The
 * refusal leaves the stage up as well, so a Fin request has to follow to clear it.
 */
#include "family/AnimalCafeControl.h"

#include "engine/Renderer.h"
#include "family/UICafeControl.h"
#include "framework/SoundManager.h"
#include "model/PP.h"
#include "stage/RemoteSkin.h"
#include "util/HierarchyUtility.h"

namespace {

const engine::Vec3 kWatchOwnPos{1.4f, 1.0f, 0.8f};
const engine::Vec3 kWatchOwnRot{0.0f, -30.0f, 0.0f};
const engine::Vec3 kWatchSpousePos{-1.7f, 1.0f, 1.0f};
// Shared by the meeting and the refusal, so a change here turns the partner in both.
const engine::Vec3 kSpouseRot{0.0f, 60.0f, 0.0f};
const engine::Vec3 kMatingPos{0.0f, 1.0f, 0.0f};
const engine::Vec3 kRefusalOwnPos{1.2f, 1.0f, 1.0f};
const engine::Vec3 kRefusalOwnRot{0.0f, -60.0f, 0.0f};
const engine::Vec3 kRefusalSpousePos{-1.2f, 1.0f, 1.0f};
const engine::Vec3 kAfterRefusalRot{0.0f, -30.0f, 0.0f};

}  // namespace

// Zero and none differ: JUNGARIAN gives 0, which is written over the weight already there, while a
// type without a case gives none and the weight stays. For HAMSTER, MALE gives 15 and any other
// sex value 100.
std::optional<float> AnimalCafeControl::SpouseShapeWeight(AnimalType player, Sex spouse) {
    switch (player) {
        case AnimalType::HAMSTER:
            return spouse == Sex::MALE ? SHAPE_golden_male : SHAPE_golden_other;
        case AnimalType::JUNGARIAN:
            return SHAPE_djungarian;
        default:
            return std::nullopt;
    }
}

// An empty result is not kept, so the next call looks again; callers must still expect null.
engine::Animation* AnimalCafeControl::Sa() {
    if (!m_sa) m_sa = engine::Ref<engine::Animation>(SceneBlocks::AnimOf(G::event_animal.get()));
    return m_sa.get();
}

engine::Animation* AnimalCafeControl::SaSpo() {
    if (!m_sa_spo) m_sa_spo = engine::Ref<engine::Animation>(SceneBlocks::AnimOf(G::spouse_animal.get()));
    return m_sa_spo.get();
}

// Built once under this node, then only switched on and off. After a failed build the next call
// tries again, even a hiding one.
void AnimalCafeControl::ShowTable(bool on) {
    if (!m_table) m_table = engine::Ref<engine::Node>(SceneBlocks::BuildSet(node(), SET_table));
    if (m_table) m_table->SetActive(on);
}

void AnimalCafeControl::S_0001(bool) {
    switch (mtype) {
        case MotionType::Watch:
            return GoNextFrame(ST(S_MAIN_ANIMAL_RENDER_OFF1));
        case MotionType::Matching:
            return GoNextFrame(ST(S_FADEOUT1));
        default:
            return GoNextFrame(ST(S_PLAY_STOP));
    }
}

// ---- Watch

void AnimalCafeControl::S_SET_SPOUSE_TEX(bool) {
    engine::Node* spouse = G::spouse_animal.get();
    for (const char* name : COAT_NODES)
        RemoteSkin::SetHamsterTextureThis(spouse ? HierarchyUtility::FindGameObject(spouse, name) : nullptr,
                                          m_spouse_tex);
    // The blend shape is set on the first entry of COAT_NODES, so the body has to stay first.
    engine::Node* body = spouse ? HierarchyUtility::FindGameObject(spouse, COAT_NODES[0]) : nullptr;
    auto* skin = body ? body->GetComponent<engine::SkinnedMeshRenderer>() : nullptr;
    const std::optional<float> w =
        SpouseShapeWeight(G::pp() ? G::pp()->animal_type() : AnimalType::none, G::spouse_sex);
    if (skin && w) skin->SetBlendShapeWeight(SEX_SHAPE, *w);
    GoNextFrame(ST(S_DISABLE_MAINCAMERA));
}

void AnimalCafeControl::S_SET_EVENTANIMAL(bool) {
    SceneBlocks::Place(G::event_animal.get(), kWatchOwnPos, kWatchOwnRot);
    SceneBlocks::Place(G::spouse_animal.get(), kWatchSpousePos, kSpouseRot);
    ShowTable(true);
    GoNextFrame(ST(S_SETUP_CAM));
}

void AnimalCafeControl::S_PLAY_START1(bool) {
    // Nothing waits for the idle: the routine leaves m_play alone.
    PlayStart(WatchRoutine(engine::Ref<AnimalCafeControl>(this)), ST(S_REQCB));
}

// Has no co_await, so it starts both idles and ends in one step. If the player's hamster lacks the
// clip, the partner is not started either.
engine::Routine AnimalCafeControl::WatchRoutine(engine::Ref<AnimalCafeControl> self) {
    AnimalCafeControl* s = self.get();
    engine::AnimationState* idle = s ? SceneBlocks::ClipOrLog(s->Sa(), CLIP_watch) : nullptr;
    if (!idle) co_return;
    idle->SetNormalizedTime(0.0);
    s->Sa()->Play(CLIP_watch);
    SceneBlocks::PlayIfAny(s->SaSpo(), CLIP_watch);
}

// ---- Matching

void AnimalCafeControl::S_SET_EVENTANIMAL1(bool) {
    // The result is read at this point, after the fade out, so m_born_ok must be set by then.
    GoNextFrame(UICafeControl::m_born_ok ? ST(S_SET_EVENTANIMAL2) : ST(S_SET_EVENTANIMAL3));
}

void AnimalCafeControl::S_SET_EVENTANIMAL2(bool) {
    SceneBlocks::Place(G::event_animal.get(), kMatingPos, engine::Vec3(0.0f));
    SceneBlocks::Place(G::spouse_animal.get(), kMatingPos, engine::Vec3(0.0f));
    ShowTable(true);
    GoNextFrame(ST(S_SETUP_CAM1));
}

// The routine starts before S_FADEIN2, so the clip is under way when the screen is uncovered.
void AnimalCafeControl::S_PLAY_START2(bool) {
    SoundManager::PlaySE(SoundManager::SE_KIND::MATCH_1, 1.0f);
    PlayStart(MatingRoutine(engine::Ref<AnimalCafeControl>(this)), ST(S_FADEIN2));
}

engine::Routine AnimalCafeControl::MatingRoutine(engine::Ref<AnimalCafeControl> self) {
    AnimalCafeControl* s = self.get();
    if (!s) co_return;
    engine::AnimationState* clip = SceneBlocks::ClipOrLog(s->Sa(), CLIP_mating_own);
    if (!clip) {
        // Marked finished all the same, so the waiting state goes on.
        s->m_play = true;
        co_return;
    }
    clip->SetNormalizedTime(0.0);
    s->Sa()->Play(CLIP_mating_own);
    SceneBlocks::PlayIfAny(s->SaSpo(), CLIP_mating_spouse);
    engine::Ref<engine::Node> follow(
        G::event_animal ? HierarchyUtility::FindGameObject(G::event_animal.get(), NODE_follow) : nullptr);
    // Replaces the CAM_fov view, so it has to come after S_SETUP_CAM1.
    if (engine::Camera* cam = G::event_cam.get()) cam->SetFocalLength(MATING_focal);
    // Read again after each wait, since the control may be gone by the next frame.
    while ((s = self.get())) {
        engine::AnimationState* now = s->Sa() ? s->Sa()->GetState(CLIP_mating_own) : nullptr;
        // A clip state that has vanished counts as finished, or S_WAIT2 would be left waiting.
        // Otherwise a 10 second clip at normal speed ends the routine at 9.8 seconds, and the
        // camera keeps its last place.
        if (!now || now->normalizedTime() >= MATING_follow_until) {
            s->m_play = true;
            co_return;
        }
        if (engine::Camera* cam = G::event_cam.get(); cam && follow) cam->node()->SetPosition(follow->position());
        co_await engine::NextFrame{};
    }
}

void AnimalCafeControl::S_SET_EVENTANIMAL3(bool) {
    // The two stand 2.4 apart in x here, against 3.1 in the meeting.
    SceneBlocks::Place(G::event_animal.get(), kRefusalOwnPos, kRefusalOwnRot);
    SceneBlocks::Place(G::spouse_animal.get(), kRefusalSpousePos, kSpouseRot);
    ShowTable(true);
    GoNextFrame(ST(S_SETUP_CAM2));
}

void AnimalCafeControl::S_PLAY_START3(bool) {
    SoundManager::PlaySE(SoundManager::SE_KIND::MATCH_2, 1.0f);
    PlayStart(RefusalRoutine(engine::Ref<AnimalCafeControl>(this)), ST(S_FADEIN3));
}

engine::Routine AnimalCafeControl::RefusalRoutine(engine::Ref<AnimalCafeControl> self) {
    AnimalCafeControl* s = self.get();
    if (!s) co_return;
    // The partner's clip times this scene, not the player's as in the mating. Without it neither
    // hamster moves, and both clip names are logged.
    engine::AnimationState* clip = s->SaSpo() ? s->SaSpo()->GetState(CLIP_refusal_spouse) : nullptr;
    if (!clip) {
        SceneBlocks::LogMissingClip(CLIP_refusal_own);
        SceneBlocks::LogMissingClip(CLIP_refusal_spouse);
        s->m_play = true;
        co_return;
    }
    clip->SetNormalizedTime(0.0);
    SceneBlocks::PlayIfAny(s->Sa(), CLIP_refusal_own);
    s->SaSpo()->Play(CLIP_refusal_spouse);
    while ((s = self.get())) {
        engine::AnimationState* now = s->SaSpo() ? s->SaSpo()->GetState(CLIP_refusal_spouse) : nullptr;
        if (!now || now->normalizedTime() >= 1.0) {
            s->m_play = true;
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void AnimalCafeControl::S_PLAY_START4(bool) {
    if (engine::Node* own = G::event_animal.get()) {
        SceneBlocks::PlayIfAny(Sa(), CLIP_idle_after);
        // Goes from -60 to -30 degrees on the spot where the refusal placed it; the partner is
        // left as it is.
        own->SetRotation(engine::EulerToQuat(kAfterRefusalRot));
    }
    GoNextFrame(ST(S_FADEIN4));
}

// ---- Closing

void AnimalCafeControl::S_DISABLE_EVENT_ANIMAL(bool) {
    // The baby's route arrives here after S_FADEOUT2, a Fin request without any fade of its own.
    for (engine::Node* n : {G::event_animal.get(), G::spouse_animal.get(), G::baby_event_animal.get()})
        if (n) n->SetActive(false);
    ShowTable(false);
    GoNextFrame(ST(S_DISABLE_EVENT_CAM));
}
