#include "services/UIAdOfferWindow.h"

#include "data/TP.h"

void UIAdOfferWindow::S_SET_TEXT(bool) {
    ++m_kick_count;
    const Texts t = OfferTexts();
    engine::Node* panel = m_panel.get();
    UIUtil::FindAndSetText(panel, "Text_AdTitle", TP::Get(t.title));
    UIUtil::FindAndSetText(panel, "Text_AdMessage1", TP::Get(t.message1));
    UIUtil::FindAndSetText(panel, "Text_AdMessage2", TP::Get(t.message2));
    UIUtil::FindAndSetText(panel, "Text_AdMessage3", TP::Get(t.message3));
    UIUtil::FindAndSetText(panel, "Text_YES", TP::Get(TID::g_yes));
    UIUtil::FindAndSetText(panel, "Text_NO", TP::Get(TID::g_no));
    // Shown in the same frame, so the texts never show a frame late.
    GoNow(WINDOW_ST(S_SHOW));
}
