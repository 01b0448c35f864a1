/*
 * Runs an immediate-mode layer on ImGui, with one context per ImmediateGui and one font atlas
 * shared by them. RunPass feeds the input, calls the panels and renders; the panels call the
 * element methods, which draw through ImGui and record what they drew in m_building. The finished
 * list replaces m_elements, where FindElement, PressButton and FocusField look things up. OnFrame
 * limits this to one pass per engine frame, and DrawLists, called by the screen renderer, sees
 * that the pass has run before drawing. Element methods do nothing outside a pass. ImGui's current
 * context is global, so it is set before use.
 */
#include "engine/gui/ImmediateGui.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <deque>
#include <map>

#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/gui/ImmediateDrawer.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/ScreenRenderer.h"
#include "engine/ui/PerEngine.h"

namespace engine {
namespace {

// Glyphs are made at this height and scaled down to the styles' sizes, so large texts stay sharp.
constexpr float kAtlasFontSize = 36.0f;

// One font picture for every engine of the process: making the CJK glyphs is the costly part.
ImFontAtlas& SharedAtlas() {
    // Built once, on first use. A context does not free an atlas that was handed to CreateContext,
    // so destroying one layer leaves the others' glyphs intact.
    static ImFontAtlas* atlas = [] {
        auto* a = new ImFontAtlas();  // lives as long as the process, as the contexts using it may
        const std::string file = FontLibrary::DefaultFontFile(false);
        ImFontConfig config;
        config.OversampleH = 1;
        config.OversampleV = 1;
        config.PixelSnapH = true;
        if (file.empty() || !a->AddFontFromFileTTF(file.c_str(), kAtlasFontSize, &config,
                                                   a->GetGlyphRangesJapanese())) {
            ImFontConfig fallback;
            fallback.SizePixels = kAtlasFontSize;
            a->AddFontDefault(&fallback);
        }
        a->TexDesiredWidth = 4096;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // This call builds the atlas, so the fonts and the width must be set before it. ImGui
        // keeps the pixels, and DrawLists gets the same ones again.
        a->GetTexDataAsRGBA32(&pixels, &w, &h);
        // The drawer binds its own font texture and does not read this ID.
        a->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1)));
        return a;
    }();
    return *atlas;
}

ImVec4 ToImVec4(const Vec4& c) { return ImVec4(c.x, c.y, c.z, c.w); }

// A UTF-8 text cut to at most `limit` bytes without splitting a character.
void CutUtf8(std::string& text, std::size_t limit) {
    // A limit of 0 means no limit.
    if (limit == 0 || text.size() <= limit) return;
    // text[end] is the first byte cut off; while it continues a character, the cut moves back. For
    // the letter a and a two-byte letter, a limit of 2 would split the second, so end drops to 1
    // and only a remains.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
}

// The keys the layer maps, by ImGui's key and the input's key code.
struct KeyPair {
    ImGuiKey gui;
    KeyCode key;
};
constexpr KeyPair kKeys[] = {
    {ImGuiKey_Tab, KeyCode::Tab},          {ImGuiKey_LeftArrow, KeyCode::LeftArrow},
    {ImGuiKey_RightArrow, KeyCode::RightArrow}, {ImGuiKey_UpArrow, KeyCode::UpArrow},
    {ImGuiKey_DownArrow, KeyCode::DownArrow},   {ImGuiKey_Delete, KeyCode::Delete},
    {ImGuiKey_Escape, KeyCode::Escape},    {ImGuiKey_Space, KeyCode::Space},
    {ImGuiKey_A, KeyCode::A},              {ImGuiKey_C, KeyCode::C},
    {ImGuiKey_V, KeyCode::V},              {ImGuiKey_X, KeyCode::X},
    {ImGuiKey_Y, KeyCode::Y},              {ImGuiKey_Z, KeyCode::Z},
};
// Backspace and return come as typed text ("\b", "\n"): a window reports them both as a key
// and as text, and only the text keeps their order among the typed characters.
constexpr int kBackspaceIndex = static_cast<int>(KeyCode::Backspace);
constexpr int kReturnIndex = static_cast<int>(KeyCode::Return);

}  // namespace

