/*
 * Gives the rest of the program one static access point to stored settings, the current hamster's
 * record, session values and scene objects. Settings pass straight through to SettingsSaves or the
 * preference store, while breed and sex are read through the record that pp() selects. Scene
 * queries start from node references that other code assigns, and answer null, zero or false when
 * the model is absent. Renderers, head markers, advertisement components and the width ratio are
 * cached here on first use. ResetHub puts the hub values, references, caches and records back to
 * their initial state, so a new cached static needs its own line there.
 */
#include "model/G.h"

#include <iterator>

#include "data/HAMSTERTYPE_DATA.h"
#include "data/HamsterTypeUtil.h"
#include "data/SettingIni.h"
#include "data/TP.h"
#include "debug/DebugParameter.h"
#include "debug/GuiSkin.h"
#include "debug/LogGUI.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "framework/ErrorDlg.h"
#include "framework/MainEventMachine.h"
#include "framework/ScreenDef.h"
#include "framework/UIManager.h"
#include "model/GP.h"
#include "model/GameTime.h"
#include "model/LogicUtil.h"
#include "model/Mission.h"
#include "model/PP.h"
#include "model/SP.h"
#include "model/SettingsSaves.h"
#include "services/AdMobControl.h"
#include "services/AdMobInitializer.h"
#include "session/MessageControl.h"
#include "session/UIMainControl.h"
#include "stage/AnimalUnit.h"
#include "util/EncriptSimpleUtil.h"
#include "util/EnumUtil.h"
#include "util/HierarchyUtility.h"
#include "util/StringUtil.h"

std::optional<std::string> G::current_ui() {
    if (s_current_ui.empty()) return std::nullopt;
    return s_current_ui.back();
}

// Messages about an out-of-view screen position are dropped before either output is tried. Without
// a dialog and without a current engine the text is lost.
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
    // A missing name and a name that does not parse both end at cage a, so callers always get a
    // usable cage.
    return name ? EnumUtil::TryParse(*name, CageID::a) : CageID::a;
}

void G::set_cage_id(CageID id) { SettingsSaves::set_CAGENAME(EnumUtil::ToString(id)); }

namespace {
// The hub's one record, made on first use and kept for the run.
PP& HubRecord() {
    static PP record;
    return record;
}
}  // namespace

PP* G::pp() {
    // The hub's one record, made on first use and kept for the run. A test may put its own view
    // in PP::current: every record reads the same key store.
    return PP::current ? PP::current : &HubRecord();
}

engine::Camera* G::ui_cam() { return UIManager::V ? UIManager::V->m_camera.get() : nullptr; }

PlayMode G::play_mode() { return SettingsSaves::PLAYMODE(); }

void G::set_play_mode(PlayMode m) { SettingsSaves::set_PLAYMODE(m); }

void G::ResetHub() {
    // The hub is assigned in place, not replaced: the reference members of G, such as sig_destroy,
    // are bound to its fields and must stay valid across a reset.
    hub = GHub{};
    // Handles, the material dictionaries (no equality, so outside the compared values) and the
    // private lookup caches start empty: each is cleared by its own line.
    static_obj = {};
    mono = {};
    main_cam = {};
    main_cam_root = {};
    event_cam = {};
    cmdevent_cam = {};
    birthevent_cam = {};
    stage_root = {};
    cage_obj = {};
    main_animal = {};
    event_animal = {};
    child_animal = {};
    child_event_animal = {};
    baby_animal = {};
    baby_event_animal = {};
    spouse_animal = {};
    guest_animal = {};
    material_texs = {};
    m_exttexpath_dic = {};
    s_main_animal_renders = {};
    s_child_animal_renders = {};
    s_baby_animal_renders = {};
    for (auto& r : s_main_animal_col_head) r = {};
    s_admobc = {};
    s_admobi = {};
    s_current_ui = {};
    s_widthRev = {};
    HubRecord() = PP{};
    // Clearing the override makes pp() return the hub's own record again.
    PP::current = nullptr;
    // These records are overwritten in place, so references obtained earlier from gp(), sp() and
    // mission() still refer to the live objects, now with fresh values.
    gp() = GP{};
    sp() = SP{};
    mission() = Mission{};
}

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

