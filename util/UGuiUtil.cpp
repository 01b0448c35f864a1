/*
 * Places rectangles, fills text and image widgets, clones panels and wires buttons to UI events.
 * Overloads that take a node fetch its rectangle, adding one where missing, and pass it to the
 * overload that does the work. Preset names become enum values first and points second. For
 * buttons, a UIButtonEvent on the button's node stands between the engine's callbacks and the
 * control object: wiring stores the control and the sound in it, and the callbacks then call its
 * PushDown or PushUp.
 */
#include "util/UGuiUtil.h"

#include <array>
#include <stdexcept>
#include <vector>

#include "engine/Layers.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/UIButtonEvent.h"
#include "util/ComponentUtil.h"
#include "util/EnumUtil.h"
#include "util/HierarchyUtility.h"
#include "util/VectorUtil.h"

namespace {

// The points of TL to BR, by value - 1: x repeats per row, y is the row's height.
constexpr std::array<float, 9> kAnchorX = {0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 1.0f};
// MR has the value 6 and so index 5, which gives x 1.0 and y 0.5: the middle of the right edge.
constexpr std::array<float, 9> kAnchorY = {1.0f, 1.0f, 1.0f, 0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f};

constexpr const char* kAnchorError = "Unexpected! {B7D7873B-42D5-4EBC-9075-32343B6C8DD2}";
constexpr const char* kPivotError = "Unexpected! {34BB670C-6ED6-4D08-B63C-E9FC07E0FD77}";

// The node's relay, made where missing, pointed at the machine with the press sound.
UIButtonEvent* Relay(engine::Button* button, engine::Object* control, SoundManager::SE_KIND se) {
    // A node has one relay however often it is wired, so a later call replaces the control and the
    // sound for entries added earlier as well.
    auto* relay = ComponentUtil::AddComponentIfNotExist<UIButtonEvent>(button->node());
    relay->m_control = engine::Ref<engine::Object>(control);
    relay->m_se = se;
    return relay;
}

// One more entry of the node's event trigger (made where missing) that calls the relay.
void AddTriggerEntry(UIButtonEvent* relay, engine::EventTriggerType type, void (UIButtonEvent::*push)()) {
    auto* trigger = ComponentUtil::AddComponentIfNotExist<engine::EventTrigger>(relay->node());
    // The listener keeps a reference and not the bare pointer, and does nothing once the relay is
    // gone. The member pointer selects which push this entry makes.
    trigger->Add(type).callback.AddListener([r = engine::Ref<UIButtonEvent>(relay), push](engine::PointerEventData&) {
        if (UIButtonEvent* live = r.get()) (live->*push)();
    });
}

}  // namespace

engine::Vec2 UGuiUtil::AnchorPoint(UIANCHORPOS pos) {
    const int v = static_cast<int>(pos);
    // Must come before the lookup: NONE is 0 and would index the tables at -1.
    if (v < 1 || v > 9) return engine::Vec2(0.0f);
    return engine::Vec2(kAnchorX[static_cast<size_t>(v - 1)], kAnchorY[static_cast<size_t>(v - 1)]);
}

engine::RectTransform& UGuiUtil::Rect(engine::Node* n) {
    return *ComponentUtil::AddComponentIfNotExist<engine::RectTransform>(n);
}

UIANCHORPOS UGuiUtil::ParseAnchor(const std::string& name, const char* failure) {
    // Callers parse the name before they touch the node, so a failure does not even add a missing
    // rectangle.
    const std::optional<int> v = EnumUtil::TryParse(EnumType::Of<UIANCHORPOS>(), name);
    if (!v) throw std::runtime_error(failure);
    return static_cast<UIANCHORPOS>(*v);
}

void UGuiUtil::SetPos(engine::Node* n, float x, float y, float z) { SetPos(&Rect(n), x, y, z); }

void UGuiUtil::SetPos(engine::RectTransform* rt, float x, float y, float z) {
    rt->anchoredPosition = engine::Vec2(x, y);
    // The local position is read only after the anchored position is set, so the write that
    // changes z starts from the current x and y.
    engine::Node* n = rt->node();
    n->SetLocalPosition(VectorUtil::Affect_Z(n->localPosition(), z));
}

engine::Vec3 UGuiUtil::GetPos(engine::Node* n) { return GetPos(&Rect(n)); }

engine::Vec3 UGuiUtil::GetPos(engine::RectTransform* rt) {
    const engine::Vec2 a = rt->anchoredPosition;
    return engine::Vec3(a.x, a.y, rt->node()->localPosition().z);
}

void UGuiUtil::SetSize(engine::Node* n, float width, float height) { SetSize(&Rect(n), width, height); }

void UGuiUtil::SetSize(engine::RectTransform* rt, float width, float height) {
    // The parent's size is passed along because anchors that lie apart make a rectangle's size
    // depend on its parent. It is read once and serves both axes.
    const engine::Vec2 parent = engine::RectSizeOf(rt->node()->parent());
    rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width, parent.x);
    rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height, parent.y);
}

