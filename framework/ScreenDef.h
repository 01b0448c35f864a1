#pragma once
// The reference coordinate space of all screens: 750 x 1334 units in portrait. Once the device's
// pixel size is known (both sizes set above 0), the reference size follows its shape: a taller
// screen gets a taller space, a wider one keeps the height 1334 and widens up to 1000 units,
// beyond which the view is centred between side bars. Until then the values are those of a
// 750 x 1334 screen.
#include "engine/Camera.h"
#include "engine/Geometry.h"
#include "engine/Math.h"

// ScreenDef's values with their process-start defaults, written once; ScreenDef::ResetStatics
// puts them back.
struct ScreenDefStatics {
    float _screenheight = 0.0f;
    float _screenwidth = 0.0f;
    float reference_width = 750.0f;
    float reference_height = 1334.0f;
    float reference_with_mask_width = 750.0f;
    float reference_with_mask_height = 1334.0f;
    float view_x = 0.0f;
    float view_y = 0.0f;
    float view_width = 1.0f;
    float view_height = 1.0f;
    float orthographicSize = 667.0f;
    bool bHMask = false;
    bool bVMask = false;
    // The screens' UI camera (the screen host's camera); set by the screen host.
    engine::Ref<engine::Camera> ui_cam;
};

class ScreenDef {
public:
    static constinit inline ScreenDefStatics statics;
    static inline float& _screenheight = statics._screenheight;
    static inline float& _screenwidth = statics._screenwidth;
    static inline float& reference_width = statics.reference_width;
    static inline float& reference_height = statics.reference_height;
    static inline float& reference_with_mask_width = statics.reference_with_mask_width;
    static inline float& reference_with_mask_height = statics.reference_with_mask_height;
    static inline float& view_x = statics.view_x;
    static inline float& view_y = statics.view_y;
    static inline float& view_width = statics.view_width;
    static inline float& view_height = statics.view_height;
    static inline float& orthographicSize = statics.orthographicSize;
    static inline bool& bHMask = statics.bHMask;
    static inline bool& bVMask = statics.bVMask;
    static inline engine::Ref<engine::Camera>& ui_cam = statics.ui_cam;
    // Every value above back to its default.
    static void ResetStatics() { statics = {}; }

    // The stored pixel size; writing recomputes when both are above 0.
    static float screen_height() { return _screenheight; }
    static float screen_width() { return _screenwidth; }
    static void screen_height(float h);
    static void screen_width(float w);

    // Reference length to pixels (by the height with side bars, else by the width).
    static float GetRealSize(float x);
    static engine::Rect GetRealSize(const engine::Rect& r);
    // Reference length to pixels by the full screen height.
    static float GetRowLengthFromRefSc(float x);
    // Pixels to reference length by the full screen height.
    static float GetRefScLengt(float x);
    // The reference point under a pixel position: origin at the top left of the view, y down.
    static engine::Vec2 GetRefScpos(const engine::Vec2& pos);
    static engine::Vec2 GetRefScposFromInput();
    // The UI camera's world point under a pixel position, with z 0.
    static engine::Vec3 GetUIPos(const engine::Vec2& pos);
    static engine::Vec3 GetUIPosFromInput();
    static engine::Vec2 screen_center() { return engine::Vec2(_screenwidth / 2.0f, _screenheight / 2.0f); }
    static engine::Vec2 screen_top_center() { return engine::Vec2(_screenwidth / 2.0f, 0.0f); }

private:
    static void Calculate();
    // The UI camera's world point under a pixel position at distance 0.
    static engine::Vec3 UIWorldPoint(const engine::Vec2& pos);
};