// The hub's record of the hamster being raised.
const PP& Record() { return *G::pp(); }

}  // namespace

HAMSTERTYPE G::hamster_type() { return Record().ham_type(); }

// The setter writes the setting directly, while the getter reads through the record. The two agree
// because records read the same key store; the same holds for the sex below.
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
    // An empty id clears only the current login. After "abc" and then an empty id, PETHOTELLOGIN
    // is empty while PETHOTELLOGINSAVED still holds "abc".
    if (!id.empty()) prefs.SetString("PETHOTELLOGINSAVED", id);
}

int G::m_pet_in_hotel_sp() { return engine::Engine::Current().prefs().GetInt("PETINHOTELSP", 0); }

void G::set_m_pet_in_hotel_sp(int v) { engine::Engine::Current().prefs().SetInt("PETINHOTELSP", v); }

GAD::ITID G::cage_item_id() {
    const int cage = static_cast<int>(cage_id());
    if (cage < 0 || cage > 2) return GAD::ITID::none;
    // The addition relies on the cage item ids being consecutive and in the order of CageID: cage
    // value 2 gives item_cage_default + 2. A further cage needs both the range check above and the
    // item ids extended.
    return static_cast<GAD::ITID>(static_cast<int>(GAD::ITID::item_cage_default) + cage);
}

GAD::ITID G::hamster_item_id() { return hamster_item_id(hamster_type()); }

GAD::ITID G::hamster_item_id(HAMSTERTYPE t) {
    using I = GAD::ITID;
    // Indexed by the numeric value of HAMSTERTYPE, so the order must follow that enum. The none at
    // index 8 holds a place between the item_hamster and item_djan groups; removing it would shift
    // every later breed by one.
    static const I items[] = {
        I::item_hamster_golden,   I::item_hamster_panda,  I::item_hamster_albino,   I::item_hamster_kinkuma,
        I::item_hamster_ambrows,  I::item_hamster_mink,   I::item_hamster_tricolor, I::item_hamster_banded,
        I::none,                  I::item_djan_normal,    I::item_djan_white,       I::item_djan_blue,
        I::item_djan_yellow,      I::item_djan_coffee,    I::item_djan_creamy,      I::item_djan_choco,
        I::item_djan_chara,
    };
    const int i = static_cast<int>(t);
    // The negative test comes first because a negative value cast to size_t would become a huge
    // number. With 17 entries, the valid indexes are 0 to 16.
    if (i < 0 || static_cast<size_t>(i) >= std::size(items)) return I::none;
    return items[i];
}

std::string G::hamster_type_str() { return HAMSTERTYPE_DATA::GET_LOCALIZED_NAME(hamster_type()); }

// The comparison is strict: at the exact moment of the limit the ad-free period still counts as
// running.
bool G::bAdvertisementLimitExpired() { return GameTime::now() > SettingsSaves::ADVERTIZEMENTLIMIT(); }

bool G::makesure_hamtype_skin(HAMSTERTYPE type, const std::string& skin, HAMSTERTYPE& outType, std::string& outSkin) {
    // The outputs are filled before the check, so a caller can use them whatever the result; when
    // the types agree they are simply the input pair.
    outType = type;
    outSkin = skin;
    const AnimalType raised = Record().animal_type();
    if (HamsterTypeUtil::GetAnimalType(type, skin) == raised) return false;
    // With a HAMSTER being raised, a pair of the other type becomes GOLDEN without a skin. Any
    // raised type other than HAMSTER falls back to DJAN_NORMAL.
    outType = raised == AnimalType::HAMSTER ? HAMSTERTYPE::GOLDEN : HAMSTERTYPE::DJAN_NORMAL;
    outSkin.clear();
    return true;
}

bool G::IsSI_event(const std::string& name) { return LogicUtil::IsSI_event(name); }

