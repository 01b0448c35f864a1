/*
 * Drives the model builder from request to answer: the packages it loads, the units it publishes
 * in G, and how breed, skin, sex and graphic quality show on their materials. A test sets the
 * saved player values, calls Build(), which places a unit count and a callback on
 * ModelCreateControl and steps frames until the callback runs, and then reads names and weights
 * off the built nodes. Those values must be set before the build that is to use them, while
 * SetQuality() works on units that already stand. A second fixture on top of the first renders the
 * adult and compares colours. Much of the state is static, so it is reset after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/AnimalType.h"
#include "data/SettingIni.h"
#include "data/Sex.h"
#include "data/SkinUtil.h"
#include "engine/Animation.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Material.h"
#include "engine/Node.h"
#include "engine/Physics.h"
#include "engine/QualitySettings.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "engine/render/ScreenRenderer.h"
#include "model/G.h"
#include "model/GraphicQuality.h"
#include "model/KohamForm.h"
#include "model/PP.h"
#include "stage/ABControl.h"
#include "stage/AnimalManager.h"
#include "stage/LateTextureControl.h"
#include "stage/ModelCreate.h"
#include "stage/ModelCreateControl.h"
#include "stage/ModelUtil.h"
#include "stage/NetAppUtil.h"
#include "stage/RemoteSkin.h"
#include "stage/RemoteSkinSaveControl.h"
#include "tests/support/TestWorld.h"
#include "util/HierarchyUtility.h"

namespace {

// G::mono needs a component that routines can be started on, as the preview test does; nothing
// more is asked of it.
class Host : public engine::Component {};

// Kept out of the fixture's own list: tests that want high-resolution textures append these, and
// the others run without any "hd_" line.
const std::vector<std::string> kHdLines = {"skin/standard/hd_ham_gold-a.png", "skin/standard/hd_ham_jungarian-a.png"};

// Puts the loader, the unit manager, the builder and the texture queue on one node and starts from
// a golden hamster without skin or child form at q1. Tests change the saved values from there.
class Builder : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The caches are static, so a material altered by an earlier test could otherwise turn up
        // in this one.
        engine::Material::ClearCache();
        engine::Shader::ClearCache();
        NetAppUtil::m_server_override = "";
        // The same three skins go into this list and into SkinUtil's, so that both agree on which
        // skins exist.
        RemoteSkin::m_lines = std::vector<std::string>{"skin/golden/ag_calico.png", "skin/golden/bk_mask.png",
                                                       "skin/jungarian/ham_jungarian-c2_diffuse.png"};
        SkinUtil::m_remote_skin_list = std::vector<std::string>{"skin/golden/ag_calico.png", "skin/golden/bk_mask.png",
                                                                "skin/jungarian/ham_jungarian-c2_diffuse.png"};
        G::mono = engine::Ref<engine::Component>(engine::Node::Create("Static")->AddComponent<Host>());
        G::stage_root = engine::Ref<engine::Node>(engine::Node::Create("Stage"));
        engine::Node* app = engine::Node::Create("app");
        ab = app->AddComponent<ABControl>();
        app->AddComponent<AnimalManager>();
        create = app->AddComponent<ModelCreate>();
        app->AddComponent<RemoteSkinSaveControl>();
        late = app->AddComponent<LateTextureControl>();
        ab->m_rqCaheLoadCb = [] {};
        Step(4);
        // Build() writes through V without a check; a fatal failure here keeps the test body from
        // running.
        ASSERT_TRUE(ModelCreateControl::V);
        pp().set_animal_type(AnimalType::HAMSTER);
        pp().set_ham_type(HAMSTERTYPE::GOLDEN);
        pp().set_ham_skin("");
        pp().set_graphicquality(GraphicQuality::q1);
        pp().set_cur_koham_form(KohamForm::none);
        pp().set_cur_koham_skin("");
        pp().set_latest_koham_skin("");
    }
    void TearDown() override {
        NetAppUtil::m_server_override.reset();
        RemoteSkin::m_lines.reset();
        SkinUtil::Reset();
        RemoteSkin::m_tex.reset();
        RemoteSkin::m_err.reset();
        G::mono = {};
        G::error_hamtype_skin1 = false;
        // SetQuality() changes the level on a shared object, so a test that ended on "Low" could
        // pass it on to the next.
        engine::QualitySettings::Get().SetQualityLevel("High");
        engine::Material::ClearCache();
        TestWorld::TearDown();
    }
    static PP& pp() { return *G::pp(); }

    // Sends a request and steps until it is answered; the loader's paths in request order.
    std::vector<std::string> Build(int n = 1, int maxFrames = 600) {
        std::vector<std::string> paths;
        bool done = false;
        hdTaken.clear();
        queueEmptyAtAnswer = false;
        // Count and callback are both in place before the first Step(), so no frame sees one
        // without the other.
        ModelCreateControl::V->num_of_instance = n;
        // Captures the local flag by reference, so the answer has to come before Build() returns.
        ModelCreateControl::V->m_requestClone = [&] {
            done = true;
            // Read inside the callback, because what counts is whether the queue was empty at the
            // moment of the answer, not at the end of that frame.
            queueEmptyAtAnswer = late->ReqDone();
        };
        // The loader still holds the path of the previous build, so paths are recorded as changes
        // from it. The same path twice in a row would count once; with others in between, as for
        // the jungarian model, it is recorded again.
        std::string last = ab->m_filepath;
        for (int i = 0; i < maxFrames && !done; ++i) {
            Step();
            if (ab->m_filepath != last) paths.push_back(last = ab->m_filepath);
            if (late->m_cur && (hdTaken.empty() || hdTaken.back() != late->m_cur->file))
                hdTaken.push_back(late->m_cur->file);
        }
        // Running out of frames fails here, but the paths gathered so far are still returned and
        // show how far the build came.
        EXPECT_TRUE(done);
        return paths;
    }
    // A null unit, a missing node or renderer, an empty first slot and a missing texture all give
    // the empty string, so a comparison fails with a message and not with a crash. The default
    // node name also fits the jungarian adult and child.
    static std::string MainTex(engine::Node* o, const std::string& node = "ham_gold_body") {
        engine::Node* n = o ? HierarchyUtility::FindGameObject(o, node) : nullptr;
        auto* r = n ? n->GetComponent<engine::Renderer>() : nullptr;
        auto m = r ? r->sharedMaterials().front() : nullptr;
        return m && m->mainTexture() ? m->mainTexture()->name : "";
    }
    // Looks at the first slot like MainTex(), again with the empty string when there is nothing to
    // read.
    static std::string BodyMaterial(engine::Node* o, const std::string& node = "ham_gold_body") {
        engine::Node* n = o ? HierarchyUtility::FindGameObject(o, node) : nullptr;
        auto* r = n ? n->GetComponent<engine::Renderer>() : nullptr;
        return r && r->sharedMaterials().front() ? ModelUtil::CleanName(r->sharedMaterials().front()->name) : "";
    }
    // The weight the sex test compares. This helper has no null checks, so it needs a unit with a
    // skinned body under the golden name, which excludes the baby with its "ham_gold_baby_body".
    static float Blend(engine::Node* o) {
        engine::Node* n = HierarchyUtility::FindGameObject(o, "ham_gold_body");
        return n->GetComponent<engine::SkinnedMeshRenderer>()->GetBlendShapeWeight(13);
    }

    ABControl* ab = nullptr;
    ModelCreate* create = nullptr;
    LateTextureControl* late = nullptr;
    std::vector<std::string> hdTaken;
    bool queueEmptyAtAnswer = false;
};

// The paths of the animation sets in load order, each group numbered from 0: ClipSets(2, 1) ends
// in set0, set1 and set_baby0.
std::vector<std::string> ClipSets(int n, int m) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back("ham_gold_animclips_set/set" + std::to_string(i));
    for (int i = 0; i < m; ++i) out.push_back("ham_gold_animclips_set/set_baby" + std::to_string(i));
    return out;
}

}  // namespace

TEST_F(Builder, EachAnimalTypeLoadsItsPackagesInOrderAndBuildsThreeUnitsAtTheirScales) {
    const int n = SettingIni::assetbundle_get_numof_animclips_set();
    const int m = SettingIni::assetbundle_get_numof_animclips_set_child();
    // With no sets the expected list would say nothing about where the animations come in the
    // order.
    ASSERT_GT(n, 0);
    std::vector<std::string> golden = {"ham_gold_model/ham_gold_a.fbx", "ham_gold_texture/ham_gold-fur.tga",
                                       "ham_gold_texture/ham_gold-a.png"};
    for (const auto& s : ClipSets(n, m)) golden.push_back(s);
    for (const char* p : {"ham_gold_model/ham_gold_child.fbx", "ham_gold_model/ham_gold_baby.fbx",
                          "ham_gold_texture/ham_gold-baby.png", "ham_gold_texture/ham_gold_baby-fur.tga"})
        golden.push_back(p);
    // The whole list is compared, so an extra, a missing and a swapped load all fail.
    EXPECT_EQ(Build(), golden);
    ASSERT_EQ(AnimalManager::V->GetUnitCount(), 3);
    // Unit 0 is the adult, 1 the child and 2 the baby; the G references checked below follow the
    // same order.
    const float scales[] = {1.0f, 0.5f, 0.3f};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(AnimalManager::V->GetUnitObj(i)->localScale(), engine::Vec3(scales[i])) << i;
    EXPECT_EQ(G::main_animal.get(), AnimalManager::V->GetUnitObj(0));
    EXPECT_EQ(G::child_animal.get(), AnimalManager::V->GetUnitObj(1));
    EXPECT_EQ(G::baby_animal.get(), AnimalManager::V->GetUnitObj(2));
    // These four are published as well, although the manager counts three units.
    EXPECT_TRUE(G::event_animal && G::child_event_animal && G::baby_event_animal && G::spouse_animal);
    EXPECT_EQ(MainTex(G::main_animal.get()), "ham_gold-a");
    // A fresh build carries the fur material even though the saved quality is q1; the change to
    // "ham_gold_lowtex" comes with SetQuality(), which Build() does not call.
    EXPECT_EQ(BodyMaterial(G::main_animal.get()), "ham_gold_fur");
    EXPECT_EQ(BodyMaterial(G::main_animal.get(), "ham_gold_eye_R"), "ham_gold_eye");
    EXPECT_EQ(MainTex(G::baby_animal.get(), "ham_gold_baby_body"), "ham_gold-baby");
    auto* anim = G::main_animal->GetComponentInChildren<engine::Animation>(true);
    ASSERT_TRUE(anim);
    EXPECT_TRUE(anim->alwaysAnimate);
    EXPECT_GT(anim->GetClipCount(), 0);

    pp().set_animal_type(AnimalType::JUNGARIAN);
    pp().set_ham_type(HAMSTERTYPE::DJAN_NORMAL);
    std::vector<std::string> jan = {"jan/model/ham_jungarian.fbx", "jan/texture/ham_jangarian-fur.tga",
                                    "jan/texture/ham_jungarian-a.png"};
    // The jungarian uses the golden animation sets, and further down the golden baby fur too.
    for (const auto& s : ClipSets(n, m)) jan.push_back(s);
    for (const char* p : {"jan/model/ham_jungarian.fbx", "jan/model/ham_jungarian_baby.fbx",
                          "jan/texture/ham_jungarian-baby.png", "ham_gold_texture/ham_gold_baby-fur.tga"})
        jan.push_back(p);
    EXPECT_EQ(Build(), jan);
    // The child is made from the adult's model file, which is why that path is expected twice and
    // the names are equal; the scale of 0.5 makes it smaller.
    EXPECT_EQ(AnimalManager::V->GetUnitObj(1)->name(), AnimalManager::V->GetUnitObj(0)->name());
    EXPECT_EQ(AnimalManager::V->GetUnitObj(1)->localScale(), engine::Vec3(0.5f));
    EXPECT_EQ(MainTex(G::main_animal.get()), "ham_jungarian-a");
}

TEST_F(Builder, ABuildAlwaysRebuildsAndADestroyWithoutUnitsAnswersAtOnce) {
    Build();
    // A Ref turns false once its node is destroyed. A raw pointer could not tell, since a new unit
    // may get the old address.
    engine::Ref<engine::Node> old(AnimalManager::V->GetUnitObj(0));
    // The request is for 1 while 3 units stand, so the units are replaced. A request for 3 would
    // match the count and keep them, which the touch test makes use of.
    Build();
    EXPECT_EQ(AnimalManager::V->GetUnitCount(), 3);
    EXPECT_FALSE(old);
    EXPECT_NE(AnimalManager::V->GetUnitObj(0), nullptr);
    // Zero asks for the units to be destroyed: nothing is loaded, so the path list stays empty,
    // and the event and spouse units go as well.
    EXPECT_TRUE(Build(0).empty());
    EXPECT_EQ(AnimalManager::V->GetUnitCount(), 0);
    EXPECT_FALSE(G::event_animal);
    EXPECT_FALSE(G::spouse_animal);
    // Written out instead of calling Build(0), whose limit of 600 frames would hide a slow answer.
    bool done = false;
    ModelCreateControl::V->num_of_instance = 0;
    ModelCreateControl::V->m_requestClone = [&] { done = true; };
    Step(6);  // back to waiting, then wait, check, no instance, answer
    EXPECT_TRUE(done);
}

TEST_F(Builder, ASavedBreedOfTheOtherAnimalIsRepairedOnceAndAnUnknownSkinShowsMink) {
    pp().set_animal_type(AnimalType::JUNGARIAN);
    // A breed that does not belong to the jungarian. The repair puts the default breed in its
    // place and clears the skin.
    pp().set_ham_type(HAMSTERTYPE::KINKUMA);
    pp().set_ham_skin("ag_calico");
    // A known starting sum: 100 plus the 5000 that come with the repair makes the 5100 expected
    // below.
    pp().set_coin(100);
    Build();
    EXPECT_EQ(pp().ham_type(), HAMSTERTYPE::DJAN_NORMAL);
    EXPECT_EQ(pp().ham_skin(), "");
    EXPECT_EQ(pp().coin(), 5100);
    EXPECT_TRUE(G::error_hamtype_skin1);
    // Now the saved breed fits, so this build lowers the flag and the coins stay at 5100.
    Build();
    EXPECT_FALSE(G::error_hamtype_skin1);
    EXPECT_EQ(pp().coin(), 5100);

    pp().set_animal_type(AnimalType::HAMSTER);
    // With the breed at NONE the skin name decides the texture. An unlisted name falls back to
    // "ham_gold-f" and does not count as a wrong breed, so the flag stays down.
    pp().set_ham_type(HAMSTERTYPE::NONE);
    pp().set_ham_skin("ag_calic");  // part of a listed name only
    const auto paths = Build();
    EXPECT_NE(std::find(paths.begin(), paths.end(), "ham_gold_texture/ham_gold-f.png"), paths.end());
    EXPECT_EQ(MainTex(G::main_animal.get()), "ham_gold-f");
    EXPECT_FALSE(G::error_hamtype_skin1);
}

TEST_F(Builder, ADownloadedSkinDressesTheAdultAndAChildOfTheOtherTypeGetsAFittingSkin) {
    pp().set_ham_type(HAMSTERTYPE::NONE);
    pp().set_ham_skin("bk_mask");
    Build();
    EXPECT_EQ(MainTex(G::main_animal.get()), "bk_mask");
    EXPECT_EQ(MainTex(G::child_animal.get()), "bk_mask");  // no baby skin: the adult's

    pp().set_ham_type(HAMSTERTYPE::GOLDEN);
    pp().set_cur_koham_form(KohamForm::child);
    // A jungarian skin saved for the child of a golden hamster does not fit, so the build chooses
    // another and writes it back to the saved values. Which one is left open: the test asks that
    // it is an allowed skin and that the child wears it.
    pp().set_cur_koham_skin("ham_jungarian-c2_diffuse");
    Build();
    const auto allowed = SkinUtil::GetAllKouhaiSkins();
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), pp().cur_koham_skin()), allowed.end());
    EXPECT_EQ(MainTex(G::child_animal.get()), pp().cur_koham_skin());
    EXPECT_EQ(MainTex(G::main_animal.get()), "ham_gold-a");
}

TEST_F(Builder, TheSexShapeFollowsTheAnimalAndTheSex) {
    struct Case {
        AnimalType type;
        HAMSTERTYPE breed;
        Sex sex;
        float adult;
        std::optional<float> child;  // none: the template's own
    };
    const std::vector<Case> cases = {{AnimalType::HAMSTER, HAMSTERTYPE::GOLDEN, Sex::MALE, 15.0f, std::nullopt},
                                     {AnimalType::HAMSTER, HAMSTERTYPE::GOLDEN, Sex::FEMALE, 100.0f, std::nullopt},
                                     {AnimalType::JUNGARIAN, HAMSTERTYPE::DJAN_NORMAL, Sex::MALE, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + static_cast<int>(c.sex));
        pp().set_animal_type(c.type);
        pp().set_ham_type(c.breed);
        G::set_hamster_gender(c.sex);
        Build();
        EXPECT_EQ(Blend(G::main_animal.get()), c.adult);
        // The event units are checked beside the ordinary ones, because the shape has to reach
        // them too.
        EXPECT_EQ(Blend(G::event_animal.get()), c.adult);
        if (c.child) {
            EXPECT_EQ(Blend(G::child_animal.get()), *c.child);
            EXPECT_EQ(Blend(G::child_event_animal.get()), *c.child);
        }
    }
    // The golden child keeps its template's weight.
    pp().set_animal_type(AnimalType::HAMSTER);
    pp().set_ham_type(HAMSTERTYPE::GOLDEN);
    Build();
    G::set_hamster_gender(Sex::MALE);
    Build();
    // The template's weight is taken from a male build rather than written down as a number. The
    // female build after it moves the adult to 100 and must leave the child at this value.
    const float templateWeight = Blend(G::child_animal.get());
    G::set_hamster_gender(Sex::FEMALE);
    Build();
    EXPECT_EQ(Blend(G::child_animal.get()), templateWeight);
    EXPECT_EQ(Blend(G::main_animal.get()), 100.0f);
}

TEST_F(Builder, TheQualityPicksTheMaterialSetAndTheEngineLevel) {
    // One build serves all four cases, since SetQuality() exchanges the materials on the standing
    // units.
    Build();
    struct Case {
        GraphicQuality q;
        bool fur;
        const char* level;
    };
    // Two switches in one value: fur starts at q3, while the engine level alternates, so q3 means
    // fur at "Low" and q2 means no fur at "High".
    const std::vector<Case> cases = {{GraphicQuality::q1, false, "Low"},
                                     {GraphicQuality::q2, false, "High"},
                                     {GraphicQuality::q3, true, "Low"},
                                     {GraphicQuality::q4, true, "High"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.q));
        pp().set_graphicquality(c.q);
        create->SetQuality();
        EXPECT_EQ(create->GetSpecMat(), c.fur);
        const auto& levels = engine::QualitySettings::levels();
        // The level is an index into the table; comparing names keeps the test independent of the
        // table's order.
        EXPECT_EQ(levels[static_cast<size_t>(engine::QualitySettings::Get().GetQualityLevel())].name, c.level);
        EXPECT_EQ(BodyMaterial(G::main_animal.get()),
                  c.fur ? "ham_gold_fur" : "ham_gold_lowtex");
        EXPECT_EQ(BodyMaterial(G::child_animal.get()),
                  c.fur ? "ham_gold_fur_child" : "ham_gold_lowtex_child");
        EXPECT_EQ(BodyMaterial(G::baby_animal.get(), "ham_gold_baby_body"),
                  c.fur ? "ham_gold_fur_baby" : "ham_gold_lowtex_baby");
        // The spouse is left out of the exchange and keeps its fur at q1 and q2 as well.
        EXPECT_EQ(BodyMaterial(G::spouse_animal.get()), "ham_gold_fur");
        EXPECT_EQ(MainTex(G::main_animal.get()), "ham_gold-a");  // the slot's texture goes along
    }
}

TEST_F(Builder, AtHighQualityOnlyShownUnitsAskForHighResolutionTexturesAndTheAnswerWaitsForThem) {
    // Both adult lines are listed with packages, so an empty result for the adult cannot be put
    // down to a missing line.
    RemoteSkin::m_lines->insert(RemoteSkin::m_lines->end(), kHdLines.begin(), kHdLines.end());
    RemoteSkin::m_lines->push_back("skin/standard/hd_ham_gold-baby.png");  // listed, no package
    pp().set_cur_koham_form(KohamForm::baby);  // the baby is shown when published
    struct Case {
        GraphicQuality q;
        std::vector<std::string> taken;
    };
    const std::vector<Case> cases = {{GraphicQuality::q1, {}},
                                     {GraphicQuality::q2, {}},
                                     {GraphicQuality::q3, {"hd_ham_gold-baby"}},
                                     {GraphicQuality::q4, {"hd_ham_gold-baby"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.q));
        pp().set_graphicquality(c.q);
        Build();
        // The inactive adult asked for nothing though its "hd_" line exists.
        EXPECT_EQ(hdTaken, c.taken);
        // The baby's request fails at q3 and q4, yet it too has to leave the queue before the
        // builder answers.
        EXPECT_TRUE(queueEmptyAtAnswer);
        EXPECT_EQ(MainTex(G::main_animal.get()), "ham_gold-a");
        EXPECT_EQ(MainTex(G::baby_animal.get(), "ham_gold_baby_body"), "ham_gold-baby");  // its fetch failed
    }
}

TEST_F(Builder, HipsAndHeadGetSphereCollidersAndATouchDelaysTheBuildBy16Frames) {
    Build();
    for (engine::Node* o : {G::main_animal.get(), G::child_animal.get()})
        for (const char* joint : {"joint_Hips", "joint_Head"}) {
            engine::Node* n = HierarchyUtility::FindGameObject(o, joint);
            ASSERT_TRUE(n) << joint;
            EXPECT_TRUE(n->GetComponent<engine::SphereCollider>()) << joint;
        }

    // Frames a zero request takes without touch, then with a touch beginning in its first frame.
    auto framesFor = [&](bool touch) {
        Step(3);  // the machine is back waiting
        bool done = false;
        ModelCreateControl::V->num_of_instance = 3;  // equal count: keeps the units
        ModelCreateControl::V->m_requestClone = [&] { done = true; };
        // The touch begins before the first counted step and is lifted only after the answer, so
        // the finger is down for the whole count.
        if (touch) engine::Input::Get().BeginTouch(1, engine::Vec2(10.0f));
        int frames = 0;
        while (!done && frames < 100) {
            Step();
            ++frames;
        }
        if (touch) {
            engine::Input::Get().EndTouch(1);
            Step(2);
        }
        return frames;
    };
    const int plain = framesFor(false);
    // Compared with the plain count, so the test does not depend on how many frames the machine
    // itself needs.
    EXPECT_EQ(framesFor(true), plain + 16);
    // A touch that is only held pauses nothing.
    engine::Input::Get().BeginTouch(2, engine::Vec2(20.0f));
    // Twenty frames are more than the pause of 16 that the beginning touch causes, so the count
    // below meets a finger that is merely held.
    Step(20);
    EXPECT_EQ(framesFor(false), plain);
    engine::Input::Get().EndTouch(2);
}

namespace {

// The built adult seen by a camera in front of it, as a player would see it in the cage.
class BuilderPictures : public Builder {
protected:
    void SetUp() override {
        Builder::SetUp();
        // A fixed size keeps the picture and the pixel picked from it the same from run to run.
        engine::Screen::SetSize(640, 480);
        engine::Node* n = engine::Node::Create("Main Camera");
        // In front of the adult, which Shoot() puts at the origin: the camera stands at z 2.4, is
        // turned by 180 degrees to look back at it and is tilted 12 degrees down.
        n->SetPosition(engine::Vec3(-0.25f, 1.0f, 2.4f));
        n->SetLocalEulerAngles(engine::Vec3(12.0f, 180.0f, 0.0f));
        cam = n->AddComponent<engine::Camera>();
        cam->clearFlags = engine::CameraClearFlags::SolidColor;
        cam->backgroundColor = engine::Vec4(0.18f, 0.2f, 0.26f, 1.0f);
    }
    void TearDown() override {
        Builder::TearDown();
        engine::Screen::Reset();
    }
    // Shows the adult, saves the picture and gives the colour where its back is.
    engine::Color32 Shoot(const std::string& file) {
        engine::Node* adult = G::main_animal.get();
        EXPECT_TRUE(adult);
        if (!adult) return {};
        // A build can leave the adult inactive, and then it would not be in the picture.
        adult->SetActive(true);
        adult->SetPosition(engine::Vec3(0.0f, 0.0f, 0.0f));
        adult->SetLocalEulerAngles(engine::Vec3(0.0f, 30.0f, 0.0f));
        Step(2);
        const std::string dir = std::string(HAMSTER_BUILD_DIR) + "/pictures/models";
        std::filesystem::create_directories(dir);
        std::string error;
        EXPECT_TRUE(engine::ScreenRenderer::Get().SaveScreenshot(dir + "/" + file, error)) << error;
        auto shot = engine::ScreenRenderer::Get().ReadScreen();
        // The middle of the back: a third of a unit up on the packaged adult.
        const engine::Vec3 s = cam->WorldToScreenPoint(adult->position() + engine::Vec3(0.0f, 0.33f, 0.0f));
        // Without a picture the result is a default colour, so the caller's comparison decides and
        // nothing is dereferenced.
        return shot ? shot->GetPixel32(static_cast<int>(s.x), static_cast<int>(s.y)) : engine::Color32{};
    }
    // The sum over red, green and blue with alpha left out: 0 for equal colours, 765 for black
    // against white.
    static int Difference(engine::Color32 a, engine::Color32 b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
    engine::Camera* cam = nullptr;
};

}  // namespace

TEST_F(BuilderPictures, TheAdultShowsItsBreedItsDownloadedSkinAndTheSharperTextureAtHighQuality) {
    // The camera's clear colour in bytes: 0.18, 0.2 and 0.26 times 255 round to 46, 51 and 66.
    const engine::Color32 background{46, 51, 66, 255};
    Build();
    const engine::Color32 golden = Shoot("adult_golden.png");
    EXPECT_GT(golden.r, golden.b + 40) << "the golden coat is orange";

    pp().set_ham_type(HAMSTERTYPE::PANDA);
    Build();
    const engine::Color32 panda = Shoot("adult_panda.png");
    EXPECT_GT(Difference(panda, golden), 40);

    pp().set_ham_type(HAMSTERTYPE::NONE);
    pp().set_ham_skin("bk_mask");
    Build();
    EXPECT_EQ(MainTex(G::main_animal.get()), "bk_mask");
    const engine::Color32 skin = Shoot("adult_skin_bk_mask.png");
    // Shows only that the pixel lies on the model and not behind it; the colour of this skin is
    // not laid down.
    EXPECT_FALSE(skin == background);

    // At q3 the shown adult's "hd_" texture is swapped in, as the builder's upgrade asks for it.
    RemoteSkin::m_lines->insert(RemoteSkin::m_lines->end(), kHdLines.begin(), kHdLines.end());
    pp().set_ham_type(HAMSTERTYPE::GOLDEN);
    pp().set_ham_skin("");
    pp().set_graphicquality(GraphicQuality::q3);
    Build();
    create->SetQuality();
    G::main_animal->SetActive(true);
    // The name is read off the body, so "ham_gold-a" becomes "hd_ham_gold-a", one of the lines
    // added above; a name without a line would not be queued.
    RemoteSkin::Request_HDTexture("hd_" + MainTex(G::main_animal.get()), {G::main_animal.get()});
    for (int i = 0; i < 200 && !late->ReqDone(); ++i) Step();
    EXPECT_EQ(MainTex(G::main_animal.get()), "hd_ham_gold-a");
    const engine::Color32 hd = Shoot("adult_golden_q3_hd.png");
    // Finer detail may shift the pixel a little, so a summed difference below 60 still passes as
    // the same coat.
    EXPECT_LT(Difference(hd, golden), 60) << "the same coat, sharper";
}

TEST_F(Builder, TheDebugPreviewPutsADownloadedSkinOnEveryUnitOrReportsThePath) {
    Build();
    // The change runs as a routine, so it needs a host component and frames to finish; its outcome
    // is left in m_tex and m_err.
    G::mono->StartRoutine(RemoteSkin::ChangeMainAnimalTexture("bk_mask"));
    Step(30);
    EXPECT_EQ(RemoteSkin::m_err, std::nullopt);
    ASSERT_TRUE(RemoteSkin::m_tex);
    EXPECT_EQ(RemoteSkin::m_tex->name, "bk_mask");
    for (engine::Node* o : {G::main_animal.get(), G::child_animal.get()}) EXPECT_EQ(MainTex(o), "bk_mask");

    G::mono->StartRoutine(RemoteSkin::ChangeMainAnimalTexture("bk_mas"));  // no such skin
    Step(30);
    EXPECT_EQ(RemoteSkin::m_err, std::optional<std::string>("Error to download "));
    // The failed run clears the texture of the good one before it, while the units keep the skin
    // they wear.
    EXPECT_FALSE(RemoteSkin::m_tex);
    EXPECT_EQ(MainTex(G::main_animal.get()), "bk_mask");
}
