/*
 * Draws labelled overlays, one node tree per name, and keeps the trees in a map for reuse. Show
 * builds a tree when the name has none, then lays it out afresh on every call and activates it;
 * Hide only deactivates it. The tree has a fixed shape, a root with the canvas, then Area, then
 * Label. Arrange finds the parts by child index, so it and Build have to change together.
 */
#include "services/AdStandInView.h"

#include <algorithm>
#include <map>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

constexpr int kSortingOrder = 30000;  // in front of the screens and their fades

// A local static is made on the first call, so the map does not depend on the initialization order
// of other source files.
std::map<std::string, engine::Ref<engine::Node>>& Made() {
    static std::map<std::string, engine::Ref<engine::Node>> made;
    return made;
}

engine::Node* Find(const std::string& nodeName) {
    auto it = Made().find(nodeName);
    // A stored reference that yields null counts like an unknown name: Show then builds a new tree
    // and replaces the entry.
    return it == Made().end() ? nullptr : it->second.get();
}

engine::Node* Build(const std::string& nodeName) {
    engine::Node* root = engine::Node::Create(nodeName);
    root->MarkPersistent();
    root->AddComponent<engine::RectTransform>();
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = kSortingOrder;
    engine::Node* area = engine::Node::Create("Area", root);
    area->AddComponent<engine::RectTransform>();
    area->AddComponent<engine::Image>()->color = engine::Vec4(0.93f, 0.93f, 0.86f, 1.0f);
    engine::Node* label = engine::Node::Create("Label", area);
    auto* lr = label->AddComponent<engine::RectTransform>();
    // Anchors in opposite corners with no size difference make the label follow Area, so Arrange
    // need not resize it.
    lr->anchorMin = engine::Vec2(0.0f);
    lr->anchorMax = engine::Vec2(1.0f);
    lr->sizeDelta = engine::Vec2(0.0f);
    auto* text = label->AddComponent<engine::Text>();
    text->alignment = engine::TextAnchor::MiddleCenter;
    Made()[nodeName] = engine::Ref<engine::Node>(root);
    return root;
}

void Arrange(engine::Node* root, AdStandInView::Place place, float heightPx, const std::string& label) {
    engine::Node* area = root->GetChild(0);
    auto* rt = area->GetComponent<engine::RectTransform>();
    const float scale = root->GetComponent<engine::Canvas>()->scaleFactor();
    // Pixels become canvas units: 150 px at a scale of 3 gives 50. A scale that is not above 0 is
    // taken as 1, which avoids dividing by zero.
    const float h = heightPx / (scale > 0.0f ? scale : 1.0f);
    // The anchors span the full width. Vertically they meet at the edge for a strip, 1 and 1 at
    // the top or 0 and 0 at the bottom, so sizeDelta is its height; for the full screen they run
    // from 0 to 1 and sizeDelta adds nothing. The pivot sits on the same edge, so a strip grows
    // inwards.
    rt->anchorMin = engine::Vec2(0.0f, place == AdStandInView::Place::top ? 1.0f : 0.0f);
    rt->anchorMax = engine::Vec2(1.0f, place == AdStandInView::Place::bottom ? 0.0f : 1.0f);
    rt->pivot = engine::Vec2(0.5f, place == AdStandInView::Place::top ? 1.0f : 0.0f);
    rt->anchoredPosition = engine::Vec2(0.0f);
    rt->sizeDelta = engine::Vec2(0.0f, place == AdStandInView::Place::full ? 0.0f : h);
    auto* text = area->GetChild(0)->GetComponent<engine::Text>();
    text->text = label;
    // The text follows the strip's height but not below 10: a height of 50 gives 22, a height of
    // 20 gives 10.
    text->fontSize = place == AdStandInView::Place::full ? 40 : std::max(10, static_cast<int>(h * 0.45f));
}

}  // namespace

engine::Node* AdStandInView::Show(const std::string& nodeName, Place place, float heightPx, const std::string& label) {
    engine::Node* root = Find(nodeName);
    if (!root) root = Build(nodeName);
    Arrange(root, place, heightPx, label);
    root->SetActive(true);
    return root;
}

void AdStandInView::Hide(const std::string& nodeName) {
    // A name that was never shown is passed over; no tree is built just to be hidden.
    if (engine::Node* root = Find(nodeName)) root->SetActive(false);
}

bool AdStandInView::Shown(const std::string& nodeName) {
    const engine::Node* root = Find(nodeName);
    return root && root->activeSelf();
}
