// Packaged materials: their text form, and one shared object per resource path.
#include <gtest/gtest.h>

#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/Texture.h"
#include "tests/support/TestWorld.h"

// The cache behind Material::Find outlives a single test, so it is emptied on both sides of each
// one. Otherwise a texture set on a shared material here would still be there for the next test
// that finds the same path.
class MaterialFile : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Material::ClearCache();
    }
    void TearDown() override {
        engine::Material::ClearCache();
        TestWorld::TearDown();
    }
};

// Lines that cannot be read and keys that are not known are skipped, and the rest of the text
// still counts.
TEST_F(MaterialFile, TextGivesShaderColoursFloatsTexturesAndQueue) {
    auto m = engine::Material::Parse("water_a-wt",
                                     "# a comment\nshader = Unlit/Transparent\ncolor = _Color 0.5 0.25 1 0.75\nfloat = _Range 0.3\n"
                                     "texture = _MainTex\ntexture = _MaskTex FadeM/masks/all\nqueue = 3100\nnonsense line\nunknown = 1\n");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name, "water_a-wt");
    ASSERT_NE(m->shader(), nullptr);
    EXPECT_EQ(m->shader()->name(), "Unlit/Transparent");
    EXPECT_EQ(m->color(), engine::Vec4(0.5f, 0.25f, 1.0f, 0.75f));
    EXPECT_FLOAT_EQ(m->GetFloat("_Range"), 0.3f);
    EXPECT_TRUE(m->HasProperty("_MainTex"));
    // A texture line with no path declares the property but leaves it empty, so HasProperty is
    // true while the texture is null. _MaskTex names a path and gets a texture.
    EXPECT_EQ(m->mainTexture(), nullptr);
    EXPECT_NE(m->GetTexture("_MaskTex"), nullptr);
    EXPECT_EQ(m->renderQueue(), 3100);
}

TEST_F(MaterialFile, FindGivesTheSameObjectForAPathAndNoneForAMissingOne) {
    auto a = engine::Material::Find("ham_gold_material/ham_gold_fur");
    ASSERT_NE(a, nullptr);
    // The name is the last part of the path, without its folders.
    EXPECT_EQ(a->name, "ham_gold_fur");
    EXPECT_TRUE(a->HasProperty("_FurTex"));
    EXPECT_EQ(engine::Material::Find("ham_gold_material/ham_gold_fur"), a);
    EXPECT_EQ(engine::Material::Find("Cage/v003/pg_material/no_such_material"), nullptr);
    // A path that climbs out of the resource root gives null, just like a missing one.
    EXPECT_EQ(engine::Material::Find("../outside"), nullptr);
    // A texture set on the shared object shows to every holder.
    a->SetMainTexture(engine::Texture::Solid(engine::Color32{1, 2, 3, 255}));
    EXPECT_NE(engine::Material::Find("ham_gold_material/ham_gold_fur")->mainTexture(), nullptr);
}
