#pragma once
// The record of one hamster. Its values live in the key store, so a record is a view onto it.
#include <string>

#include "data/AnimalType.h"
#include "data/HAMSTERTYPE.h"
#include "data/Sex.h"
#include "util/DateTime.h"

class PP {
public:
    // The record of the hamster being raised; null before a record exists.
    static inline PP* current = nullptr;

    // The hamster's name; empty when none is stored.
    std::string name() const;
    void set_name(const std::string& v);

    // The animal type being raised (SettingsSaves::animalType): HAMSTER when nothing is stored.
    AnimalType animal_type() const;
    void set_animal_type(AnimalType v);

    // The breed (SettingsSaves::HAMTYPE); GOLDEN when nothing is stored.
    HAMSTERTYPE ham_type() const;
    void set_ham_type(HAMSTERTYPE v);
    // The texture name of the coat (SettingsSaves::HAMSKIN); empty when none is stored.
    std::string ham_skin() const;
    void set_ham_skin(const std::string& v);

    // Closeness points (SettingsSaves::CLOSENESS). Setting holds the value to -5999..7938819 and
    // raises the best closeness ever reached to it when that is larger.
    int closeness() const;
    void set_closeness(int v);

    // The hamster's sex (SettingsSaves::SEX); none when nothing is stored.
    Sex sex() const;
    void set_sex(Sex v);
    // The arrival or birth date (SettingsSaves::DATE, the universal now stored at the first
    // read): a date before 2019-03-01 reads as 2019-03-01, one after the current universal time
    // as 2019-12-01; the stored entry is kept.
    DateTime date() const;
    void set_date(const DateTime& v);
    // The closeness level last shown to the player (SettingsSaves::CLOSENESSLEVEL); 0 when none.
    int closenessLevel() const;
    void set_closenessLevel(int v);
    // The satiety and water gauges, 0 to 10 (SettingsSaves::HUNGER, THIRSTY); 0 when none.
    float hunger() const;
    void set_hunger(float v);
    float thirsty() const;
    void set_thirsty(float v);
    // Coins (SettingsSaves::COIN): read held to 0..99999, stored as given.
    int coin() const;
    void set_coin(int v);

    // The key-store entry of the name.
    static constexpr const char* kNameKey = "{257478FC-688C-46B7-9C32-62A46CACDF88}";
};
