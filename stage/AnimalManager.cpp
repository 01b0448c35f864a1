/*
 * Builds the hamster model units, keeps them in creation order and hands them out by number.
 * Instance has to run first, because the role setters look up units 0, 1 and 2 in m_units and
 * store their nodes in G. The event and partner setters copy whatever G holds at that moment, so
 * they follow the role setters. Their copies are not listed here, and DestroyAllUnits does not
 * reach them. References are tested before use, since a node can be destroyed while its entry
 * stays in a list.
 */
#include "stage/AnimalManager.h"

#include <cctype>
#include <utility>

#include "data/AnimalType.h"
#include "engine/Animation.h"
#include "engine/Camera.h"
#include "engine/Layers.h"
#include "engine/Physics.h"
#include "model/G.h"
#include "model/KohamForm.h"
#include "model/PP.h"
#include "stage/AnimalUnitCollider.h"
#include "util/HierarchyUtility.h"
#include "util/RandomUtil.h"

namespace {

// The house clips the djungarian has in a variant of its own.
constexpr const char* kHouseClips[] = {"o_house_01", "o_house_04", "o_house_10", "o_house_11"};

// The size test comes first: for a name shorter than the mark the unsigned subtraction would wrap
// around.
bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// False also while there is no PP, so units made then get the djungarian's set of clips.
bool RaisingGolden() {
    const PP* pp = G::pp();
    return pp && pp->animal_type() == AnimalType::HAMSTER;
}

void ResetTransform(engine::Node* n) {
    n->SetLocalPosition(engine::Vec3(0.0f));
    n->SetLocalRotation(engine::IdentityQuat());
    n->SetLocalScale(engine::Vec3(1.0f));
}

}  // namespace

// V is cleared only if it still points here, so a manager destroyed late does not wipe out one
// that started after it.
AnimalManager::~AnimalManager() {
    if (V == this) V = nullptr;
}

void AnimalManager::Start() { V = this; }

// For the golden hamster "o_house_01__J" is dropped and "o_house_01" keeps its name. For the
// djungarian "o_house_01__J" is listed as "o_house_01" and the unmarked clip is dropped, so code
// that plays "o_house_01" works for both. Null clips are skipped.
std::vector<std::pair<std::shared_ptr<const engine::AnimationClip>, std::string>> AnimalManager::ClipsFor(
    const ClipList& aclist, bool golden) {
    std::vector<std::pair<std::shared_ptr<const engine::AnimationClip>, std::string>> out;
    for (const auto& clip : aclist) {
        if (!clip) continue;
        const std::string& name = clip->name;
        const bool jungarian = EndsWith(name, kJungarianMark);
        if (golden) {
            if (!jungarian) out.emplace_back(clip, name);
            continue;
        }
        // The match is by prefix, so for the djungarian an unmarked "o_house_04-b" is dropped as
        // well, and a marked clip is cut down to the bare prefix. A marked clip outside the four
        // prefixes keeps its full name.
        const char* house = nullptr;
        for (const char* h : kHouseClips)
            if (name.rfind(h, 0) == 0) {
                house = h;
                break;
            }
        if (!house)
            out.emplace_back(clip, name);
        else if (jungarian)
            out.emplace_back(clip, house);
    }
    return out;
}

AnimalUnit* AnimalManager::Instance(const engine::ObjectTemplate& tmpl, float scale, const ClipList& aclist) {
    engine::Node* stage = G::stage_root.get();
    engine::Node* inst = tmpl.Instantiate(stage);
    // A template without nodes is the builder's stand-in for a model that did not load (the
    // builder reported it): an empty node keeps the unit, so the roles and copies still exist.
    if (!inst) inst = engine::Node::Create(tmpl.name(), stage);
    if (engine::Camera* cam = inst->GetComponentInChildren<engine::Camera>(true)) cam->SetEnabled(false);
    auto* anim = inst->AddComponent<engine::Animation>();
    // The animal is read here, once: a later change of animal does not alter the clips of units
    // already made.
    for (const auto& [clip, name] : ClipsFor(aclist, RaisingGolden())) anim->AddClip(clip, name);

    engine::Node* unitNode = engine::Node::Create(tmpl.name(), stage);
    // The model becomes the unit node's first child, which is where AnimalUnit::Start looks for
    // the Animation added above.
    inst->SetParent(unitNode, true);
    auto* unit = unitNode->AddComponent<AnimalUnit>();
    // The place in this list is the unit's number, so the order of the Instance calls decides
    // which model becomes hamster, child or baby.
    m_units.emplace_back(unit);
    unitNode->SetLocalPosition(engine::Vec3(0.0f));
    unitNode->SetLocalRotation(engine::IdentityQuat());
    unitNode->SetLocalScale(engine::Vec3(scale));
    unitNode->SetActive(false);
    return unit;
}

