/*
 * Runs the item shop as a chain of small states, each handing over through GoNow or GoNextFrame.
 * Creation finds or copies the panel, wires its buttons, hides it and parks in S_WAIT_KICK until
 * m_kickcb is set; opening then pauses the running script, fills the panel and ends in
 * S_WAIT_EVENT. A click switches tabs, closes the shop or opens the detail dialog, which leads
 * through an optional warning, the charge, the effect and the save. Most of these steps share
 * m_target for the open tab, selectedItemName for the chosen goods and m_purchasedProductId for
 * the goods being delivered.
 */
#include "shop/UIShopControl.h"

#include "data/TP.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "behaviour/Move_CMD.h"
#include "framework/Fade.h"
#include "framework/FlagRaiser.h"
#include "framework/SoundManager.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UILoading.h"
#include "framework/UIUtil.h"
#include "framework/UIWindowMachine.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/LogicUtil.h"
#include "model/Mission.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "data/SettingIni.h"
#include "services/AdBannerUtil.h"
#include "services/FirebaseAnalytics.h"
#include "session/MessageControl.h"
#include "session/TipsControl.h"
#include "util/HierarchyUtility.h"
#include "util/EnumUtil.h"
#include "util/UGuiUtil.h"

HAM_REGISTER_MACHINE(UIShopControl);

namespace {

double Now() { return engine::Engine::Current().time(); }

// The fixed texts of every opening, by node name.
struct FixedText {
    const char* node;
    TID id;
};
constexpr FixedText kFixedTexts[] = {
    {"Text_HomeShopTitle", TID::hs_shoptitle},  {"Text_Cage", TID::hs_cage},
    {"Text_Ticket", TID::hs_exchange},          {"Text_Ham", TID::ham_hamster},
    {"Text_Have", TID::hs_have},                {"Text_UseItem", TID::hs_item_change},
    {"Text_UsingItem", TID::hs_item_use},       {"Text_BuyItem", TID::as_item_buy},
    {"Text_RentalItem", TID::hs_item_change},   {"Text_Rental", TID::hs_item_rental},
    {"Text_Confirmation", TID::hs_rental_confirmation}, {"Text_Price", TID::as_item_price},
    {"Text_QuitItem", TID::g_quit},             {"Text_Exit", TID::g_return},
};

const char* TabButton(UIShopControl::HOMETAG tab) {
    switch (tab) {
        case UIShopControl::HOMETAG::CAGE: return "Button_Cage";
        case UIShopControl::HOMETAG::HAMSTER: return "Button_Ham";
        case UIShopControl::HOMETAG::HOTEL: return "Button_Hotel";
        case UIShopControl::HOMETAG::TICKET: return "Button_Ticket";
    }
    // Reached when the value matches no enumerator, so callers get a usable node name in every
    // case.
    return "Button_Cage";
}

}  // namespace

// ---- Helpers.

engine::Node* UIShopControl::Find(const std::string& name) const {
    engine::Node* p = m_panel.get();
    return p ? HierarchyUtility::FindGameObject(p, name) : nullptr;
}

// The tree search also returns nodes whose name merely contains the text, so the exact comparison
// is needed. A search for "Text_Rental" would otherwise pick up "Text_RentalItem" too, which has
// its own row in kFixedTexts and a different text.
std::vector<engine::Node*> UIShopControl::FindAll(engine::Node* root, const std::string& name) {
    std::vector<engine::Node*> out;
    if (!root) return out;
    for (engine::Node* n : HierarchyUtility::CollectGameObjectContains(root, name))
        if (n->name() == name) out.push_back(n);
    return out;
}

// Looks at the current event without removing it from the queue. With no current event m_evt keeps
// its old value, while an event of another type sets it to null; both cases return false. Callers
// may read EventName() after a true result.
bool UIShopControl::TakeEvent() {
    EventManager* q = GetEventManager();
    if (!q || !q->CUR) return false;
    m_evt = std::dynamic_pointer_cast<MainStateEvent>(q->CUR);
    return m_evt != nullptr;
}

// Builds a callback that stores a yes or no in the given optional member. The field has three
// states: empty means the player has not answered, which is what the waiting states test on each
// call. The write is skipped if the reference no longer yields an object.
std::function<void(bool)> UIShopControl::Answer(std::optional<bool> UIShopControl::*field) {
    return [self = engine::Ref<UIShopControl>(this), field](bool b) {
        if (UIShopControl* me = self.get()) me->*field = b;
    };
}

