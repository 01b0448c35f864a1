// The eating scene's framing with the generated content: through the packaged event camera rows
// of the food shop's scene, in each cage, the hamster posed in its clip holds the food in its
// paw where the camera sees it, the food dish shows beside it, and the hamster does not fill
// the picture. Each case also keeps its picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "data/HamsterGrowth.h"
#include "data/PItemUtil.h"
#include "engine/AnimationClip.h"
#include "engine/Camera.h"
#include "engine/Material.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "engine/Texture.h"
#include "engine/render/ScreenRenderer.h"
#include "tests/content/ContentStage.h"
#include "tests/support/TestWorld.h"

using engine::Node;
using engine::Vec2;
using engine::Vec3;

namespace {

struct SceneCase {
    const char* row;     // the event camera row
    char cage;
    bool djungarian;
    const char* prop;    // the food held in the paw, or null
    const char* dishTex; // the dish texture of the food, or null (no dish in the scene)
};

void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.row << " cage " << c.cage; }

const SceneCase kCases[] = {
    {"t_eat_03", 'a', false, "food_natural", "dish_a_natural"},
    {"t_eat_03b", 'a', false, "food_natural", "dish_a_natural"},
    {"t_eat_03", 'b', false, "food_natural", "dish_b_natural"},
    {"t_eat_03b", 'b', false, "food_natural", "dish_b_natural"},
    {"t_eat_03", 'c', true, "food_natural", "dish_c_natural"},
    {"t_eat_03b", 'c', true, "food_natural", "dish_c_natural"},
    {"t_eat_02", 'a', false, "food_corn", nullptr},
    {"t_water_02", 'a', false, nullptr, nullptr},
    {"t_water_02", 'c', true, nullptr, nullptr},
};

// A screen rectangle in pixels from the bottom left.
struct ScreenBox {
    Vec2 lo{1e9f}, hi{-1e9f};
    float width() const { return hi.x - lo.x; }
    float height() const { return hi.y - lo.y; }
};

Node* FindDeep(Node* n, const std::string& name) {
    if (n->name() == name) return n;
    for (int i = 0; i < n->childCount(); ++i)
        if (Node* f = FindDeep(n->GetChild(i), name)) return f;
    return nullptr;
}

}  // namespace

class ContentEatingScene : public TestWorld, public ::testing::WithParamInterface<SceneCase> {
protected:
    static constexpr int kWidth = 750, kHeight = 1334;
    // The home header stays over the top quarter of the screen during the scene.
    static constexpr float kHeaderLine = 0.75f;

    void SetUp() override {
        TestWorld::SetUp();
        engine::Material::ClearCache();
        engine::Shader::ClearCache();
        engine::Screen::SetSize(kWidth, kHeight);
        m_stage = std::make_unique<ContentStage>(m_dataDir);
    }
    void TearDown() override {
        m_stage.reset();
        engine::Screen::Reset();
        engine::Material::ClearCache();
        TestWorld::TearDown();
    }

    // The event camera of the row, as the scene sets it.
    static engine::Camera* EventCamera(const PItem& row) {
        Node* n = Node::Create("EventCamera");
        n->SetPosition(row.cpos);
        n->SetRotation(engine::EulerToQuat(row.crot));
        auto* cam = n->AddComponent<engine::Camera>();
        cam->fieldOfView = row.cfov;
        cam->clearFlags = engine::CameraClearFlags::SolidColor;
        cam->backgroundColor = engine::Vec4(0.55f, 0.62f, 0.7f, 1.0f);
        return cam;
    }

