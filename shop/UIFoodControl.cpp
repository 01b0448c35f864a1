/*
 * Runs the item shop screen as a chain of states, from building the panel to charging for an item
 * and applying its effect. The panel is set up once, then the machine rests in S_WAIT_KICK until
 * m_kickcb is assigned. While open, S_WAIT_EVENT and S_CHECKKEY send button presses on to a tab,
 * the detail dialog or the exit. m_itemId carries the dialog's outcome: none returns to the list,
 * another id goes on to the feeding states. Both the exit and the follow-up of a purchase close
 * through S_ADBANNEROFF, which leads to the callback and back to the rest state.
 */
#include "shop/UIFoodControl.h"

#include <utility>

#include "behaviour/Move_CMD.h"
#include "data/TID.h"
#include "data/TP.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/Fade.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UILoading.h"
#include "framework/UIUtil.h"
#include "framework/UIWindowMachine.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/LogicCalcControl.h"
#include "model/LogicItemUtil.h"
#include "model/LogicUtil.h"
#include "model/PP.h"
#include "model/PPList.h"
#include "model/PlayerPrefsUtil.h"
#include "screens/UIChildDaysWinControl.h"
#include "services/AdBannerUtil.h"
#include "services/FirebaseAnalytics.h"
#include "services/LocalPushApp.h"
#include "session/MessageControl.h"
#include "session/TipsControl.h"
#include "util/EnumUtil.h"
#include "util/HierarchyUtility.h"
#include "util/UGuiUtil.h"

HAM_REGISTER_MACHINE(UIFoodControl);

namespace {

// The fixed texts, written on every opening.
struct FixedText {
    const char* node;
    TID text;
};
// Pairs a node name with its text; a new fixed label needs only a row here.
constexpr FixedText kFixedTexts[] = {
    {"Text_FoodShopTitle", TID::fs_shoptitle}, {"Text_Food", TID::fs_food},
    {"Text_Water", TID::fs_water},             {"Text_Oyatu", TID::fs_oyatu},
    {"Text_Drug", TID::fs_drug},               {"Text_FoodEffect", TID::fs_item_effect},
    {"Text_FoodHave", TID::fs_item_have},      {"Text_UseItem", TID::fs_item_use},
    {"Text_DetailsItem", TID::fs_item_details}, {"Text_BuyItem", TID::as_item_buy},
    {"Text_Price", TID::as_item_price},        {"Text_QuitItem", TID::g_quit},
    {"Text_Exit", TID::g_return},
};

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

}  // namespace

UIFoodControl::~UIFoodControl() = default;

// Gives the queue's current event, or null when there is no queue, no event or one of another
// type. It only reads CUR and does not take the event off the queue.
std::shared_ptr<MainStateEvent> UIFoodControl::TakeEvent() {
    EventManager* q = GetEventManager();
    if (!q || !q->CUR) return nullptr;
    return std::dynamic_pointer_cast<MainStateEvent>(q->CUR);
}

// Null both when there is no panel and when the panel has no such node, so callers test only the
// result.
engine::Node* UIFoodControl::Find(const std::string& name) const {
    engine::Node* panel = m_panel.get();
    return panel ? HierarchyUtility::FindGameObject(panel, name) : nullptr;
}

void UIFoodControl::ShowNode(const std::string& name, bool b) const {
    if (engine::Node* n = Find(name)) n->SetActive(b);
}

// The tests run in order and the first match decides: "Button_QuitItem" gets the cancel sound
// because "Quit" is looked for before the item pattern. Nodes without a Button are passed over.
void UIFoodControl::WireButton(engine::Node* node) {
    auto* b = node ? node->GetComponent<engine::Button>() : nullptr;
    if (!b) return;
    const std::string& name = node->name();
    if (Contains(name, "Exit") || Contains(name, "Quit"))
        UGuiUtil::SetEvent(b, this, SoundManager::SE_KIND::CANCEL);
    else if (Contains(name, ITEM_PATTERN))
        UGuiUtil::SetEventDefault(b, this, SoundManager::SE_KIND::ENTER_S);
    else
        UGuiUtil::SetEvent(b, this, SoundManager::SE_KIND::ENTER_S);
}