// The cast is unchecked, so m_parent must be null or a UICmnEventMachine. Callers test the result
// for null.
UICmnEventMachine* UIShopControl::Host() const { return static_cast<UICmnEventMachine*>(m_parent); }

// The order of the tests decides the wiring, since the first match wins. Exit buttons get the
// cancel sound, hamster and ticket goods go through SetEventDefault, and a name containing
// "UsingItem" gets no event at all, so a click on it does not reach the state machine from here.
void UIShopControl::WireButtons(engine::Node* root) {
    if (!root) return;
    for (engine::Button* b : root->GetComponentsInChildren<engine::Button>(true)) {
        const std::string& name = b->node()->name();
        if (name.find("Exit") != std::string::npos)
            UGuiUtil::SetEvent(b, this, SoundManager::SE_KIND::CANCEL);
        else if (name.find("Button_HamItem") != std::string::npos || name.find("Button_TicketItem") != std::string::npos)
            UGuiUtil::SetEventDefault(b, this, SoundManager::SE_KIND::ENTER_S);
        else if (name.find("UsingItem") == std::string::npos)
            UGuiUtil::SetEvent(b, this, SoundManager::SE_KIND::ENTER_S);
    }
}

// Several nodes may carry the same name, for instance one in each dialog, so the text is set on
// every match and not just on the first.
void UIShopControl::SetFixedTexts() {
    for (const FixedText& f : kFixedTexts) {
        const std::string text = TP::Get(f.id);
        for (engine::Node* n : FindAll(m_panel.get(), f.node))
            if (auto* t = n->GetComponent<engine::Text>()) t->text = text;
    }
}

// Both counters show 0 while there is no player data.
void UIShopControl::UpdateCoinTicket() {
    const PP* pp = G::pp();
    UIUtil::FindAndSetText(m_panel.get(), "Text_coinnum", std::to_string(pp ? pp->coin() : 0));
    UIUtil::FindAndSetText(m_panel.get(), "Text_ticketnum", std::to_string(pp ? pp->ticket() : 0));
}

void UIShopControl::SetTabMark(HOMETAG tab, bool on) {
    if (engine::Node* b = Find(TabButton(tab)))
        if (engine::Node* mark = HierarchyUtility::FindGameObject(b, "Image_SelectIcon")) mark->SetActive(on);
}

// The box follows the open tab: hamster and ticket goods share one box, cages have their own. With
// open false both boxes are hidden whatever m_target is, so closing works from any tab.
void UIShopControl::OpenDetailDialog(bool open) {
    UIWindowParts::ShowNode(m_panel.get(), "Image_HomeDetailsTransBG", open);
    const bool cage = m_target == HOMETAG::CAGE;
    const bool ham = m_target == HOMETAG::HAMSTER || m_target == HOMETAG::TICKET;
    UIWindowParts::ShowNode(m_panel.get(), "Image_CageDetailsBG", open && cage);
    UIWindowParts::ShowNode(m_panel.get(), "Image_HamDetailsBG", open && ham);
}

void UIShopControl::SetNodeImageEnabled(engine::Node* n, bool on) {
    if (auto* img = n ? n->GetComponent<engine::Image>() : nullptr) img->SetEnabled(on);
}

// Checks the balance again at the moment of payment, because it may have changed since the dialog
// opened. An exact balance is enough: a price of 30 fits 30 coins but not 29. A true result also
// guarantees that G::pp() was not null, which the charging states rely on.
bool UIShopControl::PriceStillFits(bool ticket) const {
    const PP* pp = G::pp();
    if (!pp) return false;
    const int price = LogicUtil::get_price(selectedItemName);
    // A negative price must be refused here. With 0 coins, a price of -1 would pass the comparison
    // below, and subtracting it would give the player a coin.
    if (price < 0) return false;
    if (!ticket) return price <= pp->coin();
    if (price > pp->ticket()) return false;
    const GAD::ITID id = LogicUtil::get_item_id(selectedItemName);
    // The change of sex may be bought again and again, so it skips the sold-out list. Other ticket
    // goods are refused once their id is on that list.
    if (selectedItemName == CHANGEGENDER) return true;
    for (const std::string& s : Get_AllSouldoutGoods())
        if (s == EnumUtil::ToString(id)) return false;
    return true;
}

void UIShopControl::LogRecheck() const {
    engine::Engine::Current().log().Error(std::string(LOG_PRICE_RECHECK) + selectedItemName);
}

// ---- Creation.

void UIShopControl::S_START(bool) { GoNow(ST(S_INIT)); }

