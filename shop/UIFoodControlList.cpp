// The food shop's lists, detail dialog and use rules.
#include <algorithm>
#include <exception>
#include <limits>

#include "data/SettingIni.h"
#include "data/TID.h"
#include "data/TP.h"
#include "engine/Routine.h"
#include "engine/ui/RectTransform.h"
#include "framework/Debug.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/GP.h"
#include "model/GameTime.h"
#include "model/ItemType.h"
#include "model/KohamForm.h"
#include "model/LogicUtil.h"
#include "model/PP.h"
#include "model/SP.h"
#include "model/SettingsSaves.h"
#include "shop/UIFoodControl.h"
#include "util/EnumUtil.h"
#include "util/HierarchyUtility.h"

namespace {

// Fills the shop's lists and detail dialog and decides what may be used. initFoodAll settles the
// list's rest position and the first tab, and m_target then steers the catalogue, the store
// section, the select mark and the use rules. setup_items clones one row per sellable id and
// copies its catalogue row into itemdataDic, which initDetailItems reads for selectedItemName, so
// the list has to be built before the dialog is filled. The scroll-in and the rebuild both move
// the same content rectangle through ContentPos and SetContentPos.
bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Fewer than reuse_h hours have passed since the stamp; an unset limit never blocks.
bool TooSoon(double reuse_h, const DateTime& since) {
    // Written as a negated comparison so that zero, negative and NaN limits all count as unset.
    if (!(reuse_h > 0.0)) return false;
    // The limit itself no longer blocks: with reuse_h 4, 3.9 hours since the stamp is too soon and
    // exactly 4.0 is not.
    return (GameTime::now() - since).TotalHours() < reuse_h;
}

std::string ProductText(const std::string& key) {
    // A key that is no TID name falls back to st_NONE, so the caller gets the text of that entry
    // instead of a failure.
    const TID id = EnumUtil::TryParse<TID>(key, TID::st_NONE);
    return TP::Get(id);
}

}  // namespace

// The span only views the GAD tables; setup_items copies the rows it keeps. FOOD has no case of
// its own and falls to the default.
std::span<const GAD::item_data> UIFoodControl::Catalogue(FOODTAG tab) {
    switch (tab) {
        case FOODTAG::WATER: return GAD::m_water;
        case FOODTAG::OYATU: return GAD::m_snack;
        case FOODTAG::DRUG: return GAD::m_medichine;
        default: return GAD::m_dining;
    }
}

std::string UIFoodControl::StoreSection(FOODTAG tab) {
    const char* base = "food";
    if (tab == FOODTAG::WATER) base = "water";
    if (tab == FOODTAG::OYATU) base = "sweets";
    if (tab == FOODTAG::DRUG) base = "medicine";
    // While G::bSTOP_SELL is set each tab reads its parallel section, so WATER gives "water_ss"
    // instead of "water".
    return std::string(base) + (G::bSTOP_SELL ? "_ss" : "");
}

const char* UIFoodControl::TabButton(FOODTAG tab) {
    switch (tab) {
        case FOODTAG::WATER: return "Button_Water";
        case FOODTAG::OYATU: return "Button_Oyatu";
        case FOODTAG::DRUG: return "Button_Drug";
        default: return "Button_Food";
    }
}

// Everything from the first "_coin" on is dropped: "abc_coin_x" becomes "abc", and a text without
// it comes back whole.
std::string UIFoodControl::remove_str_coin(const std::string& text) {
    const size_t at = text.find("_coin");
    return at == std::string::npos ? text : text.substr(0, at);
}

// One id leads to three text keys: the bare id for the name, then the id with "_effect" and with
// "_details".
std::string UIFoodControl::get_product_name(const std::string& id) { return ProductText(id); }
std::string UIFoodControl::get_product_effect(const std::string& id) { return ProductText(id + "_effect"); }
std::string UIFoodControl::get_product_detail(const std::string& id) { return ProductText(id + "_details"); }

// Empty both when the content node is gone and when it has no RectTransform, so callers need only
// one test.
std::optional<engine::Vec2> UIFoodControl::ContentPos() const {
    engine::Node* n = parent.get();
    auto* rt = n ? n->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt) return std::nullopt;
    return rt->anchoredPosition;
}

