// The main flow's helpers: the version check, the extra textures, safe area, panels, fonts and
// log mode, the screen-creation chain and the screen accessors, and the update notice. The states
// are in the phase files named in the index at the top of UIMainControl.h.
#include "session/UIMainControl.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "data/SettingIni.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/assets/TextAsset.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "family/UICafeControl.h"
#include "framework/FlagRaiser.h"
#include "framework/Debug.h"
#include "framework/MainEventMachine.h"
#include "framework/SafeAreaAdjuster.h"
#include "framework/UI2BtnwinControl.h"
#include "framework/UIAgreementControl.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UILevelWinControl.h"
#include "framework/UIMsgwinControl.h"
#include "framework/UIOnesanControl.h"
#include "framework/UISpace.h"
#include "framework/UIUtil.h"
#include "framework/UIWarnwinControl.h"
#include "model/G.h"
#include "model/PP.h"
#include "model/SettingsSaves.h"
#include "screens/UIAlbumControl.h"
#include "screens/UICameraControl.h"
#include "screens/UIChildDaysWinControl.h"
#include "screens/UIEndingControl.h"
#include "screens/UIFriendlistControl.h"
#include "screens/UIMissionControl.h"
#include "screens/UIOptionControl.h"
#include "screens/UIReportControl.h"
#include "screens/UISelectHamControl.h"
#include "screens/UISpecialControl.h"
#include "screens/UISubcageControl.h"
#include "screens/UITimeLeftControl.h"
#include "services/UIAdwinControl.h"
#include "session/UIHomeControl.h"
#include "session/UIHomeUpdateControl.h"
#include "session/UINewArrivalControl.h"
#include "session/UITitle2Control.h"
#include "session/UIUpdateShowControl.h"
#include "shop/UIFoodControl.h"
#include "shop/UIShopControl.h"
#include "stage/ABControl.h"
#include "stage/NetAppUtil.h"
#include "tutorial/UITutoControl.h"
#include "tutorial/UITutoImgControl.h"
#include "tutorial/UITutoWinControl.h"
#include "util/EmailUtil.h"
#include "util/HierarchyUtility.h"
#include "util/IniUtil.h"
#include "util/ParseUtil.h"
#include "util/WebRequestUtil.h"

HAM_REGISTER_MACHINE(UIMainControl);

