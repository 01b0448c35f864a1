#include "session/UIMainControl.h"

#include <cctype>
#include <cmath>
#include <memory>
#include <utility>

#include "behaviour/AnimalEventIniRead.h"
#include "behaviour/Move_CMD.h"
#include "data/SettingIni.h"
#include "data/TID.h"
#include "data/TP.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/assets/PackageFolders.h"
#include "engine/assets/TextAsset.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "family/UIBirthControl.h"
#include "family/UICafeControl.h"
#include "framework/Debug.h"
#include "framework/Fade.h"
#include "framework/MainEventMachine.h"
#include "framework/SafeAreaAdjuster.h"
#include "framework/SoundManager.h"
#include "framework/UI2BtnwinControl.h"
#include "framework/UIAgreementControl.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UILevelWinControl.h"
#include "framework/UIMsgwinControl.h"
#include "framework/UIOnesanControl.h"
#include "framework/UISpace.h"
#include "framework/UIUtil.h"
#include "framework/UIWarnwinControl.h"
#include "stage/Camera2Control.h"
#include "model/G.h"
#include "model/GP.h"
#include "model/LogicCalcControl.h"
#include "model/LogicManpukuParamControl.h"
#include "model/Mission.h"
#include "model/PP.h"
#include "model/PPList.h"
#include "model/PlayerPrefsUtil.h"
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
#include "behaviour/AnimalFrendshipControl.h"
#include "behaviour/FureaiEnterTouchControl.h"
#include "data/AnimalTypeUtil.h"
#include "model/GameTime.h"
#include "stage/SSControl.h"
#include "debug/DebugPrimary.h"
#include "services/AdAIControl.h"
#include "services/AdBannerUtil.h"
#include "services/AdMobInterstitialControl.h"
#include "stage/Stage2MainControl.h"
#include "services/AdMobRewardControl.h"
#include "services/LocalPushApp.h"
#include "services/UIAdwinControl.h"
#include "session/SplashScreenControl.h"
#include "session/TipsControl.h"
#include "session/UIHomeControl.h"
#include "session/UIHomeUpdateControl.h"
#include "session/UINewArrivalControl.h"
#include "session/UITitle2Control.h"
#include "session/UIUpdateShowControl.h"
#include "session/UIZoomButtonOnOff.h"
#include "shop/UIFoodControl.h"
#include "shop/UIShopControl.h"
#include "stage/ABControl.h"
#include "stage/NetAppUtil.h"
#include "stage/PreStageControl.h"
#include "stage/ToiletControl.h"
#include "tutorial/FureaiTutoControl.h"
#include "tutorial/TutoFlowControl.h"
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

engine::Log* EngineLog() { return engine::Engine::HasCurrent() ? &engine::Engine::Current().log() : nullptr; }

void LogLine(const std::string& s) {
    if (engine::Log* log = EngineLog()) log->Info(s);
}

template <class T>
T* Screen(const char* className) {
    return dynamic_cast<T*>(MainEventMachine::GetStateManager(className));
}

// A number of the version text, or none when the key is missing or not a number.
std::optional<double> NumberOf(const std::optional<IniTable>& table, const char* key) {
    const auto v = IniUtil::GetValueFromHashtable(key, table);
    if (!v) return std::nullopt;
    const double d = ParseUtil::ParseDouble(*v, std::nan(""));
    if (std::isnan(d) || std::isinf(d)) return std::nullopt;
    return d;
}

// Plain http is taken only from this machine: nothing vouches for the text otherwise.
bool IsLoopbackHttp(const std::string& url) {
    constexpr std::string_view scheme = "http://";
    if (url.compare(0, scheme.size(), scheme) != 0) return false;
    const std::string rest = url.substr(scheme.size());
    const size_t end = rest.find_first_of("/?#");
    std::string host = rest.substr(0, end);
    if (host.find('@') != std::string::npos) return false;
    if (host.rfind("[::1]", 0) == 0) return true;
    host = host.substr(0, host.find(':'));
    return host == "localhost" || host.rfind("127.", 0) == 0;
}

bool IsHttps(const std::string& url) { return url.compare(0, 8, "https://") == 0; }

engine::Routine ExtraTexListRoutine(engine::Ref<UIMainControl> self) {
    auto done = std::make_shared<bool>(false);
    auto text = std::make_shared<std::string>();
    if (ABControl* ab = ABControl::V) {
        ab->m_filepath = UIMainControl::EXTRA_TEX_LIST;
        ab->m_bRemote = false;
        // The loader queues requests: its results are read inside the callback.
        ab->set_m_reqcb([done, text] {
            if (ABControl* loader = ABControl::V)
                if (auto* asset = dynamic_cast<engine::TextAsset*>(loader->m_retobj.get())) *text = asset->text();
            *done = true;
        });
        while (!*done) co_await engine::NextFrame{};
    }
    if (text->empty() && EngineLog()) EngineLog()->Warning(std::string("No extra-texture list in ") + UIMainControl::EXTRA_TEX_LIST);
    G::m_exttexpath_dic = ABControl::ReadExtraTexList(*text);
    if (UIMainControl* m = self.get()) m->m_getextexlist_done = true;
}

engine::Routine SafeAreaRoutine(engine::Ref<UIMainControl> self) {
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
    if (UIMainControl* m = self.get()) m->m_adjuster_done = true;
}

} // namespace

UIMainControl::UIMainControl() = default;

std::string UIMainControl::UI_TUTOIMG_CONTROL() { return UITutoImgControl::ClassName; }
std::string UIMainControl::UI_SELHAM_CONTROL() { return UISelectHamControl::ClassName; }
std::string UIMainControl::UI_MISSION_CONTROL() { return UIMissionControl::ClassName; }
std::string UIMainControl::UI_CHILDDAYS_CONTROL() { return UIChildDaysWinControl::ClassName; }
std::string UIMainControl::UI_CAFE_CONTROL() { return UICafeControl::ClassName; }
std::string UIMainControl::UI_TUTOWIN_CONTROL() { return UITutoWinControl::ClassName; }
std::string UIMainControl::UI_ONESAN_CONTROL() { return UIOnesanControl::ClassName; }
std::string UIMainControl::UI_AGREEMENT_CONTROL() { return UIAgreementControl::ClassName; }

bool UIMainControl::m_ai_ok() const { return G::b_ai_ok; }
void UIMainControl::set_m_ai_ok(bool b) { G::b_ai_ok = b; }

std::function<void()> UIMainControl::Raise(bool UIMainControl::*flag) {
    engine::Ref<UIMainControl> self(this);
    return [self, flag] {
        if (UIMainControl* m = self.get()) m->*flag = true;
    };
}

void UIMainControl::Go(const State& s, bool sameFrame) {
    if (!HasNextState()) SetNextState(s);
    GoNextState();
    if (sameFrame) NoWait();
}

bool UIMainControl::cpm(PlayMode mode) const { return G::play_mode() == mode; }

void UIMainControl::ForceUpdate() {
    if (StateManager* sm = MainEventMachine::GetStateManager("UIMainControl")) sm->update();
}

// ---------------------------------------------------------------------------------------------
// Version check.

std::string UIMainControl::VersionFileName() {
    return "version" + std::to_string(SettingIni::build_get_int("ver", "majorver")) +
           std::to_string(SettingIni::build_get_int("ver", "minorver")) +
           std::to_string(SettingIni::build_get_int("ver", "patchver")) + ".txt";
}

void UIMainControl::check_update_start() {
    m_latest_version.reset();
    const std::string server = NetAppUtil::server();
    const std::string path = std::string(VERINFO_PATH) + VersionFileName();
    engine::Ref<UIMainControl> self(this);
    if (server.empty()) {
        // No content server: the packaged text answers, without a network.
        const auto text = engine::Engine::Current().resources().LoadText(path.substr(1));
        if (text) ApplyVersionText(*text);
        return;
    }
    const std::string url = server + path;
    if (!IsHttps(url) && !IsLoopbackHttp(url)) {
        if (engine::Log* log = EngineLog()) log->Warning("Version check refused: not https: " + url);
        return;
    }
    if (!G::mono) return;
    WebRequestUtil::GetTextFile(
        url,
        [self](const std::string& text) {
            if (UIMainControl* m = self.get()) m->ApplyVersionText(text);
        },
        G::mono.get());
}

void UIMainControl::ApplyVersionText(const std::string& text) {
    const auto table = IniUtil::TryCreateHashtable(text);
    m_latest_version = IniUtil::GetValueFromHashtable("and_ver", table);
    G::bSTOP_SELL = false;
    const auto dbg = NumberOf(table, "and_debug");
    G::bDbg = dbg && std::trunc(*dbg) == 1.0;
    G::force_log();
    G::mailblink_overwrite = static_cast<float>(NumberOf(table, "mailblink_overwrite").value_or(0.0));
    G::reward_valid_time = static_cast<float>(NumberOf(table, "reward_valid_time").value_or(30.0));
    G::pethotel_enabled = IniUtil::GetValueFromHashtable("pethotel", table) == std::optional<std::string>("1");
    SettingsSaves::set_EXTRA_CAGE_NAME(IniUtil::GetValueFromHashtable("sp_cage", table));
}

bool UIMainControl::check_update_needs() {
    LogLine("vvv=m_latest_version = " + m_latest_version.value_or(""));
    LogLine("vvv=G.releaseVersion = " + G::releaseVersion.value_or(""));
    return m_latest_version && !m_latest_version->empty() && *m_latest_version != G::releaseVersion.value_or("");
}

void UIMainControl::check_update_gostore() {
    const auto page = SettingIni::get(STORE_SETTING_FILE, "store_page");
    if (page && EmailUtil::UrlOpener) EmailUtil::UrlOpener(*page);
}

// ---------------------------------------------------------------------------------------------
// Extra textures, safe area, panels, fonts, log mode.

void UIMainControl::getextexlist_start() {
    m_getextexlist_done = false;
    if (!G::mono) {
        G::m_exttexpath_dic = Dictionary<std::string, std::string>{};
        m_getextexlist_done = true;
        return;
    }
    G::mono->StartRoutine(ExtraTexListRoutine(engine::Ref<UIMainControl>(this)));
}

void UIMainControl::adjuster_start() {
    m_adjuster_done = false;
    if (!G::mono) {
        m_adjuster_done = true;
        return;
    }
    G::mono->StartRoutine(SafeAreaRoutine(engine::Ref<UIMainControl>(this)));
}

