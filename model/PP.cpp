#include "model/PP.h"

#include <algorithm>

#include "model/GameTime.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"

std::string PP::name() const { return PlayerPrefsUtil::GetString(kNameKey).value_or(""); }

void PP::set_name(const std::string& v) { PlayerPrefsUtil::SetString(kNameKey, v); }

AnimalType PP::animal_type() const { return SettingsSaves::animalType(); }

void PP::set_animal_type(AnimalType v) { SettingsSaves::set_animalType(v); }

HAMSTERTYPE PP::ham_type() const { return SettingsSaves::HAMTYPE(); }

void PP::set_ham_type(HAMSTERTYPE v) { SettingsSaves::set_HAMTYPE(v); }

std::string PP::ham_skin() const { return SettingsSaves::HAMSKIN().value_or(""); }

void PP::set_ham_skin(const std::string& v) { SettingsSaves::set_HAMSKIN(v); }

int PP::closeness() const { return SettingsSaves::CLOSENESS(); }

void PP::set_closeness(int v) { SettingsSaves::set_CLOSENESS(std::clamp(v, -5999, 7938819)); }

Sex PP::sex() const { return SettingsSaves::SEX(); }

void PP::set_sex(Sex v) { SettingsSaves::set_SEX(v); }

DateTime PP::date() const {
    const DateTime stored = SettingsSaves::DATE();
    const DateTime earliest(2019, 3, 1, DateTimeKind::Utc);
    if (stored < earliest) return earliest;
    // A device clock set back: the date would lie in the future.
    if (stored > GameTime::now()) return DateTime(2019, 12, 1, DateTimeKind::Utc);
    return stored;
}

void PP::set_date(const DateTime& v) { SettingsSaves::set_DATE(v); }

int PP::closenessLevel() const { return SettingsSaves::CLOSENESSLEVEL(); }

void PP::set_closenessLevel(int v) { SettingsSaves::set_CLOSENESSLEVEL(v); }

float PP::hunger() const { return SettingsSaves::HUNGER(); }

void PP::set_hunger(float v) { SettingsSaves::set_HUNGER(v); }

float PP::thirsty() const { return SettingsSaves::THIRSTY(); }

void PP::set_thirsty(float v) { SettingsSaves::set_THIRSTY(v); }

int PP::coin() const { return std::clamp(SettingsSaves::COIN(), 0, 99999); }

void PP::set_coin(int v) { SettingsSaves::set_COIN(v); }
