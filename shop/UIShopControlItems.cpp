// The item side of the shop: list building, item events, the detail dialog, the buy rule, the
// sold-out list and the decoding of a bought hamster product.
#include <algorithm>

#include "data/SettingIni.h"
#include "data/TP.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/UIUtil.h"
#include "framework/UIWindowMachine.h"
#include "model/G.h"
#include "model/GP.h"
#include "model/LogicUtil.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "shop/UIShopControl.h"
#include "util/CsvUtil.h"
#include "util/EnumUtil.h"
#include "util/HierarchyUtility.h"

namespace {

using HOMETAG = UIShopControl::HOMETAG;

// Builds the list of the current tab and answers what its items cost, when they unlock and whether
// they can be bought. setup_items joins the store's keys with the design rows, clones a template
// for each match and puts the product id into the button's name. isPurchase takes the id back out
// of that name, and initDetailItems looks it up in itemdataDic, so the list must have been built
// for the current tab before the dialog is filled. Names written by Add_SoldoutGoods lock a ticket
// good in is_buyable_item and return as extra entries on the golden hamster tab.
struct TabLayout {
    const char* scroll;
    const char* content;
    const char* item_template;
};

// The hotel tab yields null names, and setup_items stops on a null scroll name before using the
// others.
TabLayout LayoutOf(HOMETAG tab) {
    switch (tab) {
        case HOMETAG::CAGE: return {"ScrollView_CageList", "Content_CageList", "Image_CageItem"};
        case HOMETAG::HAMSTER: return {"ScrollView_HamList", "Content_HamList", "Button_HamItem"};
        case HOMETAG::TICKET: return {"ScrollView_TicketList", "Content_TicketList", "Button_TicketItem"};
        case HOMETAG::HOTEL: break;
    }
    return {nullptr, nullptr, nullptr};
}

// Without player data the animal counts as a golden hamster, so the store section and the product
// prefix are still defined.
bool Golden() {
    const PP* pp = G::pp();
    return !pp || pp->animal_type() == AnimalType::HAMSTER;
}

// Cuts the first "_coin" out, so "x_coin" and "x" share one picture and count as the same cage
// when the list marks the one in use.
std::string WithoutCoin(std::string id) {
    const auto at = id.find("_coin");
    if (at != std::string::npos) id.erase(at, 5);
    return id;
}

std::string PGroupName(GAD::PGroup g) { return EnumUtil::ToString(g); }

void LogError(const std::string& line) { engine::Engine::Current().log().Error(line); }

engine::Node* Child(engine::Node* root, const std::string& name) {
    return root ? HierarchyUtility::FindGameObject(root, name) : nullptr;
}

void SetText(engine::Node* root, const std::string& name, const std::string& text) {
    if (auto* t = Child(root, name) ? Child(root, name)->GetComponent<engine::Text>() : nullptr) t->text = text;
}

void SetSprite(engine::Node* root, const std::string& name, const std::string& sprite) {
    if (root) UIUtil::FindAndSetSprite(root, name, sprite);
}

void ShowChild(engine::Node* root, const std::string& name, bool on) {
    if (engine::Node* n = Child(root, name)) n->SetActive(on);
}

// The sprite of "Image_HomeImage" below the named picture frame.
void SetFramedImage(engine::Node* root, const std::string& frame, const std::string& sprite) {
    if (engine::Node* bg = Child(root, frame)) SetSprite(bg, "Image_HomeImage", sprite);
}

// Golden breeds by design-list position, djungarian colours by name.
constexpr TID kGoldenUnlockText[] = {TID::unlock_group04, TID::unlock_group04, TID::unlock_group04,
                                     TID::unlock_group04, TID::unlock_group05, TID::unlock_group06,
                                     TID::unlock_group07};
// Runs parallel to kGoldenUnlockText. UnlockOf checks the position against this array alone, so
// both must keep the same length.
constexpr int kGoldenUnlockLevel[] = {6, 6, 6, 6, 7, 8, 9};

struct DjanUnlock {
    const char* id;
    int level;
    TID text;
};
constexpr DjanUnlock kDjanUnlocks[] = {
    {"item_djan_normal", 6, TID::unlock_group04}, {"item_djan_white", 6, TID::unlock_group04},
    {"item_djan_blue", 6, TID::unlock_group04},   {"item_djan_yellow", 6, TID::unlock_group04},
    {"item_djan_coffee", 7, TID::unlock_group05}, {"item_djan_creamy", 8, TID::unlock_group06},
    {"item_djan_choco", 9, TID::unlock_group07},  {"item_djan_chara", 10, TID::unlock_group08},
};

}  // namespace

