#pragma once
// The maker's logo: on a white background the UI layer fades in, the logo stays for two seconds,
// the UI layer fades out and the screen ends half a second later with its canvas emptied.
#include "framework/StateManager.h"
#include "util/TimeUtil.h"

class UICmnEventMachine;

class UILogoControl : public StateManager {
    HAM_MACHINE(UILogoControl)
public:
    static constexpr const char* TEMPLATE_NAME = "logo_tarnvel";
    static constexpr double SHOW_TIME = 2.0;
    static constexpr double FADE_OUT_WAIT = 0.5;

    TimeUtil::WaitSet m_waitset;

    void S_START(bool bFirst);
    void S_0003(bool bFirst);
    void S_0001(bool bFirst);
    void S_0002(bool bFirst);
    void S_0004(bool bFirst);
    void S_0005(bool bFirst);
    void S_0006(bool bFirst);
    void S_0007(bool bFirst);
    void S_END(bool bFirst);

private:
    UICmnEventMachine* m_uiCEM() const;
};
