#pragma once
// The look of the immediate-mode debug screens: one style per kind of element. A default-made
// skin is the default look (font size 0: the GUI's own size).
#include "engine/Math.h"

struct GuiStyle {
    int fontSize = 0;
    // Text colour in the normal state.
    engine::Vec4 normalTextColor{0.0f, 0.0f, 0.0f, 1.0f};
    // A width of 0 lets the layout choose.
    float fixedWidth = 0.0f;
};

struct GuiSkin {
    GuiStyle label;
    GuiStyle button;
    GuiStyle box;
    GuiStyle textField;
    GuiStyle verticalScrollbar;
    GuiStyle verticalScrollbarThumb;
};
