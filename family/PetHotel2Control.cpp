#include "family/PetHotel2Control.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>

#include "data/GADItems.h"
#include "data/TP.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "family/PetHotelUtil.h"
#include "framework/Debug.h"
#include "framework/FlagRaiser.h"
#include "framework/MainEventMachine.h"
#include "framework/StateManager.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/LogicManpukuParamControl.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "util/DateTimeUtil.h"
#include "util/EnumUtil.h"
#include "util/IniUtil.h"
#include "util/ParseUtil.h"
#include "util/PasswordVerifier.h"

namespace {

using MODE = DebugPetHotel2Control::MODE;

constexpr const char* kShortKeyTable = "SettingIni/savekey.ini";
// The leave-time rule: a day's stay is free, a week is the most the hotel keeps a hamster.
constexpr double kFreeHours = 24.0;
constexpr double kLimitHours = 168.0;
constexpr int kChargePerDay = 500;
constexpr int kChargeMax = 3000;
constexpr int kClosenessFloor = -5999;
// A hamster just back is half fed, with a pellet given 3 hours and water 6 hours ago.
constexpr float kBackGauge = 5.0f;
constexpr double kBackFoodAgeHours = 3.0;
constexpr double kBackWaterAgeHours = 6.0;

PP& Record() { return *G::pp(); }

// The short name under which the short export carries a key of the table; none when
// savekey.ini names none.
std::optional<std::string> ShortNameOf(const std::string& key) {
    if (!engine::Engine::HasCurrent()) return std::nullopt;
    const auto text = engine::Engine::Current().resources().LoadText(kShortKeyTable);
    if (!text) return std::nullopt;
    const auto table = IniUtil::TryCreateHashtable(*text);
    if (!table) return std::nullopt;
    for (const auto& [name, entry] : *table)
        if (const std::string* v = IniUtil::TextOf(entry); v && *v == key) return name;
    return std::nullopt;
}

// The full key of every short name of savekey.ini (the entries outside any category).
std::map<std::string, std::string> FullKeys() {
    std::map<std::string, std::string> out;
    if (!engine::Engine::HasCurrent()) return out;
    const auto text = engine::Engine::Current().resources().LoadText(kShortKeyTable);
    const auto table = text ? IniUtil::TryCreateHashtable(*text) : std::nullopt;
    if (!table) return out;
    for (const auto& [name, entry] : *table)
        if (const std::string* v = IniUtil::TextOf(entry)) out.emplace(name, *v);
    return out;
}

// Restores a short export on any device, all or nothing. The restore takes only keys the table
// already holds, and a device that never played has few of them: the carried keys it lacks are
// entered first, and the whole table is put back when the restore refuses.
bool RestoreCarried(const std::string& shortdata, const IniTable& shortTable) {
    const auto before = PlayerPrefsUtil::table();
    const auto full = FullKeys();
    for (const auto& [name, entry] : shortTable) {
        const auto key = full.find(name);
        const std::string* value = IniUtil::TextOf(entry);
        if (key != full.end() && value && !PlayerPrefsUtil::HasKey(key->second))
            PlayerPrefsUtil::SetString(key->second, *value);
    }
    if (PlayerPrefsUtil::Restore_shortdata(shortdata)) return true;
    PlayerPrefsUtil::SetTable(before);
    return false;
}

// The carried value of a key in a short export, or none.
std::optional<std::string> CarriedValue(const IniTable& shortTable, const std::string& key) {
    const auto name = ShortNameOf(key);
    return name ? IniUtil::GetValueFromHashtable(*name, shortTable) : std::nullopt;
}

}  // namespace

PetHotel2Control::~PetHotel2Control() {
    if (V == this) V = nullptr;
    // A worker still deriving is waited for by its future (a second at most at the shipped rounds).
}

void PetHotel2Control::Start() { m_nextfunc = ST(S_START); }

void PetHotel2Control::Update() { Step(); }

void PetHotel2Control::ReturnPet(std::function<void()> cb) {
    m_mode = ReqMode::ASK_RETURN;
    m_reqcb = std::move(cb);
}

