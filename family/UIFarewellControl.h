#pragma once
// The child's adult-ceremony window. Least form: each opening either holds the ceremony (the
// growth status done) or, when m_postpone is set, puts it off by one day (the postpone flag, the
// date now + 1 day, the status cleared), then answers the kick at its next step; the ceremony
// itself and the settling of the child's record come with the family features.
#include "framework/UIWindowMachine.h"
#include "session/UIKickAnswerScreen.h"

class UIFarewellControl : public UIKickAnswerScreen {
    HAM_WINDOW(UIFarewellControl)
public:
    // Which hamster stays after the adult ceremony: the parent or the child; none before any
    // ceremony chose.
    enum class HamBleedingType { none = 0, Parent = 1, Child = 2 };
    static inline HamBleedingType bleedingtype = HamBleedingType::none;

    // The player's choice in the least form: put the ceremony off instead of holding it.
    bool m_postpone = false;

protected:
    void OnKick() override;
};
