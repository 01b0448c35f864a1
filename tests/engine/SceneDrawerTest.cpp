// The scene drawer between frames: a material's program is resolved once and kept, so every
// change that picks another program (a new shader, a normal map set or taken away, a new
// material in the renderer) must show in the next frame as it would in a fresh context; and a
// skinned caster's shadow bends as its mesh does, whatever bone count the quality level gives.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Primitives.h"
#include "engine/QualitySettings.h"
#include "engine/Screen.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/GlContext.h"
#include "engine/render/MeshCache.h"
#include "engine/render/ProgramLibrary.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/ScreenRenderer.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/SceneKit.h"
#include "tests/support/TestWorld.h"

using engine::Node;
using engine::Vec3;
using engine::Vec4;
using scenekit::C;

namespace {

constexpr int kSize = 120;
const Vec4 kBlack(0.0f, 0.0f, 0.0f, 1.0f);

bool IsRed(engine::Color32 c) { return c.r > 150 && c.g < 60 && c.b < 60; }

bool IsShadowedGray(engine::Color32 c) { return c.r == c.g && c.g == c.b && c.r > 100 && c.r < 175; }

// A normal map whose cells lean the surface left and right, so that it changes the lighting.
std::shared_ptr<engine::Texture> LeaningNormals() {
    return scenekit::Checker(64, 8, C(230, 128, 180), C(26, 128, 180));
}

}  // namespace

class SceneDrawerPrograms : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Screen::SetSize(kSize, kSize);
    }
    void TearDown() override {
        engine::Screen::Reset();
        TestWorld::TearDown();
    }
    std::shared_ptr<engine::Texture> Draw() {
        Step();
        return engine::ScreenRenderer::Get().ReadScreen();
    }
    // The same frame drawn in a new context, where nothing of the last frames is kept.
    std::shared_ptr<engine::Texture> DrawnAnew() {
        engine::ScreenRenderer::Get().LoseContext();
        return Draw();
    }
};

TEST_F(SceneDrawerPrograms, EveryChangeOfAMaterialsProgramShowsInTheNextFrame) {
    scenekit::LookAt(Vec3(0.0f, 0.0f, -5.0f), Vec3(0.0f), kBlack);
    std::shared_ptr<engine::Material> material = scenekit::MaterialOf("Unlit/Color", Vec4(0.8f, 0.6f, 0.2f, 1.0f));
    material->SetMainTexture(scenekit::Checker(64, 16, C(255, 255, 255), C(90, 90, 90)));
    engine::MeshRenderer* quad =
        scenekit::Place("Quad", engine::Primitives::Quad(3.0f, 3.0f), material, Vec3(0.0f), Vec3(0.0f, 25.0f, 0.0f));
    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    const Case cases[] = {
        {"another shader", [&] { material->SetShader(engine::Shader::Find("Diffuse")); }},
        {"a normal map set", [&] { material->SetTexture("_BumpMap", LeaningNormals()); }},
        {"the normal map taken away", [&] { material->SetTexture("_BumpMap", nullptr); }},
        {"an unlit shader again", [&] { material->SetShader(engine::Shader::Find("Unlit/Texture")); }},
        // The old material goes first, so the new one may take its place in memory.
        {"a new material in its place",
         [&] {
             quad->SetSharedMaterial(nullptr);
             material.reset();
             material = scenekit::MaterialOf("Unlit/Color", Vec4(0.1f, 0.3f, 0.9f, 1.0f));
             quad->SetSharedMaterial(material);
         }},
    };
    auto before = Draw();
    ASSERT_TRUE(before);
    for (const Case& c : cases) {
        Draw();  // the program of the material before the change is in use and kept
        c.apply();
        const auto changed = Draw();
        const auto fresh = DrawnAnew();
        ASSERT_TRUE(changed && fresh) << c.change;
        EXPECT_GT(scenekit::DifferingPixels(*before, *changed, 8), 100) << c.change;
        EXPECT_EQ(scenekit::DifferingPixels(*changed, *fresh, 0), 0) << c.change;
        before = changed;
    }
}

