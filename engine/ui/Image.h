#pragma once
// An image widget: a sprite drawn into the node's rectangle, tinted by the colour. A filled
// image shows only the part of the sprite that the fill amount gives (gauges, timers).
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image : public Cloneable<Image, Graphic> {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    SpriteRef sprite;  // null draws the colour alone
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Where the fill starts: for Horizontal 0 left, 1 right; for Vertical 0 bottom, 1 top;
    // for radial fills the corner or edge 0 to 3 counted from the bottom (left).
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // The shown fraction, 0 to 1 (values outside are clamped, NaN is 0).
    float fillAmount() const { return m_fillAmount; }
    void SetFillAmount(float f);

    // The sprite's name, or "" without a sprite.
    std::string spriteName() const { return sprite ? sprite->name : std::string(); }
    // Sets the sprite of that name from the registry; an empty name clears it.
    void SetSprite(const std::string& name);
    // Sizes the rectangle to the sprite's pixel size (nothing without a sprite).
    void SetNativeSize();

private:
    float m_fillAmount = 1.0f;
};

} // namespace engine
