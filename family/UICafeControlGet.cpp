// GET_CODE and TUTO_GET_CODE: a partner's code read by camera or paste, checked, and (GET_CODE)
// registered in the friend list.
#include "data/FriendList.h"
#include "data/TP.h"
#include "engine/Clipboard.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/ui/InputField.h"
#include "family/UICafeControl.h"
#include "framework/FlagRaiser.h"
#include "model/G.h"
#include "session/SceneChain.h"
#include "util/DateTimeUtil.h"

namespace {

constexpr const char* kSelectWindow = "Image_MatchingSelectWindow";
constexpr const char* kCodeWindow = "Image_InputCodeWindow";
constexpr const char* kEntryWindow = "Image_FriendEntryWindow";

}  // namespace

// ==== The scan trip ====

void UICafeControl::start_scan(std::function<void()> cb) {
    // Without G::mono the routine runs on m_uiCEM(); with neither host nothing starts and cb is
    // not kept.
    engine::Component* host = G::mono.get();
    if (!host) host = m_uiCEM();
    if (!host) return;
    // Stored in a member because ScanRoutine takes it back through its Ref once the scan is over.
    m_cb = std::move(cb);
    host->StartRoutine(ScanRoutine());
}

// Loads the scan scene and looks once a frame for G::QRScan_done. This object may be destroyed
// during the wait, so the loop reads a global and the members are reached afterwards through the
// Ref.
engine::Routine UICafeControl::ScanRoutine() {
    const engine::Ref<UICafeControl> self(this);
    // A result left from an earlier scan would end the wait below at once, so it is cleared before
    // the scene loads.
    G::QRScan_done.reset();
    if (engine::Engine::HasCurrent()) {
        SceneChain::KeepGameAcrossNextLoad();
        engine::Engine::Current().scenes().LoadScene(SCAN_SCENE);
    }
    while (!G::QRScan_done) co_await engine::NextFrame{};
    if (UICafeControl* c = self.get()) {
        // The member is emptied before the call, so a callback that starts another scan can store
        // its own without it being wiped here.
        auto cb = std::exchange(c->m_cb, nullptr);
        if (cb) cb();
    }
}

// ==== The steps both reading roads share ====

