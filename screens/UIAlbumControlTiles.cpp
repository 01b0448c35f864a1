// The album's tabs, counts and tiles.
#include <string>

#include "behaviour/AnimalEventIniRead.h"
#include "data/TID.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/Debug.h"
#include "framework/UISpriteManager.h"
#include "model/G.h"
#include "model/PP.h"
#include "screens/UIAlbumControl.h"
#include "util/HierarchyUtility.h"
#include "util/UGuiUtil.h"

namespace {

// The tab button of each album type, in type order.
const char* const kTabs[] = {"Button_ParentMovie", "Button_ChildMovie", "Button_FamilyMovie"};
// Same order as kTabs. Both arrays and the totals in SetCounts() are read through Index(), so
// their entries must be moved together.
const char* const kCounts[] = {"Text_ParentMovie", "Text_ChildMovie", "Text_FamilyMovie"};

// The remainder keeps the index inside the three-entry arrays whatever value the type holds.
size_t Index(LogicUtil::AlbumType t) { return static_cast<size_t>(t) % 3; }

// Wires a tile's button (or a thumbnail's) for the click, as the panel's own buttons are.
void WireClick(engine::Node* n, engine::Object* owner) {
    if (auto* b = n ? n->GetComponent<engine::Button>() : nullptr)
        UGuiUtil::SetEventDefault(b, owner, SoundManager::SE_KIND::ENTER_S);
}

}  // namespace

// Searches from the front, so the first record for the motion wins. A language without its own
// case also gets the bare motion name, even though a record was found.
std::string UIAlbumControl::EventTitle(const std::vector<EventGetTimiingItem>& list, const std::string& motion) {
    for (const EventGetTimiingItem& it : list) {
        if (it.motion != motion) continue;
        switch (G::language()) {
            case Lang::JP:
                return it.event_j;
            case Lang::ENG:
                return it.event_e;
            case Lang::SC:
                return it.event_sc;
            case Lang::TC:
                return it.event_tc;
            case Lang::K:
                return it.event_k;
            default:
                return motion;
        }
    }
    return motion;
}

// Without a player record the plain "event_" name is used, as for AnimalType::HAMSTER. For a
// motion "run" that gives "event_run", and this branch does not check that the sprite exists.
// Other animals get "event_djan_run" only if that lookup succeeds.
std::string UIAlbumControl::ThumbnailSprite(const std::string& motion) {
    const PP* pp = G::pp();
    if (!pp || pp->animal_type() == AnimalType::HAMSTER) return "event_" + motion;
    const std::string djan = "event_djan_" + motion;
    return UIUtil::GetSprite(djan) ? djan : std::string("event_");
}

// Returns the member itself, not a copy. Any type other than Child or Family falls back to the
// parent's list.
std::vector<EventGetTimiingItem>& UIAlbumControl::ListOf(AlbumType type) {
    switch (type) {
        case AlbumType::Child:
            return m_childlist;
        case AlbumType::Family:
            return m_familylist;
        default:
            return m_parentlist;
    }
}

// Get_album_keys() takes no type, so SetCounts() and MakeTiles() call this before asking for the
// keys.
void UIAlbumControl::MakeCurrent(AlbumType type) { LogicUtil::set_event_get_timing_list(ListOf(type)); }

// Walks the three types, making each list current in turn, and counts the keys whose v flag is
// set. Three unlocked events out of twelve read "3/12".
void UIAlbumControl::SetCounts() {
    int totals[3] = {0, 0, 0};
    // The totals are read back by Index(), so the arguments have to stay in type order: parent,
    // child, family.
    AnimalEventIniRead::CountListInfoAll_woInvlaid(totals[0], totals[1], totals[2]);
    for (AlbumType type : {AlbumType::Parent, AlbumType::Child, AlbumType::Family}) {
        MakeCurrent(type);
        const LogicUtil::EventPlayedDic dic = LogicUtil::Get_event_played_dic(type);
        int unlocked = 0;
        for (const std::string& e : LogicUtil::Get_album_keys()) {
            const auto it = dic.find(e);
            // A key without flags is logged and left out of the unlocked number; the total is not
            // lowered for it.
            if (it == dic.end()) {
                Debug::LogError(ERR_NO_FLAGS);
                continue;
            }
            if (it->second.v) ++unlocked;
        }
        UIUtil::FindAndSetText(m_panel.get(), kCounts[Index(type)],
                               std::to_string(unlocked) + "/" + std::to_string(totals[Index(type)]));
    }
    // The loop ends with the family list current, so the list of the tab in use has to be put
    // back.
    MakeCurrent(m_type);
}

// The template is not in m_copy_buttons and survives. The old tiles must be gone before new ones
// are made, because a rebuilt tile for the same event takes the same name and MarkPlayed() finds
// tiles by name.
void UIAlbumControl::ClearTiles() {
    for (auto& tile : m_copy_buttons)
        if (engine::Node* n = tile.get()) engine::Node::DestroyImmediate(n);
    m_copy_buttons.clear();
}

