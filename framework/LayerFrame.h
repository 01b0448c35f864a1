#pragma once
// The side bars (letterbox) left and right of the screens' view. The frame's canvas covers the
// whole physical screen in reference units, while the screens' camera covers only the view.
#include "engine/Component.h"

class LayerFrame : public engine::Cloneable<LayerFrame> {
public:
    static constexpr const char* IMAGE_LEFT = "Canvas/Panel/Image_Left";
    static constexpr const char* IMAGE_RIGHT = "Canvas/Panel/Image_Right";
    static constexpr const char* IMAGE_TOP = "Canvas/Panel/Image_Top";
    static constexpr const char* IMAGE_BOTTOM = "Canvas/Panel/Image_Bottom";

    // Sets up the side bars once, from the screen geometry known now.
    void Initialize();
    // Sizes the frame's canvas to the whole screen and places its camera in front of it.
    void SetCanvasCamera();
    bool initialized() const { return m_initialized; }

private:
    bool m_initialized = false;
};
