#pragma once
// Colliders on nodes and ray casts against them. A collider takes its node's layer and world
// placement (position, rotation and scale); only colliders that are alive, enabled and on an
// active node take part. Shapes are given in the node's local space.
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/Math.h"

namespace engine {

class Collider;
class Node;

struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};  // unit, facing the ray
    float distance = 0.0f;
    Ref<Collider> collider;
    Ref<Node> node;
};

class Collider : public Component {
public:
    Collider();
    Collider(const Collider& o);
    ~Collider() override;

    // Every live collider, in creation order.
    static std::vector<Collider*> All();

    // The nearest hit of a world ray on this shape within the distance (0: no limit).
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const;

    // The distance along a local-space ray (unit direction not required) to the shape's surface
    // and the local normal there; none when the ray misses. Hits behind the origin do not count.
    virtual std::optional<std::pair<float, Vec3>> IntersectLocal(const Vec3& origin, const Vec3& dir) const = 0;
};

class SphereCollider : public Cloneable<SphereCollider, Collider> {
public:
    Vec3 center{0.0f};
    float radius = 0.5f;
    std::optional<std::pair<float, Vec3>> IntersectLocal(const Vec3& origin, const Vec3& dir) const override;
};

class BoxCollider : public Cloneable<BoxCollider, Collider> {
public:
    Vec3 center{0.0f};
    Vec3 size{1.0f};
    std::optional<std::pair<float, Vec3>> IntersectLocal(const Vec3& origin, const Vec3& dir) const override;
};

// A cylinder of `height` (end caps included) with round ends, along the local axis `direction`
// (0 = x, 1 = y, 2 = z).
class CapsuleCollider : public Cloneable<CapsuleCollider, Collider> {
public:
    Vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    std::optional<std::pair<float, Vec3>> IntersectLocal(const Vec3& origin, const Vec3& dir) const override;
};

// The local x-z plane through `center`, hit from either side; `size` limits it to a rectangle
// (a component of 0 leaves that axis unlimited).
class PlaneCollider : public Cloneable<PlaneCollider, Collider> {
public:
    Vec3 center{0.0f};
    Vec2 size{10.0f, 10.0f};
    std::optional<std::pair<float, Vec3>> IntersectLocal(const Vec3& origin, const Vec3& dir) const override;
};

class Physics {
public:
    // Every layer but "Ignore Raycast" (layer 2).
    static constexpr int DefaultRaycastLayers = ~(1 << 2);

    // The nearest hit within the distance (0 or less: no limit) on colliders whose node's layer
    // is in the mask; none when nothing is hit or the ray has no direction.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = 0.0f,
                                             int layerMask = DefaultRaycastLayers);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 0.0f,
                        int layerMask = DefaultRaycastLayers);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = 0.0f,
                                              int layerMask = DefaultRaycastLayers);
};

}  // namespace engine
