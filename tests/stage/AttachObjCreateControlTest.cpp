/*
 * Drives the prop control frame by frame through three fields it reads: a request code, an object
 * name and a callback. The Request helper fills them and steps the stage until the callback fires.
 * A case then looks at the resulting node, the cache keyed by prop name and the list of opened
 * packages. Cached props rest under an inactive root node, and lending one is imitated by moving
 * it under another parent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/stage/StageWorld.h"

namespace {

using REQ = AttachObjCreateControl::REQ;

class Props : public StageWorld {
protected:
    void SetUp() override {
        StageWorld::SetUp();
        Step(4);
        ASSERT_EQ(AttachObjCreateControl::V, props);
    }
    // One request, stepped until it answers; false when it never does.
    bool Request(REQ req, const std::string& name = "") {
        bool done = false;
        // No frame runs between these three writes, so the control sees them together.
        props->m_req = req;
        props->m_obj_name = name;
        props->m_reqcb = [&] { done = true; };
        return RunUntil(done, 600);
    }
    int Opens(const std::string& path) const { return static_cast<int>(std::count(opened.begin(), opened.end(), path)); }
    static constexpr const char* kProp = "food_corn";
};

TEST_F(Props, TwoCreatesOfOneNameLoadOnceAndShareTheInstance) {
    ASSERT_TRUE(Request(REQ::create, kProp));
    engine::Node* first = props->m_attach_obj.get();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parent(), props->m_cache_root.get());
    EXPECT_EQ(props->m_cache_root->name(), "cache root");
    EXPECT_FALSE(props->m_cache_root->activeSelf());
    ASSERT_TRUE(Request(REQ::create, kProp));
    EXPECT_EQ(props->m_attach_obj.get(), first);
    // The list is not cleared between the two requests, so a second load would make this count 2.
    EXPECT_EQ(Opens("ham_obj_model/food_corn.fbx"), 1);
}

TEST_F(Props, AnEmptyNameReportsTheErrorAndAnswersNone) {
    ASSERT_TRUE(Request(REQ::create, ""));
    EXPECT_FALSE(props->m_attach_obj);
    EXPECT_TRUE(Logged(AttachObjCreateControl::kLoadError));
    EXPECT_TRUE(props->m_cache.empty());
}

TEST_F(Props, GivebackParksALentProp) {
    ASSERT_TRUE(Request(REQ::create, kProp));
    engine::Node* bone = engine::Node::Create("weapon_R");
    props->m_attach_obj->SetParent(bone, false);
    // The name sent along is empty, so the lent prop has to be found without it.
    ASSERT_TRUE(Request(REQ::giveback));
    EXPECT_EQ(props->m_cache.at(kProp)->parent(), props->m_cache_root.get());
    EXPECT_EQ(bone->childCount(), 0);
}

TEST_F(Props, DestroyAllSparesALentPropAndTheNextCreateLoadsAnew) {
    ASSERT_TRUE(Request(REQ::create, kProp));
    ASSERT_TRUE(Request(REQ::create, "food_pellet"));
    engine::Node* parked = props->m_attach_obj.get();
    engine::Node* bone = engine::Node::Create("weapon_R");
    engine::Ref<engine::Node> lent = props->m_cache.at(kProp);
    lent->SetParent(bone, false);
    // This reference turns false once its node is destroyed, which a raw pointer could not show.
    engine::Ref<engine::Node> parkedRef = parked;
    ASSERT_TRUE(Request(REQ::destroy_all));
    Step();
    EXPECT_FALSE(parkedRef);
    EXPECT_TRUE(lent);
    EXPECT_TRUE(props->m_cache.empty());
    ASSERT_TRUE(Request(REQ::create, kProp));
    ASSERT_TRUE(props->m_attach_obj);
    // The lent node is still alive, so a different address proves a second instance.
    EXPECT_NE(props->m_attach_obj.get(), lent.get());
    EXPECT_EQ(props->m_attach_obj->parent(), props->m_cache_root.get());
}

TEST_F(Props, AnotherRequestOnlyCallsBack) {
    ASSERT_TRUE(Request(REQ::create, kProp));
    const size_t before = opened.size();
    ASSERT_TRUE(Request(REQ::none, kProp));
    EXPECT_EQ(opened.size(), before);
    EXPECT_EQ(props->m_cache.size(), 1u);
}

TEST_F(Props, ARequestWrittenInsideTheCallbackIsServed) {
    bool second = false;
    props->m_req = REQ::create;
    props->m_obj_name = kProp;
    props->m_reqcb = [&] {
        // The new request is written while the first is still being answered, so it is served only
        // if the control leaves these fields alone after calling back.
        props->m_req = REQ::giveback;
        props->m_reqcb = [&] { second = true; };
    };
    EXPECT_TRUE(RunUntil(second, 600));
}

}  // namespace