// The drawer on its own, so that a quality level can give any bone count.
class SceneDrawerBones : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Screen::SetSize(kSize, kSize);
        std::string error;
        m_gl = engine::GlContext::CreateHeadless(error);
        ASSERT_TRUE(m_gl) << error;
        ASSERT_TRUE(m_gl->MakeCurrent());
        m_gpu = std::make_unique<Gpu>();
        ASSERT_TRUE(m_gpu->frame.Ensure(kSize, kSize));
    }
    void TearDown() override {
        // The GL objects go before their context.
        m_gpu.reset();
        m_gl.reset();
        engine::Screen::Reset();
        TestWorld::TearDown();
    }

    std::vector<engine::Color32> Draw(const engine::Camera& camera, const engine::QualityLevel& quality) {
        glBindFramebuffer(GL_FRAMEBUFFER, m_gpu->frame.id());
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, kSize, kSize);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        std::vector<engine::Renderer*> renderers;
        engine::SceneDrawer::CollectRenderers(renderers);
        m_gpu->scene.Prepare(camera, renderers, quality);
        m_gpu->scene.Draw(camera, engine::PixelRect{0, 0, kSize, kSize}, m_gpu->frame.id(), quality);
        return m_gpu->frame.Read(true);
    }

    struct Gpu {
        engine::ProgramLibrary programs;
        engine::TextureCache textures;
        engine::MeshCache meshes;
        engine::ShadowMap shadows;
        engine::FrameBuffer frame;
        engine::SceneDrawer scene{programs, textures, meshes, shadows};
    };
    std::unique_ptr<engine::GlContext> m_gl;
    std::unique_ptr<Gpu> m_gpu;
};

// A block hangs wholly on its first bone, which lifts it off to the right: at every bone count
// (those out of 1 .. 4 are taken as the nearest) the block and its shadow are drawn where the
// bone puts them, the same picture each time.
TEST_F(SceneDrawerBones, AShadowBendsAsItsMeshAtEveryBoneCount) {
    engine::Camera* camera = scenekit::LookAt(Vec3(0.0f, 6.0f, -3.0f), Vec3(0.0f), kBlack);
    scenekit::Place("Floor", engine::Primitives::Plane(10.0f, 10.0f), scenekit::MaterialOf("Diffuse", Vec4(1.0f)),
                    Vec3(0.0f));
    Node* rig = Node::Create("Rig");
    rig->SetPosition(Vec3(0.0f, 1.5f, 0.0f));
    auto mesh = engine::Primitives::Box(Vec3(1.0f, 3.0f, 1.0f));
    std::vector<std::string> names;
    for (int b = 0; b < 2; ++b) {
        names.push_back("b" + std::to_string(b));
        Node* bone = Node::Create(names.back(), rig);
        mesh->bindposes.push_back(bone->worldToLocalMatrix() * rig->localToWorldMatrix());
    }
    mesh->boneWeights.assign(mesh->vertices.size(), engine::BoneWeight{0, 1, 0, 0, 1.0f, 0.0f, 0.0f, 0.0f});
    auto* skinned = rig->AddComponent<engine::SkinnedMeshRenderer>();
    ASSERT_EQ(skinned->BindBones(rig, names), 0);  // none missing
    skinned->sharedMesh = mesh;
    skinned->SetSharedMaterial(scenekit::MaterialOf("Diffuse", Vec4(1.0f, 0.0f, 0.0f, 1.0f)));

    engine::QualityLevel quality = engine::QualitySettings::levels().back();
    ASSERT_TRUE(quality.shadows);
    quality.bonesPerVertex = 1;
    const std::vector<engine::Color32> unmoved = Draw(*camera, quality);
    rig->GetChild(0)->SetLocalPosition(Vec3(1.5f, 0.0f, 0.5f));
    const std::vector<engine::Color32> one = Draw(*camera, quality);
    int reds = 0, shadowed = 0, differing = 0;
    for (size_t i = 0; i < one.size(); ++i) {
        reds += IsRed(one[i]) ? 1 : 0;
        shadowed += IsShadowedGray(one[i]) ? 1 : 0;
        differing += one[i] != unmoved[i] ? 1 : 0;
    }
    EXPECT_GT(reds, 100);
    EXPECT_GT(shadowed, 100);
    ASSERT_GT(differing, 100);

    for (const int bones : {0, -3, 2, 4, 9}) {
        quality.bonesPerVertex = bones;
        const std::vector<engine::Color32> shot = Draw(*camera, quality);
        int apart = 0;
        for (size_t i = 0; i < one.size(); ++i) apart += shot[i] != one[i] ? 1 : 0;
        EXPECT_EQ(apart, 0) << bones << " bones per vertex";
    }
}
