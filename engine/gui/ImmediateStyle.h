#pragma once
// The look of the immediate-mode layer's elements, one style per kind of element. A field left
// at its default keeps the layer's own look (a light theme with dark text).
#include "engine/Math.h"

namespace engine {

struct ImmediateElementStyle {
    // Text height in pixels; 0 keeps the layer's base size.
    float fontSize = 0.0f;
    bool hasTextColor = false;
    Vec4 textColor{0.0f, 0.0f, 0.0f, 1.0f};
    // Width in pixels; 0 lets the layout choose.
    float fixedWidth = 0.0f;
};

struct ImmediateStyle {
    ImmediateElementStyle label;
    ImmediateElementStyle button;
    ImmediateElementStyle box;
    ImmediateElementStyle textField;
    // The width of a vertical scroll bar in pixels; 0 keeps the layer's own.
    float scrollbarWidth = 0.0f;
};

}  // namespace engine