void PetHotel2Control::KeepPet() {
    m_mode = ReqMode::ASK_KEEP;
    m_reqcb = [] {};
}

// ---- The transfer text.

std::string PetHotel2Control::_get_cripttext() { return PetHotelUtil::CreateDialogText(PetHotelUtil::MakeData()); }

std::optional<PetHotel2Control::Carried> PetHotel2Control::ReadCarried(const std::string& pasted) {
    if (pasted.size() > MAX_PASTE) return std::nullopt;
    const auto data = PetHotelUtil::DataFromPastedText(pasted);
    if (!data) return std::nullopt;
    const auto shortdata = PetHotelUtil::DecryptData(*data);
    if (!shortdata) return std::nullopt;
    const auto table = IniUtil::TryCreateHashtable(*shortdata);
    if (!table) return std::nullopt;
    const auto id = CarriedValue(*table, SettingsSaves::PETHOTEL_ID_KEY);
    const auto verifier = CarriedValue(*table, SettingsSaves::PETHOTEL_PWD_KEY);
    // A text without its login cannot be checked: it is refused like a damaged one.
    if (!id || !verifier) return std::nullopt;
    return Carried{*shortdata, *table, *id, *verifier};
}

bool PetHotel2Control::load_text() {
    const auto carried = ReadCarried(m_tmp_data);
    if (!carried) return false;
    m_tmp_data = carried->shortdata;
    if (carried->id != m_login_id || !PasswordVerifier::Check(m_login_pwd, carried->verifier)) return false;
    return RestoreCarried(carried->shortdata, carried->table);
}

bool PetHotel2Control::calc_ai() {
    PP& pp = Record();
    const DateTime now = GameTime::now();
    pp.set_hunger(kBackGauge);
    pp.set_thirsty(kBackGauge);
    pp.set_food(GAD::ITID::item_pellet);
    pp.set_foodts(DateTimeUtil::Sub(now, TimeSpan::FromHours(kBackFoodAgeHours)));
    pp.set_water(GAD::ITID::item_normal_water);
    pp.set_waterts(DateTimeUtil::Sub(now, TimeSpan::FromHours(kBackWaterAgeHours)));
    SettingsSaves::set_CALCMANPUKUTS(now);
    pp.set_latest_stamp(now);
    pp.set_toiletnum(0);
    pp.set_endts(DateTime::MinValue());
    pp.set_enddays(-1);
    SettingsSaves::set_TOILETSINPOS(std::nullopt);
    SettingsSaves::set_REWARDADTS(DateTime::MinValue());
    GameTime::UpdateTimeStamp();

    const TimeSpan stay = now - SettingsSaves::PETHOTEL_DATE();
    const double hours = stay.TotalHours();
    if (hours <= kFreeHours) return true;
    if (hours > kLimitHours) return false;
    const float days = static_cast<float>(stay.TotalDays());
    const int charge = std::clamp(static_cast<int>(std::floor(days)) * kChargePerDay, 0, kChargeMax);
    pp.set_coin(std::max(pp.coin() - charge, 0));
    pp.set_closeness(std::max(pp.closeness() - charge, kClosenessFloor));
    return true;
}

std::string PetHotel2Control::create_text() {
    SettingsSaves::set_PETHOTEL_ID(m_login_id);
    SettingsSaves::set_PETHOTEL_PWD(m_verifier);
    return _get_cripttext();
}

// ---- Helpers of the states.

bool PetHotel2Control::AskDialog(MODE mode) {
    DebugPetHotel2Control* dlg = DebugPetHotel2Control::V;
    m_dlg_done = false;
    if (!dlg) {
        Debug::LogError("Unexpected! {5B0E37C1-2F4A-4C55-9D2B-8E61A7C0D913} the pet hotel has no dialog");
        return false;
    }
    dlg->m_mode = mode;
    if (mode != MODE::checkin2) {
        dlg->m_ok_cancel = false;
        dlg->m_pethotel_id = m_login_id;
        dlg->m_pethotel_pwd.clear();
        dlg->m_pethotel_pwd_confirm.clear();
    }
    dlg->m_reqcb = RaiseFlag(this, &PetHotel2Control::m_dlg_done);
    return true;
}