void UGuiUtil::SetAnchor(engine::Node* n, const std::string& name) { SetAnchor(n, ParseAnchor(name, kAnchorError)); }

void UGuiUtil::SetAnchor(engine::RectTransform* rt, const std::string& name) {
    SetAnchor(rt, ParseAnchor(name, kAnchorError));
}

void UGuiUtil::SetAnchor(engine::Node* n, UIANCHORPOS pos) { SetAnchor(&Rect(n), pos); }

void UGuiUtil::SetAnchor(engine::RectTransform* rt, UIANCHORPOS pos) {
    // With both anchors on the same point the rectangle does not stretch with its parent.
    rt->anchorMax = AnchorPoint(pos);
    rt->anchorMin = AnchorPoint(pos);
}

void UGuiUtil::SetPivot(engine::Node* n, const std::string& name) { SetPivot(n, ParseAnchor(name, kPivotError)); }

void UGuiUtil::SetPivot(engine::RectTransform* rt, const std::string& name) {
    SetPivot(rt, ParseAnchor(name, kPivotError));
}

void UGuiUtil::SetPivot(engine::Node* n, UIANCHORPOS pos) { SetPivot(&Rect(n), pos); }

void UGuiUtil::SetPivot(engine::RectTransform* rt, UIANCHORPOS pos) { rt->pivot = AnchorPoint(pos); }

void UGuiUtil::SetText(engine::Node* n, const std::string& text, const std::optional<std::string>& widget) {
    // Collect first, then set: the walk sees the subtree as it was.
    std::vector<engine::Text*> found;
    HierarchyUtility::TraverseComponent<engine::Text>(n, [&](engine::Text* t) {
        // No widget name matches every text, whereas an empty name that is given matches only
        // nodes whose name is empty.
        if (!widget || t->node()->name() == *widget) found.push_back(t);
    });
    for (auto* t : found) t->text = text;
}

void UGuiUtil::SetText(engine::RectTransform* rt, const std::string& text, const std::optional<std::string>& widget) {
    SetText(rt->node(), text, widget);
}

void UGuiUtil::SetSprite(engine::RectTransform* rt, const engine::SpriteRef& sprite,
                         const std::optional<std::string>& widget) {
    engine::Image* first = nullptr;
    HierarchyUtility::TraverseComponent<engine::Image>(rt->node(), [&](engine::Image* image) {
        // The walk continues after a match, so the test on first keeps later images from replacing
        // it.
        if (!first && (!widget || image->node()->name() == *widget)) first = image;
    });
    if (first) first->sprite = sprite;
}

void UGuiUtil::SetSprite(engine::Node* n, const engine::SpriteRef& sprite) {
    auto* image = n->GetComponent<engine::Image>();
    // A null sprite leaves the image as it is here, unlike the overload for rectangles, where it
    // clears the image.
    if (image && sprite) image->sprite = sprite;
}

engine::Node* UGuiUtil::FindAndClone(engine::Node* root, const std::string& name, engine::Node* parent) {
    engine::Node* src = HierarchyUtility::FindGameObject(root, name);
    if (!src) return nullptr;
    engine::Node* copy = engine::Node::Instantiate(src, parent, true);
    // Applied to the copy after cloning, so the source keeps its own layers.
    HierarchyUtility::TraverseSetLayerMask(copy, engine::Layers::NameToLayer("UI"));
    return copy;
}

void UGuiUtil::SetEvent(engine::Button* button, engine::Object* control, SoundManager::SE_KIND se) {
    // Reacts to the press itself, so the event is pushed even if the finger then slides off the
    // button.
    AddTriggerEntry(Relay(button, control, se), engine::EventTriggerType::PointerDown, &UIButtonEvent::PushDown);
}

void UGuiUtil::SetEventDefault(engine::Button* button, engine::Object* control, SoundManager::SE_KIND se) {
    UIButtonEvent* relay = Relay(button, control, se);
    // Goes through the button's own click and needs no event trigger. Each call adds another
    // listener, so wiring twice pushes twice per click.
    button->onClick.AddListener([r = engine::Ref<UIButtonEvent>(relay)] {
        if (UIButtonEvent* live = r.get()) live->PushUp();
    });
}

void UGuiUtil::SetEventDownAndUp(engine::Button* button, engine::Object* control, SoundManager::SE_KIND se) {
    UIButtonEvent* relay = Relay(button, control, se);
    // Both entries share this one relay, so the mode is set on it before either can fire.
    relay->m_mode = UIButtonEvent::MODE::DOWN_AND_UP;
    AddTriggerEntry(relay, engine::EventTriggerType::PointerDown, &UIButtonEvent::PushDown);
    AddTriggerEntry(relay, engine::EventTriggerType::PointerUp, &UIButtonEvent::PushUp);
}
