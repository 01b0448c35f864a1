/*
 * Creation finds or loads the panel, wires it, hides three of its nodes and then waits for a kick,
 * with GoNextFrame ending each step. From S_SHOW on, S_WAIT_EVENT and S_CHECKKEY pass control back
 * and forth until Button_Exit is pressed; an accepted press is checked in the same frame through
 * GoNow.
 */
#include "screens/UIARControl.h"

#include "engine/ui/Button.h"
#include "util/HierarchyUtility.h"
#include "util/UGuiUtil.h"

HAM_REGISTER_MACHINE(UIARControl);

void UIARControl::S_START(bool) { GoNextFrame(WINDOW_ST(S_INIT)); }

void UIARControl::S_INIT(bool) {
    m_kickcb = nullptr;
    GoNextFrame(WINDOW_ST(S_CHECK_EXIST));
}

void UIARControl::S_CHECK_EXIST(bool) {
    m_panel = engine::Ref<engine::Node>(UIUtil::checkUIPanel(TEMPLATE_NAME));
    // A panel that is already there goes straight to its wiring; only a missing one takes the way
    // through S_LOAD.
    GoNextFrame(m_panel ? WINDOW_ST(S_SETEVENT) : WINDOW_ST(S_LOAD));
}

void UIARControl::S_SETEVENT(bool) {
    // The overlay's buttons are silent.
    if (engine::Node* p = m_panel.get())
        for (engine::Button* b : p->GetComponentsInChildren<engine::Button>(true)) UGuiUtil::SetEvent(b, this, SoundManager::SE_KIND::NONE);
    UIWindowParts::ListPanel(m_panel.get());
    GoNextFrame(ST(S_GET_OBJS1));
}

void UIARControl::S_GET_OBJS1(bool) {
    engine::Node* p = m_panel.get();
    // A missing panel or node leaves an empty reference, which is why later uses test it first.
    m_preobj = engine::Ref<engine::Node>(p ? HierarchyUtility::FindGameObject(p, "Image_ARPrepare") : nullptr);
    m_touchtxt = engine::Ref<engine::Node>(p ? HierarchyUtility::FindGameObject(p, "Text_ARMaker") : nullptr);
    m_exitobj = engine::Ref<engine::Node>(p ? HierarchyUtility::FindGameObject(p, "Button_Exit") : nullptr);
    for (engine::Node* n : {m_preobj.get(), m_touchtxt.get(), m_exitobj.get()})
        if (n) n->SetActive(false);
    GoNextFrame(WINDOW_ST(S_CREATE_DONE));
}

void UIARControl::S_CREATE_DONE(bool) {
    send_creation_done();
    // The panel stays as it is: the main flow hides every listed panel after the creations.
    GoNextFrame(WINDOW_ST(S_WAIT_KICK));
}

void UIARControl::S_SHOW(bool) {
    show(true);
    if (m_exitobj) m_exitobj->SetActive(true);
    GoNextFrame(WINDOW_ST(S_WAIT_EVENT));
}

void UIARControl::S_WAIT_EVENT(bool bFirst) {
    // Forgets the previous event on entry, including one that S_CHECKKEY has just turned down.
    if (bFirst) m_evt.reset();
    if (!wait_action()) return;
    GoNow(ST(S_CHECKKEY));
}

void UIARControl::S_CHECKKEY(bool) {
    // Only the close button closes the overlay.
    if (!m_evt || m_evt->name != "Button_Exit") {
        GoNextFrame(WINDOW_ST(S_WAIT_EVENT));
        return;
    }
    GoNow(WINDOW_ST(S_HIDE_CB));
}
