/*
 * Serves the record of the live hamster straight from the key store: a getter asks SettingsSaves,
 * a setter hands its value on, and the object caches nothing, so two PP objects show the same
 * values. Rules sit on top in a few places, where dates and wallet counts are corrected on
 * reading, closeness is limited on writing, and an emptied cage resets the dirt counter. Save
 * copies the values out through the getters, and SaveForMission adds the closeness of both animal
 * types, taking the one that is not live from PPList.
 */
#include "model/PP.h"

#include <algorithm>

#include "model/GameTime.h"
#include "model/PPList.h"
#include "model/SettingsSaves.h"

AnimalType PP::animal_type() const { return SettingsSaves::animalType(); }
void PP::set_animal_type(AnimalType v) { SettingsSaves::set_animalType(v); }

// The key store can answer that no text is there; value_or turns that into an empty string, so
// callers of the text getters below have one case to handle and cannot tell an absent entry from a
// stored empty one.
std::string PP::name() const { return SettingsSaves::NAME().value_or(""); }
void PP::set_name(const std::string& v) { SettingsSaves::set_NAME(v); }

Sex PP::sex() const { return SettingsSaves::SEX(); }
void PP::set_sex(Sex v) { SettingsSaves::set_SEX(v); }

std::string PP::uuid() const { return SettingsSaves::UUID(); }
void PP::set_uuid(const std::string& v) { SettingsSaves::set_UUID(v); }

std::string PP::parent_male() const { return SettingsSaves::PARENT_MALE().value_or(""); }
void PP::set_parent_male(const std::string& v) { SettingsSaves::set_PARENT_MALE(v); }

std::string PP::parent_female() const { return SettingsSaves::PARENT_FEMALE().value_or(""); }
void PP::set_parent_female(const std::string& v) { SettingsSaves::set_PARENT_FEMALE(v); }



int PP::closenessLevel() const { return SettingsSaves::CLOSENESSLEVEL(); }
void PP::set_closenessLevel(int v) { SettingsSaves::set_CLOSENESSLEVEL(v); }

float PP::hunger() const { return SettingsSaves::HUNGER(); }
void PP::set_hunger(float v) { SettingsSaves::set_HUNGER(v); }

float PP::thirsty() const { return SettingsSaves::THIRSTY(); }
void PP::set_thirsty(float v) { SettingsSaves::set_THIRSTY(v); }




// PPList::StoreLive and Restore do not copy food, water, snack or medicine, so this feeding state
// stays in place when the animal type is exchanged.
GAD::ITID PP::food() const { return SettingsSaves::FOOD(); }
void PP::set_food(GAD::ITID v) { SettingsSaves::set_FOOD(v); }

DateTime PP::foodts() const { return SettingsSaves::FOODTS(); }
void PP::set_foodts(const DateTime& v) { SettingsSaves::set_FOODTS(v); }

int PP::food_stress_index() const { return SettingsSaves::FOOD_STRESS_INDEX(); }
void PP::set_food_stress_index(int v) { SettingsSaves::set_FOOD_STRESS_INDEX(v); }

GAD::ITID PP::water() const { return SettingsSaves::WATER(); }
void PP::set_water(GAD::ITID v) { SettingsSaves::set_WATER(v); }

DateTime PP::waterts() const { return SettingsSaves::WATERTS(); }
void PP::set_waterts(const DateTime& v) { SettingsSaves::set_WATERTS(v); }

int PP::water_stress_index() const { return SettingsSaves::WATER_STRESS_INDEX(); }
void PP::set_water_stress_index(int v) { SettingsSaves::set_WATER_STRESS_INDEX(v); }

GAD::ITID PP::sweets() const { return SettingsSaves::SWEETS(); }
void PP::set_sweets(GAD::ITID v) { SettingsSaves::set_SWEETS(v); }

DateTime PP::sweetsts() const { return SettingsSaves::SWEETSTS(); }
void PP::set_sweetsts(const DateTime& v) { SettingsSaves::set_SWEETSTS(v); }