void UIShopControl::S_INIT(bool) {
    m_kickcb = nullptr;
    GoNow(ST(S_CHECK_EXIST));
}

// A panel that already exists is used again, which skips loading and copying; both routes meet in
// S_SETEVENT.
void UIShopControl::S_CHECK_EXIST(bool) {
    m_panel = engine::Ref<engine::Node>(UIUtil::checkUIPanel(TEMPLATE_HAM));
    GoNow(m_panel ? ST(S_SETEVENT) : ST(S_LOAD));
}

void UIShopControl::S_LOAD(bool) {
    const char* name = s_use_hotel_layout ? TEMPLATE_HOTEL : TEMPLATE_HAM;
    m_template_canvas = UIWindowParts::LoadTemplate(name);
    // The host keeps the template because S_COPY, one frame later, reads it from there.
    if (UICmnEventMachine* host = Host()) host->m_template = engine::Ref<engine::Canvas>(m_template_canvas);
    GoNextFrame(ST(S_COPY));
}

void UIShopControl::S_COPY(bool) {
    UICmnEventMachine* host = Host();
    engine::Canvas* tmpl = host ? host->m_template.get() : nullptr;
    const char* name = s_use_hotel_layout ? TEMPLATE_HOTEL : TEMPLATE_HAM;
    m_panel = engine::Ref<engine::Node>(UIWindowParts::CopyPanel(tmpl, host ? host->m_canvas() : nullptr, name));
    GoNow(ST(S_SETEVENT));
}

void UIShopControl::S_SETEVENT(bool) {
    WireButtons(m_panel.get());
    UIWindowParts::ListPanel(m_panel.get());
    GoNow(ST(S_BANNERSPACE));
}

void UIShopControl::S_BANNERSPACE(bool) {
    if (engine::Node* top = Find("Image_ShopSafeTop")) UIUtil::SetupBannerSpaceTop(top);
    GoNextFrame(ST(S_CREATE_DONE));
}

void UIShopControl::S_CREATE_DONE(bool) {
    UICmnEventMachine* host = Host();
    if (host && host->m_create_done_cb) host->m_create_done_cb();
    GoNextFrame(ST(S_HIDE1));
}

void UIShopControl::S_HIDE1(bool) {
    if (engine::Node* p = m_panel.get()) p->SetActive(false);
    GoNextFrame(ST(S_WAIT_KICK));
}

// The shop rests here between openings. Setting m_kickcb is the signal to open, and the same
// callback is called when the shop is done.
void UIShopControl::S_WAIT_KICK(bool) {
    if (!m_kickcb) return;  // nobody opened the shop yet
    GoNow(ST(S_MOVE_CMD_PAUSE));
}

// ---- Opening.

void UIShopControl::S_MOVE_CMD_PAUSE(bool bFirst) {
    if (bFirst) {
        // The flag is cleared before the request, so a callback that fires at once is not
        // overwritten. S_MOVE_CMD_RESUME and S_SHOW_TIPS keep the same order.
        m_bS_MOVE_CMD_PAUSE = false;
        if (Move_CMD::V) {
            Move_CMD::V->PauseAndResume(RaiseFlag(this, &UIShopControl::m_bS_MOVE_CMD_PAUSE));
        } else {
            m_bS_MOVE_CMD_PAUSE = true;  // no script runs: nothing to pause
        }
    }
    if (!m_bS_MOVE_CMD_PAUSE) return;
    GoNextFrame(ST(S_SETUPITEMS1));
}

// Each opening starts on the cage tab. The mark of the tab left over from the last opening is
// removed before m_target is overwritten, since afterwards the old tab is no longer known.
void UIShopControl::S_SETUPITEMS1(bool) {
    SetTabMark(m_target, false);
    m_target = HOMETAG::CAGE;
    parent = engine::Ref<engine::Node>(Find("Content_CageList"));
    UIWindowParts::ShowNode(m_panel.get(), "ScrollView_CageList", false);
    SetTabMark(HOMETAG::CAGE, true);
    setup_items();
    GoNow(ST(S_SETTEXT1));
}

void UIShopControl::S_SETTEXT1(bool) {
    SetFixedTexts();
    GoNow(ST(S_SHOW));
}

// The panel becomes visible after items and texts are filled in, so the player does not see it
// half built.
void UIShopControl::S_SHOW(bool) {
    UIUtil::HomeTopOnlyShow(true);
    if (engine::Node* p = m_panel.get()) p->SetActive(true);
    GoNextFrame(ST(S_UPDATE_COINTICKETNUM1));
}

