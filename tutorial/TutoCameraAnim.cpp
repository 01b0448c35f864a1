#include "tutorial/TutoCameraAnim.h"

#include <algorithm>

#include "stage/RotateAroundUtil.h"

namespace {

// An angle read back from a rotation carries float noise: a yaw set to 180 may read 180.00002,
// which must not count as above it.
constexpr float kYawSlack = 1e-3f;

}  // namespace

bool TutoCameraAnim::MoveNext() {
    if (m_ended) return false;
    engine::Node* cam = m_cam.get();
    if (!cam) {
        m_ended = true;
        return false;
    }
    if (!m_started) {
        m_started = true;
        m_startAngles = cam->localEulerAngles();
        m_startPos = cam->position();
    }
    ++m_steps;
    if (cam->localEulerAngles().y <= END_YAW + kYawSlack) {
        m_ended = true;
        return false;
    }
    RotateAroundUtil::RotateAround(cam, PIVOT, UP, STEP_DEGREES);
    const float yaw = std::clamp(cam->localEulerAngles().y, END_YAW, std::max(END_YAW, m_startAngles.y));
    cam->SetLocalEulerAngles(engine::Vec3(m_startAngles.x, yaw, m_startAngles.z));
    const engine::Vec3 p = cam->position();
    const float x = std::clamp(p.x, std::min(0.0f, m_startPos.x), std::max(0.0f, m_startPos.x));
    cam->SetPosition(engine::Vec3(x, p.y, p.z));
    return true;
}