    // The screen box of the drawn renderers at and below the node.
    static ScreenBox BoxOf(Node* node, const engine::Camera& cam) {
        ScreenBox box;
        for (engine::Renderer* r : node->GetComponentsInChildren<engine::Renderer>(false)) {
            const engine::Bounds b = r->bounds();
            for (int i = 0; i < 8; ++i) {
                const Vec3 corner((i & 1) ? b.max().x : b.min().x, (i & 2) ? b.max().y : b.min().y, (i & 4) ? b.max().z : b.min().z);
                const Vec3 s = cam.WorldToScreenPoint(corner);
                box.lo = glm::min(box.lo, Vec2(s));
                box.hi = glm::max(box.hi, Vec2(s));
            }
        }
        return box;
    }

    // The share of the box's pixels that differ between two frames.
    static float ChangedShare(const engine::Texture& a, const engine::Texture& b, const ScreenBox& box) {
        const int x0 = std::clamp(static_cast<int>(box.lo.x), 0, kWidth - 1), x1 = std::clamp(static_cast<int>(box.hi.x), 0, kWidth - 1);
        const int y0 = std::clamp(static_cast<int>(box.lo.y), 0, kHeight - 1), y1 = std::clamp(static_cast<int>(box.hi.y), 0, kHeight - 1);
        int changed = 0, all = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const engine::Color32 p = a.GetPixel32(x, y), q = b.GetPixel32(x, y);
                changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30 ? 1 : 0;
                ++all;
            }
        return all ? static_cast<float>(changed) / static_cast<float>(all) : 0.0f;
    }

    // The box of the pixels that differ between two frames.
    static ScreenBox ChangedBox(const engine::Texture& a, const engine::Texture& b) {
        ScreenBox box;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const engine::Color32 p = a.GetPixel32(x, y), q = b.GetPixel32(x, y);
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) <= 30) continue;
                box.lo = glm::min(box.lo, Vec2(static_cast<float>(x), static_cast<float>(y)));
                box.hi = glm::max(box.hi, Vec2(static_cast<float>(x), static_cast<float>(y)));
            }
        return box;
    }

    std::shared_ptr<engine::Texture> Frame() {
        Step();
        return engine::ScreenRenderer::Get().ReadScreen();
    }

    static std::string OutDir() {
        const std::string dir = std::string(HAMSTER_PICTURES_DIR) + "/eating";
        std::filesystem::create_directories(dir);
        return dir;
    }

    std::unique_ptr<ContentStage> m_stage;
};