void UIMainControl::panel_init() {
    for (const auto& ref : panel_list) {
        engine::Node* p = ref.get();
        auto* rt = p ? p->GetComponent<engine::RectTransform>() : nullptr;
        if (!rt) continue;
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
            t->lineSpacing += system ? 0.4f : -0.4f;
        });
    }
    G::sig_fontchange = false;
}

void UIMainControl::force_log() {
    const auto code = SettingIni::get(G::kDebugIni, "log_access_code");
    if (!code || code->empty() || G::pp()->name() != *code) return;
    if (engine::Log* log = EngineLog()) {
        log->SetEnabled(true);
        log->Info("vvv=Enabled Log");
    }
}

// ---------------------------------------------------------------------------------------------
// Screens.

void UIMainControl::CreateScreen(const char* className, bool UIMainControl::*flag) {
    this->*flag = false;
    if (UICmnEventMachine* host = UIUtil::Create(className, Raise(flag))) host->Kick();
}

#define UIMAINCONTROL_CREATE_START(state, start, done, cls, flag, next) \
    void UIMainControl::start() { CreateScreen(cls, &UIMainControl::flag); }
UIMAINCONTROL_CREATION_CHAIN(UIMAINCONTROL_CREATE_START)
#undef UIMAINCONTROL_CREATE_START

void UIMainControl::CreationStep(bool bFirst, void (UIMainControl::*start)(), bool UIMainControl::*flag,
                                 const State& next) {
    if (bFirst) (this->*start)();
    if (!(this->*flag)) return;  // nothing to do yet
    Go(next, true);
}

#define UIMAINCONTROL_CREATE_STEP(state, start, done, cls, flag, next) \
    void UIMainControl::state(bool bFirst) { CreationStep(bFirst, &UIMainControl::start, &UIMainControl::flag, ST(next)); }
UIMAINCONTROL_CREATION_CHAIN(UIMAINCONTROL_CREATE_STEP)
#undef UIMAINCONTROL_CREATE_STEP

void UIMainControl::S_CREATE_BACKUP(bool) { Go(ST(S_CREATE_TUTOWIN), true); }

void UIMainControl::uitimeleft_open() {
    m_bOpenUITimeleftDone = false;
    if (auto* w = m_uitimeleftsm()) w->m_kickcb = [f = Raise(&UIMainControl::m_bOpenUITimeleftDone)](const std::string&) { f(); };
}

void UIMainControl::uichilddays_open() {
    m_bOpenUIChilddaysDone = false;
    if (auto* w = m_uichilddyassm())
        w->m_kickcb = [f = Raise(&UIMainControl::m_bOpenUIChilddaysDone)](const std::string&) { f(); };
}

void UIMainControl::uiagr_show_start() {
    m_bShowUIAgreementDone = false;
    auto* w = m_agrsm();
    if (!w) {
        Debug::LogError("UIAgreementControl not found");
        return;
    }
    w->m_kickcb = [f = Raise(&UIMainControl::m_bShowUIAgreementDone)](const std::string&) { f(); };
}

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

// ---------------------------------------------------------------------------------------------
// Update notice.

bool UIMainControl::updateshow_need_fetch() const {
    const std::string stored = engine::Engine::Current().prefs().GetString(updateshow_key, "");
    return stored != G::releaseVersion.value_or("");
}

bool UIMainControl::updateshow_need() {
    const bool need = updateshow_need_fetch();
    engine::Engine::Current().prefs().SetString(updateshow_key, G::releaseVersion.value_or(""));
    return need;
}

void UIMainControl::updateshow_start() {
    m_updateshow_done = false;
    if (auto* w = m_uiupdtshowsm()) w->m_kickcb = [f = Raise(&UIMainControl::m_updateshow_done)](const std::string&) { f(); };
}

void UIMainControl::updateshow_btn_show() {
    if (UIHomeUpdateControl* c = UIHomeUpdateControl::V) c->m_reqmode = UIHomeUpdateControl::mode::Show;
}

void UIMainControl::br_Setting(const State& s) {
    if (HasNextState()) return;
    if (G::title_result == std::optional<std::string>("Button_SETTING") ||
        G::title_result == std::optional<std::string>("Button_TitleOption"))
        SetNextState(s);
}

// ---------------------------------------------------------------------------------------------
// States: start-up.

void UIMainControl::S_START(bool) { Go(ST(S_START_CHECK_UPDATE)); }

void UIMainControl::S_START_CHECK_UPDATE(bool) {
    check_update_start();
    Go(ST(S_CHECK_START_PATTERN));
}

void UIMainControl::S_CHECK_START_PATTERN(bool) { Go(cpm(PlayMode::TUTORIAL) ? ST(S_OFF_SPLASH) : ST(S_SET_SOUNDVOLUME1)); }

void UIMainControl::OffSplash() {
    if (SplashScreenControl* s = SplashScreenControl::V) {
        s->m_bOnOff = false;
        s->m_reqcb = [] {};
    }
}

void UIMainControl::S_OFF_SPLASH(bool) {
    // The cover drops a request written before it first waits for one, and would then stay up
    // over the whole run: hold until it is idle (a few frames after it starts).
    if (SplashScreenControl* s = SplashScreenControl::V; s && s->state() != SplashScreenControl::St::S_WAIT_REQ) return;
    OffSplash();
    Go(ST(S_SET_SOUNDVOLUME));
}

void UIMainControl::S_SET_SOUNDVOLUME(bool) {
    SoundManager::SetAppVolume();
    Go(ST(S_Logo));
}

void UIMainControl::S_Logo(bool bFirst) {
    if (bFirst) {
        G::current_ui_clrset(UI_LOGO_CONTROL);
        if (UICmnEventMachine* host = UIUtil::Create(UI_LOGO_CONTROL, nullptr)) host->Kick();
    }
    if (!UIUtil::IsDone(UI_LOGO_CONTROL)) return;  // the logo still shows
    UIUtil::Destroy(UI_LOGO_CONTROL);
    Go(ST(S_CHECKVERSION));
}

void UIMainControl::S_SET_SOUNDVOLUME1(bool) {
    SoundManager::SetAppVolume();
    Go(ST(S_FORCE_LOG));
}

void UIMainControl::S_FORCE_LOG(bool) {
    force_log();
    Go(ST(S_HIDEALL));
}

void UIMainControl::S_HIDEALL(bool) {
    Fade::HideImmediate();
    Go(ST(S_CHECKVERSION));
}

void UIMainControl::S_CHECKVERSION(bool) {
    const auto stored = SettingsSaves::VERSION_SAVE();
    if (!stored || stored != G::buildVersionWithSvnRev) {
        SettingsSaves::set_VERSION_SAVE(G::buildVersionWithSvnRev);
        PlayerPrefsUtil::Save();
        engine::PackageFolders::Default(engine::Engine::Current().dataDir()).ClearDownloadCache();
        LogLine(LOG_CACHE_CLEARED);
    }
    Go(ST(S_LOADCACHE1));
}

void UIMainControl::S_LOADCACHE1(bool bFirst) {
    if (bFirst) {
        m_cacheDone = false;
        m_cacheAsked = false;
    }
    if (!m_cacheAsked) {
        ABControl* ab = ABControl::V;
        if (!ab) return;  // the app scene with the loader has not arrived yet
        ab->m_rqCaheLoadCb = Raise(&UIMainControl::m_cacheDone);
        m_cacheAsked = true;
    }
    if (!m_cacheDone) return;  // the loader has not opened yet
    Go(ST(S_EXTRA_TEX_LIST));
}

void UIMainControl::S_EXTRA_TEX_LIST(bool bFirst) {
    if (bFirst) getextexlist_start();
    if (!m_getextexlist_done) return;
    Go(ST(S_SafeAreaAdjuster));
}

void UIMainControl::S_SafeAreaAdjuster(bool bFirst) {
    if (bFirst) adjuster_start();
    if (!m_adjuster_done) return;
    Go(ST(S_CREATE_UITITLE2));
}

void UIMainControl::S_PANEL_INIT(bool) {
    panel_init();
    Go(ST(S_FONT_INIT));
}

void UIMainControl::S_FONT_INIT(bool) {
    if (G::fonttype() == FontType::System) text_init_localize();
    Go(ST(S_ZOOMONOFFSTART));
}

void UIMainControl::S_ZOOMONOFFSTART(bool) {
    if (UIZoomButtonOnOff* z = UIZoomButtonOnOff::V) z->SetEnabled(true);
    Go(ST(S_CREATE_EVENT));
}

void UIMainControl::S_CREATE_EVENT(bool) {
    std::vector<EventGetTimiingItem> parent, child, family;
    AnimalEventIniRead::ReadListInfoAll(parent, child, family);
    event_dic.clear();
    event_dic[LogicUtil::AlbumType::Parent] = std::move(parent);
    event_dic[LogicUtil::AlbumType::Child] = std::move(child);
    event_dic[LogicUtil::AlbumType::Family] = std::move(family);
    Go(ST(S_OFF_SPLASH1), true);
}

void UIMainControl::S_OFF_SPLASH1(bool) {
    if (SplashScreenControl* s = SplashScreenControl::V; s && s->state() != SplashScreenControl::St::S_WAIT_REQ) return;
    OffSplash();
    Go(ST(S_FIRST_AD_LOAD));
}

void UIMainControl::S_FIRST_AD_LOAD(bool) {
    if (AdMobRewardControl* ad = AdMobRewardControl::V; ad && !ad->REQ_EXIST()) {
        ad->REQ_PRELOAD();
        if (!ad->REQ_EXIST_PRELOAD()) Debug::Log(LOG_AD_PRELOADED);
    }
    Go(ST(S_CHECK_NEWVERSIO));
}

void UIMainControl::S_CHECK_NEWVERSIO(bool) { Go(check_update_needs() ? ST(S_MSG_NEEDUPDATE) : ST(S_CHECK_TUTO2)); }

void UIMainControl::S_MSG_NEEDUPDATE(bool bFirst) {
    if (bFirst) {
        Fade::Show();
        UIUtil::FadeShow();
        m_S_MSG_NEEDUPDATE.reset();
        engine::Ref<UIMainControl> self(this);
        UIUtil::Show2btnwin(TP::Get(TID::update_app_available), TP::Get(TID::update_no), TP::Get(TID::update_yes),
                            [self](const std::string& name) {
                                if (UIMainControl* m = self.get()) m->m_S_MSG_NEEDUPDATE = name;
                            });
    }
    if (!m_S_MSG_NEEDUPDATE) return;  // the dialog is open
    Fade::Hide();
    Go(*m_S_MSG_NEEDUPDATE == "Button_YES" ? ST(S_JUMP_TO_STORE) : ST(S_CHECK_TUTO2));
}

