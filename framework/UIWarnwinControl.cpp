#include "framework/UIWarnwinControl.h"

#include <algorithm>
#include <cmath>

#include "data/TP.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "util/HierarchyUtility.h"
#include "util/UGuiUtil.h"

UIWarnwinControl::NodeSave::NodeSave(engine::Node* panel) {
    if (panel) obj = engine::Ref<engine::Node>(HierarchyUtility::FindGameObject(panel, "Text_WarningWindow"));
}

namespace {

// Widths as the widest faces draw them (an East Asian character a full em, anything else 0.6
// em), so a line never gets fewer rows here than on screen.
int GenerousWidth(const std::string& utf8, float fontSize) {
    float w = 0.0f;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        w += (len >= 3 ? 1.0f : 0.6f) * fontSize;
        i += len;
    }
    return static_cast<int>(std::ceil(w));
}

// The line's width: what the stacking group gives its children.
float LineWidth(engine::Node* line) {
    engine::Node* parent = line->parent();
    const auto* group = parent ? parent->GetComponent<engine::VerticalLayoutGroup>() : nullptr;
    const auto* rect = engine::RectOf(group ? parent : line);
    if (!rect) return 0.0f;
    float w = rect->rect().width;
    if (group) w -= group->padding.left + group->padding.right;
    return w;
}

} // namespace

float UIWarnwinControl::NodeSave::LineHeight(const engine::Text& text, float width) {
    // One row is the face's line skip: the packaged faces keep it within 1.5 em.
    constexpr float kRowEm = 1.5f;
    const float size = static_cast<float>(std::max(text.fontSize, 1));
    const auto rows = engine::BreakLines(engine::StripRichText(text.text), text.wrap ? static_cast<int>(width) : 0,
                                         [size](const std::string& s) { return GenerousWidth(s, size); });
    const float count = static_cast<float>(std::max<size_t>(rows.size(), 1));
    return std::ceil(count * size * kRowEm * std::max(text.lineSpacing, 1.0f));
}

void UIWarnwinControl::NodeSave::FitHeight(engine::Node* line) {
    const auto* text = line->GetComponent<engine::Text>();
    if (!text) return;
    auto* element = line->GetComponent<engine::LayoutElement>();
    if (!element) element = line->AddComponent<engine::LayoutElement>();
    element->preferredHeight = LineHeight(*text, LineWidth(line));
    element->minHeight = element->preferredHeight;
}

void UIWarnwinControl::NodeSave::SetText(const std::vector<UIUtil::TEXTDATA>& td) {
    engine::Node* line = obj.get();
    if (line) line->SetActive(false);
    // Destruction takes effect at the end of the frame; until then the old lines are hidden, so
    // neither the layout nor the picture shows them.
    for (const auto& old : objs)
        if (engine::Node* n = old.get()) {
            n->SetActive(false);
            engine::Node::Destroy(n);
        }
    objs.clear();
    if (!line) return;
    int n = 0;
    for (const UIUtil::TEXTDATA& d : td) {
        ++n;
        engine::Node* copy = engine::Node::Instantiate(line, line->parent(), false);
        copy->SetAsLastSibling();
        copy->SetName("Text_WarningWindow@" + std::to_string(n));
        copy->SetActive(true);
        objs.emplace_back(copy);
        auto* text = copy->GetComponent<engine::Text>();
        if (!text) continue;
        text->text = d.text;
        if (d.fontsize != 0) text->fontSize = d.fontsize;
        if (d.color.w != 0.0f) text->color = d.color;
        // Every line as tall as its rows, so the stacking group never lets two overlap.
        FitHeight(copy);
    }
}

void UIWarnwinControl::TSet_Text_WarningWindow(const std::vector<UIUtil::TEXTDATA>& td) {
    // Made on first use; before the panel exists there is nothing to search.
    if (!m_Text_WarningWindow && m_panel) m_Text_WarningWindow.emplace(m_panel.get());
    if (m_Text_WarningWindow) m_Text_WarningWindow->SetText(td);
}

void UIWarnwinControl::set_text(engine::Node* panel) {
    if (!panel) return;
    UGuiUtil::SetText(panel, TP::Get(TID::g_yes), "Text_YES");
    UGuiUtil::SetText(panel, TP::Get(TID::g_no), "Text_NO");
}

void UIWarnwinControl::S_SET_TEXT(bool) {
    set_text(m_panel.get());
    GoNextFrame(WINDOW_ST(S_SHOW));
}

HAM_REGISTER_MACHINE(UIWarnwinControl);