void UIShopControl::S_UPDATE_COINTICKETNUM1(bool) {
    UpdateCoinTicket();
    GoNextFrame(ST(S_FADEIN9));
}

void UIShopControl::S_FADEIN9(bool) {
    // The loading display covers the half second in which the banner appears. If this runs at time
    // 10.0, S_FADEIN10 takes the display away on the first call after 10.5.
    m_wait_banner = Now() + 0.5;
    Fade::FadeIn();
    if (UILoading::V) UILoading::V->Show(true);
    GoNextFrame(ST(S_ADBUNNERON1));
}

void UIShopControl::S_ADBUNNERON1(bool) {
    AdBannerUtil::ShowBanner(true);
    GoNextFrame(ST(S_FADEIN10));
}

void UIShopControl::S_FADEIN10(bool) {
    if (Now() <= m_wait_banner) return;  // the banner settles first
    if (UILoading::V) UILoading::V->Show(false);
    GoNextFrame(ST(S_MSG_ON));
}

void UIShopControl::S_MSG_ON(bool) {
    G::set_msg_onoff(true);
    GoNextFrame(ST(S_SHOW_TIPS));
}

void UIShopControl::S_SHOW_TIPS(bool bFirst) {
    if (bFirst) {
        m_S_SHOW_TIPS = false;
        if (TipsControl::V)
            TipsControl::V->m_reqcb = RaiseFlag(this, &UIShopControl::m_S_SHOW_TIPS);
        else
            m_S_SHOW_TIPS = true;
    }
    if (!m_S_SHOW_TIPS) return;
    GoNextFrame(ST(S_WAIT_EVENT));
}

// ---- Waiting and tabs.

void UIShopControl::S_WAIT_EVENT(bool bFirst) {
    if (bFirst) m_evt.reset();
    if (!TakeEvent()) return;
    GoNow(ST(S_CHECKKEY));
}

// Clears what the last skin purchase left behind, then maps the button name to a state. A name
// outside the table counts as goods if isPurchase() accepts it; otherwise the click is dropped and
// waiting goes on.
void UIShopControl::S_CHECKKEY(bool) {
    m_tickethamsterflg = false;
    m_newticketskin.clear();
    struct Branch {
        const char* name;
        State state;
    };
    const Branch table[] = {
        {"Button_Exit", ST(S_FADEIN3)},         {"Button_Cage", ST(S_TARGET_CAGE)},
        {"Button_Ham", ST(S_TARGET_HAM)},       {"Button_Hotel", ST(S_TARGET_HOTEL)},
        {"Button_HotelUse", ST(S_HOTEL_START)}, {"Button_Ticket", ST(S_TARGET_TICKET)},
    };
    const std::string name = EventName();
    for (const Branch& b : table)
        if (name == b.name) return GoNow(b.state);
    GoNow(isPurchase() ? ST(S_SELECT_DETAIL) : ST(S_WAIT_EVENT));
}

// The old mark must go off before m_target changes and the new one on after it. All four tab
// states follow this pattern and then refill the list in S_SETUPITEMS2.
void UIShopControl::S_TARGET_CAGE(bool) {
    SetTabMark(m_target, false);
    m_target = HOMETAG::CAGE;
    SetTabMark(m_target, true);
    GoNextFrame(ST(S_SETUPITEMS2));
}

void UIShopControl::S_TARGET_HAM(bool) {
    SetTabMark(m_target, false);
    m_target = HOMETAG::HAMSTER;
    SetTabMark(m_target, true);
    GoNextFrame(ST(S_SETUPITEMS2));
}

void UIShopControl::S_TARGET_HOTEL(bool) {
    SetTabMark(m_target, false);
    m_target = HOMETAG::HOTEL;
    SetTabMark(m_target, true);
    GoNextFrame(ST(S_SETUPITEMS2));
}

void UIShopControl::S_TARGET_TICKET(bool) {
    SetTabMark(m_target, false);
    m_target = HOMETAG::TICKET;
    SetTabMark(m_target, true);
    GoNextFrame(ST(S_SETUPITEMS2));
}

void UIShopControl::S_SETUPITEMS2(bool) {
    setup_items();
    UpdateCoinTicket();
    // The flag is set when the hamster tab was entered from a ticket skin purchase rather than by
    // a click. That route bypasses S_CHECKKEY, which would have cleared it.
    GoNow(m_tickethamsterflg ? ST(S_BLAN_AND_BOT) : ST(S_WAIT_EVENT));
}