void UICafeControl::SelectRoad(bool bFirst, const State& scan, const State& paste) {
    if (bFirst) {
        ShowIn(kSelectWindow, "Button_InputData", true);
        Show(kSelectWindow, true);
        // A press made before the window opened must not choose a road.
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
    Show(kSelectWindow, false);
    // The branches only pick the target. The change is made here, after the shared hiding of the
    // window, so an unknown button leaves both window and state as they are.
    GoNextState();
}

// Runs the scan trip for the calling state, then leaves the text in m_qrtext, the same member
// ReadPasted fills, so one check state serves both roads.
void UICafeControl::ReadScanned(bool bFirst, const State& check) {
    if (bFirst) {
        m_scanDone = false;
        start_scan(RaiseFlag(this, &UICafeControl::m_scanDone));
    }
    if (!m_scanDone) return;  // the scan scene is open
    m_qrtext = G::QRScan_text;
    GoNextFrame(check);
}

// In this window Button_Cancel is the paste button; any other button moves on. The paste state
// comes back here, so the player can paste again before confirming.
void UICafeControl::WaitPasteOrNext(bool bFirst, const State& paste, const State& next) {
    if (bFirst) m_evt.reset();
    if (!TakeButton()) return;
    GoNextFrame(EvtName() == "Button_Cancel" ? paste : next);
}

void UICafeControl::PasteClipboard(const State& back) {
    if (engine::InputField* field = CodeField()) field->SetText(engine::Clipboard::GetText());
    GoNextFrame(back);
}

// The field is read only in a later state, by ReadPasted, so hiding the window has to leave its
// text in place.
void UICafeControl::HideCodeWindow(const State& next) {
    Show(kCodeWindow, false);
    GoNextFrame(next);
}

void UICafeControl::ReadPasted(const State& check) {
    engine::InputField* field = CodeField();
    // Without a field an empty string is decoded, and the check state still decides what follows.
    m_qrtext = decode_qrtext_for_inputfield(field ? field->text() : std::string());
    GoNextFrame(check);
}

void UICafeControl::ShowReadError(bool bFirst) {
    if (bFirst) {
        m_msgDone = false;
        // The specific reason in m_spouse_err is shown when there is one, otherwise the general
        // text. The flag is lowered first because closing the message raises it.
        UIUtil::ShowMsgwin(m_spouse_err.value_or(TP::Get(TID::qr_errdata)), RaiseFlag(this, &UICafeControl::m_msgDone));
    }
    if (!m_msgDone) return;  // the message is up
    GoNextFrame(ST(S_HIDE_ROOT));
}

// ==== GET_CODE ====

void UICafeControl::S_GET_CODE(bool) {
    // Stays false through cancelling and errors; on this road only S_SHOW_REGOK raises it.
    m_ok_getcode = false;
    GoNextFrame(ST(S_SHOW_ROOT2));
}

void UICafeControl::S_SHOW_ROOT2(bool) {
    show_root(true);
    GoNow(ST(S_SHOW_SELECT1));
}

void UICafeControl::S_SHOW_SELECT1(bool bFirst) { SelectRoad(bFirst, ST(S_READ_QRCODE1), ST(S_SHOW_INPUTDATADLG6)); }
void UICafeControl::S_READ_QRCODE1(bool bFirst) { ReadScanned(bFirst, ST(S_CHECK_QRCODE2)); }

void UICafeControl::S_SHOW_INPUTDATADLG6(bool) {
    PasteViewOn();
    GoNextFrame(ST(S_SHOW_INPUTDATADLG7));
}

void UICafeControl::S_SHOW_INPUTDATADLG7(bool bFirst) {
    WaitPasteOrNext(bFirst, ST(S_PSTE1), ST(S_SHOW_INPUTDATADLG9));
}
void UICafeControl::S_PSTE1(bool) { PasteClipboard(ST(S_SHOW_INPUTDATADLG7)); }
void UICafeControl::S_SHOW_INPUTDATADLG9(bool) { HideCodeWindow(ST(S_CHECK_QRCODE3)); }
void UICafeControl::S_CHECK_QRCODE3(bool) { ReadPasted(ST(S_CHECK_QRCODE2)); }

void UICafeControl::S_CHECK_QRCODE2(bool) {
    // The answer has to be in m_bYesNo before br_YES; the GoNextFrame after it is the road for a
    // no.
    m_bYesNo = check_qrcode();
    br_YES(ST(S_CHECK_SPACE));
    GoNextFrame(ST(S_SHOWERROR10));
}

void UICafeControl::S_CHECK_SPACE(bool) {
    // An absent list is created empty, so it counts as having room and the size can be read.
    if (!G::friend_list) G::friend_list.emplace();
    // Strictly below the limit: with a limit of 20, a list of 19 passes and one of 20 leads to the
    // warning.
    m_bYesNo = static_cast<int>(G::friend_list->size()) < G::friend_list_max;
    br_YES(ST(S_ADD_LIST));
    GoNextFrame(ST(S_FULL_WARNING));
}

void UICafeControl::S_FULL_WARNING(bool bFirst) {
    if (bFirst) {
        // Empty means not answered yet, which a plain bool could not tell from a false.
        m_answerNo.reset();
        const engine::Ref<UICafeControl> self(this);
        UIUtil::Show2btnwin2(TP::Get(TID::fl_max), TP::Get(TID::ph_cancel), TP::Get(TID::ph_ok), [self](bool no) {
            if (UICafeControl* c = self.get()) c->m_answerNo = no;
        });
    }
    if (!m_answerNo) return;  // the question is up
    // The first button, cancel, answers true and leaves; OK answers false and still goes on to
    // add_friendlist.
    GoNextFrame(*m_answerNo ? ST(S_HIDE_ROOT) : ST(S_ADD_LIST));
}

// A failed registration ends in the same error state as an unreadable code.
void UICafeControl::S_ADD_LIST(bool) {
    m_bYesNo = add_friendlist();
    br_YES(ST(S_SHOW_REGOK));
    GoNextFrame(ST(S_SHOWERROR10));
}

void UICafeControl::S_SHOW_REGOK(bool bFirst) {
    if (bFirst) {
        SetTextIn(kEntryWindow, "Text_FriendEntryInfo", TP::Get(TID::fl_register_success_title));
        SetTextIn(kEntryWindow, "Text_FriendEntrySuccess",
                  TP::Get(TID::fl_regerter_success, {DateTimeUtil::ToLocalShortString(m_spouse_expired)}));
        Show(kEntryWindow, true);
        m_evt.reset();
    }
    if (!TakeButton()) return;  // the window waits for any button
    Show(kEntryWindow, false);
    // Set only once the player has closed the window, just before the root is hidden.
    m_ok_getcode = true;
    GoNextFrame(ST(S_HIDE_ROOT));
}

void UICafeControl::S_SHOWERROR10(bool bFirst) { ShowReadError(bFirst); }

// ==== TUTO_GET_CODE: the same roads, the friend list untouched ====

void UICafeControl::S_GET_CODE1(bool) {
    m_ok_getcode = false;
    GoNextFrame(ST(S_SHOW_ROOT4));
}

void UICafeControl::S_SHOW_ROOT4(bool) {
    show_root(true);
    GoNow(ST(S_SHOW_SELECT2));
}

void UICafeControl::S_SHOW_SELECT2(bool bFirst) { SelectRoad(bFirst, ST(S_READ_QRCODE2), ST(S_SHOW_INPUTDATADLG10)); }
void UICafeControl::S_READ_QRCODE2(bool bFirst) { ReadScanned(bFirst, ST(S_CHECK_QRCODE4)); }

void UICafeControl::S_SHOW_INPUTDATADLG10(bool) {
    PasteViewOn();
    GoNextFrame(ST(S_SHOW_INPUTDATADLG8));
}

void UICafeControl::S_SHOW_INPUTDATADLG8(bool bFirst) {
    WaitPasteOrNext(bFirst, ST(S_PSTE2), ST(S_SHOW_INPUTDATADLG11));
}
void UICafeControl::S_PSTE2(bool) { PasteClipboard(ST(S_SHOW_INPUTDATADLG8)); }
void UICafeControl::S_SHOW_INPUTDATADLG11(bool) { HideCodeWindow(ST(S_CHECK_QRCODE5)); }
void UICafeControl::S_CHECK_QRCODE5(bool) { ReadPasted(ST(S_CHECK_QRCODE4)); }

// A good code goes straight to S_SUCCESS here: no room check, no add_friendlist and no
// confirmation window.
void UICafeControl::S_CHECK_QRCODE4(bool) {
    m_bYesNo = check_qrcode();
    br_YES(ST(S_SUCCESS));
    GoNextFrame(ST(S_SHOWERROR11));
}

void UICafeControl::S_SUCCESS(bool) {
    m_ok_getcode = true;
    GoNextFrame(ST(S_HIDE_ROOT));
}

void UICafeControl::S_SHOWERROR11(bool bFirst) { ShowReadError(bFirst); }
