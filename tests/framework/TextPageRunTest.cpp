// The text-page run: the count read from "<base>_num" with its fallback, paging forward and back,
// the end on the last page, the page-1 rule for numbers out of range, and the two rules for page
// names that are no text identifier.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/TP.h"
#include "framework/TextPageRun.h"
#include "tests/support/TestWorld.h"

namespace {

class PageRun : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        TP::CreateList();
        TP::Lang(Lang::ENG);
    }
    // Swaps one text of the current list (the lists are shared, so a copy takes the change).
    static void ReplaceText(TID id, const std::string& text) {
        auto copy = std::make_shared<TP::MessageList>(*TP::messageList);
        (*copy)[static_cast<size_t>(id)].message = text;
        TP::messageList = copy;
    }
    // Pages through the run with next until it ends; the texts seen, the first included.
    static std::vector<std::string> Through(TextPageRun& run, int& presses) {
        run.Restart();
        std::vector<std::string> seen{run.Text()};
        presses = 0;
        while (!run.Ended() && presses < 50) {
            run.Next();
            ++presses;
            if (!run.Ended()) seen.push_back(run.Text());
        }
        return seen;
    }
};

}  // namespace

TEST_F(PageRun, CountTextSetsHowManyPresses) {
    struct Case {
        const char* count;
        int pages;
    };
    const Case cases[] = {{"5", 5}, {"x", 2}, {"7", 7}, {"1", 1}, {" 3 ", 3}, {"", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        ReplaceText(TID::ev_growth_num, c.count);
        TextPageRun run("ev_growth", 2, TextPageRun::Missing::NoneText);
        EXPECT_EQ(run.Count(), c.pages);
        int presses = 0;
        const auto seen = Through(run, presses);
        ASSERT_EQ(static_cast<int>(seen.size()), c.pages);
        EXPECT_EQ(presses, c.pages);  // one press per page: the last one ends the run
        EXPECT_EQ(run.Page(), c.pages) << "the last page stays shown";
        EXPECT_EQ(seen.front(), TP::Get(TID::ev_growth_1));
    }
}

TEST_F(PageRun, PagesPastTheIdentifiersShowWhatTheCallerChose) {
    ReplaceText(TID::ev_growth_num, "7");
    TextPageRun none("ev_growth", 2, TextPageRun::Missing::NoneText);
    int presses = 0;
    const auto seen = Through(none, presses);
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen[4], TP::Get(TID::ev_growth_5));
    EXPECT_EQ(seen[5], TP::Get(TID::none));
    EXPECT_EQ(seen[6], TP::Get(TID::none));

    ReplaceText(TID::ev_subcageexp_num, "7");
    TextPageRun named("ev_subcageexp", 0, TextPageRun::Missing::Name);
    EXPECT_EQ(named.PageText(6), TP::Get(TID::ev_subcageexp_6));
    EXPECT_EQ(named.PageText(7), "ev_subcageexp_7");
}

TEST_F(PageRun, ACountThatIsNoIdentifierFallsBack) {
    TextPageRun none("no_such_pages", 3, TextPageRun::Missing::NoneText);
    EXPECT_EQ(none.Count(), 3);
    TextPageRun named("no_such_pages", 4, TextPageRun::Missing::Name);
    EXPECT_EQ(named.Count(), 4);
    EXPECT_EQ(named.Text(), "no_such_pages_1");
}

TEST_F(PageRun, OutOfRangePagesShowPageOneAndBackStopsThere) {
    ReplaceText(TID::ev_subcageexp_num, "6");
    TextPageRun run("ev_subcageexp", 0, TextPageRun::Missing::Name);
    const int cases[] = {0, -3, 7, 2147483647};
    for (int n : cases) {
        run.Go(n);
        EXPECT_EQ(run.Page(), 1) << n;
    }
    run.Go(3);
    EXPECT_EQ(run.Page(), 3);
    run.Back();
    run.Back();
    run.Back();
    EXPECT_EQ(run.Page(), 1);
    EXPECT_FALSE(run.Ended());
    EXPECT_EQ(run.Text(), TP::Get(TID::ev_subcageexp_1));
}

TEST_F(PageRun, AZeroOrUnreadableCountStillShowsTheFirstPageAndEndsAtTheFirstNext) {
    for (const char* count : {"0", "x", "-2"}) {
        SCOPED_TRACE(count);
        ReplaceText(TID::ev_subcageexp_num, count);
        TextPageRun run("ev_subcageexp", 0, TextPageRun::Missing::Name);
        run.Restart();
        run.Go(1);
        EXPECT_EQ(run.Text(), TP::Get(TID::ev_subcageexp_1));
        run.Next();
        EXPECT_TRUE(run.Ended());
    }
}

TEST_F(PageRun, RestartBeginsAgainAfterAnEndedRun) {
    ReplaceText(TID::ev_growth_num, "2");
    TextPageRun run("ev_growth", 2, TextPageRun::Missing::NoneText);
    int presses = 0;
    Through(run, presses);
    ASSERT_TRUE(run.Ended());
    run.Restart();
    EXPECT_FALSE(run.Ended());
    EXPECT_EQ(run.Page(), 1);
    run.Next();
    EXPECT_FALSE(run.Ended()) << "a restarted run does not end at its first press";
}
