#include <gtest/gtest.h>

#include "model/G.h"
#include "services/FirebaseAnalytics.h"

TEST(FirebaseAnalytics, FormsTheUiEventName) {
    FirebaseAnalytics::LogUiEvent("Button_Eat");
    EXPECT_EQ(FirebaseAnalytics::last_event(), "ui_event__Eat");
    G::current_ui_push("UIHomeControl");
    FirebaseAnalytics::LogUiEvent("Button_Eat@down");
    EXPECT_EQ(FirebaseAnalytics::last_event(), "ui_event__UIHome_Eat@down");
    G::current_ui_pop();
    G::current_ui_pop();  // popping an empty stack does nothing
    EXPECT_FALSE(G::current_ui());
}
