// The new-arrival pages: the pages of each group, their paging, a second opening, counts that do
// not read, groups without texts, and what the screen leaves covered when it returns.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "session/UINewArrivalControl.h"
#include "tests/session/NoticeWorld.h"
#include "util/EnumUtil.h"

namespace {

using GAD::RGroup;
// These names serve twice: to find the button to press, and as the answer, since the callback
// receives the name of the button that closed the pages.
constexpr const char* kNext = "Button_ArrivalTextNext";
constexpr const char* kBack = "Button_ArrivalTextBack";

class NewArrival : public NoticeWorld {
protected:
    void SetUp() override {
        NoticeWorld::SetUp();
        // The template has to be there before the screen is created, as the panel is built in the
        // frames that follow.
        AddTemplate("arrivalUI");
        screen = Create<UINewArrivalControl>(UINewArrivalControl::ClassName);
        Step(8);
        ASSERT_EQ(screen->GetStateName(), "S_WAIT_KICK");
        ASSERT_EQ(MainEventMachine::GetStateManager("UINewArrivalControl"), screen);
    }

    engine::Node* Panel() const { return screen->m_panel.get(); }
    std::string Page() const { return TextOf(Panel(), "Text_ArrivalRepletion"); }
    std::string Title() const { return TextOf(Panel(), "Text_ArrivalWindow"); }
    // True only if both the panel and the node are switched on; a name that is not found counts as
    // not shown.
    bool Shown(const char* node) const {
        engine::Node* n = HierarchyUtility::FindGameObject(Panel(), node);
        return Panel()->activeSelf() && n && n->activeSelf();
    }

    // Opens the group's pages and runs until they wait for a press.
    void Open(RGroup g) {
        answer.reset();
        screen->m_req_rgroup = g;
        screen->m_kickcb = [this](const std::string& name) { answer = name; };
        RunUntil([this] { return screen->GetStateName() == "S_WAIT_EVENT"; });
        ASSERT_EQ(screen->GetStateName(), "S_WAIT_EVENT");
    }
    void Tap(const char* button) {
        Press(Panel(), button);
        Step();
    }
    // Gives up silently after maxFrames, so callers check the state or the answer afterwards.
    void RunUntil(const std::function<bool()>& done, int maxFrames = 200) {
        for (int i = 0; i < maxFrames && !done(); ++i) Step();
    }
    // Presses next until the screen called back; the pages seen on the way, the first included.
    std::vector<std::string> PagesThrough() {
        std::vector<std::string> seen{Page()};
        for (int i = 0; i < 20 && !screen->bEndText; ++i) {
            Tap(kNext);
            if (!screen->bEndText) seen.push_back(Page());
        }
        RunUntil([this] { return answer.has_value(); });
        return seen;
    }

    // Builds the text's key: group_04 and 1 give "na_group_04_released_msg1". Pages count from 1.
    static std::string PageText(RGroup g, int i) {
        return TP::Get("na_" + EnumUtil::ToString(g) + "_released_msg" + std::to_string(i));
    }
    static std::vector<std::string> PagesOf(RGroup g, int n) {
        std::vector<std::string> pages;
        for (int i = 1; i <= n; ++i) pages.push_back(PageText(g, i));
        return pages;
    }

    UINewArrivalControl* screen = nullptr;
    std::optional<std::string> answer;
};

}  // namespace

