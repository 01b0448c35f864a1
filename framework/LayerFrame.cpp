/*
 * Fits the frame's canvas and camera to the full masked screen size, then sizes, places and
 * switches the bars from the ScreenDef flags. Initialize does the canvas first and reads ScreenDef
 * only at that moment, so the geometry has to be set before the call. Bars are found by path, and
 * a missing one is skipped.
 */
#include "framework/LayerFrame.h"

#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/ScreenDef.h"
#include "util/HierarchyUtility.h"

namespace {

// Places a bar at a point of its parent (x, y) with the local depth z.
void PlaceBar(engine::Node* bar, float x, float y, float z) {
    bar->SetLocalPosition(engine::Vec3(x, y, z));
    // The pivot position takes only x and y, so the depth z comes from the local position set
    // before it.
    if (engine::RectTransform* r = engine::RectOf(bar)) r->SetLocalPivotPosition(engine::Vec2(x, y));
}

}  // namespace

void LayerFrame::SetCanvasCamera() {
    engine::Canvas* canvas = node()->GetComponentInChildren<engine::Canvas>(true);
    if (!canvas) return;
    engine::RectTransform& rt = canvas->rectTransform();
    // Both anchors sit on one point, which makes sizeDelta the full size of the canvas and not an
    // addition to its parent's size.
    rt.anchorMin = engine::Vec2(1.0f, 1.0f);
    rt.anchorMax = engine::Vec2(1.0f, 1.0f);
    rt.anchoredPosition = engine::Vec2(0.0f, 0.0f);
    rt.sizeDelta = engine::Vec2(ScreenDef::reference_with_mask_width, ScreenDef::reference_with_mask_height);
    engine::Camera* cam = canvas->worldCamera.get();
    if (!cam) return;
    cam->orthographic = true;
    // An orthographic size is half the visible height: a masked height of 1136 gives 568, so the
    // view is exactly as high as the canvas.
    cam->orthographicSize = ScreenDef::reference_with_mask_height / 2.0f;
    cam->nearClipPlane = 1.0f;
    cam->farClipPlane = 150.0f;
    const engine::Vec3 at = canvas->node()->position();
    // The canvas lies 100 units from the camera, inside the clip range of 1 to 150. Change the
    // distance and the clip planes together.
    cam->node()->SetPosition(engine::Vec3(at.x, at.y, at.z - 100.0f));
    cam->rect = engine::Rect{0.0f, 0.0f, 1.0f, 1.0f};
}

void LayerFrame::Initialize() {
    SetCanvasCamera();
    engine::Node* left = HierarchyUtility::FindGameObjectByUncPath(node(), IMAGE_LEFT);
    engine::Node* right = HierarchyUtility::FindGameObjectByUncPath(node(), IMAGE_RIGHT);
    engine::Node* top = HierarchyUtility::FindGameObjectByUncPath(node(), IMAGE_TOP);
    engine::Node* bottom = HierarchyUtility::FindGameObjectByUncPath(node(), IMAGE_BOTTOM);
    if (ScreenDef::bHMask) {
        const float width = ScreenDef::reference_width * ScreenDef::view_x;
        for (engine::Node* bar : {left, right})
            if (bar)
                if (engine::RectTransform* r = engine::RectOf(bar))
                    r->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width);
        // With a reference width of 640 the pivots go to x = -320 and 320, the edges of the
        // reference area. For view_x 0.1 each bar is 64 wide.
        if (left) PlaceBar(left, -ScreenDef::reference_width / 2.0f, 0.0f, -1.0f);
        if (right) PlaceBar(right, ScreenDef::reference_width / 2.0f, 0.0f, -1.0f);
    }
    // Each flag switches its bars off as well as on, so the active state saved in the scene does
    // not matter. The top and bottom bars are only switched and keep their scene size and place.
    if (left) left->SetActive(ScreenDef::bHMask);
    if (right) right->SetActive(ScreenDef::bHMask);
    if (top) top->SetActive(ScreenDef::bVMask);
    if (bottom) bottom->SetActive(ScreenDef::bVMask);
    m_initialized = true;
}
