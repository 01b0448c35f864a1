/*
 * Covers how shaders are found and parsed, how a material draws its values from its shader, and
 * how renderers share or copy materials. A shader supplies property defaults and a render queue; a
 * material lays its own values over them; a renderer holds shared materials until someone reads
 * materials() or material(), and then switches to private copies. Many checks compare pointers,
 * because whether two holders have the same object decides who sees a change.
 */
#include <memory>
#include <string>

#include "engine/Material.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Shader.h"
#include "engine/Texture.h"
#include "tests/support/TestWorld.h"

using Materials = TestWorld;

TEST_F(Materials, PackagedShadersAreFoundByPathOnceAndBuiltInsByName) {
    auto fade = engine::Shader::Find("FadeM/shaders/UI-Fade-Alpha");
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->name(), "FadeM/shaders/UI-Fade-Alpha");
    EXPECT_EQ(fade->program(), "fade_mask");
    EXPECT_EQ(fade->blend(), engine::BlendMode::Alpha);
    EXPECT_TRUE(fade->HasProperty("_MaskTex"));
    EXPECT_TRUE(fade->HasProperty("_Range"));
    // The same pointer comes back, so the shader is parsed once and then shared.
    EXPECT_EQ(engine::Shader::Find("FadeM/shaders/UI-Fade-Alpha"), fade);

    auto simple = engine::Shader::Find("Shaders/MLSimpleColor");
    ASSERT_NE(simple, nullptr);
    EXPECT_EQ(simple->program(), "unlit_color");
    ASSERT_TRUE(simple->GetProperty("_Color"));
    EXPECT_EQ(simple->GetProperty("_Color")->defaultValue, engine::Vec4(1));

    auto diffuse = engine::Shader::Find("Diffuse");
    ASSERT_NE(diffuse, nullptr);
    EXPECT_EQ(diffuse->program(), "diffuse");
    EXPECT_EQ(engine::Shader::Find("No/Such/Shader"), nullptr);
    EXPECT_EQ(engine::Shader::Find(""), nullptr);
}

// Bad input costs only its own line. "soon" is no number, so the queue stays at 2000; "wobble" is
// no type, so _A is not declared; the second _B replaces the first, leaving one property with the
// value 2.
TEST_F(Materials, ShaderTextSkipsWhatItCannotRead) {
    auto s = engine::Shader::Parse("t",
                                   "# comment\n"
                                   "queue = soon\n"
                                   "nonsense line\n"
                                   "property = _A wobble 1\n"
                                   "property = _B float 0.5\n"
                                   "property = _B float 2\n"
                                   "cull = off\nzwrite = off\nblend = additive\n");
    EXPECT_EQ(s->renderQueue(), 2000);
    EXPECT_FALSE(s->HasProperty("_A"));
    ASSERT_EQ(s->properties().size(), 1u);
    EXPECT_EQ(s->GetProperty("_B")->defaultValue.x, 2.0f);
    EXPECT_EQ(s->cull(), engine::CullMode::Off);
    EXPECT_FALSE(s->zwrite());
    EXPECT_EQ(s->blend(), engine::BlendMode::Additive);
}

