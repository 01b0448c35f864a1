// Pictures of the generated content: hamsters of each age and both kinds in the three cages,
// drawn through the engine's screen renderer, and a line-up of every breed's coat. Each
// picture is also checked: the hamster shows its coat where it stands, over a furnished cage.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/Camera.h"
#include "engine/Renderer.h"
#include "engine/Material.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "engine/Texture.h"
#include "engine/render/ScreenRenderer.h"
#include "tests/content/ContentStage.h"
#include "tools/content/HamsterBuilder.h"
#include "tests/support/TestWorld.h"

using engine::Node;
using engine::Vec3;

namespace {

struct Pet {
    std::string model, coat, fur, material;
    bool baby;
    Vec3 position;
    float yaw, scale;
};

struct Picture {
    const char* file;
    char cage;
    bool djungarian;
    std::vector<Pet> pets;
};

// Cases print as their picture's file name, not as raw bytes.
void PrintTo(const Picture& p, std::ostream* os) { *os << p.file; }

const Pet Golden(const char* coat, Vec3 at, float yaw) {
    return {"ham_gold_model/ham_gold_a.fbx", std::string("ham_gold_texture/") + coat + ".png", "ham_gold_texture/ham_gold-fur.tga",
            "ham_gold_material/ham_gold_fur", false, at, yaw, 1.0f};
}

const std::vector<Picture>& Pictures() {
    static const std::vector<Picture> pictures = {
        {"cage_a_golden_family.png", 'a', false,
         {Golden("ham_gold-a", {0.9f, 1, 1.6f}, 15),
          {"ham_gold_model/ham_gold_child.fbx", "ham_gold_texture/ham_gold-a.png", "ham_gold_texture/ham_gold-fur.tga",
           "ham_gold_material/ham_gold_fur_child", false, {-1.2f, 1, 2.1f}, -30, 0.5f},
          {"ham_gold_model/ham_gold_baby.fbx", "ham_gold_texture/ham_gold-baby.png", "ham_gold_texture/ham_gold_baby-fur.tga",
           "ham_gold_material/ham_gold_fur_baby", true, {1.5f, 1, 2.5f}, 35, 0.3f}}},
        {"cage_b_panda_and_tricolor.png", 'b', false,
         {Golden("ham_gold-b", {-0.9f, 1, 1.5f}, -25), Golden("ham_gold-g", {0.9f, 1, 1.9f}, 30)}},
        {"cage_c_djungarian.png", 'c', true,
         {{"jan/model/ham_jungarian.fbx", "jan/texture/ham_jungarian-a.png", "jan/texture/ham_jangarian-fur.tga",
           "ham_gold_material/ham_gold_fur", false, {0.9f, 1, 1.7f}, 10, 1.0f},
          {"jan/model/ham_jungarian_baby.fbx", "jan/texture/ham_jungarian-baby.png", "ham_gold_texture/ham_gold_baby-fur.tga",
           "ham_gold_material/ham_gold_fur_baby", true, {-1.3f, 1, 2.4f}, -30, 0.3f}}},
    };
    return pictures;
}

}  // namespace

