/*
 * Keeps callbacks under increasing tokens in an ordered map, so walking the map delivers each
 * notice in subscription order; window events are translated and sent the same way.
 */
#include "engine/AppLifecycle.h"

#include <SDL_video.h>
#include <vector>

namespace engine {

int AppLifecycle::Subscribe(Listener l) {
    const int token = s_next++;
    s_listeners.emplace(token, std::move(l));
    return token;
}

void AppLifecycle::Unsubscribe(int token) { s_listeners.erase(token); }

void AppLifecycle::Notify(Notice n) {
    // A listener may unsubscribe (or be destroyed) while the notice runs.
    std::vector<int> tokens;
    // A listener subscribed during the notice is not in this list and first hears the next one.
    for (const auto& [token, l] : s_listeners) tokens.push_back(token);
    for (int token : tokens)
        if (auto it = s_listeners.find(token); it != s_listeners.end()) {
            // The call runs on a copy, since a listener that unsubscribes itself destroys the
            // stored function while it is still executing.
            Listener l = it->second;
            l(n);
        }
}

void AppLifecycle::OnWindowEvent(int sdlWindowEvent) {
    switch (sdlWindowEvent) {
        case SDL_WINDOWEVENT_MINIMIZED:
            Notify(Notice::Pause);
            Notify(Notice::FocusLost);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            Notify(Notice::Resume);
            Notify(Notice::FocusGained);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Notify(Notice::FocusLost);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Notify(Notice::FocusGained);
            break;
        default:
            break;
    }
}

}  // namespace engine