GAD::ITID PP::medicine() const { return SettingsSaves::MEDICINE(); }
void PP::set_medicine(GAD::ITID v) { SettingsSaves::set_MEDICINE(v); }

DateTime PP::medicinets() const { return SettingsSaves::MEDICINETS(); }
void PP::set_medicinets(const DateTime& v) { SettingsSaves::set_MEDICINETS(v); }


// This counter also changes without a call here: set_toiletnum resets it when the cage becomes
// empty.
int PP::dirty_stress_index() const { return SettingsSaves::DIRTY_STRESS_INDEX(); }
void PP::set_dirty_stress_index(int v) { SettingsSaves::set_DIRTY_STRESS_INDEX(v); }

// The same entry is read by PPList::GetLeaveSpan for the live type and is swapped by PPList on an
// exchange, so moving this stamp changes how long the live hamster counts as left alone.
DateTime PP::latest_stamp() const { return SettingsSaves::LATESTTIMESTAMP(); }
void PP::set_latest_stamp(const DateTime& v) { SettingsSaves::set_LATESTTIMESTAMP(v); }

HAMSTERTYPE PP::ham_type() const { return SettingsSaves::HAMTYPE(); }
void PP::set_ham_type(HAMSTERTYPE v) { SettingsSaves::set_HAMTYPE(v); }

DateTime PP::friendshipts() const { return SettingsSaves::FRIENDSHIPTS(); }
void PP::set_friendshipts(const DateTime& v) { SettingsSaves::set_FRIENDSHIPTS(v); }

DateTime PP::screencapts() const { return SettingsSaves::SCREENCAPTS(); }
void PP::set_screencapts(const DateTime& v) { SettingsSaves::set_SCREENCAPTS(v); }

// Volume and graphics quality belong to the player; the exchange of animal types leaves them
// alone.
Volume PP::volume() const { return SettingsSaves::VOLUME(); }
void PP::set_volume(Volume v) { SettingsSaves::set_VOLUME(v); }

GraphicQuality PP::graphicquality() const { return SettingsSaves::GRAPHICQUALITY(); }
void PP::set_graphicquality(GraphicQuality v) { SettingsSaves::set_GRAPHICQUALITY(v); }

int PP::enddays() const { return SettingsSaves::ENDDAYS(); }
void PP::set_enddays(int v) { SettingsSaves::set_ENDDAYS(v); }

DateTime PP::endts() const { return SettingsSaves::ENDTS(); }
void PP::set_endts(const DateTime& v) { SettingsSaves::set_ENDTS(v); }

std::optional<DateTime> PP::first_hamster_date() const { return SettingsSaves::FIRST_HAMSTER_DATE(); }
void PP::set_first_hamster_date(const std::optional<DateTime>& v) { SettingsSaves::set_FIRST_HAMSTER_DATE(v); }

// The longest stay and the runaway count are not part of a PPList record and carry on across an
// exchange, whereas the birth and ceremony counts below are stored and restored with each type.
int PP::max_days() const { return SettingsSaves::MAX_DAYS(); }
void PP::set_max_days(int v) { SettingsSaves::set_MAX_DAYS(v); }

int PP::num_of_runaway() const { return SettingsSaves::NUM_RUNAWAY(); }
void PP::set_num_of_runaway(int v) { SettingsSaves::set_NUM_RUNAWAY(v); }

int PP::num_of_birth() const { return SettingsSaves::NUM_BIRTH(); }
void PP::set_num_of_birth(int v) { SettingsSaves::set_NUM_BIRTH(v); }

int PP::num_of_adult_ceremony() const { return SettingsSaves::NUMOF_ADULT_CEREMONY(); }
void PP::set_num_of_adult_ceremony(int v) { SettingsSaves::set_NUMOF_ADULT_CEREMONY(v); }

std::string PP::ham_skin() const { return SettingsSaves::HAMSKIN().value_or(""); }
void PP::set_ham_skin(const std::string& v) { SettingsSaves::set_HAMSKIN(v); }

