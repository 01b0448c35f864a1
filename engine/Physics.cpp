/*
 * Casts world rays against the registered colliders. Constructors and the destructor maintain the
 * registry, and All picks the active, enabled entries from it. RaycastAll filters those by layer
 * and calls Collider::Raycast, which takes the ray into the node's space, lets the shape's
 * IntersectLocal find distance and normal, and converts the result back to world terms. The
 * registry has no lock, so creating, destroying and casting must not overlap between threads.
 */
#include "engine/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"

namespace engine {
namespace {

using LocalHit = std::optional<std::pair<float, Vec3>>;

// Holds non-owning pointers. The local static is built on first use, so it is ready for whichever
// collider is constructed first.
std::vector<Collider*>& Registry() {
    static std::vector<Collider*> all;
    return all;
}

// The nearer non-negative root of a t^2 + b t + c = 0, or none.
std::optional<float> NearRoot(float a, float b, float c) {
    // Both callers pass a squared length as a; it is near zero when, say, the ray runs along a
    // capsule's axis, and the division below would blow up.
    if (std::fabs(a) < 1e-12f) return std::nullopt;
    const float disc = b * b - 4.0f * a * c;
    if (disc < 0.0f) return std::nullopt;
    const float s = std::sqrt(disc);
    const float t0 = (-b - s) / (2.0f * a);
    const float t1 = (-b + s) / (2.0f * a);
    // With a positive, t0 is the smaller root. A unit direction starting 3 from the centre of a
    // unit sphere gives a=1, b=-6, c=8, so the roots are 2 and 4 and 2 is returned.
    if (t0 >= 0.0f) return t0;
    if (t1 >= 0.0f) return t1;
    return std::nullopt;
}

LocalHit SphereHit(const Vec3& o, const Vec3& d, const Vec3& c, float r) {
    const Vec3 oc = o - c;
    const float cc = glm::dot(oc, oc) - r * r;
    if (cc < 0.0f) return std::nullopt;  // inside: no hit, as for every solid
    auto t = NearRoot(glm::dot(d, d), 2.0f * glm::dot(d, oc), cc);
    if (!t || r <= 0.0f) return std::nullopt;
    return std::make_pair(*t, (o + d * *t - c) / r);
}

void Keep(LocalHit& best, const LocalHit& h) {
    // The strict comparison keeps the earlier candidate on a tie.
    if (h && (!best || h->first < best->first)) best = h;
}

}  // namespace

Collider::Collider() { Registry().push_back(this); }
// A copy must register itself as well, or a cloned collider would never be hit.
Collider::Collider(const Collider& o) : Component(o) { Registry().push_back(this); }
Collider::~Collider() { std::erase(Registry(), this); }

std::vector<Collider*> Collider::All() {
    std::vector<Collider*> live;
    for (Collider* c : Registry())
        if (c->isActiveAndEnabled()) live.push_back(c);
    return live;
}

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) const {
    const Node* n = node();
    if (!n) return std::nullopt;
    const Mat4 toWorld = n->localToWorldMatrix();
    const glm::mat3 linear(toWorld);
    if (std::fabs(glm::determinant(linear)) < 1e-12f) return std::nullopt;  // flattened to nothing
    const Mat4 toLocal = glm::inverse(toWorld);
    // The local ray keeps the world parameter: local point at t maps to origin + t * direction.
    const Vec3 o = Vec3(toLocal * Vec4(ray.origin, 1.0f));
    // The w of 0 leaves out the translation. The result is not normalised: on a node scaled by 2 a
    // unit direction becomes 0.5 long, so t = 4 still means 4 world units.
    const Vec3 d = Vec3(toLocal * Vec4(ray.direction, 0.0f));
    const LocalHit h = IntersectLocal(o, d);
    if (!h || h->first < 0.0f) return std::nullopt;
    if (maxDistance > 0.0f && h->first > maxDistance) return std::nullopt;
    // The inverse transpose keeps the normal perpendicular to the surface under uneven scale,
    // where the plain matrix would tilt it.
    Vec3 normal = glm::transpose(glm::inverse(linear)) * h->second;
    const float len = glm::length(normal);
    normal = len > 1e-12f ? normal / len : Vec3(0.0f);
    // A shape may report a normal pointing away from the ray's side: the plane gives +y even when
    // hit from below.
    if (glm::dot(normal, ray.direction) > 0.0f) normal = -normal;
    RaycastHit hit;
    hit.distance = h->first;
    hit.point = ray.GetPoint(h->first);
    hit.normal = normal;
    hit.collider = Ref<Collider>(const_cast<Collider*>(this));
    hit.node = Ref<Node>(const_cast<Node*>(n));
    return hit;
}

LocalHit SphereCollider::IntersectLocal(const Vec3& o, const Vec3& d) const { return SphereHit(o, d, center, radius); }