bool PetHotel2Control::TakeDialogAnswer() {
    DebugPetHotel2Control* dlg = DebugPetHotel2Control::V;
    if (!dlg) return false;
    m_login_id = dlg->m_pethotel_id;
    m_login_pwd = dlg->m_pethotel_pwd;
    return dlg->m_ok_cancel;
}

bool PetHotel2Control::Message(bool bFirst, const std::string& text) {
    if (bFirst) {
        m_msg_done = false;
        UIUtil::ShowMsgwin(text, RaiseFlag(this, &PetHotel2Control::m_msg_done));
    }
    return m_msg_done;
}

// ---- Waiting for a request.

void PetHotel2Control::S_START(bool) { GoNow(ST(S_INIT)); }

void PetHotel2Control::S_INIT(bool) {
    V = this;
    m_reqcb = nullptr;
    m_mode = ReqMode::none;
    m_status = STATUS::none;
    GoNow(ST(S_WAIT_REQCB));
}

void PetHotel2Control::S_WAIT_REQCB(bool) {
    if (!m_reqcb) return;  // no request yet
    m_status = STATUS::none;
    if (m_answer) {
        m_status = static_cast<STATUS>(*m_answer);
        return GoNow(ST(S_REQCB));
    }
    switch (m_mode) {
        case ReqMode::ASK_KEEP: return GoNow(ST(S_CHECK_ENABLED));
        case ReqMode::ASK_RETURN: return GoNow(ST(S_CHECK_ENABLED1));
        default: return GoNow(ST(S_ERR));
    }
}

void PetHotel2Control::S_ERR(bool) {
    m_status = STATUS::reqmode_error;
    GoNow(ST(S_REQCB));
}

// ---- Keep: explanation pages, the check-in form, the record, the final warning, the copy.

void PetHotel2Control::S_CHECK_ENABLED(bool) { GoNow(G::pethotel_enabled ? ST(S_GET_EXP_NUM) : ST(S_ERROR_MSG2)); }

void PetHotel2Control::S_ERROR_MSG2(bool bFirst) {
    if (!Message(bFirst, TP::Get(TID::ph_notaccess))) return;  // the message is open
    GoNextFrame(ST(S_REQCB));
}

void PetHotel2Control::S_GET_EXP_NUM(bool bFirst) {
    if (!bFirst) return;  // stopped by a page count that does not read: raised once
    m_count = 1;
    // Digits only: "2.5" or "-1" is a fault of the packaged texts, not a page count.
    const std::string text = TP::Get(TID::ph_ci_exp_num);
    const auto n = ParseUtil::TryParseUnsigned(text);
    if (!n || *n > 1000 || text.find_first_not_of("0123456789") != std::string::npos) throw std::runtime_error(ERR_EXP_NUM);
    m_exp_num = static_cast<int>(*n);
    GoNow(ST(S_EXPLAINE_1));
}

void PetHotel2Control::S_EXPLAINE_1(bool bFirst) {
    if (bFirst) {
        m_yesno.clear();
        const TID page = EnumUtil::TryParse("ph_ci_exp" + std::to_string(m_count), TID::none);
        engine::Ref<PetHotel2Control> self(this);
        UIUtil::Show2btnwin(TP::Get(page), std::nullopt, std::nullopt, [self](const std::string& name) {
            if (PetHotel2Control* me = self.get()) me->m_yesno = name.empty() ? "-" : name;
        });
    }
    if (m_yesno.empty()) return;  // the page is open
    GoNextFrame(m_yesno == "Button_YES" ? ST(S_CHECK_COUNT) : ST(S_REQCB));
}

void PetHotel2Control::S_CHECK_COUNT(bool) {
    m_count += 1;
    GoNow(m_count > m_exp_num ? ST(S_INPUT_ID_PWD_DATA1) : ST(S_EXPLAINE_1));
}