TEST_P(ContentEatingScene, ThePawsFoodAndTheDishAreInTheEventCamerasView) {
    const SceneCase& c = GetParam();
    const std::vector<PItem> rows = PItemUtil::create_playinfo(HamsterGrowth::parent, true);
    const std::optional<PItem> row = PItemUtil::FindByName(c.row, rows);
    ASSERT_TRUE(row) << c.row;
    Node* cage = m_stage->BuildCage(c.cage, c.djungarian);
    ASSERT_NE(cage, nullptr);
    Node* hamster = c.djungarian ? m_stage->BuildHamster("jan/model/ham_jungarian.fbx", "jan/texture/ham_jungarian-a.png",
                                                          "jan/texture/ham_jangarian-fur.tga", "ham_gold_material/ham_gold_fur", false)
                                 : m_stage->BuildHamster("ham_gold_model/ham_gold_a.fbx", "ham_gold_texture/ham_gold-a.png",
                                                          "ham_gold_texture/ham_gold-fur.tga", "ham_gold_material/ham_gold_fur", false);
    ASSERT_NE(hamster, nullptr);
    hamster->SetPosition(row->pos);
    hamster->SetRotation(engine::EulerToQuat(row->rot));
    auto clip = m_stage->Open("ham_gold_animclips_set/set1")->LoadAsset<engine::AnimationClip>(row->firstmotion);
    ASSERT_NE(clip, nullptr) << row->firstmotion;
    // A third of the way into the clip: the food is at the mouth.
    ContentStage::Pose(hamster, *clip, clip->length / 3.0f);

    Node* dish = FindDeep(cage, "obj_dish_" + std::string(1, c.cage));
    ASSERT_NE(dish, nullptr);
    Node* prop = nullptr;
    if (c.prop) {
        auto tmpl = m_stage->First<engine::ObjectTemplate>(std::string("ham_obj_model/") + c.prop + ".fbx");
        ASSERT_NE(tmpl, nullptr) << c.prop;
        Node* paw = FindDeep(hamster, "weapon_R");
        ASSERT_NE(paw, nullptr);
        prop = tmpl->Instantiate(paw);
        prop->SetLocalPosition(Vec3(0, 0, 0.03f));
        prop->SetLocalRotation(engine::IdentityQuat());
        prop->SetLocalScale(Vec3(1.0f));
    }
    if (c.dishTex) {
        auto tex = m_stage->First<engine::Texture>(std::string("ham_bg_texture/") + c.dishTex);
        ASSERT_NE(tex, nullptr) << c.dishTex;
        Node* food = FindDeep(dish, "dish_" + std::string(1, c.cage) + "_food");
        ASSERT_NE(food, nullptr);
        auto* r = food->GetComponent<engine::MeshRenderer>();
        auto m = std::make_shared<engine::Material>(*r->sharedMaterial());
        m->SetMainTexture(tex);
        r->SetSharedMaterial(m);
    }
    dish->SetActive(c.dishTex != nullptr);
    const engine::Camera* cam = EventCamera(*row);

    const auto shot = Frame();
    std::string error;
    ASSERT_TRUE(engine::ScreenRenderer::Get().SaveScreenshot(OutDir() + "/" + c.row + "_" + c.cage + ".png", error)) << error;

    // The hamster as drawn: where the picture changes when it is taken away (its shadow aside).
    for (engine::Renderer* r : hamster->GetComponentsInChildren<engine::Renderer>(false)) r->castShadows = false;
    const auto unshadowed = Frame();
    hamster->SetActive(false);
    const ScreenBox pet = ChangedBox(*unshadowed, *Frame());
    hamster->SetActive(true);
    for (engine::Renderer* r : hamster->GetComponentsInChildren<engine::Renderer>(false)) r->castShadows = true;
    EXPECT_GT(pet.width(), 0.3f * kWidth) << "the hamster is not in the picture";
    EXPECT_LT(pet.width(), 0.85f * kWidth) << "the hamster fills the picture's width";
    EXPECT_LT(pet.height(), 0.6f * kHeight) << "the hamster fills the picture's height";
    EXPECT_LT(pet.hi.y, kHeaderLine * kHeight) << "the home header hides the hamster's head";

    if (prop) {
        const ScreenBox food = BoxOf(prop, *cam);
        EXPECT_GT(food.lo.x, 0.0f);
        EXPECT_LT(food.hi.x, static_cast<float>(kWidth));
        EXPECT_GT(food.lo.y, 0.0f);
        EXPECT_LT(food.hi.y, kHeaderLine * kHeight);
        EXPECT_GT(food.width(), 0.06f * kWidth) << "the food is too small to see";
        // In front of the hamster, not hidden in its body: taking it away changes its pixels.
        prop->SetActive(false);
        const auto without = Frame();
        EXPECT_GT(ChangedShare(*shot, *without, food), 0.15f) << "the food is hidden";
        prop->SetActive(true);
    }
    if (c.dishTex) {
        const ScreenBox bowl = BoxOf(dish, *cam);
        EXPECT_GT(bowl.lo.x, 0.0f);
        EXPECT_LT(bowl.hi.x, static_cast<float>(kWidth));
        EXPECT_GT(bowl.lo.y, 0.0f);
        EXPECT_LT(bowl.hi.y, kHeaderLine * kHeight);
        dish->SetActive(false);
        const auto without = Frame();
        EXPECT_GT(ChangedShare(*shot, *without, bowl), 0.3f) << "the dish is hidden";
        dish->SetActive(true);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ContentEatingScene, ::testing::ValuesIn(kCases), [](const auto& info) {
    return std::string(info.param.row) + "_" + std::string(1, info.param.cage);
});
