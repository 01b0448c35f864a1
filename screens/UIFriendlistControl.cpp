#include "screens/UIFriendlistControl.h"

#include "data/TP.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "family/UICafeControl.h"
#include "framework/Debug.h"
#include "framework/FlagRaiser.h"
#include "model/G.h"
#include "session/TipsControl.h"
#include "tutorial/TutoAdvControl.h"
#include "util/HierarchyUtility.h"

HAM_REGISTER_MACHINE(UIFriendlistControl);

namespace {

UICafeControl* Cafe() {
    return dynamic_cast<UICafeControl*>(MainEventMachine::GetStateManager(UICafeControl::ClassName));
}

}  // namespace

engine::Node* UIFriendlistControl::AddButton(engine::Node* parent, const std::string& name, const std::string& caption,
                                             float y) {
    engine::Node* b = engine::Node::Create(name, parent);
    b->SetLayer(parent->layer());
    auto* r = b->AddComponent<engine::RectTransform>();
    r->sizeDelta = engine::Vec2(360.0f, 90.0f);
    r->anchoredPosition = engine::Vec2(0.0f, y);
    auto* image = b->AddComponent<engine::Image>();
    image->SetSprite(name == BUTTON_EXIT ? "btn_negative" : "btn_positive");
    image->type = engine::Image::Type::Sliced;
    b->AddComponent<engine::Button>();
    engine::Node* t = engine::Node::Create("Text", b);
    t->SetLayer(parent->layer());
    auto* tr = t->AddComponent<engine::RectTransform>();
    tr->anchorMin = engine::Vec2(0.0f, 0.0f);
    tr->anchorMax = engine::Vec2(1.0f, 1.0f);
    tr->sizeDelta = engine::Vec2(0.0f, 0.0f);
    auto* text = t->AddComponent<engine::Text>();
    text->text = caption;
    text->fontSize = 32;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = engine::Vec4(1.0f, 1.0f, 1.0f, 1.0f);
    text->raycastTarget = false;
    return b;
}

void UIFriendlistControl::BuildListView() {
    engine::Node* panel = m_panel.get();
    if (!panel || HierarchyUtility::FindGameObject(panel, BUTTON_EXIT)) return;
    engine::Node* scroll = engine::Node::Create(SCROLLVIEW, panel);
    scroll->SetLayer(panel->layer());
    auto* sr = scroll->AddComponent<engine::RectTransform>();
    sr->sizeDelta = engine::Vec2(600.0f, 40.0f);
    sr->anchoredPosition = engine::Vec2(0.0f, 200.0f);
    engine::Node* caption = engine::Node::Create("Text_Friends", scroll);
    caption->SetLayer(panel->layer());
    caption->AddComponent<engine::RectTransform>()->sizeDelta = engine::Vec2(600.0f, 40.0f);
    auto* text = caption->AddComponent<engine::Text>();
    text->text = TP::Get(TID::fl_title);
    text->fontSize = 32;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = engine::Vec4(0.29f, 0.2f, 0.13f, 1.0f);
    text->raycastTarget = false;
    AddButton(panel, BUTTON_SHOWCODE, TP::Get(TID::fl_show_code), -180.0f);
    AddButton(panel, BUTTON_ADDFRIEND, TP::Get(TID::fl_add_friend), -290.0f);
    AddButton(panel, BUTTON_EXIT, TP::Get(TID::g_cancel), -400.0f);
    UIWindowParts::SetEvent(panel, this, "Exit");
}

void UIFriendlistControl::OnKick() {
    // The least form's own roads replace the base's answer at the next step.
    if (m_mode == MODE::SELECT_SPOUSE) {
        UICafeControl* cafe = Cafe();
        SetNextState(cafe && cafe->m_bTuto ? ST(S_TUTO) : ST(S_SELECT_ANSWER));
        return;
    }
    BuildListView();
    m_coverLifted = false;
    SetNextState(ST(S_VIEW));
}

void UIFriendlistControl::S_TUTO(bool bFirst) {
    if (bFirst) {
        m_tutoDone = false;
        G::tutoadv_mode = TutoAdvMode::GO_FRIEND_LIST;
        if (TutoAdvControl* t = TutoAdvControl::V)
            t->m_reqcb = RaiseFlag(this, &UIFriendlistControl::m_tutoDone);
        else
            m_tutoDone = true;
    }
    if (!m_tutoDone) return;  // the guide speaks
    GoNextFrame(ST(S_SELECT_ANSWER));
}

void UIFriendlistControl::S_SELECT_ANSWER(bool) {
    if (m_hold) return;  // a test holds the answer
    const std::vector<FriendList::Item> friends = G::friend_list.value_or(std::vector<FriendList::Item>{});
    const int row = m_answer_row >= 0 && m_answer_row <= static_cast<int>(friends.size()) ? m_answer_row : 0;
    const FriendList::Item& chosen = row == 0 ? m_official_hamster : friends[static_cast<size_t>(row - 1)];
    G::spouse_type = chosen.type;
    G::spouse_sex = chosen.sex;
    G::spouse_date = chosen.date;
    G::spouse_skin = chosen.skin;
    G::spouse_name = chosen.name;
    m_selected_index = row;
    m_canceled = false;
    GoNow(Answer());
}

void UIFriendlistControl::S_VIEW(bool bFirst) {
    if (bFirst && m_panel) m_panel->SetActive(true);
    if (m_hold) return;  // a test holds the list
    if (!m_coverLifted) {
        // The list is the player's screen now: the main flow's cover goes, as the finished
        // list's does when it has built its rows.
        m_coverLifted = true;
        LiftCoverUnlessTearingDown();
    }
    MainStateEvent* e = UIUtil::GetStateEvent(this);
    if (!e) return;  // waits for a button
    Debug::Log(e->name);
    if (e->name == BUTTON_SHOWCODE) {
        if (TipsControl* t = TipsControl::V) t->m_mode = TipsControl::MODE::friend_showcode;
        m_cafe_mode = static_cast<int>(UICafeControl::MODE::SHOW_CODE);
        GoNextFrame(ST(S_OPEN_CAFE));
    } else if (e->name == BUTTON_ADDFRIEND) {
        m_cafe_mode = static_cast<int>(UICafeControl::MODE::GET_CODE);
        GoNextFrame(ST(S_OPEN_CAFE));
    } else if (e->name == BUTTON_EXIT) {
        if (m_panel) m_panel->SetActive(false);
        GoNextFrame(Answer());
    }
}

void UIFriendlistControl::S_OPEN_CAFE(bool bFirst) {
    if (bFirst) {
        m_cafeDone = false;
        UICafeControl* cafe = Cafe();
        if (!cafe) {
            m_cafeDone = true;
        } else {
            cafe->m_mode = static_cast<UICafeControl::MODE>(m_cafe_mode);
            cafe->m_kickcb = RaiseFlag(this, &UIFriendlistControl::m_cafeDone);
        }
    }
    if (!m_cafeDone) return;  // the cafe screen is open
    // The list's own feature reads the cafe's results (m_code_shared, m_ok_getcode) here.
    GoNextFrame(ST(S_VIEW));
}
