#include "model/LogicManpukuParamControl.h"

#include <utility>

#include "engine/Engine.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/GuidUtil.h"
#include "model/LogicItemUtil.h"
#include "model/Mission.h"
#include "model/PP.h"
#include "model/PPList.h"
#include "model/SP.h"
#include "model/SettingsSaves.h"
#include "util/DateTimeUtil.h"

namespace {

// The starting wallet: at least this many coins, and this many pellets when two or fewer are left.
constexpr int kStartCoins = 500;
constexpr int kStartPellets = 3;
constexpr int kFewPellets = 2;
// A first hamster starts half fed, with a pellet given 3 hours and water 6 hours ago.
constexpr float kStartGauge = 5.0f;
constexpr double kStartFoodAgeHours = 3.0;
constexpr double kStartWaterAgeHours = 6.0;
// The last stroking that counted lies a day back, so the first one counts.
constexpr double kStartFriendshipAgeHours = 24.0;

// The hub's record of the hamster being raised.
PP& Record() { return *G::pp(); }

}  // namespace

LogicManpukuParamControl::~LogicManpukuParamControl() {
    if (V == this) V = nullptr;
}

void LogicManpukuParamControl::Start() { m_nextfunc = ST(S_START); }

void LogicManpukuParamControl::Update() {
    if (IsEnd()) return;
    Step();
}

void LogicManpukuParamControl::calc(bool bForce) { LogicItemUtil::calc_update(bForce); }

void LogicManpukuParamControl::set_param_init() {
    PP& pp = Record();
    GameTime::Init();
    pp.set_uuid(GuidUtil::NewGuid());
    pp.set_closeness(0);
    pp.set_closenessLevel(0);
    const DateTime now = GameTime::now();
    pp.set_date(now);

    if (!PPList::HasPlayModeInWhich()) {
        // The player's first hamster; a second type keeps the player's feeding state and missions.
        pp.set_hunger(kStartGauge);
        pp.set_thirsty(kStartGauge);
        pp.set_food(GAD::ITID::item_pellet);
        pp.set_foodts(DateTimeUtil::Sub(now, TimeSpan::FromHours(kStartFoodAgeHours)));
        pp.set_water(GAD::ITID::item_normal_water);
        pp.set_waterts(DateTimeUtil::Sub(now, TimeSpan::FromHours(kStartWaterAgeHours)));
        SettingsSaves::set_CALCMANPUKUTS(now);
        SettingsSaves::set_LATEST_GAMESTART_W_PRESENT(DateTime::MinValue());
        G::mission().Clear();
        G::mission().CreateSaveData();
        SettingsSaves::set_TIPS_ENABLE(true);
    }

    if (pp.coin() < kStartCoins) pp.set_coin(kStartCoins);
    if (pp.numof_pellet() <= kFewPellets) pp.set_numof_pellet(kStartPellets);
    m_calc_enable = false;
    pp.set_latest_stamp(DateTime::MinValue());
    pp.set_friendshipts(DateTimeUtil::Sub(now, TimeSpan::FromHours(kStartFriendshipAgeHours)));
    pp.set_toiletnum(0);
    pp.set_endts(DateTime::MinValue());
    pp.set_enddays(-1);
    SettingsSaves::set_TOILETSINPOS(std::nullopt);
    SettingsSaves::set_REWARDADTS(DateTime::MinValue());
    // The pet-hotel login lives in the platform store, which exists only with an engine.
    if (engine::Engine::HasCurrent()) G::set_m_login_id("");
    GameTime::UpdateTimeStamp();

    // No baby afterwards.
    pp.set_cur_koham_name("");
    pp.set_cur_koham_date(now);
    pp.set_cur_koham_childdate(DateTime::MinValue());
    pp.set_cur_koham_form(KohamForm::none);
    pp.set_cur_koham_spous("");
    pp.set_cur_koham_skin("");
    pp.set_cur_koham_adultceremony_postphone(false);

    G::set_tutoadv_cafe_status(std::nullopt);
    G::sp().Reset();
    SettingsSaves::set_TOKITOMERU_ADDDAYS(0);
    // Only raises the stored group.
    SettingsSaves::set_LATEST_NEW_ARRIVAL_EVENT_GROUP(GAD::RGroup::group_03);
    SettingsSaves::SET_CLOSENESS_BSET(0);
}

LogicManpukuParamControl::State LogicManpukuParamControl::StateFor(Mode m) {
    switch (m) {
        case Mode::init: return ST(S_INITPARAM);
        case Mode::enable: return ST(S_TO_ENABLE);
        case Mode::disable: return ST(S_TO_DIABLE);
        case Mode::forcecalc: return ST(S_FOCE_CALC);
        default: return ST(S_TO_ENABLE2);  // none and values outside the table: the callback alone
    }
}

void LogicManpukuParamControl::S_START(bool) { GoNextFrame(ST(S_INIT)); }

void LogicManpukuParamControl::S_INIT(bool bFirst) {
    if (bFirst) V = this;
    GoNextFrame(ST(S_CHECKREQ));
}

void LogicManpukuParamControl::S_CHECKREQ(bool) {
    GoNextFrame(m_reqcb ? ST(S_IS_INIT) : ST(S_CHECKENABLE));
}

void LogicManpukuParamControl::S_CHECKENABLE(bool) {
    GoNextFrame(m_calc_enable ? ST(S_ELAPSED) : ST(S_CHECKREQ));
}

void LogicManpukuParamControl::S_ELAPSED(bool bFirst) {
    if (bFirst) calc(false);
    GoNextFrame(ST(S_CHECKREQ));
}

void LogicManpukuParamControl::S_IS_INIT(bool) { GoNextFrame(StateFor(m_req)); }

void LogicManpukuParamControl::S_INITPARAM(bool bFirst) {
    if (bFirst) set_param_init();
    GoNextFrame(ST(S_CB));
}

void LogicManpukuParamControl::S_TO_ENABLE(bool bFirst) {
    if (bFirst) m_calc_enable = true;
    GoNextFrame(ST(S_CB));
}

void LogicManpukuParamControl::S_TO_DIABLE(bool bFirst) {
    if (bFirst) m_calc_enable = false;
    GoNextFrame(ST(S_CB));
}

void LogicManpukuParamControl::S_FOCE_CALC(bool bFirst) {
    if (bFirst) calc(true);
    GoNextFrame(ST(S_CB));
}

void LogicManpukuParamControl::S_TO_ENABLE2(bool) { GoNextFrame(ST(S_CB)); }

void LogicManpukuParamControl::S_CB(bool bFirst) {
    if (bFirst) {
        // Cleared before the call, so a callback that asks again is served, not dropped.
        auto cb = std::move(m_reqcb);
        m_reqcb = nullptr;
        m_req = Mode::none;
        if (cb) cb();
    }
    GoNextFrame(ST(S_CHECKREQ));
}

void LogicManpukuParamControl::S_END(bool) {}
