#pragma once
// The friend list: the registered partners of the raised animal type (G::friend_list), with breed,
// sex and registration date. From the home menu (VIEW_AND_ADD) the player protects entries with
// the lock, shows the own exchange code or registers a partner's (both through the cafe screen,
// which this screen opens and waits for); in a cafe visit (SELECT_SPOUSE) the cafe's official
// partner stands first and the chosen row goes into the partner record G::spouse_*.
//
// A window of the shared chain (UIWindowMachine) with the template "friendUI". The opener sets
// m_mode (and, for the visit, m_official_hamster, m_done_list, m_paid_coin), then assigns
// m_kickcb; the callback comes once with "Button_Exit" or the chosen row's name, the fade still
// covering: the opener fades in.
//
//   list->m_mode = UIFriendlistControl::MODE::SELECT_SPOUSE;
//   list->m_official_hamster = partner;            // row 0
//   list->m_kickcb = [this](const std::string&) { ... m_selected_index, m_canceled ... };
//
// Index of the branches (files: UIFriendlistControl.cpp creation, rows and VIEW_AND_ADD;
// UIFriendlistControlSelect.cpp SELECT_SPOUSE):
//   creation  S_START > S_INIT > S_CHECK_EXIST (> S_LOAD > S_COPY) > S_SETEVENT > S_0016
//             > S_CREATE_DONE > S_HIDE1 > S_WAIT_KICK
//   opening   S_WAIT_KICK > S_SET_BG > S_CHECK_MODE > S_SHOW | S_CLEAR_CANCELED | S_UNEXPECTED
//   view      S_SHOW > S_CLD_ADDOK > S_FADEIN5 > S_TIPS > S_WAIT_EVENT > S_LOCKBUTTON | S_TIPSRESERVE2
//             > S_SHOW_CODE | S_ADD_FRIEND (> S_Analytics > S_SET_ADD_FLG) > S_SHOW2 > S_WAIT_EVENT
//   view exit S_WAIT_EVENT > S_CHECK_OK > S_APP_NOTICE2 > S_APP_NOTICE > S_FADEOUT > S_INTERSTATIAL
//             | S_SKIPMSG1 > S_FADEOUT4 | S_FADEOUT2; each > S_HIDE_CB
//   select    S_CLEAR_CANCELED > S_SHOW1 > S_FADEIN1 > S_TUTO1 (> S_TUTO) > S_SHOW_SELECT_MSG
//             > S_WAIT_EVENT1 > S_SET_AS_SPOUSE > S_CHECK_SKIN (> S_MSG3 > S_NORMALIZE) > S_FADEIN2
//             (> S_SHOW_SELECT_MSG1) > S_SELECTED > S_FADEOUT1 > S_HIDE_CB
//   select exit S_WAIT_EVENT1 > S_PAID_COIN2 > S_PAID_COIN1 > S_SHOW_PAID | S_SHOW_SELECT_MSG2
//             > S_SET_CANCELED > S_FADEOUT1
//   closing   S_HIDE_CB > S_WAIT_KICK
#include <optional>
#include <string>
#include <vector>

#include "data/FriendList.h"
#include "data/TID.h"
#include "engine/Routine.h"
#include "framework/UIWindowMachine.h"

class UIFriendlistControl : public UIWindowMachine<UIKickInterface> {
    HAM_WINDOW(UIFriendlistControl)
public:
    using Base = UIWindowMachine<UIKickInterface>;

    enum class MODE { none = 0, VIEW_AND_ADD = 1, SELECT_SPOUSE = 2 };