// Presents a newly bought skin: it is blanked, the list moves to its bottom, and the skin is
// turned on after BLANK_SECONDS. The flag is cleared first so that the next refill of the list
// goes straight back to waiting.
void UIShopControl::S_BLAN_AND_BOT(bool bFirst) {
    if (bFirst) {
        m_tickethamsterflg = false;
        blank_newskin();
        focus_listbottom();
        m_S_BLAN_AND_BOT = Now() + BLANK_SECONDS;
    }
    if (Now() <= m_S_BLAN_AND_BOT) return;  // still blanked
    on_newskin();
    GoNextFrame(ST(S_WAIT_EVENT));
}

// ---- Detail, payment and effect.

void UIShopControl::S_SELECT_DETAIL(bool bFirst) {
    if (bFirst) {
        initDetailItems();
        isDetailBuySelected = false;
        m_evt.reset();
        OpenDetailDialog(true);
        // Leaves before any event is read, so the click that opened the dialog is not examined as
        // an answer to it in the same call.
        return;
    }
    if (!TakeEvent()) return;
    const std::string name = EventName();
    if (name == "Button_RentalItem" || name == "Button_BuyItem") {
        isDetailBuySelected = true;
    } else if (name != "Button_QuitItem") {
        m_evt.reset();
        return;  // only the dialog's three buttons count
    }
    GoNextFrame(ST(S_DETAIL_SELECTED));
}

void UIShopControl::S_DETAIL_SELECTED(bool) {
    GoNextFrame(isDetailBuySelected ? ST(S_NEED_WARNING) : ST(S_CLOSE_DETAIL_DIALOG1));
}

void UIShopControl::S_CLOSE_DETAIL_DIALOG1(bool) {
    OpenDetailDialog(false);
    GoNextFrame(ST(S_WAIT_EVENT));
}

// A hamster purchase replaces the current one, so it needs consent. A cage needs it if the present
// cage is not the default one, and ticket goods go on without a warning.
void UIShopControl::S_NEED_WARNING(bool) {
    bool need = false;
    if (m_target == HOMETAG::HAMSTER) need = true;
    if (m_target == HOMETAG::CAGE) need = G::cage_item_id() != GAD::ITID::item_cage_default;
    GoNextFrame(need ? ST(S_DISP_WARNING1) : ST(S_IS_INPURCHASE));
}

void UIShopControl::ShowWarning() {
    const engine::Vec4 none{0.0f};
    const engine::Vec4 red{1.0f, 30.0f / 255.0f, 30.0f / 255.0f, 1.0f};
    const std::string product = TP::Get(selectedItemName);
    std::vector<UIUtil::TEXTDATA> td;
    if (m_target == HOMETAG::HAMSTER) {
        td.emplace_back(TP::Get(TID::as_warning_ham, {product}), 0, none);
        td.emplace_back(" ", 0, none);
        td.emplace_back(TP::Get(TID::as_warning_takeover), 22, red);
    } else {
        td.emplace_back(TP::Get(TID::as_warning_cage, {product}), 0, none);
        td.emplace_back(" ", 0, none);
        td.emplace_back(TP::Get(TID::as_warning_rental), 22, red);
    }
    UIUtil::ShowWarnwin(td, Answer(&UIShopControl::m_show_ow_ret));
}

void UIShopControl::S_DISP_WARNING1(bool bFirst) {
    if (bFirst) {
        // The old answer has to be emptied before the window opens, or an earlier yes would pass
        // the test below. A no returns to the list with nothing charged, as payment comes later.
        m_show_ow_ret.reset();
        ShowWarning();
    }
    if (!m_show_ow_ret) return;  // the player has not answered
    GoNextFrame(*m_show_ow_ret ? ST(S_IS_INPURCHASE) : ST(S_CLOSE_DETAIL_DIALOG1));
}

void UIShopControl::S_IS_INPURCHASE(bool) {
    if (LogicUtil::Is_coin_item(selectedItemName)) return GoNextFrame(ST(S_BUY_USING_COIN));
    if (LogicUtil::Is_ticket_item(selectedItemName)) return GoNextFrame(ST(S_BUY_USING_TICKET));
    GoNextFrame(ST(S_SET_ITEMID_DEBUG));
}

