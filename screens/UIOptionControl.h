#pragma once
// The options screen, for now only its document viewer: a packaged document shown in
// "Image_HTMLViewBG" until the viewer's exit button is pressed. The screen is built with the
// window chain from the template "OptionViewer"; the agreement window shows the terms through it.
#include <string>

#include "engine/Routine.h"
#include "framework/UIWindowMachine.h"

class UIOptionControl : public UIWindowMachine<UIKickInterface> {
    HAM_WINDOW(UIOptionControl)
    using Base = UIWindowMachine<UIKickInterface>;

public:
    static constexpr const char* VIEWER = "Image_HTMLViewBG";
    // The document's body and caption inside the viewer.
    static constexpr const char* VIEWER_TEXT = "Text_HTMLView";
    static constexpr const char* VIEWER_TITLE = "Text_HTMLTitle";

    // When set, the viewer stays on screen after its exit button: the caller hides it.
    bool isTuto = false;
    // Written by the opener before the kick: opened from the title or home (the reduced list).
    bool m_fromTitleOrHome = false;
    // Until the option list comes, a kick is answered at the next step with this closing name,
    // the opener's cover taken away as the finished screen does.
    std::string m_answer = "Button_Exit";
    // Kicks taken so far, and the m_fromTitleOrHome each one found.
    int m_kick_count = 0;
    bool m_last_fromTitleOrHome = false;
    // True once the viewer's exit button was pressed after the last textbox_start.
    bool m_txtbox_done = false;

    // Activates or deactivates the viewer.
    void showTextBox(bool b) { UIWindowParts::ShowNode(m_panel.get(), VIEWER, b); }
    // Fills the viewer with the packaged document of that title in the current language, shows
    // it and waits (over the following frames) for a "Button_Exit..." event on this machine.
    void textbox_start(const std::string& title);

    // The packaged path of a document: "eula/<language, lower case>_<title>".
    static std::string DocumentPath(const std::string& title);
    // The text identifier of a document's caption: "st_<title, lower case>".
    static std::string CaptionKey(const std::string& title);

    void S_KICK_ANSWER(bool bFirst);

protected:
    const char* TemplateName() const override { return "OptionViewer"; }
    State AfterKick() override { return ST(S_KICK_ANSWER); }

private:
    engine::Routine TextBoxRoutine();
    void FillTextBox(const std::string& title);
    // The exit event exposed to this machine in the current frame.
    bool ExitPressed();
    engine::RoutineHandle m_txtbox_routine;
};
