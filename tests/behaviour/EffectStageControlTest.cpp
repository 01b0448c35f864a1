// Emotion effects and the touch icons on the fake clock, over effect templates of the test's own
// and a hamster with named bones.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "behaviour/AnimalIcon.h"
#include "behaviour/EffectStageControl.h"
#include "engine/Engine.h"
#include "engine/Layers.h"
#include "engine/Node.h"
#include "engine/assets/ObjectTemplate.h"
#include "model/G.h"
#include "tests/support/TestWorld.h"
#include "util/HierarchyUtility.h"

namespace {

using engine::Vec3;

// The place a template puts its effect when no bone moves it.
const Vec3 kTemplatePos{0.0f, 7.0f, 0.0f};

// A two-node effect template: the root and a sprite below it.
std::shared_ptr<engine::ObjectTemplate> Template(const std::string& name) {
    // The sprite's parent is an index into the node list, so 0 makes it a child of the root and
    // the root has to stand first. With it, a test can check that a setting reaches below the top
    // node.
    engine::ModelData d;
    engine::ModelNodeData root;
    root.name = name;
    root.position = kTemplatePos;
    engine::ModelNodeData sprite;
    sprite.name = "sprite";
    sprite.parent = 0;
    d.nodes = {root, sprite};
    return std::make_shared<engine::ObjectTemplate>(name, d);
}

// Love points to a bone the test hamsters have, ill to one they lack. The other emotions have no
// section at all.
constexpr const char* kBones = "[love]\nbone=joint_Head\n[ill]\nbone=joint_Tail\n";

}  // namespace

// Runs one effect stage with two hamsters whose heads are far apart, so an effect's position tells
// which of them was used. Requests are written straight into the control and answers counts the
// callbacks.
class Effects : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Node* host = engine::Node::Create("EffectStage");
        fx = host->AddComponent<EffectStageControl>();
        // Both fx_love_01 and fx_eat_01 carry the suffix of love. Their order matters, as the
        // tests expect a love request to use the first.
        for (const char* n : {"fx_love_01", "fx_ill_09", "fx_eat_01", "fx_eat", "fx_odor", "fx_sandsmoke"})
            fx->m_templates.push_back(Template(n));
        fx->m_ini = kBones;
        main = Hamster("main", Vec3(1.0f, 2.0f, 3.0f));
        event = Hamster("event", Vec3(-4.0f, 1.0f, 0.5f));
        G::main_animal = main;
        G::event_animal = event;
        // Templates, bone table and both animals are in place before the first step, so the
        // control's start already finds them.
        Step(3);  // start, instance, set-up
        ASSERT_EQ(EffectStageControl::V, fx);
    }
    // A model whose first head bone (in pre-order) sits at head; a later one elsewhere.
    static engine::Node* Hamster(const char* name, const Vec3& head) {
        // The body is created before the plain joint_Head, so a pre-order walk enters it and meets
        // joint_Head_01 first. The second head, at 50 on each axis, is a decoy that makes a wrong
        // search order obvious.
        engine::Node* m = engine::Node::Create(name);
        engine::Node* body = engine::Node::Create("joint_Body", m);
        engine::Node::Create("joint_Head_01", body)->SetPosition(head);
        engine::Node::Create("joint_Head", m)->SetPosition(Vec3(50.0f));
        return m;
    }
    // The target and the emotion are written before the callback, which marks the request as
    // complete.
    void Request(EmotionID e, bool eventOrMain = false) {
        fx->m_eventOrMain = eventOrMain;
        fx->m_req = e;
        fx->m_reqcb = [this] { ++answers; };
    }
    std::vector<engine::Node*> Live() const {
        std::vector<engine::Node*> out;
        if (engine::Node* root = fx->m_root.get())
            for (int i = 0; i < root->childCount(); ++i) out.push_back(root->GetChild(i));
        return out;
    }

    EffectStageControl* fx = nullptr;
    engine::Node* main = nullptr;
    engine::Node* event = nullptr;
    int answers = 0;
};