std::string G::Make_spouse_record_info() {
    // An absent skin or name is written as empty text, so the record text does not distinguish
    // absent from empty.
    return LogicUtil::Make_spose_info(spouse_type, spouse_sex, spouse_date, spouse_skin.value_or(""),
                                      spouse_name.value_or(""));
}

bool G::Parse_spouse_record_info(const std::string& text, HAMSTERTYPE& type, Sex& sex, DateTime& date,
                                 std::string& skin, std::string& name) {
    return LogicUtil::Parse_spouse_info(text, type, sex, date, skin, name);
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
    // The line is sent before the log is switched off, the reverse of the branch above, so that a
    // log still enabled can record the change.
    log.Info("vvv=Disabled Log");
    log.SetEnabled(false);
}

void G::LogEnc(const std::string& s) {
    std::string scrambled;
    try {
        const auto pwd = SettingIni::get(kDebugIni, "log_scramble_password");
        scrambled = EncriptSimpleUtil::Encript(s, pwd.value_or("")).value_or("");
    } catch (...) {
        scrambled = "??";
    }
    try {
        if (engine::Engine::HasCurrent()) engine::Engine::Current().log().Info("vvv=" + scrambled + "=vvv");
    } catch (...) {
        // A failing log subscriber must not break the caller.
    }
}

// Message line forwards.

bool G::msg_onoff() { return MessageControl::V && MessageControl::V->GetEnable(); }

void G::set_msg_onoff(bool b) {
    // The live line is looked up on each call, here and in the forwards below. A request made
    // while there is none is dropped, not queued for a later one.
    if (MessageControl::V) MessageControl::V->SetEnable(b);
}

void G::msg_reset() {
    if (MessageControl::V) MessageControl::V->reset_pri();
}

void G::msg_set(MsgCheckTiming tm) {
    if (MessageControl::V) MessageControl::V->SetMsg(tm);
}

void G::msg_gamestart() {
    if (MessageControl::V) MessageControl::V->GameStart();
}

// This tests for difference, not for a later date, so a packaged date that moves backwards also
// asks for confirmation.
bool G::EULA_TOS_NEED_CONFIRM() { return SettingsSaves::EULA_TOS_DATE() != SettingIni::eula_tos_date_get(); }

// Scene objects.

float G::WidthRev() {
    // A screen 1500 pixels wide gives 1500 / 750 = 2.0. The ratio is then kept until ResetHub, so
    // a later change of screen width has no effect on it.
    if (!s_widthRev) s_widthRev = static_cast<float>(engine::Screen::width()) / BaseScreenWidth;
    return *s_widthRev;
}

// The flag alone decides here, so the result is null when it is set and no child model exists.
// Position queries use the checked form below, which also requires the baby to be in its child
// form.
engine::Node* G::moveCmdTarget_animal() { return bMoveCmdTargetChild ? child_animal.get() : main_animal.get(); }

bool G::bMoveCmdTargetChild_checked() { return bMoveCmdTargetChild && Record().cur_koham_form() == KohamForm::child; }

namespace {

AnimalUnit* UnitOf(engine::Node* model) { return model ? model->GetComponent<AnimalUnit>() : nullptr; }

engine::Vec3 AllCtrPosOf(engine::Node* model) {
    const AnimalUnit* unit = UnitOf(model);
    return unit ? unit->m_allctr_pos : engine::Vec3(0.0f);
}

engine::Node* FindUnder(engine::Node* model, const std::string& name) {
    // A null model ends the search here. Versioninfo and AdMobObject pass a null parent on purpose
    // to search without a model, so forwarding an absent one could find a node that does not
    // belong to it.
    return model ? HierarchyUtility::FindGameObject(model, name) : nullptr;
}

engine::SkinnedMeshRenderer* BodyRendererOf(engine::Node* model) {
    const AnimalUnit* unit = UnitOf(model);
    return unit ? unit->m_body_render.get() : nullptr;
}

void SetLateUpdate(engine::Node* model, std::function<void()> act) {
    // Without a unit the function is discarded, not kept for a model built later; callers must set
    // it again once the model exists.
    if (AnimalUnit* unit = UnitOf(model)) unit->m_lateUpdate = std::move(act);
}

}  // namespace

