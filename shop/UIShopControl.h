#pragma once
// The home screen's shop: cages, breeds and skins for coins, skins and the change of sex for
// tickets, one tab at a time. A bought cage or hamster, and a change of sex, take effect through
// G::sig_destroy, on which the main flow rebuilds the stage; a skin bought with tickets goes to
// the sold-out list and is then offered for free on the hamster tab. The hotel layout adds the
// pet-hotel check-in (UIShopControlHotel.cpp).
//
// Created once at start-up under its class name; assigning m_kickcb opens it, and the screen
// calls it once (without argument) when it has closed. The result is read from shared state.
//
//   shop->m_kickcb = [this] { m_bShop_done = true; };
//
// UIShopControl.cpp holds the states of the visit, UIShopControlItems.cpp the lists, the detail
// dialog and the buy rule, UIShopControlHotel.cpp the check-in.
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/GADItems.h"
#include "data/HAMSTERTYPE.h"
#include "debug/DebugPrimary.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "framework/MainStateEvent.h"
#include "framework/StateManager.h"
#include "util/PasswordVerifier.h"

class UICmnEventMachine;

class UIShopControl : public StateManager {
    HAM_MACHINE(UIShopControl)
public:
    enum class HOMETAG { CAGE = 0, HAMSTER = 1, HOTEL = 2, TICKET = 3 };

    static constexpr const char* HAMITEM_PREFIX = "Button_HamItem@";
    static constexpr const char* RENTAL_PREFIX = "Button_RentalItem@";
    static constexpr const char* TEMPLATE_HAM = "homeshopUI_Ham";
    static constexpr const char* TEMPLATE_HOTEL = "homeshopUI_Hotel";
    static constexpr const char* CHANGEGENDER = "item_etc_changegender";
    static constexpr const char* FREE_TEXT = "FREE";
    static constexpr const char* UNKNOWN_PRICE = "UNKNOWN";
    // Error lines of the lists: a missing item template, a ticket good not priced in tickets, a
    // skin sold out twice (followed by its name), a store key without a design row.
    static constexpr const char* LOG_NO_TEMPLATE = "Unexpected! {882AE609-0BFF-4057-AB17-BE67C381855F}";
    static constexpr const char* LOG_TICKET_PRICE = "{1318A21D-02C2-4191-ABE1-2F360AD4B641}";
    static constexpr const char* LOG_SOLDOUT_TWICE = "{4922E0BC-5015-4DE5-8B54-BE60AA0E763B} ";
    static constexpr const char* LOG_NO_ROW = "A shop key names no row of its list: ";
    // Logged when the price no longer fits the purse at the moment of payment.
    static constexpr const char* LOG_PRICE_RECHECK = "The shop charged nothing: the price no longer fits for ";
    // The hotel's page count is not a number from 0 up.
    static constexpr const char* LOG_BAD_EXP_NUM = "{3135BE48-3B2D-4968-9868-AF0B747693DB}";
    static constexpr const char* HOTEL_ID_ALPHABET = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    static constexpr int HOTEL_KEY_SHOWN = 170;
    static constexpr double BLANK_SECONDS = 1.0;
    static constexpr float CONTENT_BOTTOM_Y = 5000.0f;

    // The layout loaded at creation: the hotel one while this is set (tests set it; the build
    // switch is its default).
    static inline bool s_use_hotel_layout = DebugPrimary::USE_PETHOTELSHOW().m_use();
    // Both test switches back to their defaults (the password rounds are PasswordVerifier's).
    static void ResetStatics() {
        s_use_hotel_layout = DebugPrimary::USE_PETHOTELSHOW().m_use();
        PasswordVerifier::ResetStatics();
    }

    // The open request: the screen calls it once when it has closed, then clears it.
    std::function<void()> m_kickcb;
    void Kick(std::function<void()> cb) { m_kickcb = std::move(cb); }

    engine::Ref<engine::Node> m_panel;
    HOMETAG m_target = HOMETAG::CAGE;
    engine::Ref<engine::Node> m_scroll_item;
    engine::Ref<engine::Node> parent;
    engine::Ref<engine::Node> m_item_template;
    std::vector<engine::Ref<engine::Node>> m_items;
    std::vector<std::string> m_buy_item_names;
    std::vector<const GAD::item_data*> itemdataList;
    std::map<std::string, const GAD::item_data*> itemdataDic;
    std::string selectedItemName;
    bool isDetailBuySelected = false;
    std::string m_purchasedProductId;
    std::shared_ptr<MainStateEvent> m_evt;
    std::optional<bool> m_show_ow_ret;
    bool m_tickethamsterflg = false;
    std::string m_newticketskin;
    std::optional<bool> m_S_CHANGE_GENDER1;
    std::optional<bool> m_S_CHANGE_GENDER2;
    double m_wait_banner = 0.0;
    double m_S_WAIT = 0.0;
    double m_S_EXEC_CHANGE = 0.0;
    double m_S_BLAN_AND_BOT = 0.0;
    bool m_bS_MOVE_CMD_PAUSE = false;
    bool m_bS_MOVE_CMD_RESUME = false;
    bool m_S_SHOW_TIPS = false;

