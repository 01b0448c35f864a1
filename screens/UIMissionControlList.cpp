/*
 * Fills the mission panel with one row per task and repaints a row as its task is achieved and
 * collected. SetupPanel has to run first, because it finds the tabs, the template row and the list
 * root and reads the tab colours from the layout. SwitchPage changes the mode alone; CreateList
 * then rebuilds m_list and the rows for that mode. Each record in m_list keeps a reference to its
 * row, and the row and its receive button carry the record's index in their names, so list order
 * and node names have to stay in step.
 */
#include <cstdio>
#include <string>

#include "data/TID.h"
#include "data/TP.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Debug.h"
#include "framework/RowRemoval.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/ItemType.h"
#include "model/LogicItemUtil.h"
#include "screens/UIMissionControl.h"
#include "util/EnumUtil.h"
#include "util/HierarchyUtility.h"
#include "util/UGuiUtil.h"

// ==== The panel and its pages ====

namespace {

// A null root gives null, so lookups can be chained without a test at each step.
engine::Node* Find(engine::Node* root, const std::string& name) {
    return root ? HierarchyUtility::FindGameObject(root, name) : nullptr;
}

// The colour of the node's own image, and of the first text below it.
engine::Vec4 ImageColour(engine::Node* n, engine::Vec4 fallback) {
    const auto* image = n ? n->GetComponent<engine::Image>() : nullptr;
    // A missing node or image leaves the fallback, so SetupPanel can pass in the member's present
    // value and keep it.
    return image ? image->color : fallback;
}

engine::Text* FirstText(engine::Node* n) {
    engine::Text* first = nullptr;
    if (n)
        HierarchyUtility::TraverseComponent<engine::Text>(n, [&](engine::Text* t) {
            // The callback cannot stop the walk, so later texts are visited too and the null test
            // keeps the first.
            if (!first) first = t;
        });
    return first;
}

void PaintTab(engine::Node* tab, const engine::Vec4& image, const engine::Vec4& text) {
    if (!tab) return;
    if (auto* i = tab->GetComponent<engine::Image>()) i->color = image;
    if (engine::Text* t = FirstText(tab)) t->color = text;
}

// HTML colour strings: #5E5A55 is red 94, green 90, blue 85, a dark grey.
constexpr const char* RECEIVE_CAPTION = "#FFFFFF";
constexpr const char* UNCOMP_CAPTION = "#5E5A55";

}  // namespace

void UIMissionControl::SetupPanel() {
    engine::Node* panel = m_panel.get();
    m_dailyBtnObj = engine::Ref<engine::Node>(Find(panel, "Button_Daily"));
    m_repeatBtnObj = engine::Ref<engine::Node>(Find(panel, "Button_Repeat"));
    if (!m_dailyBtnObj || !m_repeatBtnObj)
        Debug::LogError(std::string(TEMPLATE_NAME) +
                        ": the page tabs \"Button_Daily\" and \"Button_Repeat\" are missing");
    // The daily tab supplies the highlighted colours and the repeat tab the normal ones. They have
    // to be read before ColourTabs paints the nodes: once the repeat page has been shown, the two
    // looks have changed places.
    if (engine::Node* daily = m_dailyBtnObj.get()) {
        m_pagebtn_hilighted = ImageColour(daily, m_pagebtn_hilighted);
        if (engine::Text* t = FirstText(daily)) m_pagetxt_hilighted = t->color;
    }
    if (engine::Node* repeat = m_repeatBtnObj.get()) {
        m_pagebtn_normal = ImageColour(repeat, m_pagebtn_normal);
        if (engine::Text* t = FirstText(repeat)) m_pagetxt_normal = t->color;
    }
    m_templateObj = engine::Ref<engine::Node>(Find(panel, "Button_MissionItem"));
    // The template is a live node of the panel, so it is hidden here; AddListItem switches each
    // clone on once it is filled.
    if (engine::Node* t = m_templateObj.get())
        t->SetActive(false);
    else
        Debug::LogError(std::string(TEMPLATE_NAME) + ": the task template \"Button_MissionItem\" is missing");
    m_listRootObj = engine::Ref<engine::Node>(Find(panel, "Content_MissionList"));
    if (!m_listRootObj) Debug::LogError(std::string(TEMPLATE_NAME) + ": the list \"Content_MissionList\" is missing");
}

