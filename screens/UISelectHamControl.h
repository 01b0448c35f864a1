#pragma once
// The hamster-kind choice: a window of the shared chain (template "selectHamUI") offering the
// golden hamster ("Button_SelectGolden") and the djungarian ("Button_SelectDJungarian"). A pick
// is kept in m_cand_animalType and confirmed in the two-button window ("よろしいですか？",
// "CANCEL" on its NO button, "OK" on its YES button), the view covered and cleared with the
// overlay "Fade" before and after the question. "OK" closes the window and calls m_kickcb once
// with the picked button's name; "CANCEL" offers the choice again. Any other press (the close
// button) closes it as the chain does. No flow of the game creates or opens it.
//
//   sel->m_kickcb = [](const std::string& name) { /* "Button_SelectGolden" or ... */ };
#include <optional>
#include <string>

#include "data/AnimalType.h"
#include "framework/UIWindowMachine.h"

class UISelectHamControl : public UIWindowMachine<UIKickInterface> {
    HAM_WINDOW(UISelectHamControl)
public:
    using Base = UIWindowMachine<UIKickInterface>;
    using NodeSave = UIWindowNodeSave;

    static constexpr const char* TEMPLATE_NAME = "selectHamUI";
    static constexpr const char* BUTTON_GOLDEN = "Button_SelectGolden";
    static constexpr const char* BUTTON_DJUNGARIAN = "Button_SelectDJungarian";
    static constexpr const char* CONFIRM_TEXT = "よろしいですか？";
    static constexpr const char* CONFIRM_NO = "CANCEL";
    static constexpr const char* CONFIRM_YES = "OK";
    // The window that asks the question.
    static constexpr const char* CONFIRM_WINDOW = "UI2BtnwinControl";

    // The kind picked last; none until the first pick of an opening.
    AnimalType m_cand_animalType = AnimalType::none;
    std::optional<NodeSave> m_Text_MessageWindow;

    // The kind a button of the panel stands for; none for any other name.
    static AnimalType KindOf(const std::string& button);

    // With b, first writes the panel's texts in the current language.
    void show(bool b) override;
    // Activates or deactivates the close button "Button_WindowClose".
    void show_btn(bool b) { UIWindowParts::ShowNode(m_panel.get(), "Button_WindowClose", b); }
    void TSet_Text_MessageWindow(const std::string& s);

    void S_SHOW(bool bFirst) override;
    void S_WAIT_EVENT(bool bFirst) override;
    void S_FADEOUT1(bool bFirst);
    void S_CONFIRM(bool bFirst);
    void S_FADEIN1(bool bFirst);
    void S_WAIT_CONFIRM(bool bFirst);
    void S_FADEOUT2(bool bFirst);
    void S_CHECK_CONFIRM(bool bFirst);
    void S_FADEIN2(bool bFirst);

protected:
    const char* TemplateName() const override { return TEMPLATE_NAME; }

private:
    // The question's answer: set by the two-button window's callback.
    bool m_bConfirmDone = false;
    bool m_bConfirmOk = false;

    // Starts covering (or clearing) the view on entry and moves on once it is done.
    void CoverThen(bool bFirst, const State& next);
    void ClearThen(bool bFirst, const State& next);
    // Opens the question; false (with an error line) when the two-button window cannot take it.
    bool AskConfirmation();
    // Keeps the question's panel drawn over this window's panel.
    void RaiseOver(engine::Node* confirmPanel);
};