void UIFoodControl::SetContentPos(const engine::Vec2& p) {
    engine::Node* n = parent.get();
    if (auto* rt = n ? n->GetComponent<engine::RectTransform>() : nullptr) rt->anchoredPosition = p;
}

void UIFoodControl::initFoodAll() {
    parent = engine::Ref<engine::Node>(Find(CONTENT));
    // The list's rectangle position stands for its place: the layout pass rewrites node positions
    // from the rectangles.
    if (const auto pos = ContentPos()) {
        const engine::Vec2 recorded(INIT_POS.x, INIT_POS.y);
        // From the second opening on, the recorded place is written back first. Otherwise a
        // position left over from the last scrolling would be taken for the rest position.
        if (m_init_pos_recorded) SetContentPos(recorded);
        const engine::Vec2 now = *ContentPos();
        INIT_POS = engine::Vec3(now.x, now.y, 0.0f);
        m_init_pos_recorded = true;
    }
    const PP& pp = *G::pp();
    // Later tests override earlier ones, so their order is the priority. With hunger 9 and thirsty
    // 8.5 the tab becomes WATER, then OYATU since both exceed 8, and DRUG if the heart icon is not
    // good.
    FOODTAG tab = FOODTAG::FOOD;
    if (pp.hunger() > pp.thirsty()) tab = FOODTAG::WATER;
    if (pp.hunger() > 8.0f && pp.thirsty() > 8.0f) tab = FOODTAG::OYATU;
    if (G::gp().hicon() != GAD::HIcon::good) tab = FOODTAG::DRUG;
    m_target = tab;
    set_selectimage(true);
}

// Works on the tab in m_target, so when switching tabs the old mark must be cleared before
// m_target changes.
void UIFoodControl::set_selectimage(bool b) {
    engine::Node* tab = Find(TabButton(m_target));
    if (engine::Node* icon = tab ? HierarchyUtility::FindGameObject(tab, "Image_SelectIcon") : nullptr) icon->SetActive(b);
}

void UIFoodControl::setup_items() {
    // The pattern is looked up once and kept for later rebuilds. If it can't be found, the
    // function returns before touching the present rows.
    if (!m_item_template) m_item_template = engine::Ref<engine::Node>(Find(ITEM_PATTERN));
    engine::Node* pattern = m_item_template.get();
    if (!pattern) {
        Debug::LogError(kNoPattern);
        return;
    }
    pattern->SetActive(false);
    // The old rows go at once, not at the end of the frame, because the new rows may carry the
    // same names.
    for (auto& item : m_items)
        if (engine::Node* n = item.get()) engine::Node::DestroyImmediate(n);
    m_items.clear();
    m_detail_item_names.clear();
    itemdataDic.clear();

    std::vector<std::string> ids;
    try {
        // If the section can't be read, ids stays empty and the tab simply shows no rows.
        ids = SettingIni::store_keys_by_sortingvalue(StoreSection(m_target), true);
    } catch (const std::exception& e) {
        Debug::LogError(e.what());
    }
    const std::span<const GAD::item_data> rows = Catalogue(m_target);
    for (const std::string& id : ids) {
        // Returns the list to its rest height but keeps x, so that a scrolled position does not
        // carry over to the new rows.
        if (const auto pos = ContentPos()) SetContentPos(engine::Vec2(pos->x, INIT_POS.y));
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const GAD::item_data& r) { return EnumUtil::ToString(r.item_name_01) == id; });
        if (row == rows.end()) {
            // Selling it with another row's price and rules would charge for the wrong item.
            Debug::LogError(kNoCatalogueRow + id);
            continue;
        }
        engine::Node* clone = engine::Node::Instantiate(pattern, pattern->parent(), false);
        // The id travels in the node name, such as "Button_FoodItem@item_pellet". WireButton goes
        // by the node name, so the name has to be set before the wiring below.
        clone->SetName(ITEM_PREFIX + id);
        UIUtil::FindAndSetText(clone, "Text_FoodName", get_product_name(id));
        UIUtil::FindAndSetText(clone, "Text_FoodEffectDetails", get_product_effect(id));
        UIUtil::FindAndSetSprite(clone, "Image_FoodImage", remove_str_coin(id));
        // Only these two grades get an effect and a background of their own; other rows keep the
        // look of the pattern. An id containing both words counts as takumi.
        if (Contains(id, "takumi")) {
            if (engine::Node* n = HierarchyUtility::FindGameObject(clone, "Image_EffectTakumi")) n->SetActive(true);
            UIUtil::FindAndSetSprite(clone, "Image_FoodItemBG", "item_takumi_bg");
        } else if (Contains(id, "kiwami")) {
            if (engine::Node* n = HierarchyUtility::FindGameObject(clone, "Image_EffectKiwami")) n->SetActive(true);
            UIUtil::FindAndSetSprite(clone, "Image_FoodItemBG", "item_kiwami_bg");
        }
        UIUtil::FindAndSetSprite(clone, "Image_FoodNameBG", "foodshop_pricebar_" + EnumUtil::ToString(row->price_group));
        // From here on the id, the copied row and the node are recorded together, so an id skipped
        // above appears in none of the three. For a repeated id the dictionary keeps the first
        // row.
        m_detail_item_names.push_back(id);
        itemdataDic.emplace(id, *row);
        WireButton(clone);
        // The pattern was switched off above, so a row is turned on explicitly, once it is filled
        // and wired.
        clone->SetActive(true);
        m_items.emplace_back(clone);
    }
}