void AnimalManager::DestroyAllUnits(std::function<void()> cb) { StartRoutine(DestroyRoutine(std::move(cb))); }

engine::Routine AnimalManager::DestroyRoutine(std::function<void()> cb) {
    for (const auto& u : m_units)
        if (u) engine::Node::Destroy(u->node());
    // Both lists stay filled during this wait, so GetUnitCount still counts the old units until
    // just before cb. A unit made by Instance in between would be dropped from the list with them;
    // make new units from cb on.
    co_await engine::NextFrame{};
    m_units.clear();
    m_clone_units.clear();
    if (cb) cb();
}

// The role is overwritten even when unit n does not exist, so a missing unit empties the role
// instead of leaving the previous node in it.
engine::Node* AnimalManager::Publish(int n, engine::Ref<engine::Node>& role) {
    engine::Node* o = GetUnitObj(n);
    role = engine::Ref<engine::Node>(o);
    SetLayer(o, kLayer, true);
    return o;
}

void AnimalManager::SetMainAnimal() { Publish(0, G::main_animal); }
void AnimalManager::SetChildAnimal() { Publish(1, G::child_animal); }

// The role is published in every form, but only the baby form goes on to be placed. There the
// scale 0.3 replaces the one given to Instance; it does not multiply it.
void AnimalManager::SetBabyAnimal() {
    engine::Node* baby = Publish(2, G::baby_animal);
    const PP* pp = G::pp();
    if (!baby || !pp || pp->cur_koham_form() != KohamForm::baby) return;
    baby->SetPosition(kBabyPosition);
    baby->SetLocalEulerAngles(kBabyRotation);
    baby->SetLocalScale(engine::Vec3(kBabyScale));
    baby->SetActive(true);
    if (engine::Animation* anim = baby->GetComponentInChildren<engine::Animation>(true)) {
        const std::string& clip = RandomUtil::Get(kBabyClips);
        anim->Play(clip);
        if (engine::AnimationState* state = anim->GetState(clip)) state->speed = 1.0;
    }
}

// Null in gives null out, so the three event setters empty their role when the model they copy is
// absent.
engine::Node* AnimalManager::CopyBeside(engine::Node* source) {
    return source ? engine::Node::Instantiate(source, source->parent(), true) : nullptr;
}

void AnimalManager::SetEventAnimal() { G::event_animal = engine::Ref<engine::Node>(CopyBeside(G::main_animal.get())); }

void AnimalManager::SetChildEventAnimal() {
    G::child_event_animal = engine::Ref<engine::Node>(CopyBeside(G::child_animal.get()));
}

void AnimalManager::SetBabyEventAnimal() {
    engine::Node* copy = CopyBeside(G::baby_animal.get());
    if (copy) copy->SetActive(false);
    G::baby_event_animal = engine::Ref<engine::Node>(copy);
}

void AnimalManager::SetSpouseEventAnimal() {
    engine::Node* main = G::main_animal.get();
    engine::Node* copy = CopyBeside(main);
    // Without a hamster the old G::spouse_animal stays as it was, unlike the roles of the event
    // copies.
    if (!copy) return;
    if (engine::Node* body = HierarchyUtility::FindGameObject(copy, kBodyNode, false))
        if (auto* skin = body->GetComponent<engine::SkinnedMeshRenderer>()) {
            float w = 0.0f;
            // The partner gets the opposite shape: a male golden hamster gives the copy weight
            // 100, any other gender value gives 15. For other animals the shape is set to 0.
            if (RaisingGolden()) w = G::hamster_gender() == Sex::MALE ? 100.0f : 15.0f;
            skin->SetBlendShapeWeight(kSexShape, w);
        }
    // The copy arrives with the hamster's own transform; after this its scale is 1, whatever scale
    // the unit was made with.
    ResetTransform(copy);
    G::spouse_animal = engine::Ref<engine::Node>(copy);
    copy->SetParent(main->parent(), false);
    copy->SetName(copy->name() + kSpouseMark);
}

