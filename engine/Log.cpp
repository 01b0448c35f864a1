/*
 * Passes log lines to the subscribers synchronously, in the order they subscribed, and can echo
 * the error kinds to standard error.
 */
#include "engine/Log.h"

#include <iostream>

namespace engine {

void Log::Write(LogType type, const std::string& message) {
    if (type != LogType::Log && type != LogType::Warning) EchoError(message);
    if (!m_enabled) return;
    // A subscriber may subscribe or unsubscribe while being called: walk a copy.
    const auto subscribers = m_subscribers;
    for (const auto& e : subscribers) e.fn(message, std::string(), type);
}

void Log::EchoError(const std::string& message) const {
    if (m_echoErrors) std::cerr << message << '\n';
}

int Log::Subscribe(Subscriber s) {
    m_subscribers.push_back({m_nextId, std::move(s)});
    // Ids count up from 1 and are not reused after Unsubscribe, so a stale id removes nothing.
    return m_nextId++;
}

void Log::Unsubscribe(int id) {
    std::erase_if(m_subscribers, [id](const Entry& e) { return e.id == id; });
}

} // namespace engine
