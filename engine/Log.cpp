#include "engine/Log.h"

#include <iostream>

namespace engine {

void Log::Write(LogType type, const std::string& message) {
    if (!m_enabled) return;
    if (m_echoErrors && type != LogType::Log && type != LogType::Warning) std::cerr << message << '\n';
    // A subscriber may subscribe or unsubscribe while being called: walk a copy.
    const auto subscribers = m_subscribers;
    for (const auto& e : subscribers) e.fn(message, std::string(), type);
}

int Log::Subscribe(Subscriber s) {
    m_subscribers.push_back({m_nextId, std::move(s)});
    return m_nextId++;
}

void Log::Unsubscribe(int id) {
    std::erase_if(m_subscribers, [id](const Entry& e) { return e.id == id; });
}

} // namespace engine
