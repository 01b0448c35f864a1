#pragma once
// The host of a general immediate-mode debug window: debug code posts the window as an action
// and clears it when done. A debug build draws the posted window once per pass (GeneralGUIPanel);
// any other build draws nothing.
#include <functional>
#include <optional>

#include "debug/GuiSkin.h"
#include "engine/Component.h"

class GeneralGUI : public engine::Component {
public:
    static inline GeneralGUI* V = nullptr;

    void Start() override { V = this; }
    ~GeneralGUI() override {
        if (V == this) V = nullptr;
    }

    // The posted window; empty when none.
    std::function<void()> m_guiAction;
    // The window skin, made once on demand.
    std::optional<GuiSkin> m_skin;
    bool m_doneGuiInit = false;
};