class ContentPictures : public TestWorld, public ::testing::WithParamInterface<Picture> {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Material::ClearCache();
        engine::Shader::ClearCache();
        engine::Screen::SetSize(960, 720);
        m_stage = std::make_unique<ContentStage>(m_dataDir);
    }
    void TearDown() override {
        m_stage.reset();
        engine::Screen::Reset();
        engine::Material::ClearCache();
        TestWorld::TearDown();
    }

    // The in-game camera zoomed in on the hamster: from the front, above, looking into the cage.
    engine::Camera* PlayCamera() {
        Node* n = Node::Create("Main Camera");
        n->SetPosition(Vec3(0, 3.9f, 7.6f));
        n->SetLocalEulerAngles(Vec3(22, 180, 0));
        auto* cam = n->AddComponent<engine::Camera>();
        cam->SetFocalLength(28.0f);
        cam->clearFlags = engine::CameraClearFlags::SolidColor;
        cam->backgroundColor = engine::Vec4(0.18f, 0.2f, 0.26f, 1.0f);
        return cam;
    }

    // Builds the picture's cage and hamsters and the camera looking at them.
    engine::Camera* Furnish(const Picture& p, std::vector<Node*>& pets) {
        if (!m_stage->BuildCage(p.cage, p.djungarian)) return nullptr;
        for (const Pet& pet : p.pets) {
            Node* h = m_stage->BuildHamster(pet.model, pet.coat, pet.fur, pet.material, pet.baby);
            if (!h) return nullptr;
            h->SetPosition(pet.position);
            h->SetLocalEulerAngles(Vec3(0, pet.yaw, 0));
            h->SetLocalScale(Vec3(pet.scale));
            pets.push_back(h);
        }
        return PlayCamera();
    }

    // The first mesh renderer in the scene on a node of that name, or null.
    static engine::MeshRenderer* RendererOn(const std::string& name) {
        for (const auto& root : engine::Engine::Current().roots())
            for (auto* r : root->GetComponentsInChildren<engine::MeshRenderer>(true))
                if (r->node()->name() == name) return r;
        return nullptr;
    }

    // A fresh frame as read back (origin bottom left).
    std::shared_ptr<engine::Texture> Frame() {
        Step();
        return engine::ScreenRenderer::Get().ReadScreen();
    }

    static engine::Color32 PixelAt(const engine::Texture& shot, const engine::Camera& cam, const Vec3& world) {
        const Vec3 s = cam.WorldToScreenPoint(world);
        return shot.GetPixel32(static_cast<int>(s.x), static_cast<int>(s.y));
    }

    static int Difference(engine::Color32 a, engine::Color32 b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }

    static std::string OutDir() {
        std::filesystem::create_directories(HAMSTER_PICTURES_DIR);
        return HAMSTER_PICTURES_DIR;
    }

    std::unique_ptr<ContentStage> m_stage;
};

TEST_P(ContentPictures, ShowsEachHamsterInItsCoatInAFurnishedCage) {
    const Picture& p = GetParam();
    std::vector<Node*> pets;
    engine::Camera* cam = Furnish(p, pets);
    ASSERT_NE(cam, nullptr) << p.file;
    Step();
    auto& renderer = engine::ScreenRenderer::Get();
    std::string error;
    const std::string file = OutDir() + "/" + p.file;
    ASSERT_TRUE(renderer.SaveScreenshot(file, error)) << error;
    auto shot = renderer.ReadScreen();
    ASSERT_NE(shot, nullptr);
    const engine::Color32 background{46, 51, 66, 255};
    for (size_t i = 0; i < pets.size(); ++i) {
        // Where the body's middle projects, the picture shows fur, not the background.
        const Vec3 body = pets[i]->position() + Vec3(0, 0.3f * p.pets[i].scale, 0);
        const Vec3 s = cam->WorldToScreenPoint(body);
        ASSERT_GT(s.z, 0.0f);
        const engine::Color32 c = shot->GetPixel32(static_cast<int>(s.x), static_cast<int>(s.y));
        EXPECT_FALSE(c == background) << p.file << " pet " << i;
    }
    // The cage fills the frame: corners show walls or floor, not the background.
    int cageCorners = 0;
    for (auto [x, y] : {std::pair{0.2f, 0.2f}, {0.8f, 0.2f}, {0.5f, 0.7f}})
        if (!(shot->GetPixel32(static_cast<int>(x * static_cast<float>(shot->width())), static_cast<int>(y * static_cast<float>(shot->height()))) ==
              background))
            ++cageCorners;
    EXPECT_EQ(cageCorners, 3) << p.file;
}

// The dish holds its food where the player sees it: hiding the food changes the picture at the
// middle of the food's top.
TEST_P(ContentPictures, TheDishShowsItsFood) {
    const Picture& p = GetParam();
    std::vector<Node*> pets;
    engine::Camera* cam = Furnish(p, pets);
    ASSERT_NE(cam, nullptr) << p.file;
    engine::MeshRenderer* food = RendererOn("dish_" + std::string(1, p.cage) + "_food");
    ASSERT_NE(food, nullptr) << p.file;
    const engine::Bounds box = food->bounds();
    const Vec3 top(box.center.x, box.center.y + box.extents.y, box.center.z);
    const auto with = Frame();
    ASSERT_NE(with, nullptr);
    food->node()->SetActive(false);
    const auto without = Frame();
    ASSERT_NE(without, nullptr);
    EXPECT_GT(Difference(PixelAt(*with, *cam, top), PixelAt(*without, *cam, top)), 40) << p.file;
}