void UIMainControl::S_JUMP_TO_STORE(bool) {
    check_update_gostore();
    Go(ST(S_MSG_NEEDUPDATE));
}

void UIMainControl::S_CHECK_TUTO2(bool) { Go(ST(S_IS_UPDATE_TOS)); }

void UIMainControl::S_IS_UPDATE_TOS(bool) { Go(G::EULA_TOS_NEED_CONFIRM() ? ST(S_SHOW_UPDATE) : ST(S_CHECK_TUTO)); }

void UIMainControl::S_SHOW_UPDATE(bool bFirst) {
    if (bFirst) {
        UIUtil::FadeShow();
        uiagr_show_start();
    }
    if (!m_bShowUIAgreementDone) return;  // the player has not agreed yet
    Go(ST(S_CHECK_TUTO));
}

void UIMainControl::S_CHECK_TUTO(bool) { Go(cpm(PlayMode::TUTORIAL) ? ST(S_PARAM_INIT) : ST(S_TITLE2)); }

// ---------------------------------------------------------------------------------------------
// States: title, tutorial entry and game start.

void UIMainControl::S_TITLE2(bool) {
    AdBannerUtil::HideBanner();
    Go(ST(S_SETUP_STAGE2), true);
}

void UIMainControl::S_SETUP_STAGE2(bool bFirst) {
    if (bFirst) {
        m_S_SETUP_STAGE2 = false;
        if (PreStageControl* ps = PreStageControl::V) {
            ps->m_req = PreStageControl::REQ::preload;
            ps->m_reqcb = Raise(&UIMainControl::m_S_SETUP_STAGE2);
        }
    }
    if (!m_S_SETUP_STAGE2) return;
    Go(ST(S_TITLE3), true);
}

void UIMainControl::S_TITLE3(bool bFirst) {
    if (bFirst) {
        G::sig_destroy = DestroyMode::none;
        G::current_ui_clrset(UI_TITLE2_CONTROL);
        m_bTitle2Show_done = false;
        if (UITitle2Control* t = m_uititle2sm()) {
            t->set_title();
            t->m_kickcb = Raise(&UIMainControl::m_bTitle2Show_done);
        }
    }
    if (!m_bTitle2Show_done) return;  // the title waits for the player
    br_Setting(ST(S_SHOWOPT));
    Go(ST(S_TITLE_START_TUTO));
}

void UIMainControl::S_SHOWOPT(bool bFirst) {
    if (bFirst) {
        G::current_ui_clrset(UI_OPTION_CONTROL);
        m_bOptionShow_done = false;
        if (UIOptionControl* o = m_uioptionsm()) {
            o->m_fromTitleOrHome = true;
            o->m_kickcb = [f = Raise(&UIMainControl::m_bOptionShow_done)](const std::string&) { f(); };
        }
    }
    if (!m_bOptionShow_done) return;
    Go(ST(S_TITLE2));
}

void UIMainControl::S_TITLE_START_TUTO(bool) {
    Go(cpm(PlayMode::PLAY) ? ST(S_FORCE_AI) : ST(S_TITLE_START_TUTO1));
}

void UIMainControl::S_TITLE_START_TUTO1(bool) {
    if (TutoFlowControl* t = TutoFlowControl::V) t->set_tuto_prgs(TutorialProgress::FIRST);
    PlayerPrefsUtil::Save();
    Go(ST(S_PARAM_INIT));
}

void UIMainControl::S_FORCE_AI(bool) {
    if (LogicCalcControl* c = LogicCalcControl::V) c->m_force_ai = true;
    Go(ST(S_RESERVE_TIPS));
}

void UIMainControl::S_RESERVE_TIPS(bool) {
    if (TipsControl* t = TipsControl::V; t && !G::request_interstation_on_uihome) t->m_mode = TipsControl::MODE::starting;
    Go(ST(S_DATASAVE));
}

void UIMainControl::S_PARAM_INIT(bool bFirst) {
    if (bFirst) PPList::ParameterInit_start();
    if (!PPList::m_parameterInit_done) return;
    Go(ST(S_SIG_MESSAGE));
}

void UIMainControl::S_SIG_MESSAGE(bool) {
    G::msg_gamestart();
    Go(ST(S_SETUI_TUTO));
}

void UIMainControl::S_SETUI_TUTO(bool) {
    G::current_ui_clrset(UI_TUTO_CONTROL);
    Go(ST(S_TUTO_FLOW));
}

void UIMainControl::S_TUTO_FLOW(bool bFirst) {
    if (bFirst) {
        m_done_S_TUTO_FLOW = false;
        if (TutoFlowControl* t = TutoFlowControl::V) t->m_reqcb = Raise(&UIMainControl::m_done_S_TUTO_FLOW);
    }
    if (!m_done_S_TUTO_FLOW) return;  // the tutorial's first part runs
    const bool backed = TutoFlowControl::V && TutoFlowControl::V->m_pet_backed;
    Go(backed ? ST(S_TITLE2) : ST(S_DATASAVE));
}

void UIMainControl::S_DATASAVE(bool) {
    PlayerPrefsUtil::Save();
    Go(ST(S_SIG_MESSAG2));
}

void UIMainControl::S_SIG_MESSAG2(bool) {
    G::msg_gamestart();
    Go(ST(S_UPDATESHOW_ON));
}

void UIMainControl::S_UPDATESHOW_ON(bool) {
    G::updateshow_btn_on = true;
    Go(ST(S_FADEOUTALL));
}

// ---------------------------------------------------------------------------------------------
// States: stage set-up and entry to home.

void UIMainControl::S_FADEOUTALL(bool) {
    Fade::HideImmediate();
    Go(ST(S_SHOW_LOADING));
}

void UIMainControl::S_SHOW_LOADING(bool) {
    panel_hideAll();
    UIUtil::ShowLoading(true);
    Go(ST(S_MOVCMD_CLREXEC));
}

void UIMainControl::S_MOVCMD_CLREXEC(bool) {
    if (Move_CMD* m = Move_CMD::V) m->ClearRunExec();
    Go(ST(S_SETUP_STAGE1));
}

void UIMainControl::S_SETUP_STAGE1(bool bFirst) {
    if (bFirst) {
        m_bCmdStarted = false;
        m_S_SETUP_STAGE1 = false;
        if (PreStageControl* ps = PreStageControl::V) {
            ps->m_req = PreStageControl::REQ::mainload;
            ps->m_reqcb = Raise(&UIMainControl::m_S_SETUP_STAGE1);
        }
    }
    if (!m_S_SETUP_STAGE1) return;  // the stage is being built
    Go(ST(S_RESUME_TOILET));
}

void UIMainControl::S_RESUME_TOILET(bool bFirst) {
    if (bFirst) {
        m_bS_RESUME_TOILET = false;
        if (ToiletControl* t = ToiletControl::V) {
            t->m_mode = ToiletControl::Mode::resume;
            t->m_reqcb = Raise(&UIMainControl::m_bS_RESUME_TOILET);
        }
    }
    if (!m_bS_RESUME_TOILET) return;
    Go(ST(S_HIDE3D));
}

void UIMainControl::S_HIDE3D(bool) {
    Fade3D::HideImmediate();
    Go(ST(S_SET_PARAM));
}

void UIMainControl::S_SET_PARAM(bool) {
    UIUtil::affect_param_im();
    m_startup = true;
    Go(ST(S_HIDE_LOADING));
}

void UIMainControl::S_HIDE_LOADING(bool) {
    UIUtil::ShowLoading(false);
    Go(ST(S_SHOW_UIHOME1));
}

void UIMainControl::S_SHOW_UIHOME1(bool) {
    G::current_ui_clrset(UI_HOME_CONTROL);
    UIUtil::HomeShow(true);
    Go(ST(S_CHECK_TUTO1), true);
}

void UIMainControl::S_CHECK_TUTO1(bool) { Go(cpm(PlayMode::TUTORIAL) ? ST(S_TUTO2) : ST(S_HAM_CAMERA)); }

void UIMainControl::S_TUTO2(bool bFirst) {
    if (bFirst) {
        m_bS_TUTO2 = false;
        if (TutoFlowControl* t = TutoFlowControl::V) t->m_reqcb = Raise(&UIMainControl::m_bS_TUTO2);
    }
    if (!m_bS_TUTO2) return;  // the guided first play runs
    Go(ST(S_HAM_CAMERA));
}

void UIMainControl::S_HAM_CAMERA(bool) {
    if (Camera2Control* c = Camera2Control::V) c->init_cam();
    Go(ST(S_FADEUI_IN));
}

void UIMainControl::S_FADEUI_IN(bool) {
    UIUtil::FadeShowImidiate();
    Go(ST(S_FADEINALL));
}

void UIMainControl::S_FADEINALL(bool) {
    Fade::FadeIn(0.25f);
    Go(ST(S_CHEC_UPDATESHOW));
}

void UIMainControl::S_CHEC_UPDATESHOW(bool) { Go(updateshow_need() ? ST(S_UPDATE_SHOW) : ST(S_SETBGM)); }

void UIMainControl::S_UPDATE_SHOW(bool bFirst) {
    if (bFirst) updateshow_start();
    if (!m_updateshow_done) return;  // the notice is open
    if (LogicCalcControl* c = LogicCalcControl::V) c->m_force_ai = true;
    Go(ST(S_SETBGM1));
}

void UIMainControl::S_SETBGM(bool) {
    if (!SoundManager::IsBGMPlaying()) SoundManager::PlayBGM(SoundManager::BGM_KIND::MAIN, true, 0.5f);
    Go(ST(S_ASK_AIPLAY));
}

void UIMainControl::S_SETBGM1(bool bFirst) { S_SETBGM(bFirst); }

void UIMainControl::S_ASK_AIPLAY(bool bFirst) {
    if (bFirst) {
        m_bLLC = false;
        engine::Ref<UIMainControl> self(this);
        if (LogicLeaveControl* l = LogicLeaveControl::V) {
            l->Req(LogicLeaveControl::E::enter_home, [self](LogicLeaveControl::R r) {
                if (UIMainControl* m = self.get()) {
                    m->m_rLLC = r;
                    m->m_bLLC = true;
                }
            });
        }
    }
    if (!m_bLLC) return;  // the life-cycle logic has not answered
    Go(m_rLLC == LogicLeaveControl::R::call_aiplay ? ST(S_CALL_AIPLAY) : ST(S_NEWICON), true);
}