namespace {

// Null while no engine exists, so whoever logs through this must test the result.
engine::Log* EngineLog() { return engine::Engine::HasCurrent() ? &engine::Engine::Current().log() : nullptr; }

// The machine registered under className, as a T. A machine of another type comes out as null, so
// the result has to be tested before use.
template <class T>
T* Screen(const char* className) {
    return dynamic_cast<T*>(MainEventMachine::GetStateManager(className));
}

// A number of the version text, or none when the key is missing or not a number.
std::optional<double> NumberOf(const std::optional<IniTable>& table, const char* key) {
    const auto v = IniUtil::GetValueFromHashtable(key, table);
    if (!v) return std::nullopt;
    // NaN serves as the mark for text that is not a number. Infinity is refused as well, so
    // callers can cast the result or supply their own default with value_or.
    const double d = ParseUtil::ParseDouble(*v, std::nan(""));
    if (std::isnan(d) || std::isinf(d)) return std::nullopt;
    return d;
}

engine::Routine ExtraTexListRoutine(std::function<void()> listed) {
    // The callback and this routine share both values, so the callback can still write to them if
    // the routine has gone by then. The text stays empty when there is no loader or the loaded
    // object is not a text asset.
    auto done = std::make_shared<bool>(false);
    auto text = std::make_shared<std::string>();
    if (ABControl* ab = ABControl::V) {
        ab->m_filepath = UIMainControl::EXTRA_TEX_LIST;
        ab->m_bRemote = false;
        // The loader queues requests: its results are read inside the callback.
        ab->set_m_reqcb([done, text] {
            // The loader is looked up again because the one that took the request may no longer be
            // there when the callback runs.
            if (ABControl* loader = ABControl::V)
                if (auto* asset = dynamic_cast<engine::TextAsset*>(loader->m_retobj.get())) *text = asset->text();
            *done = true;
        });
        while (!*done) co_await engine::NextFrame{};
    }
    // An empty text is only warned about. The dictionary is still replaced and the listed callback
    // still runs, so the main flow goes on without extra textures.
    if (text->empty() && EngineLog()) EngineLog()->Warning(std::string("No extra-texture list in ") + UIMainControl::EXTRA_TEX_LIST);
    G::m_exttexpath_dic = ABControl::ReadExtraTexList(*text);
    listed();
}

// Gives a fresh SafeAreaAdjuster two frames on an active node, then hides the node again. An
// adjuster left from an earlier run is removed first, so a repeated call starts with a new one.
engine::Routine SafeAreaRoutine(std::function<void()> fitted) {
    engine::Node* root = G::static_obj.get();
    engine::Node* adjuster = root ? HierarchyUtility::FindGameObject(root, "ui_adjuster") : nullptr;
    engine::Node* target = adjuster ? HierarchyUtility::FindGameObject(adjuster, "safeareaadjuster_obj") : nullptr;
    if (!target) {
        // The flow must not stop on missing scene data: report it and go on unfitted.
        Debug::LogError("Scene data missing: ui_adjuster/safeareaadjuster_obj");
    } else {
        adjuster->SetActive(true);
        if (auto* old = target->GetComponent<SafeAreaAdjuster>()) engine::Component::Destroy(old);
        target->AddComponent<SafeAreaAdjuster>();
        co_await engine::NextFrame{};
        co_await engine::NextFrame{};
        adjuster->SetActive(false);
    }
    // Reached on both paths, so the flag that adjuster_start lowered rises even when the scene
    // data is missing.
    fitted();
}

} // namespace

// ==== Construction, names and helpers ====

UIMainControl::UIMainControl() = default;

void UIMainControl::LogLine(const std::string& s) {
    if (engine::Log* log = EngineLog()) log->Info(s);
}

std::string UIMainControl::UI_TUTOIMG_CONTROL() { return UITutoImgControl::ClassName; }
std::string UIMainControl::UI_SELHAM_CONTROL() { return UISelectHamControl::ClassName; }
std::string UIMainControl::UI_MISSION_CONTROL() { return UIMissionControl::ClassName; }
std::string UIMainControl::UI_CHILDDAYS_CONTROL() { return UIChildDaysWinControl::ClassName; }
std::string UIMainControl::UI_CAFE_CONTROL() { return UICafeControl::ClassName; }
std::string UIMainControl::UI_TUTOWIN_CONTROL() { return UITutoWinControl::ClassName; }
std::string UIMainControl::UI_ONESAN_CONTROL() { return UIOnesanControl::ClassName; }
std::string UIMainControl::UI_AGREEMENT_CONTROL() { return UIAgreementControl::ClassName; }

// The value lives in G and not in this object, so it outlasts the main flow and is shared with the
// other users of G.
bool UIMainControl::m_ai_ok() const { return G::b_ai_ok; }
void UIMainControl::set_m_ai_ok(bool b) { G::b_ai_ok = b; }

bool UIMainControl::cpm(PlayMode mode) const { return G::play_mode() == mode; }

// Steps the main flow out of its regular turn, found by its registered name. A screen that has
// just handed over its input can use this so that the flow reacts in the same frame.
void UIMainControl::ForceUpdate() {
    if (StateManager* sm = MainEventMachine::GetStateManager("UIMainControl")) sm->update();
}

// ==== Version check ====

std::string UIMainControl::VersionFileName() {
    // The three numbers are joined without separators: 1, 2 and 3 give "version123.txt".
    return "version" + std::to_string(SettingIni::build_get_int("ver", "majorver")) +
           std::to_string(SettingIni::build_get_int("ver", "minorver")) +
           std::to_string(SettingIni::build_get_int("ver", "patchver")) + ".txt";
}

