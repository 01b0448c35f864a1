#pragma once
// A text widget: the string it shows, in a font and size, aligned in the node's rectangle.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Cloneable<Text, Graphic> {
public:
    Text() { color = Vec4(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f); }

    std::string text;
    std::string font = "Default";  // a font by name; the renderer maps names to faces
    int fontSize = 14;             // canvas units
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;      // multiple of the font's line height
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = true;              // wrap at the rectangle's width, else overflow it
};

} // namespace engine
