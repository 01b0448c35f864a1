#pragma once
// The rules library: stateless operations over the pet records and the design tables.
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "behaviour/EventGetTimiingItem.h"
#include "data/FriendList.h"
#include "data/GAD.h"
#include "data/GADCloseness.h"
#include "data/GADStress.h"
#include "data/HAMSTERTYPE.h"
#include "data/Sex.h"
#include "model/ItemType.h"
#include "util/DateTime.h"

class LogicUtil {
public:
    // ---- Closeness, levels and relation groups ----
    // The closeness level of a closeness value: the level of the last row whose point is at most
    // the value; the first row's level below the first point, the highest level from the last
    // point on. Rows without a point are passed over; no rows at all give the smallest int.
    static int CalcClosenessLevel(int closeness, std::span<const GAD::closeness> rows = GAD::m_closeness);
    // The level the current closeness (PP closeness) reaches.
    static int GetClosenessLevel();
    // The level last confirmed to the player (PP closenessLevel).
    static int GetUserClosenessLevel();
    // The first row whose level, rounded half to even, equals the level; null when none.
    static const GAD::closeness* GetClosenessData(int level, std::span<const GAD::closeness> rows = GAD::m_closeness);
    // Relation group and heart icon of the current closeness's level; none without a row.
    static GAD::RGroup GetRGroup();
    static GAD::HIcon GetHIcon();
    // Relation group of the level last confirmed to the player; none without a row.
    static GAD::RGroup GetUserRGroup();
    // Stores the closeness again, so the best closeness ever reached is at least the current one,
    // then answers the relation group of the best closeness's level; none without a row.
    static GAD::RGroup GetBestRGroup();
    // Relation group of the level of the points; none without a row.
    static GAD::RGroup GetRgroup_by_closenesspoint(int closeness);
    // The point of the first row whose level equals the level exactly, truncated; 0 when none.
    static int GetClosenessPointByLevel(int level);
    // The closeness an action gives, rounded half to even; 0 when the action has no row or no value.
    static int GetClosenessByAct(GAD::EAct act, std::span<const GAD::get_closeness> rows = GAD::m_get_closeness);
    // The closeness of one stroking session in the relation group, truncated; 0 when none.
    static int GetFriendshipCloseness(GAD::RGroup group);
    // The coins an action gives, rounded half to even; the smallest int when the act has no row.
    static int GetConisByAct(GAD::EAct act, std::span<const GAD::coin> rows = GAD::m_coin);
    // The first of -5999, -5899, ... (below 7938720) whose relation group is the group; 0 when
    // none. A scan of some 80,000 levels: for the debug command only.
    static int GetClosenesspoint_by_group(GAD::RGroup group);
    // The closeness change for the hours away (the penalties charged now, negated): hunger and
    // thirst after the food and water ran out, dirt when droppings are expected. Updates the
    // record's food, water and stress counters; the outputs are the three penalties and the
    // droppings count (0..10) that the caller stores. Sums saturate at the int range.
    static int CalcClosenessFromLeaveTime2(float hours, int& minus_hungry, int& minus_thirsty, int& minus_dirty,
                                           int& toiletnum);
    // The closeness plus a change, held to the int range (the record's setter then clamps it).
    static int AddCloseness(int closeness, long long change);

    // ---- Album event records and partner record texts ----
    // Which album: the parent's events, the child's, or both together.
    enum class AlbumType : int { Parent = 0, Child = 1, Family = 2 };
    // One event of an album: unlocked (shown in the album) and played at least once.
    struct EventPlayedItem {
        bool v = false;
        bool p = false;
        bool operator==(const EventPlayedItem&) const = default;
    };
    // An album record: the events by motion name.
    using EventPlayedDic = std::map<std::string, EventPlayedItem>;