std::string UIShopControl::StoreSection(HOMETAG tab) {
    switch (tab) {
        case HOMETAG::CAGE: return G::bSTOP_SELL ? "cage_ss" : "cage";
        case HOMETAG::HAMSTER: return Golden() ? "hamster" : "jungarian";
        case HOMETAG::TICKET: return Golden() ? "ticket" : "ticket_j";
        case HOMETAG::HOTEL: break;
    }
    return "";
}

std::vector<const GAD::item_data*> UIShopControl::DesignList(HOMETAG tab) {
    std::vector<const GAD::item_data*> out;
    auto add = [&out](const auto& list) {
        // Stores addresses and not copies: itemdataList and itemdataDic point into the GAD lists,
        // which must not be resized while the shop uses them.
        for (const GAD::item_data& row : list) out.push_back(&row);
    };
    switch (tab) {
        case HOMETAG::CAGE: add(GAD::m_cage); break;
        case HOMETAG::HAMSTER: add(GAD::m_hamster); break;
        case HOMETAG::TICKET: add(GAD::m_ticketgoods); break;
        case HOMETAG::HOTEL: break;
    }
    return out;
}

std::string UIShopControl::PriceText(const GAD::item_data* row) {
    if (!row) return UNKNOWN_PRICE;
    // is_buyable_item truncates the same way, so the price shown is the price compared with the
    // purse: 120.9 shows and counts as 120.
    return std::to_string(GAD::TruncToInt(row->price));
}

// ---- The sold-out list.

std::vector<std::string> UIShopControl::Get_AllSouldoutGoods() {
    return CsvUtil::GetALineString(SettingsSaves::SOLDOUTGOODS().value_or(""));
}

std::vector<std::string> UIShopControl::Get_SoldoutGoodsContains(const std::string& text) {
    std::vector<std::string> out;
    // Matches the text anywhere in the name, not just at its start.
    for (const std::string& s : Get_AllSouldoutGoods())
        if (s.find(text) != std::string::npos) out.push_back(s);
    return out;
}

void UIShopControl::Add_SoldoutGoods(GAD::ITID item) {
    std::vector<std::string> list = Get_AllSouldoutGoods();
    // The enum's name is the stored form, and the list and the buy rule compare product ids with
    // it. Renaming an ITID would therefore orphan entries already saved.
    const std::string name = EnumUtil::ToString(item);
    if (std::find(list.begin(), list.end(), name) != list.end())
        LogError(LOG_SOLDOUT_TWICE + name);
    else
        list.push_back(name);
    SettingsSaves::set_SOLDOUTGOODS(CsvUtil::MakeALine(list));
    PlayerPrefsUtil::Save();
}

// ---- Decoding and unlocking.

std::optional<UIShopControl::HamsterChoice> UIShopControl::DecodeHamsterProduct(const std::string& id) {
    // For a golden hamster, "item_hamster_x_sold" leaves "x_sold". If "X_SOLD" names no
    // HAMSTERTYPE, the result is type NONE with skin "x".
    const std::string prefix = Golden() ? "item_hamster_" : "item_";
    if (id.find(prefix) == std::string::npos) return std::nullopt;
    const std::string rest = id.substr(std::min(prefix.size(), id.size()));
    std::string upper = rest;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const HAMSTERTYPE type = EnumUtil::TryParse(upper, HAMSTERTYPE::NONE);
    // A breed is tried before a skin and comes with an empty skin. Type NONE in the result
    // therefore means that a skin was chosen, while nullopt means the id was no hamster product.
    if (type != HAMSTERTYPE::NONE) return HamsterChoice{type, ""};
    std::string skin = rest;
    for (auto at = skin.find("_sold"); at != std::string::npos; at = skin.find("_sold")) skin.erase(at, 5);
    return HamsterChoice{HAMSTERTYPE::NONE, skin};
}

