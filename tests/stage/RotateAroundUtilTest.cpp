// The turn about a point that the in-game camera's drags and the birth scene's circling share:
// the position swings round the point and the orientation turns with it.
#include <gtest/gtest.h>

#include "engine/Node.h"
#include "stage/RotateAroundUtil.h"
#include "tests/support/TestWorld.h"

namespace {

class TurnAbout : public TestWorld {};

bool Near(const engine::Vec3& a, const engine::Vec3& b) { return glm::length(a - b) < 1e-4f; }

}  // namespace

TEST_F(TurnAbout, PositionAndOrientationTurnTogetherAboutTheAxisThroughThePoint) {
    struct Case {
        engine::Vec3 point, axis;
        float degrees;
        engine::Vec3 position;
    };
    // A node at (0, 0, 5) looking at the origin (its +z towards -z).
    const Case cases[] = {
        {{0, 0, 0}, {0, 1, 0}, 90.0f, {5, 0, 0}},  {{0, 0, 0}, {0, 1, 0}, -90.0f, {-5, 0, 0}},
        {{0, 0, 0}, {0, 1, 0}, 360.0f, {0, 0, 5}}, {{0, 0, 2}, {0, 1, 0}, 180.0f, {0, 0, -1}},
        {{0, 0, 0}, {1, 0, 0}, 90.0f, {0, -5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        engine::Node* n = engine::Node::Create("cam");
        n->SetPosition({0, 0, 5});
        n->SetRotation(engine::EulerToQuat({0, 180, 0}));
        const float before = glm::length(n->position() - c.point);
        RotateAroundUtil::RotateAround(n, c.point, c.axis, c.degrees);
        EXPECT_TRUE(Near(n->position(), c.position));
        EXPECT_NEAR(glm::length(n->position() - c.point), before, 1e-4f) << "the distance to the point stays";
        // It looked along -z before; the same turn applied to that direction.
        const engine::Vec3 turned = glm::angleAxis(glm::radians(c.degrees), c.axis) * engine::Vec3(0, 0, -1);
        EXPECT_TRUE(Near(n->rotation() * engine::Vec3(0, 0, 1), turned)) << "the orientation turned with it";
        engine::Node::DestroyImmediate(n);
    }
    RotateAroundUtil::RotateAround(nullptr, {0, 0, 0}, {0, 1, 0}, 10.0f);  // no node: nothing happens
}
