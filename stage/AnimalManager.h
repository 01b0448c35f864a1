#pragma once
// The owner of every hamster model unit: makes units from the templates and clips the model
// builder loaded, publishes their roles in G (hamster, child, baby), makes the event copies and
// the partner copy, and destroys the units on request. A scene component on the app scene,
// reached through V.
//
//   AnimalManager::V->Instance(*adultTemplate, 1.0f, clips);   // unit 0, then 1 and 2
//   AnimalManager::V->SetMainAnimal();
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/assets/ObjectTemplate.h"
#include "stage/AnimalDescription.h"
#include "stage/AnimalUnit.h"

class AnimalManager : public engine::Component {
public:
    using ClipList = std::vector<std::shared_ptr<const engine::AnimationClip>>;

    // The layer of the hamster models.
    static constexpr const char* kLayer = "Ham";
    // The djungarian's own house clips end with this and replace the golden ones of the same prefix.
    static constexpr const char* kJungarianMark = "__J";
    // The baby's place and size in its baby form, and the clips it plays there.
    static constexpr float kBabyScale = 0.3f;
    static inline const engine::Vec3 kBabyPosition{3.09f, 1.0f, -3.27f};
    static inline const engine::Vec3 kBabyRotation{0.0f, -61.44f, 0.0f};
    static inline const std::vector<std::string> kBabyClips{"n_idle_01-b", "n_sleep_01-b", "n_sleep_02-b"};
    // The partner copy's name mark and its sex shape.
    static constexpr const char* kSpouseMark = "*G.spouse_animal*";
    static constexpr const char* kBodyNode = "ham_gold_body";
    static constexpr int kSexShape = 13;

    // The live manager, set when it starts and cleared when destroyed.
    static inline AnimalManager* V = nullptr;

    ~AnimalManager() override;
    void Start() override;

    // Makes a unit from the template with the clips that fit the animal being raised, under
    // G::stage_root, scaled, inactive; appends it to m_units. A template without nodes gives a
    // unit around an empty node.
    AnimalUnit* Instance(const engine::ObjectTemplate& tmpl, float scale, const ClipList& aclist);
    int GetUnitCount() const { return static_cast<int>(m_units.size()); }
    // Destroys every unit's node, waits one frame, empties both lists, then calls cb.
    void DestroyAllUnits(std::function<void()> cb);

    // Publish units 0, 1 and 2 on the layer "Ham"; the baby in its baby form is also placed,
    // shown and set playing.
    void SetMainAnimal();
    void SetChildAnimal();
    void SetBabyAnimal();
    // Copies of the published models under the same parent (the baby's copy inactive), and the
    // partner copy of the hamster with the other sex's shape.
    void SetEventAnimal();
    void SetChildEventAnimal();
    void SetBabyEventAnimal();
    void SetSpouseEventAnimal();
    // Sets the named layer on o and, with child, on everything below it.
    static void SetLayer(engine::Node* o, const std::string& layer, bool child);

    // For the debug tools: the node of unit n (none for a bad index or a destroyed unit), and a
    // blend-shape weight of the hamster's body (GetBlend: -1 without hamster, -2 without body).
    engine::Node* GetUnitObj(int n) const;
    void SetBlend(int index, float v);
    float GetBlend(int index) const;

    // Adds below the node `bone` of every unit a node named `name` (or "col_" + bone) at the
    // local position (x, y, z), scaled by scale, with a sphere collider and an AnimalUnitCollider.
    void AddAllUnitsCollider(const std::string& bone, float scale, float x, float y, float z, const std::string& name);
    // Pushes the clip name as an event into the queue of every unit and clone that still lives.
    void RequestAll(const std::string& clip);
    // A copy of unit n (its whole model, in its current state) beside it, listed in
    // m_clone_units; null for a bad index or a destroyed unit. The copy is its owner's to
    // destroy: DestroyAllUnits only forgets it. No flow of the game makes clones.
    AnimalUnit* GetCloneUnit(int n);

    // The names under which a clip list goes onto a model of the animal being raised, in order:
    // {clip, name} pairs (the djungarian's house clips take the golden names).
    static std::vector<std::pair<std::shared_ptr<const engine::AnimationClip>, std::string>> ClipsFor(
        const ClipList& aclist, bool golden);

    // Selects the first descriptor whose node name, lower-cased, begins with name; keeps the
    // selection when none does.
    void SetupModelDescription(const std::string& name);
    // The clips of the selected descriptor (empty without one).
    ClipList m_clips() const;

    std::vector<engine::Ref<AnimalUnit>> m_units;
    std::vector<engine::Ref<AnimalUnit>> m_clone_units;
    // The descriptors of the scene data (debug use) and the one selected.
    std::vector<engine::Ref<AnimalDescription>> m_animalDescriptions;
    engine::Ref<AnimalDescription> m_selectedAnimalDescriptions;

private:
    engine::Node* Publish(int n, engine::Ref<engine::Node>& role);
    static engine::Node* CopyBeside(engine::Node* source);
    engine::Routine DestroyRoutine(std::function<void()> cb);
};
