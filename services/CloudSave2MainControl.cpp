/*
 * Steps a backup, restore or delete request through windows, a network check and a transfer, one
 * state function at a time. Each waiting state starts its work when bFirst is true and on later
 * updates polls a member that a callback or CloudSave2Main fills. Ask, Message, CheckNet and
 * RunJob hold that pattern, so most states only name texts and successors. Each path ends in
 * S_REQCB, which answers the caller with the result in m_err. A restore also moves the stored
 * dates forward by the time since the backup.
 */
#include "services/CloudSave2MainControl.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "data/SettingIni.h"
#include "data/TP.h"
#include "engine/AppLifecycle.h"
#include "engine/Engine.h"
#include "framework/Debug.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/KohamForm.h"
#include "model/PP.h"
#include "model/PPList.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SP.h"
#include "model/SettingsSaves.h"
#include "services/CloudSave2Main.h"
#include "stage/NetAppUtil.h"

using S = SettingsSaves;

namespace {

// The order matters: the time stamp and the SP work must be in the table before it is saved, and
// the save must come before the upload. RepairAndSave later reads this stamp from the restored
// table to find how long the backup lay in the cloud.
void StartBackup() {
    S::set_CLOUDSAVE_BACKUP_TIMESTAMP(GameTime::now());
    G::sp().CloudSave_BackupWork();
    PlayerPrefsUtil::Save();
    CloudSave2Main::V->Save();
}

void StartRestore() { CloudSave2Main::V->Load(); }

void StartDelete() { CloudSave2Main::V->Delete(); }

// A stored date moved by the cloud's span; one the span would carry off the calendar (a restored
// table is outside text) stays, as the per-breed records' dates do.
DateTime MovedOrKept(const DateTime& t, const TimeSpan& span) {
    try {
        return t + span;
    } catch (const std::out_of_range&) {
        return t;
    }
}

// A stored time moved by the cloud's span, never past now.
DateTime ShiftedNotPastNow(const DateTime& t, const TimeSpan& span, const DateTime& now) {
    // With a span of 2 hours and now at 12:00, a time of 09:00 becomes 11:00, while 11:00 would
    // become 13:00 and is held at 12:00.
    const DateTime moved = MovedOrKept(t, span);
    return moved > now ? now : moved;
}

}  // namespace

CloudSave2MainControl::~CloudSave2MainControl() {
    // The token stays -1 when Start never ran, and then there is nothing to unsubscribe.
    if (m_lifecycleToken >= 0) engine::AppLifecycle::Unsubscribe(m_lifecycleToken);
    if (V == this) V = nullptr;
}

void CloudSave2MainControl::Start() {
    m_nextfunc = ST(S_START);
    // RepairAndSave is registered rather than RestoreRepair, because RestoreRepair itself calls
    // RepairRestoredTable and would lead back into it.
    PlayerPrefsUtil::SetRestoreRepair(&RepairAndSave);
    m_lifecycleToken = engine::AppLifecycle::Subscribe([](engine::AppLifecycle::Notice n) {
        // A quit must not lose the restored table, even where nothing saves on quitting.
        if (n == engine::AppLifecycle::Notice::Quit) PlayerPrefsUtil::RepairRestoredTable();
    });
}

void CloudSave2MainControl::Update() { Step(); }

float CloudSave2MainControl::Now() { return static_cast<float>(engine::Engine::Current().time()); }

// ==== Window helpers ====

void CloudSave2MainControl::Ask(bool bFirst, const std::string& text, const std::string& no, const std::string& yes,
                                const State& onNo, const State& onYes) {
    if (bFirst) {
        // Cleared on entry, since the states share this member and the last window's answer would
        // otherwise decide this one at once. The callback checks its reference because the window
        // can be answered after the controller is gone.
        m_ask_done.reset();
        engine::Ref<CloudSave2MainControl> self(this);
        UIUtil::Show2btnwin2(text, no, yes, [self](bool pressedNo) {
            if (self) self->m_ask_done = pressedNo;
        });
    }
    if (!m_ask_done) return;  // nothing to do yet
    // The stored value is true when the NO button was pressed, not when the player agreed.
    GoNextFrame(*m_ask_done ? onNo : onYes);
}

void CloudSave2MainControl::AskWarning(bool bFirst, TID text, const State& onNo, const State& onYes) {
    Ask(bFirst, TP::Get(text), TP::Get(TID::cs2_buttoncancel), TP::Get(TID::cs2_buttonconfirm), onNo, onYes);
}

