#pragma once
// The stored records of the two animal types: the live hamster is the current record (PP); the
// other type waits in its record in G::pplist (entry 0 the golden hamster, entry 1 the
// djungarian) until the player changes the animal type.
#include <memory>
#include <string>

#include "data/AnimalType.h"
#include "data/HAMSTERTYPE.h"
#include "data/PlayMode.h"

class PPList {
public:
    // The stored record of one animal type.
    struct Item {
        AnimalType animalType = AnimalType::HAMSTER;
        PlayMode playMode = PlayMode::TUTORIAL;
        std::string name = "none";
        HAMSTERTYPE ham_type = HAMSTERTYPE::NONE;
        std::string ham_skin;
    };

    // The record of HAMSTER (entry 0) or JUNGARIAN (entry 1); null for any other type, an empty
    // entry, or no list.
    static std::shared_ptr<Item> GetItem(AnimalType type);

    // Saves the key table, stores the live hamster in its type's record and makes the given type
    // live: restored from its record when that is in play, else started afresh in the tutorial.
    // False, with nothing changed, for none or the live type; false after an error line when the
    // list is malformed or the live type is neither HAMSTER nor JUNGARIAN.
    static bool ExchangePP(AnimalType type);
    // Adds closeness points to the live type through PP::closeness and its limits. The stored
    // record of the other type gets them once records carry closeness; until then nothing.
    static void GiveCloseness(AnimalType type, int points);

    // The record as INI text (one line per field, enumerations by name).
    static std::string makeIni(const Item& item);
    // A record read from INI text: a missing field, or an enumeration name that is no member,
    // takes its default; null for an empty text.
    static std::shared_ptr<Item> makeItem(const std::string& text);
    // Writes both records into the key table (SettingsSaves::PPLIST_0 and PPLIST_1) as Base64 of
    // their INI text, an empty entry as empty text; both empty unless the list has two entries.
    // The key table is not saved here.
    static void CreateSaveData();
    // Reads both records from the key table into a new G::pplist; an empty entry where no
    // record was read.
    static void LoadSaveData();

private:
    static void StoreLive(Item& item);
    static void Restore(const Item& item);
    static void StartAfresh(AnimalType type);
};