struct ImmediateGui::Impl {
    ImGuiContext* context = nullptr;
    // Typed text not yet handed over: runs of characters and single "\b" / "\n".
    std::deque<std::string> typed;
    // The backspace or return held down for this pass (0: none); it lifts in the next.
    int heldKey = 0;
    bool areaOpen = false;
    bool implicitArea = false;
    std::string areaTitle;
    std::map<std::string, int> idUses;
    ImmediateDrawer drawer;
    // Gone with the layer, so the renderer never draws a layer that was released before it.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    // Splits the input so that FeedTyped can stop at each control character: ab, backspace, c
    // becomes three entries. Entries not yet fed stay queued, so fast typing spans several passes
    // without losing its order.
    void Queue(const std::string& text) {
        std::string run;
        for (char c : text) {
            if (c == '\b' || c == '\n') {
                if (!run.empty()) typed.push_back(std::move(run));
                run.clear();
                typed.emplace_back(1, c);
            } else {
                run += c;
            }
        }
        if (!run.empty()) typed.push_back(std::move(run));
    }

    // One pass's worth of typed text: characters up to the next backspace or return, which is
    // then held for this pass and lifted in the next.
    void FeedTyped(ImGuiIO& io) {
        // The lifting pass takes no new text: two backspaces in a row need a pass with the key up
        // between them, or ImGui would see one long press. For ab, backspace, c, the first pass
        // feeds ab and holds backspace, the second lifts it, the third feeds c.
        if (heldKey) {
            heldKey = 0;
            return;
        }
        while (!typed.empty() && typed.front() != "\b" && typed.front() != "\n") {
            io.AddInputCharactersUTF8(typed.front().c_str());
            typed.pop_front();
        }
        if (!typed.empty()) {
            heldKey = typed.front() == "\b" ? kBackspaceIndex : kReturnIndex;
            typed.pop_front();
        }
    }

    void FeedInput() {
        ImGuiIO& io = ImGui::GetIO();
        const Input& in = Input::Get();
        const Vec2 p = in.mousePosition();
        // The input counts from the bottom of the screen, ImGui from the top: on a height of 1334,
        // y 1234 becomes 100.
        io.MousePos = ImVec2(p.x, static_cast<float>(Screen::height()) - p.y);
        io.MouseDown[0] = in.GetMouseButton(0);
        for (const KeyPair& k : kKeys) io.KeysDown[static_cast<int>(k.key)] = in.GetKey(k.key);
        io.KeyCtrl = false;
        io.KeyShift = false;
        Queue(in.inputString());
        FeedTyped(io);
        // Must come after FeedTyped, which sets or clears heldKey for this pass.
        io.KeysDown[kBackspaceIndex] = heldKey == kBackspaceIndex;
        io.KeysDown[kReturnIndex] = heldKey == kReturnIndex;
    }
};

ImmediateGui& ImmediateGui::Get() { return PerEngine<ImmediateGui>::Get(); }

ImmediateGui* ImmediateGui::Find() { return PerEngine<ImmediateGui>::Find(); }

ImmediateGui::ImmediateGui() : m(std::make_unique<Impl>()) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    m->context = ImGui::CreateContext(&SharedAtlas());
    ImGui::SetCurrentContext(m->context);
    ImGuiIO& io = ImGui::GetIO();
    // Without these two lines ImGui could write its settings and log files to the working folder.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // StyleScope multiplies by size / base, so the atlas height and the base cancel out and text
    // gets the style's size in pixels: 36 x base/36 x size/base.
    io.FontGlobalScale = kBaseFontSize / kAtlasFontSize;
    io.ConfigInputTextCursorBlink = false;
    // KeyMap holds the place in KeysDown of each ImGui key; the key code itself serves as that
    // place, and FeedInput writes there.
    for (const KeyPair& k : kKeys) io.KeyMap[k.gui] = static_cast<int>(k.key);
    io.KeyMap[ImGuiKey_Backspace] = kBackspaceIndex;
    io.KeyMap[ImGuiKey_Enter] = kReturnIndex;
    ImGui::StyleColorsLight();
    ImGui::SetCurrentContext(previous ? previous : m->context);
    SetStyle(ImmediateStyle{});
    // The lists are drawn over the UI by the screen renderer, in the window and off screen.
    if (Engine::HasCurrent())
        ScreenRenderer::Get().AddOverlay(
            [this, alive = std::weak_ptr<bool>(m->alive)](int w, int h, std::uint64_t context) {
                if (alive.lock()) DrawLists(w, h, context);
            });
}

ImmediateGui::~ImmediateGui() {
    // Keeps ImGui from being left with a current context that is about to be freed.
    if (ImGui::GetCurrentContext() == m->context) ImGui::SetCurrentContext(nullptr);
    ImGui::DestroyContext(m->context);
}

