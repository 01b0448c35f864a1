#pragma once
// A camera whose picture is scaled or mirrored: before culling its projection becomes the
// default one times the scale (acting in camera space); while it draws with an odd number of
// mirrored axes, face culling is inverted so mirrored geometry keeps its front faces.
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Math.h"

class CameraScaler : public engine::Cloneable<CameraScaler>, public engine::CameraListener {
public:
    engine::Vec3 scale{1.0f, 1.0f, 1.0f};
    engine::Ref<engine::Camera> m_camera;

    void Start() override;
    void OnPreCull(engine::Camera& cam) override;
    void OnPreRender(engine::Camera& cam) override;
    void OnPostRender(engine::Camera& cam) override;

private:
    engine::Camera& CameraOr(engine::Camera& notified);
};