// Runs on opening and on the cancelled route; a purchase goes from S_SAVE straight to closing the
// dialog without it.
void UIFoodControl::UpdateCounters() {
    UIUtil::FindAndSetText(m_panel.get(), "Text_ticketnum", std::to_string(G::pp()->ticket()));
    UIUtil::FindAndSetText(m_panel.get(), "Text_coinnum", std::to_string(G::pp()->coin()));
}

void UIFoodControl::SetFixedTexts() {
    engine::Node* panel = m_panel.get();
    if (!panel) return;
    for (const FixedText& f : kFixedTexts) {
        const std::string text = TP::Get(f.text);
        // Goes through the whole panel instead of stopping at the first hit, so several nodes may
        // share one name and all get the text.
        for (engine::Text* t : panel->GetComponentsInChildren<engine::Text>(true))
            if (t->node()->name() == f.node) t->text = text;
    }
}

// --- Creation.

void UIFoodControl::S_START(bool) { GoNow(ST(S_INIT)); }

void UIFoodControl::S_INIT(bool) {
    // Drops a callback assigned before this state; one assigned later in the creation is kept and
    // opens the screen as soon as S_WAIT_KICK is reached.
    m_kickcb = nullptr;
    GoNow(ST(S_CHECK_EXIST));
}

void UIFoodControl::S_CHECK_EXIST(bool) {
    // A panel that already exists is used again, which skips the loading and copying states.
    m_panel = engine::Ref<engine::Node>(UIUtil::checkUIPanel(TEMPLATE_NAME));
    GoNow(m_panel ? ST(S_SETEVENT) : ST(S_LOAD));
}

void UIFoodControl::S_LOAD(bool) {
    // The template is parked on the host because S_COPY runs as a separate state and fetches it
    // from there.
    if (UICmnEventMachine* host = UIWindowParts::Host(*this))
        host->m_template = engine::Ref<engine::Canvas>(UIWindowParts::LoadTemplate(TEMPLATE_NAME));
    GoNextFrame(ST(S_COPY));
}

void UIFoodControl::S_COPY(bool) {
    UICmnEventMachine* host = UIWindowParts::Host(*this);
    engine::Canvas* tmpl = host ? host->m_template.get() : nullptr;
    m_panel = engine::Ref<engine::Node>(UIWindowParts::CopyPanel(tmpl, host ? host->m_canvas() : nullptr, TEMPLATE_NAME));
    GoNextFrame(ST(S_SETEVENT));
}

void UIFoodControl::S_SETEVENT(bool) {
    if (engine::Node* panel = m_panel.get()) {
        // The list pattern is wired when it is cloned: a wired pattern would post twice from each clone.
        for (engine::Button* b : panel->GetComponentsInChildren<engine::Button>(true))
            if (b->node()->name() != ITEM_PATTERN) WireButton(b->node());
    }
    UIWindowParts::ListPanel(m_panel.get());
    GoNow(ST(S_BANNERSPACE));
}

void UIFoodControl::S_BANNERSPACE(bool) {
    if (engine::Node* top = Find("Image_FoodShopSafeTop")) UIUtil::SetupBannerSpaceTop(top);
    GoNextFrame(ST(S_CREATE_DONE));
}

void UIFoodControl::S_CREATE_DONE(bool) {
    // The creator is told before S_HIDE1 hides the panel, so the panel may still be active when
    // this callback runs.
    if (UICmnEventMachine* host = UIWindowParts::Host(*this); host && host->m_create_done_cb) host->m_create_done_cb();
    GoNextFrame(ST(S_HIDE1));
}

void UIFoodControl::S_HIDE1(bool) {
    if (engine::Node* p = m_panel.get()) p->SetActive(false);
    GoNextFrame(ST(S_WAIT_KICK));
}

// --- Opening.

void UIFoodControl::S_WAIT_KICK(bool) {
    // The callback is both the request to open and the notice of closing. S_HIDE_CB1 empties it,
    // otherwise the screen would open again by itself.
    if (!m_kickcb) return;  // nothing to do yet
    GoNow(ST(S_MOVE_CMD_PAUSE));
}