void UIMainControl::S_CALL_AIPLAY(bool bFirst) {
    if (bFirst) {
        m_bLCC = false;
        if (LogicCalcControl* c = LogicCalcControl::V) c->m_reqcb = Raise(&UIMainControl::m_bLCC);
    }
    if (!m_bLCC) return;  // the away-time calculation runs
    UIUtil::Update_home_top_values();
    Go(ST(S_CHECK_RGROUP));
}

void UIMainControl::S_CHECK_RGROUP(bool) {
    Go(G::gp().rgroup() == GAD::RGroup::group_a ? ST(S_GAMEOVER) : ST(S_CHECK_DESTROY));
}

void UIMainControl::S_CHECK_DESTROY(bool) { Go(G::sig_destroy != DestroyMode::none ? ST(S_FADEOUT) : ST(S_NEWICON)); }

void UIMainControl::S_NEWICON(bool) { Go(ST(S_CHECK_CMDDONE)); }

void UIMainControl::S_CHECK_CMDDONE(bool) {
    G::touch_control_onoff = true;
    Go(m_bCmdStarted ? ST(S_PARAM_CALC_START) : ST(S_MOVESTART1));
}

void UIMainControl::S_MOVESTART1(bool) {
    if (Move_CMD* m = Move_CMD::V) m->RunNormal();
    m_bCmdStarted = true;
    Go(ST(S_PARAM_CALC_START));
}

void UIMainControl::S_PARAM_CALC_START(bool) {
    if (LogicManpukuParamControl* l = LogicManpukuParamControl::V) l->m_calc_enable = true;
    Go(ST(S_IS_LONGFADE));
}

void UIMainControl::S_IS_LONGFADE(bool) {
    const bool longfade = std::exchange(G::cage_request_longfade, false);
    Go(longfade ? ST(S_WAIT) : ST(S_SHOW_UPDATEBTN));
}

void UIMainControl::S_WAIT(bool bFirst) {
    if (bFirst) m_ws = TimeUtil::WaitTime(0.5);
    if (!m_ws.IsDone()) return;
    Go(ST(S_SHOW_UPDATEBTN));
}

void UIMainControl::S_SHOW_UPDATEBTN(bool) {
    updateshow_btn_show();
    Go(ST(S_FADE3D_IN3));
}

void UIMainControl::S_FADE3D_IN3(bool) {
    if (Fade3D::Alpha() == 1.0f) Fade3D::FadeIn();
    Go(ST(S_SHOWERR_IF_TYPERROR));
}

void UIMainControl::S_SHOWERR_IF_TYPERROR(bool bFirst) {
    if (bFirst) {
        m_S_SHOWERR_IF_TYPERROR = true;
        if (G::error_hamtype_skin1) {
            G::error_hamtype_skin1 = false;
            m_S_SHOWERR_IF_TYPERROR = false;
            UIUtil::ShowMsgwin(TP::Get(TID::skinerr_reset), Raise(&UIMainControl::m_S_SHOWERR_IF_TYPERROR));
        }
    }
    if (!m_S_SHOWERR_IF_TYPERROR) return;  // the message window is open
    Go(ST(S_SET_LOCALPUSH1));
}

void UIMainControl::S_SET_LOCALPUSH1(bool) {
    if (m_startup) LocalPushApp::SetPush(false);
    Go(ST(S_CAMTELOP1));
}

void UIMainControl::S_CAMTELOP1(bool) {
    if (m_startup) {
        if (Fade3Db::Alpha() != 0.0f || Fade3D::Alpha() != 0.0f) return;  // the 3D view still clears
        if (UIHomeControl* h = UIUtil::GetHomeControl()) h->ShowCameraModeText();
        m_startup = false;
    }
    Go(ST(S_FUREAI_TUTOON));
}

void UIMainControl::S_FUREAI_TUTOON(bool bFirst) {
    if (bFirst && G::fureai_tuto_done() != std::optional<bool>(true)) {
        if (G::gp().hicon() != GAD::HIcon::good || G::tutoadv_cafe_status() == std::optional<bool>(false)) {
            // The tutorial waits for a healthy hamster and for the end of the guided cafe.
            G::set_fureai_tuto_done(std::nullopt);
        } else {
            G::set_fureai_tuto_done(false);
            if (FureaiTutoControl* f = FureaiTutoControl::V) f->Resume();
            if (Camera2Control* c = Camera2Control::V) c->SetHamCam();
            G::request_interstation_on_uihome = false;
        }
    }
    Go(G::fureai_tuto_done() == std::optional<bool>(false) ? ST(S_DELALLTOILET) : ST(S_PREPARE_INPUT));
}

void UIMainControl::S_DELALLTOILET(bool bFirst) {
    if (bFirst) {
        m_bS_DELALLTOILET = false;
        if (ToiletControl* t = ToiletControl::V) {
            t->m_mode = ToiletControl::Mode::destroy;
            t->m_reqcb = Raise(&UIMainControl::m_bS_DELALLTOILET);
        }
    }
    if (!m_bS_DELALLTOILET) return;
    Go(ST(S_PREPARE_INPUT));
}

// ---------------------------------------------------------------------------------------------
// Home loop: arming, dispatch and the return to home.

void UIMainControl::OnHomeInput(const std::optional<std::string>& name) {
    if (!name || G::tutoadv_disable_home_key) return;
    m_input_key_val = name;  // a newer press replaces an older one
}

void UIMainControl::S_PREPARE_INPUT(bool) {
    G::play_ui_mode = PlayUIMode::Home;
    G::set_msg_onoff(true);
    G::current_ui_clrset(UI_HOME_CONTROL);
    if (UIHomeControl* h = m_uihomesm()) {
        engine::Ref<UIMainControl> self(this);
        h->m_request_input = [self](const std::string& name) {
            if (UIMainControl* m = self.get()) m->OnHomeInput(name);
        };
    }
    Go(ST(S_ENABLE_TOUCH_CONTROL));
}

void UIMainControl::S_ENABLE_TOUCH_CONTROL(bool) {
    G::touch_control_onoff = true;
    Go(ST(S_SHOW_TIPS_IF));
}

void UIMainControl::S_SHOW_TIPS_IF(bool bFirst) {
    if (bFirst) {
        m_S_SHOW_TIPS_IF = false;
        if (TipsControl* t = TipsControl::V)
            t->m_reqcb = Raise(&UIMainControl::m_S_SHOW_TIPS_IF);
        else
            m_S_SHOW_TIPS_IF = true;
    }
    if (!m_S_SHOW_TIPS_IF) return;  // the tip is shown
    Go(ST(S_ADBANNER_ON));
}

void UIMainControl::S_ADBANNER_ON(bool) {
    adbanner_on();
    Go(ST(S_CHECK_REQUEST_FLG));
}

void UIMainControl::S_CHECK_REQUEST_FLG(bool) {
    Go(G::request_interstation_on_uihome ? ST(S_CHECKADLIMIT) : ST(S_GAMEPLAY));
}

void UIMainControl::S_CHECKADLIMIT(bool) {
    Go(G::bAdvertisementLimitExpired() ? ST(S_MSG_FROM_SHOP1) : ST(S_SKIPMSG1));
}

void UIMainControl::S_MSG_FROM_SHOP1(bool bFirst) {
    if (bFirst) {
        m_S_MSG_FROM_SHOP1 = false;
        UIUtil::ShowMsgwin(TP::Get(TID::as_shop_interstadd), Raise(&UIMainControl::m_S_MSG_FROM_SHOP1));
    }
    if (!m_S_MSG_FROM_SHOP1) return;  // the message window is open
    Go(ST(S_INTERSTATIAL1));
}

void UIMainControl::S_INTERSTATIAL1(bool bFirst) {
    if (bFirst) interst_start();
    if (!interst_done()) return;  // the advertisement is on
    G::request_interstation_on_uihome = false;
    Go(ST(S_GAMEPLAY));
}

void UIMainControl::S_SKIPMSG1(bool) {
    G::request_interstation_on_uihome = false;
    G::request_statemsg_skipping_inters = true;
    Go(ST(S_GAMEPLAY));
}

void UIMainControl::ai_check() {
    if (m_ai_ok() && G::pp()->closenessLevel() < G::gp().clossenss_level_inner()) set_m_ai_ok(false);
    if (!m_ai_ok()) return;
    if (AdAIControl* a = AdAIControl::V; a && !a->m_reqcb) {
        a->m_mode = AdAIControl::Mode::check;
        a->m_reqcb = [] {};
    }
}

bool UIMainControl::Dispatch() {
    struct Row {
        const char* name;
        State state;
    };
    if (G::sig_destroy != DestroyMode::none) return Go(ST(S_FADEOUT)), true;
    if (!m_ai_ok()) return Go(ST(S_NEED_AI_PLAY)), true;
    const AdAIControl* ad = AdAIControl::V;
    const FureaiEnterTouchControl* fureai = FureaiEnterTouchControl::V;
    const Row early[] = {
        {"Button_Camera", ST(S_CAMERA)},           {"Button_Focus", ST(S_Focus)},
        {"Button_Eat", ST(S_Food)},                {"Button_Touch", ST(S_TOUCH_CHECK1)},
        {"Button_Shop", ST(S_SHOP)},               {"Button_Special", ST(S_SPECIAL)},
        {"Button_Mail", ST(S_MAIL)},               {"Button_Lucky", ST(S_MAIL2)},
        {"Button_FoodArea", ST(S_FOOD_TIMELEFT)},  {"Button_WindowClose", ST(S_WINDOW_CLOSE)},
        {"Button_ShowUpdate", ST(S_START_UPDATEDLG)}, {"Button_LevelArea", ST(S_SHOW_LEVELWIN)},
        {"Button_DayArea", ST(S_CHILDDAYS)},       {"Button_Mission", ST(S_MISSIONLIST)},
    };
    const Row late[] = {{"Button_Switch", ST(S_CHECK_BYOKI)}, {"Button_Option", ST(S_ADBANNER_OFF13)}};
    auto byName = [this](const Row* begin, const Row* end) {
        for (const Row* r = begin; r != end; ++r) {
            if (m_input_key_val != r->name) continue;
            m_input_key_val.reset();
            Go(r->state);
            return true;
        }
        return false;
    };
    if (byName(std::begin(early), std::end(early))) return true;
    if (ad && ad->m_disp_mail) return Go(ST(S_BLINK_MAILBTN)), true;
    if (fureai && fureai->m_kick_fureai) return Go(ST(S_GO_FUREAI)), true;
    return byName(std::begin(late), std::end(late));
}

