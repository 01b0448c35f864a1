// The generated scene sets of the family scenes and the mating clip's camera anchor: the cafe
// table lies just above the cage floor under the meeting places, the birth studio's cushion
// carries the baby at its place with the floor just below the birth camera's eye and a backdrop
// around the camera's whole circle, and the anchor stays in front of and above the pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/Renderer.h"
#include "engine/assets/ObjectTemplate.h"
#include "tests/content/ContentStage.h"
#include "tests/support/TestWorld.h"

namespace {

struct Box {
    engine::Vec3 min{std::numeric_limits<float>::max()};
    engine::Vec3 max{-std::numeric_limits<float>::max()};
};

// The world box of what the node draws (its own mesh only).
Box Drawn(engine::Node* n) {
    Box b;
    auto* r = n ? n->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!r || !r->mesh) return b;
    const engine::Mat4 m = n->localToWorldMatrix();
    for (const engine::Vec3& v : r->mesh->vertices) {
        const engine::Vec3 w = engine::Vec3(m * engine::Vec4(v, 1.0f));
        b.min = glm::min(b.min, w);
        b.max = glm::max(b.max, w);
    }
    return b;
}

class EventSets : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        m_stage = std::make_unique<ContentStage>(m_dataDir);
    }
    engine::Node* Set(const char* name) {
        auto pkg = m_stage->Open("ham_stage/event_sets.fbx");
        auto tpl = pkg ? pkg->LoadAsset<engine::ObjectTemplate>(name) : nullptr;
        return tpl ? tpl->Instantiate() : nullptr;
    }
    static engine::Node* Child(engine::Node* root, const char* name) {
        for (int i = 0; root && i < root->childCount(); ++i)
            if (root->GetChild(i)->name() == name) return root->GetChild(i);
        return nullptr;
    }
    std::unique_ptr<ContentStage> m_stage;
};

}  // namespace

TEST_F(EventSets, TheCafeTableLiesJustAboveTheCageFloorUnderTheMeetingPlaces) {
    engine::Node* table = Set("cafe_table");
    ASSERT_NE(table, nullptr);
    const Box top = Drawn(Child(table, "cafe_table_top"));
    const Box cloth = Drawn(Child(table, "cafe_table_cloth"));
    EXPECT_GT(top.max.y, 1.0f) << "above the floor, so it is seen";
    EXPECT_LT(cloth.max.y, 1.03f) << "the hamsters' feet at y 1 stay on it";
    // Every meeting place (Watch, the matching, the refusal) stands on the table top.
    for (const engine::Vec3 p : {engine::Vec3(1.4f, 1, 0.8f), engine::Vec3(-1.7f, 1, 1), engine::Vec3(0, 1, 0),
                                 engine::Vec3(1.2f, 1, 1), engine::Vec3(-1.2f, 1, 1)}) {
        EXPECT_TRUE(p.x > top.min.x && p.x < top.max.x && p.z > top.min.z && p.z < top.max.z) << p.x << " " << p.z;
    }
    for (auto* r : table->GetComponentsInChildren<engine::MeshRenderer>(true))
        EXPECT_FALSE(r->castShadows) << r->node()->name();
}

TEST_F(EventSets, TheStudioCarriesTheBabyAndSurroundsTheCirclingCamera) {
    engine::Node* studio = Set("birth_studio");
    ASSERT_NE(studio, nullptr);
    const Box cushion = Drawn(Child(studio, "birth_studio_cushion"));
    EXPECT_NEAR(cushion.max.y, -9.9f, 1e-3f) << "its top is the baby's floor";
    EXPECT_LT(cushion.min.x, 0.0f - 0.35f) << "wide enough for the baby";
    const Box floor = Drawn(Child(studio, "birth_studio_floor"));
    EXPECT_LT(floor.max.y, -10.0f) << "below the camera's eye";
    const Box back = Drawn(Child(studio, "birth_studio_backdrop"));
    // The camera circles (0, -10, -14.67) at 4.67 units looking level: the backdrop stands
    // beyond the circle all round and above and below the eye.
    EXPECT_LT(back.min.x, -4.67f - 3.0f);
    EXPECT_GT(back.max.x, 4.67f + 3.0f);
    EXPECT_LT(back.min.z, -14.67f - 4.67f - 3.0f);
    EXPECT_GT(back.max.z, -14.67f + 4.67f + 3.0f);
    EXPECT_LT(back.min.y, -10.0f);
    EXPECT_GT(back.max.y, -8.0f);
}