// The last two-digit group decides the emotion: a_09_01 is love although 09 alone means ill. A
// single digit, as in a_1, is not enough. Recognised templates take the emotion's name, so
// fx_eat_01 is listed as "love", while the others keep their own.
TEST_F(Effects, TemplateNamesGiveTheirEmotionAndTheOthersKeepTheirNames) {
    struct Case {
        const char* name;
        EmotionID id;
        const char* itemName;
    };
    const Case cases[] = {{"fx_love_01", EmotionID::love, "love"}, {"fx_ill_09", EmotionID::ill, "ill"},
                          {"fx_eat_01", EmotionID::love, "love"},  {"fx_eat", EmotionID::unknown, "fx_eat"},
                          {"fx_odor", EmotionID::unknown, "fx_odor"}};
    for (const Case& c : cases) {
        EXPECT_EQ(EffectStageControl::EmotionOfName(c.name), c.id) << c.name;
        bool found = false;
        // An item is looked up by its template object's name, because the item's own name may have
        // been replaced by the emotion's.
        for (const auto& item : fx->m_items)
            if (item.obj->name() == c.name) {
                found = true;
                EXPECT_EQ(item.emoID, c.id) << c.name;
                EXPECT_EQ(item.name, c.itemName) << c.name;
                EXPECT_EQ(item.bEmotion(), c.id != EmotionID::unknown) << c.name;
            }
        EXPECT_TRUE(found) << c.name;
    }
    const std::pair<const char*, EmotionID> order[] = {
        {"a_02", EmotionID::happy},   {"a_03", EmotionID::surprise}, {"a_04", EmotionID::fukigen},
        {"a_05", EmotionID::question}, {"a_06", EmotionID::bikkuri}, {"a_07", EmotionID::angry},
        {"a_08", EmotionID::ase},      {"a_09_01", EmotionID::love}, {"a_1", EmotionID::unknown}};
    for (const auto& [name, id] : order) EXPECT_EQ(EffectStageControl::EmotionOfName(name), id) << name;
}

