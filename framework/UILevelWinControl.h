#pragma once
// The level window: the current hamster's closeness level and its points against the points at
// which the next level begins, taken fresh at every opening. The caller only assigns m_kickcb;
// the callback gets the pressed button's name.
#include <string>

#include "framework/UIWindowMachine.h"

class UILevelWinControl : public UIWindowMachine<UIKickInterface> {
    HAM_WINDOW(UILevelWinControl)
public:
    using Base = UIWindowMachine<UIKickInterface>;

    // "Text_LevelInfo" the title, "Text_Level" the level, "Text_ExperiencePoint" points/next.
    void set_text();
    // Whether the closing event has that name.
    bool cky(const std::string& s) const { return m_evt && m_evt->name == s; }

    void S_TEXT(bool);

protected:
    const char* TemplateName() const override { return "LevelWindow"; }
    State AfterKick() override { return ST(S_TEXT); }
};
