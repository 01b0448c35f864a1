/*
 * Converts between device pixels, reference units and camera space. Writing a pixel size runs
 * ScreenCalcControl and copies its results into the shared statics, which the conversions then
 * read. Point conversions go through UIWorldPoint, which asks the camera when there is one and
 * otherwise computes from the same statics.
 */
#include "framework/ScreenDef.h"

#include "engine/Input.h"
#include "engine/Screen.h"
#include "framework/ScreenCalcControl.h"

namespace {

float SafeDiv(float a, float b) { return b == 0.0f ? 0.0f : a / b; }

}  // namespace

// The first of the two sizes to be set leaves the reference values alone. Later each write
// recalculates by itself, so between two writes the results mix the new size with the old one.
void ScreenDef::screen_height(float h) {
    _screenheight = h;
    if (_screenheight > 0.0f && _screenwidth > 0.0f) Calculate();
}

void ScreenDef::screen_width(float w) {
    _screenwidth = w;
    if (_screenheight > 0.0f && _screenwidth > 0.0f) Calculate();
}

void ScreenDef::Calculate() {
    ScreenCalcControl calc(_screenwidth, _screenheight);
    calc.Run();
    reference_width = calc.m_ref_width;
    reference_height = calc.m_ref_height;
    reference_with_mask_width = calc.m_refwm_width;
    reference_with_mask_height = calc.m_refwm_height;
    view_x = calc.m_view_x;
    view_y = calc.m_view_y;
    view_width = calc.m_view_w;
    view_height = calc.m_view_h;
    orthographicSize = calc.m_ortho_size;
    bVMask = calc.m_VMask;
    bHMask = calc.m_HMask;
}

float ScreenDef::GetRealSize(float x) {
    // With side bars the reference width covers only part of the screen, so the height gives the
    // scale. Without them, 100 units on a screen 1080 pixels wide and 750 units across are 144
    // pixels.
    return bHMask ? SafeDiv(x * _screenheight, reference_height) : SafeDiv(x * _screenwidth, reference_width);
}

engine::Rect ScreenDef::GetRealSize(const engine::Rect& r) {
    return engine::Rect{GetRealSize(r.x), GetRealSize(r.y), GetRealSize(r.width), GetRealSize(r.height)};
}

float ScreenDef::GetRowLengthFromRefSc(float x) { return SafeDiv(_screenheight * x, reference_with_mask_height); }

float ScreenDef::GetRefScLengt(float x) { return SafeDiv(reference_with_mask_height * x, _screenheight); }

engine::Vec3 ScreenDef::UIWorldPoint(const engine::Vec2& pos) {
    if (engine::Camera* cam = ui_cam.get()) return cam->ScreenToWorldPoint(engine::Vec3(pos, 0.0f));
    // Without the camera: what the screen host's camera gives, orthographic with the reference
    // orthographic size over the view rectangle, centred on the origin.
    const float w = static_cast<float>(engine::Screen::width()) * view_width;
    const float h = static_cast<float>(engine::Screen::height()) * view_height;
    // The position as a fraction of the view: 0 to 1 inside it, outside that range over the side
    // bars.
    const float vx = SafeDiv(pos.x - static_cast<float>(engine::Screen::width()) * view_x, w);
    const float vy = SafeDiv(pos.y - static_cast<float>(engine::Screen::height()) * view_y, h);
    const float aspect = h > 0.0f ? w / h : 1.0f;
    return engine::Vec3((vx - 0.5f) * 2.0f * orthographicSize * aspect, (vy - 0.5f) * 2.0f * orthographicSize, 0.0f);
}

engine::Vec2 ScreenDef::GetRefScpos(const engine::Vec2& pos) {
    const engine::Vec3 p = UIWorldPoint(pos);
    // Moves the origin from the centre to the top left and turns y downwards. On a 750 x 1334
    // screen without a camera, pixel (750, 1334) is world (375, 667) and becomes (750, 0).
    return engine::Vec2(p.x + reference_width / 2.0f, reference_height / 2.0f - p.y);
}

engine::Vec2 ScreenDef::GetRefScposFromInput() { return GetRefScpos(engine::Input::Get().mousePosition()); }

engine::Vec3 ScreenDef::GetUIPos(const engine::Vec2& pos) {
    engine::Vec3 p = UIWorldPoint(pos);
    p.z = 0.0f;
    return p;
}

engine::Vec3 ScreenDef::GetUIPosFromInput() { return GetUIPos(engine::Input::Get().mousePosition()); }
