/*
 * Passes UI requests on to whatever machine, window or manager is registered at the time. A modal
 * request takes one path: FindWindow looks the window up, CanOpen admits or refuses it, the texts
 * are written, and StartModal starts WaitForWindow on G::mono. That routine sets the window's
 * m_kickcb, checks a shared record once a frame and hands the closing button's name to the
 * caller's answer. The set of open windows and the current-UI stack are shared by these requests.
 * The balloon and the notice without a button bypass this path and work on their windows directly.
 */
#include "framework/UIUtil.h"

#include <memory>
#include <set>

#include "engine/Camera.h"
#include "engine/Routine.h"
#include "framework/Debug.h"
#include "framework/MainEventMachine.h"
#include "framework/StateManagerFieldInterface.h"
#include "framework/UH.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UIControl.h"
#include "framework/UILoading.h"
#include "framework/UIManager.h"
#include "framework/UIWindowInterface.h"
#include "model/G.h"
#include "session/UIHomeControl.h"
#include "util/HierarchyUtility.h"

namespace {

// One text per cause, so the log tells them apart; the trailing space separates the window or
// field name that is appended.
constexpr const char* kRefusedError = "Unexpected! {398C522E-AC1A-47F7-8DA5-1BE0B5FFB2BA} ";
constexpr const char* kNoWindowError = "Unexpected! {64E38AAC-CC2E-4891-99BF-A3F63F56CDD2} ";
constexpr const char* kNoHostError = "Unexpected! {1BE900A7-DE3E-420A-BA06-3118560F5AFE} ";
constexpr const char* kFieldError = "Unexpected! {2C41EB81-1869-43BC-8CF1-0AA8A1546509} ";

// These names serve both as keys in the machine registry and as marks in OpenWindows, so they must
// match the registered names exactly.
constexpr const char* kMsgwin = "UIMsgwinControl";
constexpr const char* k2Btnwin = "UI2BtnwinControl";
constexpr const char* kWarnwin = "UIWarnwinControl";
constexpr const char* kTutoWin = "UITutoWinControl";
constexpr const char* kOnesan = "UIOnesanControl";

// Windows with a modal request open, so a second request cannot take over the first one's
// callback and leave it waiting for ever.
std::set<std::string>& OpenWindows() {
    static std::set<std::string> open;
    return open;
}

// What the window's callback tells the waiting routine.
struct Completion {
    bool done = false;
    std::string name;
};

// Marks the window open (and its name on the current-UI stack) for as long as the routine
// waits; a routine stopped on the way still leaves the stack and the mark as they were.
class OpenMark {
public:
    OpenMark(std::string window, bool onStack) : m_window(std::move(window)), m_onStack(onStack) {
        // Uses the member, since the parameter has already been moved from.
        OpenWindows().insert(m_window);
        if (m_onStack) G::current_ui_push(m_window);
    }
    // A copy would pop the stack and erase the mark a second time.
    OpenMark(const OpenMark&) = delete;
    OpenMark& operator=(const OpenMark&) = delete;
    ~OpenMark() { Release(); }
    void Release() {
        // WaitForWindow releases early and the destructor calls this again, so the second call
        // must do nothing.
        if (m_released) return;
        m_released = true;
        // The pop names no window: it relies on anything pushed after this mark having been popped
        // already.
        if (m_onStack) G::current_ui_pop();
        OpenWindows().erase(m_window);
    }

private:
    std::string m_window;
    bool m_onStack;
    bool m_released = false;
};

// The registered window of that class name in its contract, or null.
template <class Contract>
Contract* FindWindow(const std::string& window) {
    // A missing machine and one that does not implement the contract both give null, so callers
    // treat them alike.
    return dynamic_cast<Contract*>(MainEventMachine::GetStateManager(window));
}

// Whether a modal request for the window may start now; reports why not.
bool CanOpen(const std::string& window, const UIKickInterface* w) {
    // Tested first because the next check reads through w.
    if (!w) {
        Debug::LogError(kNoWindowError + window);
        return false;
    }
    // The mark covers a routine's whole wait; m_kickcb also catches a callback that was set
    // without a mark.
    if (OpenWindows().count(window) != 0 || w->m_kickcb) {
        Debug::LogError(kRefusedError + window);
        return false;
    }
    // StartModal starts its routine through G::mono, so a missing one is refused here.
    if (!G::mono) {
        Debug::LogError(kNoHostError + window);
        return false;
    }
    return true;
}

// Steps 3 to 7 of every modal request: mark the window open, kick it, wait for its callback,
// close the mark and answer with the closing button's name.
engine::Routine WaitForWindow(std::string window, bool onStack, engine::Ref<engine::Object> target,
                              std::function<void(const std::string&)> answer) {
    // The routine takes its parameters by value because it outlives the call that started it;
    // references to the caller's strings would dangle after the first wait.
    OpenMark mark(window, onStack);
    // Shared with the callback, which the window may still hold after the routine has been
    // stopped; the record then stays alive for a late press.
    auto record = std::make_shared<Completion>();
    if (auto* w = dynamic_cast<UIKickInterface*>(target.get())) {
        // Storing the callback is the kick itself: a state such as UIOnesanControl's S_WAIT_KICK
        // moves on once it finds m_kickcb set.
        w->m_kickcb = [record](const std::string& name) {
            record->name = name;
            record->done = true;
        };
    }
    while (!record->done) co_await engine::NextFrame{};
    // Released before the answer runs, so that the answer finds the window's name off the stack
    // and its mark gone, and can ask for the same window again.
    mark.Release();
    if (answer) answer(record->name);
}

template <class Contract>
void StartModal(const std::string& window, Contract* w, bool onStack, std::function<void(const std::string&)> answer) {
    // The Ref needs an engine::Object, which the contract type does not offer by itself, so the
    // window is cast across to its StateManager; WaitForWindow casts back to UIKickInterface.
    engine::Ref<engine::Object> target(dynamic_cast<StateManager*>(w));
    G::mono->StartRoutine(WaitForWindow(window, onStack, target, std::move(answer)));
}

}  // namespace

