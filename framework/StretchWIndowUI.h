#pragma once
// A window that grows with its content: above 130 units of content height the window grows and
// shrinks by 0.8 of the content's change; for short content it keeps its designed size.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"

class StretchWIndowUI : public engine::Cloneable<StretchWIndowUI> {
public:
    static constexpr float limit_height = 130.0f;

    engine::Ref<engine::Node> window;
    engine::Ref<engine::Node> content;
    engine::Vec2 save_window_size{0.0f};
    engine::Vec2 save_content_size{0.0f};

    void Start() override;
    void Update() override;
    void OnCloned(const engine::CloneMap& map) override {
        engine::RemapRef(window, map);
        engine::RemapRef(content, map);
    }
};
