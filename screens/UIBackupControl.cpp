/*
 * Fills in the window's texts and shortens the start of its chain: title and message are written
 * at each opening, the yes and no captions by a separate setter.
 */
#include "screens/UIBackupControl.h"

#include "data/TP.h"
#include "util/UGuiUtil.h"

void UIBackupControl::show(bool b) {
    if (b) {
        engine::Node* panel = m_panel.get();
        UIUtil::FindAndSetText(panel, "Text_Title", TP::Get(TID::cs2_buttonbkup));
        UIUtil::FindAndSetText(panel, "Text_Message", TP::Get(TID::cs2_bkupwarn1));
    }
    // The base shows the panel after the texts are in place.
    Base::show(b);
}

void UIBackupControl::set_text() {
    engine::Node* panel = m_panel.get();
    if (!panel) return;
    UGuiUtil::SetText(panel, TP::Get(TID::g_yes), "Text_YES");
    UGuiUtil::SetText(panel, TP::Get(TID::g_no), "Text_NO");
}

void UIBackupControl::S_INIT(bool) {
    m_kickcb = nullptr;
    GoNow(WINDOW_ST(S_LOAD));
}

HAM_REGISTER_MACHINE(UIBackupControl);
