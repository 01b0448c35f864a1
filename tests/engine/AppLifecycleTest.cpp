/*
 * Checks which lifecycle notices window events turn into and how listeners hear them. Listeners
 * are registered through static calls and stay until their token is unsubscribed, and the lambdas
 * here write to local variables by reference. Each test therefore removes its listeners before
 * those variables go away.
 */
#include <SDL_video.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/AppLifecycle.h"

using engine::AppLifecycle;
using Notice = engine::AppLifecycle::Notice;

TEST(AppLifecycle, WindowEventsBecomeNotices) {
    struct Case {
        int event;
        std::vector<Notice> expected;
    };
    for (const Case& c : {Case{SDL_WINDOWEVENT_MINIMIZED, {Notice::Pause, Notice::FocusLost}},
                          Case{SDL_WINDOWEVENT_RESTORED, {Notice::Resume, Notice::FocusGained}},
                          Case{SDL_WINDOWEVENT_FOCUS_LOST, {Notice::FocusLost}},
                          Case{SDL_WINDOWEVENT_FOCUS_GAINED, {Notice::FocusGained}},
                          Case{SDL_WINDOWEVENT_MOVED, {}}}) {
        std::vector<Notice> heard;
        const int token = AppLifecycle::Subscribe([&](Notice n) { heard.push_back(n); });
        AppLifecycle::OnWindowEvent(c.event);
        AppLifecycle::Unsubscribe(token);
        EXPECT_EQ(heard, c.expected) << c.event;
    }
}

TEST(AppLifecycle, ListenersHearEveryNoticeInOrderAndMayLeaveWhileHearing) {
    std::vector<int> heard;
    // Declared before the first listener because that listener captures it by reference; the real
    // token is assigned only afterwards.
    int second = 0;
    const int first = AppLifecycle::Subscribe([&](Notice) {
        heard.push_back(1);
        AppLifecycle::Unsubscribe(second);  // the one after it is not called any more
    });
    second = AppLifecycle::Subscribe([&](Notice) { heard.push_back(2); });
    const int third = AppLifecycle::Subscribe([&](Notice) { heard.push_back(3); });
    AppLifecycle::Notify(Notice::Quit);
    AppLifecycle::Notify(Notice::Pause);
    AppLifecycle::Unsubscribe(first);
    AppLifecycle::Unsubscribe(third);
    AppLifecycle::Notify(Notice::Quit);
    // Quit and Pause each reach 1 and 3; the last Quit finds none of them left. The second notice
    // also unsubscribes a token already gone.
    EXPECT_EQ(heard, (std::vector<int>{1, 3, 1, 3}));
}
