// The direct matching: a partner's code scanned or typed in, the pair confirmed, the pairing
// check, then the matching scene, the birth record, the birth screen and the game back to its
// start. With a baby in the family the child warning comes first on both roads.
#include "data/TP.h"
#include "family/AnimalMatchingControl.h"
#include "family/UIBirthControl.h"
#include "family/UIMatchingControl.h"
#include "framework/FlagRaiser.h"
#include "framework/MainEventMachine.h"
#include "model/G.h"
#include "model/GP.h"

// ==== Gates both roads pass ====

void UIMatchingControl::KohamGate(const State& warn, const State& pass) {
    GoNextFrame(G::gp().has_koham() ? warn : pass);
}

void UIMatchingControl::KohamWarning(bool bFirst, const State& yes) {
    if (bFirst) koham_warning_start();
    if (!b_koham_warning_done) return;  // the warning is up
    GoNextFrame(b_koham_warning_ret == std::optional<bool>(true) ? yes : ST(S_HIDE_ROOT));
}

// ==== Choice ====

void UIMatchingControl::S_LOCALIZE(bool) {
    LocalizeChoice();
    GoNextFrame(ST(S_SHOW_ROOT));
}

void UIMatchingControl::S_SHOW_ROOT(bool) {
    show_root(true);
    GoNow(ST(S_SHOW_SELECT));
}

void UIMatchingControl::S_SHOW_SELECT(bool bFirst) { SelectRoad(bFirst, ST(S_CHECK_KOHAM), ST(S_CHECK_KOHAM2)); }

// ==== Scanning road ====

void UIMatchingControl::S_CHECK_KOHAM(bool) { KohamGate(ST(S_CHECK_KOHAM1), ST(S_CHECK_HEALTH1)); }
void UIMatchingControl::S_CHECK_KOHAM1(bool bFirst) { KohamWarning(bFirst, ST(S_CHECK_HEALTH1)); }
void UIMatchingControl::S_CHECK_HEALTH1(bool) { HealthGate(ST(S_READ_QRCODE), ST(S_SHOWERROR4)); }
void UIMatchingControl::S_READ_QRCODE(bool bFirst) { ReadScanned(bFirst, ST(S_CHECK_QRCODE)); }

void UIMatchingControl::S_CHECK_QRCODE(bool) {
    m_bYesNo = check_qrcode();
    br_YES(ST(S_SHOW_SCANDLG));
    GoNextFrame(ST(S_SHOWERROR2));
}

void UIMatchingControl::S_SHOW_SCANDLG(bool bFirst) {
    if (bFirst) {
        ShowConfirmation(true);
        m_evt.reset();
    }
    if (!TakeButton()) return;  // the pair is on show
    ShowConfirmation(false);
    // Only YES goes on: the window is gone, so any other button closes as NO does.
    GoNextFrame(EvtName() == "Button_YES" ? ST(S_IS_OK) : ST(S_HIDE_ROOT));
}

void UIMatchingControl::S_IS_OK(bool bFirst) {
    if (bFirst) {
        m_bOK.reset();
        const engine::Ref<UIMatchingControl> self(this);
        check_matching([self](std::optional<bool> ok) {
            if (UIMatchingControl* m = self.get()) m->m_bOK = ok.value_or(false);
        });
    }
    if (!m_bOK) return;  // the coats are being fetched
    GoNextFrame(*m_bOK ? ST(S_BIRTH_CONNECT) : ST(S_SHOWERROR));
}

void UIMatchingControl::S_BIRTH_CONNECT(bool) { GoNextFrame(ST(S_BIRTH_START)); }
void UIMatchingControl::S_BIRTH_START(bool) { GoNextFrame(ST(S_CALL_MATCHING_EVENT)); }

void UIMatchingControl::S_CALL_MATCHING_EVENT(bool bFirst) {
    if (bFirst) {
        m_matchevent_done = false;
        if (AnimalMatchingControl* scene = AnimalMatchingControl::V) {
            scene->m_spouse_tex = m_spouse_tex;
            scene->m_reqcb = RaiseFlag(this, &UIMatchingControl::m_matchevent_done);
        } else {
            m_matchevent_done = true;  // no stage: nothing to play
        }
    }
    if (!m_matchevent_done) return;  // the pair mates
    GoNextFrame(ST(S_RECORD));
}

void UIMatchingControl::S_RECORD(bool) {
    birth_record();
    GoNextFrame(ST(S_HIDE2));
}

void UIMatchingControl::S_HIDE2(bool) {
    show(false);
    GoNextFrame(ST(S_BIRTH_EVENT));
}

void UIMatchingControl::S_BIRTH_EVENT(bool bFirst) {
    if (bFirst) {
        m_birth_done = false;
        if (auto* birth = dynamic_cast<UIBirthControl*>(MainEventMachine::GetStateManager("UIBirthControl")))
            birth->m_kickcb = RaiseFlag(this, &UIMatchingControl::m_birth_done);
        else
            m_birth_done = true;  // no birth screen: the record stands alone
    }
    if (!m_birth_done) return;  // the baby is being shown
    GoNextFrame(ST(S_BACK_TO_TITLE));
}

void UIMatchingControl::S_BACK_TO_TITLE(bool) {
    G::sig_destroy = DestroyMode::backto_game_start;
    GoNextFrame(ST(S_BIRTH_END));
}

void UIMatchingControl::S_BIRTH_END(bool) { GoNextFrame(ST(S_HIDE_ROOT)); }

// ==== Typing road ====

void UIMatchingControl::S_CHECK_KOHAM2(bool) { KohamGate(ST(S_SHOW_INPUTDATADLG2), ST(S_SHOW_INPUTDATADLG1)); }
void UIMatchingControl::S_SHOW_INPUTDATADLG2(bool bFirst) { KohamWarning(bFirst, ST(S_SHOW_INPUTDATADLG1)); }
void UIMatchingControl::S_SHOW_INPUTDATADLG1(bool) { HealthGate(ST(S_SHOW_INPUTDATADLG5), ST(S_SHOWERROR6)); }

void UIMatchingControl::S_SHOW_INPUTDATADLG5(bool) {
    TypingViewOn();
    GoNextFrame(ST(S_SHOW_INPUTDATADLG));
}

void UIMatchingControl::S_SHOW_INPUTDATADLG(bool bFirst) {
    WaitPasteOrNext(bFirst, ST(S_PSTE), ST(S_SHOW_INPUTDATADLG3));
}
void UIMatchingControl::S_PSTE(bool) { PasteClipboard(ST(S_SHOW_INPUTDATADLG)); }
void UIMatchingControl::S_SHOW_INPUTDATADLG3(bool) { HideCodeWindow(ST(S_CHECK_QRCODE1)); }
void UIMatchingControl::S_CHECK_QRCODE1(bool) { ReadPasted(ST(S_CHECK_QRCODE)); }

// ==== Messages ====

void UIMatchingControl::S_SHOWERROR(bool bFirst) { ShowMessage(bFirst, m_matching_err); }
void UIMatchingControl::S_SHOWERROR2(bool bFirst) {
    ShowMessage(bFirst, m_spouse_err.value_or(TP::Get(TID::qr_errdata)));
}
void UIMatchingControl::S_SHOWERROR4(bool bFirst) { ShowMessage(bFirst, m_health_err); }
void UIMatchingControl::S_SHOWERROR6(bool bFirst) { ShowMessage(bFirst, m_health_err); }
