/*
 * Walks UI trees for two purposes. The widget functions put a relay component on each widget's
 * node, with the control as its target, and subscribe a listener that forwards the widget's event
 * to that relay. The sprite functions look for marker-named nodes, look up the named sprite and
 * store it in the Image of the marker's parent. Wiring the same subtree twice keeps one relay but
 * adds a second listener, so one event would then be forwarded twice.
 */
#include "framework/UGuiAppUtil.h"

#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "framework/Debug.h"
#include "framework/UIButtonEvent.h"
#include "framework/UISpriteManager.h"
#include "framework/UIWidgetEvents.h"
#include "util/HierarchyUtility.h"

namespace {

// The relay of the widget's node, added when missing, owned by the control.
template <class Relay>
engine::Ref<Relay> RelayOn(engine::Node* n, const engine::Ref<engine::Object>& control) {
    // An existing relay is reused and its target replaced, so after a second call with another
    // control the listeners connected earlier report to the new one as well.
    Relay* r = n->GetComponent<Relay>();
    if (!r) r = n->AddComponent<Relay>();
    r->m_control = control;
    return engine::Ref<Relay>(r);
}

std::string Trim(const std::string& s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    // For a string of blanks only, b and e meet and the result is empty, which ApplyMarker
    // rejects.
    return s.substr(b, e - b);
}

constexpr const char* kMarker = "*sprite=";
constexpr const char* kBadMarker = "Unexpected! {50F74FF0-84C1-444F-9F3A-7390659B591B}";
constexpr const char* kWrongParent = "Unexpected! {412AC75C-C9E5-4424-9F42-5F610ECA67D8}";

// A name without the prefix is passed over silently; a marker that is malformed or sits under the
// wrong parent is logged and changes nothing.
void ApplyMarker(engine::Node* n, const UGuiAppUtil::GetSprite& getsprite) {
    const std::string& name = n->name();
    const std::string prefix = kMarker;
    if (name.compare(0, prefix.size(), prefix) != 0) return;
    const std::string rest = name.substr(prefix.size());
    const size_t colon = rest.find(':');
    if (colon == std::string::npos) {
        Debug::LogError(kBadMarker);
        return;
    }
    const std::string parentName = Trim(rest.substr(0, colon));
    const size_t second = rest.find(':', colon + 1);
    // Text after a second colon is ignored: "*sprite=Icon: star :2" gives the parent Icon and the
    // sprite star.
    const std::string spriteName = Trim(rest.substr(colon + 1, second == std::string::npos ? std::string::npos : second - colon - 1));
    if (parentName.empty() || spriteName.empty()) {
        Debug::LogError(kBadMarker);
        return;
    }
    // The marker repeats its parent's name as a check, so one moved under a node of another name
    // does not bind its sprite there.
    engine::Node* parent = n->parent();
    if (!parent || parent->name() != parentName) {
        Debug::LogError(kWrongParent);
        return;
    }
    // A parent without an Image is skipped silently; an empty getsprite, or a lookup that returns
    // null, clears the image's sprite.
    if (engine::Image* image = parent->GetComponent<engine::Image>()) image->sprite = getsprite ? getsprite(spriteName) : nullptr;
}

} // namespace

void UGuiAppUtil::setup_imported_ui_button(engine::Node* t, const engine::Ref<engine::Object>& control) {
    HierarchyUtility::TraverseComponent<engine::Button>(t, [&](engine::Button* b) {
        engine::Node* n = b->node();
        const engine::Ref<UIButtonEvent> relay = RelayOn<UIButtonEvent>(n, control);
        // The press is taken from an EventTrigger on pointer down, so the relay is called as the
        // press begins, not on release.
        engine::EventTrigger* trigger = n->GetComponent<engine::EventTrigger>();
        if (!trigger) trigger = n->AddComponent<engine::EventTrigger>();
        // The listener asks its Ref for the relay at each event, and does nothing when that yields
        // null.
        trigger->Add(engine::EventTriggerType::PointerDown).callback.AddListener([relay](engine::PointerEventData&) {
            if (UIButtonEvent* r = relay.get()) r->PushDown();
        });
    });
}

