#pragma once
// The root machine: boot to post-boot, base start-up, start of the main flow, then event routing.
#include <memory>

#include "framework/BaseControl.h"
#include "framework/StateManager.h"

class MainControl : public StateManager {
    HAM_MACHINE(MainControl)
public:
    std::unique_ptr<BaseControl> m_base_mc;

    void S_START(bool bFirst);
    void S_GOTO_POSTBOOT(bool bFirst);
    void S_APP_PREBASE_INIT(bool bFirst);
    void S_BASE_INIT(bool bFirst);
    void S_APP_INIT(bool bFirst);
    void S_READY_ALL(bool bFirst);
    void S_UI_MAIN_START(bool bFirst);
    void S_EVENT_PROC(bool bFirst);
    void S_END(bool bFirst);

private:
    void RouteCurrentEvent();
};