void UIFoodControl::set_scroll_some() {
    if (m_target == FOODTAG::DRUG || !parent || !G::mono) return;
    // A scroll-in still running from the previous tab would write the same y each frame and fight
    // the new one.
    if (m_scroll.IsRunning()) G::mono->StopRoutine(m_scroll);
    m_scroll = G::mono->StartRoutine(ScrollIn());
}

engine::Routine UIFoodControl::ScrollIn() {
    float moved = 0.0f;
    for (int k = 1; k <= SCROLL_FRAMES; ++k) {
        // The steps shrink from 15 to 1 and add up to SCROLL_TOTAL, which makes the list slow down
        // as it arrives. Frame 1 gives moved 15 and y 360 * (1 - 15/120) = 315, frame 2 gives 29
        // and 273, and frame 15 gives 120 and 0.
        moved += static_cast<float>(SCROLL_FRAMES + 1 - k);
        const auto pos = ContentPos();
        // The coroutine outlives single frames, so the content is looked up anew each time and the
        // scroll ends if it is gone.
        if (!pos) co_return;
        SetContentPos(engine::Vec2(pos->x, SCROLL_FROM * (1.0f - std::min(1.0f, moved / SCROLL_TOTAL))));
        co_await engine::NextFrame{};
    }
}

void UIFoodControl::initDetailItems() {
    engine::Node* dialog = Find(DETAIL_DIALOG);
    if (!dialog) return;
    auto show = [dialog](const char* name, bool b) -> engine::Node* {
        engine::Node* n = HierarchyUtility::FindGameObject(dialog, name);
        if (n) n->SetActive(b);
        return n;
    };
    UIUtil::FindAndSetSprite(dialog, "Image_FoodImage", remove_str_coin(selectedItemName));
    // The dialog is reused for every item, so the effect shown for the previous one is switched
    // off before the new one is chosen.
    if (engine::Node* last = effectObj.get()) last->SetActive(false);
    effectObj = {};
    if (Contains(selectedItemName, "takumi"))
        effectObj = engine::Ref<engine::Node>(show("Image_EffectTakumi", true));
    else if (Contains(selectedItemName, "kiwami"))
        effectObj = engine::Ref<engine::Node>(show("Image_EffectKiwami", true));
    UIUtil::FindAndSetText(dialog, "Text_FoodName", get_product_name(selectedItemName));
    UIUtil::FindAndSetText(dialog, "Text_FoodDetails", get_product_detail(selectedItemName));

    // The dictionary holds only the rows of the last setup_items, so price and buttons are filled
    // only for ids of the list built last.
    const auto found = itemdataDic.find(selectedItemName);
    if (found == itemdataDic.end()) return;
    const GAD::item_data& row = found->second;
    const bool usable = is_buyable_item(row);
    const char* background = nullptr;
    const char* button = nullptr;
    std::string money;
    if (row.price_group == GAD::PGroup::coin) {
        background = "Image_GameMoneyBG";
        button = "Button_BuyItem";
        money = std::to_string(GAD::TruncToInt(row.price));
    } else if (row.price_group == GAD::PGroup::free) {
        background = "Image_HaveBG";
        button = "Button_UseItem";
        // Free items show the pellets in stock instead of a price, except the normal water, which
        // has no stock to count.
        money = selectedItemName == "item_normal_water" ? "FREE" : std::to_string(G::pp()->numof_pellet());
    } else {
        return;
    }
    // Hiding comes before showing because both may be the same node; the other way round, a second
    // coin item would lose its background.
    if (engine::Node* last = pbObj.get()) last->SetActive(false);
    pbObj = engine::Ref<engine::Node>(show(background, true));
    // Both buttons go off first, then the one for the price group comes on only if the item is
    // usable. An unusable item therefore shows neither.
    show("Button_BuyItem", false);
    show("Button_UseItem", false);
    btnObj = engine::Ref<engine::Node>(show(button, usable));
    UIUtil::FindAndSetText(dialog, "Text_Money", money);
}

