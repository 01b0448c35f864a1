#pragma once
// The sub-cage roster: one slot per extra cage the player owns, each empty or holding the
// identity of a kept hamster. The live roster is G::sp(); it belongs to the live animal type and
// is kept in the key store (SettingsSaves::SUBCALGEDATA) as Base64 of its INI text.
#include <string>
#include <vector>

#include "data/HAMSTERTYPE.h"
#include "data/Sex.h"
#include "util/DateTime.h"
#include "util/TimeSpan.h"

class SP {
public:
    // One sub-cage.
    struct Item {
        bool inuse = false;
        std::string uuid;
        std::string name;
        Sex sex = Sex::none;
        std::string parent_male;
        std::string parent_female;
        HAMSTERTYPE hamtype = HAMSTERTYPE::GOLDEN;
        // Texture name of the coat.
        std::string skin;
        // Arrival or birth date (universal), the base of the hamster's age.
        DateTime date;
        // Age at the last cloud backup (1 second for an empty slot); zero for a slot filled since.
        TimeSpan totaldays;
    };

    // The most sub-cages a player can own.
    static constexpr int kMaxSlots = 100;

    // The slots in index order; empty until the roster is reset or loaded.
    std::vector<Item> m_itemlist;

    // Replaces the slots by SettingsSaves::SUBCAGE_ITEMMAX empty ones (at most kMaxSlots).
    void Reset();

    int Size() const;
    int usingSize() const;
    int notusingSize() const;
    // The slot at the index; null outside the array.
    Item* Get(int index);
    const Item* Get(int index) const;

    // Slots in use first, by date ascending (the longest kept first); empty slots last.
    void SortByTotalDates();
    // Grows the roster to total slots (at most kMaxSlots) and stores that count as
    // SUBCAGE_ITEMMAX; an error line and no change when it already has that many. Does not save.
    void IncreaseCages(int total);
    // Puts the hamster, marked in use, into the first free slot, writes the roster text and saves
    // the key table; false when every slot is taken.
    bool Register(const Item& item);
    // Swaps the identity of the live hamster (PP) with the hamster in the slot, writes the roster
    // text and saves the key table; false for an index outside the array.
    bool Excahnge(int index);

    // Writes the roster text into SettingsSaves::SUBCALGEDATA (empty text without slots).
    void createSaveString();
    // createSaveString, then saves the key table.
    void PlayerPrefsSave();
    // Reads the roster from SettingsSaves::SUBCALGEDATA and writes it back; applying a loaded save
    // calls it.
    void LoadSaveString();
    // Resets the roster and fills it from the stored text (Base64 of the roster text). The roster
    // is widened past SUBCAGE_ITEMMAX (and the setting raised) to keep every stored hamster.
    void loadSaveString(const std::string& text);

    // The roster text: a section "[item_<index>]" per slot with one line per field.
    static std::string MakeIni(const std::vector<Item>& slots);
    // Refills every slot of the array from the roster text (sections past its end are ignored);
    // false when the array is empty or the text unreadable.
    static bool MakeItemList(const std::string& text, std::vector<Item>& slots);

    // Before a cloud backup: each slot's age is stored in totaldays, then the roster text.
    void CloudSave_BackupWork();
    // After a cloud restore: the time between backup and restore is added to each kept hamster's
    // date, so it does not count as age; then the roster text is written.
    void CloudSave_RestoreWork(const TimeSpan& span);
    // The same for the slots of a stored animal-type record (dates not set are left alone).
    static void CloudSave_RestoreWork_for_PPListItem(std::vector<Item>& list, const TimeSpan& span);

    // Debug console: sets the roster to max slots (growing saves, cutting does not). Cutting
    // removes empty slots only, the last first, down to max or to the slots in use.
    void create_empty_items(int max);
    // Debug console: fills free slots with random test hamsters up to max in use, then saves.
    void create_dummy_items(int max);
};
