/*
 * Hands the device size to ScreenDef first, then sizes the canvas, and last places the camera from
 * the canvas's resulting position. A missing canvas or camera ends the work early and keeps what
 * was already done.
 */
#include "framework/UICanvasCameraSetup.h"

#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"
#include "framework/ScreenDef.h"

void UICanvasCameraSetup::Awake() {
    // Height first, then width, as the geometry expects them.
    ScreenDef::screen_height(static_cast<float>(engine::Screen::height()));
    ScreenDef::screen_width(static_cast<float>(engine::Screen::width()));

    engine::Canvas* canvas = m_canvas.get();
    if (!canvas) return;
    engine::RectTransform& rt = canvas->rectTransform();
    rt.anchorMin = engine::Vec2(1.0f, 1.0f);
    rt.anchorMax = engine::Vec2(1.0f, 1.0f);
    rt.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, ScreenDef::reference_width);
    rt.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, ScreenDef::reference_height);
    rt.anchoredPosition = engine::Vec2(0.0f, 0.0f);

    engine::Camera* cam = m_cam.get();
    if (!cam) return;
    canvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = engine::Ref<engine::Camera>(cam);
    cam->orthographic = true;
    cam->orthographicSize = ScreenDef::orthographicSize;
    cam->farClipPlane = 150.0f;
    cam->nearClipPlane = 1.0f;
    // The last matrix column is the canvas's world translation, so it is read only once the
    // rectangle is set. From 100 units away the canvas lies inside the clip range of 1 to 150.
    const engine::Vec3 at(rt.localToWorld()[3]);
    cam->node()->SetPosition(engine::Vec3(at.x, at.y, at.z - 100.0f));
    cam->rect = engine::Rect{ScreenDef::view_x, ScreenDef::view_y, ScreenDef::view_width, ScreenDef::view_height};
}