void UIMainControl::check_update_start() {
    // Forgotten first, so a check that is refused or brings no text leaves the version unknown,
    // and check_update_needs then answers false. Without a server the answer is there on return;
    // with one it arrives later through ApplyVersionText.
    m_latest_version.reset();
    const std::string server = NetAppUtil::server();
    const std::string path = std::string(VERINFO_PATH) + VersionFileName();
    // The download can end after this object has gone. The reference then gives null and the text
    // is dropped.
    engine::Ref<UIMainControl> self(this);
    if (server.empty()) {
        // No content server: the packaged text answers, without a network.
        const auto text = engine::Engine::Current().resources().LoadText(path.substr(1));
        if (text) ApplyVersionText(*text);
        return;
    }
    const std::string url = server + path;
    // Plain http is taken only from this machine (the same rule as for redirects): nothing
    // vouches for the text otherwise.
    if (!WebRequestUtil::MayFollow(url)) {
        if (engine::Log* log = EngineLog()) log->Warning("Version check refused: not https: " + url);
        return;
    }
    // G::mono carries the download, so without it no request is made and the version stays
    // unknown.
    if (!G::mono) return;
    WebRequestUtil::GetTextFile(
        url,
        [self](const std::string& text) {
            if (UIMainControl* m = self.get()) m->ApplyVersionText(text);
        },
        G::mono.get());
}

// Takes over the settings that come with the version text. Every value is written on each call, so
// a key that is missing now does not keep its value from an earlier text: the debug flag and the
// pet hotel go off, mailblink_overwrite becomes 0 and reward_valid_time 30.
void UIMainControl::ApplyVersionText(const std::string& text) {
    const auto table = IniUtil::TryCreateHashtable(text);
    m_latest_version = IniUtil::GetValueFromHashtable("and_ver", table);
    G::bSTOP_SELL = false;
    const auto dbg = NumberOf(table, "and_debug");
    // The fraction is cut before the comparison, so "1" and "1.9" switch debugging on, while
    // "0.9", "2" or a missing key switch it off.
    G::bDbg = dbg && std::trunc(*dbg) == 1.0;
    G::force_log();
    G::mailblink_overwrite = static_cast<float>(NumberOf(table, "mailblink_overwrite").value_or(0.0));
    G::reward_valid_time = static_cast<float>(NumberOf(table, "reward_valid_time").value_or(30.0));
    // Compared as text and not as a number, so "1" switches it on but "1.0" does not.
    G::pethotel_enabled = IniUtil::GetValueFromHashtable("pethotel", table) == std::optional<std::string>("1");
    SettingsSaves::set_EXTRA_CAGE_NAME(IniUtil::GetValueFromHashtable("sp_cage", table));
}

bool UIMainControl::check_update_needs() {
    LogLine("vvv=m_latest_version = " + m_latest_version.value_or(""));
    LogLine("vvv=G.releaseVersion = " + G::releaseVersion.value_or(""));
    // Any difference counts, not only a higher number: a published "1.2" against an installed
    // "1.3" also asks for the update. An unknown or empty published version never does.
    return m_latest_version && !m_latest_version->empty() && *m_latest_version != G::releaseVersion.value_or("");
}

void UIMainControl::check_update_gostore() {
    // Without a store page in the settings, or without an opener installed, the call does nothing.
    const auto page = SettingIni::get(STORE_SETTING_FILE, "store_page");
    if (page && EmailUtil::UrlOpener) EmailUtil::UrlOpener(*page);
}

// ==== Extra textures, safe area, panels, fonts, log mode ====

void UIMainControl::getextexlist_start() {
    // The flag goes down before the work starts, and RaiseFlag makes the callback that raises it
    // at the end; a waiting state only has to watch the flag. Without G::mono no routine can run,
    // so an empty list is set and the flag raised at once, or the wait would not end.
    m_getextexlist_done = false;
    if (!G::mono) {
        G::m_exttexpath_dic = Dictionary<std::string, std::string>{};
        m_getextexlist_done = true;
        return;
    }
    G::mono->StartRoutine(ExtraTexListRoutine(RaiseFlag(this, &UIMainControl::m_getextexlist_done)));
}

