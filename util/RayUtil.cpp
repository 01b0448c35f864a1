/*
 * Casts rays into the engine's physics scene and returns what they strike. The two pointer lookups
 * share one helper and differ just in the layer name; the plain test takes its own ray and also
 * draws it for debugging.
 */
#include "util/RayUtil.h"

#include "engine/Input.h"
#include "engine/Layers.h"
#include "framework/Debug.h"

std::optional<engine::RaycastHit> RayUtil::PointerHit(engine::Camera* camera, const char* layerName) {
    engine::Camera* cam = camera ? camera : engine::Camera::main();
    if (!cam) return std::nullopt;
    const int layer = engine::Layers::NameToLayer(layerName);
    // A negative layer must leave here, since it cannot be a shift count below.
    if (layer < 0) return std::nullopt;
    const engine::Vec2 pointer = engine::Input::Get().mousePosition();
    const engine::Ray ray = cam->ScreenPointToRay(engine::Vec3(pointer, 0.0f));
    // The mask has one bit per layer: layer 3 gives 1 << 3 = 8.
    return engine::Physics::Raycast(ray, kPointerRayLength, 1 << layer);
}

std::optional<engine::RaycastHit> RayUtil::GetHitObject(engine::Camera* camera) { return PointerHit(camera, "Toilet"); }

std::optional<engine::RaycastHit> RayUtil::GetHitObjectHam(engine::Camera* camera) { return PointerHit(camera, "Ham"); }

bool RayUtil::IsHit(const engine::Vec3& origin, const engine::Vec3& direction, float length, engine::RaycastHit& hit) {
    const engine::Ray ray(origin, direction);
    if (length == 0.0f)
        Debug::DrawRay(ray.direction);
    else
        Debug::DrawLine(ray.GetPoint(length));
    return engine::Physics::Raycast(ray, hit, length, engine::Physics::DefaultRaycastLayers);
}