void PetHotel2Control::S_INPUT_ID_PWD_DATA1(bool bFirst) {
    if (bFirst && !AskDialog(MODE::checkin)) return GoNow(ST(S_CANCEL2));
    if (!m_dlg_done) return;  // the form is open
    GoNow(TakeDialogAnswer() ? ST(S_RECORD) : ST(S_CANCEL2));
}

void PetHotel2Control::S_CANCEL2(bool) {
    m_status = STATUS::keep_cancel;
    GoNow(ST(S_REQCB));
}

void PetHotel2Control::S_RECORD(bool bFirst) {
    if (bFirst) {
        // The stored form takes several frames at the default rounds: made on a worker.
        if (PasswordVerifier::OnWorker(PasswordVerifier::Iterations())) UIUtil::ShowLoading(true);
        m_making = PasswordVerifier::MakeLater(m_login_pwd);
    }
    if (m_making.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;  // still deriving
    UIUtil::ShowLoading(false);
    m_verifier = m_making.get();
    SettingsSaves::set_PETHOTEL_DATE(GameTime::now());
    SettingsSaves::set_PETHOTEL_ID(m_login_id);
    SettingsSaves::set_PETHOTEL_PWD(m_verifier);
    GoNow(ST(S_CREATE_CRIPTMSG));
}

void PetHotel2Control::S_CREATE_CRIPTMSG(bool) {
    if (DebugPetHotel2Control* dlg = DebugPetHotel2Control::V) {
        dlg->m_pethotel_id = m_login_id;
        dlg->m_pethotel_pwd = m_login_pwd;
        dlg->m_copy_text = create_text();
        dlg->m_mode = MODE::checkin2;
    } else {
        create_text();
    }
    GoNextFrame(ST(S_WARN_FINAL));
}

void PetHotel2Control::S_WARN_FINAL(bool bFirst) {
    if (bFirst) {
        m_yesno.clear();
        engine::Ref<PetHotel2Control> self(this);
        UIUtil::Show2btnwin(TP::Get(TID::ph_ci_final), std::nullopt, std::nullopt, [self](const std::string& name) {
            if (PetHotel2Control* me = self.get()) me->m_yesno = name.empty() ? "-" : name;
        });
    }
    if (m_yesno.empty()) return;  // the warning is open
    GoNextFrame(m_yesno == "Button_YES" ? ST(S_READY_TO_EXIT) : ST(S_REQCB));
}

void PetHotel2Control::S_READY_TO_EXIT(bool) {
    G::set_play_mode(PlayMode::TUTORIAL);
    GoNextFrame(ST(S_CREATE_CRIPTMSG1));
}

void PetHotel2Control::S_CREATE_CRIPTMSG1(bool bFirst) {
    if (bFirst && !AskDialog(MODE::checkin2)) return GoNow(ST(S_EXIT));
    if (!m_dlg_done) return;  // the copy form is open
    TakeDialogAnswer();
    GoNow(ST(S_EXIT));
}

void PetHotel2Control::S_EXIT(bool) {
    // The shop closes as by its own exit button: fade out, hide, call the flow back.
    if (StateManager* shop = MainEventMachine::GetStateManager("UIShopControl"))
        UIUtil::PushEvent_BUTTON(engine::Ref<engine::Object>(shop), "Button_Exit", std::nullopt);
    G::sig_destroy = DestroyMode::destroy_allobjs;
    GoNextFrame(ST(S_SET_OK1));
}

void PetHotel2Control::S_SET_OK1(bool) {
    m_status = STATUS::ok;
    GoNow(ST(S_REQCB));
}

// ---- Return: the check-out form, the check, the restore and the charge.

void PetHotel2Control::S_CHECK_ENABLED1(bool) {
    GoNow(G::pethotel_enabled ? ST(S_INPUT_ID_PWD_DATA) : ST(S_ERROR_MSG3));
}

void PetHotel2Control::S_ERROR_MSG3(bool bFirst) {
    if (!Message(bFirst, TP::Get(TID::ph_notaccess))) return;  // the message is open
    GoNextFrame(ST(S_REQCB));
}

void PetHotel2Control::S_INPUT_ID_PWD_DATA(bool bFirst) {
    if (bFirst && !AskDialog(MODE::checkout)) return GoNow(ST(S_CANCEL1));
    if (!m_dlg_done) return;  // the form is open
    const bool ok = TakeDialogAnswer();
    m_tmp_data = DebugPetHotel2Control::V ? DebugPetHotel2Control::V->m_copy_text : std::string();
    GoNextFrame(ok ? ST(S_LOAD) : ST(S_CANCEL1));
}

void PetHotel2Control::S_CANCEL1(bool) {
    m_status = STATUS::return_cancel;
    GoNow(ST(S_REQCB));
}

void PetHotel2Control::S_LOAD(bool bFirst) {
    if (bFirst) {
        m_carried = ReadCarried(m_tmp_data);
        if (!m_carried || m_carried->id != m_login_id) return GoNow(ST(S_ERROR_MSG1));
        m_tmp_data = m_carried->shortdata;
        // As slow as making it: checked on a worker under the loading indicator.
        if (PasswordVerifier::OnWorker(PasswordVerifier::RoundsOf(m_carried->verifier).value_or(0)))
            UIUtil::ShowLoading(true);
        m_checking = PasswordVerifier::CheckLater(m_login_pwd, m_carried->verifier);
    }
    if (m_checking.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;  // still checking
    UIUtil::ShowLoading(false);
    const bool restored = m_checking.get() && RestoreCarried(m_carried->shortdata, m_carried->table);
    m_carried.reset();
    GoNow(restored ? ST(S_CALC_LEAVE) : ST(S_ERROR_MSG1));
}

void PetHotel2Control::S_CALC_LEAVE(bool) { GoNow(calc_ai() ? ST(S_SIGNAL) : ST(S_ERROR_MSG)); }

void PetHotel2Control::S_SIGNAL(bool) {
    G::sig_destroy = DestroyMode::destroy_allobjs;
    GoNextFrame(ST(S_SET_OK));
}

void PetHotel2Control::S_SET_OK(bool) {
    m_status = STATUS::ok;
    GoNextFrame(ST(S_SERIF));
}

void PetHotel2Control::S_SERIF(bool bFirst) {
    if (!Message(bFirst, TP::Get(TID::ph_co_returned))) return;  // the message is open
    GoNextFrame(ST(S_REQCB));
}

void PetHotel2Control::S_ERROR_MSG(bool bFirst) {
    if (!Message(bFirst, TP::Get(TID::ph_co_expired))) return;  // the message is open
    GoNextFrame(ST(S_PARAM_INIT));
}

void PetHotel2Control::S_ERROR_MSG1(bool bFirst) {
    if (!Message(bFirst, TP::Get(TID::ph_data_error))) return;  // the message is open
    GoNextFrame(ST(S_PARAM_INIT));
}

void PetHotel2Control::S_PARAM_INIT(bool) {
    if (LogicManpukuParamControl* logic = LogicManpukuParamControl::V) {
        logic->m_req = LogicManpukuParamControl::Mode::init;
        logic->m_reqcb = [] {};
    }
    GoNow(ST(S_INVALIDDATA));
}

void PetHotel2Control::S_INVALIDDATA(bool) {
    m_status = STATUS::return_error;
    GoNow(ST(S_REQCB));
}

// ---- The end of a run.

void PetHotel2Control::S_REQCB(bool) {
    // The password leaves memory with the run; the id stays to prefill the next form.
    m_login_pwd.clear();
    if (DebugPetHotel2Control* dlg = DebugPetHotel2Control::V) {
        dlg->m_pethotel_pwd.clear();
        dlg->m_pethotel_pwd_confirm.clear();
    }
    ++m_returns;
    AnswerOnce(m_reqcb);
    GoNextFrame(ST(S_BACKTO_WAIT));
}

void PetHotel2Control::S_BACKTO_WAIT(bool) { GoNow(ST(S_WAIT_REQCB)); }
