/*
 * Builds one quaternion from the angle and applies it to both the node's offset from the point and
 * its orientation.
 */
#include "stage/RotateAroundUtil.h"

void RotateAroundUtil::RotateAround(engine::Node* n, const engine::Vec3& point, const engine::Vec3& axis,
                                    float degrees) {
    if (!n) return;
    // The axis must have unit length, or q is not a pure rotation.
    const engine::Quat q = glm::angleAxis(glm::radians(degrees), axis);
    n->SetPosition(point + q * (n->position() - point));
    n->SetRotation(glm::normalize(q * n->rotation()));
}