void UIFoodControl::S_MOVE_CMD_PAUSE(bool bFirst) {
    if (bFirst) {
        // Cleared before the call, so that an answer given during the call itself is not wiped.
        // The callback holds a Ref and tests it, because the answer may come after this machine is
        // gone.
        m_bS_MOVE_CMD_PAUSE = false;
        if (Move_CMD::V)
            Move_CMD::V->PauseAndResume([ref = engine::Ref<UIFoodControl>(this)](bool) {
                if (UIFoodControl* self = ref.get()) self->m_bS_MOVE_CMD_PAUSE = true;
            });
        else
            m_bS_MOVE_CMD_PAUSE = true;  // no script runner: nothing to pause
    }
    if (!m_bS_MOVE_CMD_PAUSE) return;
    GoNextFrame(ST(S_TARGET_FOOD));
}

void UIFoodControl::S_TARGET_FOOD(bool) {
    // Has to come before S_SETUPITEMS1, which builds the list for the opening.
    initFoodAll();
    UIUtil::HomeTopOnlyShow(true);
    GoNextFrame(ST(S_SETUPITEMS1));
}

void UIFoodControl::S_SETUPITEMS1(bool) {
    // The list is filled before the panel is switched on, so the entries of the last visit do not
    // show.
    setup_items();
    if (engine::Node* p = m_panel.get()) p->SetActive(true);
    GoNextFrame(ST(S_UPDATE_COINTICKETNUM));
}

void UIFoodControl::S_UPDATE_COINTICKETNUM(bool) {
    UpdateCounters();
    GoNextFrame(ST(S_SETTEXT));
}

void UIFoodControl::S_SETTEXT(bool) {
    SetFixedTexts();
    GoNextFrame(ST(S_FADEIN3));
}

void UIFoodControl::S_FADEIN3(bool) {
    // The half second starts here but is checked in S_FADEIN7, so scrolling and the banner request
    // happen within it, behind the loading display.
    m_wait_banner = TimeUtil::WaitTime(0.5);
    Fade::FadeIn();
    if (UILoading::V) UILoading::V->Show(true);
    GoNextFrame(ST(S_SCROLL_SOME));
}

void UIFoodControl::S_SCROLL_SOME(bool) {
    set_scroll_some();
    GoNextFrame(ST(S_ADBUNNERON2));
}

void UIFoodControl::S_ADBUNNERON2(bool) {
    AdBannerUtil::ShowBanner(true);
    GoNextFrame(ST(S_FADEIN7));
}

void UIFoodControl::S_FADEIN7(bool) {
    if (!m_wait_banner.IsDone()) return;  // nothing to do yet
    if (UILoading::V) UILoading::V->Show(false);
    GoNextFrame(ST(S_SHOWTIPS));
}

void UIFoodControl::S_SHOWTIPS(bool bFirst) {
    if (bFirst) {
        // Presses are not read until the tips control has answered; without one the flag is set at
        // once, so the chain cannot stall here.
        m_S_SHOWTIPS = false;
        if (TipsControl::V)
            TipsControl::V->m_reqcb = [ref = engine::Ref<UIFoodControl>(this)] {
                if (UIFoodControl* self = ref.get()) self->m_S_SHOWTIPS = true;
            };
        else
            m_S_SHOWTIPS = true;
    }
    if (!m_S_SHOWTIPS) return;
    GoNextFrame(ST(S_SHOW_MSG_ON));
}

void UIFoodControl::S_SHOW_MSG_ON(bool) {
    // Tab changes come back through this state too, so messages are switched on again before each
    // return to waiting from there.
    G::set_msg_onoff(true);
    GoNextFrame(ST(S_WAIT_EVENT));
}

void UIFoodControl::S_WAIT_EVENT(bool bFirst) {
    if (bFirst) m_evt.reset();
    // Kept in a member because S_CHECKKEY reads the name from it.
    m_evt = TakeEvent();
    if (!m_evt) return;  // nothing to do yet
    GoNow(ST(S_CHECKKEY));
}

// Gives no state for a name that is not a tab, which lets S_CHECKKEY fall back to waiting.
std::optional<UIFoodControl::State> UIFoodControl::TabState(const std::string& name) {
    if (name == "Button_Food") return ST(S_SET_FOOD);
    if (name == "Button_Water") return ST(S_SET_WATER);
    if (name == "Button_Oyatu") return ST(S_SET_OYATSU);
    if (name == "Button_Drug") return ST(S_SET_DRUG);
    return std::nullopt;
}