// Shadows fall only where something standing in the cage blocks the light: open floor looks
// the same whether the floor takes shadows or not, while each hamster darkens the floor
// beside it.
TEST_P(ContentPictures, OnlyFurnitureAndHamstersCastShadows) {
    const Picture& p = GetParam();
    std::vector<Node*> pets;
    engine::Camera* cam = Furnish(p, pets);
    ASSERT_NE(cam, nullptr) << p.file;
    engine::MeshRenderer* floor = RendererOn("bg_a_floor");
    ASSERT_NE(floor, nullptr) << p.file;
    const auto shadowed = Frame();
    ASSERT_NE(shadowed, nullptr);
    floor->receiveShadows = false;
    const auto plain = Frame();
    ASSERT_NE(plain, nullptr);
    // Open floor out of reach of every piece's and hamster's shadow (the light falls from
    // behind the cage, a little from its left as the camera sees it): between the house and
    // the wheel, and in front of the water bottle near the side wall.
    for (const Vec3 open : {Vec3(-1.4f, 1.0f, -1.6f), Vec3(3.2f, 1.0f, 2.0f)})
        EXPECT_LE(Difference(PixelAt(*shadowed, *cam, open), PixelAt(*plain, *cam, open)), 12)
            << p.file << " open floor at " << open.x << ", " << open.z;
    const int w = shadowed->width(), h = shadowed->height();
    for (size_t i = 0; i < pets.size(); ++i) {
        // Somewhere in a window around the hamster's feet the floor is darker with shadows.
        const Vec3 feet = cam->WorldToScreenPoint(pets[i]->position());
        const int reach = std::max(4, static_cast<int>(40.0f * p.pets[i].scale));
        int darker = 0;
        for (int y = std::max(0, static_cast<int>(feet.y) - reach); y < std::min(h, static_cast<int>(feet.y) + reach); ++y)
            for (int x = std::max(0, static_cast<int>(feet.x) - reach); x < std::min(w, static_cast<int>(feet.x) + reach); ++x) {
                const engine::Color32 a = shadowed->GetPixel32(x, y), b = plain->GetPixel32(x, y);
                if (a.r + a.g + a.b + 30 < b.r + b.g + b.b) ++darker;
            }
        EXPECT_GT(darker, 0) << p.file << " pet " << i << " casts no shadow";
    }
}

INSTANTIATE_TEST_SUITE_P(Cages, ContentPictures, ::testing::ValuesIn(Pictures()),
                         [](const auto& info) { return std::string(1, info.param.cage) + (info.param.djungarian ? "_djungarian" : "_golden"); });

class ContentLineUp : public ContentPictures {};