// --- Screens and registry.

UICmnEventMachine* UIUtil::Create(const std::string& name, std::function<void()> cb) {
    // Without a manager cb is dropped and never called.
    return UIManager::V ? UIManager::V->Create(name, std::move(cb)) : nullptr;
}

bool UIUtil::IsDone(const std::string& name) { return UIManager::V && UIManager::V->IsDone(name); }

void UIUtil::Destroy(const std::string& name) { UICmnEventMachine::Destroy(name); }

void UIUtil::SetField(const std::string& name, const std::string& field_name, const std::any& val) {
    StateManager* sm = MainEventMachine::GetStateManager(name);
    if (!sm) return;
    auto* fields = dynamic_cast<StateManagerFieldInterface*>(sm);
    // A machine without the field interface and one that rejects the field log the same line.
    if (!fields || !fields->SetField(field_name, val)) Debug::LogError(kFieldError + name + "." + field_name);
}

StateManager* UIUtil::GetMainControl() { return MainEventMachine::GetStateManager("UIMainControl"); }

UIHomeControl* UIUtil::GetHomeControl() {
    return dynamic_cast<UIHomeControl*>(MainEventMachine::GetStateManager("UIHomeControl"));
}

StateManager* UIUtil::GetARControl() { return MainEventMachine::GetStateManager("UIARControl"); }

StateManager* UIUtil::m_uionesansm() { return MainEventMachine::GetStateManager(kOnesan); }

engine::Canvas* UIUtil::GetCanvasInPrefab(const std::string& prefabname) {
    return UIControl::V ? UIControl::V->GetCanvasInPrefab(prefabname) : nullptr;
}

engine::Node* UIUtil::checkUIPanel(const std::string& prefabname) {
    engine::Node* root = G::static_obj.get();
    return root ? HierarchyUtility::FindGameObject(root, "Panel_" + prefabname) : nullptr;
}

MainStateEvent* UIUtil::GetStateEvent(StateManager* sm) { return sm ? GetStateEvent(sm->GetEventManager()) : nullptr; }

MainStateEvent* UIUtil::GetStateEvent(EventManager* em) {
    return em ? dynamic_cast<MainStateEvent*>(em->CUR.get()) : nullptr;
}