UIShopControl::Unlock UIShopControl::UnlockOf(const std::string& id) {
    if (!Golden()) {
        for (const DjanUnlock& d : kDjanUnlocks)
            if (id == d.id) return {d.level, TP::Get(d.text)};
        // No level at all, which is_buyable_item treats as locked.
        return {std::nullopt, ""};
    }
    const GAD::ITID item = LogicUtil::get_item_id(id);
    size_t pos = GAD::m_hamster.size();
    // The first row with the item gives the position. ITID::none is excluded, so an unresolved id
    // cannot match a row that happens to hold none.
    for (size_t i = 0; i < GAD::m_hamster.size(); ++i)
        if (item != GAD::ITID::none && GAD::m_hamster[i].item_name_01 == item) {
            pos = i;
            break;
        }
    // Position 5, for example, gives level 8 and the text unlock_group06. Positions from 7 up take
    // level 10 below.
    if (pos < std::size(kGoldenUnlockLevel)) return {kGoldenUnlockLevel[pos], TP::Get(kGoldenUnlockText[pos])};
    return {10, TP::Get(TID::unlock_group08)};
}

bool UIShopControl::is_buyable_item(const GAD::item_data& row) const {
    const std::string id = EnumUtil::ToString(row.item_name_01);
    if (m_target == HOMETAG::HAMSTER) {
        // Free items pass before the checks for the item in use, the level and the purse, so a
        // sold-out skin offered for free can be chosen again at any level.
        if (row.price_group == GAD::PGroup::free) return true;
        if (row.item_name_01 == G::hamster_item_id()) return false;
        const int best = static_cast<int>(G::gp().rgroup_best());
        // 6 is the lowest level in both unlock tables, so below it no priced item can be open.
        // Lowering a table entry under 6 has no effect unless this limit moves too.
        if (best < 6) return false;
        const Unlock u = UnlockOf(id);
        if (!u.level || *u.level > best) return false;
    }
    if (m_target == HOMETAG::CAGE && row.item_name_01 == G::cage_item_id()) return false;
    const PP* pp = G::pp();
    const int price = GAD::TruncToInt(row.price);
    // A price equal to the purse is allowed: 100 coins buy a good at 100. Without player data,
    // goods priced in coins or tickets are refused.
    if (row.price_group == GAD::PGroup::coin && (!pp || price > pp->coin())) return false;
    if (row.price_group == GAD::PGroup::ticket) {
        if (!pp || price > pp->ticket()) return false;
        const auto sold = Get_AllSouldoutGoods();
        if (std::find(sold.begin(), sold.end(), id) != sold.end()) return false;
    }
    return true;
}

// ---- The list.

