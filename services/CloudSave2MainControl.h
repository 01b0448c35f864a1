#pragma once
// The cloud backup and restore of the whole save, from end to end: three warnings and a final
// question (whose captions change sides: the action is on NO), the network check, the transfer
// through CloudSave2Main, the outcome, the repair of restored dates so the time in the cloud does
// not count as time lived, and an interstitial on the next return home. A caller writes m_mode,
// then m_reqcb, and reads m_err after the callback.
//
//   CloudSave2MainControl::V->m_mode = CloudSave2MainControl::MODE_BACKUP;
//   CloudSave2MainControl::V->m_reqcb = [this] { m_backup_done = true; };
//
//   start:    S_START > S_INIT > S_CLEAR_REQ > S_WAIT_REQ
//   backup:   S_WAIT_REQ > S_ASK_OK4 > S_ASK_OK5 > S_ASK_OK6 > S_ASK_OK > S_CHECK_NET > S_BACKUP >
//             S_MSG7 > S_WAIT > S_REQ_INTERSTATIAL > S_REQCB
//             (NO on a warning, YES on the question: > S_PASS > S_REJECT1 > S_REQCB;
//             no network: > S_ERRMSG7; a failed upload: > S_ERRMSG8)
//   restore:  S_WAIT_REQ > S_ASK_OK7 > S_ASK_OK8 > S_ASK_OK9 > S_ASK_OK1 > S_CHECK_NET1 > S_RESTORE >
//             S_WAIT1 > S_MSG8 > S_RESTORE_VALS > S_WAIT > S_REQ_INTERSTATIAL > S_REQCB
//             (refusals: > S_PASS1 > S_REJECT > S_REQCB; no network: > S_ERRMSG10; failed: > S_ERRMSG9)
//   offered:  S_WAIT_REQ > S_ASK_OK2 > (YES) the restore from S_ASK_OK7 | (NO) S_PASS1
//   delete:   S_WAIT_REQ > S_ASK_OK3 > S_DELETEALL > S_MSG9 | S_ERRMSG11 > S_REQCB; YES on "ASK": S_REQCB
//   none:     S_WAIT_REQ > S_ERROR > S_REQCB
//   all:      S_REQCB > S_BACKTO_WAIT > S_WAIT_REQ
#include <functional>
#include <optional>
#include <string>

#include "data/TID.h"
#include "engine/Component.h"
#include "framework/StateStepper.h"
#include "model/PlayerPrefsUtil.h"

class CloudSave2MainControl : public engine::Component, public StateStepper<CloudSave2MainControl> {
public:
    using StateOwner = CloudSave2MainControl;
    using State = StateStepper<CloudSave2MainControl>::State;

    static constexpr int MODE_NONE = 0;
    static constexpr int MODE_BACKUP = 1;
    static constexpr int MODE_RESTORE = 2;
    static constexpr int MODE_TUTO_RESTORE = 3;
    static constexpr int MODE_DELETEALL = 4;
    // Results in m_err.
    static constexpr int ERR_NONE = 0;
    static constexpr int ERR_UNKOWN = 1;
    static constexpr int ERR_REFUSED = 2;
    static constexpr int ERR_SUCCESS = 3;
    static constexpr int ERR_FAILD = 4;
    static constexpr int ERR_DONE = ERR_SUCCESS;

    static constexpr const char* ERROR_TEXT = "{1E5AD57C-4A85-488E-A1C0-51A022F35C36}";
    static constexpr const char* DELETE_SUCCEEDED = "全削除に成功しました";
    static constexpr const char* DELETE_FAILED = "全削除に失敗しました";
    static constexpr float LOADING_SECONDS = 5.0f;
    static constexpr float WAIT_SECONDS = 0.5f;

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
    // For the callers' own tests: when set, a request is answered with it at the next update and
    // no job runs.
    std::optional<int> m_answer;

    std::optional<bool> m_ask_done;
    bool m_msg_done = false;
    std::optional<bool> m_netcheck_result;
    float m_S_WAIT = 0.0f;
    float m_S_WAIT1 = 0.0f;

    // The restore repair: moves every stored date by the time the backup spent in the cloud, then
    // saves. A restored table's first save runs it instead (PlayerPrefsUtil), so the table is
    // never written unrepaired, whether a quit, a focus loss or anything else asks first.
    static void RestoreRepair();
    // A restored table waits for its repair.
    static bool repairPending() { return PlayerPrefsUtil::restoreRepairPending(); }
    bool InState(void (CloudSave2MainControl::*fn)(bool)) const { return m_curfunc.owner == this && m_curfunc.fn == fn; }

    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_CLEAR_REQ(bool bFirst);
    void S_WAIT_REQ(bool bFirst);
    void S_ASK_OK4(bool bFirst);
    void S_ASK_OK5(bool bFirst);
    void S_ASK_OK6(bool bFirst);
    void S_ASK_OK(bool bFirst);
    void S_CHECK_NET(bool bFirst);
    void S_BACKUP(bool bFirst);
    void S_MSG7(bool bFirst);
    void S_ASK_OK2(bool bFirst);
    void S_ASK_OK7(bool bFirst);
    void S_ASK_OK8(bool bFirst);
    void S_ASK_OK9(bool bFirst);
    void S_ASK_OK1(bool bFirst);
    void S_CHECK_NET1(bool bFirst);
    void S_RESTORE(bool bFirst);
    void S_WAIT1(bool bFirst);
    void S_MSG8(bool bFirst);
    void S_RESTORE_VALS(bool bFirst);
    void S_WAIT(bool bFirst);
    void S_REQ_INTERSTATIAL(bool bFirst);
    void S_ASK_OK3(bool bFirst);
    void S_DELETEALL(bool bFirst);
    void S_MSG9(bool bFirst);
    void S_PASS(bool bFirst);
    void S_PASS1(bool bFirst);
    void S_REJECT(bool bFirst);
    void S_REJECT1(bool bFirst);
    void S_ERRMSG7(bool bFirst);
    void S_ERRMSG8(bool bFirst);
    void S_ERRMSG9(bool bFirst);
    void S_ERRMSG10(bool bFirst);
    void S_ERRMSG11(bool bFirst);
    void S_REQCB(bool bFirst);
    void S_BACKTO_WAIT(bool bFirst);
    void S_ERROR(bool bFirst);
    void S_END(bool bFirst);

private:
    // A two-button window: NO takes onNo, YES onYes.
    void Ask(bool bFirst, const std::string& text, const std::string& no, const std::string& yes, const State& onNo,
             const State& onYes);
    void AskWarning(bool bFirst, TID text, const State& onNo, const State& onYes);
    // A one-button window; after it closes, result (when given) and then next.
    void Message(bool bFirst, const std::string& text, std::optional<int> result, const State& next);
    void CheckNet(bool bFirst, const State& reachable, const State& unreachable);
    // The player said no: the result is refused.
    void Refuse();
    // A failure told in a message; the result is faild from the start.
    void Fail(bool bFirst, const std::string& text);
    // Waits for the runner's job started on entering; then success or failure.
    void RunJob(bool bFirst, void (*start)(), const State& onSuccess, const State& onFailure, bool sameFrame);
    static float Now();
    // The repair's work, whether or not a restored table waits for it.
    static void RepairAndSave();

    int m_lifecycleToken = -1;
};