void UIMainControl::S_GAMEPLAY(bool bFirst) {
    if (bFirst) tutoadv_input_control_gameplay();
    if (G::fureai_tuto_done() == std::optional<bool>(false))
        set_m_ai_ok(true);
    else
        ai_check();
    if (G::PlayInBG) return;
    const bool mail = AdAIControl::V && AdAIControl::V->m_disp_mail;
    const bool kick = FureaiEnterTouchControl::V && FureaiEnterTouchControl::V->m_kick_fureai;
    if (G::sig_destroy == DestroyMode::none && !m_input_key_val && m_ai_ok() && !mail && !kick) return;
    if (G::homekey_input_desable) {
        m_input_key_val.reset();
        return;
    }
    if (G::fureai_tuto_done() == std::optional<bool>(false)) {
        m_input_key_val.reset();
        if (!kick) return;
    }
    Dispatch();
}

void UIMainControl::S_BACKTO_UIHOME(bool) {
    Go(G::sig_destroy != DestroyMode::none ? ST(S_FADEOUT) : ST(S_SHOW_UIHOME));
}

void UIMainControl::S_SHOW_UIHOME(bool) {
    G::current_ui_clrset(UI_HOME_CONTROL);
    UIUtil::HomeShow(true);
    Go(ST(S_PARAM_CALC_START1));
}

void UIMainControl::S_PARAM_CALC_START1(bool) {
    if (LogicManpukuParamControl* l = LogicManpukuParamControl::V) l->m_calc_enable = true;
    Go(ST(S_CHECK_NEW_MISSION));
}

void UIMainControl::S_CHECK_NEW_MISSION(bool) {
    active_mission_newicon();
    Go(ST(S_PREPARE_INPUT));
}

// The return check: the life-cycle logic decides whether the away-time calculation runs.
void UIMainControl::S_NEED_AI_PLAY(bool bFirst) {
    if (bFirst) {
        m_bS_NEED_AI_PLAY = false;
        engine::Ref<UIMainControl> self(this);
        if (LogicLeaveControl* l = LogicLeaveControl::V) {
            l->Req(LogicLeaveControl::E::enter_home, [self](LogicLeaveControl::R r) {
                if (UIMainControl* m = self.get()) {
                    m->m_rS_NEED_AI_PLAY = r;
                    m->m_bS_NEED_AI_PLAY = true;
                }
            });
        }
    }
    if (!m_bS_NEED_AI_PLAY) return;  // the life-cycle logic has not answered
    Go(m_rS_NEED_AI_PLAY == LogicLeaveControl::R::call_aiplay ? ST(S_AI_START_FALSE) : ST(S_GAMEPLAY), true);
}

void UIMainControl::S_AI_START_FALSE(bool) { Go(ST(S_PARAM_CALC_START3), true); }

void UIMainControl::S_PARAM_CALC_START3(bool) {
    if (LogicManpukuParamControl* l = LogicManpukuParamControl::V) l->m_calc_enable = false;
    Go(ST(S_CALL_AIPLAY), true);
}

// ---------------------------------------------------------------------------------------------
// Feature branches: food shop, shop, special menu and its features, options, update notice.

namespace {

// Assigns the screen's kick callback, which raises the flag; a screen that is not registered
// raises it at once, so a missing screen cannot hold the flow.
void Kick(UIKickInterface* screen, std::function<void()> raise) {
    if (!screen) {
        raise();
        return;
    }
    screen->m_kickcb = [raise = std::move(raise)](const std::string&) { raise(); };
}

void PopUi() {
    G::current_ui_pop();
    const auto& list = G::current_ui_list();
    Debug::Log(list.empty() ? std::string() : list.back());
}

}  // namespace

void UIMainControl::leave_home() {
    if (LogicLeaveControl* l = LogicLeaveControl::V) l->Req(LogicLeaveControl::E::leave_home, [](LogicLeaveControl::R) {});
}

void UIMainControl::reserve_tips(TipsControl::MODE mode) {
    if (TipsControl* t = TipsControl::V) t->m_mode = mode;
}

void UIMainControl::cafe_start() {
    m_uicafe_done = false;
    UICafeControl* c = m_uicafesm();
    if (c) c->m_mode = UICafeControl::MODE::CAFE_MODE;
    Kick(c, Raise(&UIMainControl::m_uicafe_done));
}

void UIMainControl::friendlist_start() {
    m_bFriendlistDone = false;
    UIFriendlistControl* f = m_uifriendlistsm();
    if (f) f->m_mode = UIFriendlistControl::MODE::VIEW_AND_ADD;
    Kick(f, Raise(&UIMainControl::m_bFriendlistDone));
}

void UIMainControl::subcage_start() {
    m_subcage_done = false;
    Kick(m_uisubcagesm(), Raise(&UIMainControl::m_subcage_done));
}

void UIMainControl::tutoadv_input_control_gameplay() {
    if (G::tutoadv_cafe_status() != std::optional<bool>(false)) return;  // the guided cafe is not running
    if (!G::tutoadv_disable_home_key || G::tutoadv_mode != TutoAdvMode::GO_CAFE_FROM_HOME) return;
    if (G::tutoadv_counter > 0) {
        --G::tutoadv_counter;
        return;
    }
    m_input_key_val = "Button_Special";
    G::tutoadv_counter = 15;
}

void UIMainControl::S_Food(bool) {
    G::play_ui_mode = PlayUIMode::Food;
    G::set_msg_onoff(false);
    Go(ST(S_ADBANNER_OFF1));
}

void UIMainControl::S_ADBANNER_OFF1(bool) {
    adbanner_off();
    Go(ST(S_RESERVE_TIPS1));
}

void UIMainControl::S_RESERVE_TIPS1(bool) {
    reserve_tips(TipsControl::MODE::food);
    Go(ST(S_HOME_LEAVE));
}

void UIMainControl::S_HOME_LEAVE(bool) {
    leave_home();
    Go(ST(S_HOME_DISABLE_TOUCH1));
}

void UIMainControl::S_HOME_DISABLE_TOUCH1(bool) {
    G::touch_control_onoff = false;
    Go(ST(S_START_BGM_SHOP));
}

void UIMainControl::S_START_BGM_SHOP(bool) {
    SoundManager::FadeStopAndPlayBGM(SoundManager::BGM_KIND::SHOP);
    Go(ST(S_CHECK_PLAYMODE));
}

// The food screen and the shop share the states up to here.
void UIMainControl::S_CHECK_PLAYMODE(bool) {
    Go(G::play_ui_mode == PlayUIMode::Shop ? ST(S_SHOW_UISHOP) : ST(S_SHOW_UIFOOD));
}

void UIMainControl::S_SHOW_UIFOOD(bool bFirst) {
    if (bFirst) {
        G::current_ui_push(UI_FOOD_CONTROL);
        m_bFood_done = false;
        Kick(m_uifoodsm(), Raise(&UIMainControl::m_bFood_done));
    }
    if (!m_bFood_done) return;  // the food screen is open
    Go(ST(S_STOP_BGM_SHOP));
}

void UIMainControl::S_STOP_BGM_SHOP(bool) {
    SoundManager::FadeStopAndPlayBGM(SoundManager::BGM_KIND::MAIN);
    Go(ST(S_CLOSE_UISHOP1));
}

void UIMainControl::S_CLOSE_UISHOP1(bool) {
    PopUi();
    Go(ST(S_BACKTO_UIHOME));
}

void UIMainControl::S_SHOP(bool) {
    G::play_ui_mode = PlayUIMode::Shop;
    G::set_msg_onoff(false);
    Go(ST(S_ADBANNER_OFF3));
}

void UIMainControl::S_ADBANNER_OFF3(bool) {
    adbanner_off();
    Go(ST(S_RESERVE_TIPS3));
}

void UIMainControl::S_RESERVE_TIPS3(bool) {
    reserve_tips(TipsControl::MODE::shop);
    Go(ST(S_HOME_LEAVE));
}

void UIMainControl::S_SHOW_UISHOP(bool bFirst) {
    if (bFirst) {
        G::current_ui_push(UI_SHOP_CONTROL);
        m_bShop_done = false;
        if (UIShopControl* shop = m_uishopsm())
            shop->Kick(Raise(&UIMainControl::m_bShop_done));
        else
            m_bShop_done = true;  // a missing shop cannot hold the flow
    }
    if (!m_bShop_done) return;  // the shop is open
    Go(ST(S_BGM_SHOP_STOP));
}

void UIMainControl::S_BGM_SHOP_STOP(bool) {
    SoundManager::FadeStopAndPlayBGM(SoundManager::BGM_KIND::MAIN);
    Go(ST(S_CLOSE_UISHOP));
}

void UIMainControl::S_CLOSE_UISHOP(bool) {
    PopUi();
    Go(ST(S_BACKTO_UIHOME));
}

void UIMainControl::S_SPECIAL(bool) { Go(ST(S_LEAVE_HOME1)); }

void UIMainControl::S_LEAVE_HOME1(bool) {
    leave_home();
    Go(ST(S_DISABLE_TOUCH2));
}

void UIMainControl::S_DISABLE_TOUCH2(bool) {
    G::touch_control_onoff = false;
    Go(ST(S_SHOW_SPECIAL));
}

void UIMainControl::S_SHOW_SPECIAL(bool bFirst) {
    if (bFirst) {
        G::current_ui_push(UI_SPECIAL_CONTROL);
        m_bSpecial_done = false;
        m_special_input.clear();
        engine::Ref<UIMainControl> self(this);
        if (UISpecialControl* s = m_uispecialsm()) {
            s->m_kickcb = [self](const std::string& name) {
                if (UIMainControl* m = self.get()) {
                    m->m_special_input = name;
                    m->m_bSpecial_done = true;
                }
            };
        } else {
            m_bSpecial_done = true;
        }
    }
    if (!m_bSpecial_done) return;  // the special menu is open
    Go(ST(S_CLOSE_UISPECIAL));
}

