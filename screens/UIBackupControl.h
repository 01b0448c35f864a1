#pragma once
// The backup window: a window of the shared chain with the template "backupUI" that always builds
// its own panel (a ready-made "Panel_backupUI" is never looked for). Its caption setter writes the
// localized yes and no into "Text_YES" and "Text_NO"; no step calls it. No flow of the game
// creates or opens it.
#include "framework/UIWindowMachine.h"

class UIBackupControl : public UIWindowMachine<UIKickInterface> {
    HAM_WINDOW(UIBackupControl)
public:
    using Base = UIWindowMachine<UIKickInterface>;

    static constexpr const char* TEMPLATE_NAME = "backupUI";

    // With b, first writes the title and the notice in the current language.
    void show(bool b) override;
    // g_yes into every "Text_YES" and g_no into every "Text_NO" below the panel.
    void set_text();

    // Goes straight to the template load.
    void S_INIT(bool bFirst) override;

protected:
    const char* TemplateName() const override { return TEMPLATE_NAME; }
};
