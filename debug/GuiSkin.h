#pragma once
// The look of the immediate-mode debug screens: one style per kind of element. A default-made
// skin is the default look (font size 0: the GUI's own size).
#include "engine/Math.h"
#include "engine/gui/ImmediateStyle.h"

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

    // The skin as the immediate-mode layer's style: sizes and text colours per kind of element.
    engine::ImmediateStyle ToImmediateStyle() const {
        const auto element = [](const GuiStyle& s) {
            engine::ImmediateElementStyle e;
            e.fontSize = static_cast<float>(s.fontSize);
            e.hasTextColor = true;
            e.textColor = s.normalTextColor;
            e.fixedWidth = s.fixedWidth;
            return e;
        };
        engine::ImmediateStyle out;
        out.label = element(label);
        out.button = element(button);
        out.box = element(box);
        out.textField = element(textField);
        out.scrollbarWidth = verticalScrollbar.fixedWidth;
        return out;
    }
};
