#pragma once
// The record of the hamster being raised, with the player's wallet, the feeding state of the
// cage, the dirt and stress counters, the current child and two player settings. Its values live
// in the key store, so a record is a view onto it: a setter changes memory only, and the caller
// saves the key table (PlayerPrefsUtil::Save) when the change must survive.
#include <optional>
#include <string>

#include "data/AnimalType.h"
#include "data/GAD.h"
#include "data/HAMSTERTYPE.h"
#include "data/Sex.h"
#include "model/GraphicQuality.h"
#include "model/KohamForm.h"
#include "model/Volume.h"
#include "util/DateTime.h"

// A copy of the record's values at one moment, so that a later step can show what changed.
struct PP_save {
    std::string name;
    std::string uuid;
    DateTime date;
    int closeness = 0;
    int closeness_h = 0;  // closeness of the golden hamster's record
    int closeness_j = 0;  // closeness of the djungarian's record
    int closenessLevel = 0;
    float hunger = 0.0f;
    float thirsty = 0.0f;
    int coin = 0;
    int ticket = 0;
    GAD::ITID food = GAD::ITID::none;
    DateTime foodts;
    int food_stress_index = 0;
    GAD::ITID water = GAD::ITID::none;
    DateTime waterts;
    int water_stress_index = 0;
    GAD::ITID sweets = GAD::ITID::none;
    DateTime sweetsts;
    GAD::ITID medicine = GAD::ITID::none;
    DateTime medicinets;
    int toiletnum = 0;
    int dirty_stress_index = 0;
    DateTime latest_stamp;
    HAMSTERTYPE ham_type = HAMSTERTYPE::GOLDEN;
    DateTime friendshipts;
    DateTime screencapts;
    Volume volume = Volume::v2;
    GraphicQuality graphicquality = GraphicQuality::q3;
    std::string cur_koham_skin;
    KohamForm cur_koham_form = KohamForm::none;
};

class PP {
public:
    // A record that stands in for the hub's own (G::pp); null leaves the hub's.
    static inline PP* current = nullptr;

    // The limits of closeness and of the wallet's reads.
    static constexpr int kClosenessMin = -5999;
    static constexpr int kClosenessMax = 7938819;
    static constexpr int kCoinMax = 99999;
    static constexpr int kTicketMax = 9999;
    static constexpr int kNameMaxLength = 10;
    static constexpr int kPelletMax = 9999;
    // What the stress counters hold for a fresh dish or bottle and a clean cage.
    static constexpr int kFreshStress = -99;

