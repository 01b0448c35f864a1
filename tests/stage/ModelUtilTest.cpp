/*
 * Runs ModelUtil's material set-up and material change on engine nodes, frame by frame, with
 * texture packages copied into a temporary folder so that a test decides which pictures exist. A
 * test builds renderers whose slots hold named placeholders, lets the set-up routine run on the
 * host, then looks at the renderer's slots, the packaged material's textures, the stored
 * preference and G::material_texs. Materials are found by name in a static cache, so it has to be
 * emptied between set-ups that must not influence each other.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Material.h"
#include "engine/Node.h"
#include "engine/PreferenceStore.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "model/G.h"
#include "stage/ABControl.h"
#include "stage/ModelUtil.h"
#include "tests/stage/PrivatePackages.h"
#include "tests/support/TestWorld.h"
#include "util/EnumUtil.h"

namespace {

class Host : public engine::Component {};

class Materials : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // A packaged material keeps the textures given to it, so one left in the cache by an
        // earlier test could satisfy or spoil the checks of the next.
        engine::Material::ClearCache();
        m_packages = std::make_unique<PrivatePackages>(TempDir("packed"));
        // There is no rain picture of the wall in this list, and the fallback test depends on
        // that. A test that wants another variant has to add its package here.
        for (const char* p :
             {"ham_bg_texture/bg_a_wall.tga", "ham_bg_texture/bg_a_wall-snow.tga", "ham_bg_texture/bg_a_floor.tga",
              "ham_bg_texture/bg_a_wall_normal", "ham_bg_texture/bg_b_wall.tga", "ham_bg_texture/bg_b_wall_normal"})
            m_packages->Copy(p);
        host = engine::Node::Create("Static")->AddComponent<Host>();
        // Code that starts routines through the global and the tests' own StartRoutine calls thus
        // share one component.
        G::mono = engine::Ref<engine::Component>(host);
        ab = engine::Node::Create("app")->AddComponent<ABControl>();
        Step(2);
        ab->m_rqCaheLoadCb = [] {};
        Step();
    }
    void TearDown() override {
        engine::Material::ClearCache();
        TestWorld::TearDown();
        // Released only after the world is down, so no component of the world outlives the
        // packages.
        m_packages.reset();
    }

    // A placeholder as a template carries it: the material's name with a remark, and a texture.
    static std::shared_ptr<engine::Material> Placeholder(const std::string& name, const std::string& texture) {
        auto m = std::make_shared<engine::Material>();
        // "bg_a_wall" becomes "bg_a_wall (Instance)", so the packaged material is found only if
        // the set-up cleans the name first.
        m->name = name + " (Instance)";
        // An empty name leaves the material without a main texture, which is the case where the
        // template offers no suffix.
        if (!texture.empty()) {
            auto t = std::make_shared<engine::Texture>(2, 2);
            t->name = texture;
            m->SetMainTexture(t);
        }
        return m;
    }
    engine::MeshRenderer* Piece(const engine::MaterialList& slots) {
        engine::Node* root = engine::Node::Create("piece");
        // The renderer sits one level below the root because SetUpMaterials passes the parent of
        // the renderer's node to the set-up.
        engine::Node* mesh = engine::Node::Create("mesh", root);
        auto* r = mesh->AddComponent<engine::MeshRenderer>();
        r->SetSharedMaterials(slots);
        return r;
    }
    // Runs the set-up on the renderer's hierarchy until it ends (at most 600 frames).
    void SetUpMaterials(engine::Renderer* r) {
        const engine::RoutineHandle h = host->StartRoutine(
            ModelUtil::Setup_materials_co(r->node()->parent(), ModelUtil::kMaterialFolder, "ham_bg_texture", "", host));
        for (int i = 0; i < 600 && !h.IsDone(); ++i) Step();
        // A failed ASSERT returns from this helper only; the calling test goes on with its own
        // checks.
        ASSERT_TRUE(h.IsDone()) << "the set-up did not end";
    }
    static std::shared_ptr<engine::Material> Packaged(const std::string& name) {
        return engine::Material::Find(std::string(ModelUtil::kMaterialFolder) + "/" + name);
    }
    static std::string TextureOf(const std::shared_ptr<engine::Material>& m, const char* property = "_MainTex") {
        // A missing material and an unset property both give "(none)", so a test that expects
        // "(none)" should also check a texture that is present.
        const auto t = m ? m->GetTexture(property) : nullptr;
        return t ? t->name : "(none)";
    }
    engine::PreferenceStore& prefs() { return engine().prefs(); }

    std::unique_ptr<PrivatePackages> m_packages;
    Host* host = nullptr;
    ABControl* ab = nullptr;
};

}  // namespace

TEST_F(Materials, TheCleanedNameDropsTheRemarkAndTheSuffixComesFromTheTextureName) {
    EXPECT_EQ(ModelUtil::CleanName("bg_a_wall (Instance)"), "bg_a_wall");
    EXPECT_EQ(ModelUtil::CleanName("bg_a_wall"), "bg_a_wall");
    EXPECT_EQ(ModelUtil::CleanName("water_a-wt (Instance) (Instance)"), "water_a-wt");
    EXPECT_EQ(ModelUtil::TemplateSuffix("bg_a_wall-snow"), "snow");
    EXPECT_EQ(ModelUtil::TemplateSuffix("bg_a_wall"), "");
    EXPECT_EQ(ModelUtil::SuffixOf("bg_a_wall", "bg_a_wall"), "");
    EXPECT_EQ(ModelUtil::SuffixOf("bg_a_wall", "bg_a_wall-snow"), "snow");
    // The suffix is taken from the texture name, so the material's own "-wt" does not matter:
    // "obj_a-rain" gives "rain".
    EXPECT_EQ(ModelUtil::SuffixOf("obj_a__x-wt", "obj_a-rain"), "rain");
    // The material's "-wt" is dropped before the path is built, and an empty suffix adds no dash.
    EXPECT_EQ(ModelUtil::GetTexPath("water_a-wt", "", "ham_bg_texture"), "ham_bg_texture/water_a.tga");
    EXPECT_EQ(ModelUtil::GetTexPath("bg_a_wall", "snow", "ham_obj_texture"), "ham_obj_texture/bg_a_wall-snow.tga");
}

TEST_F(Materials, OnAFreshStoreTheTemplatesVariantIsStoredAndLoaded) {
    // Nothing is stored for the wall yet, so the suffix comes from the placeholder's texture:
    // "bg_a_wall-snow" gives "snow".
    engine::MeshRenderer* r = Piece({Placeholder("bg_a_wall", "bg_a_wall-snow")});
    SetUpMaterials(r);
    const auto wall = Packaged("bg_a_wall");
    ASSERT_TRUE(wall);
    ASSERT_EQ(r->sharedMaterials().size(), 1u);
    EXPECT_EQ(r->sharedMaterials()[0], wall) << "the placeholder was not replaced by the packaged material";
    EXPECT_EQ(TextureOf(wall), "bg_a_wall-snow");
    EXPECT_EQ(prefs().GetString("bg_a_wall", "(unset)"), "snow");
    ASSERT_TRUE(G::material_texs.contains("bg_a_wall"));
    EXPECT_EQ(G::material_texs.at("bg_a_wall"), "snow");
    EXPECT_TRUE(ab->cached("ham_bg_texture/bg_a_wall-snow.tga"));
    EXPECT_EQ(TextureOf(wall, "_BumpMap"), "bg_a_wall_normal") << "cage a names a normal map for the wall";
}

TEST_F(Materials, AStoredVariantWhosePackageIsMissingFallsBackToThePlainTexture) {
    // The stored suffix takes precedence over the template's. Although a snow picture is packaged,
    // the missing rain leads to the plain texture and not to snow.
    prefs().SetString("bg_a_wall", "rain");
    engine::MeshRenderer* r = Piece({Placeholder("bg_a_wall", "bg_a_wall-snow")});
    SetUpMaterials(r);
    EXPECT_EQ(TextureOf(Packaged("bg_a_wall")), "bg_a_wall");
    // The default "(unset)" tells an empty suffix that was stored from no entry at all; here the
    // fallback has overwritten "rain" with the empty one.
    EXPECT_EQ(prefs().GetString("bg_a_wall", "(unset)"), "");
    EXPECT_EQ(G::material_texs.at("bg_a_wall"), "");
}

TEST_F(Materials, SlotsWithoutPackagedMaterialOrTextureAreLeftOut) {
    engine::MeshRenderer* r = Piece({Placeholder("bg_a_wall", "bg_a_wall"), Placeholder("no_such_material", "x-y"),
                                     Placeholder("bg_a_floor", "bg_a_floor")});
    SetUpMaterials(r);
    // The remaining slots close up: the floor moves from index 2 to index 1 once the unknown
    // material is dropped.
    ASSERT_EQ(r->sharedMaterials().size(), 2u);
    EXPECT_EQ(r->sharedMaterials()[0], Packaged("bg_a_wall"));
    EXPECT_EQ(r->sharedMaterials()[1], Packaged("bg_a_floor"));

    // A placeholder without texture and without stored suffix is skipped; with no slot left the
    // renderer keeps what it had.
    const auto bare = Placeholder("bg_a_bars", "");
    engine::MeshRenderer* kept = Piece({bare});
    SetUpMaterials(kept);
    ASSERT_EQ(kept->sharedMaterials().size(), 1u);
    EXPECT_EQ(kept->sharedMaterials()[0], bare);
}

TEST_F(Materials, TheNormalMapComesFromTheSectionOfTheCurrentCage) {
    struct Case {
        CageID cage;
        std::string bump;
    };
    for (const Case& c : std::vector<Case>{{CageID::b, "bg_b_wall_normal"}, {CageID::a, "(none)"}}) {
        SCOPED_TRACE(EnumUtil::ToString(c.cage));
        // Both cases use the same wall. Without this, the second would find the material that
        // still carries the normal map from cage b and could not show "(none)".
        engine::Material::ClearCache();
        G::set_cage_id(c.cage);
        engine::MeshRenderer* r = Piece({Placeholder("bg_b_wall", "bg_b_wall")});
        SetUpMaterials(r);
        EXPECT_EQ(TextureOf(Packaged("bg_b_wall")), "bg_b_wall");
        EXPECT_EQ(TextureOf(Packaged("bg_b_wall"), "_BumpMap"), c.bump);
    }
}

TEST_F(Materials, ChangingAMaterialSwitchesEveryUserAndStoresTheSuffix) {
    engine::MeshRenderer* a = Piece({Placeholder("bg_a_wall", "bg_a_wall")});
    engine::MeshRenderer* b = Piece({Placeholder("bg_a_wall", "bg_a_wall")});
    SetUpMaterials(a);
    SetUpMaterials(b);
    // Both renderers hold the same material object, so one texture change reaches them together;
    // the check on b below relies on it.
    ASSERT_EQ(a->sharedMaterials()[0], b->sharedMaterials()[0]);
    EXPECT_EQ(TextureOf(a->sharedMaterials()[0]), "bg_a_wall");

    const engine::RoutineHandle h =
        host->StartRoutine(ModelUtil::Change_material("bg_a_wall", "snow", "ham_bg_texture"));
    for (int i = 0; i < 30 && !h.IsDone(); ++i) Step();
    ASSERT_TRUE(h.IsDone());
    EXPECT_EQ(TextureOf(b->sharedMaterials()[0]), "bg_a_wall-snow");
    EXPECT_EQ(prefs().GetString("bg_a_wall", "(unset)"), "snow");
    EXPECT_EQ(G::material_texs.at("bg_a_wall"), "snow");

    // The suffix in use already: nothing is requested.
    m_packages->Remove("ham_bg_texture/bg_a_wall.tga");
    const engine::RoutineHandle same =
        host->StartRoutine(ModelUtil::Change_material("bg_a_wall", "snow", "ham_bg_texture"));
    // No frame was stepped since the start, so the routine must have run to its end inside
    // StartRoutine.
    EXPECT_TRUE(same.IsDone());
}
