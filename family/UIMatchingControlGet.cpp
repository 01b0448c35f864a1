// GET_CODE: a partner's code read by camera or paste, checked and registered in the friend list
// (a full list loses its first unlocked entry without a question); and the steps the direct
// matching's roads share with it.
#include "data/TP.h"
#include "engine/Clipboard.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "family/UICafeControl.h"
#include "family/UIMatchingControl.h"
#include "framework/FlagRaiser.h"
#include "model/G.h"
#include "session/SceneChain.h"
#include "util/DateTimeUtil.h"

namespace {

// Runs the registration as a chain of states: choose a road, scan or paste, check the code,
// register, show the result. Both roads end with the code in m_qrtext, so the check is the same
// for either. Waiting states set themselves up when bFirst is true and then return early until
// their event comes. The shared steps take the states that follow as arguments, so another chain
// can use them with its own.
constexpr const char* kSelectWindow = "Image_MatchingSelectWindow";
constexpr const char* kCodeWindow = "Image_InputCodeWindow";
constexpr const char* kEntryWindow = "Image_FriendEntryWindow";

}  // namespace

// ==== The scan trip ====

void UIMatchingControl::start_scan(std::function<void()> cb) {
    engine::Component* host = G::mono.get();
    if (!host) host = m_uiCEM();
    if (!host) return;
    // Stored before the routine starts, since the routine takes it from there when the scan is
    // over.
    m_cb = std::move(cb);
    host->StartRoutine(ScanRoutine());
}

engine::Routine UIMatchingControl::ScanRoutine() {
    const engine::Ref<UIMatchingControl> self(this);
    // A result left from an earlier trip would end the wait below at once, so it is cleared before
    // the scene loads.
    G::QRScan_done.reset();
    if (engine::Engine::HasCurrent()) {
        // Applies to the next load, so it has to come directly before LoadScene.
        SceneChain::KeepGameAcrossNextLoad();
        engine::Engine::Current().scenes().LoadScene(UICafeControl::SCAN_SCENE);
    }
    while (!G::QRScan_done) co_await engine::NextFrame{};
    // The window may have gone during the trip. The callback is moved out of m_cb before it runs,
    // so it fires once and may itself start another scan.
    if (UIMatchingControl* m = self.get())
        if (auto cb = std::exchange(m->m_cb, nullptr)) cb();
}

// ==== Steps the roads share ====

void UIMatchingControl::SelectRoad(bool bFirst, const State& scan, const State& paste) {
    if (bFirst) {
        ShowIn(kSelectWindow, "Button_InputData", true);
        Show(kSelectWindow, true);
        // Drops a press made before the window was up, which would otherwise choose a road by
        // itself.
        m_evt.reset();
    }
    if (!TakeButton()) return;
    const std::string name = EvtName();
    if (name == "Button_ScanCode")
        SetNextState(scan);
    else if (name == "Button_InputData")
        SetNextState(paste);
    else if (name == "Button_Cancel")
        SetNextState(ST(S_HIDE_ROOT));
    else
        return;  // no button of this window
    // Reached only for the three known buttons; any other press leaves the window open and
    // waiting.
    Show(kSelectWindow, false);
    GoNextState();
}

void UIMatchingControl::ReadScanned(bool bFirst, const State& check) {
    if (bFirst) {
        // Lowered before the trip starts, or the flag of an earlier scan would pass the wait
        // below.
        m_scanDone = false;
        start_scan(RaiseFlag(this, &UIMatchingControl::m_scanDone));
    }
    if (!m_scanDone) return;  // the scan scene is open
    m_qrtext = G::QRScan_text;
    GoNextFrame(check);
}

void UIMatchingControl::WaitPasteOrNext(bool bFirst, const State& paste, const State& next) {
    if (bFirst) m_evt.reset();
    if (!TakeButton()) return;
    // In this view "Button_Cancel" is the paste button, and any other button goes on with the text
    // in the field.
    GoNextFrame(EvtName() == "Button_Cancel" ? paste : next);
}

void UIMatchingControl::PasteClipboard(const State& back) {
    // The clipboard replaces the field's text. Going back re-enters the waiting state, so the
    // player can paste again before going on.
    if (engine::InputField* field = CodeField()) field->SetText(engine::Clipboard::GetText());
    GoNextFrame(back);
}

