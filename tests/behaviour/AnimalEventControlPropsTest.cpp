// The event prop routine: each named prop of a play item is fetched from the props service and
// hung on its bone of the event hamster the item's name points to.
#include <algorithm>
#include <string>
#include <vector>

#include "behaviour/AnimalEventControl.h"
#include "tests/stage/StageWorld.h"
#include "util/HierarchyUtility.h"

namespace {

// Three event hamsters with the same two bones stand ready, so a prop hung on the wrong one shows
// up in the child counts.
class EventProps : public StageWorld {
protected:
    void SetUp() override {
        StageWorld::SetUp();
        for (auto* slot : {&G::event_animal, &G::child_event_animal, &G::baby_event_animal}) {
            engine::Node* n = engine::Node::Create("copy");
            engine::Node::Create("weapon_R", n);
            engine::Node::Create("joint_Head", n);
            *slot = engine::Ref<engine::Node>(n);
        }
        // The player is created after the three slots are filled, and two steps pass before a test
        // hands it an item.
        player = engine::Node::Create("events")->AddComponent<AnimalEventControl>();
        Step(2);
    }
    static PItem Item(const std::string& name) {
        PItem pi;
        pi.name = name;
        return pi;
    }
    static engine::Node* Bone(const engine::Ref<engine::Node>& copy, const char* bone) {
        return HierarchyUtility::FindGameObject(copy.get(), bone);
    }
    AnimalEventControl* player = nullptr;
};

}  // namespace

TEST_F(EventProps, PropsOfSlotsZeroAndTwoGoOnTheirBonesInSlotOrder) {
    PItem pi = Item("e_test_01");
    pi.attach_bone[0] = "weapon_R";
    pi.attach_object[0] = "obj_ball_01";
    pi.attach_bone[2] = "joint_Head";
    pi.attach_object[2] = "obj_hat_01";
    player->attachobj_init(pi);
    // The props take some steps to arrive, so the routine cannot be done yet. The loop below stops
    // after 600 steps, and a routine that hangs then fails the assertion instead of blocking the
    // test.
    EXPECT_FALSE(player->attachobj_done());
    for (int i = 0; i < 600 && !player->attachobj_done(); ++i) Step();
    ASSERT_TRUE(player->attachobj_done());
    const std::vector<std::string> props(opened.begin(), opened.end());
    const auto ball = std::find(props.begin(), props.end(), "ham_obj_model/obj_ball_01.fbx");
    const auto hat = std::find(props.begin(), props.end(), "ham_obj_model/obj_hat_01.fbx");
    ASSERT_NE(ball, props.end());
    ASSERT_NE(hat, props.end());
    // Both iterators point into the same vector, so this compares the order of opening: slot 0
    // before slot 2, with the empty slot 1 passed over.
    EXPECT_LT(ball, hat);
    engine::Node* hand = Bone(G::event_animal, "weapon_R");
    engine::Node* head = Bone(G::event_animal, "joint_Head");
    ASSERT_EQ(hand->childCount(), 1);
    ASSERT_EQ(head->childCount(), 1);
    // The prop sits at the bone's own origin.
    EXPECT_EQ(hand->GetChild(0)->localPosition(), engine::Vec3(0.0f));
    EXPECT_TRUE(head->GetChild(0)->activeSelf());
}

TEST_F(EventProps, TheItemsNameChoosesTheCopyAndAMissingBoneIsReported) {
    // The "-b" at the end of the name leads to the baby, while "e_test_01" above, without such an
    // ending, went to the parent.
    PItem baby = Item("n_growth_01-b");
    baby.attach_bone[0] = "weapon_R";
    baby.attach_object[0] = "obj_growth_drink";
    player->attachobj_init(baby);
    for (int i = 0; i < 600 && !player->attachobj_done(); ++i) Step();
    ASSERT_TRUE(player->attachobj_done());
    EXPECT_EQ(Bone(G::baby_event_animal, "weapon_R")->childCount(), 1);
    EXPECT_EQ(Bone(G::event_animal, "weapon_R")->childCount(), 0);

    // No copy has a joint_Tail. The routine must still come to its end, since a caller that waits
    // for attachobj_done would otherwise wait forever.
    PItem lost = Item("c_ball_01-c");
    lost.attach_bone[1] = "joint_Tail";
    lost.attach_object[1] = "obj_ball_01";
    player->attachobj_init(lost);
    for (int i = 0; i < 600 && !player->attachobj_done(); ++i) Step();
    EXPECT_TRUE(player->attachobj_done());
    EXPECT_TRUE(Logged("Cannot find an attach bone : joint_Tail"));
}

TEST_F(EventProps, AnItemWithoutPropsEndsAtOnce) {
    // No step runs between the two calls, so the routine has to finish inside attachobj_init
    // itself.
    player->attachobj_init(Item("t_eat_03"));
    EXPECT_TRUE(player->attachobj_done());
}
