#pragma once
// A canvas: the root of a screen-space UI tree. Its node's rectangle is the canvas space; the
// graphics below it draw in pre-order, later ones in front.
//
// With a render camera (ScreenSpaceCamera or WorldSpace and a live camera) the canvas lies in
// the world where its node puts it and the camera draws it: screen points map through the
// camera onto the canvas plane. Without one (ScreenSpaceOverlay, or no live camera) the canvas
// covers the whole screen: its rectangle is sized to the screen in canvas units, one unit being
// the scale factor of its CanvasScaler in pixels.
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Camera;
class Graphic;
class Node;
class RectTransform;

class Canvas : public Cloneable<Canvas> {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    RenderMode renderMode = RenderMode::ScreenSpaceCamera;
    Ref<Camera> worldCamera;
    // Among canvases drawn by the same camera (or among overlay canvases), higher draws later.
    int sortingOrder = 0;

    // The camera that draws the canvas, or null when it is drawn over the screen.
    Camera* renderCamera() const;
    // Whether no other canvas lies above this one.
    bool isRootCanvas() const;
    // Pixels per canvas unit: the scaler's factor, or 1 without a scaler.
    float scaleFactor() const;
    // The canvas node's rectangle (every canvas has one).
    RectTransform& rectTransform() const;

    // Between screen pixels and the canvas space (the canvas rectangle's space). A point that
    // misses the canvas plane (or a degenerate placement) gives none.
    std::optional<Vec2> ScreenToCanvasPoint(const Vec2& screen) const;
    Vec2 CanvasToScreenPoint(const Vec2& canvasPoint) const;
    // Whether the screen point lies in the part of the screen the canvas is drawn to.
    bool CoversScreenPoint(const Vec2& screen) const;

    // The enabled graphics of active nodes below the canvas, in drawing order.
    std::vector<Graphic*> graphicsInDrawOrder() const;

    // Sizes an overlay canvas to the screen, runs the layout groups and writes every rectangle's
    // placement into its node.
    void UpdateLayout();
    // UpdateLayout of every canvas; run before reading placements outside the frame's own pass.
    static void ForceUpdateCanvases();
    // The live root canvases (active, enabled), back to front: camera-drawn canvases by camera
    // depth, then overlay canvases; within each by sorting order, then scene order.
    static std::vector<Canvas*> RootCanvasesInDrawOrder();

    void Awake() override;
    void LateUpdate() override { UpdateLayout(); }
    void OnCloned(const CloneMap& map) override;
};

// The canvas that a UI node belongs to (its topmost canvas), or null.
Canvas* RootCanvasOf(const Node* n);
// Screen pixels and a rectangle's own space.
std::optional<Vec2> ScreenPointToLocalPointInRectangle(const RectTransform& rt, const Vec2& screen);
// The rectangle's four corners in screen pixels (lower left, upper left, upper right, lower
// right); none outside a canvas.
std::optional<std::vector<Vec2>> ScreenCornersOf(const RectTransform& rt);
// The screen point of the rectangle's centre; none outside a canvas.
std::optional<Vec2> ScreenCenterOf(const RectTransform& rt);

} // namespace engine