void ImmediateGui::SetStyle(const ImmediateStyle& style) {
    m_style = style;
    ImGui::SetCurrentContext(m->context);
    ImGuiStyle& s = ImGui::GetStyle();
    s.WindowRounding = 4.0f;
    s.FrameRounding = 3.0f;
    s.FramePadding = ImVec2(8.0f, 6.0f);
    s.ItemSpacing = ImVec2(8.0f, 6.0f);
    if (style.scrollbarWidth > 0.0f) s.ScrollbarSize = style.scrollbarWidth;
}

// Changes only m_style, which the element methods read as they draw. RunPass pops whatever a panel
// leaves pushed, so it does not reach the next panel.
void ImmediateGui::PushStyle(const ImmediateStyle& style) {
    m_pushedStyles.push_back(m_style);
    m_style = style;
}

void ImmediateGui::PopStyle() {
    if (m_pushedStyles.empty()) return;
    m_style = m_pushedStyles.back();
    m_pushedStyles.pop_back();
}

ImmediateGui::PanelId ImmediateGui::AddPanel(std::function<void()> draw) {
    const PanelId id = m_nextPanel++;
    m_panels.push_back({id, std::move(draw)});
    return id;
}

void ImmediateGui::RemovePanel(PanelId id) {
    std::erase_if(m_panels, [id](const Panel& p) { return p.id == id; });
}

void ImmediateGui::OnFrame() {
    const long long frame = Engine::HasCurrent() ? Engine::Current().currentFrame() : 0;
    if (m_passFrame != frame || m_passFrame < 0) RunPass();
}

void ImmediateGui::RunPass() {
    // A panel that leads back here, through OnFrame for instance, must not start a frame inside a
    // frame.
    if (m_inPass) return;
    ImGui::SetCurrentContext(m->context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    const double dt = Engine::HasCurrent() ? Engine::Current().clock().NominalFrame() : 0.0;
    // ImGui requires a positive time step, so a missing or zero frame time becomes a thirtieth of
    // a second.
    io.DeltaTime = dt > 0.0 ? static_cast<float>(dt) : 1.0f / 30.0f;
    m->FeedInput();
    ImGui::NewFrame();
    m_inPass = true;
    m_building.clear();
    // Counting afresh each pass gives an element the same ID as long as the elements of its area
    // with the same caption come in the same order.
    m->idUses.clear();
    // A copy: a panel may add or remove panels, which counts from the next pass.
    const std::vector<Panel> panels = m_panels;
    for (const Panel& p : panels) {
        p.draw();
        // ImGui wants each Begin matched by an End before Render, and the next panel must not draw
        // into this one's area.
        if (m->areaOpen) EndArea();
        while (!m_pushedStyles.empty()) PopStyle();
    }
    ImGui::Render();
    m_inPass = false;
    m_pointerOverArea = io.WantCaptureMouse;
    // Replaced as a whole at the end: a lookup made from a panel sees the previous pass, not a
    // half-built list.
    m_elements = std::move(m_building);
    m_building.clear();
    m_passFrame = Engine::HasCurrent() ? Engine::Current().currentFrame() : 0;
}

void ImmediateGui::DrawLists(int width, int height, std::uint64_t context) {
    // A frame drawn before this frame's pass shows this frame's elements.
    if (Engine::HasCurrent() && !m_inPass) OnFrame();
    ImGui::SetCurrentContext(m->context);
    const ImDrawData* data = ImGui::GetDrawData();
    // From NewFrame to Render ImGui has no valid draw data, so a call during a pass draws nothing.
    if (!data || !data->Valid) return;
    unsigned char* pixels = nullptr;
    int fw = 0, fh = 0;
    SharedAtlas().GetTexDataAsRGBA32(&pixels, &fw, &fh);
    m->drawer.Draw(*data, pixels, fw, fh, width, height, context);
}

int ImmediateGui::vertexCount() const {
    ImGui::SetCurrentContext(m->context);
    const ImDrawData* data = ImGui::GetDrawData();
    return data && data->Valid ? data->TotalVtxCount : 0;
}

// Returns the first match in drawing order; without a kind, an area with that title matches too.
// The pointer holds only until the next pass replaces the list.
const ImmediateElement* ImmediateGui::FindElement(const std::string& caption,
                                                  std::optional<ImmediateElement::Kind> kind) const {
    for (const ImmediateElement& e : m_elements)
        if (e.caption == caption && (!kind || e.kind == *kind)) return &e;
    return nullptr;
}

std::vector<std::string> ImmediateGui::Captions(ImmediateElement::Kind kind) const {
    std::vector<std::string> out;
    for (const ImmediateElement& e : m_elements)
        if (e.kind == kind) out.push_back(e.caption);
    return out;
}

// Uses the button's place in the last finished pass. True means only that the button was found and
// tapped; the press itself is reported by Button to the panel.
bool ImmediateGui::PressButton(const std::string& caption) {
    const ImmediateElement* e = FindElement(caption, ImmediateElement::Kind::Button);
    if (!e) return false;
    Input::Get().Tap(e->rect.center());
    return true;
}

bool ImmediateGui::FocusField(const std::string& name) {
    const ImmediateElement* e = FindElement(name, ImmediateElement::Kind::TextField);
    if (!e) e = FindElement(name, ImmediateElement::Kind::PasswordField);
    if (!e) return false;
    Input::Get().Tap(e->rect.center());
    return true;
}

// --- elements ---------------------------------------------------------------------------

std::string ImmediateGui::NextId(const std::string& caption) {
    // ImGui tells elements apart by the whole string but shows only the part before ##, so two OK
    // buttons in one area become OK##0 and OK##1 and both read OK. The separator byte keeps area
    // title and caption from running together.
    const int use = m->idUses[m->areaTitle + "\x1f" + caption]++;
    return caption + "##" + std::to_string(use);
}

// Must be called right after the element, since ImGui remembers only the last item's rectangle.
// The y axis is turned over to match the input: on a height of 1334, an item from 100 to 140 gets
// y 1194 and height 40.
void ImmediateGui::Record(ImmediateElement::Kind kind, const std::string& caption, const std::string& text) {
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    const float h = static_cast<float>(Screen::height());
    ImmediateElement e;
    e.kind = kind;
    e.caption = caption;
    e.text = text;
    e.area = kind == ImmediateElement::Kind::Area ? std::string() : m->areaTitle;
    e.rect = Rect{min.x, h - max.y, max.x - min.x, max.y - min.y};
    m_building.push_back(std::move(e));
}

// Gives elements drawn outside an area a see-through window over the whole screen. Panels without
// an area share it, as its ID is fixed, and a click does not bring it in front of the areas.
void ImmediateGui::BeginImplicitArea() {
    if (m->areaOpen) return;
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())));
    ImGui::Begin("##screen", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoMove);
    m->areaOpen = true;
    m->implicitArea = true;
    m->areaTitle.clear();
}