// --- Events.

void UIUtil::PushEvent(MainStateEventId id, engine::Ref<engine::Object> control, std::optional<std::string> sendto,
                       std::string name, EventValue val) {
    if (!MainEventMachine::V) return;
    MainEventMachine::V->PushEvent(id, control, std::move(sendto), std::move(name), std::move(val), std::nullopt);
}

void UIUtil::PushEvent_BUTTON(engine::Ref<engine::Object> control, std::string name, std::optional<engine::Vec3> pos) {
    if (!MainEventMachine::V) return;
    // A press names no receiver and carries no value, only its control, name and optional
    // position.
    MainEventMachine::V->PushEvent(MainStateEventId::UI_BUTTON, control, std::nullopt, std::move(name), {}, pos);
}

// --- Modal windows.

void UIUtil::ShowMsgwin(const std::string& text, std::function<void()> cb) {
    auto* w = FindWindow<UIMsgwinInterface>(kMsgwin);
    if (!CanOpen(kMsgwin, w)) return;
    // Written only after CanOpen agrees, so a refused request leaves the text of the open window
    // untouched. The other modal calls keep this order too.
    w->TSet_Text_MessageWindow(text);
    StartModal(kMsgwin, w, true, [cb = std::move(cb)](const std::string&) {
        if (cb) cb();
    });
}

void UIUtil::Show2btnwin(const std::string& text, const std::optional<std::string>& left,
                         const std::optional<std::string>& right, std::function<void(const std::string&)> cb) {
    auto* w = FindWindow<UI2BtnwinInterface>(k2Btnwin);
    if (!CanOpen(k2Btnwin, w)) return;
    w->TSet_Text_MessageWindow(text);
    w->m_textL = left;
    w->m_textR = right;
    // An empty cb may be passed on as it is, since WaitForWindow tests the answer before calling
    // it.
    StartModal(k2Btnwin, w, true, std::move(cb));
}

void UIUtil::Show2btnwin2(const std::string& text, const std::optional<std::string>& left,
                          const std::optional<std::string>& right, std::function<void(bool)> cb) {
    Show2btnwin(text, left, right, [cb = std::move(cb)](const std::string& name) {
        // True means the player declined: "Button_NO" gives true, "Button_YES" false. ShowWarnwin
        // answers the other way round.
        if (cb) cb(name == "Button_NO");
    });
}

void UIUtil::ShowWarnwin(const std::vector<TEXTDATA>& td, std::function<void(bool)> cb,
                         const std::optional<std::string>&, const std::optional<std::string>&) {
    auto* w = FindWindow<UIWarnwinInterface>(kWarnwin);
    if (!CanOpen(kWarnwin, w)) return;
    w->TSet_Text_WarningWindow(td);
    StartModal(kWarnwin, w, true, [cb = std::move(cb)](const std::string& name) {
        std::string lower = name;
        // Lowers ASCII letters only, independent of the locale: "Button_YES" becomes "button_yes",
        // which contains "yes" and so answers true.
        for (char& c : lower)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (cb) cb(lower.find("yes") != std::string::npos);
    });
}

void UIUtil::ShowTutoWin(const std::string& text, std::function<void()> cb) {
    auto* w = FindWindow<UIKickInterface>(kTutoWin);
    if (!CanOpen(kTutoWin, w)) return;
    // UIKickInterface is the only contract asked for here, so the text goes straight into the
    // panel's node instead of through a setter.
    FindAndSetText(w->m_panel.get(), "Text_Tutorial", text);
    // Kept off the stack, so IsHome and the like go on answering for the screen beneath.
    StartModal(kTutoWin, w, false, [cb = std::move(cb)](const std::string&) {
        if (cb) cb();
    });
}

void UIUtil::ShowNoBtnwin(const std::string& text) {
    auto* w = FindWindow<UIMsgwinInterface>(kMsgwin);
    if (!w) {
        Debug::LogError(kNoWindowError + std::string(kMsgwin));
        return;
    }
    // No callback, mark or stack entry is made: the panel is shown directly and nobody waits for
    // an answer.
    w->TSet_Text_MessageWindow(text);
    w->show_btn(false);
    w->show(true);
}