void AnimalManager::SetLayer(engine::Node* o, const std::string& layer, bool child) {
    if (!o) return;
    const int l = engine::Layers::NameToLayer(layer);
    if (child)
        HierarchyUtility::TraverseSetLayerMask(o, l);
    else
        o->SetLayer(l);
}

// A destroyed unit gives null but keeps its place in the list, so the numbers of the units after
// it do not shift.
engine::Node* AnimalManager::GetUnitObj(int n) const {
    if (n < 0 || n >= static_cast<int>(m_units.size())) return nullptr;
    const auto& u = m_units[static_cast<size_t>(n)];
    return u ? u->node() : nullptr;
}

// Does nothing until the unit's Start has found the body mesh.
void AnimalManager::SetBlend(int index, float v) {
    engine::Node* main = G::main_animal.get();
    AnimalUnit* unit = main ? main->GetComponent<AnimalUnit>() : nullptr;
    if (unit && unit->m_body_render) unit->m_body_render->SetBlendShapeWeight(index, v);
}

float AnimalManager::GetBlend(int index) const {
    engine::Node* main = G::main_animal.get();
    if (!main) return -1.0f;
    AnimalUnit* unit = main->GetComponent<AnimalUnit>();
    // -2 is also the answer before the unit has started, because m_body_render is looked up in its
    // Start.
    if (!unit || !unit->m_body_render) return -2.0f;
    return unit->m_body_render->GetBlendShapeWeight(index);
}

void AnimalManager::RequestAll(const std::string& clip) {
    // m_evmanager is null until a unit starts, so a unit not yet started misses the event. Each
    // receiver gets an event object of its own.
    for (const auto* list : {&m_units, &m_clone_units})
        for (const auto& u : *list)
            if (u && u->m_evmanager) u->m_evmanager->Push(std::make_shared<MotionControl::ClipEvent>(clip));
}

AnimalUnit* AnimalManager::GetCloneUnit(int n) {
    engine::Node* copy = CopyBeside(GetUnitObj(n));
    AnimalUnit* unit = copy ? copy->GetComponent<AnimalUnit>() : nullptr;
    if (unit) m_clone_units.emplace_back(unit);
    return unit;
}

// Only the node name is lower-cased, so name must be passed in lower case: "hamster" finds a node
// "Hamster_A", "Hamster" does not. An empty name selects the first descriptor that still exists.
void AnimalManager::SetupModelDescription(const std::string& name) {
    for (const auto& d : m_animalDescriptions) {
        if (!d) continue;
        std::string own = d->node()->name();
        for (char& ch : own) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (own.rfind(name, 0) == 0) {
            m_selectedAnimalDescriptions = d;
            return;
        }
    }
}

AnimalManager::ClipList AnimalManager::m_clips() const {
    return m_selectedAnimalDescriptions ? m_selectedAnimalDescriptions->m_clips : ClipList{};
}

// With bone "hip" and no name the node is called "col_hip". AnimalUnit::Report_collider sorts
// contacts by finding "hip" or "neck" in that name, so a name of the caller's choice must contain
// one of them to be kept. Clones get no collider.
void AnimalManager::AddAllUnitsCollider(const std::string& bone, float scale, float x, float y, float z,
                                        const std::string& name) {
    for (const auto& u : m_units) {
        engine::Node* at = u ? HierarchyUtility::FindGameObject(u->node(), bone, false) : nullptr;
        if (!at) continue;
        engine::Node* col = engine::Node::Create(name.empty() ? "col_" + bone : name, at);
        col->SetLocalScale(engine::Vec3(scale));
        col->SetLocalPosition(engine::Vec3(x, y, z));
        col->AddComponent<engine::SphereCollider>();
        col->AddComponent<AnimalUnitCollider>();
    }
}
