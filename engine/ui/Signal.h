#pragma once
// A multicast callback list, as widgets expose their events (a button's click, a slider's new
// value). Listeners are added at run time; a copy of a widget starts with no listeners, so a
// closure that points at the source never fires for the copy. A component that must react to
// its own node's widget wires itself in Awake, which runs again for every copy.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) {}
    Signal& operator=(const Signal&) { return *this; }

    // Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        m_state->listeners.push_back({m_state->nextId, std::move(fn)});
        return m_state->nextId++;
    }
    void RemoveListener(int id) {
        std::erase_if(m_state->listeners, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { m_state->listeners.clear(); }
    int listenerCount() const { return static_cast<int>(m_state->listeners.size()); }

    // Calls every listener in the order added. A listener may add or remove listeners (the call
    // goes on to those present when it began that are still present) and may even destroy the
    // widget that owns the signal (the call then stops).
    void Invoke(Args... args) const {
        const std::weak_ptr<State> alive = m_state;
        const std::vector<Entry> snapshot = m_state->listeners;
        for (const Entry& e : snapshot) {
            const auto state = alive.lock();
            if (!state) return;
            const bool present = std::any_of(state->listeners.begin(), state->listeners.end(),
                                             [&](const Entry& l) { return l.id == e.id; });
            if (present && e.fn) e.fn(args...);
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    struct State {
        std::vector<Entry> listeners;
        int nextId = 1;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// Run-time state of a component that a copy must not inherit (a press in progress, a focus).
template <class T>
struct Transient {
    T value{};
    Transient() = default;
    Transient(const Transient&) {}
    Transient& operator=(const Transient&) { return *this; }
};

} // namespace engine
