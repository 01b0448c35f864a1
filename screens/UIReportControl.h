#pragma once
// The hamster report window shown after time away. Least form: it takes the values the opener
// writes and keeps them, and answers the kick at its next step; the window's panel comes with
// the menus.
#include "framework/UIWindowMachine.h"
#include "session/UIKickAnswerScreen.h"

class UIReportControl : public UIKickAnswerScreen {
    HAM_WINDOW(UIReportControl)
public:
    // Written by the opener before m_kickcb: the closeness level, the levels gained, the coins
    // gained and whether a new album movie was unlocked.
    int m_level = 0;
    int m_diff = 0;
    int m_diff_coin = 0;
    bool m_hasNewAlbum = false;
};
