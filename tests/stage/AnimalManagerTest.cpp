/*
 * Follows animal units from creation to tear-down. A model template and a clip list go into
 * AnimalManager::Instance(), which adds an inactive unit node under G::stage_root; the
 * Set...Animal() calls then publish units, or copies of them, through the globals in G. Much of a
 * unit's state, such as its body renderer and motion machine, is there only after the node is
 * activated and a frame has run, so the tests step before reading it. The animal type in G::pp()
 * has to be set before Instance(), since it decides which clips are taken. A second fixture builds
 * a unit by hand to check how its control point is smoothed.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/AnimalType.h"
#include "data/Sex.h"
#include "engine/Animation.h"
#include "engine/Layers.h"
#include "engine/Node.h"
#include "engine/Physics.h"
#include "engine/Renderer.h"
#include "engine/assets/AssetPackage.h"
#include "engine/assets/PackageFolders.h"
#include "model/G.h"
#include "model/KohamForm.h"
#include "model/PP.h"
#include "stage/AnimalManager.h"
#include "stage/AnimalUnit.h"
#include "stage/AnimalUnitCollider.h"
#include "tests/support/TestWorld.h"
#include "util/EnumUtil.h"
#include "util/HierarchyUtility.h"

namespace {

// Only name, length and wrap mode are filled in. Looping keeps a started clip playing, so
// IsPlaying() can still be asked some frames later.
std::shared_ptr<const engine::AnimationClip> Clip(const std::string& name) {
    auto c = std::make_shared<engine::AnimationClip>();
    c->name = name;
    c->length = 1.0f;
    c->wrapMode = engine::AnimationWrapMode::Loop;
    return c;
}

AnimalManager::ClipList Clips(const std::vector<std::string>& names) {
    AnimalManager::ClipList list;
    for (const std::string& n : names) list.push_back(Clip(n));
    return list;
}

// Provides a manager, a stage root for the units to hang under, and templates loaded from the real
// asset packages.
class Units : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        G::stage_root = engine::Ref<engine::Node>(engine::Node::Create("Stage"));
        manager = engine::Node::Create("app")->AddComponent<AnimalManager>();
        Step();
        // The default for the tests here. A test that needs another type sets it again before it
        // creates units.
        G::pp()->set_animal_type(AnimalType::HAMSTER);
    }
    // Looks the path up in the default package folders, opens the package and takes its first
    // asset as the template. The result is null if the file is not found, the package does not
    // open or the asset is of another kind.
    std::shared_ptr<engine::ObjectTemplate> Template(const std::string& path) {
        const engine::PackageFolders folders = engine::PackageFolders::Default("");
        const auto file = folders.LocatePacked(path);
        EXPECT_TRUE(file) << path;
        // The fixture holds on to the packages it opens, so they stay loaded until the test is
        // over.
        m_packages.push_back(file ? engine::AssetPackage::OpenFile(*file, path) : nullptr);
        return m_packages.back() ? std::dynamic_pointer_cast<engine::ObjectTemplate>(m_packages.back()->firstAsset())
                                 : nullptr;
    }
    // Three units as the model builder makes them: adult, child, baby.
    void ThreeUnits(const AnimalManager::ClipList& clips = Clips({"n_idle_01-b", "n_sleep_01-b", "n_sleep_02-b"})) {
        // The order of creation fixes the index by which the roles are handed out: 0 is the main
        // animal, 1 the child and 2 the baby.
        manager->Instance(*Template("ham_gold_model/ham_gold_a.fbx"), 1.0f, clips);
        manager->Instance(*Template("ham_gold_model/ham_gold_child.fbx"), 0.7f, clips);
        manager->Instance(*Template("ham_gold_model/ham_gold_baby.fbx"), 0.5f, clips);
    }

    AnimalManager* manager = nullptr;
    std::vector<std::shared_ptr<engine::AssetPackage>> m_packages;
};

// Writes each chosen pair as "clip>name", so that one comparison covers which clips are taken, in
// what order, and under which name each will be played.
std::vector<std::string> Names(const AnimalManager::ClipList& list, bool golden) {
    std::vector<std::string> out;
    for (const auto& [clip, name] : AnimalManager::ClipsFor(list, golden)) out.push_back(clip->name + ">" + name);
    return out;
}

}  // namespace

TEST_F(Units, TheClipsFollowTheAnimalBeingRaised) {
    const auto list = Clips({"n_walk_01", "o_house_01", "o_house_01b", "o_house_01__J", "o_house_01b__J", "o_house_02",
                             "o_house_04__J", "o_house_11", "n_eat_01__J"});
    // The golden list leaves out the clips ending in __J and keeps the rest under their own names.
    EXPECT_EQ(Names(list, true),
              (std::vector<std::string>{"n_walk_01>n_walk_01", "o_house_01>o_house_01", "o_house_01b>o_house_01b",
                                        "o_house_02>o_house_02", "o_house_11>o_house_11"}));
    // Here the o_house clips ending in __J lose the suffix, and the b variant loses its letter
    // too, so two entries share the name o_house_01. The plain o_house_01, o_house_01b and
    // o_house_11 drop out while o_house_02 stays. The suffix is cut only for the house clips:
    // n_eat_01__J keeps its full name.
    EXPECT_EQ(Names(list, false), (std::vector<std::string>{"n_walk_01>n_walk_01", "o_house_01__J>o_house_01",
                                                            "o_house_01b__J>o_house_01", "o_house_02>o_house_02",
                                                            "o_house_04__J>o_house_04", "n_eat_01__J>n_eat_01__J"}));
}

TEST_F(Units, AUnitIsANamedScaledInactiveNodeAroundTheModelWithItsClips) {
    G::pp()->set_animal_type(AnimalType::JUNGARIAN);
    AnimalUnit* unit = manager->Instance(*Template("jan/model/ham_jungarian.fbx"), 0.8f,
                                         Clips({"o_house_01", "o_house_01__J", "n_walk_01"}));
    ASSERT_TRUE(unit);
    engine::Node* n = unit->node();
    EXPECT_EQ(n->name(), "ham_jungarian");
    EXPECT_EQ(n->parent(), G::stage_root.get());
    EXPECT_EQ(n->localScale(), engine::Vec3(0.8f));
    EXPECT_EQ(n->localPosition(), engine::Vec3(0.0f));
    EXPECT_FALSE(n->activeSelf());
    EXPECT_EQ(manager->GetUnitCount(), 1);
    EXPECT_EQ(manager->GetUnitObj(0), n);
    EXPECT_EQ(manager->GetUnitObj(1), nullptr);
    ASSERT_EQ(n->childCount(), 1);
    engine::Animation* anim = n->GetChild(0)->GetComponent<engine::Animation>();
    ASSERT_TRUE(anim);
    // Three clips went in and two remain: the plain o_house_01 is dropped and the __J clip takes
    // over its name, so code that plays o_house_01 gets the variant for this animal.
    EXPECT_EQ(anim->GetClipCount(), 2);
    ASSERT_TRUE(anim->GetState("o_house_01"));
    EXPECT_EQ(anim->GetState("o_house_01")->clip()->name, "o_house_01__J");

    // The unit looks up its player, body renderer and control nodes once it is active and a frame
    // has run, so the fields below can be checked only from here on.
    n->SetActive(true);
    Step();
    EXPECT_EQ(unit->m_sanim.get(), anim);
    ASSERT_TRUE(unit->m_body_render);
    EXPECT_NE(unit->m_body_render->node()->name().find("body"), std::string::npos);
    ASSERT_TRUE(unit->m_allctr);
    EXPECT_EQ(unit->m_allctr->name(), "All_Ctrl");
    EXPECT_EQ(unit->m_allctr_child.get(), unit->m_allctr->GetChild(0));
}

// The model builder stands a template without nodes in for a model that did not load: the unit,
// its roles and its copies still exist, around an empty node, and the unit runs without a body.
TEST_F(Units, ATemplateWithoutNodesGivesAUnitAroundAnEmptyNode) {
    const engine::ObjectTemplate missing("ham_gold_model/ham_gold_a.fbx", engine::ModelData{});
    // Three units, because the role setters below reach for the indexes 0, 1 and 2.
    for (const float scale : {1.0f, 0.5f, 0.3f}) ASSERT_TRUE(manager->Instance(missing, scale, Clips({"n_idle_01-b"})));
    ASSERT_EQ(manager->GetUnitCount(), 3);
    engine::Node* n = manager->GetUnitObj(0);
    ASSERT_TRUE(n);
    // With no root node to take a name from, the unit gets the template's own name, folder and
    // extension included. A loaded model gives a bare name such as ham_jungarian.
    EXPECT_EQ(n->name(), "ham_gold_model/ham_gold_a.fbx");
    EXPECT_EQ(n->parent(), G::stage_root.get());
    ASSERT_EQ(n->childCount(), 1);
    EXPECT_EQ(n->GetChild(0)->childCount(), 0);
    EXPECT_TRUE(n->GetChild(0)->GetComponent<engine::Animation>());

    G::pp()->set_cur_koham_form(KohamForm::baby);
    manager->SetMainAnimal();
    manager->SetChildAnimal();
    manager->SetBabyAnimal();
    manager->SetEventAnimal();
    manager->SetChildEventAnimal();
    manager->SetBabyEventAnimal();
    manager->SetSpouseEventAnimal();
    EXPECT_EQ(G::main_animal.get(), n);
    EXPECT_EQ(G::baby_animal.get(), manager->GetUnitObj(2));
    EXPECT_TRUE(G::event_animal && G::spouse_animal);
    n->SetActive(true);
    Step(3);
    AnimalUnit* unit = n->GetComponent<AnimalUnit>();
    ASSERT_TRUE(unit);
    EXPECT_FALSE(unit->m_body_render);
    // -2 says that there is a main animal but no body to read the blend from.
    EXPECT_EQ(manager->GetBlend(13), -2.0f);
}

TEST_F(Units, TheBabyStandsAndPlaysOnlyInItsBabyForm) {
    const std::vector<std::string> babyClips = {"n_idle_01-b", "n_sleep_01-b", "n_sleep_02-b"};
    // Both forms run through the same steps. The baby gets its role and its layer in either one,
    // but only the plain baby form places it, shows it and starts a clip.
    for (KohamForm form : {KohamForm::baby, KohamForm::doping_baby}) {
        SCOPED_TRACE(EnumUtil::ToString(form));
        G::pp()->set_cur_koham_form(form);
        ThreeUnits();
        manager->SetMainAnimal();
        manager->SetChildAnimal();
        manager->SetBabyAnimal();
        engine::Node* baby = G::baby_animal.get();
        ASSERT_EQ(baby, manager->GetUnitObj(2));
        EXPECT_EQ(G::main_animal.get(), manager->GetUnitObj(0));
        EXPECT_EQ(G::child_animal.get(), manager->GetUnitObj(1));
        EXPECT_EQ(baby->layer(), engine::Layers::NameToLayer("Ham"));
        if (form == KohamForm::baby) {
            EXPECT_TRUE(baby->activeSelf());
            const engine::Vec3 p = baby->position();
            EXPECT_NEAR(p.x, 3.09f, 1e-4f);
            EXPECT_NEAR(p.y, 1.0f, 1e-4f);
            EXPECT_NEAR(p.z, -3.27f, 1e-4f);
            const engine::Quat want = engine::EulerToQuat(engine::Vec3(0.0f, -61.44f, 0.0f));
            // The absolute dot product is 1 for equal rotations even if the two quaternions have
            // opposite signs.
            EXPECT_NEAR(std::abs(glm::dot(baby->localRotation(), want)), 1.0f, 1e-5f);
            // The placing overrides the scale of 0.5 that the unit was created with.
            EXPECT_EQ(baby->localScale(), engine::Vec3(0.3f));
            engine::Animation* anim = baby->GetComponentInChildren<engine::Animation>(true);
            ASSERT_TRUE(anim);
            int playing = 0;
            // The test asks for exactly one of the three clips and leaves open which one it is.
            for (const std::string& c : babyClips) playing += anim->IsPlaying(c) ? 1 : 0;
            EXPECT_EQ(playing, 1);
        } else {
            EXPECT_FALSE(baby->activeSelf());
        }
        bool done = false;
        // The callback does not run inside the call but by the end of the next frame. Waiting for
        // it matters here: the next round needs an empty list so that its units get the indexes 0
        // to 2 again.
        manager->DestroyAllUnits([&] { done = true; });
        EXPECT_FALSE(done);
        Step();
        EXPECT_TRUE(done);
        EXPECT_EQ(manager->GetUnitCount(), 0);
    }
}

TEST_F(Units, ThePartnerCopyGetsTheOtherSexsShape) {
    struct Case {
        AnimalType type;
        Sex sex;
        float weight;
    };
    // The sex is that of the animal being raised, and the weight is what blend shape 13 must have
    // on its partner. A male's partner gets 100 and a female's 15, while for the Jungarian it is
    // 0.
    const std::vector<Case> cases = {{AnimalType::HAMSTER, Sex::MALE, 100.0f},
                                     {AnimalType::HAMSTER, Sex::FEMALE, 15.0f},
                                     {AnimalType::JUNGARIAN, Sex::MALE, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumUtil::ToString(c.type) + " " + EnumUtil::ToString(c.sex));
        G::pp()->set_animal_type(c.type);
        G::set_hamster_gender(c.sex);
        ThreeUnits();
        manager->SetMainAnimal();
        engine::Node* main = G::main_animal.get();
        main->SetActive(true);
        // The main animal is moved and shrunk first, so that a copy which merely inherited its
        // place and scale would fail the checks for 0 and 1 below.
        main->SetLocalPosition(engine::Vec3(1.0f, 2.0f, 3.0f));
        main->SetLocalScale(engine::Vec3(0.5f));
        engine::Node* body = HierarchyUtility::FindGameObject(main, "ham_gold_body", false);
        ASSERT_TRUE(body);
        // A value that none of the cases expects. It shows that the copy does not take over the
        // main animal's weight, and further down that shaping the copy leaves the main animal at
        // 42.
        body->GetComponent<engine::SkinnedMeshRenderer>()->SetBlendShapeWeight(13, 42.0f);
        manager->SetSpouseEventAnimal();
        engine::Node* spouse = G::spouse_animal.get();
        ASSERT_TRUE(spouse);
        EXPECT_NE(spouse, main);
        EXPECT_EQ(spouse->parent(), main->parent());
        // The partner's name carries a suffix, unlike the event copies, which keep the name of
        // their model.
        EXPECT_EQ(spouse->name(), main->name() + "*G.spouse_animal*");
        EXPECT_EQ(spouse->localPosition(), engine::Vec3(0.0f));
        EXPECT_EQ(spouse->localScale(), engine::Vec3(1.0f));
        engine::Node* copyBody = HierarchyUtility::FindGameObject(spouse, "ham_gold_body", false);
        ASSERT_TRUE(copyBody);
        EXPECT_EQ(copyBody->GetComponent<engine::SkinnedMeshRenderer>()->GetBlendShapeWeight(13), c.weight);
        EXPECT_EQ(body->GetComponent<engine::SkinnedMeshRenderer>()->GetBlendShapeWeight(13), 42.0f);
        manager->SetEventAnimal();
        ASSERT_TRUE(G::event_animal);
        EXPECT_EQ(G::event_animal->parent(), main->parent());
        EXPECT_NE(G::event_animal->GetComponent<AnimalUnit>(), nullptr);
        manager->DestroyAllUnits({});
        // The copies are destroyed by hand next to the manager's own units, so the next case
        // starts without leftovers from this one.
        engine::Node::Destroy(spouse);
        engine::Node::Destroy(G::event_animal.get());
        Step();
    }
}

TEST_F(Units, BlendsOfTheMainModelReportWhatIsMissing) {
    // The negative answers form a ladder: -1 without a main animal, -2 with a main animal that has
    // no body renderer. A real weight comes back only once a complete unit is active.
    EXPECT_EQ(manager->GetBlend(13), -1.0f);
    G::main_animal = engine::Ref<engine::Node>(engine::Node::Create("bare"));
    G::main_animal->AddComponent<AnimalUnit>();
    EXPECT_EQ(manager->GetBlend(13), -2.0f);
    ThreeUnits();
    manager->SetMainAnimal();
    G::main_animal->SetActive(true);
    // Without this frame the unit has not yet found its body renderer, and there would be nothing
    // to set the blend on.
    Step();
    manager->SetBlend(13, 77.0f);
    EXPECT_EQ(manager->GetBlend(13), 77.0f);
}

// The control point of a hand-made unit whose point the test moves each frame.
class ControlPoint : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Node* n = engine::Node::Create("unit");
        engine::Node* model = engine::Node::Create("model", n);
        engine::Node* all = engine::Node::Create("All_Ctrl", model);
        point = engine::Node::Create("Ctrl_Root", all);
        // Added last, so that the nodes the unit searches for, All_Ctrl and its first child,
        // already exist when it starts.
        unit = n->AddComponent<AnimalUnit>();
    }
    void Frame(float x) {
        // The height of 7 is deliberately not the one the tests expect: the unit takes x and z
        // from the point but reports y as 1.
        point->SetPosition(engine::Vec3(x, 7.0f, 2.0f));
        Step();
    }
    engine::Node* point = nullptr;
    AnimalUnit* unit = nullptr;
};

TEST_F(ControlPoint, AfterAJumpTheEntryBeforeItStaysOutUntilItLeavesTheRing) {
    // Forty frames fill the whole ring with the same place, so nothing from before the test is
    // left in the average.
    for (int i = 0; i < 40; ++i) Frame(0.0f);
    EXPECT_EQ(unit->m_allctr_pos, engine::Vec3(0.0f, 1.0f, 2.0f));
    EXPECT_EQ(unit->m_allctr_pos_wo_noise, engine::Vec3(0.0f, 1.0f, 2.0f));
    // After k frames at x = 5 the ring holds k entries at 5 and 40 - k at 0. Left out: the
    // newest (far from the oldest it is compared with first) and the last 0 before the jump;
    // so 37 entries count, k - 2 of them at 5.
    for (int k = 1; k < 40; ++k) {
        Frame(5.0f);
        SCOPED_TRACE(k);
        EXPECT_EQ(unit->m_allctr_pos.x, 5.0f);
        // At k = 1 the fraction would be negative, hence the case of its own. Then k = 2 still
        // gives 0, k = 3 gives 5 / 37, about 0.135, and k = 39 gives 5 * 37 / 37, the full 5.
        const float expected = k < 2 ? 0.0f : 5.0f * static_cast<float>(k - 2) / 37.0f;
        EXPECT_NEAR(unit->m_allctr_pos_wo_noise.x, expected, 1e-5f);
        EXPECT_NEAR(unit->m_allctr_pos_wo_noise.z, 2.0f, 1e-5f);
    }
    Frame(5.0f);
    EXPECT_NEAR(unit->m_allctr_pos_wo_noise.x, 5.0f, 1e-5f) << "the ring holds only the new place";
}

TEST_F(ControlPoint, WithNoQualifyingPairThePreviousValueStays) {
    std::array<engine::Vec3, AnimalUnit::ALLCTRPOSMAX> ring{};
    // Neighbours lie 10 apart all the way round, so no pair is close enough to count. Denoise()
    // then returns its third argument, the previous value, instead of an average over nothing.
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = engine::Vec3(i % 2 ? 10.0f : 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(AnimalUnit::Denoise(ring, 3, engine::Vec3(4.0f, 1.0f, 4.0f)), engine::Vec3(4.0f, 1.0f, 4.0f));
}

TEST_F(ControlPoint, TheLateHookRunsAfterThePointIsTaken) {
    // Starts at a value the point never takes, so the check also fails if the hook does not run at
    // all.
    engine::Vec3 seen(-1.0f);
    // The hook reads the field within the same frame. If it ran before the point is taken, it
    // would not see the x of 3 set for this frame.
    unit->m_lateUpdate = [&] { seen = unit->m_allctr_pos; };
    Frame(3.0f);
    EXPECT_EQ(seen, engine::Vec3(3.0f, 1.0f, 2.0f));
}

TEST_F(Units, TheDebugMotionMachinePlaysWhatItIsSent) {
    AnimalUnit* unit = manager->Instance(*Template("ham_gold_model/ham_gold_a.fbx"), 1.0f,
                                         Clips({"n_walk_01", "n_idle_01", "Stand_Tail"}));
    unit->node()->SetActive(true);
    Step();
    // The motion machine exists only after the unit is active and has run a frame; a request needs
    // it to be played.
    ASSERT_TRUE(unit->m_mc);
    // A request is not played at once: the machine takes it up in the following frame, hence the
    // Step() before the checks.
    manager->RequestAll("n_walk_01");
    Step();
    EXPECT_EQ(unit->m_mc->m_curclip, "n_walk_01");
    EXPECT_TRUE(unit->m_sanim->IsPlaying("n_walk_01"));

    int calls = 0;
    auto play = std::make_shared<MotionControl::PlayRequest>();
    play->clipname = "n_idle_01";
    play->timeout = 0.5;
    play->cb = [&] { ++calls; };
    // Pushed to this one unit's event manager, while RequestAll() above addresses all of them.
    unit->m_evmanager->Push(play);
    Step();
    EXPECT_TRUE(unit->m_sanim->IsPlaying("n_idle_01"));
    // The callback belongs to the timeout, not to the start of the clip, so it must not have run
    // after the first frame. The later checks show that it comes once the half second is over and
    // is not repeated.
    EXPECT_EQ(calls, 0);
    Step(20);
    EXPECT_EQ(calls, 1);
    Step(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(Units, TheEventCopiesStandBesideTheirModelsAndTheBabysIsHidden) {
    ThreeUnits();
    manager->SetMainAnimal();
    manager->SetChildAnimal();
    manager->SetBabyAnimal();
    // All three models are made active, the baby included, so the hidden baby copy at the end is
    // due to the way it is copied and not to a hidden model.
    for (engine::Node* n : {G::main_animal.get(), G::child_animal.get(), G::baby_animal.get()}) n->SetActive(true);
    manager->SetEventAnimal();
    manager->SetChildEventAnimal();
    manager->SetBabyEventAnimal();
    // The pointers are read from G at this moment, so the table has to be built after the copies
    // are made.
    const std::pair<engine::Node*, engine::Node*> pairs[] = {{G::main_animal.get(), G::event_animal.get()},
                                                             {G::child_animal.get(), G::child_event_animal.get()},
                                                             {G::baby_animal.get(), G::baby_event_animal.get()}};
    for (const auto& [model, copy] : pairs) {
        ASSERT_TRUE(copy);
        EXPECT_NE(copy, model);
        EXPECT_EQ(copy->name(), model->name());
        EXPECT_EQ(copy->parent(), model->parent());
    }
    EXPECT_TRUE(G::event_animal->activeSelf());
    EXPECT_FALSE(G::baby_event_animal->activeSelf());
}

TEST_F(Units, ADescriptorIsSelectedByTheStartOfItsName) {
    for (const char* name : {"Golden_Adult", "Djungarian"}) {
        engine::Node* n = engine::Node::Create(name);
        auto* d = n->AddComponent<AnimalDescription>();
        d->m_clips = Clips({std::string(name) + "_clip"});
        manager->m_animalDescriptions.emplace_back(d);
    }
    // Registering descriptors selects none of them; until one is chosen the clip list is empty.
    EXPECT_TRUE(manager->m_clips().empty());
    // Matches Djungarian because only the start of the name is compared and case is ignored.
    manager->SetupModelDescription("djung");
    ASSERT_EQ(manager->m_clips().size(), 1u);
    EXPECT_EQ(manager->m_clips()[0]->name, "Djungarian_clip");
    // A name that matches nothing leaves the earlier choice in place rather than clearing it.
    manager->SetupModelDescription("nobody");
    EXPECT_EQ(manager->m_clips()[0]->name, "Djungarian_clip");
}

TEST_F(Units, ColliderNodesReportTheirContactsAsHipOrNeckReports) {
    ThreeUnits();
    // The arguments are the joint, the scale, the offset in x, y and z, and the node's name. An
    // empty name is replaced by "col_" and the joint's name, here col_joint_Hips.
    manager->AddAllUnitsCollider("joint_Hips", 0.5f, 0.0f, 0.1f, 0.0f, "");
    // A second collider on the same joint, with a name of its own. The name of the collider node,
    // not the joint it hangs on, decides where a contact is reported.
    manager->AddAllUnitsCollider("joint_Hips", 1.0f, 0.0f, 0.0f, 0.0f, "hip_sensor");
    manager->AddAllUnitsCollider("joint_Neck", 1.0f, 0.0f, 0.0f, 0.0f, "neck_sensor");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        engine::Node* unitNode = manager->GetUnitObj(i);
        engine::Node* hip = HierarchyUtility::FindGameObject(unitNode, "col_joint_Hips", false);
        ASSERT_TRUE(hip);
        EXPECT_EQ(hip->parent()->name(), "joint_Hips");
        EXPECT_EQ(hip->localScale(), engine::Vec3(0.5f));
        EXPECT_EQ(hip->localPosition(), engine::Vec3(0.0f, 0.1f, 0.0f));
        EXPECT_TRUE(hip->GetComponent<engine::SphereCollider>());
        engine::Node* hipSensor = HierarchyUtility::FindGameObject(unitNode, "hip_sensor", false);
        engine::Node* neck = HierarchyUtility::FindGameObject(unitNode, "neck_sensor", false);
        ASSERT_TRUE(hipSensor && neck);
        AnimalUnit* unit = unitNode->GetComponent<AnimalUnit>();
        EXPECT_EQ(unit->m_hip_collider_state, AnimalUnit::ColliderState::UNKNOWN);

        engine::Node* wheel = engine::Node::Create("obj_wheel_a");
        // The name test is exact: "col_joint_Hips" holds no "hip".
        hip->GetComponent<AnimalUnitCollider>()->OnTriggerEnter(wheel);
        EXPECT_EQ(unit->m_hip_collider_state, AnimalUnit::ColliderState::UNKNOWN);
        hipSensor->GetComponent<AnimalUnitCollider>()->OnTriggerEnter(wheel);
        // One sensor enters while the other exits, so a report that landed in the wrong pair of
        // fields would show up in the states below.
        neck->GetComponent<AnimalUnitCollider>()->OnTriggerExit(wheel);
        EXPECT_EQ(unit->m_hip_collider_report, "obj_wheel_a");
        EXPECT_EQ(unit->m_hip_collider_state, AnimalUnit::ColliderState::ENTER);
        EXPECT_EQ(unit->m_neck_collider_report, "obj_wheel_a");
        EXPECT_EQ(unit->m_neck_collider_state, AnimalUnit::ColliderState::EXIT);
    }
}

TEST_F(Units, ACloneUnitIsACopyBesideItsUnitListedAndSentWhatEveryUnitIsSent) {
    AnimalUnit* unit = manager->Instance(*Template("ham_gold_model/ham_gold_a.fbx"), 0.7f,
                                         Clips({"n_walk_01", "n_idle_01"}));
    unit->node()->SetActive(true);
    Step();
    // An index past the end or below zero gives null and, as the empty list shows, leaves no entry
    // behind.
    EXPECT_EQ(manager->GetCloneUnit(1), nullptr);
    EXPECT_EQ(manager->GetCloneUnit(-1), nullptr);
    EXPECT_TRUE(manager->m_clone_units.empty());

    // The clone is made on this request and entered in m_clone_units, apart from the units
    // themselves, so the indexes used by the role setters do not shift.
    AnimalUnit* clone = manager->GetCloneUnit(0);
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(manager->m_clone_units.size(), 1u);
    EXPECT_EQ(manager->m_clone_units[0].get(), clone);
    EXPECT_EQ(manager->GetUnitCount(), 1);  // a clone is not a unit
    engine::Node* copy = clone->node();
    EXPECT_NE(copy, unit->node());
    EXPECT_EQ(copy->name(), unit->node()->name());
    EXPECT_EQ(copy->parent(), G::stage_root.get());
    EXPECT_EQ(copy->localScale(), engine::Vec3(0.7f));
    EXPECT_TRUE(copy->activeSelf());
    // The whole model came along, with its own player and clips.
    ASSERT_GT(copy->childCount(), 0);
    auto* anim = copy->GetChild(0)->GetComponent<engine::Animation>();
    ASSERT_NE(anim, nullptr);
    // The copy must have a player of its own; with a shared one, a clip started on the clone would
    // move the original as well.
    EXPECT_NE(anim, unit->m_sanim.get());
    EXPECT_NE(anim->GetState("n_walk_01"), nullptr);

    Step();  // the copy's machine starts
    ASSERT_TRUE(clone->m_mc);
    // Goes to the clones as well as to the units, which is why the clone's machine had to be
    // started first.
    manager->RequestAll("n_walk_01");
    Step();
    EXPECT_EQ(clone->m_mc->m_curclip, "n_walk_01");
    EXPECT_TRUE(anim->IsPlaying("n_walk_01"));

    // A clone of a destroyed unit is none; the tear-down forgets the list, leaving the copy to
    // its owner.
    bool done = false;
    manager->DestroyAllUnits([&] { done = true; });
    Step(2);
    ASSERT_TRUE(done);
    EXPECT_TRUE(manager->m_clone_units.empty());
    // Index 0 was valid before the tear-down. With the unit gone there is nothing to copy, so the
    // answer is null, as for an index out of range.
    EXPECT_EQ(manager->GetCloneUnit(0), nullptr);
}