bool ImmediateGui::BeginArea(const std::string& title, const Rect& fromTopLeft, bool withTitleBar) {
    if (!m_inPass) return false;
    if (m->areaOpen) EndArea();
    ImGui::SetNextWindowPos(ImVec2(fromTopLeft.x, fromTopLeft.y));
    ImGui::SetNextWindowSize(ImVec2(fromTopLeft.width, fromTopLeft.height));
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                             ImGuiWindowFlags_NoSavedSettings;
    if (!withTitleBar) flags |= ImGuiWindowFlags_NoTitleBar;
    const bool shown = ImGui::Begin((title + "##area").c_str(), nullptr, flags);
    // ImGui needs End even when Begin returns false, so the area counts as open either way; the
    // result only tells the panel whether its elements would be seen.
    m->areaOpen = true;
    m->implicitArea = false;
    m->areaTitle = title;
    const float h = static_cast<float>(Screen::height());
    ImmediateElement e;
    e.kind = ImmediateElement::Kind::Area;
    e.caption = title;
    e.rect = Rect{fromTopLeft.x, h - fromTopLeft.y - fromTopLeft.height, fromTopLeft.width, fromTopLeft.height};
    m_building.push_back(std::move(e));
    return shown;
}

void ImmediateGui::EndArea() {
    if (!m->areaOpen) return;
    ImGui::End();
    m->areaOpen = false;
    m->implicitArea = false;
    m->areaTitle.clear();
}

namespace {

// Pushes an element style for one element and pops it when done.
class StyleScope {
public:
    // The font scale belongs to the current window, so a scope is made after BeginImplicitArea and
    // must end in the window it began in.
    explicit StyleScope(const ImmediateElementStyle& s) {
        const float size = s.fontSize > 0.0f ? s.fontSize : ImmediateGui::kBaseFontSize;
        ImGui::SetWindowFontScale(size / ImmediateGui::kBaseFontSize);
        if (s.hasTextColor) {
            ImGui::PushStyleColor(ImGuiCol_Text, ToImVec4(s.textColor));
            m_colors = 1;
        }
    }
    ~StyleScope() {
        ImGui::PopStyleColor(m_colors);
        ImGui::SetWindowFontScale(1.0f);
    }
    StyleScope(const StyleScope&) = delete;
    StyleScope& operator=(const StyleScope&) = delete;

private:
    int m_colors = 0;
};

}  // namespace

