// The effect camera over a stage camera draws the effects layer in the same view as the picture
// under it, on a portrait screen too: the same lens, also after the parent's zoom changes.
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "stage/StageTouchSetup.h"
#include "tests/support/TestWorld.h"

namespace {

class EffectCameraLens : public TestWorld {
protected:
    void TearDown() override {
        engine::Screen::Reset();
        TestWorld::TearDown();
    }
    static void ExpectSameProjection(const engine::Camera& a, const engine::Camera& b) {
        const engine::Mat4 pa = a.projectionMatrix(), pb = b.projectionMatrix();
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) EXPECT_NEAR(pa[c][r], pb[c][r], 1e-5f) << c << "," << r;
    }
};

}  // namespace

TEST_F(EffectCameraLens, LinesUpWithAPhysicalOrAPlainParentAfterAZoom) {
    engine::Screen::SetSize(750, 1334);
    for (const bool physical : {true, false}) {
        SCOPED_TRACE(physical ? "physical parent" : "plain parent");
        auto* parent = engine::Node::Create("EventCamera")->AddComponent<engine::Camera>();
        parent->usePhysicalProperties = physical;
        parent->fieldOfView = 22.0f;
        engine::Camera* effect = StageTouchSetup::AddEffectCamera(parent);
        Step(3);
        ExpectSameProjection(*parent, *effect);
        parent->SetFocalLength(60.0f);
        Step(2);
        ExpectSameProjection(*parent, *effect);
        EXPECT_NEAR(effect->drawnFieldOfView(), parent->drawnFieldOfView(), 1e-4f);
        engine::Node::Destroy(parent->node());
        Step();
    }
}