std::string PP::cur_koham_name() const { return SettingsSaves::CUR_KOHAM_NAME().value_or(""); }
void PP::set_cur_koham_name(const std::string& v) { SettingsSaves::set_CUR_KOHAM_NAME(v); }

Sex PP::cur_koham_sex() const { return SettingsSaves::CUR_KOHAM_SEX(); }
void PP::set_cur_koham_sex(Sex v) { SettingsSaves::set_CUR_KOHAM_SEX(v); }

DateTime PP::cur_koham_date() const { return SettingsSaves::CUR_KOHAM_DATE(); }
void PP::set_cur_koham_date(const DateTime& v) { SettingsSaves::set_CUR_KOHAM_DATE(v); }

DateTime PP::cur_koham_childdate() const { return SettingsSaves::CUR_KOHAM_CHILDDATE(); }
void PP::set_cur_koham_childdate(const DateTime& v) { SettingsSaves::set_CUR_KOHAM_CHILDDATE(v); }

std::string PP::cur_koham_skin() const { return SettingsSaves::CUR_KOHAM_SKIN().value_or(""); }
void PP::set_cur_koham_skin(const std::string& v) { SettingsSaves::set_CUR_KOHAM_SKIN(v); }

std::string PP::latest_koham_skin() const { return SettingsSaves::LATEST_KOHAM_SKIN().value_or(""); }
void PP::set_latest_koham_skin(const std::string& v) { SettingsSaves::set_LATEST_KOHAM_SKIN(v); }

KohamForm PP::cur_koham_form() const { return SettingsSaves::CUR_KOHAM_FORM(); }
void PP::set_cur_koham_form(KohamForm v) { SettingsSaves::set_CUR_KOHAM_FORM(v); }

std::string PP::cur_koham_spous() const { return SettingsSaves::CUR_KOHAM_SPOUS().value_or(""); }
void PP::set_cur_koham_spous(const std::string& v) { SettingsSaves::set_CUR_KOHAM_SPOUS(v); }

std::string PP::cur_koham_parent_male() const { return SettingsSaves::CUR_KOHAM_PARENT_MALE().value_or(""); }
void PP::set_cur_koham_parent_male(const std::string& v) { SettingsSaves::set_CUR_KOHAM_PARENT_MALE(v); }

std::string PP::cur_koham_parent_female() const { return SettingsSaves::CUR_KOHAM_PARENT_FEMALE().value_or(""); }
void PP::set_cur_koham_parent_female(const std::string& v) { SettingsSaves::set_CUR_KOHAM_PARENT_FEMALE(v); }

// PPList reads and writes this entry through SettingsSaves directly, so a rule added only here
// would be bypassed by the exchange.
bool PP::cur_koham_adultceremony_postphone() const { return SettingsSaves::CUR_ADULTCELEMONY_POSTPHONE(); }
void PP::set_cur_koham_adultceremony_postphone(bool v) { SettingsSaves::set_CUR_ADULTCELEMONY_POSTPHONE(v); }

// Corrects the date on each read and writes no correction back. With the clock at 2024-05-10, a
// stored 2018-12-31 reads as 2019-03-01, a stored 2024-05-11 as 2019-12-01, and 2024-05-09 as
// itself. The entry is read once into a local, so both tests and the result use one value.
DateTime PP::date() const {
    const DateTime stored = SettingsSaves::DATE();
    const DateTime earliest(2019, 3, 1, DateTimeKind::Utc);
    if (stored < earliest) return earliest;
    // A device clock set back: the date would lie in the future.
    if (stored > GameTime::now()) return DateTime(2019, 12, 1, DateTimeKind::Utc);
    return stored;
}

// Nothing is checked here; a date outside the range is stored and then corrected by date().
void PP::set_date(const DateTime& v) { SettingsSaves::set_DATE(v); }

int PP::closeness() const { return SettingsSaves::CLOSENESS(); }

// The limit is applied before storing, so the getter needs none: 8000000 is stored as 7938819 and
// -7000 as -5999.
void PP::set_closeness(int v) { SettingsSaves::set_CLOSENESS(std::clamp(v, kClosenessMin, kClosenessMax)); }

