/*
 * Carries the application through start-up as a chain of states, each choosing its successor, and
 * then rests in S_EVENT_PROC, which passes the current UI event to the queue of the machine it is
 * meant for. One-time work hangs on bFirst, because a state can be run again while it waits.
 */
#include "framework/MainControl.h"

#include "framework/Debug.h"
#include "framework/MainEventMachine.h"
#include "framework/MainStateEvent.h"
#include "framework/UIMain.h"
#include "session/AppScenenManager.h"

HAM_REGISTER_MACHINE(MainControl);

// The default ending of a state: choose `next` unless something else was chosen, then promote.

void MainControl::S_START(bool) { GoNextFrame(ST(S_GOTO_POSTBOOT)); }

void MainControl::S_GOTO_POSTBOOT(bool bFirst) {
    if (bFirst) AppScenenManager::goto_postboot();
    GoNextFrame(ST(S_APP_PREBASE_INIT));
}

void MainControl::S_APP_PREBASE_INIT(bool) { GoNextFrame(ST(S_BASE_INIT)); }

void MainControl::S_BASE_INIT(bool bFirst) {
    if (bFirst) {
        m_base_mc = std::make_unique<BaseControl>();
        m_base_mc->Start();
    }
    // The first pass creates, starts and updates the base machine in one go. Later passes only
    // update it, and the state holds until IsEnd.
    m_base_mc->update();
    if (!m_base_mc->IsEnd()) return;
    GoNextFrame(ST(S_APP_INIT));
}

void MainControl::S_APP_INIT(bool) { GoNextFrame(ST(S_READY_ALL)); }

void MainControl::S_READY_ALL(bool) { GoNextFrame(ST(S_UI_MAIN_START)); }

void MainControl::S_UI_MAIN_START(bool bFirst) {
    // The main flow is started only if UIMain is there on this first pass; the state moves on
    // either way.
    if (bFirst && UIMain::V && UIMain::V->m_eventMachine) UIMain::V->m_eventMachine->Start();
    GoNextFrame(ST(S_EVENT_PROC));
}

void MainControl::S_EVENT_PROC(bool) {
    // Routing comes before the state change, so the current event is still delivered when this
    // state is being left.
    RouteCurrentEvent();
    if (HasNextState()) GoNextState();
}

void MainControl::S_END(bool) {
    if (HasNextState()) GoNextState();
}

void MainControl::RouteCurrentEvent() {
    EventManager* q = GetEventManager();
    if (!q || !q->CUR) return;
    EventRef ev = q->CUR;
    auto* e = dynamic_cast<MainStateEvent*>(ev.get());
    if (!e) return;
    // A named receiver wins. If the name has no live machine, the error is logged and the event
    // falls through to its control.
    if (e->sendto) {
        if (EventManager* target = MainEventMachine::GetEventManager(*e->sendto)) {
            target->Push(ev);
            return;
        }
        Debug::LogError("Unexpected! { 94D48381 - D469 - 4299 - 9FA4 - 85EFCBF7B057}");
    }
    // A control that is gone or has no event manager gives null here, and the event is dropped
    // without a message.
    if (auto* owner = dynamic_cast<StateManagerGetEventManInterface*>(e->control.get()))
        if (EventManager* target = owner->GetEventManager()) target->Push(ev);
}
