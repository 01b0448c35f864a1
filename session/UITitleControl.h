#pragma once
// The older title screen, which no flow of the game starts (the main flow opens UITitle2Control):
// with the UI layer hidden it builds its panel from the template "title", wires the buttons
// without a press sound, fades the UI layer in and plays the title music; the first press puts
// its name into G::title_result, plays ENTER_L and fades the music out; then the UI layer fades
// out, the screen's canvas is emptied and the machine ends.
#include "engine/Node.h"
#include "framework/StateManager.h"

class UICmnEventMachine;

class UITitleControl : public StateManager {
    HAM_MACHINE(UITitleControl)
public:
    static constexpr const char* TEMPLATE_NAME = "title";
    static constexpr float BGM_VOLUME = 1.0f;

    engine::Ref<engine::Node> m_panel;

    void S_START(bool bFirst);
    void S_HIDE(bool bFirst);
    void S_LOAD(bool bFirst);
    void S_COPY(bool bFirst);
    void S_SETEVENT(bool bFirst);
    void S_FADEIN(bool bFirst);
    void S_PLAY_BGM(bool bFirst);
    void S_WAIT_INPUT(bool bFirst);
    void S_FADEOUT(bool bFirst);
    void S_CLEAR(bool bFirst);
    void S_END(bool bFirst);

private:
    UICmnEventMachine* m_uiCEM() const;
};
