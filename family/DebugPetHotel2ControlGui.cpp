// The dialog's pass of the immediate-mode GUI: the open form's elements, in the order of
// Elements(), styled from G::gui_skin. Builds without the layer draw nothing.
#include "family/DebugPetHotel2Control.h"

#if HAMSTER_DEBUG_TOOLS
#include "debug/GuiSkin.h"
#include "engine/Screen.h"
#include "engine/gui/ImmediateGui.h"
#include "model/G.h"

namespace {
// The area's padding on both sides: buttons as wide as the screen inside it.
constexpr float kButtonMargin = 16.0f;
}  // namespace

void DebugPetHotel2Control::OnGUI() {
    engine::ImmediateGui& gui = engine::ImmediateGui::Get();
    gui.SetStyle(G::gui_skin().ToImmediateStyle());
    if (!Drawn()) return;
    const float width = static_cast<float>(engine::Screen::width());
    // The check-out form lies in a view 50 pixels lower than the screen, which scrolls.
    const engine::Vec2 view = m_guiact == MODE::checkout ? ScrollViewSize()
                                                         : engine::Vec2(width, static_cast<float>(engine::Screen::height()));
    if (gui.BeginArea("pethotel", engine::Rect{0.0f, 0.0f, view.x, view.y})) {
        std::string pressed;
        for (const Element& e : Elements()) {
            switch (e.kind) {
                case Kind::Label: gui.Label(e.text); break;
                case Kind::TextField: gui.TextField("id", *e.field); break;
                case Kind::PasswordField:
                    gui.PasswordField(e.field == &m_pethotel_pwd ? "pwd" : "pwd_confirm", *e.field);
                    break;
                case Kind::TextArea:
                    if (e.editable) {
                        gui.TextField("data", *e.field);
                    } else {
                        // Edits of the copy form's area are not kept: it shows the text only.
                        gui.Box(*e.field);
                    }
                    break;
                case Kind::Button:
                    if (gui.Button(e.text, engine::Vec2(width - kButtonMargin, 0.0f))) pressed = e.text;
                    break;
                case Kind::Gap: gui.Space(e.gap); break;
            }
        }
        // Pressed after the list is drawn, so a press that closes the form ends this pass's form.
        if (!pressed.empty()) Press(pressed);
    }
    gui.EndArea();
}

void DebugPetHotel2Control::AddGuiPanel() {
    m_guiPanel = engine::ImmediateGui::Get().AddPanel([this] { OnGUI(); });
}

void DebugPetHotel2Control::RemoveGuiPanel() {
    if (m_guiPanel == 0) return;
    if (engine::ImmediateGui* gui = engine::ImmediateGui::Find()) gui->RemovePanel(m_guiPanel);
    m_guiPanel = 0;
}
#else
void DebugPetHotel2Control::OnGUI() {}
void DebugPetHotel2Control::AddGuiPanel() {}
void DebugPetHotel2Control::RemoveGuiPanel() {}
#endif
