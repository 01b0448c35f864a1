/*
 * Plans the local notices again from the current game state. SetPush cancels everything, works out
 * when the first of food and water runs out, and passes that time to ScheduleFoodAndWater, while
 * ScheduleGrowth works from the form's own dates. Both go through Schedule, which hands message,
 * delay and request code to NotificationManager. The codes double as a delay table, since
 * DelaySecondsOf reads the hours or days out of their names.
 */
#include "services/LocalPushApp.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "data/GAD.h"
#include "data/TID.h"
#include "data/TP.h"
#include "engine/Engine.h"
#include "model/G.h"
#include "model/GP.h"
#include "model/GameTime.h"
#include "model/KohamForm.h"
#include "model/PP.h"
#include "model/SettingsSaves.h"
#include "services/NotificationManager.h"
#include "util/EnumUtil.h"

namespace {

constexpr long long kHour = 3600;
constexpr long long kDay = 24 * kHour;
// TOKITOMERU_ADDDAYS at this value marks a stopped growth clock.
constexpr int kStoppedClock = INT_MAX;

// Whole seconds, with the fraction dropped. A date ahead of the game clock gives a negative count,
// which makes the delay in GrowthDelay longer than the target.
long long SecondsSince(const DateTime& then) {
    return (GameTime::now() - then).Ticks() / TimeSpan::TicksPerSecond;
}

// A growth delay: the target span minus the time already passed; 1 day once it is overdue.
long long GrowthDelay(long long targetSeconds, const DateTime& since) {
    // With a target of 259,200 s and 100,000 s passed, the delay is 159,200 s; with 300,000 s
    // passed it would be negative and becomes 86,400 s.
    const long long delay = targetSeconds - SecondsSince(since);
    return delay < 0 ? kDay : delay;
}

}  // namespace

long long LocalPushApp::DelaySecondsOf(VALUE v) {
    // The leftmost match of "[0-9]*[hd]": digits (maybe none) followed by the unit letter.
    const std::string name = EnumUtil::ToString(v);
    for (size_t i = 0; i < name.size(); ++i) {
        size_t j = i;
        while (j < name.size() && name[j] >= '0' && name[j] <= '9') ++j;
        // The first h or d that is reached ends the search, even without digits, and n then stays
        // 0. A name whose delay is read here must therefore have no h or d before its number.
        if (j == name.size() || (name[j] != 'h' && name[j] != 'd')) continue;
        long long n = 0;
        std::from_chars(name.data() + i, name.data() + j, n);
        return n * (name[j] == 'h' ? kHour : kDay);
    }
    return 0;
}

int LocalPushApp::ToPluginSeconds(long long seconds) {
    // Clamping comes before the cast, which could not hold a larger value: 30,007 days are
    // 2,592,604,800 s and become 2,147,483,647.
    return static_cast<int>(std::clamp<long long>(seconds, INT_MIN, INT_MAX));
}

void LocalPushApp::SetPush(bool) {
    const std::string title = G::pp()->name();
    // Comes before the checks below, so when one of them returns early no older notice is left
    // planned.
    CancelPush();
    if (G::gp().rgroup() == GAD::RGroup::group_a || title.empty() || !G::main_animal ||
        !SettingsSaves::NOTIFICATION_ENABLE())
        return;
    // The hours are compared in single precision, as the limits are shown.
    const float food = static_cast<float>(G::food_limit_hours);
    const float water = static_cast<float>(G::water_limit_hours);
    const double hours = std::min(food, water);
    const long long tSeconds = static_cast<long long>(hours * static_cast<double>(kHour));
    ScheduleFoodAndWater(title, tSeconds);
    ScheduleGrowth(title);
}