void CloudSave2MainControl::Message(bool bFirst, const std::string& text, std::optional<int> result, const State& next) {
    if (bFirst) {
        m_msg_done = false;
        engine::Ref<CloudSave2MainControl> self(this);
        UIUtil::ShowMsgwin(text, [self] {
            if (self) self->m_msg_done = true;
        });
    }
    if (!m_msg_done) return;
    if (result) m_err = *result;
    GoNextFrame(next);
}

void CloudSave2MainControl::CheckNet(bool bFirst, const State& reachable, const State& unreachable) {
    if (bFirst) {
        // The optional keeps "no answer yet" apart from "not reachable"; with a plain bool a slow
        // check would count as a failed one.
        m_netcheck_result.reset();
        engine::Ref<CloudSave2MainControl> self(this);
        NetAppUtil::check_net_alive([self](bool ok) {
            if (self) self->m_netcheck_result = ok;
        });
    }
    if (!m_netcheck_result) return;
    GoNextFrame(*m_netcheck_result ? reachable : unreachable);
}

// Starting a job sets the runner's m_done to false, so the test below cannot take the previous
// job's end for this one's. The job's outcome is read from m_err alone: an empty text is success.
// With sameFrame the success state follows without waiting for the next frame, which the restore
// uses to bring up its loading display.
void CloudSave2MainControl::RunJob(bool bFirst, void (*start)(), const State& onSuccess, const State& onFailure,
                                   bool sameFrame) {
    if (bFirst) {
        if (!CloudSave2Main::V) {
            Debug::LogError("CloudSave2MainControl: no saved-games runner");
            return GoNextFrame(onFailure);
        }
        start();
    }
    if (!CloudSave2Main::V || CloudSave2Main::V->m_done != true) return;
    if (!CloudSave2Main::V->m_err.empty()) return GoNextFrame(onFailure);
    if (sameFrame) GoNow(onSuccess);
    else GoNextFrame(onSuccess);
}

// ==== Start and requests ====

void CloudSave2MainControl::S_START(bool) { GoNow(ST(S_INIT)); }

void CloudSave2MainControl::S_INIT(bool) {
    V = this;
    GoNextFrame(ST(S_CLEAR_REQ));
}

// Entered only on the way from start. Later rounds return straight to S_WAIT_REQ, so m_mode keeps
// its last value and a caller must write it for each request.
void CloudSave2MainControl::S_CLEAR_REQ(bool) {
    m_mode = MODE_NONE;
    m_reqcb = nullptr;
    GoNextFrame(ST(S_WAIT_REQ));
}

void CloudSave2MainControl::S_WAIT_REQ(bool) {
    // The callback is the trigger, not the mode. That is why a caller writes m_mode first: once
    // m_reqcb is set, the next pass here acts on whatever mode it finds.
    if (!m_reqcb) return;  // nothing to do yet
    m_err = ERR_NONE;
    if (m_answer) {
        m_err = *m_answer;
        return GoNow(ST(S_REQCB));
    }
    switch (m_mode) {
        case MODE_BACKUP: return GoNextFrame(ST(S_ASK_OK4));
        case MODE_RESTORE: return GoNextFrame(ST(S_ASK_OK7));
        case MODE_TUTO_RESTORE: return GoNextFrame(ST(S_ASK_OK2));
        case MODE_DELETEALL: return GoNextFrame(ST(S_ASK_OK3));
        // Also takes MODE_NONE, that is a callback posted without a mode.
        default: return GoNextFrame(ST(S_ERROR));
    }
}

// ==== Backup ====

void CloudSave2MainControl::S_ASK_OK4(bool bFirst) { AskWarning(bFirst, TID::cs2_bkupwarn1, ST(S_PASS), ST(S_ASK_OK5)); }
void CloudSave2MainControl::S_ASK_OK5(bool bFirst) { AskWarning(bFirst, TID::cs2_bkupwarn2, ST(S_PASS), ST(S_ASK_OK6)); }
void CloudSave2MainControl::S_ASK_OK6(bool bFirst) { AskWarning(bFirst, TID::cs2_bkupwarn3, ST(S_PASS), ST(S_ASK_OK)); }

void CloudSave2MainControl::S_ASK_OK(bool bFirst) {
    // The backup caption sits in the NO place, so pressing it reports true and Ask takes onNo,
    // here S_CHECK_NET. Captions and states must be swapped together, or cancelling would start
    // the backup.
    Ask(bFirst, TP::Get(TID::cs2_bkupask), TP::Get(TID::cs2_buttonbkup), TP::Get(TID::cs2_buttoncancel),
        ST(S_CHECK_NET), ST(S_PASS));
}

void CloudSave2MainControl::S_CHECK_NET(bool bFirst) { CheckNet(bFirst, ST(S_BACKUP), ST(S_ERRMSG7)); }

void CloudSave2MainControl::S_BACKUP(bool bFirst) { RunJob(bFirst, &StartBackup, ST(S_MSG7), ST(S_ERRMSG8), false); }