void UIFoodControl::S_CHECKKEY(bool) {
    const std::string name = m_evt ? m_evt->name : std::string();
    // The search at position 0 matches only names that begin with the prefix, not those that
    // contain it further on.
    const std::string prefix = ITEM_PREFIX;
    if (name == "Button_Exit") {
        GoNextFrame(ST(S_FADEIN4));
    } else if (name.rfind(prefix, 0) == 0) {
        // The rest of the name is the item's key, used for the lookup in itemdataDic and for
        // price, effect and analytics.
        selectedItemName = name.substr(prefix.size());
        GoNextFrame(ST(S_SELECT_DETAIL));
    } else if (const auto tab = TabState(name)) {
        GoNextFrame(*tab);
    } else {
        // A press that means nothing here is dropped, and the machine waits for the next one.
        GoNextFrame(ST(S_WAIT_EVENT));
    }
}

// --- Tabs.

void UIFoodControl::SetTab(FOODTAG tab) {
    // The mark is taken off before m_target changes and put on after it. set_selectimage gets no
    // tab as an argument, so swapping these lines would clear the mark for the new tab instead of
    // the old one.
    set_selectimage(false);
    m_target = tab;
    set_selectimage(true);
    GoNextFrame(ST(S_SETMOVEVEC));
}

void UIFoodControl::S_SET_FOOD(bool) { SetTab(FOODTAG::FOOD); }
void UIFoodControl::S_SET_WATER(bool) { SetTab(FOODTAG::WATER); }
void UIFoodControl::S_SET_OYATSU(bool) { SetTab(FOODTAG::OYATU); }
void UIFoodControl::S_SET_DRUG(bool) { SetTab(FOODTAG::DRUG); }
void UIFoodControl::S_SETMOVEVEC(bool) { GoNextFrame(ST(S_SETUPITEMS)); }

void UIFoodControl::S_SETUPITEMS(bool) {
    setup_items();
    GoNow(ST(S_WAIT));
}

// Lets a frame pass between rebuilding the list and scrolling it.
void UIFoodControl::S_WAIT(bool) { GoNextFrame(ST(S_SCROLL_SOME1)); }

void UIFoodControl::S_SCROLL_SOME1(bool) {
    set_scroll_some();
    GoNextFrame(ST(S_SHOW_MSG_ON));
}

// --- Detail dialog and purchase.

void UIFoodControl::S_SELECT_DETAIL(bool bFirst) {
    if (bFirst) {
        initDetailItems();
        // Quit leaves this false, so only Buy or Use can lead to the purchase checks.
        isDetailBuySelected = false;
        m_evt.reset();
        ShowNode(DETAIL_DIALOG, true);
        return;  // the press that opened the dialog is this frame's event
    }
    m_evt = TakeEvent();
    if (!m_evt) return;
    // Buy and Use share one route; whether coins are taken is decided later by the item's price
    // group.
    if (m_evt->name == "Button_BuyItem" || m_evt->name == "Button_UseItem") {
        isDetailBuySelected = true;
        GoNextFrame(ST(S_DETAIL_SELECTED));
    } else if (m_evt->name == "Button_QuitItem") {
        GoNextFrame(ST(S_DETAIL_SELECTED));
    }
}

void UIFoodControl::S_DETAIL_SELECTED(bool) {
    GoNextFrame(isDetailBuySelected ? ST(S_NEED_WARNING) : ST(S_RESET_ITEMID));
}

void UIFoodControl::S_NEED_WARNING(bool) {
    // At most one of the two warnings is shown, and the first has precedence. Accepting the first
    // still leads to the time check, while accepting the second goes directly to S_IS_INPURCHASE.
    if (check_need_warning(selectedItemName))
        GoNextFrame(ST(S_DISP_WARNING));
    else if (check_otonaninaru_warning(selectedItemName))
        GoNextFrame(ST(S_DISP_WARNING2));
    else
        GoNextFrame(ST(S_CHECK_EFFECTTIME));
}