    static constexpr const char* TEMPLATE = "friendUI";
    static constexpr const char* BUTTON_LISTITEM_PREFIX = "button_FriendItem_";
    static constexpr const char* BUTTON_LOCK_PREFIX = "button_locked_";
    static constexpr const char* BUTTON_BLANK_PREFIX = "button_blank_";
    static constexpr const char* ROW_TEMPLATE = "Button_FriendItem";
    static constexpr const char* BLANK_TEMPLATE = "Button_NotFriendItem";
    static constexpr const char* LOCK_BUTTON = "Button_LockChange";
    static constexpr const char* BUTTON_SHOWCODE = "Button_ShowCode";
    static constexpr const char* BUTTON_ADDFRIEND = "Button_AddFriend";
    static constexpr const char* BUTTON_EXIT = "Button_Exit";
    static constexpr const char* SCROLLVIEW = "ScrollView_FriendList";
    static constexpr const char* SPRITE_HAMSTER = "friend_bg";
    static constexpr const char* SPRITE_DJAN = "friend_djan_bg";
    // Sites of the impossible branches.
    static constexpr const char* ERR_LOCK_NO_DIGITS = "{0EF6D0C2-A07B-4698-965F-31F71DAFB609}";
    static constexpr const char* ERR_LOCK_OUTSIDE = "{E4A984FA-8B02-4F66-93B9-F36492ADBF9A}";
    static constexpr const char* ERR_ROW_NEGATIVE = "{8C839802-62B0-42AC-BE19-438C29C72AF8}";
    static constexpr const char* ERR_ROW_OUTSIDE = "{84E0AB9C-55E1-4DA1-9C7E-7A9F41647F26}";
    static constexpr const char* ERR_MODE = "{04EA9447-994B-4980-8D90-E0A999C9C0F2}";
    // The coins a redrawn partner brings, as its message promises.
    static constexpr int NORMALIZE_COINS = 5000;
    // The pause after a choice, before the cover comes.
    static constexpr float SELECTED_PAUSE = 0.7f;
    // Lock image alpha of a protected and of an open entry.
    static constexpr float LOCKED_ALPHA = 1.0f;
    static constexpr float OPEN_ALPHA = 0.1f;

    // ---- Requests, set by the opener before the kick.
    MODE m_mode = MODE::none;
    // SELECT_SPOUSE: the visit's official partner (row 0), the rows already met, the fee taken.
    FriendList::Item m_official_hamster;
    std::vector<int> m_done_list;
    bool m_paid_coin = false;

    // ---- Results.
    // The chosen row: 0 the official partner, n the list entry n - 1.
    int m_selected_index = 0;
    // The list entry of the last chosen row; -1 until one was chosen, kept when row 0 is chosen.
    int m_internal_index = -1;
    // SELECT_SPOUSE: left without choosing.
    bool m_canceled = false;
    // VIEW_AND_ADD: a partner was registered during this opening.
    bool m_add_ok = false;

    // ---- Working fields.
    bool m_b_show_code = false, m_b_add_friend = false;
    bool m_interst_done = false;
    float m_vol = 1.0f;
    engine::Ref<engine::Node> m_button_template;
    engine::Ref<engine::Node> m_button_template_blank;
    engine::Ref<engine::Node> m_button_parent;
    // Raised by the window or request opened in that state.
    bool m_S_APP_NOTICE = false, m_S_MSG3 = false, m_S_SHOW_SELECT_MSG = false, m_S_SHOW_SELECT_MSG2 = false,
         m_S_TIPS = false, m_S_TUTO = false;
    // Answers of the two-button windows: true for YES; empty until answered.
    std::optional<bool> m_S_SHOW_PAID, m_S_SHOW_SELECT_MSG1;
    // Engine time after which the pause of a choice is over.
    float m_S_SELECTED = 0.0f;

    // The first run of digits in the name as a number; none without digits (or past int's range).
    static std::optional<int> FirstNumber(const std::string& name);
    // The partner caption of the confirmation: sex mark, breed, line break, name.
    static std::string PartnerCaption();
    // A line of the engine's log (the sites of ignored presses).
    static void LogLine(const std::string& line);

    // Builds the rows of the mode over G::friend_list (removing the last build's first).
    void show_work();
    // The lock press of the event's name: inverts and saves that entry; ignores what names none.
    void lock_toggle(const std::string& name);
    // The row press of the event's name: the partner record from that row; false when ignored.
    bool set_as_spouse(const std::string& name);
    // Redraws the partner of the other animal type, saves the list, adds the coins.
    void normalize();

