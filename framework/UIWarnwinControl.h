#pragma once
// The warning window: lines of text, each with its own font size and colour when the caller
// wants, and a yes/no answer. The caller writes the lines, then assigns m_kickcb; the callback
// gets the pressed button's name. The captions are the localized g_yes and g_no every time.
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "framework/UIWindowMachine.h"

class UIWarnwinControl : public UIWindowMachine<UIWarnwinInterface> {
    HAM_WINDOW(UIWarnwinControl)
public:
    using Base = UIWindowMachine<UIWarnwinInterface>;

    // The template line "Text_WarningWindow" and the lines made from it for the current warning.
    class NodeSave {
    public:
        // The first node named "Text_WarningWindow" under the panel.
        explicit NodeSave(engine::Node* panel);
        engine::Ref<engine::Node> obj;
        std::vector<engine::Ref<engine::Node>> objs;
        // Replaces the whole warning: the template line hidden, the earlier lines destroyed, and
        // one copy of the template line per entry, named "Text_WarningWindow@1", "@2" ... in
        // order. A font size of 0 and a colour alpha of 0 keep the template line's own.
        void SetText(const std::vector<UIUtil::TEXTDATA>& td);
        // The height a line needs for its text's rows at the width (never less than one row).
        static float LineHeight(const engine::Text& text, float width);

    private:
        // Gives the line the height its text needs through its layout element.
        static void FitHeight(engine::Node* line);
    };

    std::optional<NodeSave> m_Text_WarningWindow;

    void TSet_Text_WarningWindow(const std::vector<UIUtil::TEXTDATA>& td) override;
    // g_yes into every "Text_YES", then g_no into every "Text_NO".
    void set_text(engine::Node* panel);
    void show(bool b) override { Base::show(b); }
    void show_btn(bool b) { UIWindowParts::ShowNode(m_panel.get(), "Button_WindowClose", b); }

    void S_SET_TEXT(bool);

protected:
    const char* TemplateName() const override { return "WarningWindow"; }
    State AfterKick() override { return ST(S_SET_TEXT); }
};
