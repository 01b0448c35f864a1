/*
 * Limits the fill fraction, fetches sprites by name and sizes the rectangle, which needs a
 * RectTransform as well as a sprite.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// NaN is tested first because std::clamp cannot order it.
void Image::SetFillAmount(float f) { m_fillAmount = std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f); }

void Image::SetSprite(const std::string& name) { sprite = SpriteRegistry::Get().Get(name); }

void Image::SetNativeSize() {
    RectTransform* rt = RectOf(node());
    if (!sprite || !rt) return;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite->rect.width);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite->rect.height);
}

} // namespace engine