TEST_F(EventSets, TheMatingAnchorRidesInFrontOfAndAboveThePair) {
    auto set = m_stage->Open("ham_gold_animclips_set/set2");
    ASSERT_TRUE(set);
    auto clip = set->LoadAsset<engine::AnimationClip>("u_mating_01-f");
    ASSERT_TRUE(clip);
    const engine::NodeTrack* anchor = nullptr;
    for (const auto& t : clip->nodeTracks)
        if (t.path == "All_Ctrl/object_Ctrl") anchor = &t;
    ASSERT_NE(anchor, nullptr);
    ASSERT_FALSE(anchor->translation.empty());
    float first = 0.0f, last = 0.0f;
    for (const auto& k : anchor->translation) {
        EXPECT_GT(k.value.z, 0.0f) << "in front of the pair, where the camera looks back at it";
        EXPECT_GT(k.value.y, 0.0f) << "above it";
        if (&k == &anchor->translation.front()) first = glm::length(k.value);
        last = glm::length(k.value);
    }
    EXPECT_LT(last, first) << "it closes in";
}

TEST_F(EventSets, BothMatingClipsCarryTheSameAnchor) {
    // The direct matching follows the player's copy, which plays either clip by its sex.
    auto set = m_stage->Open("ham_gold_animclips_set/set2");
    ASSERT_TRUE(set);
    auto anchorOf = [&](const char* name) -> std::vector<engine::Vec3> {
        auto clip = set->LoadAsset<engine::AnimationClip>(name);
        std::vector<engine::Vec3> keys;
        if (clip)
            for (const auto& t : clip->nodeTracks)
                if (t.path == "All_Ctrl/object_Ctrl")
                    for (const auto& k : t.translation) keys.push_back(k.value);
        return keys;
    };
    const std::vector<engine::Vec3> f = anchorOf("u_mating_01-f"), m = anchorOf("u_mating_01-m");
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(m, f);
}

TEST_F(EventSets, TheChildStudioCarriesTheChildBehindTheCageBeforeTheBirthCamera) {
    engine::Node* studio = Set("child_studio");
    ASSERT_NE(studio, nullptr);
    const Box cushion = Drawn(Child(studio, "child_studio_cushion"));
    EXPECT_NEAR(cushion.max.y, 1.0f, 1e-3f) << "its top is the child's floor";
    EXPECT_TRUE(cushion.min.z < -17.0f && cushion.max.z > -17.0f && cushion.min.x < 0.0f && cushion.max.x > 0.0f);
    const Box floor = Drawn(Child(studio, "child_studio_floor"));
    EXPECT_LT(floor.max.y, 1.15f) << "below the camera's eye";
    EXPECT_LT(floor.max.z, -4.2f) << "clear of the cage's floor";
    const Box back = Drawn(Child(studio, "child_studio_backdrop"));
    // The camera at (0, 1.15, -10) looks along -z: the backdrop stands beyond the child.
    EXPECT_LT(back.min.z, -17.0f - 3.0f);
    EXPECT_GT(back.max.z, -10.0f) << "the camera stands inside it";
    EXPECT_GT(back.max.y, 3.0f);
}

TEST_F(EventSets, TheFarewellCurtainStandsBehindTheLeavingHamster) {
    engine::Node* set = Set("farewell_set");
    ASSERT_NE(set, nullptr);
    const Box curtain = Drawn(Child(set, "farewell_curtain"));
    EXPECT_LT(curtain.max.z, 3.0f) << "behind the hamster at z 3, seen from z 12";
    EXPECT_GT(curtain.min.z, -4.2f) << "inside the cage";
    EXPECT_LE(curtain.min.y, 1.0f + 1e-3f);
    EXPECT_GT(curtain.max.y, 4.0f);
    EXPECT_TRUE(curtain.min.x < -2.0f && curtain.max.x > 2.0f) << "wide enough for the wider view";
    for (auto* r : set->GetComponentsInChildren<engine::MeshRenderer>(true))
        EXPECT_FALSE(r->castShadows) << r->node()->name();
}
