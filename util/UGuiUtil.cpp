#include "util/UGuiUtil.h"

#include <array>
#include <stdexcept>
#include <vector>

#include "engine/Layers.h"
#include "engine/ui/Text.h"
#include "util/ComponentUtil.h"
#include "util/HierarchyUtility.h"

namespace {

constexpr std::array<float, 9> kAnchorX = {0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 1.0f};
constexpr std::array<float, 9> kAnchorY = {1.0f, 1.0f, 1.0f, 0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f};
constexpr std::array<const char*, 10> kAnchorNames = {"NONE", "TL", "TC", "TR", "ML", "MC", "MR", "BL", "BC", "BR"};

std::optional<UIANCHORPOS> ParseAnchorName(const std::string& name) {
    for (size_t i = 0; i < kAnchorNames.size(); ++i)
        if (name == kAnchorNames[i]) return static_cast<UIANCHORPOS>(i);
    return std::nullopt;
}

} // namespace

engine::Vec2 UGuiUtil::AnchorPoint(UIANCHORPOS pos) {
    const int v = static_cast<int>(pos);
    if (v < 1 || v > 9) return engine::Vec2(0.0f);
    return engine::Vec2(kAnchorX[static_cast<size_t>(v - 1)], kAnchorY[static_cast<size_t>(v - 1)]);
}

engine::RectTransform& UGuiUtil::Rect(engine::Node* n) {
    return *ComponentUtil::AddComponentIfNotExist<engine::RectTransform>(n);
}

void UGuiUtil::SetPos(engine::Node* n, float x, float y, float z) {
    Rect(n).anchoredPosition = engine::Vec2(x, y);
    engine::Vec3 p = n->localPosition();
    p.z = z;
    n->SetLocalPosition(p);
}

engine::Vec3 UGuiUtil::GetPos(engine::Node* n) {
    const engine::Vec2 a = Rect(n).anchoredPosition;
    return engine::Vec3(a.x, a.y, n->localPosition().z);
}

void UGuiUtil::SetSize(engine::Node* n, float width, float height) {
    auto& r = Rect(n);
    const engine::Vec2 parent = engine::RectSizeOf(n->parent());
    r.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width, parent.x);
    r.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height, parent.y);
}

void UGuiUtil::SetAnchor(engine::Node* n, const std::string& name) {
    const auto pos = ParseAnchorName(name);
    if (!pos) throw std::runtime_error("Unexpected! {B7D7873B-42D5-4EBC-9075-32343B6C8DD2}");
    SetAnchor(n, *pos);
}

void UGuiUtil::SetAnchor(engine::Node* n, UIANCHORPOS pos) {
    auto& r = Rect(n);
    r.anchorMax = AnchorPoint(pos);
    r.anchorMin = AnchorPoint(pos);
}

void UGuiUtil::SetPivot(engine::Node* n, const std::string& name) {
    const auto pos = ParseAnchorName(name);
    if (!pos) throw std::runtime_error("Unexpected! {34BB670C-6ED6-4D08-B63C-E9FC07E0FD77}");
    Rect(n).pivot = AnchorPoint(*pos);
}

void UGuiUtil::SetText(engine::Node* n, const std::string& text, const std::optional<std::string>& widget) {
    // Collect first, then set: the walk sees the subtree as it was.
    std::vector<engine::Text*> found;
    HierarchyUtility::TraverseComponent<engine::Text>(n, [&](engine::Text* t) {
        if (!widget || t->node()->name() == *widget) found.push_back(t);
    });
    for (auto* t : found) t->text = text;
}

engine::Node* UGuiUtil::FindAndClone(engine::Node* root, const std::string& name, engine::Node* parent) {
    engine::Node* src = HierarchyUtility::FindGameObject(root, name);
    if (!src) return nullptr;
    engine::Node* copy = engine::Node::Instantiate(src, parent, true);
    HierarchyUtility::TraverseSetLayerMask(copy, engine::Layers::NameToLayer("UI"));
    return copy;
}