TEST_F(NewArrival, GroupFourHasFivePagesUnderTheTitle) {
    homePanel->SetActive(true);
    Fade3D::HideImmediate();
    Open(RGroup::group_04);
    EXPECT_EQ(Title(), TP::Get(TID::na_title));
    EXPECT_EQ(Page(), PageText(RGroup::group_04, 1));
    EXPECT_FALSE(homePanel->activeSelf());
    EXPECT_TRUE(Shown(kNext));
    EXPECT_TRUE(Shown(kBack));
    EXPECT_EQ(Fade::Alpha(), 0.0f);
    EXPECT_EQ(Fade3D::Alpha(), 0.0f);  // the 3D view is uncovered behind the pages

    // Back on the first page is taken but changes nothing; it neither wraps to page 5 nor closes.
    Tap(kBack);
    EXPECT_EQ(screen->m_msg_id, 1);
    EXPECT_EQ(Page(), PageText(RGroup::group_04, 1));
    for (int i = 2; i <= 5; ++i) {
        Tap(kNext);
        EXPECT_EQ(Page(), PageText(RGroup::group_04, i));
    }
    // Going back from page 5 to 4 and forward again shows that closing depends on the page
    // reached, not on the number of presses.
    Tap(kBack);
    EXPECT_EQ(Page(), PageText(RGroup::group_04, 4));
    Tap(kNext);
    EXPECT_FALSE(answer.has_value());
    Tap(kNext);  // next on page 5 closes
    EXPECT_TRUE(screen->bEndText);
    EXPECT_EQ(Page(), PageText(RGroup::group_04, 5));
    RunUntil([this] { return answer.has_value(); });
    EXPECT_EQ(answer, std::optional<std::string>(kNext));
    // The callback is dropped once it has been called, so one request gives one answer and the
    // screen can wait for the next.
    EXPECT_FALSE(screen->m_kickcb);
    EXPECT_FALSE(Panel()->activeSelf());
    EXPECT_TRUE(homePanel->activeSelf());
    EXPECT_EQ(Fade::Alpha(), 0.0f);
    EXPECT_EQ(Fade3D::Alpha(), 1.0f);  // the caller uncovers the 3D view
}

TEST_F(NewArrival, TheLaterGroupsHaveThreePages) {
    // One screen serves all seven groups in turn, so each pass also checks that nothing is carried
    // over from the group before.
    for (RGroup g : {RGroup::group_05, RGroup::group_06, RGroup::group_07, RGroup::group_08, RGroup::group_09,
                     RGroup::group_10, RGroup::group_11}) {
        SCOPED_TRACE(EnumUtil::ToString(g));
        Open(g);
        EXPECT_EQ(PagesThrough(), PagesOf(g, 3));
        EXPECT_EQ(answer, std::optional<std::string>(kNext));
    }
}

TEST_F(NewArrival, ASecondOpeningStartsAtPageOne) {
    Open(RGroup::group_05);
    Tap(kNext);
    Tap(kNext);
    EXPECT_EQ(screen->m_msg_id, 3);
    Tap(kNext);
    RunUntil([this] { return answer.has_value(); });
    Open(RGroup::group_05);
    // Both the page number, 3 at the end of the first round, and the end flag must be reset by the
    // new opening.
    EXPECT_EQ(screen->m_msg_id, 1);
    EXPECT_FALSE(screen->bEndText);
    EXPECT_EQ(Page(), PageText(RGroup::group_05, 1));
}

TEST_F(NewArrival, ACountThatDoesNotReadGivesTwoPages) {
    SetText(TID::na_group_06_released_msg_num, "three");
    Open(RGroup::group_06);
    // Group 06 has three pages in its own list, so two here can only come from the fallback for an
    // unreadable count.
    EXPECT_EQ(PagesThrough(), PagesOf(RGroup::group_06, 2));
}

TEST_F(NewArrival, AGroupWithoutTextsShowsTheTextOfNone) {
    Open(RGroup::group_03);
    EXPECT_EQ(Page(), TP::Get(TID::none));
    // Without a count the same fallback of two pages applies, and both show the text of TID::none.
    EXPECT_EQ(PagesThrough(), std::vector<std::string>(2, TP::Get(TID::none)));
    EXPECT_EQ(answer, std::optional<std::string>(kNext));
}

TEST_F(NewArrival, OnlyNextAndBackTurnThePages) {
    Open(RGroup::group_04);
    // Sends a button name that is neither next nor back; the screen must ignore it and stay where
    // it is.
    Send(screen, "Button_Other");
    Step(3);
    EXPECT_EQ(screen->GetStateName(), "S_WAIT_EVENT");
    EXPECT_EQ(screen->m_msg_id, 1);
    EXPECT_FALSE(answer.has_value());
}
