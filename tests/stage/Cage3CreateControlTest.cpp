/*
 * Exercises the cage builder, which loads a shell and five pieces of furniture, mounts them and
 * publishes the result through G::cage_obj. A case sets the animal type, cage id or quality, sends
 * a request through a flag and a callback, and steps frames until the answer. It then inspects the
 * node tree, the opened packages and the log. A cage that is still held is published again instead
 * of being rebuilt, so cases that need several builds send a destroy request in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Renderer.h"
#include "tests/stage/StageWorld.h"
#include "util/HierarchyUtility.h"

namespace {

class CageBuild : public StageWorld {
protected:
    void SetUp() override {
        StageWorld::SetUp();
        Step(4);
        ASSERT_EQ(Cage3CreateControl::V, cage);
    }
    // One request to the builder, stepped until it answers; false when it never does.
    bool Request(bool destroy, int maxFrames = 900) {
        bool done = false;
        // The flag is written before the callback, with no frame between them, so the builder sees
        // both as one request.
        cage->m_reqDestroy = destroy;
        cage->m_request = [&] { done = true; };
        return RunUntil(done, maxFrames);
    }
    // The packages opened for the cage (the material textures left out).
    std::vector<std::string> PieceLoads() const {
        // The order of opening is kept, because the load-order case compares the paths position by
        // position.
        std::vector<std::string> out;
        for (const auto& p : opened)
            if (p.find("texture/") == std::string::npos || p.rfind("jan/texture_house/", 0) == 0) out.push_back(p);
        return out;
    }
    static engine::Node* Find(engine::Node* under, const std::string& name) {
        return under ? HierarchyUtility::FindGameObject(under, name) : nullptr;
    }
    static std::vector<engine::Renderer*> RenderersOf(engine::Node* n) {
        // The argument true includes renderers on inactive nodes. It is needed because the cage is
        // published inactive and its dish starts hidden.
        return n->GetComponentsInChildren<engine::Renderer>(true);
    }
    static const char* const kMounts[5];
};

const char* const CageBuild::kMounts[5] = {"obj_house", "obj_wheel", "obj_sandpit", "obj_water", "obj_dish"};

// The second animal type takes its house and water from other folders and loads a house texture
// right after the house model, giving seven paths instead of six. Wheel, sandpit and dish come
// from the common folder for both types.
TEST_F(CageBuild, LoadsThePiecesInOrderForEachAnimalType) {
    struct Case {
        AnimalType type;
        CageID id;
        std::vector<std::string> paths;
    };
    const std::vector<Case> cases = {
        {AnimalType::HAMSTER, CageID::a,
         {"ham_bg_model/cage_a.fbx", "ham_bg_model/obj_house_a.fbx", "ham_bg_model/obj_wheel_a.fbx",
          "ham_bg_model/obj_water_a.fbx", "ham_bg_model/obj_sandpit_a.fbx", "ham_bg_model/obj_dish_a.fbx"}},
        {AnimalType::JUNGARIAN, CageID::c,
         {"ham_bg_model/cage_c.fbx", "jan/model_house/jobj_house_c.fbx", "jan/texture_house/jhouse_c.png",
          "ham_bg_model/obj_wheel_c.fbx", "jan/model_water/jobj_water_c.fbx", "ham_bg_model/obj_sandpit_c.fbx",
          "ham_bg_model/obj_dish_c.fbx"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paths.front());
        opened.clear();
        pp().set_animal_type(c.type);
        G::set_cage_id(c.id);
        ASSERT_TRUE(Request(false));
        // The piece packages come before any texture package of the material set-up.
        std::vector<std::string> pieces = PieceLoads();
        // Only the leading entries are compared, six or seven depending on the case. If fewer were
        // opened, the short list is kept as it is and the comparison fails.
        pieces.resize(std::min(pieces.size(), c.paths.size()));
        EXPECT_EQ(pieces, c.paths);
        // The cage must go before the next case, or the builder would publish the held one again
        // and load nothing.
        ASSERT_TRUE(Request(true));
        Step();
    }
}

TEST_F(CageBuild, DjungarianPiecesGetTheirMaterialsAndScale) {
    pp().set_animal_type(AnimalType::JUNGARIAN);
    G::set_cage_id(CageID::c);
    ASSERT_TRUE(Request(false));
    Step(300);  // the material set-up runs on after the answer
    engine::Node* shell = G::cage_obj.get();
    ASSERT_TRUE(shell);
    const std::pair<const char*, const char*> waters[] = {{"water_c1", "water_c-wt"}, {"water_c2", "water_c-pla"},
                                                          {"water_c3", "water_c-met"}};
    for (const auto& [node, mat] : waters) {
        SCOPED_TRACE(node);
        engine::Node* n = Find(shell, node);
        ASSERT_TRUE(n);
        auto* r = n->GetComponent<engine::Renderer>();
        ASSERT_TRUE(r);
        // Comparing pointers checks that the renderer uses the very material registered under this
        // path, not a copy that looks the same.
        EXPECT_EQ(r->sharedMaterial(), engine::Material::Find(std::string("Cage/v003/pg_material/") + mat));
        EXPECT_TRUE(r->sharedMaterial()->mainTexture());
    }
    // These nodes carry the letter a in their names even though cage c is built here.
    for (const char* name : {"bg_a_wall", "bg_a_floor"}) {
        engine::Node* n = Find(shell, name);
        ASSERT_TRUE(n) << name;
        EXPECT_EQ(n->localScale(), engine::Vec3(2.0f)) << name;
    }
    auto* houseRenderer = Find(shell, "obj_house")->GetComponentInChildren<engine::MeshRenderer>(true);
    ASSERT_TRUE(houseRenderer);
    ASSERT_TRUE(houseRenderer->sharedMaterial()->mainTexture());
    EXPECT_EQ(houseRenderer->sharedMaterial()->mainTexture()->name, "jhouse_c");
}

// A fresh cage hangs under the stage root but stays inactive, so whoever takes it from G::cage_obj
// has to switch it on. Each mount holds exactly one piece, and the dish alone starts hidden. The
// long fade is requested as well.
TEST_F(CageBuild, AFreshBuildMountsAndPublishes) {
    ASSERT_TRUE(Request(false));
    engine::Node* shell = G::cage_obj.get();
    ASSERT_TRUE(shell);
    EXPECT_EQ(shell->parent(), root);
    EXPECT_FALSE(shell->activeSelf());
    for (const char* mount : kMounts) {
        engine::Node* at = Find(shell, mount);
        ASSERT_TRUE(at) << mount;
        ASSERT_EQ(at->childCount(), 1) << mount;
        EXPECT_EQ(at->GetChild(0)->activeSelf(), std::string(mount) != "obj_dish") << mount;
    }
    EXPECT_FALSE(cage->is_show_dish());
    ASSERT_TRUE(cage->m_roof);
    EXPECT_EQ(cage->m_roof->name(), "house_a2");
    EXPECT_TRUE(cage->is_show_roof());
    EXPECT_TRUE(G::cage_request_longfade);
}

TEST_F(CageBuild, ShadowsChangeOnlyAtTheHighestQuality) {
    for (GraphicQuality q : {GraphicQuality::q3, GraphicQuality::q4}) {
        SCOPED_TRACE(static_cast<int>(q));
        pp().set_graphicquality(q);
        ASSERT_TRUE(Request(false));
        engine::Node* shell = G::cage_obj.get();
        ASSERT_TRUE(shell);
        std::vector<engine::Renderer*> furniture;
        // Furniture hangs inside the shell, so a search from the shell finds both. Collecting the
        // furniture by mount first lets the loop below skip it and count the shell's own
        // renderers.
        for (const char* mount : kMounts)
            for (auto* r : RenderersOf(Find(shell, mount))) furniture.push_back(r);
        ASSERT_FALSE(furniture.empty());
        int shellCasting = 0, shellRenderers = 0;
        for (auto* r : RenderersOf(shell)) {
            if (std::find(furniture.begin(), furniture.end(), r) != furniture.end()) continue;
            ++shellRenderers;
            shellCasting += r->castShadows ? 1 : 0;
        }
        // Without this check the q4 comparison would pass as 0 equal to 0 on a shell that has no
        // renderers.
        ASSERT_GT(shellRenderers, 0);
        // Below q4 the shell keeps its template's settings; at q4 it casts none, the furniture all.
        int templateCasting = 0;
        // An untouched copy of the held template supplies the expected count. It has no furniture
        // mounted, so its renderers correspond to the shell's own.
        engine::Node* fresh = cage->m_cage_p->Instantiate(nullptr);
        for (auto* r : RenderersOf(fresh)) templateCasting += r->castShadows ? 1 : 0;
        engine::Node::Destroy(fresh);
        EXPECT_EQ(shellCasting, q == GraphicQuality::q4 ? 0 : templateCasting);
        if (q == GraphicQuality::q4) {
            for (auto* r : furniture) EXPECT_TRUE(r->castShadows);
        }
        ASSERT_TRUE(Request(true));
        Step();
    }
}

TEST_F(CageBuild, ACreateWhileHeldRepublishesWithoutLoading) {
    ASSERT_TRUE(Request(false));
    engine::Node* shell = G::cage_obj.get();
    // The dish is shown first so that finding it hidden afterwards proves the repeated publishing
    // resets it.
    cage->show_dish(true);
    G::cage_obj = nullptr;
    G::cage_request_longfade = false;
    opened.clear();
    // Ten frames are enough here because nothing has to be loaded, against the default limit of
    // 900 for a real build.
    ASSERT_TRUE(Request(false, 10));
    EXPECT_TRUE(PieceLoads().empty());
    EXPECT_EQ(G::cage_obj.get(), shell);
    EXPECT_FALSE(cage->is_show_dish());
    // The long fade belongs to fresh builds; publishing a held cage again leaves the flag as it
    // was.
    EXPECT_FALSE(G::cage_request_longfade);
}

TEST_F(CageBuild, DestroyAndRebuild) {
    // Without a cage the destroy still answers, a frame later.
    bool done = false;
    cage->m_reqDestroy = true;
    cage->m_request = [&] { done = true; };
    EXPECT_EQ(FramesUntil(done, 10), 3);  // taken up, destroy, answer
    ASSERT_TRUE(Request(false));
    engine::Node* first = G::cage_obj.get();
    ASSERT_TRUE(Request(true));
    // The frame after the answer lets the destruction finish before the root's children are
    // counted.
    Step();
    EXPECT_FALSE(cage->m_save);
    EXPECT_FALSE(cage->is_show_dish());
    EXPECT_FALSE(cage->is_show_roof());
    EXPECT_EQ(root->childCount(), 0);
    G::set_cage_id(CageID::b);
    G::cage_request_longfade = false;
    ASSERT_TRUE(Request(false));
    ASSERT_TRUE(G::cage_obj);
    EXPECT_NE(G::cage_obj.get(), first);
    // rfind with position 0 tests for a prefix, so anything after "cage_b" in the node's name is
    // accepted.
    EXPECT_EQ(G::cage_obj->name().rfind("cage_b", 0), 0u) << G::cage_obj->name();
    EXPECT_TRUE(G::cage_request_longfade);
}

TEST_F(CageBuild, DishAndRoofBeforeAnyBuildDoNothing) {
    cage->show_dish(true);
    cage->show_roof(true);
    EXPECT_FALSE(cage->is_show_dish());
    EXPECT_FALSE(cage->is_show_roof());
    EXPECT_FALSE(cage->m_dish());
}

// When the shell cannot be loaded, an empty node named after the package stands in for it. It has
// no mounts, so the missing mount is logged and the five pieces hang directly under the shell, the
// dish included.
TEST_F(CageBuild, AMissingShellGivesAnEmptyCageWithTheFurniture) {
    missing = {"ham_bg_model/cage_a.fbx"};
    ASSERT_TRUE(Request(false));
    engine::Node* shell = G::cage_obj.get();
    ASSERT_TRUE(shell);
    EXPECT_EQ(shell->name(), "cage_a");
    EXPECT_EQ(shell->parent(), root);
    EXPECT_TRUE(Logged("ham_bg_model/cage_a.fbx"));
    EXPECT_TRUE(Logged("obj_house"));
    EXPECT_EQ(shell->childCount(), 5);
    ASSERT_TRUE(cage->m_dish());
    EXPECT_EQ(cage->m_dish()->parent(), shell);
}

// A piece that fails to load costs only itself: its mount stays empty and the other pieces are
// still mounted.
TEST_F(CageBuild, AMissingPieceIsLeftOut) {
    missing = {"ham_bg_model/obj_wheel_a.fbx"};
    ASSERT_TRUE(Request(false));
    EXPECT_TRUE(Logged("ham_bg_model/obj_wheel_a.fbx"));
    EXPECT_EQ(Find(G::cage_obj.get(), "obj_wheel")->childCount(), 0);
    EXPECT_EQ(Find(G::cage_obj.get(), "obj_house")->childCount(), 1);
}

// Compares build times in frames. A touch that begins during the build adds 16 frames, and holding
// it on adds no more: if the plain build took 40 frames, both touched builds would take 56.
TEST_F(CageBuild, ATouchBeginningDelaysTheBuildSixteenFrames) {
    auto framesWith = [&](int touchAt, bool hold) {
        bool done = false;
        cage->m_reqDestroy = false;
        cage->m_request = [&] { done = true; };
        int frames = 0;
        for (; frames < 900 && !done; ++frames) {
            // The touch begins before the step and, unless held, ends after it, so the builder
            // sees the beginning in exactly one frame. A touchAt of -1 matches no frame and gives
            // the undisturbed time.
            if (frames == touchAt) engine::Input::Get().BeginTouch(0, engine::Vec2(10.0f, 10.0f));
            Step();
            if (frames == touchAt && !hold) engine::Input::Get().EndTouch(0);
        }
        // A held touch is released and one frame stepped, so that it cannot reach into the next
        // measurement.
        engine::Input::Get().EndTouch(0);
        Step();
        EXPECT_TRUE(done);
        return frames;
    };
    auto rebuild = [&](int touchAt, bool hold) {
        const int f = framesWith(touchAt, hold);
        bool d = false;
        // Each measurement ends with a destroy, since a cage still held would make the next build
        // far shorter.
        cage->m_reqDestroy = true;
        cage->m_request = [&] { d = true; };
        RunUntil(d);
        Step(2);
        return f;
    };
    const int plain = rebuild(-1, false);
    EXPECT_EQ(rebuild(5, false), plain + 16);
    EXPECT_EQ(rebuild(5, true), plain + 16);
}

// The extra name replaces the shell only for cage a, and only when it is plain: "winter_2" is
// taken, while names with a space, dots or slashes fall back to the standard shell. For cage b
// even a plain name is ignored.
TEST_F(CageBuild, TheExtraShellOnlyForCageAAndAPlainName) {
    struct Case {
        CageID id;
        std::string extra;
        std::string path;
    };
    const std::vector<Case> cases = {
        {CageID::a, "", "ham_bg_model/cage_a.fbx"},
        {CageID::a, "winter_2", "ham_bg_extra/winter_2.fbx"},
        {CageID::b, "winter_2", "ham_bg_model/cage_b.fbx"},
        {CageID::a, "../../etc/x", "ham_bg_model/cage_a.fbx"},
        {CageID::a, "a b", "ham_bg_model/cage_a.fbx"},
    };
    for (const Case& c : cases) {
        G::set_cage_id(c.id);
        EXPECT_EQ(Cage3CreateControl::CagePathFor(c.extra), c.path) << c.extra;
    }
}

// The letter is accepted only as part of a full template name, with or without the leading j. A
// bare "c" gives 0, and so does a name ending in d, so callers must treat 0 as no letter.
TEST(CageWaterLetter, ComesFromTheTemplateName) {
    EXPECT_EQ(Cage3CreateControl::WaterLetter("jobj_water_c"), 'c');
    EXPECT_EQ(Cage3CreateControl::WaterLetter("obj_water_a"), 'a');
    EXPECT_EQ(Cage3CreateControl::WaterLetter("jobj_water_d"), 0);
    EXPECT_EQ(Cage3CreateControl::WaterLetter("c"), 0);
}

}  // namespace