void UIMainControl::S_CLOSE_UISPECIAL(bool) {
    PopUi();
    struct Row {
        const char* name;
        State state;
    };
    const Row rows[] = {
        {"Button_AR", ST(S_AR_OMMIT)},          {"Button_Album", ST(S_ADBANNER_OFF6)},
        {"Button_Matching", ST(S_START_MATCHING)}, {"Button_Friend", ST(S_START_FRIEND)},
        {"Button_Subcage", ST(S_ADBANNER_OFF11)}, {"Button_Camera", ST(S_CAMERA1)},
    };
    for (const Row& r : rows)
        if (m_special_input == r.name) return Go(r.state);
    Go(ST(S_BACKTO_UIHOME));
}

// No camera-overlay view is opened from home.
void UIMainControl::S_AR_OMMIT(bool) { Go(ST(S_BACKTO_UIHOME)); }

void UIMainControl::S_ADBANNER_OFF6(bool) {
    adbanner_off();
    Go(ST(S_TIPSRESERVE3));
}

void UIMainControl::S_TIPSRESERVE3(bool) {
    reserve_tips(TipsControl::MODE::album);
    Go(ST(S_BGM_ALBUM_START));
}

void UIMainControl::S_BGM_ALBUM_START(bool) {
    SoundManager::FadeStopAndPlayBGM(SoundManager::BGM_KIND::ALBUM);
    Go(ST(S_SHOW_ALBUM));
}

void UIMainControl::S_SHOW_ALBUM(bool bFirst) {
    if (bFirst) {
        G::play_ui_mode = PlayUIMode::Album;
        G::current_ui_push(UI_ALBUM_CONTROL);
        m_bAlbum_done = false;
        Kick(m_uialbumsm(), Raise(&UIMainControl::m_bAlbum_done));
    }
    AdBannerUtil::StopIf();
    if (!m_bAlbum_done) return;  // the album is open
    Go(ST(S_BGM_ALBUM_STOP));
}

void UIMainControl::S_BGM_ALBUM_STOP(bool) {
    SoundManager::FadeStopAndPlayBGM(SoundManager::BGM_KIND::MAIN);
    Go(ST(S_CLOSE_UIALBUM));
}

void UIMainControl::S_CLOSE_UIALBUM(bool) {
    PopUi();
    Go(ST(S_BACKTO_UIHOME));
}

void UIMainControl::S_START_MATCHING(bool) { Go(ST(S_ADBANNER_OFF8)); }

void UIMainControl::S_ADBANNER_OFF8(bool) {
    adbanner_off();
    Go(ST(S_TIPSRESERVE1));
}

void UIMainControl::S_TIPSRESERVE1(bool) {
    reserve_tips(TipsControl::MODE::cafe);
    Go(ST(S_SHOW_CAFE));
}

void UIMainControl::S_SHOW_CAFE(bool bFirst) {
    if (bFirst) cafe_start();
    AdBannerUtil::StopIf();
    if (!m_uicafe_done) return;  // the cafe is open
    Go(ST(S_BACKTO_UIHOME));
}

void UIMainControl::S_START_FRIEND(bool) { Go(ST(S_ADBANNER_OFF9)); }

void UIMainControl::S_ADBANNER_OFF9(bool) {
    adbanner_off();
    Go(ST(S_FADEOUT3));
}

void UIMainControl::S_FADEOUT3(bool bFirst) {
    if (bFirst) Fade::FadeOut();
    if (!Fade::IsDoneFadeOut()) return;  // the screen is being covered
    Go(ST(S_TIPSRESERVE));
}

void UIMainControl::S_TIPSRESERVE(bool) {
    reserve_tips(TipsControl::MODE::friend_);
    Go(ST(S_FORCR_HAMCAM));
}

void UIMainControl::S_FORCR_HAMCAM(bool) {
    if (Camera2Control* c = Camera2Control::V) c->SetHamCam();
    Go(ST(S_SHOW_FRIENDLIST));
}

void UIMainControl::S_SHOW_FRIENDLIST(bool bFirst) {
    if (bFirst) friendlist_start();
    AdBannerUtil::StopIf();
    if (!m_bFriendlistDone) return;  // the friend list is open
    Go(ST(S_FADEIN1));
}

void UIMainControl::S_FADEIN1(bool bFirst) {
    if (bFirst) Fade::FadeIn();
    if (!Fade::IsDoneFadeIn()) return;  // the cover is going
    Go(ST(S_BACKTO_UIHOME));
}

void UIMainControl::S_ADBANNER_OFF11(bool) {
    adbanner_off();
    Go(ST(S_FADEOUT4));
}

void UIMainControl::S_FADEOUT4(bool bFirst) {
    if (bFirst) Fade::FadeOut();
    if (!Fade::IsDoneFadeOut()) return;  // the screen is being covered
    Go(ST(S_SHOW_SUBCAGE));
}

// The sub-cage screen takes the cover away itself; a kept hamster moved into the main cage has
// raised the destroy signal, which the return to home follows.
void UIMainControl::S_SHOW_SUBCAGE(bool bFirst) {
    if (bFirst) subcage_start();
    if (!m_subcage_done) return;  // the sub-cage screen is open
    Go(ST(S_BACKTO_UIHOME));
}

void UIMainControl::S_ADBANNER_OFF13(bool) {
    adbanner_off();
    Go(ST(S_TIPSRESERVE4));
}

void UIMainControl::S_TIPSRESERVE4(bool) {
    reserve_tips(TipsControl::MODE::option);
    Go(ST(S_FADEOUTOP1));
}

void UIMainControl::S_FADEOUTOP1(bool bFirst) {
    if (bFirst) Fade::FadeOut();
    if (!Fade::IsDoneFadeOut()) return;  // the screen is being covered
    Go(ST(S_SHOWOPT2));
}

// The options screen manages the cover itself.
void UIMainControl::S_SHOWOPT2(bool bFirst) {
    if (bFirst) {
        G::play_ui_mode = PlayUIMode::Option;
        G::current_ui_push(UI_OPTION_CONTROL);
        m_bOptionShow_done = false;
        UIOptionControl* o = m_uioptionsm();
        if (o) o->m_fromTitleOrHome = false;
        Kick(o, Raise(&UIMainControl::m_bOptionShow_done));
    }
    AdBannerUtil::StopIf();
    if (!m_bOptionShow_done) return;  // the options are open
    Go(ST(S_HOME_ON1));
}

void UIMainControl::S_HOME_ON1(bool) {
    G::current_ui_pop();
    Go(ST(S_BACKTO_UIHOME));
}

void UIMainControl::S_START_UPDATEDLG(bool) { Go(ST(S_ADBANNER_OFF10)); }

void UIMainControl::S_ADBANNER_OFF10(bool) {
    adbanner_off();
    Go(ST(S_UPDATE_SHOW1));
}

// The notice read, the away-time calculation runs its full covered sequence once.
void UIMainControl::S_UPDATE_SHOW1(bool bFirst) {
    if (bFirst) {
        updateshow_start();
        if (!m_uiupdtshowsm()) m_updateshow_done = true;
    }
    if (!m_updateshow_done) return;  // the notice is open
    updateshow_btn_show();
    if (LogicCalcControl* c = LogicCalcControl::V) c->m_force_ai = true;
    Go(ST(S_AI_START_FALSE));
}

// ---------------------------------------------------------------------------------------------
// Feature branches: camera, camera mode, stroking, status windows and missions.

void UIMainControl::calc_ss() {
    PP* pp = G::pp();
    const DateTime now = GameTime::now();
    if ((now - pp->screencapts()).TotalHours() >= 24.0) {
        pp->set_screencapts(now);
        pp->set_closeness(pp->closeness() + LogicUtil::GetClosenessByAct(GAD::EAct::camera));
    }
    pp->set_coin(pp->coin() + LogicUtil::GetConisByAct(GAD::EAct::capture, m_coin_rows));
}

void UIMainControl::registor_mission_ss() { G::mission().Register(GAD::ITID::item_mission_syashin, false); }

void UIMainControl::level_show_start() {
    m_bLevelShow_done = false;
    Kick(m_uilevelwinsm(), Raise(&UIMainControl::m_bLevelShow_done));
}

void UIMainControl::missionlist_start() {
    missionlist_snapshot();
    m_missionlist_done = false;
    Kick(m_uimissionsm(), Raise(&UIMainControl::m_missionlist_done));
}

void UIMainControl::S_CAMERA(bool) { Go(ST(S_ADBANNER_OFF)); }

void UIMainControl::S_ADBANNER_OFF(bool) {
    adbanner_off();
    Go(ST(S_SHOWTIPS));
}

namespace {

// The capture tip, requested and awaited by the flow itself; without the tips machine there is
// nothing to wait for.
void RequestCaptureTip(bool& flag, std::function<void()> raise) {
    flag = false;
    TipsControl* t = TipsControl::V;
    if (!t) {
        flag = true;
        return;
    }
    t->m_mode = TipsControl::MODE::capture;
    t->m_reqcb = std::move(raise);
}

void RequestShot(bool& flag, std::function<void()> raise) {
    flag = false;
    SSControl* s = SSControl::V;
    if (!s) {
        flag = true;
        return;
    }
    s->Shot(std::move(raise));
}

}  // namespace

void UIMainControl::S_SHOWTIPS(bool bFirst) {
    if (bFirst) RequestCaptureTip(m_S_SHOWTIPS, Raise(&UIMainControl::m_S_SHOWTIPS));
    if (!m_S_SHOWTIPS) return;  // the tip is shown
    Go(ST(S_SCREENSHOT1));
}

void UIMainControl::S_SCREENSHOT1(bool bFirst) {
    if (bFirst) RequestShot(m_bS_SCREENSHOT1, Raise(&UIMainControl::m_bS_SCREENSHOT1));
    if (!m_bS_SCREENSHOT1) return;  // the photograph is being taken
    calc_ss();
    Go(ST(S_REGISTOR_MISSION));
}

void UIMainControl::S_REGISTOR_MISSION(bool) {
    registor_mission_ss();
    Go(ST(S_BACKTO_UIHOME));
}

void UIMainControl::S_CAMERA1(bool) { Go(ST(S_ADBANNER_OFF2)); }

void UIMainControl::S_ADBANNER_OFF2(bool) {
    adbanner_off();
    Go(ST(S_SHOWTIPS1));
}

void UIMainControl::S_SHOWTIPS1(bool bFirst) {
    if (bFirst) RequestCaptureTip(m_S_SHOWTIPS1, Raise(&UIMainControl::m_S_SHOWTIPS1));
    if (!m_S_SHOWTIPS1) return;  // the tip is shown
    Go(ST(S_SCREENSHOT2));
}