// If the price no longer fits, the attempt is logged and the dialog closes with the balance
// untouched. Past the check pp needs no null test, because PriceStillFits() has already refused a
// null.
void UIShopControl::S_BUY_USING_COIN(bool) {
    if (!PriceStillFits(false)) {
        LogRecheck();
        return GoNow(ST(S_CLOSE_DETAIL_DIALOG1));
    }
    PP* pp = G::pp();
    pp->set_coin(pp->coin() - LogicUtil::get_price(selectedItemName));
    GoNow(ST(S_SET_ITEMID_DEBUG));
}

void UIShopControl::S_BUY_USING_TICKET(bool) {
    if (!PriceStillFits(true)) {
        LogRecheck();
        return GoNow(ST(S_CLOSE_DETAIL_DIALOG1));
    }
    // The change of sex is charged only once both questions were answered yes.
    if (selectedItemName != CHANGEGENDER) {
        PP* pp = G::pp();
        pp->set_ticket(pp->ticket() - LogicUtil::get_price(selectedItemName));
    }
    GoNow(ST(S_SET_ITEMID_DEBUG));
}

void UIShopControl::S_SET_ITEMID_DEBUG(bool) {
    // The delivery states read this copy, so it must be set before S_CLOSE_DETAIL_DIALOG3 picks
    // one of them.
    m_purchasedProductId = selectedItemName;
    GoNextFrame(ST(S_UPDATE_COINTICKETNUM));
}

void UIShopControl::S_UPDATE_COINTICKETNUM(bool) {
    UpdateCoinTicket();
    GoNextFrame(ST(S_CLOSE_DETAIL_DIALOG3));
}

// Chooses the effect by the open tab; the dialog itself stays open until a later state closes it.
// The hotel tab has no goods to deliver here and goes straight to closing.
void UIShopControl::S_CLOSE_DETAIL_DIALOG3(bool) {
    switch (m_target) {
        case HOMETAG::CAGE: return GoNextFrame(ST(S_SETCAGE));
        case HOMETAG::HAMSTER: return GoNextFrame(ST(S_SETHAMSTER));
        case HOMETAG::TICKET: return GoNextFrame(ST(S_SETTICKETGOODS));
        case HOMETAG::HOTEL: break;
    }
    GoNextFrame(ST(S_CLOSE_DETAIL_DIALOG1));
}

void UIShopControl::S_SETCAGE(bool) {
    G::set_cage_id(SettingIni::cage_getCageId(m_purchasedProductId));
    G::mission().Register_buy(LogicUtil::get_item_id(m_purchasedProductId));
    GoNextFrame(ST(S_REQ_AD_AFTER_NEWCAGE));
}

void UIShopControl::S_REQ_AD_AFTER_NEWCAGE(bool) {
    G::request_interstation_on_uihome = true;
    GoNextFrame(ST(S_CHANGE_CAGE));
}

void UIShopControl::S_CHANGE_CAGE(bool) {
    // This is a request left in shared state, not the destruction itself. S_CHECK_DESTROY reads it
    // later to choose how the shop closes.
    G::sig_destroy = DestroyMode::destroy_cage;
    GoNextFrame(ST(S_RECORD_FOR_MESSAGE));
}

void UIShopControl::S_SETHAMSTER(bool) {
    if (const auto choice = DecodeHamsterProduct(m_purchasedProductId)) {
        G::set_hamster_type(choice->type);
        if (PP* pp = G::pp()) pp->set_ham_skin(choice->skin);
    }
    G::mission().Register_buy(LogicUtil::get_item_id(m_purchasedProductId));
    GoNextFrame(ST(S_CHANGE_CAGE1));
}

void UIShopControl::S_CHANGE_CAGE1(bool) {
    G::sig_destroy = DestroyMode::destroy_hamobj;
    GoNextFrame(ST(S_RECORD_FOR_MESSAGE));
}

// Ticket goods are told apart by the text of their id: one containing "item_hamster_" is a skin,
// CHANGEGENDER starts the two questions, and anything else just closes the dialog.
void UIShopControl::S_SETTICKETGOODS(bool) {
    const std::string item = EnumUtil::ToString(LogicUtil::get_item_id(m_purchasedProductId));
    if (item.find("item_hamster_") != std::string::npos) return GoNextFrame(ST(S_SKIN_SOLD));
    if (item == CHANGEGENDER) return GoNextFrame(ST(S_CHANGE_GENDER));
    GoNextFrame(ST(S_CLOSE_DETAIL_DIALOG5));
}

