/*
 * Finds the main hamster and works out positions and headings for the movement code.
 */
#include "behaviour/MoveAI2_HamsterUtil.h"

#include <cmath>

#include "model/G.h"

engine::Node* MoveAI2_HamsterUtil::Model() { return G::main_animal.get(); }

engine::Vec3 MoveAI2_HamsterUtil::AtOwnHeight(const engine::Vec3& point) {
    const engine::Node* model = Model();
    return model ? engine::Vec3(point.x, model->position().y, point.z) : point;
}

void MoveAI2_HamsterUtil::LookAt(const engine::Vec3& point) {
    engine::Node* model = Model();
    if (!model) return;
    const engine::Vec3 d = point - model->position();
    if (d.x == 0.0f && d.z == 0.0f) return;
    // With x as the first argument the yaw is 0 towards +z and 90 towards +x. Pitch and roll are
    // reset to 0.
    const float yaw = glm::degrees(std::atan2(d.x, d.z));
    model->SetRotation(engine::EulerToQuat({0.0f, yaw, 0.0f}));
}