void UIMainControl::S_SCREENSHOT2(bool bFirst) {
    if (bFirst) RequestShot(m_bS_SCREENSHOT2, Raise(&UIMainControl::m_bS_SCREENSHOT2));
    if (!m_bS_SCREENSHOT2) return;  // the photograph is being taken
    calc_ss();
    Go(ST(S_REGISTOR_MISSION1));
}

void UIMainControl::S_REGISTOR_MISSION1(bool) {
    registor_mission_ss();
    Go(ST(S_BACKTO_UIHOME));
}

void UIMainControl::S_Focus(bool) {
    if (Camera2Control* c = Camera2Control::V) c->NextMode();
    if (UIHomeControl* h = m_uihomesm()) h->ShowCameraModeText();
    Go(ST(S_BACKTO_UIHOME));
}

void UIMainControl::S_WINDOW_CLOSE(bool) { Go(ST(S_BACKTO_UIHOME)); }

void UIMainControl::S_TOUCH_CHECK1(bool) { Go(ST(S_TOUCH_CHECK)); }

void UIMainControl::S_GO_FUREAI(bool) {
    if (FureaiEnterTouchControl* f = FureaiEnterTouchControl::V) f->m_kick_fureai = false;
    Go(ST(S_TOUCH_CHECK));
}

// A sick or dying hamster is not stroked; an unhappy one is.
void UIMainControl::S_TOUCH_CHECK(bool) {
    const GAD::HIcon icon = G::gp().hicon();
    Go(icon == GAD::HIcon::good || icon == GAD::HIcon::bad ? ST(S_FUREAI_TUTO_PLUNGE1) : ST(S_BACKTO_UIHOME));
}

void UIMainControl::S_FUREAI_TUTO_PLUNGE1(bool) {
    const std::optional<bool> done = G::fureai_tuto_done();
    if (!done) return Go(ST(S_BACKTO_UIHOME));
    Go(*done ? ST(S_RESERVE_TIPS2) : ST(S_FUREAI_TUTO_PLUNGE));
}

// The stroking tutorial waits with the flag false; it clears the flag once it has seen the signal.
void UIMainControl::S_FUREAI_TUTO_PLUNGE(bool bFirst) {
    if (bFirst && G::fureai_plunge == std::optional<bool>(false)) G::fureai_plunge = true;
    if (G::fureai_plunge == std::optional<bool>(true)) return;  // the tutorial has not taken it
    Go(ST(S_TOUCH1));
}

void UIMainControl::S_RESERVE_TIPS2(bool) {
    reserve_tips(TipsControl::MODE::touch);
    Go(ST(S_TOUCH1));
}

// The banner and the stage's touch input stay on while the hamster is stroked.
void UIMainControl::S_TOUCH1(bool bFirst) {
    if (bFirst) {
        G::play_ui_mode = PlayUIMode::Touch;
        G::set_msg_onoff(false);
        leave_home();
        m_bFriendDone = false;
        if (AnimalFrendshipControl* a = AnimalFrendshipControl::V) {
            a->m_bChild = FureaiEnterTouchControl::V && FureaiEnterTouchControl::V->m_is_child;
            a->m_reqcb = Raise(&UIMainControl::m_bFriendDone);
        } else {
            m_bFriendDone = true;
        }
    }
    AdBannerUtil::StopIf();
    if (!m_bFriendDone) return;  // the hamster is being stroked
    G::mission().Register(GAD::ITID::item_mission_relation_01_d, false);
    Go(ST(S_FUREAI_TUTO_EXIT));
}

void UIMainControl::S_FUREAI_TUTO_EXIT(bool bFirst) {
    if (bFirst && G::fureai_exit == std::optional<bool>(false)) G::fureai_exit = true;
    if (G::fureai_exit == std::optional<bool>(true)) return;  // the tutorial has not taken it
    Go(ST(S_BACKTO_UIHOME));
}

void UIMainControl::S_FOOD_TIMELEFT(bool bFirst) {
    if (bFirst) {
        Debug::Log("S_FOOD_TIMELEFT");
        uitimeleft_open();
        if (!m_uitimeleftsm()) m_bOpenUITimeleftDone = true;
    }
    if (!m_bOpenUITimeleftDone) return;  // the window is open
    G::mission().Register(GAD::ITID::item_mission_fw_d, false);
    Go(ST(S_BACKTO_UIHOME));
}

void UIMainControl::S_SHOW_LEVELWIN(bool) { Go(ST(S_LEVEL_WIN_DIALOG)); }

void UIMainControl::S_LEVEL_WIN_DIALOG(bool bFirst) {
    if (bFirst) level_show_start();
    if (!m_bLevelShow_done) return;  // the window is open
    G::mission().Register(GAD::ITID::item_mission_relation_02_d, false);
    Go(ST(S_BACKTO_UIHOME));
}

void UIMainControl::S_CHILDDAYS(bool bFirst) {
    if (bFirst) {
        Debug::Log("S_CHILDDAYS");
        uichilddays_open();
        if (!m_uichilddyassm()) m_bOpenUIChilddaysDone = true;
    }
    if (!m_bOpenUIChilddaysDone) return;  // the window is open
    Go(ST(S_BACKTO_UIHOME));
}

void UIMainControl::S_MISSIONLIST(bool) { Go(ST(S_ADBANNER_OFF12)); }

void UIMainControl::S_ADBANNER_OFF12(bool) {
    adbanner_off();
    Go(ST(S_SHOW_MISSIONLIST));
}

void UIMainControl::S_SHOW_MISSIONLIST(bool bFirst) {
    if (bFirst) missionlist_start();
    if (!m_missionlist_done) return;  // the missions window is open
    const UIMissionControl* w = m_uimissionsm();
    missionlsit_checkresult(w ? w->m_received_task : 0);
    UIUtil::Update_home_top_values();
    Go(ST(S_CHECK_NEW_MISSION1));
}

void UIMainControl::S_CHECK_NEW_MISSION1(bool) {
    active_mission_newicon();
    Go(ST(S_BACKTO_UIHOME));
}

// ---------------------------------------------------------------------------------------------
// The switch to the other animal type.

AnimalType UIMainControl::other_animaltype() {
    return G::pp()->animal_type() == AnimalType::HAMSTER ? AnimalType::JUNGARIAN : AnimalType::HAMSTER;
}

bool UIMainControl::check_nextanimaltype_playmode_is_tutorial() {
    return AnimalTypeUtil::GetAnimalTypePlayMode(other_animaltype()) == PlayMode::TUTORIAL;
}

void UIMainControl::switch_animaltype() { AnimalTypeUtil::switchTo(other_animaltype()); }

void UIMainControl::S_CHECK_BYOKI(bool) {
    Go(G::gp().hicon() == GAD::HIcon::good ? ST(S_CHECK_MATCHTUTO) : ST(S_SW_BYOKIMSG));
}

void UIMainControl::S_SW_BYOKIMSG(bool bFirst) {
    if (bFirst) {
        m_switch_byokimsg_done = false;
        UIUtil::ShowMsgwin(TP::Get("switch_sick_warn"), Raise(&UIMainControl::m_switch_byokimsg_done));
    }
    if (!m_switch_byokimsg_done) return;  // the message is open
    Go(ST(S_BACKTO_UIHOME));
}

void UIMainControl::S_CHECK_MATCHTUTO(bool) {
    const bool cafeTutorial = G::tutoadv_cafe_status() == std::optional<bool>(false);
    Go(cafeTutorial ? ST(S_SW_CAFETUTOWARN) : ST(S_CHECK_BEFORE_SWITCH));
}

void UIMainControl::S_SW_CAFETUTOWARN(bool bFirst) {
    if (bFirst) {
        m_switch_mtwarnmsg_done = false;
        UIUtil::ShowMsgwin(TP::Get("switch_mtuto_warn"), Raise(&UIMainControl::m_switch_mtwarnmsg_done));
    }
    if (!m_switch_mtwarnmsg_done) return;  // the message is open
    Go(ST(S_BACKTO_UIHOME));
}

void UIMainControl::S_CHECK_BEFORE_SWITCH(bool) {
    Go(check_nextanimaltype_playmode_is_tutorial() ? ST(S_SWITCH_TUTORIAL) : ST(S_CONFIRM_SWITCH));
}

void UIMainControl::S_SWITCH_TUTORIAL(bool) {
    switch_tuto_num = TP::GetInt("switch_tuto_num", 1);
    switch_tuto_index = 1;
    Go(ST(S_SWITCH_TUTORIAL1));
}

namespace {

// A callback that stores its answer in the optional while the machine lives.
template <class A>
std::function<void(A)> Answer(engine::Ref<UIMainControl> self, std::optional<bool> UIMainControl::*field) {
    return [self, field](A a) {
        if (UIMainControl* m = self.get()) m->*field = static_cast<bool>(a);
    };
}

}  // namespace

void UIMainControl::S_SWITCH_TUTORIAL1(bool bFirst) {
    if (bFirst) {
        switch_tuto_ans.reset();
        UIUtil::Onesan_show(TP::Get("switch_tuto_" + std::to_string(switch_tuto_index)), false,
                            Answer<bool>(engine::Ref<UIMainControl>(this), &UIMainControl::switch_tuto_ans), true, true);
    }
    if (!switch_tuto_ans) return;  // the page is shown
    switch_tuto_index = *switch_tuto_ans ? switch_tuto_index + 1 : std::max(1, switch_tuto_index - 1);
    if (switch_tuto_index <= switch_tuto_num) return Go(ST(S_SWITCH_TUTORIAL1));  // entered afresh: the new page
    UIUtil::Onesan_hide();
    Go(ST(S_SWITCH_ASK));
}

void UIMainControl::S_SWITCH_ASK(bool bFirst) {
    if (bFirst) {
        m_switch_ask.reset();
        UIUtil::Show2btnwin2(TP::Get("switch_tutoendswitch"), TP::Get(TID::g_no), TP::Get(TID::g_yes),
                             Answer<bool>(engine::Ref<UIMainControl>(this), &UIMainControl::m_switch_ask));
    }
    if (!m_switch_ask) return;  // the question is open
    Go(*m_switch_ask ? ST(S_BACKTO_UIHOME) : ST(S_SWITCH_ANIMALTYP));
}