// The skin is put on the sold-out list, which makes PriceStillFits() refuse it from now on. It is
// not worn yet: the flag and name set here lead the player to the hamster tab, where it is shown.
void UIShopControl::S_SKIN_SOLD(bool) {
    Add_SoldoutGoods(LogicUtil::get_item_id(m_purchasedProductId));
    m_tickethamsterflg = true;
    m_newticketskin = m_purchasedProductId;
    GoNextFrame(ST(S_RECORD_FOR_MESSAGE));
}

void UIShopControl::S_CHANGE_GENDER(bool) { GoNow(ST(S_CHANGE_GENDER1)); }

void UIShopControl::S_CHANGE_GENDER1(bool bFirst) {
    if (bFirst) {
        m_S_CHANGE_GENDER1.reset();
        // The callback's flag is true for the left (NO) button.
        auto answer = Answer(&UIShopControl::m_S_CHANGE_GENDER1);
        // The lambda turns the answer round: pressing yes arrives as false and is stored as true.
        // Below, true therefore means to go on with the change.
        UIUtil::Show2btnwin2(TP::Get(TID::ask_change_sex), TP::Get(TID::g_no), TP::Get(TID::g_yes),
                             [answer](bool no) { answer(!no); });
    }
    if (!m_S_CHANGE_GENDER1) return;  // waiting for the answer
    GoNextFrame(*m_S_CHANGE_GENDER1 ? ST(S_WAIT) : ST(S_CLOSE_DETAIL_DIALOG5));
}

void UIShopControl::S_WAIT(bool bFirst) {
    if (bFirst) m_S_WAIT = Now() + 1.0;
    if (Now() <= m_S_WAIT) return;  // a breath between the two questions
    GoNextFrame(ST(S_CHANGE_GENDER2));
}

void UIShopControl::S_CHANGE_GENDER2(bool bFirst) {
    if (bFirst) {
        m_S_CHANGE_GENDER2.reset();
        auto answer = Answer(&UIShopControl::m_S_CHANGE_GENDER2);
        UIUtil::Show2btnwin2(TP::Get(TID::ask_change_sex2), TP::Get(TID::g_no), TP::Get(TID::g_yes),
                             [answer](bool no) { answer(!no); });
    }
    if (!m_S_CHANGE_GENDER2) return;  // waiting for the answer
    GoNextFrame(*m_S_CHANGE_GENDER2 ? ST(S_EXEC_CHANGE) : ST(S_CLOSE_DETAIL_DIALOG5));
}

void UIShopControl::S_CLOSE_DETAIL_DIALOG5(bool) {
    OpenDetailDialog(false);
    GoNextFrame(ST(S_WAIT_EVENT));
}

// The check, the change and the charge sit in the first-call block, since this state is called
// repeatedly while the notice is shown and must not charge each time. On a failed check neither
// sex nor tickets change.
void UIShopControl::S_EXEC_CHANGE(bool bFirst) {
    if (bFirst) {
        // Tickets may have changed while the questions were open.
        if (!PriceStillFits(true)) {
            LogRecheck();
            return GoNow(ST(S_CLOSE_DETAIL_DIALOG5));
        }
        PP* pp = G::pp();
        pp->set_sex(pp->sex() == Sex::MALE ? Sex::FEMALE : Sex::MALE);
        pp->set_ticket(pp->ticket() - LogicUtil::get_price(m_purchasedProductId));
        UIUtil::ShowNoBtnwin(TP::Get(TID::ask_change_sex3));
        m_S_EXEC_CHANGE = Now() + 2.0;
    }
    if (Now() <= m_S_EXEC_CHANGE) return;  // the notice stays two seconds
    UIUtil::HideNoBtnwin();
    GoNextFrame(ST(S_CHANGE_CAGE2));
}

void UIShopControl::S_CHANGE_CAGE2(bool) {
    G::sig_destroy = DestroyMode::destroy_hamobj;
    GoNextFrame(ST(S_RECORD_FOR_MESSAGE));
}

// All completed purchases meet here, after charge and effect. A name that does not parse is
// recorded as ITID::none.
void UIShopControl::S_RECORD_FOR_MESSAGE(bool) {
    const GAD::ITID id = EnumUtil::TryParse(selectedItemName, GAD::ITID::none);
    TP::ITEMID = id;
    if (MessageControl* mc = MessageControl::V) {
        mc->set_m_item(id);
        mc->set_m_eaten(false);
        mc->set_m_item_time(GameTime::now());
    }
    G::msg_set(MsgCheckTiming::purchased);
    GoNow(ST(S_ANALYTICS));
}

void UIShopControl::S_ANALYTICS(bool) {
    FirebaseAnalytics::CustomEvent("buy_" + selectedItemName);
    GoNextFrame(ST(S_SAVE));
}

