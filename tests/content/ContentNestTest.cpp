// The nest with the generated content: in each cage the house stands over the spot where the
// everyday script naps and where the sleep events place the hamster, on the cage floor, and the
// nest view looks down into it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data/HamsterGrowth.h"
#include "data/PItemUtil.h"
#include "engine/Renderer.h"
#include "stage/Camera2Control.h"
#include "tests/content/ContentStage.h"
#include "tests/support/TestWorld.h"

using engine::Node;
using engine::Vec3;

namespace {

struct Footprint {
    float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
    bool Holds(float x, float z, float margin = 0.0f) const {
        return x >= x0 + margin && x <= x1 - margin && z >= z0 + margin && z <= z1 - margin;
    }
};

// The ground plan of the drawn renderers at and below the node.
Footprint PlanOf(Node* node) {
    Footprint f;
    for (engine::Renderer* r : node->GetComponentsInChildren<engine::Renderer>(false)) {
        const engine::Bounds b = r->bounds();
        f.x0 = std::min(f.x0, b.min().x);
        f.x1 = std::max(f.x1, b.max().x);
        f.z0 = std::min(f.z0, b.min().z);
        f.z1 = std::max(f.z1, b.max().z);
    }
    return f;
}

Node* FindDeep(Node* n, const std::string& name) {
    if (n->name() == name) return n;
    for (int i = 0; i < n->childCount(); ++i)
        if (Node* f = FindDeep(n->GetChild(i), name)) return f;
    return nullptr;
}

// The "@house = X Y Z" line of the everyday script, in world units.
std::optional<Vec3> ScriptHouse() {
    std::ifstream in(std::string(HAMSTER_RESOURCES_DIR) + "/playcmdscript/M001Control.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name, eq;
        float x = 0, y = 0, z = 0;
        if (words >> name >> eq >> x >> y >> z && name == "@house" && eq == "=") return Vec3(x, y, z) / 1000.0f;
    }
    return std::nullopt;
}

struct CageCase {
    char letter;
    bool djungarian;
};

void PrintTo(const CageCase& c, std::ostream* os) {
    *os << "cage " << c.letter << (c.djungarian ? " djungarian" : " golden");
}

}  // namespace

class ContentNest : public TestWorld, public ::testing::WithParamInterface<CageCase> {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        m_stage = std::make_unique<ContentStage>(m_dataDir);
    }
    void TearDown() override {
        m_stage.reset();
        TestWorld::TearDown();
    }
    std::unique_ptr<ContentStage> m_stage;
};

TEST_P(ContentNest, TheHouseStandsOnTheFloorOverTheNapAndUnderTheNestView) {
    const CageCase c = GetParam();
    Node* cage = m_stage->BuildCage(c.letter, c.djungarian);
    ASSERT_NE(cage, nullptr);
    Node* house = FindDeep(cage, "obj_house");
    Node* floor = FindDeep(cage, "bg_a_floor");
    ASSERT_TRUE(house && floor);
    const Footprint plan = PlanOf(house), ground = PlanOf(floor);
    ASSERT_LT(plan.x0, plan.x1) << "the house draws nothing";
    EXPECT_TRUE(ground.Holds(plan.x0, plan.z0) && ground.Holds(plan.x1, plan.z1)) << "the house stands out of the cage";

    // The spots the hamster naps at, a hamster's half width inside the walls.
    constexpr float kHalfHamster = 0.3f;
    std::vector<std::pair<std::string, Vec3>> naps;
    if (const auto spot = ScriptHouse()) naps.emplace_back("the everyday script", *spot);
    const std::vector<PItem> rows = PItemUtil::create_playinfo(HamsterGrowth::parent, true);
    for (const char* name : {"e_sleep_01", "f_sleep_01"})
        if (const auto row = PItemUtil::FindByName(name, rows)) naps.emplace_back(name, row->pos);
    ASSERT_EQ(naps.size(), 3u);
    for (const auto& [who, at] : naps)
        EXPECT_TRUE(plan.Holds(at.x, at.z, kHalfHamster)) << who << " naps at (" << at.x << ", " << at.z << ")";

    // The nest view's line of sight meets the floor inside the house.
    const Vec3 from = Camera2Control::NCAM_pos;
    const Vec3 dir = engine::EulerToQuat(Camera2Control::NCAM_rot) * Vec3(0, 0, 1);
    ASSERT_LT(dir.y, 0.0f);
    const Vec3 hit = from + dir * ((1.0f - from.y) / dir.y);
    EXPECT_TRUE(plan.Holds(hit.x, hit.z)) << "the nest view looks at (" << hit.x << ", " << hit.z << ")";
}

INSTANTIATE_TEST_SUITE_P(Cages, ContentNest,
                         ::testing::Values(CageCase{'a', false}, CageCase{'b', false}, CageCase{'c', true},
                                           CageCase{'a', true}));
