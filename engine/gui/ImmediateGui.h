#pragma once
// The immediate-mode layer: debug screens described anew each frame by code ("a label here, a
// button there"), drawn over the UI in the window and off screen. One layer per engine, made on
// first use; a Dear ImGui context underneath.
//
// Once per frame, in the render phase, the layer runs one pass: it feeds the frame's input
// (engine/Input.h: pointer, button 0, keys, typed text), calls every panel in the order the
// panels were added, and keeps the lists to draw, which the screen renderer draws after the UI
// canvases. A pass needs no GL context: panels run and list their elements (kind, caption,
// rectangle) even when nothing is drawn, and tests read that list.
//
//   auto& gui = engine::ImmediateGui::Get();
//   int id = gui.AddPanel([&] {
//       if (gui.BeginArea("login", engine::Rect{20, 20, 400, 300})) {
//           gui.Label("Password");
//           gui.PasswordField("pwd", password);
//           if (gui.Button("OK")) Submit();
//       }
//       gui.EndArea();
//   });
//   ... gui.PressButton("OK");   // taps the button through the input, as a finger would
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Geometry.h"
#include "engine/gui/ImmediateStyle.h"

namespace engine {

// One element of a pass, as the tests see it.
struct ImmediateElement {
    enum class Kind { Area, Label, Button, TextField, PasswordField, Toggle, Box };
    Kind kind = Kind::Label;
    // A label's or box's text, a button's or toggle's caption, an area's title, a field's name.
    std::string caption;
    // A field's shown text (masked in a password field); "on" or "off" for a toggle.
    std::string text;
    // The area the element is in (empty for an area itself).
    std::string area;
    // In pixels from the bottom-left corner of the screen, like the input.
    Rect rect;
};

class ImmediateGui {
public:
    static constexpr Engine::Phase kPhase = Engine::Phase::Render;
    // The base text height in pixels.
    static constexpr float kBaseFontSize = 18.0f;

    // The layer of the running engine, made on first use.
    static ImmediateGui& Get();
    // The layer when one exists for the running engine; never makes one.
    static ImmediateGui* Find();

    ImmediateGui();
    ~ImmediateGui();
    ImmediateGui(const ImmediateGui&) = delete;
    ImmediateGui& operator=(const ImmediateGui&) = delete;

    // The render phase: this frame's pass, unless it already ran.
    void OnFrame();
    // Runs a pass now (also when this frame already had one).
    void RunPass();
    // The engine frame of the last pass, or -1 before the first.
    long long passFrame() const { return m_passFrame; }

    // Panels: called once per pass, in the order added. A panel may add or remove panels; the
    // change counts from the next pass.
    using PanelId = int;
    PanelId AddPanel(std::function<void()> draw);
    void RemovePanel(PanelId id);
    int panelCount() const { return static_cast<int>(m_panels.size()); }

    void SetStyle(const ImmediateStyle& style);
    const ImmediateStyle& style() const { return m_style; }
    // A style for the elements that follow, inside a pass, until PopStyle; what a panel leaves
    // pushed is popped at the end of the pass.
    void PushStyle(const ImmediateStyle& style);
    void PopStyle();

    // Elements of the last pass, in the order they were made.
    const std::vector<ImmediateElement>& elements() const { return m_elements; }
    // The first element of the last pass with the caption (of the kind, when given); null when none.
    const ImmediateElement* FindElement(const std::string& caption,
                                        std::optional<ImmediateElement::Kind> kind = std::nullopt) const;
    // The captions of the last pass's elements of a kind, in order.
    std::vector<std::string> Captions(ImmediateElement::Kind kind) const;
    // Taps the centre of the last pass's button of that caption through the input (it is
    // pressed when the finger lifts, two frames on); false when the last pass had no such button.
    bool PressButton(const std::string& caption);
    // Taps the field of that name so that it takes the typed text; false when there is none.
    bool FocusField(const std::string& name);
    // Whether the pointer is over one of the layer's areas (the UI beneath should not take it).
    bool pointerOverArea() const { return m_pointerOverArea; }
    // Vertices of the last pass's lists (0: nothing to draw).
    int vertexCount() const;

    // Elements, inside a panel. An area is a window at a fixed place; its rectangle is in
    // pixels from the TOP-left corner of the screen, as layouts of debug screens are written.
    // Elements outside an area go into a full-screen area of their own. Call EndArea whatever
    // BeginArea returned.
    bool BeginArea(const std::string& title, const Rect& fromTopLeft, bool withTitleBar = false);
    void EndArea();
    void Label(const std::string& text);
    // A framed text, in the box style.
    void Box(const std::string& text);
    // True in the pass where the button was pressed (the finger lifted over it). `size` in
    // pixels; 0 lets the layout (or the style's fixed width) choose.
    bool Button(const std::string& caption, Vec2 size = Vec2(0.0f));
    // Edits the text; true when it changed. `maxLength` 0 means no limit (in bytes).
    bool TextField(const std::string& name, std::string& text, std::size_t maxLength = 0);
    // As TextField, the text shown as '*' per character.
    bool PasswordField(const std::string& name, std::string& text, std::size_t maxLength = 0);
    // A check box; true when it flipped.
    bool Toggle(const std::string& caption, bool& value);
    // The next element goes on the same line as the last.
    void SameLine();
    void Space(float pixels);

    // For the renderer: draws the lists of the last pass into the current framebuffer.
    void DrawLists(int width, int height, std::uint64_t context);

private:
    struct Impl;
    void Record(ImmediateElement::Kind kind, const std::string& caption, const std::string& text);
    std::string NextId(const std::string& caption);
    void BeginImplicitArea();
    bool Field(const std::string& name, std::string& text, std::size_t maxLength, bool masked);

    std::unique_ptr<Impl> m;
    struct Panel {
        PanelId id;
        std::function<void()> draw;
    };
    std::vector<Panel> m_panels;
    PanelId m_nextPanel = 1;
    ImmediateStyle m_style;
    std::vector<ImmediateStyle> m_pushedStyles;
    std::vector<ImmediateElement> m_elements;
    std::vector<ImmediateElement> m_building;
    long long m_passFrame = -1;
    bool m_inPass = false;
    bool m_pointerOverArea = false;
};

}  // namespace engine