    // The animal type being raised; HAMSTER when nothing is stored.
    AnimalType animal_type() const;
    void set_animal_type(AnimalType v);
    // The hamster's name; empty when none is stored.
    std::string name() const;
    void set_name(const std::string& v);
    // none when nothing is stored.
    Sex sex() const;
    void set_sex(Sex v);
    // Identity of the hamster: a new GUID, stored at the first read.
    std::string uuid() const;
    void set_uuid(const std::string& v);
    // Names of the father and the mother; empty when none.
    std::string parent_male() const;
    void set_parent_male(const std::string& v);
    std::string parent_female() const;
    void set_parent_female(const std::string& v);
    // The arrival or birth date (the universal now, stored at the first read): a date before
    // 2019-03-01 reads as 2019-03-01, one after the current universal time as 2019-12-01; the
    // stored entry is kept.
    DateTime date() const;
    void set_date(const DateTime& v);
    // Closeness points. Setting holds the value to -5999..7938819 and raises the best
    // closeness ever reached to it when that is larger.
    int closeness() const;
    void set_closeness(int v);
    // The closeness level last shown to the player.
    int closenessLevel() const;
    void set_closenessLevel(int v);
    // The satiety and water gauges.
    float hunger() const;
    void set_hunger(float v);
    float thirsty() const;
    void set_thirsty(float v);
    // The wallet: coins read held to 0..99999, tickets and pellets to 0..9999; stored as given.
    int coin() const;
    void set_coin(int v);
    int ticket() const;
    void set_ticket(int v);
    int numof_pellet() const;
    void set_numof_pellet(int v);
    // The food in the dish and when it was given (minimum date-time: not set).
    GAD::ITID food() const;
    void set_food(GAD::ITID v);
    DateTime foodts() const;
    void set_foodts(const DateTime& v);
    // Hunger stress counter; -99 marks a fresh dish.
    int food_stress_index() const;
    void set_food_stress_index(int v);
    // The water in the bottle and when it was given.
    GAD::ITID water() const;
    void set_water(GAD::ITID v);
    DateTime waterts() const;
    void set_waterts(const DateTime& v);
    // Thirst stress counter; -99 marks a fresh bottle.
    int water_stress_index() const;
    void set_water_stress_index(int v);
    // The last snack and medicine given, and when.
    GAD::ITID sweets() const;
    void set_sweets(GAD::ITID v);
    DateTime sweetsts() const;
    void set_sweetsts(const DateTime& v);
    GAD::ITID medicine() const;
    void set_medicine(GAD::ITID v);
    DateTime medicinets() const;
    void set_medicinets(const DateTime& v);
    // Droppings in the cage. Storing 0 or less also marks the cage clean (dirty_stress_index -99).
    int toiletnum() const;
    void set_toiletnum(int v);
    // Dirt stress counter; -99 marks a clean cage.
    int dirty_stress_index() const;
    void set_dirty_stress_index(int v);
    // The latest time stamp, base of the time away (the game clock's entry).
    DateTime latest_stamp() const;
    void set_latest_stamp(const DateTime& v);
    // The breed; GOLDEN when nothing is stored.
    HAMSTERTYPE ham_type() const;
    void set_ham_type(HAMSTERTYPE v);
    // The last stroking and screenshot that earned closeness.
    DateTime friendshipts() const;
    void set_friendshipts(const DateTime& v);
    DateTime screencapts() const;
    void set_screencapts(const DateTime& v);
    // Sound volume (v2) and graphics quality (q3) settings.
    Volume volume() const;
    void set_volume(Volume v);
    GraphicQuality graphicquality() const;
    void set_graphicquality(GraphicQuality v);
    // Staying days and time when the hamster ran away.
    int enddays() const;
    void set_enddays(int v);
    DateTime endts() const;
    void set_endts(const DateTime& v);
    // Arrival of the player's first hamster; absent is stored as the minimum date-time.
    std::optional<DateTime> first_hamster_date() const;
    void set_first_hamster_date(const std::optional<DateTime>& v);
    // Life statistics.
    int max_days() const;
    void set_max_days(int v);
    int num_of_runaway() const;
    void set_num_of_runaway(int v);
    int num_of_birth() const;
    void set_num_of_birth(int v);
    int num_of_adult_ceremony() const;
    void set_num_of_adult_ceremony(int v);
    // The texture name of the coat; empty when none.
    std::string ham_skin() const;
    void set_ham_skin(const std::string& v);
    // The current child: name, sex, birth date, date it became a child, coat.
    std::string cur_koham_name() const;
    void set_cur_koham_name(const std::string& v);
    Sex cur_koham_sex() const;
    void set_cur_koham_sex(Sex v);
    DateTime cur_koham_date() const;
    void set_cur_koham_date(const DateTime& v);
    DateTime cur_koham_childdate() const;
    void set_cur_koham_childdate(const DateTime& v);
    std::string cur_koham_skin() const;
    void set_cur_koham_skin(const std::string& v);
    // Coat of the most recent child.
    std::string latest_koham_skin() const;
    void set_latest_koham_skin(const std::string& v);
    // Stage of the child; none when there is no child.
    KohamForm cur_koham_form() const;
    void set_cur_koham_form(KohamForm v);
    // Record text of the child's other parent.
    std::string cur_koham_spous() const;
    void set_cur_koham_spous(const std::string& v);
    // Names of the child's father and mother.
    std::string cur_koham_parent_male() const;
    void set_cur_koham_parent_male(const std::string& v);
    std::string cur_koham_parent_female() const;
    void set_cur_koham_parent_female(const std::string& v);
    // The child's adult ceremony was postponed.
    bool cur_koham_adultceremony_postphone() const;
    void set_cur_koham_adultceremony_postphone(bool v);

    // A snapshot of the record through its getters (clamped wallet, date after its read rule);
    // closeness_h and closeness_j stay 0.
    PP_save Save() const;
    // Save() with the closeness of both animal types: the live one from this record, the other
    // from its stored record (0 when there is none); both 0 when no animal type is raised.
    PP_save SaveForMission() const;
};
