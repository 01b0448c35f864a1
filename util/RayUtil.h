#pragma once
// Ray casts from a camera through the pointer against the layers of the toilet marks and of the
// hamster, and a plain ray test.
#include <optional>

#include "engine/Camera.h"
#include "engine/Physics.h"

class RayUtil {
public:
    static constexpr float kPointerRayLength = 100.0f;

    // The nearest hit on the "Toilet" layer of the ray from the camera (the main camera when
    // none is given) through the pointer, within 100 units; none without camera or hit.
    static std::optional<engine::RaycastHit> GetHitObject(engine::Camera* camera = nullptr);
    // The same against the "Ham" layer.
    static std::optional<engine::RaycastHit> GetHitObjectHam(engine::Camera* camera = nullptr);
    // Whether a ray from the origin along the direction hits within the length (0: no limit) on
    // the layers that ray casts take by default; the hit goes to `hit`.
    static bool IsHit(const engine::Vec3& origin, const engine::Vec3& direction, float length, engine::RaycastHit& hit);

private:
    static std::optional<engine::RaycastHit> PointerHit(engine::Camera* camera, const char* layerName);
};