void UIShopControl::setup_items() {
    // m_scroll_item still holds the list shown by the previous call, which has to be hidden before
    // the reference is replaced.
    if (engine::Node* old = m_scroll_item.get()) old->SetActive(false);
    m_scroll_item = {};
    const TabLayout layout = LayoutOf(m_target);
    if (!layout.scroll) return;  // the hotel tab has no list

    std::vector<std::string> ids;
    // If the section cannot be read, ids stays empty and the build goes on, so the old tab's items
    // are still removed and sold-out skins can still be listed.
    try {
        ids = SettingIni::store_keys_by_sortingvalue(StoreSection(m_target), true);
    } catch (const std::exception& e) {
        LogError(std::string("The shop's store section is unreadable: ") + e.what());
    }
    // A stored name X comes back as "X_sold", which needs a design row of its own or is logged and
    // left out below. These entries are added after the sorted keys and so land at the end, where
    // focus_listbottom scrolls.
    if (m_target == HOMETAG::HAMSTER && Golden())
        for (const std::string& s : Get_SoldoutGoodsContains("_hamster_")) ids.push_back(s + "_sold");
    itemdataList = DesignList(m_target);

    m_scroll_item = engine::Ref<engine::Node>(Find(layout.scroll));
    parent = engine::Ref<engine::Node>(Find(layout.content));
    if (engine::Node* sv = m_scroll_item.get()) {
        if (auto* sr = sv->GetComponent<engine::ScrollRect>()) sr->SetVerticalNormalizedPosition(1.0f);
        sv->SetActive(true);
    }
    m_item_template = engine::Ref<engine::Node>(Find(layout.item_template));
    engine::Node* tmpl = m_item_template.get();
    if (!tmpl) {
        LogError(LOG_NO_TEMPLATE);
        return;
    }

    // The template is a node of the scene itself and must not show as an item; the clones are
    // switched on one by one.
    tmpl->SetActive(false);
    // Removed at once and not at the end of the frame, so that a search by name, as in
    // blank_newskin, does not find a button of the old list.
    for (auto& item : m_items)
        if (engine::Node* n = item.get()) engine::Node::DestroyImmediate(n);
    m_items.clear();
    m_buy_item_names.clear();
    const std::vector<std::string> sold = Get_AllSouldoutGoods();
    itemdataDic.clear();

    for (const std::string& id : ids) {
        const GAD::item_data* row = nullptr;
        // Rows are matched by the exact enum name, and the first match wins.
        for (const GAD::item_data* r : itemdataList)
            if (EnumUtil::ToString(r->item_name_01) == id) {
                row = r;
                break;
            }
        if (!row) {
            LogError(LOG_NO_ROW + id);
            continue;
        }
        if (m_target == HOMETAG::TICKET && row->price_group != GAD::PGroup::ticket) {
            LogError(std::string(LOG_TICKET_PRICE) + " " + id);
            continue;
        }
        engine::Node* clone = engine::Node::Instantiate(tmpl, tmpl->parent());
        clone->SetActive(true);
        SetText(clone, "Text_HomeName", TP::Get(id));
        SetFramedImage(clone, "Image_HomeImageBG", WithoutCoin(id));
        SetSprite(clone, "Image_HomeNameBG", "foodshop_pricebar_" + PGroupName(row->price_group));
        const bool free = row->price_group == GAD::PGroup::free;
        switch (m_target) {
            case HOMETAG::HAMSTER:
                // The id travels in the node's name, and isPurchase reads it back from the event.
                // This prefix and the one used there must stay the same.
                clone->SetName(HAMITEM_PREFIX + id);
                SetText(clone, "Text_Money", free ? FREE_TEXT : PriceText(row));
                ShowChild(clone, "Image_CoinIcon", true);
                break;
            case HOMETAG::TICKET: {
                clone->SetName(HAMITEM_PREFIX + id);
                const bool soldout = std::find(sold.begin(), sold.end(), id) != sold.end();
                ShowChild(clone, "Image_SoldOut", soldout);
                ShowChild(clone, "Image_SoldOutBG", soldout);
                ShowChild(clone, "Image_CoinIcon", false);
                ShowChild(clone, "Image_TicketIcon", true);
                SetText(clone, "Text_Money", PriceText(row));
                break;
            }
            case HOMETAG::CAGE: {
                const TID details = EnumUtil::TryParse(id + "_details", TID::st_NONE);
                SetText(clone, "Text_HomeDetails", TP::Get(details));
                SetFramedImage(clone, "Image_TransHomeImageBG", id);
                const std::string rental = RENTAL_PREFIX + id;
                // After this the button is found only under its new name, which is why the lookups
                // below use rental and not "Button_RentalItem".
                for (engine::Node* b : FindAll(clone, "Button_RentalItem")) b->SetName(rental);
                ShowChild(clone, rental, false);
                ShowChild(clone, "Button_UsingItem", false);
                if (free) {
                    SetText(clone, "Text_Money", FREE_TEXT);
                    if (engine::Node* b = Child(clone, rental)) UGuiSprite(b, "homeshop_btn_use");
                } else {
                    ShowChild(clone, "Image_CoinMark", true);
                    SetText(clone, "Text_Money", PriceText(row));
                    if (engine::Node* b = Child(clone, rental)) UGuiSprite(b, "homeshop_btn_buy");
                }
                // Compared without "_coin", so a cage listed as "x_coin" shows as in use when the
                // current cage is "x". Both buttons were hidden above, so exactly one of the two
                // is switched on.
                const bool inUse = WithoutCoin(id) == EnumUtil::ToString(G::cage_item_id());
                ShowChild(clone, inUse ? std::string("Button_UsingItem") : rental, true);
                break;
            }
            case HOMETAG::HOTEL: break;
        }
        m_buy_item_names.push_back(id);
        itemdataDic[id] = row;
        // Comes after the renaming, because the buttons are wired by their names.
        WireButtons(clone);
        m_items.emplace_back(clone);
    }
}