void UIFoodControl::S_DISP_WARNING(bool bFirst) {
    if (bFirst) {
        // Empty means that the window is still open; true or false is the player's answer.
        // S_OK_TO_OVERWRITE2 uses the same member.
        m_show_ow_ret.reset();
        // Whatever is not FOOD gets the water text, so a further type that needs this warning
        // would need its own case.
        const TID text = LogicUtil::check_type(selectedItemName) == ItemType::FOOD ? TID::as_warning_food : TID::as_warning_water;
        const std::vector<UIUtil::TEXTDATA> td = {{TP::Get(text, {get_product_name(selectedItemName)}), 0, engine::Vec4(0.0f)}};
        UIUtil::ShowWarnwin(td, [ref = engine::Ref<UIFoodControl>(this)](bool yes) {
            if (UIFoodControl* self = ref.get()) self->m_show_ow_ret = yes;
        });
    }
    if (!m_show_ow_ret) return;  // nothing to do yet
    GoNextFrame(*m_show_ow_ret ? ST(S_CHECK_EFFECTTIME) : ST(S_RESET_ITEMID));
}

void UIFoodControl::S_DISP_WARNING2(bool bFirst) {
    if (bFirst) {
        m_S_DISP_WARNING2.reset();
        UIUtil::Show2btnwin2(TP::Get(std::string("as_warning_nosubcage")), TP::Get(TID::g_no), TP::Get(TID::g_yes),
                             [ref = engine::Ref<UIFoodControl>(this)](bool no) {
                                 // The window reports true for its first button, which is No here,
                                 // so the value is turned round: No gives true, is stored as false
                                 // and cancels.
                                 if (UIFoodControl* self = ref.get()) self->m_S_DISP_WARNING2 = !no;
                             });
    }
    if (!m_S_DISP_WARNING2) return;  // nothing to do yet
    GoNextFrame(*m_S_DISP_WARNING2 ? ST(S_IS_INPURCHASE) : ST(S_RESET_ITEMID));
}

void UIFoodControl::S_CHECK_EFFECTTIME(bool) {
    m_time_left = get_item_left(selectedItemName);
    // A time left equal to the limit already asks; only a smaller one passes without the question.
    GoNextFrame(m_time_left < TIMELEFT_WARNING_HOURS ? ST(S_IS_INPURCHASE) : ST(S_OK_TO_OVERWRITE2));
}

void UIFoodControl::S_OK_TO_OVERWRITE2(bool bFirst) {
    if (bFirst) {
        // Without this reset, a yes given in S_DISP_WARNING would still be stored and would answer
        // this question before the player could.
        m_show_ow_ret.reset();
        const std::vector<UIUtil::TEXTDATA> td = {
            {TP::Get(TID::as_warning_timeleft, {std::to_string(m_time_left)}), 0, engine::Vec4(0.0f)}};
        UIUtil::ShowWarnwin(td, [ref = engine::Ref<UIFoodControl>(this)](bool yes) {
            if (UIFoodControl* self = ref.get()) self->m_show_ow_ret = yes;
        });
    }
    if (!m_show_ow_ret) return;  // nothing to do yet
    GoNextFrame(*m_show_ow_ret ? ST(S_IS_INPURCHASE) : ST(S_RESET_ITEMID));
}

void UIFoodControl::S_IS_INPURCHASE(bool) {
    const auto row = itemdataDic.find(selectedItemName);
    // The record may have changed while a window was open: the use rules decide once more.
    if (row == itemdataDic.end() || !is_buyable_item(row->second)) {
        // Nothing has been charged or applied yet, so leaving here is a plain cancel.
        GoNextFrame(ST(S_RESET_ITEMID));
        return;
    }
    // Only the coin group is charged on this screen; other groups go straight to the effect.
    GoNextFrame(row->second.price_group == GAD::PGroup::coin ? ST(S_BUY_USING_COIN) : ST(S_ADD_EFFECT));
}

void UIFoodControl::S_BUY_USING_COIN(bool) {
    PP& pp = *G::pp();
    // With 500 coins and a price of 120, 380 remain. The change is in memory until S_SAVE, so the
    // charge and the effect are written by the same save.
    pp.set_coin(pp.coin() - LogicUtil::get_price(selectedItemName));
    GoNow(ST(S_ADD_EFFECT));
}