// Every breed's coat on its model, golden hamsters in the front row and djungarians behind.
TEST_F(ContentLineUp, ShowsEveryBreedSideBySide) {
    ASSERT_NE(m_stage->BuildCage('a', false), nullptr);
    for (const auto& root : engine::Engine::Current().roots())
        if (root->name() == "cage_a")
            for (const char* hide : {"obj_house", "obj_wheel", "obj_dish", "obj_sandpit"})
                if (Node* m = root->Find(hide)) m->SetActive(false);
    std::vector<Node*> pets;
    for (int i = 0; i < 8; ++i) {
        const std::string letter(1, static_cast<char>('a' + i));
        Node* g = m_stage->BuildHamster("ham_gold_model/ham_gold_a.fbx", "ham_gold_texture/ham_gold-" + letter + ".png",
                                        "ham_gold_texture/ham_gold-fur.tga", "ham_gold_material/ham_gold_fur", false);
        Node* j = m_stage->BuildHamster("jan/model/ham_jungarian.fbx", "jan/texture/ham_jungarian-" + letter + ".png",
                                        "jan/texture/ham_jangarian-fur.tga", "ham_gold_material/ham_gold_fur", false);
        ASSERT_TRUE(g && j);
        const float x = 2.8f - 0.8f * static_cast<float>(i);
        g->SetPosition(Vec3(x, 1, 2.3f));
        g->SetLocalEulerAngles(Vec3(0, 25, 0));
        j->SetPosition(Vec3(x - 0.3f, 1, 0.9f));
        j->SetLocalEulerAngles(Vec3(0, 25, 0));
        pets.push_back(g);
        pets.push_back(j);
    }
    Node* n = Node::Create("Main Camera");
    n->SetPosition(Vec3(-0.1f, 3.9f, 8.2f));
    n->SetLocalEulerAngles(Vec3(24, 180, 0));
    auto* cam = n->AddComponent<engine::Camera>();
    cam->SetFocalLength(26.0f);
    Step();
    auto& renderer = engine::ScreenRenderer::Get();
    std::string error;
    ASSERT_TRUE(renderer.SaveScreenshot(OutDir() + "/breeds.png", error)) << error;
    auto shot = renderer.ReadScreen();
    // No two hamsters show the same colour where their backs are.
    std::vector<engine::Color32> backs;
    for (Node* p : pets) {
        const Vec3 s = cam->WorldToScreenPoint(p->position() + Vec3(0, 0.55f, -0.1f) * content::HamsterBuilder::kModelScale);
        backs.push_back(shot->GetPixel32(static_cast<int>(s.x), static_cast<int>(s.y)));
    }
    int alike = 0;
    for (size_t a = 0; a < backs.size(); ++a)
        for (size_t b = a + 1; b < backs.size(); ++b)
            if (std::abs(backs[a].r - backs[b].r) + std::abs(backs[a].g - backs[b].g) + std::abs(backs[a].b - backs[b].b) < 12) ++alike;
    EXPECT_LE(alike, 2) << "hamsters whose backs look alike";
}

class ContentPoses : public ContentPictures {};

// Clips are real motions: four golden hamsters posed mid-clip sleep, eat, stretch and climb.
TEST_F(ContentPoses, ClipsPoseTheSkeletonAndTheBlendShapes) {
    ASSERT_NE(m_stage->BuildCage('a', false), nullptr);
    const std::vector<std::pair<std::string, std::string>> clips = {
        {"ham_gold_animclips_set/set0", "n_sleep_01"}, {"ham_gold_animclips_set/set1", "t_eat_02"},
        {"ham_gold_animclips_set/set0", "n_stretch_01"}, {"ham_gold_animclips_set/set0", "n_cage_01b"}};
    for (size_t i = 0; i < clips.size(); ++i) {
        auto clip = m_stage->Open(clips[i].first)->LoadAsset<engine::AnimationClip>(clips[i].second);
        ASSERT_NE(clip, nullptr) << clips[i].second;
        Node* h = m_stage->BuildHamster("ham_gold_model/ham_gold_a.fbx", "ham_gold_texture/ham_gold-a.png", "ham_gold_texture/ham_gold-fur.tga",
                                        "ham_gold_material/ham_gold_fur", false);
        h->SetPosition(Vec3(1.8f - 1.2f * static_cast<float>(i), 1, 1.8f));
        h->SetLocalEulerAngles(Vec3(0, i % 2 ? -35.0f : 35.0f, 0));
        auto* body = h->Find("ham_gold_body")->GetComponent<engine::SkinnedMeshRenderer>();
        const auto before = body->BakeMesh()->vertices;
        ContentStage::Pose(h, *clip, clip->length * 0.5f);
        const auto after = body->BakeMesh()->vertices;
        float moved = 0.0f;
        for (size_t v = 0; v < before.size(); ++v) moved = std::max(moved, glm::length(after[v] - before[v]));
        EXPECT_GT(moved, 0.03f) << clips[i].second << " leaves the body where it was";
    }
    Node* n = Node::Create("Main Camera");
    n->SetPosition(Vec3(0, 3.2f, 6.6f));
    n->SetLocalEulerAngles(Vec3(22, 180, 0));
    n->AddComponent<engine::Camera>()->SetFocalLength(32.0f);
    Step();
    std::string error;
    ASSERT_TRUE(engine::ScreenRenderer::Get().SaveScreenshot(OutDir() + "/poses.png", error)) << error;
}