// Applies the rules of the open tab in m_target, so the row must belong to that tab. Rules that
// return early skip the coin test at the end.
bool UIFoodControl::is_buyable_item(const GAD::item_data& row) const {
    const PP& pp = *G::pp();
    const std::string id = EnumUtil::ToString(row.item_name_01);
    const bool goodHeart = G::gp().hicon() == GAD::HIcon::good;
    switch (m_target) {
        case FOODTAG::FOOD:
            // The waiting time applies only to the food now in effect; a different food is not
            // held back by it.
            if (row.item_name_01 == pp.food() && TooSoon(row.reuse_h, pp.foodts())) return false;
            if (id == "item_pellet") return pp.numof_pellet() > 0;
            break;
        case FOODTAG::WATER:
            if (row.item_name_01 == pp.water() && TooSoon(row.reuse_h, pp.waterts())) return false;
            // Comes after the waiting-time test, so even the free water is refused while the same
            // water is too recent.
            if (id == "item_normal_water") return true;
            break;
        case FOODTAG::DRUG: {
            const KohamForm form = pp.cur_koham_form();
            // Growth items need the matching form and a good heart, time-stop items need a child
            // whose added days are not already at the integer maximum, and item_genki is open to
            // anyone. Every other medicine needs a heart that is not good.
            bool usable = false;
            if (id == "item_growth01a")
                usable = form == KohamForm::baby && goodHeart;
            else if (id == "item_growth02a")
                usable = form == KohamForm::child && goodHeart;
            else if (id.rfind("item_timestop", 0) == 0)
                usable = form == KohamForm::child &&
                         SettingsSaves::TOKITOMERU_ADDDAYS() != std::numeric_limits<int>::max();
            else if (id == "item_genki")
                usable = true;
            else
                usable = !goodHeart;
            if (!usable) return false;
            break;
        }
        default:
            break;
    }
    // Snacks have no rule above and are decided here alone. An exact amount is enough: a price of
    // 100 passes with 100 coins and fails with 99.
    if (row.price_group == GAD::PGroup::coin) return row.price <= static_cast<double>(pp.coin());
    return true;
}

// Goes by the type of the id, not by the open tab. A gauge of exactly 0.5 raises no question.
bool UIFoodControl::check_need_warning(const std::string& id) const {
    const PP& pp = *G::pp();
    switch (LogicUtil::check_type(id)) {
        case ItemType::FOOD: return pp.hunger() > 0.5f;
        case ItemType::WATER: return pp.thirsty() > 0.5f;
        default: return false;
    }
}

bool UIFoodControl::check_otonaninaru_warning(const std::string& id) const {
    return id == "item_growth02a" && G::sp().notusingSize() == 0;
}

int UIFoodControl::get_item_left(const std::string& id) const {
    double hours = 0.0;
    switch (LogicUtil::check_type(id)) {
        case ItemType::FOOD: hours = G::food_limit_hours; break;
        case ItemType::WATER: hours = G::water_limit_hours; break;
        default: return 0;
    }
    // Part hours are dropped, so 6.9 hours left count as 6.
    return GAD::TruncToInt(hours);
}