TEST_F(Materials, NewMaterialTakesDefaultsAndKeepsValuesAcrossShaderChanges) {
    engine::Material m(engine::Shader::Find("FadeM/shaders/UI-Fade-Alpha"));
    EXPECT_EQ(m.GetFloat("_Range"), 1.0f);
    EXPECT_EQ(m.GetColor("_Color"), engine::Vec4(1));
    // A declared texture with nothing assigned reads as null, so HasProperty is the way to tell it
    // from an undeclared one.
    EXPECT_EQ(m.GetTexture("_MaskTex"), nullptr);
    EXPECT_TRUE(m.HasProperty("_MaskTex"));
    EXPECT_FALSE(m.HasProperty("_FurTex"));
    // Until SetRenderQueue is called the queue follows the shader: 4000 here, 2000 once the shader
    // is Diffuse. After the call the material's own 2450 wins.
    EXPECT_EQ(m.renderQueue(), 4000);

    m.SetFloat("_Range", 0.25f);
    // No shader declared _Extra; setting a value is enough to make HasProperty true, and the value
    // outlives the shader change below.
    m.SetFloat("_Extra", 3);
    m.SetShader(engine::Shader::Find("Diffuse"));
    EXPECT_EQ(m.GetFloat("_Range"), 0.25f);
    EXPECT_TRUE(m.HasProperty("_Extra"));
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    EXPECT_EQ(m.renderQueue(), 2000);
    m.SetRenderQueue(2450);
    EXPECT_EQ(m.renderQueue(), 2450);
    // An unknown name reads as zero rather than throwing.
    EXPECT_EQ(m.GetColor("_Nothing"), engine::Vec4(0));
    EXPECT_EQ(m.GetFloat("_Nothing"), 0.0f);

    auto tex = engine::Texture::Solid({10, 20, 30, 255});
    m.SetMainTexture(tex);
    EXPECT_EQ(m.mainTexture(), tex);
    // The copy has its own values but points at the same texture, so recolouring it leaves the
    // source white.
    engine::Material copy(m);
    EXPECT_EQ(copy.mainTexture(), tex);
    copy.SetColor(engine::Vec4(0, 1, 0, 1));
    EXPECT_EQ(m.color(), engine::Vec4(1));
}

TEST_F(Materials, RendererCopiesItsSharedMaterialsOnceOnFirstRead) {
    auto shared = std::make_shared<engine::Material>(engine::Shader::Find("Diffuse"));
    shared->name = "pg_floor";
    auto* a = engine::Node::Create("a")->AddComponent<engine::MeshRenderer>();
    auto* b = engine::Node::Create("b")->AddComponent<engine::MeshRenderer>();
    // An empty slot is kept, so material indices still line up; below it is copied as null.
    a->SetSharedMaterials({shared, nullptr});
    b->SetSharedMaterial(shared);

    EXPECT_FALSE(a->hasInstancedMaterials());
    // This first read makes the copies. After it a draws with its own materials, and painting one
    // red cannot reach b, which still holds the shared one.
    const auto own = a->materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], shared);
    EXPECT_EQ(own[0]->name, "pg_floor (Instance)");
    EXPECT_EQ(own[1], nullptr);
    EXPECT_EQ(a->materials()[0], own[0]);        // made once
    EXPECT_EQ(a->sharedMaterials()[0], own[0]);  // the copies are what it draws from now on
    own[0]->SetColor(engine::Vec4(1, 0, 0, 1));
    EXPECT_EQ(b->sharedMaterial()->color(), engine::Vec4(1));

    // Assigning a shared material drops the private copies and goes back to sharing.
    a->SetSharedMaterial(shared);
    EXPECT_EQ(a->sharedMaterial(), shared);
    EXPECT_FALSE(a->hasInstancedMaterials());
    auto mine = std::make_shared<engine::Material>();
    // A material given this way is used as it is, with no copy made on the next read.
    b->SetMaterial(mine);
    EXPECT_EQ(b->material(), mine);
    EXPECT_EQ(b->sharedMaterials().size(), 1u);
}

// Instantiate hands the clone the same material object rather than a duplicate; the clone makes
// its own copy when material() is first read.
TEST_F(Materials, ClonedRendererSharesMaterialsAndCopiesAfresh) {
    auto shared = std::make_shared<engine::Material>();
    shared->name = "m";
    auto* r = engine::Node::Create("r")->AddComponent<engine::MeshRenderer>();
    r->SetSharedMaterial(shared);
    r->sortingOrder = 7;
    engine::Node* copy = engine::Node::Instantiate(r->node());
    auto* cr = copy->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(cr, nullptr);
    EXPECT_EQ(cr->sharedMaterial(), shared);
    EXPECT_EQ(cr->sortingOrder, 7);
    EXPECT_NE(cr->material(), shared);
}
