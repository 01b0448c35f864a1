#pragma once
// The application's life-cycle notices (pause, resume, focus lost and gained, quit), delivered
// on the main thread to every listener, in the order they subscribed. The window turns its
// events into notices; the program's end sends quit before the engine is torn down.
#include <functional>
#include <map>

namespace engine {

class AppLifecycle {
public:
    enum class Notice { Pause, Resume, FocusLost, FocusGained, Quit };
    using Listener = std::function<void(Notice)>;

    // A token for Unsubscribe.
    static int Subscribe(Listener l);
    static void Unsubscribe(int token);
    static void Notify(Notice n);
    // The notices of one SDL window event id (none for other events): minimizing pauses and
    // loses the focus, restoring resumes and regains it.
    static void OnWindowEvent(int sdlWindowEvent);

private:
    static inline std::map<int, Listener> s_listeners;
    static inline int s_next = 1;
};

}  // namespace engine
