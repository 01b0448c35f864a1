/*
 * Checks the queue that swaps a model's standard texture for its "hd_" one: in which order
 * requests are taken up, which get in at all and what empties the queue. Each test builds small
 * model nodes, queues files for them and steps frames until the queue reports itself done. The
 * name of the texture on the model's material is the result, so no pixels are compared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Material.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "model/G.h"
#include "stage/ABControl.h"
#include "stage/DestroyMode.h"
#include "stage/LateTextureControl.h"
#include "stage/NetAppUtil.h"
#include "stage/RemoteSkin.h"
#include "stage/RemoteSkinSaveControl.h"
#include "tests/support/TestWorld.h"

namespace {

class Host : public engine::Component {};

std::shared_ptr<engine::Texture> Named(const std::string& name) {
    auto t = std::make_shared<engine::Texture>(1, 1);
    t->name = name;
    return t;
}

class LateTextures : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        NetAppUtil::m_server_override = "";  // skins come from below the local root
        // Requests are matched against these lines, so the third one gets into the queue and fails
        // only when it is fetched.
        RemoteSkin::m_lines = std::vector<std::string>{"skin/standard/hd_ham_gold-a.png",
                                                       "skin/standard/hd_ham_jungarian-a.png",
                                                       "skin/standard/hd_ham_gold-z.png"};  // no such package
        G::mono = engine::Ref<engine::Component>(engine::Node::Create("Static")->AddComponent<Host>());
        engine::Node* app = engine::Node::Create("app");
        app->AddComponent<ABControl>();
        fetch = app->AddComponent<RemoteSkinSaveControl>();
        late = app->AddComponent<LateTextureControl>();
        Step(4);
        ASSERT_EQ(LateTextureControl::V, late);
    }
    void TearDown() override {
        // Static members outlive the test world, so they are put back by hand.
        NetAppUtil::m_server_override.reset();
        RemoteSkin::m_lines.reset();
        G::sig_destroy = DestroyMode::none;
        G::mono = {};
        TestWorld::TearDown();
    }
    // A model node whose first renderer shows the texture of that name.
    engine::Node* Model(const std::string& texture) {
        engine::Node* n = engine::Node::Create("model");
        auto* r = engine::Node::Create("body", n)->AddComponent<engine::MeshRenderer>();
        auto m = std::make_shared<engine::Material>();
        m->SetMainTexture(Named(texture));
        r->SetSharedMaterial(m);
        return n;
    }
    static std::string Shown(engine::Node* n) {
        return n->GetComponentInChildren<engine::Renderer>(true)->material()->mainTexture()->name;
    }
    // Steps until the queue is empty, noting the file of each request taken up.
    std::vector<std::string> Drain(int maxFrames = 200) {
        std::vector<std::string> taken;
        // The frame limit makes a stuck fetch show as a failed expectation and not as a hang.
        for (int i = 0; i < maxFrames && !late->ReqDone(); ++i) {
            Step();
            // A fetch keeps m_cur set over several frames, so a file is noted only when it differs
            // from the last one noted.
            if (late->m_cur && (taken.empty() || taken.back() != late->m_cur->file)) taken.push_back(late->m_cur->file);
        }
        return taken;
    }

    RemoteSkinSaveControl* fetch = nullptr;
    LateTextureControl* late = nullptr;
};

}  // namespace

// All three requests are made before a frame passes, so they wait together when the queue first
// picks one. The failing one is put in the middle, where it has a successor to hold up.
TEST_F(LateTextures, RequestsOfOneFrameGoNewestFirstAndEachSwapsItsTarget) {
    engine::Node* gold = Model("ham_gold-a");
    engine::Node* jan = Model("ham_jungarian-a");
    engine::Node* missing = Model("ham_gold-z");
    RemoteSkin::Request_HDTexture("hd_ham_gold-a", {gold});
    RemoteSkin::Request_HDTexture("hd_ham_gold-z", {missing});
    RemoteSkin::Request_HDTexture("hd_ham_jungarian-a", {jan});
    EXPECT_EQ(Drain(), (std::vector<std::string>{"hd_ham_jungarian-a", "hd_ham_gold-z", "hd_ham_gold-a"}));
    EXPECT_EQ(Shown(gold), "hd_ham_gold-a");
    EXPECT_EQ(Shown(jan), "hd_ham_jungarian-a");
    EXPECT_EQ(Shown(missing), "ham_gold-z");  // the failed fetch leaves it, and the queue went on
}

TEST_F(LateTextures, WithoutAHighResolutionLineNothingIsQueued) {
    RemoteSkin::Request_HDTexture("hd_ham_gold-b", {Model("ham_gold-b")});
    RemoteSkin::Request_HDTexture("hd_ham_gold", {Model("ham_gold")});  // part of a line is no line
    EXPECT_TRUE(late->ReqDone());
}

TEST_F(LateTextures, ARequestAddedDuringAFetchWaitsAndAReskinnedTargetKeepsItsSkin) {
    engine::Node* gold = Model("ham_gold-a");
    engine::Node* jan = Model("ham_jungarian-a");
    RemoteSkin::Request_HDTexture("hd_ham_gold-a", {gold});
    while (!late->m_cur) Step();
    // Newest first holds for waiting requests only: the running fetch is not pushed aside.
    RemoteSkin::Request_HDTexture("hd_ham_jungarian-a", {jan});
    EXPECT_EQ(late->m_cur->file, "hd_ham_gold-a");
    // The target wears another skin by the time the fetch ends, and the late texture must not
    // cover it.
    gold->GetComponentInChildren<engine::Renderer>(true)->material()->SetMainTexture(Named("ag_calico"));
    EXPECT_EQ(Drain(), (std::vector<std::string>{"hd_ham_gold-a", "hd_ham_jungarian-a"}));
    EXPECT_EQ(Shown(gold), "ag_calico");
    EXPECT_EQ(Shown(jan), "hd_ham_jungarian-a");
}

TEST_F(LateTextures, ADeepTearDownEmptiesTheQueueAndTheCagesDoesNot) {
    struct Case {
        DestroyMode mode;
        bool emptied;
    };
    for (const Case& c : {Case{DestroyMode::destroy_cage, false}, Case{DestroyMode::destroy_hamobj, true}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        engine::Node* gold = Model("ham_gold-a");
        late->ReqAdd("hd_ham_gold-a", {gold});
        late->ReqAdd("hd_ham_jungarian-a", {Model("ham_jungarian-a")});
        // The signal is up for one frame, and is lowered again before Drain() so that the
        // surviving requests can finish.
        G::sig_destroy = c.mode;
        Step();
        G::sig_destroy = DestroyMode::none;
        // Read before Drain(), because afterwards the queue would be empty in both cases.
        EXPECT_EQ(late->m_reqItemList.size(), c.emptied ? 0u : 2u);
        Drain();
        EXPECT_EQ(Shown(gold), c.emptied ? "ham_gold-a" : "hd_ham_gold-a");
    }
}
