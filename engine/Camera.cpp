/*
 * Builds a camera's view and projection matrices and uses them to map points between world,
 * viewport and screen. The target's size and the normalized rect give the pixel rect, which gives
 * the aspect, the half tangents and finally the projection. Conversions in both directions read
 * the same two matrix getters, so a custom matrix affects them all. Constructors and the
 * destructor keep a shared registry, from which the lists of active cameras are drawn. Rendering
 * wraps a draw callback in notices to listeners on the camera's node.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/Texture.h"

namespace engine {
namespace {

// Every camera made and not yet released, in creation order.
std::vector<Camera*>& Registry() {
    // Being local, the list is built on first use, so a camera constructed during static
    // initialization also finds it ready.
    static std::vector<Camera*> all;
    return all;
}

// Camera space looks along -z while the node looks along +z.
const Mat4 kFlipZ = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f));

Vec3 Unproject(const Mat4& inverseProjection, const Vec3& ndc) {
    const Vec4 p = inverseProjection * Vec4(ndc, 1.0f);
    return std::fabs(p.w) > 1e-12f ? Vec3(p) / p.w : Vec3(p);
}

}  // namespace

Camera::Camera() { Registry().push_back(this); }

// Fields are copied by hand, so a new one must be added here too. The copy registers itself
// because the registry holds addresses.
Camera::Camera(const Camera& o)
    : Cloneable<Camera>(o),
      depth(o.depth),
      orthographic(o.orthographic),
      orthographicSize(o.orthographicSize),
      fieldOfView(o.fieldOfView),
      nearClipPlane(o.nearClipPlane),
      farClipPlane(o.farClipPlane),
      rect(o.rect),
      clearFlags(o.clearFlags),
      backgroundColor(o.backgroundColor),
      cullingMask(o.cullingMask),
      sensorSize(o.sensorSize),
      usePhysicalProperties(o.usePhysicalProperties),
      gateFit(o.gateFit),
      targetTexture(o.targetTexture),
      m_view(o.m_view),
      m_projection(o.m_projection),
      m_customView(o.m_customView),
      m_customProjection(o.m_customProjection) {
    Registry().push_back(this);
}

Camera::~Camera() { std::erase(Registry(), this); }

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> live;
    for (Camera* c : Registry())
        if (c->isActiveAndEnabled()) live.push_back(c);
    // Lower depth comes first; the stable sort keeps creation order among equal depths.
    std::stable_sort(live.begin(), live.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return live;
}

// The earliest created match wins, whatever its depth.
Camera* Camera::main() {
    for (Camera* c : Registry())
        if (c->isActiveAndEnabled() && c->node()->tag() == kMainCameraTag) return c;
    return nullptr;
}

// Half the sensor height over the tangent of half the vertical angle: a height of 24 at 90 degrees
// gives 24 / (2 * 1) = 12.
float Camera::focalLength() const {
    const float half = glm::radians(fieldOfView) / 2.0f;
    const float t = std::tan(half);
    return t > 0.0f ? sensorSize.y / (2.0f * t) : 0.0f;
}

void Camera::SetFocalLength(float millimetres) {
    // Written as a negation so that NaN is refused along with zero and negatives.
    if (!(millimetres > 0.0f)) return;
    fieldOfView = glm::degrees(2.0f * std::atan(sensorSize.y / (2.0f * millimetres)));
}

bool Camera::DrawsLayer(int layer) const {
    if (layer < 0 || layer >= 32) return false;
    // The unsigned cast keeps the shift well defined for layer 31, the sign bit. A mask of 5 draws
    // layers 0 and 2.
    return (static_cast<unsigned>(cullingMask) >> layer) & 1u;
}

// The edges are clamped, not the size, so a rect hanging over the border is cut: x = -0.25 with
// width 0.5 leaves 0 to 0.25, which is 200 pixels of 800.
Rect Camera::pixelRect() const {
    const float w = targetTexture ? static_cast<float>(targetTexture->width()) : static_cast<float>(Screen::width());
    const float h = targetTexture ? static_cast<float>(targetTexture->height()) : static_cast<float>(Screen::height());
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return Rect{x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    const Rect r = pixelRect();
    // An empty rect counts as square, so code that divides by the aspect stays finite.
    return r.height > 0.0f && r.width > 0.0f ? r.width / r.height : 1.0f;
}

// Returns the tangents of the half angles across and up. With a sensor aspect of 1.5 and a view
// aspect of 2, Fill becomes Horizontal and gives (1.5 ty, 0.75 ty), inside the sensor frame;
// Overscan becomes Vertical and gives (2 ty, ty), wider than it.
Vec2 Camera::ViewHalfTangents() const {
    const float ty = std::tan(glm::radians(std::clamp(fieldOfView, 1e-3f, 179.0f)) / 2.0f);
    const float a = aspect();
    if (!usePhysicalProperties || !(sensorSize.x > 0.0f && sensorSize.y > 0.0f)) return Vec2(a * ty, ty);
    const float sensorAspect = sensorSize.x / sensorSize.y;
    const float tx = ty * sensorAspect;  // the sensor frame's half width
    GateFit fit = gateFit;
    if (fit == GateFit::Fill) fit = a > sensorAspect ? GateFit::Horizontal : GateFit::Vertical;
    if (fit == GateFit::Overscan) fit = a > sensorAspect ? GateFit::Vertical : GateFit::Horizontal;
    switch (fit) {
        case GateFit::Horizontal: return Vec2(tx, tx / a);
        case GateFit::None: return Vec2(tx, ty);
        default: return Vec2(a * ty, ty);
    }
}

float Camera::drawnFieldOfView() const { return glm::degrees(2.0f * std::atan(ViewHalfTangents().y)); }

float Camera::drawnHorizontalFieldOfView() const { return glm::degrees(2.0f * std::atan(ViewHalfTangents().x)); }

Mat4 Camera::worldToCameraMatrix() const {
    if (m_customView) return m_view;
    const Node* n = node();
    if (!n) return kFlipZ;
    // Scale of the node does not reach the view.
    const Mat4 placement = glm::translate(Mat4(1.0f), n->position()) * glm::mat4_cast(n->rotation());
    // The flip comes after the inverse, so a point 5 units ahead of the node ends at z = -5.
    return kFlipZ * glm::inverse(placement);
}

void Camera::SetWorldToCameraMatrix(const Mat4& m) {
    m_view = m;
    m_customView = true;
}

Mat4 Camera::DefaultProjectionMatrix() const {
    const float a = aspect();
    const float n = nearClipPlane;
    // Equal planes would divide by zero in the depth terms, so the far one is nudged out.
    const float f = farClipPlane == nearClipPlane ? nearClipPlane + 1e-3f : farClipPlane;
    if (orthographic) {
        const float h = orthographicSize;
        return glm::ortho(-h * a, h * a, -h, h, n, f);
    }
    // The usual perspective form, from the half extents of the drawn view.
    const Vec2 t = ViewHalfTangents();
    // Perspective needs a near plane in front of the eye; zero or less is replaced.
    const float zn = n > 0.0f ? n : 1e-3f;
    Mat4 m(0.0f);
    m[0][0] = 1.0f / t.x;
    m[1][1] = 1.0f / t.y;
    m[2][2] = -(f + zn) / (f - zn);
    // The first index is the column, so this makes clip w equal to -z, the distance ahead.
    // Together with the other depth terms it maps the near plane to -1 and the far plane to 1, the
    // two depths ViewportToCameraSpace unprojects.
    m[2][3] = -1.0f;
    m[3][2] = -(2.0f * f * zn) / (f - zn);
    return m;
}

Mat4 Camera::projectionMatrix() const { return m_customProjection ? m_projection : DefaultProjectionMatrix(); }

void Camera::SetProjectionMatrix(const Mat4& m) {
    m_projection = m;
    m_customProjection = true;
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& p) const {
    const Rect r = pixelRect();
    const float x = r.width > 0.0f ? (p.x - r.x) / r.width : 0.0f;
    const float y = r.height > 0.0f ? (p.y - r.y) / r.height : 0.0f;
    return Vec3(x, y, p.z);
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& p) const {
    const Rect r = pixelRect();
    return Vec3(r.x + p.x * r.width, r.y + p.y * r.height, p.z);
}

// Unprojecting both ends of the line serves perspective and orthographic views alike; the
// projection must be invertible.
void Camera::ViewportToCameraSpace(const Vec3& p, Vec3& nearPoint, Vec3& farPoint) const {
    const Mat4 inv = glm::inverse(projectionMatrix());
    const float nx = p.x * 2.0f - 1.0f, ny = p.y * 2.0f - 1.0f;
    nearPoint = Unproject(inv, Vec3(nx, ny, -1.0f));
    farPoint = Unproject(inv, Vec3(nx, ny, 1.0f));
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& p) const {
    Vec3 a, b;
    ViewportToCameraSpace(p, a, b);
    // The point of the near-far line at the wanted distance in front of the camera (-z).
    const float wanted = -p.z;
    Vec3 q;
    if (std::fabs(b.z - a.z) > 1e-12f) {
        // With near at -1, far at -101 and a wanted distance of 11, t is -10 / -100 = 0.1. It is
        // not clamped, so distances outside the planes extrapolate along the line.
        const float t = (wanted - a.z) / (b.z - a.z);
        q = a + (b - a) * t;
    } else {
        q = Vec3(a.x, a.y, wanted);
    }
    return Vec3(glm::inverse(worldToCameraMatrix()) * Vec4(q, 1.0f));
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& p) const { return ViewportToWorldPoint(ScreenToViewportPoint(p)); }

// The returned z is the view-space distance ahead, not a depth value, and is negative behind the
// camera. That is the z ViewportToWorldPoint expects back.
Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Vec4 view = worldToCameraMatrix() * Vec4(world, 1.0f);
    const Vec4 clip = projectionMatrix() * view;
    const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return Vec3((clip.x / w + 1.0f) / 2.0f, (clip.y / w + 1.0f) / 2.0f, -view.z);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

// The origin lies on the near plane rather than at the camera's position, and z of the input is
// ignored.
Ray Camera::ViewportPointToRay(const Vec3& p) const {
    Vec3 a, b;
    ViewportToCameraSpace(p, a, b);
    const Mat4 toWorld = glm::inverse(worldToCameraMatrix());
    const Vec3 wa = Vec3(toWorld * Vec4(a, 1.0f));
    const Vec3 wb = Vec3(toWorld * Vec4(b, 1.0f));
    return Ray(wa, wb - wa);
}

Ray Camera::ScreenPointToRay(const Vec3& p) const { return ViewportPointToRay(ScreenToViewportPoint(p)); }

template <class F>
void Camera::ForEachListener(F f) {
    Node* n = node();
    if (!n) return;
    // By handle: a notice may remove components.
    std::vector<Ref<Component>> comps;
    for (const auto& c : n->components()) comps.emplace_back(c.get());
    for (auto& r : comps) {
        Component* c = r.get();
        // Checked again just before each call, so a component removed or disabled by an earlier
        // listener is skipped.
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* l = ComponentCast<CameraListener>(c)) f(*l);
    }
}

void Camera::NotifyPreCull() {
    ForEachListener([this](CameraListener& l) { l.OnPreCull(*this); });
}
void Camera::NotifyPreRender() {
    ForEachListener([this](CameraListener& l) { l.OnPreRender(*this); });
}
void Camera::NotifyPostRender() {
    ForEachListener([this](CameraListener& l) { l.OnPostRender(*this); });
}

// The notices go out even when the draw function is empty.
void Camera::Render(const std::function<void(Camera&)>& draw) {
    NotifyPreCull();
    NotifyPreRender();
    if (draw) draw(*this);
    NotifyPostRender();
}

}  // namespace engine