void UIShopControl::S_SAVE(bool) {
    PlayerPrefsUtil::Save();
    GoNextFrame(ST(S_IS_SKIN));
}

// A ticket skin keeps the shop open and moves to the hamster tab; any other purchase closes the
// shop.
void UIShopControl::S_IS_SKIN(bool) {
    GoNextFrame(m_tickethamsterflg ? ST(S_CLOSE_DETAIL_DIALOG4) : ST(S_CLOSE_DETAIL_DIALOG));
}

void UIShopControl::S_CLOSE_DETAIL_DIALOG4(bool) {
    OpenDetailDialog(false);
    SetTabMark(m_target, false);
    GoNextFrame(ST(S_PASS_TO_TARGET_HAM));
}

void UIShopControl::S_PASS_TO_TARGET_HAM(bool) { GoNow(ST(S_TARGET_HAM)); }

void UIShopControl::S_CLOSE_DETAIL_DIALOG(bool) {
    OpenDetailDialog(false);
    SetTabMark(m_target, false);
    GoNextFrame(ST(S_ADBANNEROFF1));
}

void UIShopControl::S_ADBANNEROFF1(bool) {
    AdBannerUtil::HideBanner();
    GoNextFrame(ST(S_Analtics));
}

void UIShopControl::S_Analtics(bool) {
    FirebaseAnalytics::PurchaseItem(m_purchasedProductId);
    GoNextFrame(ST(S_CHECK_DESTROY));
}

// Cage, hamster and change of sex have left a destroy request, and while it stands the shop goes
// to its callback by the short route. Without one it takes the ordinary closing route, shared with
// the exit button.
void UIShopControl::S_CHECK_DESTROY(bool) {
    GoNextFrame(G::sig_destroy != DestroyMode::none ? ST(S_CLOSE_DETAIL_DIALOG2) : ST(S_MOVE_CMD_RESUME));
}

void UIShopControl::S_CLOSE_DETAIL_DIALOG2(bool) {
    UIUtil::HomeTopOnlyShow(false);
    GoNow(ST(S_HIDE_CB1));
}

// ---- Closing.

void UIShopControl::S_FADEIN3(bool bFirst) {
    if (bFirst) Fade::FadeOut();
    if (!Fade::IsDoneFadeOut()) return;  // still covering
    GoNextFrame(ST(S_ADBANNEROFF));
}

void UIShopControl::S_ADBANNEROFF(bool) {
    AdBannerUtil::HideBanner();
    GoNextFrame(ST(S_PASS));
}

void UIShopControl::S_PASS(bool) { GoNow(ST(S_MOVE_CMD_RESUME)); }

// Makes the same PauseAndResume call as the opening, this time to let the script run on, and waits
// for its callback in the same way. With no script the flag is raised at once.
void UIShopControl::S_MOVE_CMD_RESUME(bool bFirst) {
    if (bFirst) {
        m_bS_MOVE_CMD_RESUME = false;
        if (Move_CMD::V) {
            Move_CMD::V->PauseAndResume(RaiseFlag(this, &UIShopControl::m_bS_MOVE_CMD_RESUME));
        } else {
            m_bS_MOVE_CMD_RESUME = true;
        }
    }
    if (!m_bS_MOVE_CMD_RESUME) return;
    GoNextFrame(ST(S_HIDE_CB2));
}

void UIShopControl::S_HIDE_CB2(bool) {
    if (engine::Node* p = m_panel.get()) p->SetActive(false);
    UIUtil::HomeTopOnlyShow(false);
    SetTabMark(m_target, false);
    GoNextFrame(ST(S_MSG_OFF1));
}

void UIShopControl::S_MSG_OFF1(bool) {
    G::set_msg_onoff(false);
    GoNextFrame(ST(S_FADEIN11));
}

void UIShopControl::S_FADEIN11(bool) {
    Fade::FadeIn();
    GoNextFrame(ST(S_HIDE_CB1));
}

void UIShopControl::S_HIDE_CB1(bool) {
    // Through a copy: the callback may open the shop again.
    auto cb = std::move(m_kickcb);
    // Has to be cleared before the call, not after it: S_WAIT_KICK opens the shop whenever this is
    // set, and a new callback stored during cb() would be lost. The explicit null is needed
    // because a moved-from std::function has an unspecified value.
    m_kickcb = nullptr;
    if (cb) cb();
    GoNextFrame(ST(S_WAIT_KICK));
}

void UIShopControl::S_END(bool) {}
