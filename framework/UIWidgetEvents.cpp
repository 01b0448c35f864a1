/*
 * The posting shared by the relays: a derived class picks the event id, and this adds the owner
 * and path before queueing.
 */
#include "framework/UIWidgetEvents.h"

#include "engine/Node.h"
#include "framework/MainEventMachine.h"
#include "framework/UIUtil.h"
#include "util/HierarchyUtility.h"

void UIWidgetEvent::Post(const engine::Component& relay, MainStateEventId id, EventValue value) const {
    if (!MainEventMachine::V) return;
    UIUtil::PushEvent(id, m_control, std::nullopt, HierarchyUtility::GetAbsoluteNodePath(relay.node()),
                      std::move(value));
}
