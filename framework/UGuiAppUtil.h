#pragma once
// Wiring of UI templates built outside the system: relays on every widget below a node, so its
// input reaches the owning machine, and sprites bound to images by marker nodes
// ("*sprite=<parent name>:<sprite name>" as a child of the image's node).
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Sprite.h"

class UGuiAppUtil {
public:
    using GetSprite = std::function<engine::SpriteRef(const std::string&)>;

    // Each adds the widget's relay (once) with m_control = control to every widget of its kind
    // in the subtree of t, and connects the widget's events to it (again on every call).
    static void setup_imported_ui_button(engine::Node* t, const engine::Ref<engine::Object>& control);
    static void setup_imported_ui_toggle(engine::Node* t, const engine::Ref<engine::Object>& control);
    static void setup_imported_ui_slider(engine::Node* t, const engine::Ref<engine::Object>& control);
    static void setup_imported_ui_scrollbar(engine::Node* t, const engine::Ref<engine::Object>& control);
    static void setup_imported_ui_inputfield(engine::Node* t, const engine::Ref<engine::Object>& control);
    static void setup_imported_ui_scrollview(engine::Node* t, const engine::Ref<engine::Object>& control);

    // Sprite binding over each canvas, its direct children, or one subtree.
    static void setup_imported_ui(const std::vector<engine::Canvas*>& templates);
    static void setup_imported_ui(engine::Canvas* canvas);
    // With the screens' sprite manager as the lookup.
    static void setup_imported_ui_sprite(engine::Node* t);
    static void setup_imported_ui_sprite(engine::Node* t, const GetSprite& getsprite);
};