    // Creation.
    void S_SETEVENT(bool) override;
    void S_0016(bool);
    // Opening.
    void S_SET_BG(bool);
    void S_CHECK_MODE(bool);
    void S_UNEXPECTED(bool);
    // VIEW_AND_ADD.
    void S_SHOW(bool) override;
    void S_CLD_ADDOK(bool);
    void S_FADEIN5(bool);
    void S_TIPS(bool);
    void S_WAIT_EVENT(bool) override;
    void S_LOCKBUTTON(bool);
    void S_TIPSRESERVE2(bool);
    void S_SHOW_CODE(bool);
    void S_ADD_FRIEND(bool);
    void S_Analytics(bool);
    void S_SET_ADD_FLG(bool);
    void S_SHOW2(bool);
    void S_CHECK_OK(bool);
    void S_APP_NOTICE2(bool);
    void S_APP_NOTICE(bool);
    void S_FADEOUT(bool);
    void S_INTERSTATIAL(bool);
    void S_SKIPMSG1(bool);
    void S_FADEOUT2(bool);
    void S_FADEOUT4(bool);
    // SELECT_SPOUSE.
    void S_CLEAR_CANCELED(bool);
    void S_SHOW1(bool);
    void S_FADEIN1(bool);
    void S_TUTO1(bool);
    void S_TUTO(bool);
    void S_SHOW_SELECT_MSG(bool);
    void S_WAIT_EVENT1(bool);
    void S_SET_AS_SPOUSE(bool);
    void S_CHECK_SKIN(bool);
    void S_MSG3(bool);
    void S_NORMALIZE(bool);
    void S_FADEIN2(bool);
    void S_SHOW_SELECT_MSG1(bool);
    void S_SELECTED(bool);
    void S_PAID_COIN2(bool);
    void S_PAID_COIN1(bool);
    void S_SHOW_PAID(bool);
    void S_SHOW_SELECT_MSG2(bool);
    void S_SET_CANCELED(bool);
    void S_FADEOUT1(bool);
    // Closing.
    void S_HIDE_CB(bool) override;

protected:
    const char* TemplateName() const override { return TEMPLATE; }
    State AfterKick() override { return ST(S_SET_BG); }

private:
    // The cafe run of the mode on the global routine host: sets the mode, kicks, waits for the
    // call, then raises the flag.
    static engine::Routine CafeRun(engine::Ref<UIFriendlistControl> self, int mode, bool UIFriendlistControl::*done);
    void StartCafeRun(int mode, bool UIFriendlistControl::*done);
    // The host of this screen's routines: the hub's, else the screen host.
    engine::Component* RoutineHost();
    std::function<void(bool)> AnswerYes(std::optional<bool> UIFriendlistControl::*field);
    void ShowMessage(const std::string& text, bool UIFriendlistControl::*flag);
    // The event this frame exposes to the screen, kept in m_evt; false when none.
    bool TakeEvent();
    std::string EventName() const { return m_evt ? m_evt->name : std::string(); }
    // Fades in or out on the first call; true once done.
    static bool FadeInDone(bool bFirst);
    static bool FadeOutDone(bool bFirst);

    // The rows of one build.
    void FindTemplates();
    void AddRow(const FriendList::Item& item, int n, bool official, bool inactive);
    void AddBlankRow(int k);
    static void SetLockAlpha(engine::Node* lockButton, bool locked);
    static void MakeInactive(engine::Node* row);
    // True while the node is inside a row template (wired as the rows are made).
    bool InsideRowTemplate(const engine::Node* n) const;
    bool RowInactive(int n) const;
    void WireRow(engine::Node* row);

    bool m_templates_found = false;
    // The panel's captions and the two code buttons, kept on the first build.
    std::vector<std::pair<engine::Ref<engine::Node>, TID>> m_captions;
    std::vector<engine::Ref<engine::Node>> m_code_buttons;
    // The rows are cloned from copies of the two templates kept on a hidden holder at the root.
    engine::Node* RowSource(engine::Ref<engine::Node>& copy, engine::Node* tmpl);
    engine::Ref<engine::Node> m_row_sources, m_row_source, m_blank_source;
};
