/*
 * Hands queued events out one per Update; CUR is emptied first, so an event is on offer for one
 * step only, whether used or not.
 */
#include "framework/EventManager.h"

#include "framework/MainStateEvent.h"
#include "services/FirebaseAnalytics.h"

void EventManager::Push(EventRef ev) {
    if (!m_eventlist) m_eventlist.emplace();
    if (auto* e = dynamic_cast<MainStateEvent*>(ev.get()); e && !e->name.empty())
        FirebaseAnalytics::LogUiEvent(e->name);
    m_eventlist->push_back(std::move(ev));
}

void EventManager::Update() {
    CUR.reset();
    if (m_eventlist && !m_eventlist->empty()) {
        CUR = std::move(m_eventlist->front());
        m_eventlist->pop_front();
    }
}
