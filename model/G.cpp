#include "model/G.h"

#include <iterator>

#include "data/HAMSTERTYPE_DATA.h"
#include "data/HamsterTypeUtil.h"
#include "data/SettingIni.h"
#include "data/TP.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "framework/ErrorDlg.h"
#include "framework/UIManager.h"
#include "model/GP.h"
#include "model/GameTime.h"
#include "model/Mission.h"
#include "model/PP.h"
#include "model/SP.h"
#include "model/SettingsSaves.h"
#include "util/EnumUtil.h"

std::optional<std::string> G::current_ui() {
    if (s_current_ui.empty()) return std::nullopt;
    return s_current_ui.back();
}

void G::Error(const std::string& s) {
    if (s.find("Screen position out of view") != std::string::npos) return;
    if (ErrorDlg::V) {
        ErrorDlg::V->SetError(s);
        return;
    }
    // No dialog yet (or any more): keep the line in the engine's log rather than lose it.
    if (engine::Engine::HasCurrent()) engine::Engine::Current().log().Error(s);
}

CageID G::cage_id() {
    const auto name = SettingsSaves::CAGENAME();
    return name ? EnumUtil::TryParse(*name, CageID::a) : CageID::a;
}

void G::set_cage_id(CageID id) { SettingsSaves::set_CAGENAME(EnumUtil::ToString(id)); }

PP* G::pp() { return PP::current; }

engine::Camera* G::ui_cam() { return UIManager::V ? UIManager::V->m_camera.get() : nullptr; }

PlayMode G::play_mode() { return SettingsSaves::PLAYMODE(); }

void G::set_play_mode(PlayMode m) { SettingsSaves::set_PLAYMODE(m); }

GP& G::gp() {
    static GP instance;
    return instance;
}

SP& G::sp() {
    static SP instance;
    return instance;
}

Mission& G::mission() {
    static Mission instance;
    return instance;
}

void G::current_ui_clrset(const std::string& p) {
    s_current_ui.clear();
    s_current_ui.push_back(p);
}

Lang G::language() { return SettingsSaves::LANGUAGE(); }

void G::set_language(Lang l) {
    // Before the lists exist there is nothing to switch; TP::Lang() picks the stored value later.
    if (!TP::jsonList.empty()) TP::Lang(l);
    SettingsSaves::set_LANGUAGE(l);
}

FontType G::fonttype() { return SettingsSaves::FONTTYPE(); }

void G::set_fonttype(FontType f) { SettingsSaves::set_FONTTYPE(f); }

namespace {

// Every record is a view onto the key store, so any one reads the current hamster.
const PP& Record() {
    static const PP view;
    return G::pp() ? *G::pp() : view;
}

}  // namespace

HAMSTERTYPE G::hamster_type() { return Record().ham_type(); }

void G::set_hamster_type(HAMSTERTYPE t) { SettingsSaves::set_HAMTYPE(t); }

Sex G::hamster_gender() { return Record().sex(); }

void G::set_hamster_gender(Sex s) { SettingsSaves::set_SEX(s); }

std::optional<bool> G::tutoadv_cafe_status() { return SettingsSaves::TUTORIAL_ADV_CAFE_STATUS(); }

void G::set_tutoadv_cafe_status(std::optional<bool> v) { SettingsSaves::set_TUTORIAL_ADV_CAFE_STATUS(v); }

std::optional<bool> G::kohamu_event_status() { return SettingsSaves::KOHAMU_EVENT_STATUS(); }

void G::set_kohamu_event_status(std::optional<bool> v) { SettingsSaves::set_KOHAMU_EVENT_STATUS(v); }

std::optional<bool> G::fureai_tuto_done() { return SettingsSaves::FUREAI_TUTO_DONE(); }

void G::set_fureai_tuto_done(std::optional<bool> v) { SettingsSaves::set_FUREAI_TUTO_DONE(v); }

std::string G::m_login_id() { return engine::Engine::Current().prefs().GetString("PETHOTELLOGIN", ""); }

void G::set_m_login_id(const std::string& id) {
    auto& prefs = engine::Engine::Current().prefs();
    prefs.SetString("PETHOTELLOGIN", id);
    if (!id.empty()) prefs.SetString("PETHOTELLOGINSAVED", id);
}

int G::m_pet_in_hotel_sp() { return engine::Engine::Current().prefs().GetInt("PETINHOTELSP", 0); }

void G::set_m_pet_in_hotel_sp(int v) { engine::Engine::Current().prefs().SetInt("PETINHOTELSP", v); }

GAD::ITID G::cage_item_id() {
    const int cage = static_cast<int>(cage_id());
    if (cage < 0 || cage > 2) return GAD::ITID::none;
    return static_cast<GAD::ITID>(static_cast<int>(GAD::ITID::item_cage_default) + cage);
}

GAD::ITID G::hamster_item_id() { return hamster_item_id(hamster_type()); }

GAD::ITID G::hamster_item_id(HAMSTERTYPE t) {
    using I = GAD::ITID;
    static const I items[] = {
        I::item_hamster_golden,   I::item_hamster_panda,  I::item_hamster_albino,   I::item_hamster_kinkuma,
        I::item_hamster_ambrows,  I::item_hamster_mink,   I::item_hamster_tricolor, I::item_hamster_banded,
        I::none,                  I::item_djan_normal,    I::item_djan_white,       I::item_djan_blue,
        I::item_djan_yellow,      I::item_djan_coffee,    I::item_djan_creamy,      I::item_djan_choco,
        I::item_djan_chara,
    };
    const int i = static_cast<int>(t);
    if (i < 0 || static_cast<size_t>(i) >= std::size(items)) return I::none;
    return items[i];
}

std::string G::hamster_type_str() { return HAMSTERTYPE_DATA::GET_LOCALIZED_NAME(hamster_type()); }

bool G::bAdvertisementLimitExpired() { return GameTime::now() > SettingsSaves::ADVERTIZEMENTLIMIT(); }

bool G::makesure_hamtype_skin(HAMSTERTYPE type, const std::string& skin, HAMSTERTYPE& outType, std::string& outSkin) {
    outType = type;
    outSkin = skin;
    const AnimalType raised = Record().animal_type();
    if (HamsterTypeUtil::GetAnimalType(type, skin) == raised) return false;
    outType = raised == AnimalType::HAMSTER ? HAMSTERTYPE::GOLDEN : HAMSTERTYPE::DJAN_NORMAL;
    outSkin.clear();
    return true;
}

void G::force_log() {
    if (!engine::Engine::HasCurrent()) return;
    auto& log = engine::Engine::Current().log();
    const auto code = SettingIni::get(kDebugIni, "log_access_code");
    // An unset or empty code opens nothing: an empty name must not switch the log on.
    if (bDbg && code && !code->empty() && Record().name() == *code) {
        log.SetEnabled(true);
        log.Info("vvv=Enabled Log");
        return;
    }
    log.Info("vvv=Disabled Log");
    log.SetEnabled(false);
}
