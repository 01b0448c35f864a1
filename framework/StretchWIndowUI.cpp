/*
 * Update compares the content's height with the one last handled and resizes the window only on a
 * change, starting from the size that Start saved.
 */
#include "framework/StretchWIndowUI.h"

#include "engine/ui/RectTransform.h"

void StretchWIndowUI::Start() {
    window = node();
    if (engine::RectTransform* r = engine::RectOf(node())) save_window_size = r->sizeDelta;
}

void StretchWIndowUI::Update() {
    engine::Node* c = content.get();
    engine::RectTransform* w = engine::RectOf(window.get());
    if (!c || !w) return;
    const float height = engine::RectSizeOf(c).y;
    if (height == save_content_size.y) return;
    float d = 0.0f;
    if (height > limit_height || height < save_content_size.y) d = height - save_content_size.y;
    // A content change from 150 to 200 adds 50 / 1.25 = 40 to the window.
    w->sizeDelta.y += d / 1.25f;
    if (height <= limit_height) w->sizeDelta = save_window_size;
    save_content_size = engine::RectSizeOf(c);
}
