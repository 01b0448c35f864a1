#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "behaviour/AnimalEventControl.h"
#include "data/PItem.h"
#include "engine/Node.h"
#include "model/G.h"
#include "stage/AttachObjCreateControl.h"
#include "tests/stage/StageWorld.h"
#include "util/HierarchyUtility.h"

namespace {

// The prop service with the build's props and three event copies, each with two bones.
class EventProps : public StageWorld {
protected:
    void SetUp() override {
        StageWorld::SetUp();
        player = engine::Node::Create("events")->AddComponent<AnimalEventControl>();
        G::event_animal = Copy("ham_event");
        G::child_event_animal = Copy("child_event");
        G::baby_event_animal = Copy("baby_event");
        Step(3);  // the services start
    }
    engine::Ref<engine::Node> Copy(const std::string& name) {
        engine::Node* root = engine::Node::Create(name);
        engine::Node* body = engine::Node::Create("joint_Body", root);
        engine::Node::Create("weapon_R", body);
        engine::Node::Create("joint_Head", body);
        return engine::Ref<engine::Node>(root);
    }
    static PItem Item(const std::string& name) {
        PItem p;
        p.name = name;
        return p;
    }
    static void Slot(PItem& p, int i, const std::string& bone, const std::string& obj) {
        p.attach_bone[static_cast<size_t>(i)] = bone;
        p.attach_object[static_cast<size_t>(i)] = obj;
    }
    // Runs the routine, recording each prop request as it is written; the frames until done.
    int Run(const PItem& p, std::vector<std::string>& asked) {
        player->attachobj_init(p);
        bool wasPending = false;
        for (int i = 0; i <= 300; ++i) {
            const bool pending = static_cast<bool>(props->m_reqcb);
            // A request follows its predecessor's answer within the frame, so a new name marks it.
            if (pending && (!wasPending || asked.empty() || asked.back() != props->m_obj_name))
                asked.push_back(props->m_obj_name);
            wasPending = pending;
            if (player->attachobj_done()) return i;
            Step();
        }
        return -1;
    }
    engine::Node* Held(engine::Ref<engine::Node>& copy, const std::string& bone) {
        engine::Node* b = HierarchyUtility::FindGameObject(copy.get(), bone);
        return b && b->childCount() > 0 ? b->GetChild(0) : nullptr;
    }

    AnimalEventControl* player = nullptr;
};

}  // namespace

TEST_F(EventProps, PropsInSlotsZeroAndTwoAreAskedInSlotOrderAndHungOnTheirBones) {
    PItem p = Item("e_hat_01");
    Slot(p, 0, "weapon_R", "obj_sunflower_seed");
    Slot(p, 2, "joint_Head", "obj_hat_01");
    std::vector<std::string> asked;
    ASSERT_GT(Run(p, asked), 0);
    EXPECT_EQ(asked, (std::vector<std::string>{"obj_sunflower_seed", "obj_hat_01"}));
    EXPECT_FALSE(props->m_reqcb);  // ended after the second answer
    engine::Node* seed = Held(G::event_animal, "weapon_R");
    engine::Node* hat = Held(G::event_animal, "joint_Head");
    ASSERT_NE(seed, nullptr);
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(seed->name(), "obj_sunflower_seed");
    EXPECT_EQ(hat->localPosition(), engine::Vec3(0.0f));
    EXPECT_EQ(hat->localScale(), engine::Vec3(1.0f));
    EXPECT_TRUE(hat->activeInHierarchy());
}

TEST_F(EventProps, ChildAndBabyItemsDressTheirOwnEventCopies) {
    struct Case {
        const char* name;
        engine::Ref<engine::Node>* copy;
    };
    for (const Case& c : {Case{"c_ball_01-c", &G::child_event_animal}, Case{"n_growth_01-b", &G::baby_event_animal}}) {
        SCOPED_TRACE(c.name);
        PItem p = Item(c.name);
        Slot(p, 1, "weapon_R", "obj_growth_drink");
        std::vector<std::string> asked;
        ASSERT_GT(Run(p, asked), 0);
        engine::Node* prop = Held(*c.copy, "weapon_R");
        ASSERT_NE(prop, nullptr);
        EXPECT_EQ(prop->name(), "obj_growth_drink");
        EXPECT_EQ(Held(G::event_animal, "weapon_R"), nullptr);
        // Parked again for the next case.
        bool back = false;
        props->m_req = AttachObjCreateControl::REQ::giveback;
        props->m_reqcb = [&back] { back = true; };
        ASSERT_TRUE(RunUntil(back));
    }
}

TEST_F(EventProps, AMissingBoneIsReportedAndTheRoutineStillEnds) {
    PItem p = Item("e_hat_01");
    Slot(p, 0, "joint_Tail", "obj_hat_01");
    std::vector<std::string> asked;
    ASSERT_GT(Run(p, asked), 0);
    EXPECT_TRUE(player->m_bDone_attachobj);
    EXPECT_TRUE(Logged("Cannot find an attach bone : joint_Tail"));
}

TEST_F(EventProps, AnItemWithoutPropsEndsInItsFirstFrame) {
    player->attachobj_init(Item("e_wash_01"));
    EXPECT_TRUE(player->attachobj_done());
    EXPECT_FALSE(props->m_reqcb);
}
