#pragma once
// A camera on a node: it looks along the node's +z axis with y up, and draws the nodes whose
// layer is in its culling mask into its viewport rectangle. Cameras draw in ascending depth; a
// camera that clears depth only draws over what earlier cameras drew.
//
// Spaces: screen points are pixels from the bottom-left corner of the screen (or of the target
// texture) with z the distance in world units in front of the camera; viewport points are the
// same in fractions of the camera's rectangle. Matrices follow the usual GL form: the view
// matrix maps into a camera space looking along -z, the projection into clip space -1..1.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/Math.h"

namespace engine {

class Texture;
class Camera;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// How a physical camera lays its sensor's frame over a viewport of another shape: match the
// widths, match the heights, the larger match that stays inside the sensor (Fill) or the one
// that shows all of it (Overscan); None stretches the frame over the viewport.
enum class GateFit { None, Vertical, Horizontal, Fill, Overscan };

// Mixed into a component on a camera's node to hear that camera's drawing notices.
class CameraListener {
public:
    virtual ~CameraListener() = default;
    virtual void OnPreCull(Camera&) {}
    virtual void OnPreRender(Camera&) {}
    virtual void OnPostRender(Camera&) {}
};

class Camera : public Cloneable<Camera> {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    Camera();
    Camera(const Camera& o);
    ~Camera() override;

    // Live cameras (alive, enabled, on an active node), ascending depth; equal depths keep
    // their creation order.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }
    // The first live camera whose node is tagged "MainCamera", or null.
    static Camera* main();

    // Face culling of the drawing in progress: true draws back faces (for mirrored pictures).
    static inline bool invertCulling = false;

    float depth = 0.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    float fieldOfView = 60.0f;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // normalized viewport
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Vec4 backgroundColor{0.192f, 0.302f, 0.475f, 0.0f};
    int cullingMask = ~0;                    // bit n draws layer n
    Vec2 sensorSize{36.0f, 24.0f};           // millimetres, for the focal length
    // A physical camera draws its sensor's frame (fieldOfView is then the sensor height's view)
    // fitted to the viewport by gateFit; a plain one draws fieldOfView from top to bottom.
    bool usePhysicalProperties = false;
    GateFit gateFit = GateFit::Horizontal;
    std::shared_ptr<Texture> targetTexture;  // null: the screen

    // The physical focal length in millimetres that gives the field of view on the sensor height.
    float focalLength() const;
    // Sets the field of view from a focal length; lengths of 0 or less change nothing.
    void SetFocalLength(float millimetres);

    // Whether the camera draws nodes of the layer.
    bool DrawsLayer(int layer) const;

    // The viewport in pixels of the screen or target, clamped to it.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // Width over height of the pixel rectangle (1 for an empty one).
    float aspect() const;
    // The field of view, degrees, the perspective projection draws from top to bottom and from
    // side to side of the viewport.
    float drawnFieldOfView() const;
    float drawnHorizontalFieldOfView() const;

    Mat4 worldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const Mat4& m);
    void ResetWorldToCameraMatrix() { m_customView = false; }
    Mat4 projectionMatrix() const;
    // A custom projection stays until reset; the default follows the camera's fields.
    void SetProjectionMatrix(const Mat4& m);
    void ResetProjectionMatrix() { m_customProjection = false; }
    bool hasCustomProjection() const { return m_customProjection; }
    Mat4 DefaultProjectionMatrix() const;

    Vec3 ScreenToViewportPoint(const Vec3& p) const;
    Vec3 ViewportToScreenPoint(const Vec3& p) const;
    Vec3 ViewportToWorldPoint(const Vec3& p) const;
    Vec3 ScreenToWorldPoint(const Vec3& p) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // The ray from the near plane through the point, away from the camera.
    Ray ViewportPointToRay(const Vec3& p) const;
    Ray ScreenPointToRay(const Vec3& p) const;

    // The drawing notices, in the order a renderer gives them for each camera.
    void NotifyPreCull();
    void NotifyPreRender();
    void NotifyPostRender();
    // Gives the three notices around the drawing.
    void Render(const std::function<void(Camera&)>& draw);

private:
    // Half the drawn view's width and height at one unit in front of the camera.
    Vec2 ViewHalfTangents() const;
    // The camera-space points of a viewport point on the near and far planes.
    void ViewportToCameraSpace(const Vec3& p, Vec3& nearPoint, Vec3& farPoint) const;
    template <class F>
    void ForEachListener(F f);

    Mat4 m_view{1.0f};
    Mat4 m_projection{1.0f};
    bool m_customView = false;
    bool m_customProjection = false;
};

}  // namespace engine
