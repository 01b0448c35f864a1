#pragma once
// An immediate-mode panel of the debug tools: its elements take the shared debug skin.
#include "debug/GuiSkin.h"
#include "engine/gui/ImmediatePanel.h"
#include "engine/Screen.h"
#include "model/G.h"

class DebugPanel : public engine::ImmediatePanel {
protected:
    // The panel's elements, drawn with G::gui_skin.
    virtual void DrawPanel() = 0;

    // The whole screen as an area, in the layer's top-left pixels.
    static engine::Rect WholeScreen() {
        return engine::Rect{0.0f, 0.0f, static_cast<float>(engine::Screen::width()),
                            static_cast<float>(engine::Screen::height())};
    }

private:
    void OnGUI() final {
        gui().PushStyle(G::gui_skin().ToImmediateStyle());
        DrawPanel();
        gui().PopStyle();
    }
};