// Returns whether the page changed. Nothing is redrawn here: rows and tabs show the old page until
// CreateList runs.
bool UIMissionControl::SwitchPage(bool daily) {
    if (m_mode_daily_or_repeat == daily) return false;
    m_mode_daily_or_repeat = daily;
    return true;
}

void UIMissionControl::ColourTabs() {
    engine::Node* shown = (m_mode_daily_or_repeat ? m_dailyBtnObj : m_repeatBtnObj).get();
    engine::Node* other = (m_mode_daily_or_repeat ? m_repeatBtnObj : m_dailyBtnObj).get();
    PaintTab(shown, m_pagebtn_hilighted, m_pagetxt_hilighted);
    PaintTab(other, m_pagebtn_normal, m_pagetxt_normal);
}

// The old rows are removed before new ones are added, since both pages use the same index names.
void UIMissionControl::CreateList() {
    RowRemoval::RemoveByPrefix(m_listRootObj.get(), {BUTTON_LISTITEM_PREFIX});
    m_list = m_mode_daily_or_repeat ? G::mission().CreateDaiyTaskList() : G::mission().CreateRepeatTaskList();
    for (int i = 0; i < static_cast<int>(m_list.size()); ++i) AddListItem(i);
    ColourTabs();
    // Comes after the rows are built, when UpdateReceiveLook has already put the question of
    // CheckNewItem for them. Tasks without a timestamp are not achieved yet and are passed over.
    for (Mission::Item& item : m_list)
        if (item.timestamp != DateTime::MinValue()) G::mission().LookedDispItem(item);
}

// ==== One task's node ====

std::string UIMissionControl::IconOf(GAD::ITID id) const {
    using I = GAD::ITID;
    // Ids named here have a fixed icon and skip the type lookup below; the rest get the icon of
    // their item type.
    switch (id) {
        case I::item_mission_all_d:
            return m_icon_complete;
        case I::item_mission_fw_d:
            return m_icon_food;
        case I::item_mission_relation_01_d:
        case I::item_mission_play_d:
        case I::item_mission_clean:
        case I::item_mission_fureai:
            return m_icon_fureai;
        case I::item_mission_capture_ar_d:
        case I::item_mission_ar:
            return m_icon_ar;
        case I::item_mission_relation_02_d:
            return m_icon_shinmitsu;
        case I::item_mission_syashin:
        case I::item_mission_newalbum:
            return m_icon_syashin;
        default:
            break;
    }
    switch (LogicItemUtil::check_type(id)) {
        case ItemType::FOOD:
            return m_icon_food;
        case ItemType::WATER:
            return m_icon_water;
        case ItemType::OYATSU:
            return m_icon_oyatsu;
        case ItemType::DRUG:
            return m_icon_medicine;
        case ItemType::CAGE:
            return m_icon_cage;
        default:
            return m_icon_shinmitsu;  // HAMSTER and every other kind
    }
}

std::string UIMissionControl::TimestampText(const Mission::Item& item) {
    if (item.timestamp == DateTime::MinValue()) return "";
    // Both sides are local time, so this is the time since the player's own midnight. A stamp from
    // 23:50 yesterday gives minus ten minutes and counts as the previous day; one at exactly
    // midnight gives zero and counts as today.
    const TimeSpan since = GameTime::GetLocal(item.timestamp) - GameTime::GetLocalTodayMidinight();
    if (since < TimeSpan::Zero()) return PREVIOUS_DAY;
    char hm[32];
    // Whole hours come from dividing the ticks: nine hours and five minutes give 9, padded to 09.
    // The leading space parts the time from the translated word.
    std::snprintf(hm, sizeof hm, " %02lld:%02d", static_cast<long long>(since.Ticks() / TimeSpan::TicksPerHour),
                  since.Minutes());
    return TP::Get(TID::misson_today) + hm;
}

