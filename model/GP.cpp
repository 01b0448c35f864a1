#include "model/GP.h"

#include <algorithm>
#include <cmath>

#include "model/G.h"
#include "model/GameTime.h"
#include "model/LogicUtil.h"
#include "model/PP.h"
#include "model/SettingsSaves.h"

GAD::RGroup GP::rgroup_best() const {
    // PP keeps no values of its own, so a passing view serves when no record exists yet.
    PP view;
    PP& pp = G::pp() ? *G::pp() : view;
    pp.set_closeness(pp.closeness());
    const GAD::closeness* row =
        LogicUtil::GetClosenessData(LogicUtil::CalcClosenessLevel(SettingsSaves::CLOSENESS_BEST()));
    return row ? row->group : GAD::RGroup::none;
}

float GP::staying_days() const {
    if (SettingsSaves::ENDTS() != DateTime::MinValue()) return 0.0f;
    PP view;
    const PP& pp = G::pp() ? *G::pp() : view;
    const DateTime from = pp.date().ToLocalTime().Date();
    const DateTime to = GameTime::now().ToLocalTime().Date();
    const double days =
        std::ceil(static_cast<double>((to - from).Ticks()) / static_cast<double>(TimeSpan::TicksPerDay));
    const int value = static_cast<int>(std::max(days, 0.0)) + 1;
    if (value > SettingsSaves::MAX_DAYS()) SettingsSaves::set_MAX_DAYS(value);
    return static_cast<float>(value);
}

namespace {

// The closeness table's row for the level the current closeness reaches, or null.
const GAD::closeness* CurrentClosenessRow() {
    // PP keeps no values of its own, so a passing view serves when no record exists yet.
    PP view;
    const PP& pp = G::pp() ? *G::pp() : view;
    return LogicUtil::GetClosenessData(LogicUtil::CalcClosenessLevel(pp.closeness()));
}

} // namespace

GAD::HIcon GP::hicon() const {
    const GAD::closeness* row = CurrentClosenessRow();
    return row ? row->icon : GAD::HIcon::none;
}

GAD::RGroup GP::rgroup() const {
    const GAD::closeness* row = CurrentClosenessRow();
    return row ? row->group : GAD::RGroup::none;
}