void UIFoodControl::S_ADD_EFFECT(bool) {
    LogicUtil::add_effect(selectedItemName);
    GoNow(ST(S_SET_ITEMID2));
}

void UIFoodControl::S_SET_ITEMID2(bool) {
    // An id other than none marks the purchase as done for S_EAT_OR_CANCEL.
    m_itemId = LogicUtil::get_item_id(selectedItemName);
    GoNow(ST(S_ANALYTICS));
}

void UIFoodControl::S_ANALYTICS(bool) {
    FirebaseAnalytics::CustomEvent("buy_" + selectedItemName);
    GoNextFrame(ST(S_SAVE));
}

void UIFoodControl::S_SAVE(bool) {
    // Both time stamps are set before Save so that the written data holds them. The item of the
    // cage behind, if there is one, gets the current game time as well.
    GameTime::UpdateTimeStamp();
    if (const auto behind = PPList::GetBehindCageItem()) behind->LATESTTIMESTAMP = GameTime::now();
    PlayerPrefsUtil::Save();
    GoNow(ST(S_CLOSE_DETAIL_DIALOG));
}

void UIFoodControl::S_RESET_ITEMID(bool) {
    // Quit, a refused warning and a failed last check all end here; clearing the id keeps an
    // earlier purchase from being taken for a new one.
    m_itemId = GAD::ITID::none;
    GoNextFrame(ST(S_UPDATE_COINTICKETNUM1));
}

void UIFoodControl::S_UPDATE_COINTICKETNUM1(bool) {
    UpdateCounters();
    GoNextFrame(ST(S_CLOSE_DETAIL_DIALOG));
}

// Purchase and cancel meet here, and from this point only m_itemId tells them apart.
void UIFoodControl::S_CLOSE_DETAIL_DIALOG(bool) {
    ShowNode(DETAIL_DIALOG, false);
    GoNextFrame(ST(S_EAT_OR_CANCEL));
}

void UIFoodControl::S_EAT_OR_CANCEL(bool) {
    GoNextFrame(m_itemId == GAD::ITID::none ? ST(S_WAIT_EVENT) : ST(S_REC_ID_FOR_MSG));
}

void UIFoodControl::S_REC_ID_FOR_MSG(bool) {
    // The item goes to the text lists and to the message control before the two message timings
    // are raised, so a message chosen for them can refer to it.
    TP::ITEMID = m_itemId;
    if (MessageControl::V) {
        MessageControl::V->set_m_item(m_itemId);
        MessageControl::V->set_m_eaten(true);
        MessageControl::V->set_m_item_time(GameTime::now());
    }
    G::msg_set(MsgCheckTiming::purchased);
    G::msg_set(MsgCheckTiming::give_food);
    GoNextFrame(ST(S_AFFECT_PARAM));
}

void UIFoodControl::S_AFFECT_PARAM(bool) {
    LogicItemUtil::calc_update(true);
    GoNextFrame(ST(S_SET_LOCALPUSH));
}

void UIFoodControl::S_SET_LOCALPUSH(bool) {
    LocalPushApp::SetPush(false);
    GoNextFrame(ST(S_Analytics));
}

// Its name differs from S_ANALYTICS only in case, and both run for a purchase: that one sends the
// "buy_" event before the save, this one PurchaseItem after it.
void UIFoodControl::S_Analytics(bool) {
    FirebaseAnalytics::PurchaseItem(selectedItemName);
    GoNow(ST(S_EAT_BEGIN));
}

// --- Follow-up and closing.

void UIFoodControl::S_BRANCH(bool) {
    // Chooses by the spelling of the id, so renaming an enumerator can change its route.
    // "item_timestop01" contains "timestop0" and gets the message, while the water must match in
    // full. Ids that match nothing go on to closing.
    const std::string id = EnumUtil::ToString(m_itemId);
    if (Contains(id, "growth0"))
        GoNow(ST(S_IF_DOPING_RESET));
    else if (Contains(id, "timestop0"))
        GoNow(ST(S_MSG_EFFECT));
    else if (id == "item_normal_water")
        GoNow(ST(S_REQ_INTERSTATIAL));
    else
        GoNow(ST(S_CHECK_PURCHASE));
}