void UIMainControl::adjuster_start() {
    // The same pattern as getextexlist_start: without G::mono the fitting is skipped and counts as
    // done.
    m_adjuster_done = false;
    if (!G::mono) {
        m_adjuster_done = true;
        return;
    }
    G::mono->StartRoutine(SafeAreaRoutine(RaiseFlag(this, &UIMainControl::m_adjuster_done)));
}

void UIMainControl::panel_init() {
    for (const auto& ref : panel_list) {
        engine::Node* p = ref.get();
        auto* rt = p ? p->GetComponent<engine::RectTransform>() : nullptr;
        if (!rt) continue;
        // With both offsets at zero the panel's edges lie exactly on its anchors, whatever offsets
        // it was saved with.
        rt->SetOffsetMin(engine::Vec2(0.0f));
        rt->SetOffsetMax(engine::Vec2(0.0f));
    }
}

void UIMainControl::panel_hideAll() {
    for (const auto& ref : panel_list)
        if (engine::Node* p = ref.get()) p->SetActive(false);
}

engine::Canvas* UIMainControl::find_canvas() {
    engine::Node* space = G::static_obj ? HierarchyUtility::FindGameObject(G::static_obj.get(), "ui_space") : nullptr;
    // UISpace::V is asked only when no "ui_space" node is found. A node found without the
    // component gives no canvas, and m_canvas is then emptied, so no canvas of an earlier call is
    // left in it.
    auto* ui = space ? space->GetComponent<UISpace>() : UISpace::V;
    m_canvas = ui ? ui->m_canvas : engine::Ref<engine::Canvas>();
    return m_canvas.get();
}

void UIMainControl::text_init_localize() {
    engine::Canvas* canvas = find_canvas();
    if (canvas) {
        const bool system = G::fonttype() != FontType::Default;
        HierarchyUtility::TraverseComponent<engine::Text>(canvas->node(), [system](engine::Text* t) {
            if (t->node()->tag() == "NoFontChange") return;
            t->font = system ? "Arial.ttf" : "fonts/FOT-MODEMINASTD-B";
            // The spacing moves relative to its present value, so this must run once per change of
            // font and not once per frame. A text at 1.0 goes to 1.4 with the system font and back
            // to 1.0 with the default one.
            t->lineSpacing += system ? 0.4f : -0.4f;
        });
    }
    // Cleared even when there was no canvas, so the request counts as handled either way.
    G::sig_fontchange = false;
}

void UIMainControl::force_log() {
    const auto code = SettingIni::get(G::kDebugIni, "log_access_code");
    // The log is switched on only when the name in G::pp() equals the configured code. A missing
    // or empty code is turned away first; otherwise an empty name would match an empty code.
    if (!code || code->empty() || G::pp()->name() != *code) return;
    if (engine::Log* log = EngineLog()) {
        // Switched on before the line below is written, so that the line itself can appear in the
        // log.
        log->SetEnabled(true);
        log->Info("vvv=Enabled Log");
    }
}

// ==== Screens ====

void UIMainControl::CreateScreen(const char* className, bool UIMainControl::*flag) {
    // Lowered before the creation begins, because the new screen raises it through the callback.
    // When Create gives no host, nothing raises the flag, and the CreationStep that watches it
    // stays where it is.
    this->*flag = false;
    if (UICmnEventMachine* host = UIUtil::Create(className, RaiseFlag(this, flag))) host->Kick();
}

// Each row of the creation chain becomes one start function here. A row with start f, class name C
// and flag b gives f() { CreateScreen(C, &UIMainControl::b); }. The other columns are not used in
// this expansion.
#define UIMAINCONTROL_CREATE_START(state, start, done, cls, flag, next) \
    void UIMainControl::start() { CreateScreen(cls, &UIMainControl::flag); }
UIMAINCONTROL_CREATION_CHAIN(UIMAINCONTROL_CREATE_START)
#undef UIMAINCONTROL_CREATE_START