AnimalUnit* G::main_animal_unit() { return UnitOf(main_animal.get()); }
AnimalUnit* G::child_animal_unit() { return UnitOf(child_animal.get()); }
AnimalUnit* G::event_animal_unit() { return UnitOf(event_animal.get()); }

engine::Vec3 G::main_animal_allctr_pos() { return AllCtrPosOf(main_animal.get()); }
engine::Vec3 G::child_animal_allctr_pos() { return AllCtrPosOf(child_animal.get()); }

engine::Vec3 G::target_animal_allctr_pos() {
    return bMoveCmdTargetChild_checked() ? child_animal_allctr_pos() : main_animal_allctr_pos();
}

engine::Node* G::main_animal_objctr() { return FindUnder(main_animal.get(), "object_Ctrl"); }
engine::Node* G::event_animal_objctr() { return FindUnder(event_animal.get(), "object_Ctrl"); }

engine::Node* G::main_animal_col_head(int n) {
    // Marker numbers start at 1 and array slots at 0: n = 1 uses slot 0 and the name "col_head1".
    // The range check protects the array access.
    if (n < 1 || n > 3) return nullptr;
    engine::Ref<engine::Node>& cached = s_main_animal_col_head[n - 1];
    // A search that finds nothing leaves the slot empty, so it is repeated on the next call.
    if (!cached) cached = FindUnder(main_animal.get(), "col_head" + std::to_string(n));
    return cached.get();
}

engine::SkinnedMeshRenderer* G::main_animal_renderer() { return BodyRendererOf(main_animal.get()); }
engine::SkinnedMeshRenderer* G::event_animal_renderer() { return BodyRendererOf(event_animal.get()); }

float G::main_animal_y() { return main_animal ? main_animal->eulerAngles().y : 0.0f; }

void G::set_main_animal_y(float y) {
    engine::Node* model = main_animal.get();
    if (!model) return;
    // The current angles are read first and only y is replaced, because SetRotation takes the
    // complete rotation.
    engine::Vec3 e = model->eulerAngles();
    e.y = y;
    model->SetRotation(engine::EulerToQuat(e));
}

void G::main_lateupdate_act(std::function<void()> act) { SetLateUpdate(main_animal.get(), std::move(act)); }
void G::event_lateupdate_act(std::function<void()> act) { SetLateUpdate(event_animal.get(), std::move(act)); }

std::vector<engine::Ref<engine::Renderer>>& G::Renders(RenderCache& cache, engine::Node* model) {
    // A cache of another model (the stage rebuilt the hamster) or of destroyed renderers is stale.
    const bool stale = cache.source.get() != model || cache.renders.empty() || !cache.renders.front();
    if (stale) {
        cache.source = model;
        cache.renders.clear();
        if (model)
            HierarchyUtility::TraverseComponent<engine::Renderer>(
                model, [&](engine::Renderer* r) { cache.renders.emplace_back(r); });
    }
    return cache.renders;
}

bool G::RendersOn(RenderCache& cache, engine::Node* model) {
    const auto& renders = Renders(cache, model);
    // The first renderer speaks for the whole model, since SetRendersOn gives all of them the same
    // state.
    return !renders.empty() && renders.front() && renders.front()->enabled();
}

void G::SetRendersOn(RenderCache& cache, engine::Node* model, bool on) {
    for (const auto& r : Renders(cache, model))
        if (r) r->SetEnabled(on);
}

bool G::main_animal_renders_onoff() { return RendersOn(s_main_animal_renders, main_animal.get()); }
void G::set_main_animal_renders_onoff(bool on) { SetRendersOn(s_main_animal_renders, main_animal.get(), on); }
bool G::child_animal_renders_onoff() { return RendersOn(s_child_animal_renders, child_animal.get()); }
void G::set_child_animal_renders_onoff(bool on) { SetRendersOn(s_child_animal_renders, child_animal.get(), on); }
bool G::baby_animal_renders_onoff() { return RendersOn(s_baby_animal_renders, baby_animal.get()); }
void G::set_baby_animal_renders_onoff(bool on) { SetRendersOn(s_baby_animal_renders, baby_animal.get(), on); }