    // The album record: the stored events (Base64 of INI text, one section per motion with "p"
    // and "v"), completed from the list in use; an event not stored yet starts played false and
    // unlocked exactly when it needs no relation group and no ceremony. An unreadable stored text
    // counts as none.
    static EventPlayedDic Get_event_played_dic(AlbumType type);
    // Stores the album record; with bSave the key table is saved as well. Motion names that the
    // INI text cannot hold as section names are left out with an error line.
    static void Save_event_played_dic(const EventPlayedDic& dic, AlbumType type, bool bSave);
    // Unlocks the event (unlocked, not played; added when absent) and saves.
    static void Set_approved_event_dic(const std::string& name, AlbumType type);
    // Installs the album's list and unlocks every event whose ceremony count the hamster has
    // reached (PP num_of_adult_ceremony; a count of 0 is always reached); each newly unlocked one
    // records the new-album mission. Saves.
    static void Set_approved_event_dic_matching(AlbumType type);
    // Marks the event played (added locked when absent); the first play earns the album's
    // closeness. Saves.
    static void Set_event_played_makeplayed_dic(const std::string& name, AlbumType type);
    // Motions of the list in use that belong to the group and are still locked in the album;
    // none without a list in use.
    static std::optional<std::vector<std::string>> Get_peindig_approval_event_list(GAD::RGroup g, AlbumType type);
    // Unlocks one random locked parent event of a relation group from group_01 up to the current
    // one and answers its name; none at group_b or below, or when nothing is locked. The parent
    // list is installed first, so a list the album left behind cannot leak into the parent album.
    static std::optional<std::string> Choose_new_event();
    // Motions of the list in use, in list order, without the events that do not exist for the
    // animal type being raised; empty without a list in use.
    static std::vector<std::string> Get_album_keys();
    // Whether the first event of that name in the list in use is a special play; false when none.
    static bool IsSI_event(const std::string& name);
    // The list in use, held by the event player (AnimalEventControl::V->m_gtitems): none without
    // the player, whose absence also makes setting it do nothing.
    static std::optional<std::vector<EventGetTimiingItem>> event_get_timing_list();
    static void set_event_get_timing_list(std::optional<std::vector<EventGetTimiingItem>> list);

    // The one-line record text of a partner: breed, sex, birth date (64-bit packed form), skin and
    // name ("none" for an empty one), joined by ","; the name comes last and may hold commas.
    static std::string Make_spose_info(HAMSTERTYPE type, Sex sex, const DateTime& date, const std::string& skin,
                                       const std::string& name);
    // Reads a partner record: true with the five fields, or false with the fallbacks (NONE, none,
    // the minimum date-time, "none", "none") after an error line. A stored "none" stays "none".
    static bool Parse_spouse_info(const std::string& text, HAMSTERTYPE& type, Sex& sex, DateTime& date,
                                  std::string& skin, std::string& name);
    // The skin of a readable partner record of breed NONE; none otherwise.
    static std::optional<std::string> Get_spouse_skin(const std::string& text);
    // A readable partner record of breed NONE with the new skin; any other text unchanged.
    static std::string Get_spouse_info_mod_skin(const std::string& text, const std::string& skin);
    // MALE and FEMALE swapped; other values unchanged.
    static Sex Reverse_sex(Sex sex);

    // The one-line record text of a friend: type, sex, birth and registration dates (64-bit
    // packed form), "1"/"0" for locked, skin and name ("none" for an empty one), joined by ",".
    static std::string Make_friend_info(const FriendList::Item& item);
    // A friend from its record text, or none for an empty text. Fields go by position and the
    // name ends at the next comma; a number that does not read ends the reading and the rest
    // keeps its defaults. Never fails.
    static std::optional<FriendList::Item> Parse_friend_info(const std::string& text);

    // ---- Items named by their text ----
    // The screens hold items by the id's name; these answer the item rules for such a name.
    // The id whose name is exactly the text; none otherwise.
    static GAD::ITID get_item_id(const std::string& name);
    // The kind of the named item; none for an unknown name.
    static ItemType check_type(const std::string& name);
    // Applies the named item to the record (LogicItemUtil::add_effect).
    static void add_effect(const std::string& name);
    // The price group of the named item is coin, ticket or free; false for an unknown name.
    static bool Is_coin_item(const std::string& name);
    static bool Is_ticket_item(const std::string& name);
    static bool Is_free_item(const std::string& name);
    // The catalogue price, truncated; -1 for an unknown name.
    static int get_price(const std::string& name);
    // Holds the pellets held (PP numof_pellet) to 0..the pellet limit.
    static void PelletClamp();
};
