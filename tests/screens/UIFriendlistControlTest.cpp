// The friend list's least form: the partner choice answers with the row set (after the guide's
// dialogs in a guided visit) and writes the partner record; the list view opens the cafe for
// the own code or a partner's, and closes on its exit button.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "data/TP.h"
#include "family/UICafeControl.h"
#include "model/G.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "screens/UIFriendlistControl.h"
#include "session/TipsControl.h"
#include "tests/stage/PhotoWorld.h"
#include "tutorial/TutoAdvControl.h"

namespace {

class FriendlistLeastForm : public PhotoWorld {
protected:
    void SetUp() override {
        PhotoWorld::SetUp();
        PlayerPrefsUtil::ResetTable();
        TP::CreateList();
        PP::current = &pp;
        pp.set_closenessLevel(0);
        AddTemplate("StandInScreen");
        AddTemplate("matchingUI");
        tips = engine::Node::Create("Tips", root)->AddComponent<TipsControl>();
        tips->SetEnabled(false);
        TipsControl::V = tips;
        guide = engine::Node::Create("Guide", root)->AddComponent<TutoAdvControl>();
        guide->SetEnabled(false);
        TutoAdvControl::V = guide;
        list = Create<UIFriendlistControl>("UIFriendlistControl");
        cafe = Create<UICafeControl>("UICafeControl");
        Step(8);
        G::friend_list = std::vector<FriendList::Item>{Friend("Azuki"), Friend("Kuro")};
    }
    void TearDown() override {
        TipsControl::V = nullptr;
        TutoAdvControl::V = nullptr;
        PP::current = nullptr;
        G::friend_list.reset();
        G::tutoadv_mode = TutoAdvMode::none;
        PlayerPrefsUtil::ResetTable();
        PhotoWorld::TearDown();
    }
    static FriendList::Item Friend(const std::string& name) {
        FriendList::Item f;
        f.name = name;
        f.sex = Sex::FEMALE;
        f.type = HAMSTERTYPE::PANDA;
        f.skin = "skin_" + name;
        f.date = DateTime(2025, 4, 1);
        return f;
    }
    void Kick(UIFriendlistControl::MODE mode) {
        list->m_mode = mode;
        list->m_kickcb = [this](const std::string&) { ++answers; };
    }

    PP pp;
    TipsControl* tips = nullptr;
    TutoAdvControl* guide = nullptr;
    UIFriendlistControl* list = nullptr;
    UICafeControl* cafe = nullptr;
    int answers = 0;
};

}  // namespace

TEST_F(FriendlistLeastForm, ThePartnerChoiceAnswersWithTheSetRowAndWritesThePartner) {
    struct Case {
        int row;
        std::string name;
        int index;
    };
    list->m_official_hamster = Friend("Official");
    for (const Case& c : {Case{0, "Official", 0}, Case{2, "Kuro", 2}, Case{7, "Official", 0}}) {
        answers = 0;
        list->m_answer_row = c.row;
        list->m_canceled = true;
        Kick(UIFriendlistControl::MODE::SELECT_SPOUSE);
        Step(3);
        EXPECT_EQ(answers, 1) << c.row;
        EXPECT_EQ(G::spouse_name, std::optional<std::string>(c.name)) << c.row;
        EXPECT_EQ(G::spouse_skin, std::optional<std::string>("skin_" + c.name)) << c.row;
        EXPECT_EQ(G::spouse_sex, Sex::FEMALE);
        EXPECT_EQ(list->m_selected_index, c.index) << c.row;
        EXPECT_FALSE(list->m_canceled);
    }
}

TEST_F(FriendlistLeastForm, InAGuidedVisitTheGuideSpeaksFirst) {
    cafe->m_bTuto = true;
    list->m_official_hamster = Friend("Official");
    Kick(UIFriendlistControl::MODE::SELECT_SPOUSE);
    Step(5);
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(G::tutoadv_mode, TutoAdvMode::GO_FRIEND_LIST);
    ASSERT_TRUE(guide->m_reqcb);
    std::exchange(guide->m_reqcb, nullptr)();
    Step(3);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(G::spouse_name, std::optional<std::string>("Official"));
}

TEST_F(FriendlistLeastForm, TheListViewOpensTheCafeForEitherCodeAndClosesOnExit) {
    Kick(UIFriendlistControl::MODE::VIEW_AND_ADD);
    Step(3);
    ASSERT_TRUE(list->m_panel->activeSelf());
    for (const char* b : {UIFriendlistControl::BUTTON_SHOWCODE, UIFriendlistControl::BUTTON_ADDFRIEND,
                          UIFriendlistControl::BUTTON_EXIT, UIFriendlistControl::SCROLLVIEW})
        EXPECT_NE(HierarchyUtility::FindGameObject(list->m_panel.get(), b), nullptr) << b;
    // The own code: the tip family is reserved and the cafe opens in SHOW_CODE; the low
    // closeness gives its message and the cafe closes back to the list.
    Press(list->m_panel.get(), UIFriendlistControl::BUTTON_SHOWCODE);
    Step(2);
    EXPECT_EQ(tips->m_mode, TipsControl::MODE::friend_showcode);
    EXPECT_EQ(cafe->m_mode, UICafeControl::MODE::SHOW_CODE);
    for (int i = 0; i < 30 && !MsgShown(); ++i) Step();
    Step(3);
    CloseMsg();
    for (int i = 0; i < 30 && list->GetStateName() != "S_VIEW"; ++i) Step();
    EXPECT_EQ(list->GetStateName(), "S_VIEW");
    EXPECT_EQ(cafe->m_mode, UICafeControl::MODE::none);
    // A partner's code: GET_CODE; the cafe's cancel brings the list back.
    Press(list->m_panel.get(), UIFriendlistControl::BUTTON_ADDFRIEND);
    Step(2);
    EXPECT_EQ(cafe->m_mode, UICafeControl::MODE::GET_CODE);
    for (int i = 0; i < 30 && cafe->GetStateName() != "S_SHOW_SELECT1"; ++i) Step();
    Step();
    Send(cafe, "Button_Cancel");
    for (int i = 0; i < 30 && list->GetStateName() != "S_VIEW"; ++i) Step();
    EXPECT_EQ(answers, 0);
    Press(list->m_panel.get(), UIFriendlistControl::BUTTON_EXIT);
    Step(3);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(list->m_panel->activeSelf());
}