void UIFoodControl::S_IF_DOPING_RESET(bool) {
    // Only leaves requests in shared state; this state destroys nothing itself.
    G::sig_destroy = DestroyMode::destroy_hamobj;
    if (LogicCalcControl::V) LogicCalcControl::V->m_force_ai = true;
    GoNextFrame(ST(S_CHECK_PURCHASE));
}

void UIFoodControl::S_MSG_EFFECT(bool bFirst) {
    if (bFirst) {
        m_S_MSG_EFFECT = false;
        // Paired with the Fade3D::FadeIn below, which runs once the message has been closed.
        Fade3D::HideImmediate();
        const std::string id = EnumUtil::ToString(m_itemId);
        std::string text;
        // The day counts are literal text tied to the id: "item_timestop01" shows 7 and
        // "item_timestop02" shows 30. They are not read from the item's data, so a changed
        // duration has to be changed here too.
        if (id == "item_timestop01")
            text = TP::Get(TID::timestop_msg01, {"7", UIChildDaysWinControl::MakeLeftStr()});
        else if (id == "item_timestop02")
            text = TP::Get(TID::timestop_msg01, {"30", UIChildDaysWinControl::MakeLeftStr()});
        else
            text = TP::Get(TID::timestop_msg02);
        UIUtil::ShowMsgwin(text, [ref = engine::Ref<UIFoodControl>(this)] {
            if (UIFoodControl* self = ref.get()) self->m_S_MSG_EFFECT = true;
        });
    }
    if (!m_S_MSG_EFFECT) return;  // nothing to do yet
    Fade3D::FadeIn();
    GoNextFrame(ST(S_CHECK_PURCHASE));
}

void UIFoodControl::S_REQ_INTERSTATIAL(bool) {
    // Only notes the request; the closing goes on without waiting for it.
    G::request_interstation_on_uihome = true;
    GoNextFrame(ST(S_CHECK_PURCHASE));
}

// Joins the follow-up routes to the closing after the exit's fade, so S_FADEIN4 is not run for
// them.
void UIFoodControl::S_CHECK_PURCHASE(bool) { GoNextFrame(ST(S_ADBANNEROFF)); }

// Fades out, despite its name, so the screen is covered before S_HIDE_CB1 hides the panel;
// S_FADEIN5 uncovers it again.
void UIFoodControl::S_FADEIN4(bool bFirst) {
    if (bFirst) Fade::FadeOut();
    if (!Fade::IsDoneFadeOut()) return;  // nothing to do yet
    GoNextFrame(ST(S_ADBANNEROFF));
}

void UIFoodControl::S_ADBANNEROFF(bool) {
    AdBannerUtil::HideBanner();
    GoNextFrame(ST(S_MOVE_CMD_RESUME));
}

// Makes the same PauseAndResume call as S_MOVE_CMD_PAUSE, so the two must stay paired: a route
// that closes the screen has to pass here exactly once.
void UIFoodControl::S_MOVE_CMD_RESUME(bool bFirst) {
    if (bFirst) {
        m_bS_MOVE_CMD_RESUME = false;
        if (Move_CMD::V)
            Move_CMD::V->PauseAndResume([ref = engine::Ref<UIFoodControl>(this)](bool) {
                if (UIFoodControl* self = ref.get()) self->m_bS_MOVE_CMD_RESUME = true;
            });
        else
            m_bS_MOVE_CMD_RESUME = true;
    }
    if (!m_bS_MOVE_CMD_RESUME) return;
    GoNextFrame(ST(S_HIDE_CB1));
}

void UIFoodControl::S_HIDE_CB1(bool) {
    if (engine::Node* p = m_panel.get()) p->SetActive(false);
    UIUtil::HomeTopOnlyShow(false);
    set_selectimage(false);
    // Through a copy, cleared first: the callback may open the screen again.
    auto cb = std::exchange(m_kickcb, nullptr);
    // The string is empty, as this screen reports no button. A callback assigned during the call
    // stays in m_kickcb, and S_WAIT_KICK finds it after the fade.
    if (cb) cb(std::string());
    GoNextFrame(ST(S_FADEIN5));
}

void UIFoodControl::S_FADEIN5(bool) {
    Fade::FadeIn();
    GoNextFrame(ST(S_WAIT_KICK));
}

void UIFoodControl::S_END(bool) {}
