#pragma once
// The cloud backup and restore of the save data. Least form: a request (m_mode, then m_reqcb) is
// answered at the controller's next update with the result in m_answer, which stays "no result"
// unless a test sets it; the saved-games service itself comes with the cloud task. The
// tutorial's restore offer (MODE_TUTO_RESTORE) with no answer set asks the player in the
// two-button window: "Button_NO" declines (ERR_DECLINED); "Button_YES" shows the restore failure
// and ends with ERR_FAILED, since this form has no backup to restore from.
//
//   CloudSave2MainControl::V->m_mode = CloudSave2MainControl::MODE_BACKUP;
//   CloudSave2MainControl::V->m_reqcb = [this] { m_backup_done = true; };
#include <functional>

#include "engine/Component.h"
#include "session/NextUpdateGate.h"

class CloudSave2MainControl : public engine::Component {
public:
    static constexpr int MODE_NONE = 0;
    static constexpr int MODE_BACKUP = 1;
    static constexpr int MODE_RESTORE = 2;
    static constexpr int MODE_TUTO_RESTORE = 3;
    // Results in m_err: 3 is a completed job; anything else leaves the save as it was.
    static constexpr int ERR_NONE = 0;
    static constexpr int ERR_DECLINED = 2;
    static constexpr int ERR_DONE = 3;
    static constexpr int ERR_FAILED = 4;

    // The live controller, set when it starts and cleared when it is destroyed.
    static inline CloudSave2MainControl* V = nullptr;

    ~CloudSave2MainControl() override;
    void Start() override;
    void Update() override;

    int m_mode = MODE_NONE;
    // The request; called once and cleared.
    std::function<void()> m_reqcb;
    // The result of the last request.
    int m_err = ERR_NONE;
    // The result the next request ends with.
    int m_answer = ERR_NONE;

private:
    // Asks the tutorial's restore question; the answer ends the request.
    void AskTutoRestore();
    void Answer(int err);

    NextUpdateGate m_gate;
    bool m_asking = false;
};