void UGuiAppUtil::setup_imported_ui_toggle(engine::Node* t, const engine::Ref<engine::Object>& control) {
    HierarchyUtility::TraverseComponent<engine::Toggle>(t, [&](engine::Toggle* w) {
        const engine::Ref<UIToggleEvent> relay = RelayOn<UIToggleEvent>(w->node(), control);
        w->onValueChanged.AddListener([relay](bool v) {
            if (UIToggleEvent* r = relay.get()) r->PushDown(v);
        });
    });
}

void UGuiAppUtil::setup_imported_ui_slider(engine::Node* t, const engine::Ref<engine::Object>& control) {
    HierarchyUtility::TraverseComponent<engine::Slider>(t, [&](engine::Slider* w) {
        const engine::Ref<UISliderEvent> relay = RelayOn<UISliderEvent>(w->node(), control);
        w->onValueChanged.AddListener([relay](float v) {
            if (UISliderEvent* r = relay.get()) r->Change(v);
        });
    });
}

void UGuiAppUtil::setup_imported_ui_scrollbar(engine::Node* t, const engine::Ref<engine::Object>& control) {
    HierarchyUtility::TraverseComponent<engine::Scrollbar>(t, [&](engine::Scrollbar* w) {
        const engine::Ref<UIScrollbarEvent> relay = RelayOn<UIScrollbarEvent>(w->node(), control);
        w->onValueChanged.AddListener([relay](float v) {
            if (UIScrollbarEvent* r = relay.get()) r->Change(v);
        });
    });
}

void UGuiAppUtil::setup_imported_ui_inputfield(engine::Node* t, const engine::Ref<engine::Object>& control) {
    HierarchyUtility::TraverseComponent<engine::InputField>(t, [&](engine::InputField* w) {
        const engine::Ref<UIInputFieldEvent> relay = RelayOn<UIInputFieldEvent>(w->node(), control);
        w->onValueChanged.AddListener([relay](const std::string& v) {
            if (UIInputFieldEvent* r = relay.get()) r->Change(v);
        });
        // Editing reports through one relay in two ways: Change for a new value, End when the edit
        // finishes.
        w->onEndEdit.AddListener([relay](const std::string& v) {
            if (UIInputFieldEvent* r = relay.get()) r->End(v);
        });
    });
}

void UGuiAppUtil::setup_imported_ui_scrollview(engine::Node* t, const engine::Ref<engine::Object>& control) {
    HierarchyUtility::TraverseComponent<engine::ScrollRect>(t, [&](engine::ScrollRect* w) {
        const engine::Ref<UIScrollViewEvent> relay = RelayOn<UIScrollViewEvent>(w->node(), control);
        w->onValueChanged.AddListener([relay](engine::Vec2 v) {
            if (UIScrollViewEvent* r = relay.get()) r->Change(v);
        });
    });
}

void UGuiAppUtil::setup_imported_ui(const std::vector<engine::Canvas*>& templates) {
    for (engine::Canvas* c : templates) setup_imported_ui(c);
}

void UGuiAppUtil::setup_imported_ui(engine::Canvas* canvas) {
    if (!canvas) return;
    engine::Node* n = canvas->node();
    // The canvas's own node is not examined as a marker, only the subtrees below it.
    for (int i = 0; i < n->childCount(); ++i) setup_imported_ui_sprite(n->GetChild(i));
}

void UGuiAppUtil::setup_imported_ui_sprite(engine::Node* t) {
    setup_imported_ui_sprite(t, [](const std::string& name) -> engine::SpriteRef {
        // The manager is read at each lookup, not when the walk begins; without one the marked
        // images end up with no sprite.
        return UISpriteManager::V ? UISpriteManager::V->GetSprite(name) : nullptr;
    });
}

void UGuiAppUtil::setup_imported_ui_sprite(engine::Node* t, const GetSprite& getsprite) {
    if (!t) return;
    HierarchyUtility::TraverseGameObject(t, [&](engine::Node* n) { ApplyMarker(n, getsprite); });
}