void UIAlbumControl::MakeTiles() {
    // The template is looked up only while the reference is empty; later rebuilds reuse it.
    if (!m_org_button && m_panel)
        m_org_button = engine::Ref<engine::Node>(HierarchyUtility::FindGameObject(m_panel.get(), BUTTONITEMHEADERR));
    ClearTiles();
    MakeCurrent(m_type);
    engine::Node* org = m_org_button.get();
    if (!org) return;
    const std::vector<EventGetTimiingItem>& list = ListOf(m_type);
    const LogicUtil::EventPlayedDic dic = LogicUtil::Get_event_played_dic(m_type);
    org->SetActive(true);  // clones take the template's activity
    for (const std::string& e : LogicUtil::Get_album_keys()) {
        const auto flags = dic.find(e);
        if (flags == dic.end()) {
            Debug::LogError(ERR_NO_FLAGS);
            continue;
        }
        engine::Node* tile = engine::Node::Instantiate(org, org->parent(), false);
        // The event name is part of the node name, as in "Button_MovieItem_copy @run".
        // MarkPlayed() builds the same string to find the tile again, so both must change
        // together.
        tile->SetName(COPY_HEADER + e);
        tile->SetActive(true);
        m_copy_buttons.emplace_back(tile);
        UIUtil::FindAndSetText(tile, "Text_MovieTitle", EventTitle(list, e));
        UIWindowParts::ShowNode(tile, "Image_SIIcon", G::IsSI_event(e));
        UIWindowParts::ShowNode(tile, "Image_ThumbnailComp", false);
        const bool unlocked = flags->second.v;
        UIWindowParts::ShowNode(tile, "Image_Lock", !unlocked);
        UIWindowParts::ShowNode(tile, "Image_ThumbnailNew", unlocked);  // a locked tile shows the lock alone
        if (!unlocked) {
            UIWindowParts::ShowNode(tile, "Image_NewIcon", false);
            UIWindowParts::ShowNode(tile, "Image_SIIcon", false);
            continue;
        }
        // Reached by unlocked tiles only; the continue above leaves locked ones without click
        // wiring.
        WireClick(tile, this);
        // MarkPlayed() searches the panel by name, so the tile must already be named and in place.
        // It also hides the "Image_ThumbnailNew" shown a few lines above.
        if (flags->second.p)
            MarkPlayed(e);
        else
            UIWindowParts::ShowNode(tile, "Image_NewIcon", true);
    }
    // Hidden again so that only the copies appear in the list.
    org->SetActive(false);
}

// Works on a tile just built as well as on one already completed. The result tells whether the
// tile exists, so it is true even when the tile has no completed thumbnail node.
bool UIAlbumControl::MarkPlayed(const std::string& motion) {
    engine::Node* tile = m_panel ? HierarchyUtility::FindGameObject(m_panel.get(), COPY_HEADER + motion) : nullptr;
    if (!tile) return false;
    UIWindowParts::ShowNode(tile, "Image_NewIcon", false);
    if (engine::Node* fresh = HierarchyUtility::FindGameObjectContains(tile, "Image_ThumbnailNew"))
        fresh->SetActive(false);
    // Searched by partial name because the node is renamed below: after the first call it is
    // called "Image_ThumbnailComp@run", which still contains the text sought.
    engine::Node* comp = HierarchyUtility::FindGameObjectContains(tile, "Image_ThumbnailComp");
    if (!comp) return true;
    // A tile completed before keeps its wiring: a second relay entry would post every press twice.
    const bool wired = comp->name().find('@') != std::string::npos;
    // The rename comes first, since the sprite is then set through the node's new name.
    comp->SetName(std::string("Image_ThumbnailComp@") + motion);
    UIUtil::FindAndSetSprite(tile, comp->name(), ThumbnailSprite(motion));
    comp->SetActive(true);
    if (!wired)
        for (engine::Button* b : comp->GetComponentsInChildren<engine::Button>(true)) WireClick(b->node(), this);
    return true;
}

// The cursor of the old tab is hidden while m_type still names it, and only then does m_type
// change. Pressing the tab already in use hides and shows the same cursor and still rebuilds the
// tiles.
void UIAlbumControl::SelectTab(AlbumType type) {
    UIWindowParts::ShowNode(HierarchyUtility::FindGameObject(m_panel.get(), kTabs[Index(m_type)]), "Image_SelectCursor",
                            false);
    m_type = type;
    UIWindowParts::ShowNode(HierarchyUtility::FindGameObject(m_panel.get(), kTabs[Index(m_type)]), "Image_SelectCursor",
                            true);
    GoNextFrame(ST(S_SET_BUTTONS1));
}

void UIAlbumControl::S_ALBUMTYPE1(bool) { SelectTab(AlbumType::Parent); }
void UIAlbumControl::S_ALBUMTYPE2(bool) { SelectTab(AlbumType::Child); }
void UIAlbumControl::S_ALBUMTYPE3(bool) { SelectTab(AlbumType::Family); }

void UIAlbumControl::S_SET_BUTTONS1(bool) {
    engine::Node* view = m_panel ? HierarchyUtility::FindGameObject(m_panel.get(), "ScrollView_MovieList") : nullptr;
    // 1 is the top of the list, so a newly chosen tab does not open at the scroll position of the
    // previous one.
    if (auto* scroll = view ? view->GetComponent<engine::ScrollRect>() : nullptr)
        scroll->SetVerticalNormalizedPosition(1.0f);
    MakeTiles();
    GoNextFrame(WINDOW_ST(S_WAIT_EVENT));
}
