#pragma once
// The pet hotel: a keep request checks the hamster in (the stay is recorded and the player gets
// the dialog text to carry), a return request takes it back from a pasted text, on this or
// another device, and charges the days away. Only the tutorial's pickup offer asks (ReturnPet),
// and only under the build switch that shows the hotel; nothing asks KeepPet.
//
//   PetHotel2Control::V->ReturnPet([this] { m_bPethotelDone = true; });
//   ... PetHotel2Control::V->m_status == PetHotel2Control::STATUS::ok
//
// A scene component with the small state pattern (framework/StateStepper.h); one request at a
// time, answered through the dialog DebugPetHotel2Control and the common windows.
//   wait:    S_START → S_INIT → S_WAIT_REQCB → (keep) | (return) | S_ERR → S_REQCB
//   keep:    S_CHECK_ENABLED → S_GET_EXP_NUM → S_EXPLAINE_1 ⇄ S_CHECK_COUNT →
//            S_INPUT_ID_PWD_DATA1 → S_RECORD → S_CREATE_CRIPTMSG → S_WARN_FINAL →
//            S_READY_TO_EXIT → S_CREATE_CRIPTMSG1 → S_EXIT → S_SET_OK1 → S_REQCB
//            (off: S_ERROR_MSG2; cancel: S_CANCEL2; no: S_REQCB)
//   return:  S_CHECK_ENABLED1 → S_INPUT_ID_PWD_DATA → S_LOAD → S_CALC_LEAVE → S_SIGNAL →
//            S_SET_OK → S_SERIF → S_REQCB
//            (off: S_ERROR_MSG3; cancel: S_CANCEL1; unreadable or not this login: S_ERROR_MSG1;
//            expired: S_ERROR_MSG; both → S_PARAM_INIT → S_INVALIDDATA → S_REQCB)
//   end:     S_REQCB → S_BACKTO_WAIT → S_WAIT_REQCB
//
// The check-out checks the typed id and password against the ones the text carries before
// anything is applied. The password's stored form is slow to make and to check by design; both
// run on a worker under the loading indicator while the frame loop goes on.
#include <functional>
#include <future>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "family/DebugPetHotel2Control.h"
#include "framework/StateStepper.h"
#include "util/EnumInfo.h"
#include "util/IniUtil.h"

class PetHotel2Control : public engine::Component, public StateStepper<PetHotel2Control> {
public:
    using StateOwner = PetHotel2Control;
    using State = StateStepper<PetHotel2Control>::State;

#define PETHOTEL2CONTROL_REQMODE_VALUES(X) X(none, 0) X(ASK_KEEP, 1) X(ASK_RETURN, 2)
    ENUM_CLASS(ReqMode, PETHOTEL2CONTROL_REQMODE_VALUES);
    // The outcome of the last run. Unscoped, so a caller's test can name it as a plain number
    // (m_answer); written STATUS::ok all the same.
    enum STATUS : int { none = 0, ok = 1, reqmode_error = 2, return_cancel = 3, return_error = 4, keep_cancel = 5 };
    // m_status after a return: a hamster came back.
    static constexpr STATUS STATUS_RETURNED = STATUS::ok;

    // Pasted texts longer than this are no transfer text (a real one is about 20,000 characters).
    static constexpr size_t MAX_PASTE = 1 << 20;
    // The pages' count text is not a whole number from 0 up (a fault of the packaged texts).
    static constexpr const char* ERR_EXP_NUM = "{3135BE48-3B2D-4968-9868-AF0B747693DB}";

    // The running instance, set in S_INIT and cleared when it is destroyed.
    static inline PetHotel2Control* V = nullptr;

    ~PetHotel2Control() override;
    void Start() override;
    void Update() override;

    // The two requests; the callback comes once, with m_status set.
    void ReturnPet(std::function<void()> cb);
    void KeepPet();