    // Hotel fields.
    int m_count = 1;
    int m_exp_num = 0;
    std::optional<bool> m_bS_HOTEL_EXPLAINE_1;
    std::optional<bool> m_bS_WARN_FINAL;
    engine::Ref<engine::Node> m_hotel_pwddlg_pwd;
    engine::Ref<engine::Node> m_hotel_pwddlg_pwd2;
    // The stored form of the typed password, made on a worker at the shipped rounds.
    std::future<std::string> m_hotel_making;
    std::string m_key_data;
    engine::Ref<engine::Node> m_hotel_cupon_ok;
    bool m_bS_SHOWMSG = false;
    bool m_bS_SHOWMSG1 = false;

    // --- Lists and rules (UIShopControlItems.cpp).
    // Builds the list of the current tab.
    void setup_items();
    // Reads the product id of an item button of the current tab out of the event's name.
    bool isPurchase();
    // Fills the detail dialog for selectedItemName.
    void initDetailItems();
    // Whether the row may be bought now, on the current tab.
    bool is_buyable_item(const GAD::item_data& row) const;
    static std::vector<std::string> Get_AllSouldoutGoods();
    static std::vector<std::string> Get_SoldoutGoodsContains(const std::string& text);
    // Appends the good to the sold-out list and saves at once; a good already there is logged
    // and the list written back unchanged.
    static void Add_SoldoutGoods(GAD::ITID item);
    // The breed and skin a product bought on the hamster tab selects; breed and skin stay as
    // they are when the id is no hamster product of the animal raised.
    struct HamsterChoice {
        HAMSTERTYPE type;
        std::string skin;
    };
    static std::optional<HamsterChoice> DecodeHamsterProduct(const std::string& id);
    // The unlock level and its text of a hamster-tab item (none: never unlocked).
    struct Unlock {
        std::optional<int> level;
        std::string text;
    };
    static Unlock UnlockOf(const std::string& id);
    // The store section and design list of a tab.
    static std::string StoreSection(HOMETAG tab);
    static std::vector<const GAD::item_data*> DesignList(HOMETAG tab);
    static std::string PriceText(const GAD::item_data* row);
    void blank_newskin();
    void on_newskin();
    void focus_listbottom();

    // --- The hotel (UIShopControlHotel.cpp).
    // "HAM" and 10 characters of HOTEL_ID_ALPHABET, drawn uniformly from OpenSSL's generator.
    static std::string MakeHotelId();
    // The first field's text is one or more ASCII letters or digits and the second the same.
    static bool CheckPassword(const std::string& pwd, const std::string& again);
    // The mail link of the transfer data.
    static std::string MakeMailLink(const std::string& keyData);