void UIUtil::HideNoBtnwin() {
    auto* w = FindWindow<UIMsgwinInterface>(kMsgwin);
    if (!w) {
        Debug::LogError(kNoWindowError + std::string(kMsgwin));
        return;
    }
    // ShowMsgwin does not bring the close button back itself, so it is restored here for the next
    // message.
    w->show_btn(true);
    w->show(false);
}

// --- Guide balloon.

void UIUtil::Onesan_show(const std::string& msg, bool, std::function<void(bool)> cb, bool bShowPrev, bool bShowNext) {
    auto* w = FindWindow<UIOnesanInterface>(kOnesan);
    if (!w) return;
    // The page's fields are filled in before the callback is set, because the callback is what
    // sends the window on to S_SHOW, which reads them.
    w->m_msg = msg;
    w->m_bLeft = bShowPrev;
    w->m_bRight = bShowNext;
    w->m_kickcb = [cb = std::move(cb)](const std::string& name) {
        // "Button_TutorialTextNext" contains "Next" and gives true; "Button_TutorialTextBack"
        // gives false.
        if (cb) cb(name.find("Next") != std::string::npos);
    };
}

void UIUtil::Onesan_hide() {
    // Turns the panel off without ending a page that waits; Onesan_abort_hide does that.
    if (auto* w = FindWindow<UIOnesanInterface>(kOnesan)) w->hide();
}

void UIUtil::Onesan_abort_hide() {
    auto* w = FindWindow<UIOnesanInterface>(kOnesan);
    // Raised only while a page waits: S_WAIT_EVENT then finds the flag on its next step and goes
    // to S_ABORT, which drops the callback and hides the panel.
    if (w && w->IsWaitingEvent()) w->m_abort = true;
}

// --- Whole UI and home screen.

void UIUtil::FadeHideImidiate() {
    if (UIManager::V) UIManager::V->FadeHideImidiate();
}

void UIUtil::FadeShowImidiate() {
    if (UIManager::V) UIManager::V->FadeShowImidiate();
}

void UIUtil::FadeIn(float t) {
    if (UIManager::V) UIManager::V->FadeIn(t);
}

void UIUtil::FadeOut(float t) {
    if (UIManager::V) UIManager::V->FadeOut(t);
}

void UIUtil::ShowCanvas(bool b) {
    if (UIManager::V) UIManager::V->ShowCanvas(b);
}

void UIUtil::UICameraOnOff(bool b) {
    if (engine::Camera* cam = G::ui_cam()) cam->SetEnabled(b);
}

void UIUtil::ShowLoading(bool b) {
    if (UILoading::V) UILoading::V->Show(b);
}

void UIUtil::HomeShow(bool b) {
    if (UIHomeControl* home = GetHomeControl()) {
        // Done for hiding as well as for showing.
        home->set_bg();
        home->Show(b);
    }
}

void UIUtil::HomeTopOnlyShow(bool b) {
    if (UIHomeControl* home = GetHomeControl()) home->ShowTopOnly(b);
}

void UIUtil::HomeBottomOnlyShow(bool b) {
    if (UIHomeControl* home = GetHomeControl()) home->ShowBottomOnly(b);
}

void UIUtil::HomeButtonEnable(bool b) {
    if (UIHomeControl* home = GetHomeControl()) home->enable_buttons(b);
}

void UIUtil::affect_param_im() { UH::affect_param_im(); }

// Compared as optionals, so having no current UI gives false instead of failing. A modal window
// that put its own name on top also makes this false, as it does for the two checks below.
bool UIUtil::IsHome() { return G::current_ui() == std::optional<std::string>("UIHomeControl"); }

bool UIUtil::IsAlbum() { return G::current_ui() == std::optional<std::string>("UIAlbumControl"); }

bool UIUtil::IsSpecial() { return G::current_ui() == std::optional<std::string>("UISpecialControl"); }

bool UIUtil::IsShowingSpecialButtons() {
    // The main flow's special-menu state.
    StateManager* main = GetMainControl();
    return main && main->GetStateName() == "S_SPECIAL";
}
