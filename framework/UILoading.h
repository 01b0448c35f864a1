#pragma once
// The loading panel: a full-screen indicator switched on while a flow waits. The scene data gives
// the panel template and the canvas that carries it; at start the template's "Panel" is copied
// onto the canvas, stretched over it, and the canvas is hidden.
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"

class UILoading : public engine::Component {
public:
    // The live instance; set when the component starts.
    static inline UILoading* V = nullptr;

    engine::Ref<engine::Node> m_panel_template;
    engine::Ref<engine::Canvas> m_canvas;

    void Start() override;
    ~UILoading() override;

    // Activates or deactivates the canvas's node.
    void Show(bool b);
};
