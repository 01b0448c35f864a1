/*
 * Runs the overlay as a polled state machine driven by three callbacks that its user fills in.
 * After building or finding its panel it hides it and waits; a kick is answered, the title is
 * written, and the run then loops between waiting and handing each press on by name. The press
 * travels from the event queue through m_evt to m_setkey. A set m_endcb ends the run and brings
 * the machine back to waiting for a kick.
 */
#include "screens/UICameraControl.h"

#include <utility>

#include "data/TID.h"
#include "data/TP.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UIUtil.h"
#include "framework/UIWindowMachine.h"
#include "model/G.h"
#include "util/HierarchyUtility.h"

HAM_REGISTER_MACHINE(UICameraControl);

namespace {
const char* const kIcons[] = {"Image_TurnIcon", "Image_UpDownIcon", "Image_ZoomIcon"};
}

UICameraControl::~UICameraControl() {
    // Cleared only if it still points here: S_START of a later overlay may have taken V over, and
    // that pointer must survive this destructor.
    if (V == this) V = nullptr;
}

void UICameraControl::ShowNode(const std::string& name, bool b) { UIWindowParts::ShowNode(m_panel.get(), name, b); }

// Asks for activity in the hierarchy, so a node that is itself switched on still counts as not
// shown while the panel is hidden.
bool UICameraControl::IsShown(const std::string& name) const {
    engine::Node* p = m_panel.get();
    engine::Node* n = p ? HierarchyUtility::FindGameObject(p, name) : nullptr;
    return n && n->activeInHierarchy();
}

// Call this before setting a new kick, because a pending one is wiped here. m_setkey is kept.
void UICameraControl::GO_WAIT_KICK() {
    m_kickcb = {};
    m_endcb = {};
    SetNextState(ST(S_WAIT_KICK));
    GoNextState();
}

void UICameraControl::showActionIcon(ActionType type) {
    // Clearing all three first means NONE needs no case of its own. The up-down hint, at index 1,
    // appears only with ALL.
    for (const char* icon : kIcons) ShowNode(icon, false);
    switch (type) {
        case ActionType::TURN:
            ShowNode(kIcons[0], true);
            break;
        case ActionType::ZOOM:
            ShowNode(kIcons[2], true);
            break;
        case ActionType::ALL:
            for (const char* icon : kIcons) ShowNode(icon, true);
            break;
        default:
            break;
    }
}

void UICameraControl::ShowShareOrCameraButton(bool) {
    ShowNode("Button_Camera", false);
    ShowNode("Button_Social", true);
}

void UICameraControl::Show(bool b) {
    if (engine::Node* p = m_panel.get()) p->SetActive(b);
    ShowNode("Button_Play", false);
}

void UICameraControl::ShowSwitch(bool b) {
    ShowNode("Button_BGChange", b);
    ShowNode("Button_Exit", b);
}

// ==== Creation ====

void UICameraControl::S_START(bool) {
    V = this;
    GoNow(ST(S_INIT));
}

void UICameraControl::S_INIT(bool) {
    // Callbacks set before this step are lost, so a kick counts only once S_INIT has run.
    m_kickcb = nullptr;
    m_endcb = nullptr;
    m_setkey = nullptr;
    GoNow(ST(S_CHECK_EXIST));
}

void UICameraControl::S_CHECK_EXIST(bool) {
    m_panel = engine::Ref<engine::Node>(UIUtil::checkUIPanel(TEMPLATE_NAME));
    // A panel already in the scene skips both the load and the copy.
    GoNow(m_panel ? ST(S_SETEVENT) : ST(S_LOAD));
}

void UICameraControl::S_LOAD(bool) {
    if (UICmnEventMachine* host = UIWindowParts::Host(*this))
        host->m_template = engine::Ref<engine::Canvas>(UIWindowParts::LoadTemplate(TEMPLATE_NAME));
    GoNextFrame(ST(S_COPY));
}

void UICameraControl::S_COPY(bool) {
    UICmnEventMachine* host = UIWindowParts::Host(*this);
    // Logic tests run without a UI space: the overlay then has no panel and still takes kicks.
    if (host && host->m_canvas())
        m_panel = engine::Ref<engine::Node>(
            UIWindowParts::CopyPanel(host->m_template.get(), host->m_canvas(), TEMPLATE_NAME));
    GoNextFrame(ST(S_SETEVENT));
}

void UICameraControl::S_SETEVENT(bool) {
    UIWindowParts::SetEvent(m_panel.get(), this, "Exit");
    UIWindowParts::ListPanel(m_panel.get());
    GoNow(ST(S_0016));
}

void UICameraControl::S_0016(bool) {
    if (G::isSafeArea && m_panel) {
        UIUtil::SetSafeAreaUI(HierarchyUtility::FindGameObject(m_panel.get(), "Image_CameraTop"), true);
        UIUtil::SetSafeAreaUI(HierarchyUtility::FindGameObject(m_panel.get(), "Image_CameraBottom"), false);
    }
    GoNow(ST(S_CREATE_DONE));
}

void UICameraControl::S_CREATE_DONE(bool) {
    // Returning without choosing a next state keeps the machine in this step, so the check is
    // repeated until the hold is gone.
    if (UIWindowParts::CreationHeld(GetClassName())) return;  // a test holds the report
    if (auto* host = UIWindowParts::Host(*this); host && host->m_create_done_cb) host->m_create_done_cb();
    GoNextFrame(ST(S_HIDE1));
}

void UICameraControl::S_HIDE1(bool) {
    if (engine::Node* p = m_panel.get()) p->SetActive(false);
    GoNextFrame(ST(S_WAIT_KICK));
}

// ==== A run ====

void UICameraControl::S_WAIT_KICK(bool) {
    if (!m_kickcb) return;
    // The callback is taken out before it is called, so one kick is answered once and a new kick
    // set inside the callback is not erased.
    auto cb = std::exchange(m_kickcb, nullptr);
    cb();
    GoNextFrame(ST(S_0001));
}

void UICameraControl::S_0001(bool) {
    UIUtil::FindAndSetText(m_panel.get(), TITLE, TP::Get(TID::home_camera_ham));
    GoNextFrame(ST(S_WAIT_EVENT));
}

void UICameraControl::S_WAIT_EVENT(bool bFirst) {
    if (bFirst) m_evt.reset();
    // Checked before the queue, so an end request wins over a press waiting at the same time.
    if (m_endcb) {
        GoNow(ST(S_HIDE_CB));
        return;
    }
    EventManager* q = GetEventManager();
    if (!q || !q->CUR) return;
    // An event of another type makes the cast yield null; S_SETKEY then passes nothing on and
    // returns to waiting.
    m_evt = std::dynamic_pointer_cast<MainStateEvent>(q->CUR);
    GoNow(ST(S_SETKEY));
}

void UICameraControl::S_SETKEY(bool) {
    if (m_setkey && m_evt) m_setkey(m_evt->name);
    GoNextFrame(ST(S_WAIT_EVENT));
}

void UICameraControl::S_HIDE_CB(bool) {
    // Emptied before the call for the same reason as the kick; otherwise the next run would end at
    // once.
    auto cb = std::exchange(m_endcb, nullptr);
    if (cb) cb();
    GoNow(ST(S_WAIT_KICK));
}

void UICameraControl::S_END(bool) {}
