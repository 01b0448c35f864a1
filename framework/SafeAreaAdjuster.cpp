/*
 * Turns the safe area from pixels into anchor fractions in Awake; a later change of the screen is
 * not followed here.
 */
#include "framework/SafeAreaAdjuster.h"

#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"

void SafeAreaAdjuster::Awake() {
    ++s_fits;
    auto* rt = node()->GetComponent<engine::RectTransform>();
    if (!rt) return;
    const engine::Rect area = engine::Screen::safeArea();
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // On a 1000 x 2000 screen, an area from y 100 with height 1800 gives the y anchors 0.05 and
    // 0.95.
    rt->anchorMin = engine::Vec2(area.x / w, area.y / h);
    rt->anchorMax = engine::Vec2((area.x + area.width) / w, (area.y + area.height) / h);
    rt->SetOffsetMin(engine::Vec2(0.0f));
    rt->SetOffsetMax(engine::Vec2(0.0f));
}