TEST_F(Effects, AnEffectIsPutOnceAtTheFirstMatchingBoneOnTheEffectLayer) {
    Request(EmotionID::love);
    Step();
    // Two templates match love, yet one request places one effect, the first listed.
    ASSERT_EQ(Live().size(), 1u);
    engine::Node* e = Live()[0];
    EXPECT_EQ(e->name(), "fx_love_01");
    EXPECT_EQ(fx->m_root->name(), "Effect Root");
    EXPECT_EQ(fx->m_root->parent(), fx->node());
    EXPECT_NEAR(glm::length(e->position() - Vec3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-4f);
    const int effectLayer = engine::Layers::NameToLayer("Effect");
    // The layer is checked on the sprite too, since a layer set on the root alone would leave its
    // children on another one.
    EXPECT_EQ(e->layer(), effectLayer);
    EXPECT_EQ(e->GetChild(0)->layer(), effectLayer);
    // It does not follow the bone.
    HierarchyUtility::FindGameObject(main, "joint_Head_01")->SetPosition(Vec3(9.0f));
    Step(2);
    EXPECT_NEAR(glm::length(e->position() - Vec3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-4f);
    // The event copy's bone, and an emotion without a template: no effect, still an answer.
    Request(EmotionID::love, true);
    Step();
    ASSERT_EQ(Live().size(), 2u);
    EXPECT_NEAR(glm::length(Live()[1]->position() - Vec3(-4.0f, 1.0f, 0.5f)), 0.0f, 1e-4f);
    Request(EmotionID::happy);
    Step();
    EXPECT_EQ(Live().size(), 2u);
    // Three requests give three answers, including the one for happy, which has no template. The
    // callback is cleared after use, so a later frame cannot answer again.
    EXPECT_EQ(answers, 3);
    EXPECT_FALSE(fx->m_reqcb);
}

// Covers two ways to have no bone: love loses both of its head nodes by renaming, and ill names a
// tail that was never there. Both effects stay at the template's (0, 7, 0).
TEST_F(Effects, WithoutAMatchingBoneTheEffectStaysWhereItsTemplatePutsIt) {
    HierarchyUtility::FindGameObject(main, "joint_Head_01")->SetName("joint_Neck");
    HierarchyUtility::FindGameObject(main, "joint_Head")->SetName("joint_Ear");
    Request(EmotionID::love);
    Step();
    Request(EmotionID::ill);  // the ill bone is in the table, but on no node
    Step();
    ASSERT_EQ(Live().size(), 2u);
    for (engine::Node* e : Live()) EXPECT_NEAR(glm::length(e->position() - kTemplatePos), 0.0f, 1e-4f) << e->name();
}

// Equal requests add up instead of replacing each other. Stop lets go of the root at once, while
// the node itself is looked for a step later; the next request then builds another root.
TEST_F(Effects, TwoRequestsPlaceTwoAndStopRemovesBothForANewRoot) {
    Request(EmotionID::love);
    Step();
    Request(EmotionID::love);
    Step();
    EXPECT_EQ(Live().size(), 2u);
    engine::Node* oldRoot = fx->m_root.get();
    fx->Stop();
    EXPECT_FALSE(fx->m_root);
    Step();
    EXPECT_EQ(HierarchyUtility::FindGameObject(fx->node(), "Effect Root"), nullptr);
    Request(EmotionID::ill);
    Step();
    ASSERT_EQ(Live().size(), 1u);
    EXPECT_NE(fx->m_root.get(), oldRoot);
    EXPECT_EQ(Live()[0]->name(), "fx_ill_09");
}

TEST_F(Effects, TheEatingAndSmokeEffectsGoAfterTenSecondsTheOdourStays) {
    // The emotion is set without a callback, so no love effect is placed and the three direct
    // calls account for all three nodes. The eating effect still lands on the main hamster's head
    // at (1, 2, 3).
    fx->m_req = EmotionID::love;
    fx->do_eat();
    fx->do_odor();
    fx->do_sandsmoke();
    ASSERT_EQ(Live().size(), 3u);
    // do_eat finds the template of its own name, not the love effect "fx_eat_01".
    EXPECT_EQ(Live()[0]->name(), "fx_eat");
    EXPECT_EQ(Live()[1]->name(), "fx_odor");
    EXPECT_EQ(Live()[2]->name(), "fx_sandsmoke");
    EXPECT_NEAR(glm::length(Live()[0]->position() - Vec3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-4f);
    // Nine seconds are 270 steps, and the further 60 bring it to eleven, so the ten-second limit
    // lies between the two checks.
    Step(9 * 30);
    EXPECT_EQ(Live().size(), 3u);
    Step(2 * 30);
    ASSERT_EQ(Live().size(), 1u);
    EXPECT_EQ(Live()[0]->name(), "fx_odor");
    fx->Stop();
    Step();
    EXPECT_TRUE(Live().empty());
}

// Writes the request in its own per-frame update and notes the frames.
class Requester : public engine::Component {
public:
    void Update() override {
        if (written >= 0) return;
        written = engine::Engine::Current().frameCount();
        EffectStageControl::V->m_req = EmotionID::love;
        EffectStageControl::V->m_reqcb = [this] { answered = engine::Engine::Current().frameCount(); };
    }
    long long written = -1;
    long long answered = -1;
};

TEST_F(Effects, ARequestWrittenInAnUpdateIsServedAtTheEndOfThatFrame) {
    auto* r = engine::Node::Create("requester")->AddComponent<Requester>();
    Step();
    ASSERT_GE(r->written, 0);
    // Equal frame numbers show that the control looks for requests after the ordinary updates.
    // Otherwise a request could wait a frame, depending on the order in which the components run.
    EXPECT_EQ(r->answered, r->written);
    EXPECT_EQ(Live().size(), 1u);
}

// Both icons begin hidden and the first step is taken before a test starts, so anything visible
// later comes from a Show call.
class Icons : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Node* host = engine::Node::Create("icons");
        icon01 = engine::Node::Create("fureai_icon01", host);
        icon02 = engine::Node::Create("fureai_icon02", host);
        icons = host->AddComponent<AnimalIcon>();
        icons->m_fureai_icon_01 = icon01;
        icons->m_fureai_icon_02 = icon02;
        icon01->SetActive(false);
        icon02->SetActive(false);
        Step();
    }
    AnimalIcon* icons = nullptr;
    engine::Node* icon01 = nullptr;
    engine::Node* icon02 = nullptr;
};

TEST_F(Icons, ShowingAgainRestartsTheFullTime) {
    ASSERT_EQ(AnimalIcon::V, icons);
    icons->Show_fureai_icon01(3.0f);
    EXPECT_TRUE(icon01->activeSelf());
    EXPECT_TRUE(icons->Check_fi01());
    Step(2 * 30);
    icons->Show_fureai_icon01(3.0f);
    // This is 75 steps, or 2.5 seconds after the second show. The first show's three seconds are
    // already over, so a timer that was not restarted would have hidden the icon by now.
    Step(2 * 30 + 15);  // 4.5 s after the first show
    EXPECT_TRUE(icon01->activeSelf());
    EXPECT_TRUE(icons->Check_fi01());
    Step(30);  // 3.5 s after the second
    EXPECT_FALSE(icon01->activeSelf());
    EXPECT_FALSE(icons->Check_fi01());
    EXPECT_FALSE(icon02->activeSelf());
}

// The two icons have separate timers and flags: hiding the first leaves the second and its ten
// seconds alone.
TEST_F(Icons, HidingAHiddenIconChangesNothing) {
    icons->Show_fureai_icon02(10.0f);
    icons->Hide_fureai_icon01();
    EXPECT_FALSE(icon01->activeSelf());
    EXPECT_FALSE(icons->Check_fi01());
    EXPECT_TRUE(icon02->activeSelf());
    EXPECT_TRUE(icons->Check_fi02());
    icons->Hide_fureai_icons();
    EXPECT_FALSE(icon02->activeSelf());
    EXPECT_FALSE(icons->Check_fi02());
    icons->Hide_fureai_icon02();
    // Eleven seconds go past the end of the ten-second show that was cut short, so a leftover
    // timer would have its chance to change something.
    Step(11 * 30);
    EXPECT_FALSE(icon02->activeSelf());
    EXPECT_FALSE(icon01->activeSelf());
}