void UIShopControl::UGuiSprite(engine::Node* n, const std::string& sprite) {
    if (auto* img = n->GetComponent<engine::Image>()) img->SetSprite(sprite);
}

bool UIShopControl::isPurchase() {
    // Cleared first, so an event that is no item button leaves no earlier choice behind.
    selectedItemName.clear();
    const std::string prefix = m_target == HOMETAG::CAGE ? RENTAL_PREFIX : HAMITEM_PREFIX;
    const std::string name = EventName();
    // A bare prefix with nothing after it is refused, so true means a non-empty id. On the cage
    // tab "Button_RentalItem@x" gives "x"; on the other tabs the same name is refused.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    selectedItemName = name.substr(prefix.size());
    return true;
}

void UIShopControl::initDetailItems() {
    const bool cage = m_target == HOMETAG::CAGE;
    engine::Node* root = Find(cage ? "Image_CageDetailsBG" : "Image_HamDetailsBG");
    if (!root) return;
    const auto it = itemdataDic.find(selectedItemName);
    // An id that is not in the list leaves row null: the price then reads UNKNOWN, both icons stay
    // off and the buy button is hidden.
    const GAD::item_data* row = it == itemdataDic.end() ? nullptr : it->second;
    const GAD::PGroup group = row ? row->price_group : GAD::PGroup::none;
    SetSprite(root, "Image_HomeImage", selectedItemName);
    SetSprite(root, "Image_MoneyBG", "foodshop_pricebar_" + PGroupName(group));
    SetText(root, "Text_HomeName", TP::Get(selectedItemName));
    ShowChild(root, cage ? "Button_RentalItem" : "Button_BuyItem", row && is_buyable_item(*row));
    SetText(root, "Text_Money", group == GAD::PGroup::free ? std::string(FREE_TEXT) : PriceText(row));
    // The dialog is reused from item to item, so both icons go off before the matching one comes
    // on. A free item shows neither.
    ShowChild(root, "Image_CoinIcon", false);
    ShowChild(root, "Image_TicketIcon", false);
    if (group == GAD::PGroup::coin) ShowChild(root, "Image_CoinIcon", true);
    if (group == GAD::PGroup::ticket) ShowChild(root, "Image_TicketIcon", true);
    // Priced hamster items show their unlock text here, free ones and ticket goods their own
    // description. On the cage tab this field is left untouched.
    if (m_target == HOMETAG::HAMSTER && !LogicUtil::Is_free_item(selectedItemName))
        SetText(root, "Text_HomeDetails", UnlockOf(selectedItemName).text);
    else if (!cage)
        SetText(root, "Text_HomeDetails", TP::Get(selectedItemName + "_details"));
}

// ---- The blink of a new skin.

void UIShopControl::blank_newskin() {
    // m_newticketskin holds the name without the suffix, while the button on the hamster tab
    // carries "_sold". If the list has no such button, the blink does nothing.
    engine::Node* n = Find(HAMITEM_PREFIX + m_newticketskin + "_sold");
    if (!n) return;
    SetNodeImageEnabled(n, false);
    ShowChild(n, "onoff", false);
}

// The exact reverse of blank_newskin. It has to run last in a blink, or the new skin's button
// stays blank.
void UIShopControl::on_newskin() {
    engine::Node* n = Find(HAMITEM_PREFIX + m_newticketskin + "_sold");
    if (!n) return;
    SetNodeImageEnabled(n, true);
    ShowChild(n, "onoff", true);
}

void UIShopControl::focus_listbottom() {
    engine::Node* content = Find("Content_HamList");
    auto* rt = content ? content->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt) return;
    // Raise the content by what separates it from the target height, in the parent's units.
    engine::Canvas::ForceUpdateCanvases();
    const float worldY = content->position().y;
    engine::Node* up = content->parent();
    const float scale = up ? up->lossyScale().y : 1.0f;
    // Guards the division below against a parent scaled to nothing.
    if (scale == 0.0f) return;
    // The distance is measured in world units, but anchoredPosition counts in the parent's. At
    // worldY 4000 and scale 2, the content moves by (5000 - 4000) / 2 = 500.
    rt->anchoredPosition.y += (CONTENT_BOTTOM_Y - worldY) / scale;
}
