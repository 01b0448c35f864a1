/*
 * Works out figures about the hamster being raised afresh on every read, from the record behind
 * G::pp(), the clock in GameTime and the closeness rows behind LogicUtil. Day counts go through
 * LocalDaysUntilToday, the spouse getters through ReadSpouse, and Save gathers time away, day
 * count and closeness row into one snapshot. Reads can have effects: staying_days may raise
 * max_days in the record, and so may Save.
 */
#include "model/GP.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "data/Sex.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/KohamForm.h"
#include "model/LogicUtil.h"
#include "model/PP.h"

namespace {

constexpr float kSecondsPerHour = 3600.0f;

// The hub's record of the hamster being raised.
PP& Record() { return *G::pp(); }

// Calendar days from the day of `from` to today, both in the device's local time, rounded up.
int LocalDaysUntilToday(const DateTime& from) {
    // Both times are cut to their date before subtracting, so midnights are counted, not 24-hour
    // spans: 23:50 to 00:10 the next day is 1.
    const DateTime start = from.ToLocalTime().Date();
    const DateTime today = GameTime::now().ToLocalTime().Date();
    const double days =
        std::ceil(static_cast<double>(today.Ticks() - start.Ticks()) / static_cast<double>(TimeSpan::TicksPerDay));
    // Calendar ticks span some 3.7 million days, well inside int.
    return static_cast<int>(days);
}

GAD::RGroup GroupOf(const GAD::closeness* row) { return row ? row->group : GAD::RGroup::none; }

// The fields of the child's other parent, when its record reads.
struct Spouse {
    HAMSTERTYPE type = HAMSTERTYPE::NONE;
    Sex sex = Sex::none;
    DateTime date;
    std::string skin;
    std::string name;
};

std::optional<Spouse> ReadSpouse() {
    Spouse s;
    // The parser fills the fields of s in place; when it fails, whatever it wrote is dropped and
    // each getter falls back to its own empty value.
    if (!G::Parse_spouse_record_info(Record().cur_koham_spous(), s.type, s.sex, s.date, s.skin, s.name))
        return std::nullopt;
    return s;
}

}  // namespace

float GP::staying_days() const {
    PP& pp = Record();
    // Returning here also leaves max_days untouched.
    if (pp.endts() != DateTime::MinValue()) return 0.0f;
    // A date later than today counts as 0, so the result is at least 1; arrival on the 3rd read on
    // the 5th gives 2 + 1 = 3.
    const int days = std::max(LocalDaysUntilToday(pp.date()), 0) + 1;
    if (days > pp.max_days()) pp.set_max_days(days);
    return static_cast<float>(days);
}

int GP::total_days() const {
    const std::optional<DateTime> first = Record().first_hamster_date();
    if (!first) return 0;
    return LocalDaysUntilToday(*first) + 1;
}

int GP::clossenss_level_inner() const { return LogicUtil::GetClosenessLevel(); }

GAD::RGroup GP::rgroup() const { return GroupOf(LogicUtil::GetClosenessData(clossenss_level_inner())); }

GAD::HIcon GP::hicon() const {
    const GAD::closeness* row = LogicUtil::GetClosenessData(clossenss_level_inner());
    return row ? row->icon : GAD::HIcon::none;
}

GAD::RGroup GP::rgroup_user() const { return LogicUtil::GetUserRGroup(); }

GAD::RGroup GP::rgroup_best() const { return LogicUtil::GetBestRGroup(); }

bool GP::has_koham() const { return Record().cur_koham_form() != KohamForm::none; }

std::string GP::spouse_name() const {
    const std::optional<Spouse> s = ReadSpouse();
    return s ? s->name : std::string();
}

HAMSTERTYPE GP::spouse_type() const {
    const std::optional<Spouse> s = ReadSpouse();
    return s ? s->type : HAMSTERTYPE::NONE;
}

DateTime GP::spouse_date() const {
    const std::optional<Spouse> s = ReadSpouse();
    return s ? s->date : DateTime::MinValue();
}

float GP::leave_hours() const { return GameTime::GetLeaveTime() / kSecondsPerHour; }

GP_save GP::Save() const {
    GP_save s;
    s.leave_time = GameTime::GetLeaveTime();
    // Derived from the reading just taken, since leave_hours() would read the clock again and
    // could disagree; 5400 seconds give 1.5.
    s.leave_hours = s.leave_time / kSecondsPerHour;
    s.staying_days = staying_days();
    s.rgroup = rgroup();
    s.hicon = hicon();
    return s;
}
