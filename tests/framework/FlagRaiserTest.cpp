#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "framework/FlagRaiser.h"

namespace {

struct Waiter : engine::Object {
    bool done = false;
    bool other = false;
    void Die() { MarkDead(); }  // as a destroyed scene object is, before its memory goes
};

} // namespace

TEST(FlagRaiser, RaisesOnlyItsFlagWhateverTheCallbackShape) {
    Waiter w;
    std::function<void()> plain = RaiseFlag(&w, &Waiter::done);
    std::function<void(const std::string&)> named = RaiseFlag(&w, &Waiter::other);
    plain();
    EXPECT_TRUE(w.done);
    EXPECT_FALSE(w.other);
    named("Button_OK");
    EXPECT_TRUE(w.other);
}

TEST(FlagRaiser, DoesNothingOnceTheMachineIsGone) {
    Waiter marked;
    std::function<void()> toMarked = RaiseFlag(&marked, &Waiter::done);
    marked.Die();
    toMarked();
    EXPECT_FALSE(marked.done);

    auto freed = std::make_unique<Waiter>();
    std::function<void(bool)> toFreed = RaiseFlag(freed.get(), &Waiter::done);
    freed.reset();
    toFreed(true);  // a write into the freed object is reported by the sanitizer
}

TEST(AnswerOnce, CallsThePendingCallbackOnceAndKeepsOneItAsksAgainWith) {
    std::vector<int> answers;
    std::function<void(int)> pending = [&](int r) { answers.push_back(r); };
    AnswerOnce(pending, 1);
    EXPECT_EQ(answers, std::vector<int>{1});
    EXPECT_FALSE(pending);
    AnswerOnce(pending, 2);  // nothing pending: nothing called
    EXPECT_EQ(answers, std::vector<int>{1});

    // A callback that asks again while answered: the new request is kept for the next answer.
    pending = [&](int r) {
        answers.push_back(r);
        pending = [&](int again) { answers.push_back(100 + again); };
    };
    AnswerOnce(pending, 3);
    ASSERT_TRUE(pending);
    AnswerOnce(pending, 4);
    EXPECT_EQ(answers, (std::vector<int>{1, 3, 104}));
    EXPECT_FALSE(pending);
}