void UIMainControl::CreationStep(bool bFirst, void (UIMainControl::*start)(), bool UIMainControl::*flag,
                                 const State& next) {
    // The creation starts only on the state's first step; later steps just test the flag. The test
    // also runs on the first step, so a screen that reports at once lets the chain move on in the
    // same call.
    if (bFirst) (this->*start)();
    if (!(this->*flag)) return;  // nothing to do yet
    GoNow(next);
}

// The second use of the same rows: each becomes a state that calls its row's start function, waits
// for its flag and goes to its next state. The order of creation therefore follows the next column
// and not the order of the rows.
#define UIMAINCONTROL_CREATE_STEP(state, start, done, cls, flag, next) \
    void UIMainControl::state(bool bFirst) { CreationStep(bFirst, &UIMainControl::start, &UIMainControl::flag, ST(next)); }
UIMAINCONTROL_CREATION_CHAIN(UIMAINCONTROL_CREATE_STEP)
#undef UIMAINCONTROL_CREATE_STEP

void UIMainControl::S_CREATE_BACKUP(bool) { GoNow(ST(S_CREATE_TUTOWIN)); }

void UIMainControl::uitimeleft_open() {
    // Opening a window means putting a callback into its m_kickcb, which the window calls when it
    // answers the kick. The flag is lowered first, so an answer to an earlier opening cannot pass
    // for this one. Without the window it stays false.
    m_bOpenUITimeleftDone = false;
    if (auto* w = m_uitimeleftsm()) w->m_kickcb = RaiseFlag(this, &UIMainControl::m_bOpenUITimeleftDone);
}

void UIMainControl::uichilddays_open() {
    m_bOpenUIChilddaysDone = false;
    if (auto* w = m_uichilddyassm())
        w->m_kickcb = RaiseFlag(this, &UIMainControl::m_bOpenUIChilddaysDone);
}

void UIMainControl::uiagr_show_start() {
    m_bShowUIAgreementDone = false;
    auto* w = m_agrsm();
    // A missing agreement screen is logged and leaves the flag false, so the agreement never
    // counts as shown when it was not.
    if (!w) {
        Debug::LogError("UIAgreementControl not found");
        return;
    }
    w->m_kickcb = RaiseFlag(this, &UIMainControl::m_bShowUIAgreementDone);
}