// The limit is applied on reading, so a stored 120000 shows as 99999 and a negative amount as 0. A
// purchase computed from this getter starts at the limited amount: with 120000 stored and a price
// of 100, the caller stores 99899.
int PP::coin() const { return std::clamp(SettingsSaves::COIN(), 0, kCoinMax); }

void PP::set_coin(int v) { SettingsSaves::set_COIN(v); }

// Tickets follow the coin rule with a lower top: 10500 stored reads as 9999.
int PP::ticket() const { return std::clamp(SettingsSaves::TICKET(), 0, kTicketMax); }

void PP::set_ticket(int v) { SettingsSaves::set_TICKET(v); }

int PP::numof_pellet() const { return std::clamp(SettingsSaves::NUMOFPELLET(), 0, kPelletMax); }

void PP::set_numof_pellet(int v) { SettingsSaves::set_NUMOFPELLET(v); }

int PP::toiletnum() const { return SettingsSaves::TOILETSINNUM(); }

// The count is stored first, then the dirt counter is set to -99 if nothing is left. A positive
// count leaves the counter alone, so going from 5 droppings to 3 does not make the cage count as
// fresh.
void PP::set_toiletnum(int v) {
    SettingsSaves::set_TOILETSINNUM(v);
    if (v <= 0) set_dirty_stress_index(kFreshStress);
}

// Goes through the getters, so the copy holds what the player would see and not the raw entries.
// Although const, it can write to the key store, because the first read of uuid or date stores a
// value. A field added to PP_save has to be filled here too, or it keeps its default.
PP_save PP::Save() const {
    PP_save s;
    s.name = name();
    s.uuid = uuid();
    s.date = date();
    s.closeness = closeness();
    s.closenessLevel = closenessLevel();
    s.hunger = hunger();
    s.thirsty = thirsty();
    s.coin = coin();
    s.ticket = ticket();
    s.food = food();
    s.foodts = foodts();
    s.food_stress_index = food_stress_index();
    s.water = water();
    s.waterts = waterts();
    s.water_stress_index = water_stress_index();
    s.sweets = sweets();
    s.sweetsts = sweetsts();
    s.medicine = medicine();
    s.medicinets = medicinets();
    s.toiletnum = toiletnum();
    s.dirty_stress_index = dirty_stress_index();
    s.latest_stamp = latest_stamp();
    s.ham_type = ham_type();
    s.friendshipts = friendshipts();
    s.screencapts = screencapts();
    s.volume = volume();
    s.graphicquality = graphicquality();
    s.cur_koham_skin = cur_koham_skin();
    s.cur_koham_form = cur_koham_form();
    return s;
}

namespace {

// Closeness of the stored record of a type; a missing record counts as 0.
int StoredCloseness(AnimalType type) {
    // GetItem gives null for a type without an entry, for a list that is not there and for an
    // empty entry; each of them ends as 0 here.
    const auto item = PPList::GetItem(type);
    return item ? item->closeness : 0;
}

}  // namespace

// The live closeness comes from this record because set_closeness does not update the PPList copy,
// which may lag behind. With the golden hamster live at 1200 and a djungarian record of 300,
// closeness_h is 1200 and closeness_j is 300.
PP_save PP::SaveForMission() const {
    PP_save s = Save();
    const AnimalType type = animal_type();
    // Without this return, none would fall into the else branch below and its closeness would be
    // booked to the djungarian.
    if (type == AnimalType::none) return s;
    const AnimalType other = type == AnimalType::HAMSTER ? AnimalType::JUNGARIAN : AnimalType::HAMSTER;
    const int otherCloseness = StoredCloseness(other);
    if (type == AnimalType::HAMSTER) {
        s.closeness_h = s.closeness;
        s.closeness_j = otherCloseness;
    } else {
        s.closeness_j = s.closeness;
        s.closeness_h = otherCloseness;
    }
    return s;
}
