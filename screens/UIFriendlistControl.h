#pragma once
// The friend list. Least form until the screen's own feature comes (UIKickAnswerScreen): the
// partner choice answers at once with a set row; the list view waits on its panel for
// "Button_ShowCode" (the cafe shows the player's code), "Button_AddFriend" (the cafe reads a
// partner's code) or "Button_Exit" (closes).
//
//   list->m_mode = UIFriendlistControl::MODE::SELECT_SPOUSE;
//   list->m_official_hamster = partner;            // row 0
//   list->m_kickcb = [this](const std::string&) { ... m_selected_index, m_canceled ... };
#include <string>
#include <vector>

#include "data/FriendList.h"
#include "framework/UIWindowMachine.h"
#include "session/UIKickAnswerScreen.h"

class UIFriendlistControl : public UIKickAnswerScreen {
    HAM_WINDOW(UIFriendlistControl)
public:
    enum class MODE { VIEW_AND_ADD = 1, SELECT_SPOUSE = 2 };
    static constexpr const char* BUTTON_SHOWCODE = "Button_ShowCode";
    static constexpr const char* BUTTON_ADDFRIEND = "Button_AddFriend";
    static constexpr const char* BUTTON_EXIT = "Button_Exit";
    static constexpr const char* SCROLLVIEW = "ScrollView_FriendList";

    // Set by the opener before the kick.
    MODE m_mode = MODE::VIEW_AND_ADD;
    // The partner choice: row 0 is the official partner, rows 1 and up the friends in order.
    FriendList::Item m_official_hamster;
    // Rows shown as already met.
    std::vector<int> m_done_list;
    // The visit's fee is paid already.
    bool m_paid_coin = false;
    // Results: the chosen row, and whether the player left the list.
    int m_selected_index = 0;
    bool m_canceled = false;
    // The row the least form chooses.
    int m_answer_row = 0;

    void S_TUTO(bool bFirst);
    void S_SELECT_ANSWER(bool bFirst);
    void S_VIEW(bool bFirst);
    void S_OPEN_CAFE(bool bFirst);

protected:
    void OnKick() override;

private:
    // The list view's buttons and scroll view on the stand-in panel, made once.
    void BuildListView();
    engine::Node* AddButton(engine::Node* parent, const std::string& name, const std::string& caption, float y);
    State Answer() {
        return MakeStateRef(static_cast<UIKickAnswerScreen*>(this), &UIKickAnswerScreen::S_ANSWER, "S_ANSWER");
    }

    bool m_tutoDone = false;
    bool m_cafeDone = false;
    bool m_coverLifted = false;
    int m_cafe_mode = 0;
};
