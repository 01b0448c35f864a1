#pragma once
// The album. Stand-in until the screen's own feature comes: it is created and
// registered with its panel and answers every kick at its next step (UIKickAnswerScreen).
// The tab in use and the advertisement request are the album's, read and written by the event
// player and its camera touch control.
#include "framework/UIWindowMachine.h"
#include "model/LogicUtil.h"
#include "session/UIKickAnswerScreen.h"

class UIAlbumControl : public UIKickAnswerScreen {
    HAM_WINDOW(UIAlbumControl)
public:
    // The album tab in use: Parent, Child or Family.
    static inline LogicUtil::AlbumType m_type = LogicUtil::AlbumType::Parent;
    // Set after a shared album capture: the album shows an advertisement on leaving.
    static inline bool m_need_ad = false;
};
