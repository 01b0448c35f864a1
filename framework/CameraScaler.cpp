/*
 * Rebuilds the camera's projection with the scale before culling, and inverts face culling between
 * OnPreRender and OnPostRender when the scale mirrors.
 */
#include "framework/CameraScaler.h"

#include "engine/Node.h"

void CameraScaler::Start() { m_camera = node()->GetComponent<engine::Camera>(); }

engine::Camera& CameraScaler::CameraOr(engine::Camera& notified) {
    engine::Camera* c = m_camera.get();
    return c ? *c : notified;
}

void CameraScaler::OnPreCull(engine::Camera& notified) {
    engine::Camera& cam = CameraOr(notified);
    cam.ResetWorldToCameraMatrix();
    cam.ResetProjectionMatrix();
    cam.SetProjectionMatrix(cam.projectionMatrix() * glm::scale(engine::Mat4(1.0f), scale));
}

void CameraScaler::OnPreRender(engine::Camera&) {
    // (-1, 1, 1) gives -1 and inverts; (-1, -1, 1) gives 1 and does not.
    if (scale.x * scale.y * scale.z < 0.0f) engine::Camera::invertCulling = true;
}

void CameraScaler::OnPostRender(engine::Camera&) { engine::Camera::invertCulling = false; }