engine::Node* G::cage_wheel_axis_obj() {
    engine::Node* wheel = FindUnder(cage_obj.get(), "obj_wheel");
    // The axle is searched under the wheel, not the whole cage. For cage a the name is "wheel_a1";
    // a missing wheel passes through FindUnder as null.
    return FindUnder(wheel, "wheel_" + EnumUtil::ToString(cage_id()) + "1");
}

engine::Node* G::Versioninfo() {
    return engine::Engine::HasCurrent() ? HierarchyUtility::FindGameObject(nullptr, "VersionInfo") : nullptr;
}

namespace {

engine::Node* AdMobObject() {
    return engine::Engine::HasCurrent() ? HierarchyUtility::FindGameObject(nullptr, "AdMobInitializer") : nullptr;
}

}  // namespace

AdMobControl* G::admobc() {
    // Only a live component ends the lookup. While the node or component is missing, every call
    // searches again, so one that appears later is picked up.
    if (!s_admobc)
        if (engine::Node* n = AdMobObject()) s_admobc = n->GetComponent<AdMobControl>();
    return s_admobc.get();
}

AdMobInitializer* G::admobi() {
    if (!s_admobi)
        if (engine::Node* n = AdMobObject()) s_admobi = n->GetComponent<AdMobInitializer>();
    return s_admobi.get();
}

const GuiSkin& G::gui_skin() {
    // Built once per process and not rebuilt by ResetHub: the font size and bar widths stay as
    // computed on the first call, so the screen size must be settled by then. At a width ratio of
    // 2.0 the bars are 100 wide.
    static const GuiSkin skin = [] {
        GuiSkin s;
        const int font = static_cast<int>(ScreenDef::GetRealSize(32.0f));
        for (GuiStyle* style : {&s.label, &s.button, &s.box, &s.textField}) style->fontSize = font;
        s.box.normalTextColor = engine::Vec4(1.0f);
        s.verticalScrollbar.fixedWidth = WidthRev() * 50.0f;
        s.verticalScrollbarThumb.fixedWidth = WidthRev() * 50.0f;
        return s;
    }();
    return skin;
}

bool G::DBG_isMenu() {
    if (!engine::Engine::HasCurrent()) return false;
    // The scene's name is the last part of its path.
    const std::string& path = engine::Engine::Current().scenes().activeScene();
    const size_t slash = path.find_last_of('/');
    // A path such as "Scenes/DbgMenu" gives "DbgMenu", and a path without a slash is used whole.
    // Lowercasing makes the comparison ignore case.
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return StringUtil::ToLower(name) == "dbgmenu";
}

bool G::DBG_isButtonEnabled() {
    if (LogGUI::V && (LogGUI::V->m_bEnabledLowButtons || LogGUI::V->m_show)) return true;
    return DBG_isMenu();
}

bool G::DBG_isDisplayParamMenu() { return DebugParameter::V && DebugParameter::V->m_displaying; }

bool G::need_updateshow() {
    // The cast gives null both when no manager is registered under the name and when it is of
    // another type, so either case answers false.
    const auto* flow = dynamic_cast<const UIMainControl*>(MainEventMachine::GetStateManager("UIMainControl"));
    return flow && flow->updateshow_need_fetch();
}

engine::Animation* G::main_sa() {
    // Searched on each call without a cache, so a rebuilt model needs no invalidation; code that
    // needs the player every frame can hold the result while the model lives.
    engine::Node* model = main_animal.get();
    return model ? model->GetComponentInChildren<engine::Animation>(true) : nullptr;
}

engine::Animation* G::child_sa() {
    engine::Node* model = child_animal.get();
    return model ? model->GetComponentInChildren<engine::Animation>(true) : nullptr;
}