void UIMissionControl::AddListItem(int i) {
    if (i < 0 || i >= static_cast<int>(m_list.size())) {
        Debug::LogError(std::string(ERR_NO_RECORD) + " " + std::to_string(i));
        return;
    }
    engine::Node* tmpl = m_templateObj.get();
    engine::Node* root = m_listRootObj.get();
    if (!tmpl || !root) return;
    // A reference, because the row stored in item.obj below must land in m_list for later
    // repaints.
    Mission::Item& item = m_list[static_cast<size_t>(i)];
    engine::Node* row = engine::Node::Instantiate(tmpl, root, false);
    row->SetName(BUTTON_LISTITEM_PREFIX + std::to_string(i));
    // The button is renamed with the index because UpdateReceiveLook searches for that exact name.
    engine::Node* receive = Find(row, "Button_MissionReceive");
    if (!receive) receive = HierarchyUtility::FindGameObjectContains(row, BUTTON_RECIEVE_PREFIX);
    if (receive) receive->SetName(BUTTON_RECIEVE_PREFIX + std::to_string(i));

    UIUtil::FindAndSetSprite(row, "Image_MissionIcon", IconOf(item.mission_item));
    UIUtil::FindAndSetText(row, "Text_MissionDescrip", TP::Get("mexp_" + EnumUtil::ToString(item.mission_item)));
    // Tickets win over coins: a record with 2 tickets and 100 coins shows the ticket image and the
    // number 2.
    const bool tickets = item.ticket >= 1;
    UIWindowParts::ShowNode(row, "Image_MissionCoin", !tickets);
    UIWindowParts::ShowNode(row, "Image_MissionTicket", tickets);
    UIUtil::FindAndSetText(row, "Text_MissionReward", std::to_string(tickets ? item.ticket : item.coin));
    UIUtil::FindAndSetText(row, "Text_MissionReward2", std::to_string(item.closeness));
    // The animal image needs both an animal type and a closeness other than 0; the closeness
    // number above is written even when it is 0.
    const bool animal = item.animaltype != AnimalType::none && item.closeness != 0;
    UIWindowParts::ShowNode(row, "Image_MissionAnimal", animal);
    if (animal)
        UIUtil::FindAndSetSprite(
            row, "Image_MissionAnimal",
            item.animaltype == AnimalType::HAMSTER ? "home_healthicon_good" : "home_healthicon_djan_good");
    UIUtil::FindAndSetText(row, "Text_Timestamp", TimestampText(item));
    // Must come before UpdateReceiveLook, which gives up when the record has no row.
    item.obj = engine::Ref<engine::Node>(row);
    UpdateReceiveLook(i);
    row->SetActive(true);
    UIWindowParts::SetEvent(row, this, CancelWord());
}

// Paints one of three looks: not achieved, achieved and ready to receive, or received.
void UIMissionControl::UpdateReceiveLook(int i) {
    if (i < 0 || i >= static_cast<int>(m_list.size())) return;
    const Mission::Item& item = m_list[static_cast<size_t>(i)];
    engine::Node* row = item.obj.get();
    if (!row) return;
    // Both marks are cleared first, so a repaint starts from the same point whatever the row
    // showed before.
    UIWindowParts::ShowNode(row, "Image_MissionGrayMask", false);
    UIWindowParts::ShowNode(row, "Image_MissionDone", false);
    engine::Node* receive = Find(row, BUTTON_RECIEVE_PREFIX + std::to_string(i));
    const bool achieved = item.timestamp != DateTime::MinValue();
    const bool received = item.received != DateTime::MinValue();
    if (received) {
        if (receive) receive->SetActive(false);
        UIWindowParts::ShowNode(row, "Image_MissionGrayMask", true);
        UIWindowParts::ShowNode(row, "Image_MissionDone", true);
    } else if (receive) {
        // An earlier paint may have hidden the button, so it is switched on again.
        receive->SetActive(true);
        UGuiUtil::SetSprite(receive, UIUtil::GetSprite(achieved ? "uketori" : "Mi_uketori"));
        UGuiUtil::SetText(receive, TP::Get(achieved ? TID::mission_receive : TID::mission_uncomp));
        // The palette's caption colours: on the dark receive sprite, and on the light one.
        if (engine::Text* caption = FirstText(receive))
            caption->color = UIUtil::HtmlColor(achieved ? RECEIVE_CAPTION : UNCOMP_CAPTION);
    }
    UIWindowParts::ShowNode(row, "Image_MissionNew", Mission::CheckNewItem(item));
}