LocalHit BoxCollider::IntersectLocal(const Vec3& o, const Vec3& d) const {
    const Vec3 half = glm::abs(size) * 0.5f;
    const Vec3 lo = center - half, hi = center + half;
    if (o.x > lo.x && o.x < hi.x && o.y > lo.y && o.y < hi.y && o.z > lo.z && o.z < hi.z) return std::nullopt;
    // Slab test: tNear is the latest entry over the axes, tFar the earliest exit. For a unit box
    // at the origin, a ray from (-2,-1,0) along (1,0.5,0) is within x for 1.5 to 2.5 and within y
    // for 1 to 3, so it hits at 1.5 with normal -x.
    float tNear = -INFINITY, tFar = INFINITY;
    int axis = -1;
    float sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these two faces never crosses them, so it must already start between
        // them.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return std::nullopt;
            continue;
        }
        float t0 = (lo[i] - o[i]) / d[i];
        float t1 = (hi[i] - o[i]) / d[i];
        float s = -1.0f;  // entering through the low face
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1.0f;
        }
        if (t0 > tNear) {
            tNear = t0;
            axis = i;
            sign = s;
        }
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return std::nullopt;
    }
    // No axis is set when the direction is near zero on all three; a negative tNear means the
    // entry lies behind the origin.
    if (axis < 0 || tNear < 0.0f) return std::nullopt;
    Vec3 normal(0.0f);
    normal[axis] = sign;
    return std::make_pair(tNear, normal);
}

LocalHit CapsuleCollider::IntersectLocal(const Vec3& o, const Vec3& d) const {
    Vec3 axisDir(0.0f);
    axisDir[std::clamp(direction, 0, 2)] = 1.0f;
    const float r = std::fabs(radius);
    // The height includes the caps: height 2 and radius 0.5 leave a half segment of 0.5. A height
    // under twice the radius gives 0, and the shape becomes a sphere.
    const float halfSegment = std::max(0.0f, std::fabs(height) / 2.0f - r);
    const Vec3 p0 = center - axisDir * halfSegment;
    const float length = halfSegment * 2.0f;
    // Inside: the origin within the radius of the axis segment.
    const float sOrigin = std::clamp(glm::dot(o - p0, axisDir), 0.0f, length);
    if (glm::length(o - (p0 + axisDir * sOrigin)) < r) return std::nullopt;

    LocalHit best;
    const Vec3 ob = o - p0;
    // Without their axis parts, ray and side reduce to a line against a circle, and t keeps its
    // meaning.
    const Vec3 dPerp = d - axisDir * glm::dot(d, axisDir);
    const Vec3 oPerp = ob - axisDir * glm::dot(ob, axisDir);
    if (auto t = NearRoot(glm::dot(dPerp, dPerp), 2.0f * glm::dot(dPerp, oPerp), glm::dot(oPerp, oPerp) - r * r)) {
        const Vec3 q = o + d * *t;
        const float s = glm::dot(q - p0, axisDir);
        // The quadratic describes an endless cylinder; hits beyond the segment's ends are left to
        // the caps.
        if (s >= 0.0f && s <= length && r > 0.0f) Keep(best, std::make_pair(*t, (q - (p0 + axisDir * s)) / r));
    }
    // Whole spheres can serve as caps because their inner halves lie inside the capsule, so a ray
    // from outside meets the outer surface first.
    Keep(best, SphereHit(o, d, p0, r));
    Keep(best, SphereHit(o, d, p0 + axisDir * length, r));
    return best;
}

LocalHit PlaneCollider::IntersectLocal(const Vec3& o, const Vec3& d) const {
    if (std::fabs(d.y) < 1e-12f) return std::nullopt;
    const float t = (center.y - o.y) / d.y;
    if (t < 0.0f) return std::nullopt;
    const Vec3 p = o + d * t;
    // The size is centred: x = 10 reaches 5 to each side, and size.y measures along local z.
    if (size.x > 0.0f && std::fabs(p.x - center.x) > size.x / 2.0f) return std::nullopt;
    if (size.y > 0.0f && std::fabs(p.z - center.z) > size.y / 2.0f) return std::nullopt;
    return std::make_pair(t, Vec3(0.0f, 1.0f, 0.0f));
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    if (glm::length(ray.direction) < 1e-5f) return hits;
    const Ray unit(ray.origin, ray.direction);
    for (Collider* c : Collider::All()) {
        const int layer = c->node()->layer();
        // The range check comes first because shifting by a negative count or by 32 and more is
        // undefined. The default mask has bit 2 clear, so layer 2 is skipped.
        if (layer < 0 || layer >= 32 || !((static_cast<unsigned>(layerMask) >> layer) & 1u)) continue;
        if (auto h = c->Raycast(unit, maxDistance)) hits.push_back(*h);
    }
    // Stable, so hits at equal distance stay in creation order and Raycast picks the older
    // collider.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    auto hits = RaycastAll(ray, maxDistance, layerMask);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    auto h = Raycast(ray, maxDistance, layerMask);
    // On a miss the caller's hit is left untouched.
    if (!h) return false;
    hit = *h;
    return true;
}

}  // namespace engine