    // --- States of the visit (UIShopControl.cpp).
    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_CHECK_EXIST(bool bFirst);
    void S_LOAD(bool bFirst);
    void S_COPY(bool bFirst);
    void S_SETEVENT(bool bFirst);
    void S_BANNERSPACE(bool bFirst);
    void S_CREATE_DONE(bool bFirst);
    void S_HIDE1(bool bFirst);
    void S_WAIT_KICK(bool bFirst);
    void S_MOVE_CMD_PAUSE(bool bFirst);
    void S_SETUPITEMS1(bool bFirst);
    void S_SETTEXT1(bool bFirst);
    void S_SHOW(bool bFirst);
    void S_UPDATE_COINTICKETNUM1(bool bFirst);
    void S_FADEIN9(bool bFirst);
    void S_ADBUNNERON1(bool bFirst);
    void S_FADEIN10(bool bFirst);
    void S_MSG_ON(bool bFirst);
    void S_SHOW_TIPS(bool bFirst);
    void S_WAIT_EVENT(bool bFirst);
    void S_CHECKKEY(bool bFirst);
    void S_TARGET_CAGE(bool bFirst);
    void S_TARGET_HAM(bool bFirst);
    void S_TARGET_HOTEL(bool bFirst);
    void S_TARGET_TICKET(bool bFirst);
    void S_SETUPITEMS2(bool bFirst);
    void S_BLAN_AND_BOT(bool bFirst);
    void S_SELECT_DETAIL(bool bFirst);
    void S_DETAIL_SELECTED(bool bFirst);
    void S_CLOSE_DETAIL_DIALOG1(bool bFirst);
    void S_NEED_WARNING(bool bFirst);
    void S_DISP_WARNING1(bool bFirst);
    void S_IS_INPURCHASE(bool bFirst);
    void S_BUY_USING_COIN(bool bFirst);
    void S_BUY_USING_TICKET(bool bFirst);
    void S_SET_ITEMID_DEBUG(bool bFirst);
    void S_UPDATE_COINTICKETNUM(bool bFirst);
    void S_CLOSE_DETAIL_DIALOG3(bool bFirst);
    void S_SETCAGE(bool bFirst);
    void S_REQ_AD_AFTER_NEWCAGE(bool bFirst);
    void S_CHANGE_CAGE(bool bFirst);
    void S_SETHAMSTER(bool bFirst);
    void S_CHANGE_CAGE1(bool bFirst);
    void S_SETTICKETGOODS(bool bFirst);
    void S_SKIN_SOLD(bool bFirst);
    void S_CHANGE_GENDER(bool bFirst);
    void S_CHANGE_GENDER1(bool bFirst);
    void S_WAIT(bool bFirst);
    void S_CHANGE_GENDER2(bool bFirst);
    void S_CLOSE_DETAIL_DIALOG5(bool bFirst);
    void S_EXEC_CHANGE(bool bFirst);
    void S_CHANGE_CAGE2(bool bFirst);
    void S_RECORD_FOR_MESSAGE(bool bFirst);
    void S_ANALYTICS(bool bFirst);
    void S_SAVE(bool bFirst);
    void S_IS_SKIN(bool bFirst);
    void S_CLOSE_DETAIL_DIALOG4(bool bFirst);
    void S_PASS_TO_TARGET_HAM(bool bFirst);
    void S_CLOSE_DETAIL_DIALOG(bool bFirst);
    void S_ADBANNEROFF1(bool bFirst);
    void S_Analtics(bool bFirst);
    void S_CHECK_DESTROY(bool bFirst);
    void S_CLOSE_DETAIL_DIALOG2(bool bFirst);
    void S_FADEIN3(bool bFirst);
    void S_ADBANNEROFF(bool bFirst);
    void S_PASS(bool bFirst);
    void S_MOVE_CMD_RESUME(bool bFirst);
    void S_HIDE_CB2(bool bFirst);
    void S_MSG_OFF1(bool bFirst);
    void S_FADEIN11(bool bFirst);
    void S_HIDE_CB1(bool bFirst);
    void S_END(bool bFirst);

    // --- States of the check-in (UIShopControlHotel.cpp).
    void S_HOTEL_START(bool bFirst);
    void S_HOTEL_GET_EXP_NUM(bool bFirst);
    void S_HOTEL_EXPLAINE_1(bool bFirst);
    void S_HOTEL_CHECK_COUNT(bool bFirst);
    void S_HOTEL_SHOW_PWDDLG(bool bFirst);
    void S_WAIT_EVENT1(bool bFirst);
    void S_HOTEL_HIDE_PWDDLG1(bool bFirst);
    void S_HOTEL_CHECK_PWD(bool bFirst);
    void S_HOTEL_STORE_PWD(bool bFirst);
    void S_SHOWMSG(bool bFirst);
    void S_HOTEL_HIDE_PWDDLG(bool bFirst);
    void S_WARN_FINAL(bool bFirst);
    void S_READY_TO_EXIT(bool bFirst);
    void S_HOTEL_DISP_CUPON_START(bool bFirst);
    void S_WAIT_EVENT2(bool bFirst);
    void S_COPY_CLIPBOARD(bool bFirst);
    void S_SHOWMSG1(bool bFirst);
    void S_OPEN_MAIL(bool bFirst);
    void S_SHOW_OK(bool bFirst);
    void S_HOTEL_HIDE_CUPON(bool bFirst);
    void S_EXIT_TO_TUTO(bool bFirst);
    void S_EXIT_TO_TUTO1(bool bFirst);
    void S_HOTEL_END(bool bFirst);

    // The first node of that name under the panel, or null.
    engine::Node* Find(const std::string& name) const;
    // Every node of exactly that name under the root (the root included).
    static std::vector<engine::Node*> FindAll(engine::Node* root, const std::string& name);

private:
    // Takes the event this frame exposes to the screen, if any.
    bool TakeEvent();
    std::string EventName() const { return m_evt ? m_evt->name : std::string(); }
    std::function<void(bool)> Answer(std::optional<bool> UIShopControl::*field);
    // Wires every button under the node by its name (shop table).
    void WireButtons(engine::Node* root);
    void SetFixedTexts();
    void UpdateCoinTicket();
    void SetTabMark(HOMETAG tab, bool on);
    void OpenDetailDialog(bool open);
    void ShowWarning();
    void HideHotelWindows();
    void ShowHotelWindow(const std::string& name, bool on);
    void ClearPasswordFields();
    static std::string InputText(engine::Node* field);
    UICmnEventMachine* Host() const;
    engine::Canvas* m_template_canvas = nullptr;
    // The purse still covers the price of the good being paid (the guard against flows that
    // change coins or tickets while the dialog's windows are open).
    bool PriceStillFits(bool ticket) const;
    void LogRecheck() const;
    void SetNodeImageEnabled(engine::Node* n, bool on);
    static void UGuiSprite(engine::Node* n, const std::string& sprite);
};