// With 30.5 hours left tSeconds is 109,800: ok1d is planned at 86,400 s, ok2d is not, empty0h
// comes at 109,800 s and empty6h at 131,400 s. Each ok notice draws its own text, so two may be
// alike.
void LocalPushApp::ScheduleFoodAndWater(const std::string& title, long long tSeconds) {
    for (VALUE ok : {VALUE::ok1d, VALUE::ok2d, VALUE::ok3d, VALUE::ok4d}) {
        const long long at = DelaySecondsOf(ok);
        if (tSeconds > at) Schedule(ok, get_ok_msg_by_rnd(), title, at);
    }
    if (tSeconds > kHour) Schedule(VALUE::empty0h, TP::Get(TID::lp_empty0h), title, tSeconds);
    static constexpr std::pair<VALUE, TID> kEmpty[] = {
        {VALUE::empty6h, TID::lp_empty6h},   {VALUE::empty12h, TID::lp_empty12h}, {VALUE::empty1d, TID::lp_empty1d},
        {VALUE::empty2d, TID::lp_empty2d},   {VALUE::empty3d, TID::lp_empty3d},   {VALUE::empty5d, TID::lp_empty5d},
        {VALUE::empty8d, TID::lp_empty8d},   {VALUE::empty14d, TID::lp_empty14d}, {VALUE::empty20d, TID::lp_empty20d},
        {VALUE::empty40d, TID::lp_empty40d}, {VALUE::empty70d, TID::lp_empty70d}, {VALUE::empty100d, TID::lp_empty100d},
    };
    for (const auto& [code, text] : kEmpty) Schedule(code, TP::Get(text), title, tSeconds + DelaySecondsOf(code));
}

void LocalPushApp::ScheduleGrowth(const std::string& title) {
    if (!G::gp().has_koham() || G::gp().hicon() != GAD::HIcon::good) return;
    const PP& pp = *G::pp();
    const KohamForm form = pp.cur_koham_form();
    if (form == KohamForm::baby) {
        Schedule(VALUE::baby3d, TP::Get(TID::lp_baby3d), title, GrowthDelay(3 * kDay, pp.cur_koham_date()));
    } else if (form == KohamForm::child) {
        const int addDays = SettingsSaves::TOKITOMERU_ADDDAYS();
        // A stopped clock has no date for the next stage, so no notice is planned.
        if (addDays == kStoppedClock) return;
        // 64 bits: the added days may sit near the 32-bit limit.
        const long long target = (7LL + addDays) * kDay;
        Schedule(VALUE::child7d, TP::Get(TID::lp_child7d), title, GrowthDelay(target, pp.cur_koham_childdate()));
    }
}

void LocalPushApp::Schedule(VALUE code, const std::string& message, const std::string& title, long long seconds) {
    NotificationManager::GetInstance()->SetLocalPush(message, title, ToPluginSeconds(seconds), static_cast<int>(code));
}

void LocalPushApp::CancelPush() {
    NotificationManager* bridge = NotificationManager::GetInstance();
    // Goes through the whole enum, so a code added to the value list is cancelled here without
    // further change.
    for (VALUE code : EnumUtil::GetValues<VALUE>()) bridge->CancelLocalPush(static_cast<int>(code));
}

std::string LocalPushApp::get_ok_msg_by_rnd() {
    const std::string countText = TP::Get(TID::lp_ok24_num);
    int count = INT_MIN;
    const char* end = countText.data() + countText.size();
    // The whole text must be a number: "5x" stops before the end and counts as unreadable, which
    // leads to a count of 1.
    if (auto r = std::from_chars(countText.data(), end, count); r.ec != std::errc{} || r.ptr != end) count = INT_MIN;
    // An unreadable or non-positive count would give no range to draw from.
    count = std::max(count, 1);
    // The upper bound passed is one above the count, for example 1 and 6 for five texts. At
    // INT_MAX that addition would overflow, hence the separate case.
    const int n = count == INT_MAX ? engine::Engine::Current().random().Range(1, INT_MAX)
                                   : engine::Engine::Current().random().Range(1, count + 1);
    // A number without a matching text id falls back to the first message.
    const auto id = EnumUtil::TryParse(EnumType::Of<TID>(), "lp_ok24_msg" + std::to_string(n));
    return TP::Get(id ? static_cast<TID>(*id) : TID::lp_ok24_msg1);
}
