#pragma once
// The stored records of the two animal types: the live hamster is the current record (PP) with a
// group of other key-table entries (album records, friends, sub-cages, toilets, cage, child
// flags); the other type waits in its record in G::pplist (entry 0 the golden hamster, entry 1 the
// djungarian) until the player changes the animal type. The wallet, the feeding state, the
// settings and the other life statistics belong to the player and are in no record.
//
// The records are kept in the key table as Base64 of their INI text (SettingsSaves::PPLIST_0 and
// PPLIST_1). They are written at every exchange, after a cloud restore and, so that changes to
// the stored type survive a quit, before every save of the key table (WriteBeforeSave).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/AnimalType.h"
#include "data/FriendList.h"
#include "data/GAD.h"
#include "data/HAMSTERTYPE.h"
#include "data/PlayMode.h"
#include "data/Sex.h"
#include "model/KohamForm.h"
#include "model/SP.h"
#include "util/DateTime.h"
#include "util/TimeSpan.h"

class PPList {
public:
    // The stored record of one animal type. Each field is written under its own name; the
    // defaults are the values read for a missing key, except uuid, date, LATESTTIMESTAMP and
    // ADULTCELEMONY_POSTONE_DATE, which makeItem fills with a new GUID or the game clock's now.
    struct Item {
        AnimalType animalType = AnimalType::HAMSTER;
        PlayMode playMode = PlayMode::TUTORIAL;
        std::string name = "none";
        Sex sex = Sex::MALE;
        std::string uuid;
        HAMSTERTYPE ham_type = HAMSTERTYPE::NONE;
        std::string ham_skin;
        std::string parent_male;
        std::string parent_female;
        DateTime date;
        int closeness = 0;
        int closenessLevel = 0;
        std::string eventlistini;
        std::string eventlistini_child;
        std::string eventlistini_family;
        std::vector<FriendList::Item> friend_list;
        int friend_max = 0;
        std::vector<SP::Item> subcage_list = std::vector<SP::Item>(1);
        int subcage_max = 1;
        int SUBCAGE_ITEMMAX = 1;
        DateTime LATESTTIMESTAMP;
        std::string cur_koham_name;
        Sex cur_koham_sex = Sex::MALE;
        DateTime cur_koham_date;
        DateTime cur_koham_childdate;
        std::string cur_koham_skin;
        std::string latest_koham_skin;
        KohamForm cur_koham_form = KohamForm::none;
        std::string cur_koham_spous;
        std::string cur_koham_parent_male;
        std::string cur_koham_parent_female;
        int TUTORIAL_ADV_CAFE_STATUS_INT = 0;
        int KOHAMU_EVENT_STATUS_INT = 0;
        int num_of_birth = 0;
        int num_of_adult_ceremony = 0;
        int toiletnum = 0;
        std::optional<std::vector<int>> TOILETSINPOS;
        std::string CAGENAME = "a";
        int TOKITOMERU_ADDDAYS = 0;
        bool CUR_ADULTCELEMONY_POSTPHONE = false;
        DateTime ADULTCELEMONY_POSTONE_DATE;
        GAD::RGroup LATEST_NEW_ARRIVAL_EVENT_GROUP = GAD::RGroup::group_03;
        int CLOSENESS_BEST = 0;
    };

    // Completion flag of the parameter initialisation (ParameterInit_start).
    static inline bool m_parameterInit_done = false;

    // The record of HAMSTER (entry 0) or JUNGARIAN (entry 1); null for any other type, an empty
    // entry, or no list.
    static std::shared_ptr<Item> GetItem(AnimalType type);
    // The record of the type that is not live: JUNGARIAN's while the golden hamster is live,
    // otherwise HAMSTER's.
    static std::shared_ptr<Item> GetBehindCageItem();
    // Some record, golden or djungarian, is in PLAY.
    static bool HasPlayModeInWhich();

    // Saves the key table, stores the live hamster in its type's record and makes the given type
    // live: restored from its record when that is in play, else started afresh in the tutorial.
    // False, with nothing changed, for none or the live type; false after an error line when the
    // list is malformed or the live type is neither HAMSTER nor JUNGARIAN, and when a step of the
    // change fails (the live type, records, key table and stored copies are then as before).
    static bool ExchangePP(AnimalType type);

    // Adds closeness points to an animal type: the live type's through PP::closeness and its
    // limits, and the type's stored record (when there is one) without those limits, held to the
    // 32-bit range. The record changes in memory; it reaches the key table with the next save.
    static void GiveCloseness(AnimalType type, int points);

    // How long the type has been away: for the live type since the latest time stamp; for the
    // other one since its record's stamp, zero while it has no record or is in its tutorial.
    static TimeSpan GetLeaveSpan(AnimalType type);

    // After a cloud restore: the time between backup and restore is added to the dates of both
    // records in play (the hamster, a child, the sub-cage slots), then both records are written.
    static void CloudSave_RestoreWork(const TimeSpan& span);

    // Starts the parameter initialisation of a new game on G::mono: both records are set up in
    // their tutorial on a first game, the player's feeding state is kept when the other type is in
    // play. m_parameterInit_done turns true when it is over.
    static void ParameterInit_start();
    static bool ParameterInit_done() { return m_parameterInit_done; }

    // The record as INI text (one line per field, enumerations by name).
    static std::string makeIni(const Item& item);
    // A record read from INI text: a missing field, an enumeration name that is no member or a
    // value that does not read takes its missing-key value; null for an empty or unreadable text.
    static std::shared_ptr<Item> makeItem(const std::string& text);
    // Writes both records into the key table (SettingsSaves::PPLIST_0 and PPLIST_1) as Base64 of
    // their INI text, an empty entry as empty text; both empty unless the list has two entries.
    // The key table is not saved here.
    static void CreateSaveData();
    // Reads both records from the key table into a new G::pplist; an empty entry where no
    // record was read.
    static void LoadSaveData();
    // Called by the key table before every save: writes the records that exist, but only while
    // the list holds its two entries and the key table still holds the record texts they were
    // read from or last written as (a key table just installed from a loaded save keeps its own
    // records). An empty entry never empties a stored text here.
    static void WriteBeforeSave();

    // Forgets the parameter initialisation and the record texts last read or written.
    static void ResetState();

private:
    // What a change of animal type touches, taken before it so that a failure changes nothing.
    struct ExchangeState {
        std::optional<std::map<std::string, std::string>> table;  // the key table
        std::vector<std::optional<Item>> records;
        std::optional<std::vector<FriendList::Item>> friends;
        int friendMax = 0;
        std::vector<SP::Item> slots;
        std::optional<std::string> storedText0;
        std::optional<std::string> storedText1;

        static ExchangeState Take();
        void PutBack() const;
    };

    static void StoreLive(Item& item);
    static void Restore(const Item& item);
    static void StartAfresh(AnimalType type);
    static void ShiftDates(Item& item, const TimeSpan& span);
    static void RememberStoredTexts();

    // The record texts the key table held when the records were last read or written.
    static inline std::optional<std::string> s_storedText0;
    static inline std::optional<std::string> s_storedText1;
};