void CloudSave2MainControl::S_MSG7(bool bFirst) { Message(bFirst, TP::Get(TID::cs2_bkupsucc), ERR_SUCCESS, ST(S_WAIT)); }

// ==== Restore ====

void CloudSave2MainControl::S_ASK_OK2(bool bFirst) {
    // Here the captions are in their usual places. YES only joins the normal restore at its first
    // warning, so the player still passes all three warnings and the final question.
    Ask(bFirst, TP::Get(TID::cs2_tsttutomsg), TP::Get(TID::g_no), TP::Get(TID::g_yes), ST(S_PASS1), ST(S_ASK_OK7));
}

void CloudSave2MainControl::S_ASK_OK7(bool bFirst) { AskWarning(bFirst, TID::cs2_rstrwarn1, ST(S_PASS1), ST(S_ASK_OK8)); }
void CloudSave2MainControl::S_ASK_OK8(bool bFirst) { AskWarning(bFirst, TID::cs2_rstrwarn2, ST(S_PASS1), ST(S_ASK_OK9)); }
void CloudSave2MainControl::S_ASK_OK9(bool bFirst) { AskWarning(bFirst, TID::cs2_rstrwarn3, ST(S_PASS1), ST(S_ASK_OK1)); }

void CloudSave2MainControl::S_ASK_OK1(bool bFirst) {
    Ask(bFirst, TP::Get(TID::cs2_rstrask), TP::Get(TID::cs2_buttonrestore), TP::Get(TID::cs2_buttoncancel),
        ST(S_CHECK_NET1), ST(S_PASS1));
}

void CloudSave2MainControl::S_CHECK_NET1(bool bFirst) { CheckNet(bFirst, ST(S_RESTORE), ST(S_ERRMSG10)); }

void CloudSave2MainControl::S_RESTORE(bool bFirst) { RunJob(bFirst, &StartRestore, ST(S_WAIT1), ST(S_ERRMSG9), true); }

void CloudSave2MainControl::S_WAIT1(bool bFirst) {
    if (bFirst) {
        UIUtil::ShowLoading(true);
        // Entered at 12.0 s, the loading display stays until 17.0 s.
        m_S_WAIT1 = Now() + LOADING_SECONDS;
    }
    if (Now() < m_S_WAIT1) return;
    UIUtil::ShowLoading(false);
    GoNextFrame(ST(S_MSG8));
}

void CloudSave2MainControl::S_MSG8(bool bFirst) {
    Message(bFirst, TP::Get(TID::cs2_rstrsucc), ERR_SUCCESS, ST(S_RESTORE_VALS));
}

void CloudSave2MainControl::S_RESTORE_VALS(bool) {
    // Not again when a save on the way already ran it.
    PlayerPrefsUtil::RepairRestoredTable();
    GoNextFrame(ST(S_WAIT));
}

void CloudSave2MainControl::RestoreRepair() {
    // Once only: the repair of a table waiting for it, which its save would otherwise run again.
    if (!PlayerPrefsUtil::RepairRestoredTable()) RepairAndSave();
}

void CloudSave2MainControl::RepairAndSave() {
    const DateTime now = GameTime::now();
    const DateTime backup = S::CLOUDSAVE_BACKUP_TIMESTAMP();
    // A backup made on the 1st and restored on the 4th at the same hour gives 3 days. A birth 2
    // days before the backup then lies 2 days before now, so the age is what it was at the backup.
    TimeSpan span = now - backup;
    // A backup stamped ahead of this clock moves nothing back.
    if (span.Ticks() < 0) span = TimeSpan();
    {
        PP* pp = G::pp();
        pp->set_date(MovedOrKept(pp->date(), span));
        if (pp->cur_koham_form() != KohamForm::none) {
            // MinValue marks a date that was never set. Moving it would turn it into a
            // real-looking date, so it is left alone here and for the feeding times below.
            if (pp->cur_koham_date() > DateTime::MinValue())
                pp->set_cur_koham_date(MovedOrKept(pp->cur_koham_date(), span));
            if (pp->cur_koham_childdate() > DateTime::MinValue())
                pp->set_cur_koham_childdate(MovedOrKept(pp->cur_koham_childdate(), span));
        }
    }
    G::sp().CloudSave_RestoreWork(span);
    // Set to now rather than moved by the span, so that time counted from the latest stamp starts
    // afresh at the restore.
    S::set_LATESTTIMESTAMP(now);
    // An exception here is logged and goes no further, so PPList still gets its shift and the
    // table is still saved.
    try {
        {
            PP* pp = G::pp();
            if (pp->foodts() > DateTime::MinValue()) pp->set_foodts(ShiftedNotPastNow(pp->foodts(), span, now));
            if (pp->waterts() > DateTime::MinValue()) pp->set_waterts(ShiftedNotPastNow(pp->waterts(), span, now));
        }
        if (S::CALCMANPUKUTS() > DateTime::MinValue()) S::set_CALCMANPUKUTS(ShiftedNotPastNow(S::CALCMANPUKUTS(), span, now));
    } catch (const std::exception& e) {
        Debug::Log(std::string("CloudSave2MainControl: the feeding times were not moved: ") + e.what());
    }
    PPList::CloudSave_RestoreWork(span);
    // Taken from SettingIni, so the agreement date that came with the restored table is replaced,
    // not shifted.
    S::set_EULA_TOS_DATE(SettingIni::eula_tos_date_get());
    // Comes last, so that one save holds all the changes above.
    PlayerPrefsUtil::Save();
}