// The accessors search by class name on each call and keep no pointer, so they cannot hand out a
// screen that has since been replaced. The result can be null, for instance before the creation
// chain has reached that screen.
UITitle2Control* UIMainControl::m_uititle2sm() const { return Screen<UITitle2Control>(UI_TITLE2_CONTROL); }
UIOptionControl* UIMainControl::m_uioptionsm() const { return Screen<UIOptionControl>(UI_OPTION_CONTROL); }
UIHomeControl* UIMainControl::m_uihomesm() const { return Screen<UIHomeControl>(UI_HOME_CONTROL); }
UIShopControl* UIMainControl::m_uishopsm() const { return Screen<UIShopControl>(UI_SHOP_CONTROL); }
UIFoodControl* UIMainControl::m_uifoodsm() const { return Screen<UIFoodControl>(UI_FOOD_CONTROL); }
UISpecialControl* UIMainControl::m_uispecialsm() const { return Screen<UISpecialControl>(UI_SPECIAL_CONTROL); }
UIAlbumControl* UIMainControl::m_uialbumsm() const { return Screen<UIAlbumControl>(UI_ALBUM_CONTROL); }
UICameraControl* UIMainControl::m_uicamerasm() const { return Screen<UICameraControl>(UI_CAMERA_CONTROL); }
UIMsgwinControl* UIMainControl::m_uimsgwinsm() const { return Screen<UIMsgwinControl>(UI_MSGWIN_CONTROL); }
UIEndingControl* UIMainControl::m_uiendingsm() const { return Screen<UIEndingControl>(UI_ENDING_CONTROL); }
UITutoControl* UIMainControl::m_uitutosm() const { return Screen<UITutoControl>(UI_TUTO_CONTROL); }
UI2BtnwinControl* UIMainControl::m_ui2btnwinsm() const { return Screen<UI2BtnwinControl>(UI_2BTNWIN_CONTROL); }
UIReportControl* UIMainControl::m_uireposm() const { return Screen<UIReportControl>(UI_REPORT_CONTROL); }
UIAdwinControl* UIMainControl::m_uiadwinsm() const { return Screen<UIAdwinControl>(UI_ADWIN_CONTROL); }
UIWarnwinControl* UIMainControl::m_uiwarnwinsm() const { return Screen<UIWarnwinControl>(UI_WARNWIN_CONTROL); }
UITimeLeftControl* UIMainControl::m_uitimeleftsm() const { return Screen<UITimeLeftControl>(UI_TIMELEFT_CONTROL); }
UIUpdateShowControl* UIMainControl::m_uiupdtshowsm() const {
    return Screen<UIUpdateShowControl>(UI_UPDATESHOW_CONTROL);
}
UINewArrivalControl* UIMainControl::m_uinewarrivalsm() const {
    return Screen<UINewArrivalControl>(UI_NEWARRIVAL_CONTROL);
}
UILevelWinControl* UIMainControl::m_uilevelwinsm() const { return Screen<UILevelWinControl>(UI_LEVELWIN_CONTROL); }
UIFriendlistControl* UIMainControl::m_uifriendlistsm() const {
    return Screen<UIFriendlistControl>(UI_FRIENDLIST_CONTROL);
}
UICafeControl* UIMainControl::m_uicafesm() const { return Screen<UICafeControl>(UICafeControl::ClassName); }
UISubcageControl* UIMainControl::m_uisubcagesm() const { return Screen<UISubcageControl>(UI_SUBCAGE_CONTROL); }
UIMissionControl* UIMainControl::m_uimissionsm() const { return Screen<UIMissionControl>(UIMissionControl::ClassName); }
UIChildDaysWinControl* UIMainControl::m_uichilddyassm() const {
    return Screen<UIChildDaysWinControl>(UIChildDaysWinControl::ClassName);
}
UISelectHamControl* UIMainControl::m_selhamsm() const { return Screen<UISelectHamControl>(UISelectHamControl::ClassName); }
UIAgreementControl* UIMainControl::m_agrsm() const { return Screen<UIAgreementControl>(UIAgreementControl::ClassName); }

// ==== Update notice ====

bool UIMainControl::updateshow_need_fetch() const {
    // Only reads, so it can be asked repeatedly. A first start, with nothing stored, counts as a
    // new version unless the release version is itself empty.
    const std::string stored = engine::Engine::Current().prefs().GetString(updateshow_key, "");
    return stored != G::releaseVersion.value_or("");
}

bool UIMainControl::updateshow_need() {
    // Read before the present version is stored, since the order decides the answer. With "1.0"
    // stored and "1.1" running, this call gives true and the next one false, so the answer must be
    // used or kept. updateshow_need_fetch asks without using it up.
    const bool need = updateshow_need_fetch();
    engine::Engine::Current().prefs().SetString(updateshow_key, G::releaseVersion.value_or(""));
    return need;
}

void UIMainControl::updateshow_start() {
    // Follows the same kick pattern as uitimeleft_open.
    m_updateshow_done = false;
    if (auto* w = m_uiupdtshowsm()) w->m_kickcb = RaiseFlag(this, &UIMainControl::m_updateshow_done);
}

void UIMainControl::updateshow_btn_show() {
    // This only leaves a request. The button's own component picks it up in S_WAIT_MODE and shows
    // the button only if G::updateshow_btn_on is set at that time.
    if (UIHomeUpdateControl* c = UIHomeUpdateControl::V) c->m_reqmode = UIHomeUpdateControl::mode::Show;
}

// Empties the list that panel_init and panel_hideAll walk, so both do nothing until panels are
// listed again.
void UIMainControl::ResetStatics() { panel_list.clear(); }