void ImmediateGui::Label(const std::string& text) {
    if (!m_inPass) return;
    BeginImplicitArea();
    StyleScope style(m_style.label);
    // Position 0 wraps the text at the window's right edge; the unformatted call below prints a
    // percent sign as it is.
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
    ImGui::PopTextWrapPos();
    Record(ImmediateElement::Kind::Label, text, text);
}

void ImmediateGui::Box(const std::string& text) {
    if (!m_inPass) return;
    BeginImplicitArea();
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0.15f, 0.15f, 0.15f, 0.85f));
    {
        StyleScope style(m_style.box);
        // The box is dark, so white replaces the light theme's dark text unless the style names a
        // colour.
        if (!m_style.box.hasTextColor) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 1.0f, 1.0f, 1.0f));
        const ImVec2 pad = ImGui::GetStyle().FramePadding;
        ImVec2 size = ImGui::CalcTextSize(text.c_str(), text.c_str() + text.size());
        // A fixed width is the full width, padding included. With the padding of 8 and 6 from
        // SetStyle, a text of 100 x 20 makes a box of 116 x 32.
        size.x = m_style.box.fixedWidth > 0.0f ? m_style.box.fixedWidth : size.x + pad.x * 2.0f;
        size.y += pad.y * 2.0f;
        ImGui::BeginChild(NextId(text).c_str(), size, false,
                          ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
        ImGui::SetCursorPos(pad);
        ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
        ImGui::EndChild();
        if (!m_style.box.hasTextColor) ImGui::PopStyleColor();
    }
    ImGui::PopStyleColor();
    // After EndChild the child window is the last item, so the whole box is recorded, not just its
    // text.
    Record(ImmediateElement::Kind::Box, text, text);
}

bool ImmediateGui::Button(const std::string& caption, Vec2 size) {
    if (!m_inPass) return false;
    BeginImplicitArea();
    StyleScope style(m_style.button);
    ImVec2 s(size.x, size.y);
    // The caller's width comes first, then the style's; a size left at 0 is fitted to the caption.
    if (s.x <= 0.0f && m_style.button.fixedWidth > 0.0f) s.x = m_style.button.fixedWidth;
    const bool pressed = ImGui::Button(NextId(caption).c_str(), s);
    Record(ImmediateElement::Kind::Button, caption, caption);
    return pressed;
}

bool ImmediateGui::TextField(const std::string& name, std::string& text, std::size_t maxLength) {
    return Field(name, text, maxLength, false);
}

bool ImmediateGui::PasswordField(const std::string& name, std::string& text, std::size_t maxLength) {
    return Field(name, text, maxLength, true);
}

// The result compares the text before the edit with the text after the cut, so typing past the
// limit reports no change, while a text that came in too long is cut and reports one.
bool ImmediateGui::Field(const std::string& name, std::string& text, std::size_t maxLength, bool masked) {
    if (!m_inPass) return false;
    BeginImplicitArea();
    StyleScope style(m_style.textField);
    const float width = m_style.textField.fixedWidth > 0.0f ? m_style.textField.fixedWidth : -1.0f;
    ImGui::PushItemWidth(width);
    const std::string before = text;
    // The leading ## hides the name, which would otherwise be shown beside the field.
    ImGui::InputText(("##" + NextId(name)).c_str(), &text, masked ? ImGuiInputTextFlags_Password : 0);
    ImGui::PopItemWidth();
    CutUtf8(text, maxLength);
    if (masked) {
        // One star for each character, not byte, by skipping UTF-8 continuation bytes; the record
        // holds the password's length but not its text.
        std::size_t characters = 0;
        for (char c : text)
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
        Record(ImmediateElement::Kind::PasswordField, name, std::string(characters, '*'));
    } else {
        Record(ImmediateElement::Kind::TextField, name, text);
    }
    return text != before;
}

bool ImmediateGui::Toggle(const std::string& caption, bool& value) {
    if (!m_inPass) return false;
    BeginImplicitArea();
    StyleScope style(m_style.button);
    const bool flipped = ImGui::Checkbox(NextId(caption).c_str(), &value);
    // Recorded after Checkbox, so the text shows the new state in the pass that flips it.
    Record(ImmediateElement::Kind::Toggle, caption, value ? "on" : "off");
    return flipped;
}

void ImmediateGui::SameLine() {
    // Opens no area of its own: without one there is no earlier element to stand beside.
    if (m_inPass && m->areaOpen) ImGui::SameLine();
}

void ImmediateGui::Space(float pixels) {
    if (!m_inPass) return;
    BeginImplicitArea();
    ImGui::Dummy(ImVec2(0.0f, pixels));
}

}  // namespace engine