void UIMatchingControl::HideCodeWindow(const State& next) {
    Show(kCodeWindow, false);
    GoNextFrame(next);
}

void UIMatchingControl::ReadPasted(const State& check) {
    // Runs after the code window was hidden, so hiding must leave the field and its text in place.
    // Without a field the text is empty and the check refuses it.
    engine::InputField* field = CodeField();
    m_qrtext = UICafeControl::decode_qrtext_for_inputfield(field ? field->text() : std::string());
    GoNextFrame(check);
}

void UIMatchingControl::HealthGate(const State& passed, const State& failed) {
    m_bYesNo = check_health();
    // br_YES has to come before the plain transition, which then serves only the refusal. The code
    // check and the registration below use the same order.
    br_YES(passed);
    GoNextFrame(failed);
}

// ==== GET_CODE ====

void UIMatchingControl::S_GET_CODE(bool) {
    // Cleared at each opening so that a cancelled or failed run does not report the success of an
    // earlier one.
    m_ok_getcode = false;
    GoNextFrame(ST(S_SHOW_ROOT2));
}

void UIMatchingControl::S_SHOW_ROOT2(bool) {
    show_root(true);
    GoNow(ST(S_SHOW_SELECT1));
}

void UIMatchingControl::S_SHOW_SELECT1(bool bFirst) {
    SelectRoad(bFirst, ST(S_READ_QRCODE1), ST(S_SHOW_INPUTDATADLG6));
}
void UIMatchingControl::S_READ_QRCODE1(bool bFirst) { ReadScanned(bFirst, ST(S_CHECK_QRCODE2)); }

void UIMatchingControl::S_SHOW_INPUTDATADLG6(bool) {
    // Kept apart from the waiting state because a paste returns there, not here, so the view is
    // set up once.
    PasteViewOn();
    GoNextFrame(ST(S_SHOW_INPUTDATADLG7));
}

void UIMatchingControl::S_SHOW_INPUTDATADLG7(bool bFirst) {
    WaitPasteOrNext(bFirst, ST(S_PSTE1), ST(S_SHOW_INPUTDATADLG9));
}
void UIMatchingControl::S_PSTE1(bool) { PasteClipboard(ST(S_SHOW_INPUTDATADLG7)); }
void UIMatchingControl::S_SHOW_INPUTDATADLG9(bool) { HideCodeWindow(ST(S_CHECK_QRCODE3)); }
void UIMatchingControl::S_CHECK_QRCODE3(bool) { ReadPasted(ST(S_CHECK_QRCODE2)); }

void UIMatchingControl::S_CHECK_QRCODE2(bool) {
    // A passed check goes straight on: no room check, no full-list question.
    m_bYesNo = check_qrcode();
    br_YES(ST(S_ADD_LIST));
    GoNextFrame(ST(S_SHOWERROR10));
}

void UIMatchingControl::S_ADD_LIST(bool) {
    m_bYesNo = add_friendlist();
    br_YES(ST(S_SHOW_REGOK));
    // A refused registration shares the error state with an unreadable code, as both leave their
    // text in m_spouse_err.
    GoNextFrame(ST(S_SHOWERROR10));
}

void UIMatchingControl::S_SHOW_REGOK(bool bFirst) {
    if (bFirst) {
        SetTextIn(kEntryWindow, "Text_FriendEntryInfo", TP::Get(TID::fl_register_success_title));
        SetTextIn(kEntryWindow, "Text_FriendEntrySuccess",
                  TP::Get(TID::fl_regerter_success, {DateTimeUtil::ToLocalShortString(m_spouse_expired)}));
        Show(kEntryWindow, true);
        m_evt.reset();
    }
    if (!TakeButton()) return;  // the window waits for any button
    Show(kEntryWindow, false);
    // The entry was saved before this window opened; the success flag is raised once the player
    // has answered it, ahead of the closing states.
    m_ok_getcode = true;
    GoNextFrame(ST(S_HIDE_ROOT));
}

void UIMatchingControl::S_SHOWERROR10(bool bFirst) {
    ShowMessage(bFirst, m_spouse_err.value_or(TP::Get(TID::qr_errdata)));
}