    // The dialog text of the stay recorded now: a new transfer data (saving the key table),
    // wrapped in 50-character lines.
    static std::string _get_cripttext();
    // Reads the dialog (or mail) text in m_tmp_data, checks that it carries the login in
    // m_login_id and m_login_pwd, and restores it into the key table (which saves); m_tmp_data
    // then holds the short export. False, with nothing applied, for any failure.
    bool load_text();
    // The leave-time rule over the restored table: the care values of a hamster just back,
    // then the charge for the days away. False when the stay has expired (nothing charged).
    // Changes the key table only.
    static bool calc_ai();

    // The request.
    std::function<void()> m_reqcb;
    ReqMode m_mode = ReqMode::none;
    STATUS m_status = STATUS::none;
    // The id and password last taken from the dialog; the id prefills the next form, the
    // password is cleared when a run ends.
    std::string m_login_id;
    std::string m_login_pwd;
    // The pasted text at check-out, then the short export read from it.
    std::string m_tmp_data;
    int m_count = 0;
    int m_exp_num = 0;
    // For the callers' own tests: when set, a request is answered with this status in the update
    // that sees it and no road runs.
    std::optional<int> m_answer;
    // Requests answered so far.
    int m_returns = 0;

    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_WAIT_REQCB(bool bFirst);
    void S_ERR(bool bFirst);
    void S_CHECK_ENABLED(bool bFirst);
    void S_ERROR_MSG2(bool bFirst);
    void S_GET_EXP_NUM(bool bFirst);
    void S_EXPLAINE_1(bool bFirst);
    void S_CHECK_COUNT(bool bFirst);
    void S_INPUT_ID_PWD_DATA1(bool bFirst);
    void S_CANCEL2(bool bFirst);
    void S_RECORD(bool bFirst);
    void S_CREATE_CRIPTMSG(bool bFirst);
    void S_WARN_FINAL(bool bFirst);
    void S_READY_TO_EXIT(bool bFirst);
    void S_CREATE_CRIPTMSG1(bool bFirst);
    void S_EXIT(bool bFirst);
    void S_SET_OK1(bool bFirst);
    void S_CHECK_ENABLED1(bool bFirst);
    void S_ERROR_MSG3(bool bFirst);
    void S_INPUT_ID_PWD_DATA(bool bFirst);
    void S_CANCEL1(bool bFirst);
    void S_LOAD(bool bFirst);
    void S_CALC_LEAVE(bool bFirst);
    void S_SIGNAL(bool bFirst);
    void S_SET_OK(bool bFirst);
    void S_SERIF(bool bFirst);
    void S_ERROR_MSG(bool bFirst);
    void S_ERROR_MSG1(bool bFirst);
    void S_PARAM_INIT(bool bFirst);
    void S_INVALIDDATA(bool bFirst);
    void S_REQCB(bool bFirst);
    void S_BACKTO_WAIT(bool bFirst);

private:
    // What a text carries, deciphered: the short export and the login it was checked in with.
    struct Carried {
        std::string shortdata;
        IniTable table;
        std::string id;
        std::string verifier;
    };
    static std::optional<Carried> ReadCarried(const std::string& pasted);

    // The dialog's request: fields prefilled, the answer flag raised by its completion. False
    // when there is no dialog.
    bool AskDialog(DebugPetHotel2Control::MODE mode);
    // Takes the id and password over from the answered dialog; true when it was OK.
    bool TakeDialogAnswer();
    // Writes the stay's id and stored password again and returns the dialog text.
    std::string create_text();
    // A message window whose closing raises m_msg_done; true once it closed.
    bool Message(bool bFirst, const std::string& text);

    bool m_dlg_done = false;
    bool m_msg_done = false;
    std::string m_yesno;
    // The stored form of this check-in's password, made once.
    std::string m_verifier;
    std::future<std::string> m_making;
    std::future<bool> m_checking;
    std::optional<Carried> m_carried;
};

ENUM_INFO(PetHotel2Control::ReqMode, PETHOTEL2CONTROL_REQMODE_VALUES)