void UIMainControl::S_CONFIRM_SWITCH(bool bFirst) {
    if (bFirst) {
        m_swith_answer.reset();
        const char* question = G::pp()->animal_type() == AnimalType::HAMSTER ? "switch_chgjung" : "switch_chggolden";
        UIUtil::Show2btnwin2(TP::Get(question), TP::Get(TID::g_no), TP::Get(TID::g_yes),
                             Answer<bool>(engine::Ref<UIMainControl>(this), &UIMainControl::m_swith_answer));
    }
    if (!m_swith_answer) return;  // the question is open
    Go(*m_swith_answer ? ST(S_BACKTO_UIHOME) : ST(S_SWITCH_ANIMALTYP));
}

void UIMainControl::S_SWITCH_ANIMALTYP(bool) {
    switch_animaltype();
    Go(ST(S_DESTROY_ALL));
}

// The return to home follows the signal down to the title, which builds the other hamster's stage.
void UIMainControl::S_DESTROY_ALL(bool) {
    G::sig_destroy = DestroyMode::destroy_allobjs;
    Go(ST(S_BACKTO_UIHOME));
}

// ---------------------------------------------------------------------------------------------
// Advertisement, rewarded mail, missions rule and home marks.

void UIMainControl::adbanner_off() {
    if (DebugPrimary::USE_HOME_ADBANNER_ENABLE || DebugPrimary::USE_HOMETOP_ADBANNER_ENABLE) AdBannerUtil::HideBanner();
}

void UIMainControl::adbanner_on() {
    if (DebugPrimary::USE_HOME_ADBANNER_ENABLE) AdBannerUtil::ShowBanner(0);
    if (DebugPrimary::USE_HOMETOP_ADBANNER_ENABLE) AdBannerUtil::ShowBanner(1);
}

void UIMainControl::interst_start() {
    AdBannerUtil::HideBanner();
    m_vol = SoundManager::GetMasterVolume();
    SoundManager::SetMasterVolume(0.0f);
    m_interst_done = false;
    if (AdMobInterstitialControl* a = AdMobInterstitialControl::V) {
        a->m_req = AdMobInterstitialControl::REQ::play;
        a->m_reqcb = Raise(&UIMainControl::m_interst_done);
    } else {
        m_interst_done = true;  // no advertisement to wait for
    }
}

bool UIMainControl::interst_done() {
    if (!m_interst_done) return false;
    SoundManager::SetMasterVolume(m_vol);
    AdBannerUtil::ShowBanner(1);
    return true;
}

void UIMainControl::blink_mail() {
    // With more than 8 pellets only the lucky mail is offered.
    if (UIHomeControl* h = m_uihomesm()) h->set_mail_buttons(G::pp()->numof_pellet() <= 8, true);
    if (AdAIControl* a = AdAIControl::V) a->m_disp_mail = false;
}

void UIMainControl::blinkoff_mail() {
    if (UIHomeControl* h = m_uihomesm()) h->set_mail_buttons(false, false);
}

void UIMainControl::active_newicon() {
    UIHomeControl* h = m_uihomesm();
    const auto saved = LogicUtil::event_get_timing_list();
    bool found = false;
    for (const auto& [album, items] : event_dic) {
        LogicUtil::set_event_get_timing_list(items);
        const auto flags = LogicUtil::Get_event_played_dic(album);
        for (const std::string& key : LogicUtil::Get_album_keys()) {
            auto it = flags.find(key);
            if (it == flags.end()) {
                if (engine::Engine::HasCurrent()) engine::Engine::Current().log().Error(LOG_ALBUM_FLAG_MISSING);
                continue;
            }
            if (it->second.v && !it->second.p) {
                found = true;
                break;
            }
        }
        if (found) break;
    }
    LogicUtil::set_event_get_timing_list(saved);
    if (h) h->set_newicon(found);
}

void UIMainControl::active_mission_newicon() {
    if (UIHomeControl* h = m_uihomesm()) h->set_mission_newicon(G::mission().HasUnreceivedItems());
}

void UIMainControl::missionlist_snapshot() {
    const PP* pp = G::pp();
    m_save = {pp->closeness(), pp->coin(), pp->ticket()};
    m_dailymission_save = G::mission().IsCompAndRecvDailyMission();
}

void UIMainControl::missionlsit_checkresult(int received) {
    if (m_dailymission_save) {
        G::count_tasks_for_ints += received;
        if (G::count_tasks_for_ints > 4) {
            G::count_tasks_for_ints = 0;
            const PP* pp = G::pp();
            if (pp->closeness() != m_save.closeness || pp->coin() != m_save.coin || pp->ticket() != m_save.ticket) {
                G::request_interstation_on_uihome = true;
                return;
            }
        }
        G::request_interstation_on_uihome = false;
        return;
    }
    if (G::mission().IsCompAndRecvDailyMission()) {
        G::request_interstation_on_uihome = true;
        G::count_tasks_for_ints = 0;
        return;
    }
    G::request_interstation_on_uihome = false;
}

void UIMainControl::S_MAIL(bool) {
    m_mail_id = MAILID::pellet;
    Go(ST(S_ADBANNER_OFF4));
}

void UIMainControl::S_MAIL2(bool) {
    m_mail_id = MAILID::lucky;
    Go(ST(S_ADBANNER_OFF5));
}

void UIMainControl::S_ADBANNER_OFF4(bool) {
    adbanner_off();
    Go(ST(S_AD_START));
}

void UIMainControl::S_ADBANNER_OFF5(bool) {
    adbanner_off();
    Go(ST(S_AD_START));
}

void UIMainControl::S_AD_START(bool) { Go(ST(S_OFF_BLINK_MAIL)); }

void UIMainControl::S_OFF_BLINK_MAIL(bool) {
    blinkoff_mail();
    Go(ST(S_AD_CONTROL));
}

void UIMainControl::S_AD_CONTROL(bool bFirst) {
    if (bFirst) {
        m_addone = false;
        if (AdAIControl* a = AdAIControl::V) {
            a->m_mode = AdAIControl::Mode::show;
            a->m_reqcb = Raise(&UIMainControl::m_addone);
        } else {
            m_addone = true;
        }
    }
    if (!m_addone) return;  // the offer and its advertisement run
    Go(ST(S_AD_END1));
}

void UIMainControl::S_AD_END1(bool) { Go(ST(S_BACKTO_UIHOME)); }

void UIMainControl::S_BLINK_MAILBTN(bool) {
    blink_mail();
    Go(ST(S_WAIT_AWHILE));
}

void UIMainControl::S_WAIT_AWHILE(bool bFirst) {
    const double now = engine::Engine::Current().time();
    if (bFirst) m_S_WAIT_AWHILE = now + 1.0;
    if (now <= m_S_WAIT_AWHILE) return;
    Go(ST(S_BACKTO_UIHOME));
}

// ---------------------------------------------------------------------------------------------
// Tear-down and game over.

void UIMainControl::S_GAMEOVER(bool) {
    G::sig_destroy = DestroyMode::destroy_hamobj;
    G::set_play_mode(PlayMode::TUTORIAL);
    G::pp()->set_name("");
    Go(ST(S_FADEOUT));
}

void UIMainControl::S_FADEOUT(bool bFirst) {
    if (bFirst) Fade::FadeOutSmooth(Fade::DEFAILT_FADETIME);
    if (Fade::Alpha() != 1.0f) return;  // the screen is being covered
    Fade3D::Show();
    Fade3Db::Show();
    UIUtil::HomeShow(false);
    Go(ST(S_PARAM_CALC_START2));
}

void UIMainControl::S_PARAM_CALC_START2(bool) {
    if (LogicManpukuParamControl* l = LogicManpukuParamControl::V) l->m_calc_enable = false;
    Go(ST(S_DESTROY_MOVECMD));
}

void UIMainControl::S_DESTROY_MOVECMD(bool bFirst) {
    if (bFirst) {
        bDestoryCmdDone = false;
        if (Move_CMD* m = Move_CMD::V)
            m->destroyCmd(Raise(&UIMainControl::bDestoryCmdDone));
        else
            bDestoryCmdDone = true;
    }
    if (!bDestoryCmdDone) return;  // the motion script stops
    Go(ST(S_DESTROY_TOILET));
}

void UIMainControl::S_DESTROY_TOILET(bool bFirst) {
    if (bFirst) {
        m_bToiletDone = false;
        if (ToiletControl* t = ToiletControl::V) {
            t->m_mode = ToiletControl::Mode::destroy;
            t->m_reqcb = Raise(&UIMainControl::m_bToiletDone);
        } else {
            m_bToiletDone = true;
        }
    }
    if (!m_bToiletDone) return;  // the droppings are removed
    Go(ST(S_DESTROY_STAGE));
}

void UIMainControl::S_DESTROY_STAGE(bool bFirst) {
    if (bFirst) {
        m_stageDestroyDone = false;
        if (Stage2MainControl* s = Stage2MainControl::V)
            s->m_requestDestroy = Raise(&UIMainControl::m_stageDestroyDone);
        else
            m_stageDestroyDone = true;
    }
    if (!m_stageDestroyDone) return;  // the stage controller destroys what the mode names
    // The mode is read now: one written during the tear-down decides.
    switch (G::sig_destroy) {
        case DestroyMode::destroy_cage:
        case DestroyMode::destroy_hamobj: Go(ST(S_SIG_OFF1)); return;
        case DestroyMode::backto_game_start: Go(ST(S_SIG_OFF2)); return;
        default: Go(ST(S_FONT_INIT1)); return;
    }
}

void UIMainControl::S_SIG_OFF1(bool) {
    G::sig_destroy = DestroyMode::none;
    Go(ST(S_CHECK_RGROUP1));
}

void UIMainControl::S_CHECK_RGROUP1(bool) {
    Go(G::gp().rgroup() == GAD::RGroup::group_a ? ST(S_SETFOR_GAMEOVER) : ST(S_FADEOUTALL));
}

void UIMainControl::S_SETFOR_GAMEOVER(bool) {
    G::pp()->set_toiletnum(0);
    Go(ST(S_TITLE2));
}

void UIMainControl::S_SIG_OFF2(bool) {
    G::sig_destroy = DestroyMode::none;
    Go(ST(S_DATASAVE));
}

void UIMainControl::S_FONT_INIT1(bool) {
    if (G::sig_fontchange) text_init_localize();
    Go(ST(S_SIG_OFF));
}

void UIMainControl::S_SIG_OFF(bool) {
    G::sig_destroy = DestroyMode::none;
    Go(ST(S_TITLE2));
}

void UIMainControl::S_END(bool) {}


void UIMainControl::ResetStatics() { panel_list.clear(); }