// ==== Common endings ====

void CloudSave2MainControl::S_WAIT(bool bFirst) {
    if (bFirst) m_S_WAIT = Now() + WAIT_SECONDS;
    if (Now() < m_S_WAIT) return;
    GoNextFrame(ST(S_REQ_INTERSTATIAL));
}

void CloudSave2MainControl::S_REQ_INTERSTATIAL(bool) {
    // Only a finished backup or restore passes through here; refusals, failures and the delete go
    // directly to S_REQCB and request no interstitial.
    G::request_interstation_on_uihome = true;
    GoNextFrame(ST(S_REQCB));
}

// ==== Delete all (debug) ====

void CloudSave2MainControl::S_ASK_OK3(bool bFirst) { Ask(bFirst, "ASK", "TRUE", "FALSE", ST(S_DELETEALL), ST(S_REQCB)); }

// Success means that the list request was answered, not that anything was deleted. A failed
// sign-in or an absent request machine leads to S_ERRMSG11.
void CloudSave2MainControl::S_DELETEALL(bool bFirst) { RunJob(bFirst, &StartDelete, ST(S_MSG9), ST(S_ERRMSG11), false); }

void CloudSave2MainControl::S_MSG9(bool bFirst) { Message(bFirst, DELETE_SUCCEEDED, ERR_SUCCESS, ST(S_REQCB)); }

// ==== Refusals and failures ====

void CloudSave2MainControl::S_PASS(bool) { GoNextFrame(ST(S_REJECT1)); }
void CloudSave2MainControl::S_PASS1(bool) { GoNextFrame(ST(S_REJECT)); }

void CloudSave2MainControl::Refuse() {
    m_err = ERR_REFUSED;
    GoNextFrame(ST(S_REQCB));
}

void CloudSave2MainControl::Fail(bool bFirst, const std::string& text) {
    // Set on entry, before the window closes. Message gets no result of its own, so it leaves this
    // value in place.
    if (bFirst) m_err = ERR_FAILD;
    Message(bFirst, text, std::nullopt, ST(S_REQCB));
}

void CloudSave2MainControl::S_REJECT(bool) { Refuse(); }
void CloudSave2MainControl::S_REJECT1(bool) { Refuse(); }
void CloudSave2MainControl::S_ERRMSG7(bool bFirst) { Fail(bFirst, TP::Get(TID::cs2_errnet)); }
void CloudSave2MainControl::S_ERRMSG10(bool bFirst) { Fail(bFirst, TP::Get(TID::cs2_errnet)); }
void CloudSave2MainControl::S_ERRMSG8(bool bFirst) { Fail(bFirst, TP::Get(TID::cs2_bkupfail)); }
void CloudSave2MainControl::S_ERRMSG9(bool bFirst) { Fail(bFirst, TP::Get(TID::cs2_rstrfail)); }
void CloudSave2MainControl::S_ERRMSG11(bool bFirst) { Fail(bFirst, DELETE_FAILED); }

void CloudSave2MainControl::S_REQCB(bool) {
    // The member is emptied before the call, so a callback may post the next request into m_reqcb
    // without having it wiped afterwards. S_WAIT_REQ picks that request up when the machine
    // returns there.
    auto cb = std::exchange(m_reqcb, nullptr);
    if (cb) cb();
    GoNextFrame(ST(S_BACKTO_WAIT));
}

void CloudSave2MainControl::S_BACKTO_WAIT(bool) { GoNextFrame(ST(S_WAIT_REQ)); }

void CloudSave2MainControl::S_ERROR(bool) {
    // The caller would wait for ever: the error is shown and the request answered as failed.
    Debug::LogError(ERROR_TEXT);
    m_err = ERR_FAILD;
    GoNextFrame(ST(S_REQCB));
}

void CloudSave2MainControl::S_END(bool) {}
