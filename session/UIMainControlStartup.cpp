// The main flow's states from start-up to home: the start-up chain up to the title, the title
// with the tutorial entry and the game start, then the stage set-up and the entry to home.
#include "session/UIMainControl.h"

#include <utility>
#include <vector>

#include "behaviour/AnimalEventIniRead.h"
#include "behaviour/Move_CMD.h"
#include "data/TID.h"
#include "data/TP.h"
#include "engine/Engine.h"
#include "engine/assets/PackageFolders.h"
#include "framework/FlagRaiser.h"
#include "framework/Debug.h"
#include "framework/Fade.h"
#include "framework/SoundManager.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/GP.h"
#include "model/LogicCalcControl.h"
#include "model/LogicManpukuParamControl.h"
#include "model/PPList.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "screens/UIOptionControl.h"
#include "services/AdBannerUtil.h"
#include "services/AdMobRewardControl.h"
#include "services/LocalPushApp.h"
#include "session/SplashScreenControl.h"
#include "session/TipsControl.h"
#include "session/UIHomeControl.h"
#include "session/UITitle2Control.h"
#include "session/UIZoomButtonOnOff.h"
#include "stage/ABControl.h"
#include "stage/Camera2Control.h"
#include "stage/PreStageControl.h"
#include "stage/ToiletControl.h"
#include "tutorial/FureaiTutoControl.h"
#include "tutorial/TutoFlowControl.h"

// ==== States: start-up ====

void UIMainControl::S_START(bool) { GoNextFrame(ST(S_START_CHECK_UPDATE)); }

void UIMainControl::S_START_CHECK_UPDATE(bool) {
    // Only starts the check. Its result is first used in S_CHECK_NEWVERSIO, after the caches and
    // the title screen have been dealt with.
    check_update_start();
    GoNextFrame(ST(S_CHECK_START_PATTERN));
}

// A tutorial start takes the splash cover down now and shows the logo. Any other start skips the
// logo and leaves the cover up until S_OFF_SPLASH1. Both paths meet again in S_CHECKVERSION.
void UIMainControl::S_CHECK_START_PATTERN(bool) {
    GoNextFrame(cpm(PlayMode::TUTORIAL) ? ST(S_OFF_SPLASH) : ST(S_SET_SOUNDVOLUME1));
}

// Callers must first see the cover in S_WAIT_REQ. The on/off value is written before the callback,
// so the request is complete when the callback appears; the callback is empty because nothing
// waits for the cover to go.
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
    GoNextFrame(ST(S_SET_SOUNDVOLUME));
}

void UIMainControl::S_SET_SOUNDVOLUME(bool) {
    SoundManager::SetAppVolume();
    GoNextFrame(ST(S_Logo));
}

void UIMainControl::S_Logo(bool bFirst) {
    if (bFirst) {
        G::current_ui_clrset(UI_LOGO_CONTROL);
        if (UICmnEventMachine* host = UIUtil::Create(UI_LOGO_CONTROL, nullptr)) host->Kick();
    }
    if (!UIUtil::IsDone(UI_LOGO_CONTROL)) return;  // the logo still shows
    UIUtil::Destroy(UI_LOGO_CONTROL);
    GoNextFrame(ST(S_CHECKVERSION));
}

// Does the same work as S_SET_SOUNDVOLUME but has another successor. Each state names its own next
// state, so a step used on two paths exists twice.
void UIMainControl::S_SET_SOUNDVOLUME1(bool) {
    SoundManager::SetAppVolume();
    GoNextFrame(ST(S_FORCE_LOG));
}

void UIMainControl::S_FORCE_LOG(bool) {
    force_log();
    GoNextFrame(ST(S_HIDEALL));
}

void UIMainControl::S_HIDEALL(bool) {
    Fade::HideImmediate();
    GoNextFrame(ST(S_CHECKVERSION));
}

void UIMainControl::S_CHECKVERSION(bool) {
    const auto stored = SettingsSaves::VERSION_SAVE();
    // No stored version, as on a first run, counts as a change. The download cache is therefore
    // cleared once for each new build string, and later starts of the same build keep it.
    if (!stored || stored != G::buildVersionWithSvnRev) {
        SettingsSaves::set_VERSION_SAVE(G::buildVersionWithSvnRev);
        PlayerPrefsUtil::Save();
        engine::PackageFolders::Default(engine::Engine::Current().dataDir()).ClearDownloadCache();
        LogLine(LOG_CACHE_CLEARED);
    }
    GoNextFrame(ST(S_LOADCACHE1));
}

void UIMainControl::S_LOADCACHE1(bool bFirst) {
    if (bFirst) {
        m_cacheDone = false;
        m_cacheAsked = false;
    }
    // A second flag is needed because the loader may not exist on the first pass, so bFirst alone
    // is not enough. The request is tried each time until ABControl is there, and is then posted
    // only once.
    if (!m_cacheAsked) {
        ABControl* ab = ABControl::V;
        if (!ab) return;  // the app scene with the loader has not arrived yet
        ab->m_rqCaheLoadCb = RaiseFlag(this, &UIMainControl::m_cacheDone);
        m_cacheAsked = true;
    }
    if (!m_cacheDone) return;  // the loader has not opened yet
    GoNextFrame(ST(S_EXTRA_TEX_LIST));
}

void UIMainControl::S_EXTRA_TEX_LIST(bool bFirst) {
    // The start call runs once and the flag is polled afterwards. S_SafeAreaAdjuster follows the
    // same pattern.
    if (bFirst) getextexlist_start();
    if (!m_getextexlist_done) return;
    GoNextFrame(ST(S_SafeAreaAdjuster));
}

void UIMainControl::S_SafeAreaAdjuster(bool bFirst) {
    if (bFirst) adjuster_start();
    if (!m_adjuster_done) return;
    GoNextFrame(ST(S_CREATE_UITITLE2));
}

void UIMainControl::S_PANEL_INIT(bool) {
    panel_init();
    GoNextFrame(ST(S_FONT_INIT));
}

void UIMainControl::S_FONT_INIT(bool) {
    // Only the system font needs this step here. A font change made later is handled in
    // S_FONT_INIT1 after the tear-down.
    if (G::fonttype() == FontType::System) text_init_localize();
    GoNextFrame(ST(S_ZOOMONOFFSTART));
}

void UIMainControl::S_ZOOMONOFFSTART(bool) {
    if (UIZoomButtonOnOff* z = UIZoomButtonOnOff::V) z->SetEnabled(true);
    GoNextFrame(ST(S_CREATE_EVENT));
}

void UIMainControl::S_CREATE_EVENT(bool) {
    std::vector<EventGetTimiingItem> parent, child, family;
    AnimalEventIniRead::ReadListInfoAll(parent, child, family);
    // The lists are rebuilt as a whole, so nothing is left over from an earlier run.
    // active_newicon() walks event_dic, and while it is empty finds nothing new.
    event_dic.clear();
    event_dic[LogicUtil::AlbumType::Parent] = std::move(parent);
    event_dic[LogicUtil::AlbumType::Child] = std::move(child);
    event_dic[LogicUtil::AlbumType::Family] = std::move(family);
    GoNow(ST(S_OFF_SPLASH1));
}

void UIMainControl::S_OFF_SPLASH1(bool) {
    // As in S_OFF_SPLASH, the request is held back until the cover is ready to take one. Without a
    // cover the flow goes straight on.
    if (SplashScreenControl* s = SplashScreenControl::V; s && s->state() != SplashScreenControl::St::S_WAIT_REQ) return;
    OffSplash();
    GoNextFrame(ST(S_FIRST_AD_LOAD));
}

void UIMainControl::S_FIRST_AD_LOAD(bool) {
    // An existing request is left alone. The flow does not wait for the preload, so a slow or
    // failed one cannot hold up the start.
    if (AdMobRewardControl* ad = AdMobRewardControl::V; ad && !ad->REQ_EXIST()) {
        ad->REQ_PRELOAD();
        if (!ad->REQ_EXIST_PRELOAD()) Debug::Log(LOG_AD_PRELOADED);
    }
    GoNextFrame(ST(S_CHECK_NEWVERSIO));
}

void UIMainControl::S_CHECK_NEWVERSIO(bool) {
    GoNextFrame(check_update_needs() ? ST(S_MSG_NEEDUPDATE) : ST(S_CHECK_TUTO2));
}

void UIMainControl::S_MSG_NEEDUPDATE(bool bFirst) {
    if (bFirst) {
        Fade::Show();
        UIUtil::FadeShow();
        // The old answer must be removed on each entry. S_JUMP_TO_STORE comes back to this state,
        // and a remaining Button_YES would send the player to the store again without asking.
        m_S_MSG_NEEDUPDATE.reset();
        engine::Ref<UIMainControl> self(this);
        UIUtil::Show2btnwin(TP::Get(TID::update_app_available), TP::Get(TID::update_no), TP::Get(TID::update_yes),
                            [self](const std::string& name) {
                                if (UIMainControl* m = self.get()) m->m_S_MSG_NEEDUPDATE = name;
                            });
    }
    if (!m_S_MSG_NEEDUPDATE) return;  // the dialog is open
    Fade::Hide();
    // Only Button_YES leads to the store; every other button name continues the start.
    GoNextFrame(*m_S_MSG_NEEDUPDATE == "Button_YES" ? ST(S_JUMP_TO_STORE) : ST(S_CHECK_TUTO2));
}

void UIMainControl::S_JUMP_TO_STORE(bool) {
    check_update_gostore();
    // Going back to the dialog means it is shown again after the store was opened, and the player
    // can then decline and go on.
    GoNextFrame(ST(S_MSG_NEEDUPDATE));
}

void UIMainControl::S_CHECK_TUTO2(bool) { GoNextFrame(ST(S_IS_UPDATE_TOS)); }

void UIMainControl::S_IS_UPDATE_TOS(bool) {
    // The agreement has to be settled before the tutorial or the title, so both paths pass this
    // check.
    GoNextFrame(G::EULA_TOS_NEED_CONFIRM() ? ST(S_SHOW_UPDATE) : ST(S_CHECK_TUTO));
}

void UIMainControl::S_SHOW_UPDATE(bool bFirst) {
    if (bFirst) {
        UIUtil::FadeShow();
        uiagr_show_start();
    }
    if (!m_bShowUIAgreementDone) return;  // the player has not agreed yet
    GoNextFrame(ST(S_CHECK_TUTO));
}

// A new player goes straight to parameter set-up and the tutorial without seeing the title. All
// others get the title first.
void UIMainControl::S_CHECK_TUTO(bool) { GoNextFrame(cpm(PlayMode::TUTORIAL) ? ST(S_PARAM_INIT) : ST(S_TITLE2)); }

// ==== States: title, tutorial entry and game start ====

void UIMainControl::S_TITLE2(bool) {
    AdBannerUtil::HideBanner();
    GoNow(ST(S_SETUP_STAGE2));
}

void UIMainControl::S_SETUP_STAGE2(bool bFirst) {
    if (bFirst) {
        m_S_SETUP_STAGE2 = false;
        if (PreStageControl* ps = PreStageControl::V) {
            // Only the preload is asked for behind the title. The full build follows in
            // S_SETUP_STAGE1, which uses the same request fields, so this request has to be
            // answered before the flow moves on.
            ps->m_req = PreStageControl::REQ::preload;
            ps->m_reqcb = RaiseFlag(this, &UIMainControl::m_S_SETUP_STAGE2);
        }
    }
    if (!m_S_SETUP_STAGE2) return;
    GoNow(ST(S_TITLE3));
}

// Offers s as the next state if the title was left by one of the two option buttons. A next state
// that is already set is kept, and an empty title_result matches neither name.
void UIMainControl::br_Setting(const State& s) {
    if (HasNextState()) return;
    if (G::title_result == std::optional<std::string>("Button_SETTING") ||
        G::title_result == std::optional<std::string>("Button_TitleOption"))
        SetNextState(s);
}

void UIMainControl::S_TITLE3(bool bFirst) {
    if (bFirst) {
        // A tear-down request left over from the last session must not survive into the new one,
        // or S_CHECK_DESTROY would act on it on the way to home.
        G::sig_destroy = DestroyMode::none;
        G::current_ui_clrset(UI_TITLE2_CONTROL);
        m_bTitle2Show_done = false;
        if (UITitle2Control* t = m_uititle2sm()) {
            t->set_title();
            t->m_kickcb = RaiseFlag(this, &UIMainControl::m_bTitle2Show_done);
        }
    }
    if (!m_bTitle2Show_done) return;  // the title waits for the player
    br_Setting(ST(S_SHOWOPT));
    GoNextFrame(ST(S_TITLE_START_TUTO));
}

void UIMainControl::S_SHOWOPT(bool bFirst) {
    if (bFirst) {
        G::current_ui_clrset(UI_OPTION_CONTROL);
        m_bOptionShow_done = false;
        if (UIOptionControl* o = m_uioptionsm()) {
            o->m_fromTitleOrHome = true;
            o->m_kickcb = RaiseFlag(this, &UIMainControl::m_bOptionShow_done);
        }
    }
    if (!m_bOptionShow_done) return;
    // Returns to S_TITLE2 and not to S_TITLE3, so the preload and the banner step run again before
    // the title is shown.
    GoNextFrame(ST(S_TITLE2));
}

void UIMainControl::S_TITLE_START_TUTO(bool) {
    GoNextFrame(cpm(PlayMode::PLAY) ? ST(S_FORCE_AI) : ST(S_TITLE_START_TUTO1));
}

void UIMainControl::S_TITLE_START_TUTO1(bool) {
    // Any start outside PLAY mode sets the tutorial back to its first step, and this is saved
    // before the parameters are initialised.
    if (TutoFlowControl* t = TutoFlowControl::V) t->set_tuto_prgs(TutorialProgress::FIRST);
    PlayerPrefsUtil::Save();
    GoNextFrame(ST(S_PARAM_INIT));
}

void UIMainControl::S_FORCE_AI(bool) {
    if (LogicCalcControl* c = LogicCalcControl::V) c->m_force_ai = true;
    GoNextFrame(ST(S_RESERVE_TIPS));
}

void UIMainControl::S_RESERVE_TIPS(bool) {
    // The tip is left out when an interstitial is already requested. S_SHOW_TIPS_IF runs before
    // S_CHECK_REQUEST_FLG, so the player would otherwise get the tip and the advertisement one
    // after the other.
    if (TipsControl* t = TipsControl::V; t && !G::request_interstation_on_uihome) t->m_mode = TipsControl::MODE::starting;
    GoNextFrame(ST(S_DATASAVE));
}

void UIMainControl::S_PARAM_INIT(bool bFirst) {
    // The set-up reports through a static flag of PPList instead of a callback, so the state polls
    // it.
    if (bFirst) PPList::ParameterInit_start();
    if (!PPList::m_parameterInit_done) return;
    GoNextFrame(ST(S_SIG_MESSAGE));
}

void UIMainControl::S_SIG_MESSAGE(bool) {
    G::msg_gamestart();
    GoNextFrame(ST(S_SETUI_TUTO));
}

void UIMainControl::S_SETUI_TUTO(bool) {
    G::current_ui_clrset(UI_TUTO_CONTROL);
    GoNextFrame(ST(S_TUTO_FLOW));
}

void UIMainControl::S_TUTO_FLOW(bool bFirst) {
    if (bFirst) {
        m_done_S_TUTO_FLOW = false;
        // The tutorial control has one callback slot for both of its parts. This first part must
        // have answered before S_TUTO2 uses the slot for the second.
        if (TutoFlowControl* t = TutoFlowControl::V) t->m_reqcb = RaiseFlag(this, &UIMainControl::m_done_S_TUTO_FLOW);
    }
    if (!m_done_S_TUTO_FLOW) return;  // the tutorial's first part runs
    // A tutorial that was backed out of returns to the title without saving; otherwise the game
    // goes on to S_DATASAVE.
    const bool backed = TutoFlowControl::V && TutoFlowControl::V->m_pet_backed;
    GoNextFrame(backed ? ST(S_TITLE2) : ST(S_DATASAVE));
}

// The tutorial, a normal start and the backto_game_start tear-down join here. Whatever they
// changed is saved before the stage is set up.
void UIMainControl::S_DATASAVE(bool) {
    PlayerPrefsUtil::Save();
    GoNextFrame(ST(S_SIG_MESSAG2));
}

void UIMainControl::S_SIG_MESSAG2(bool) {
    G::msg_gamestart();
    GoNextFrame(ST(S_UPDATESHOW_ON));
}

void UIMainControl::S_UPDATESHOW_ON(bool) {
    // Set before the stage is built. A rebuild that enters at S_FADEOUTALL after a tear-down skips
    // this state and keeps the value as it was.
    G::updateshow_btn_on = true;
    GoNextFrame(ST(S_FADEOUTALL));
}

// ==== States: stage set-up and entry to home ====

void UIMainControl::S_FADEOUTALL(bool) {
    // Takes the fade off at once, with no animation. The loading display of the next state then
    // covers the set-up of the stage.
    Fade::HideImmediate();
    GoNextFrame(ST(S_SHOW_LOADING));
}

void UIMainControl::S_SHOW_LOADING(bool) {
    panel_hideAll();
    UIUtil::ShowLoading(true);
    GoNextFrame(ST(S_MOVCMD_CLREXEC));
}

void UIMainControl::S_MOVCMD_CLREXEC(bool) {
    // Leftover motion commands are cleared before the new stage is built; S_MOVESTART1 starts the
    // script afresh.
    if (Move_CMD* m = Move_CMD::V) m->ClearRunExec();
    GoNextFrame(ST(S_SETUP_STAGE1));
}

void UIMainControl::S_SETUP_STAGE1(bool bFirst) {
    if (bFirst) {
        // A newly built stage needs its motion script started. Clearing this here lets
        // S_CHECK_CMDDONE take S_MOVESTART1 once per stage, while later passes from the home skip
        // it.
        m_bCmdStarted = false;
        m_S_SETUP_STAGE1 = false;
        if (PreStageControl* ps = PreStageControl::V) {
            ps->m_req = PreStageControl::REQ::mainload;
            ps->m_reqcb = RaiseFlag(this, &UIMainControl::m_S_SETUP_STAGE1);
        }
    }
    if (!m_S_SETUP_STAGE1) return;  // the stage is being built
    GoNextFrame(ST(S_RESUME_TOILET));
}

// Runs after the stage is built. It shares m_mode and m_reqcb with the destroy requests, so it too
// waits for its answer before the flow goes on.
void UIMainControl::S_RESUME_TOILET(bool bFirst) {
    if (bFirst) {
        m_bS_RESUME_TOILET = false;
        if (ToiletControl* t = ToiletControl::V) {
            t->m_mode = ToiletControl::Mode::resume;
            t->m_reqcb = RaiseFlag(this, &UIMainControl::m_bS_RESUME_TOILET);
        }
    }
    if (!m_bS_RESUME_TOILET) return;
    GoNextFrame(ST(S_HIDE3D));
}

void UIMainControl::S_HIDE3D(bool) {
    Fade3D::HideImmediate();
    GoNextFrame(ST(S_SET_PARAM));
}

void UIMainControl::S_SET_PARAM(bool) {
    UIUtil::affect_param_im();
    // Marks the first pass after a stage set-up. S_SET_LOCALPUSH1 and S_CAMTELOP1 act only while
    // it is set, and the second of them clears it.
    m_startup = true;
    GoNextFrame(ST(S_HIDE_LOADING));
}

void UIMainControl::S_HIDE_LOADING(bool) {
    UIUtil::ShowLoading(false);
    GoNextFrame(ST(S_SHOW_UIHOME1));
}

void UIMainControl::S_SHOW_UIHOME1(bool) {
    G::current_ui_clrset(UI_HOME_CONTROL);
    UIUtil::HomeShow(true);
    GoNow(ST(S_CHECK_TUTO1));
}

void UIMainControl::S_CHECK_TUTO1(bool) { GoNextFrame(cpm(PlayMode::TUTORIAL) ? ST(S_TUTO2) : ST(S_HAM_CAMERA)); }

// The second part of the tutorial needs the finished stage and the visible home, which is why it
// is separate from S_TUTO_FLOW.
void UIMainControl::S_TUTO2(bool bFirst) {
    if (bFirst) {
        m_bS_TUTO2 = false;
        if (TutoFlowControl* t = TutoFlowControl::V) t->m_reqcb = RaiseFlag(this, &UIMainControl::m_bS_TUTO2);
    }
    if (!m_bS_TUTO2) return;  // the guided first play runs
    GoNextFrame(ST(S_HAM_CAMERA));
}

void UIMainControl::S_HAM_CAMERA(bool) {
    if (Camera2Control* c = Camera2Control::V) c->init_cam();
    GoNextFrame(ST(S_FADEUI_IN));
}

void UIMainControl::S_FADEUI_IN(bool) {
    UIUtil::FadeShowImidiate();
    GoNextFrame(ST(S_FADEINALL));
}

void UIMainControl::S_FADEINALL(bool) {
    // The fade is only started here. The following states go on during its 0.25 seconds.
    Fade::FadeIn(0.25f);
    GoNextFrame(ST(S_CHEC_UPDATESHOW));
}

void UIMainControl::S_CHEC_UPDATESHOW(bool) { GoNextFrame(updateshow_need() ? ST(S_UPDATE_SHOW) : ST(S_SETBGM)); }

void UIMainControl::S_UPDATE_SHOW(bool bFirst) {
    if (bFirst) updateshow_start();
    if (!m_updateshow_done) return;  // the notice is open
    // Set after the notice is closed and before S_ASK_AIPLAY, so it is already in place when the
    // away-time calculation is requested.
    if (LogicCalcControl* c = LogicCalcControl::V) c->m_force_ai = true;
    GoNextFrame(ST(S_SETBGM1));
}

void UIMainControl::S_SETBGM(bool) {
    // Music that already plays is left running, so a second entry to home does not start the tune
    // from the beginning.
    if (!SoundManager::IsBGMPlaying()) SoundManager::PlayBGM(SoundManager::BGM_KIND::MAIN, true, 0.5f);
    GoNextFrame(ST(S_ASK_AIPLAY));
}

void UIMainControl::S_SETBGM1(bool bFirst) { S_SETBGM(bFirst); }

void UIMainControl::S_ASK_AIPLAY(bool bFirst) {
    if (bFirst) {
        m_bLLC = false;
        engine::Ref<UIMainControl> self(this);
        if (LogicLeaveControl* l = LogicLeaveControl::V) {
            l->Req(LogicLeaveControl::E::enter_home, [self](LogicLeaveControl::R r) {
                if (UIMainControl* m = self.get()) {
                    // The result is written first and the flag last, because the flag is what ends
                    // the wait.
                    m->m_rLLC = r;
                    m->m_bLLC = true;
                }
            });
        }
    }
    if (!m_bLLC) return;  // the life-cycle logic has not answered
    // Goes straight to the calculation, while S_NEED_AI_PLAY takes a detour through
    // S_PARAM_CALC_START3 because the home has the parameter logic running.
    GoNow(m_rLLC == LogicLeaveControl::R::call_aiplay ? ST(S_CALL_AIPLAY) : ST(S_NEWICON));
}

void UIMainControl::S_CALL_AIPLAY(bool bFirst) {
    if (bFirst) {
        // Easily confused with m_bLLC: that flag belongs to the life-cycle answer in S_ASK_AIPLAY,
        // this one to the away-time calculation.
        m_bLCC = false;
        if (LogicCalcControl* c = LogicCalcControl::V) c->m_reqcb = RaiseFlag(this, &UIMainControl::m_bLCC);
    }
    if (!m_bLCC) return;  // the away-time calculation runs
    // The calculation may have changed the values, so the home display is refreshed only after it
    // has ended.
    UIUtil::Update_home_top_values();
    GoNextFrame(ST(S_CHECK_RGROUP));
}

void UIMainControl::S_CHECK_RGROUP(bool) {
    // Game over is tested before the tear-down request. In group_a S_GAMEOVER writes its own mode
    // over whatever was asked for.
    GoNextFrame(G::gp().rgroup() == GAD::RGroup::group_a ? ST(S_GAMEOVER) : ST(S_CHECK_DESTROY));
}

void UIMainControl::S_CHECK_DESTROY(bool) {
    // A tear-down requested before or during the calculation is carried out now, before the home
    // keys are armed.
    GoNextFrame(G::sig_destroy != DestroyMode::none ? ST(S_FADEOUT) : ST(S_NEWICON));
}

void UIMainControl::S_NEWICON(bool) { GoNextFrame(ST(S_CHECK_CMDDONE)); }

void UIMainControl::S_CHECK_CMDDONE(bool) {
    G::touch_control_onoff = true;
    GoNextFrame(m_bCmdStarted ? ST(S_PARAM_CALC_START) : ST(S_MOVESTART1));
}

void UIMainControl::S_MOVESTART1(bool) {
    if (Move_CMD* m = Move_CMD::V) m->RunNormal();
    m_bCmdStarted = true;
    GoNextFrame(ST(S_PARAM_CALC_START));
}

void UIMainControl::S_PARAM_CALC_START(bool) {
    if (LogicManpukuParamControl* l = LogicManpukuParamControl::V) l->m_calc_enable = true;
    GoNextFrame(ST(S_IS_LONGFADE));
}

void UIMainControl::S_IS_LONGFADE(bool) {
    // Reads and clears the request in one step, so the extra wait applies to one entry only.
    const bool longfade = std::exchange(G::cage_request_longfade, false);
    GoNextFrame(longfade ? ST(S_WAIT) : ST(S_SHOW_UPDATEBTN));
}

void UIMainControl::S_WAIT(bool bFirst) {
    // The wait object is made once on entry and then only polled; making it again in each pass
    // would restart the half second.
    if (bFirst) m_ws = TimeUtil::WaitTime(0.5);
    if (!m_ws.IsDone()) return;
    GoNextFrame(ST(S_SHOW_UPDATEBTN));
}

void UIMainControl::S_SHOW_UPDATEBTN(bool) {
    updateshow_btn_show();
    GoNextFrame(ST(S_FADE3D_IN3));
}

void UIMainControl::S_FADE3D_IN3(bool) {
    // Only a full cover is faded. On a pass from the home, where the view is already clear,
    // nothing is started and the view does not flash.
    if (Fade3D::Alpha() == 1.0f) Fade3D::FadeIn();
    GoNextFrame(ST(S_SHOWERR_IF_TYPERROR));
}

void UIMainControl::S_SHOWERR_IF_TYPERROR(bool bFirst) {
    if (bFirst) {
        // True means there is nothing to wait for. Only a pending skin error turns it to false,
        // and the error mark is cleared before the window opens so that the message appears once.
        m_S_SHOWERR_IF_TYPERROR = true;
        if (G::error_hamtype_skin1) {
            G::error_hamtype_skin1 = false;
            m_S_SHOWERR_IF_TYPERROR = false;
            UIUtil::ShowMsgwin(TP::Get(TID::skinerr_reset), RaiseFlag(this, &UIMainControl::m_S_SHOWERR_IF_TYPERROR));
        }
    }
    if (!m_S_SHOWERR_IF_TYPERROR) return;  // the message window is open
    GoNextFrame(ST(S_SET_LOCALPUSH1));
}

void UIMainControl::S_SET_LOCALPUSH1(bool) {
    if (m_startup) LocalPushApp::SetPush(false);
    GoNextFrame(ST(S_CAMTELOP1));
}

void UIMainControl::S_CAMTELOP1(bool) {
    if (m_startup) {
        // Returning without a next state keeps the flow here until both covers are fully clear, so
        // the camera text does not appear behind them.
        if (Fade3Db::Alpha() != 0.0f || Fade3D::Alpha() != 0.0f) return;  // the 3D view still clears
        if (UIHomeControl* h = UIUtil::GetHomeControl()) h->ShowCameraModeText();
        // Cleared in the last state that reads it. Clearing it sooner would drop the camera text.
        m_startup = false;
    }
    GoNextFrame(ST(S_FUREAI_TUTOON));
}

void UIMainControl::S_FUREAI_TUTOON(bool bFirst) {
    // Once the tutorial is done nothing is decided again. Both the empty and the false value are
    // judged anew on each entry, so a tutorial that had to wait can start later and a started one
    // is resumed.
    if (bFirst && G::fureai_tuto_done() != std::optional<bool>(true)) {
        if (G::gp().hicon() != GAD::HIcon::good || G::tutoadv_cafe_status() == std::optional<bool>(false)) {
            // The tutorial waits for a healthy hamster and for the end of the guided cafe.
            G::set_fureai_tuto_done(std::nullopt);
        } else {
            G::set_fureai_tuto_done(false);
            if (FureaiTutoControl* f = FureaiTutoControl::V) f->Resume();
            if (Camera2Control* c = Camera2Control::V) c->SetHamCam();
            // A pending interstitial is dropped, as S_CHECK_REQUEST_FLG would otherwise start it
            // in the middle of the tutorial.
            G::request_interstation_on_uihome = false;
        }
    }
    // Only a running tutorial has the droppings removed first. An empty value goes on like a
    // finished one, straight to arming the keys.
    GoNextFrame(G::fureai_tuto_done() == std::optional<bool>(false) ? ST(S_DELALLTOILET) : ST(S_PREPARE_INPUT));
}

void UIMainControl::S_DELALLTOILET(bool bFirst) {
    if (bFirst) {
        m_bS_DELALLTOILET = false;
        if (ToiletControl* t = ToiletControl::V) {
            t->m_mode = ToiletControl::Mode::destroy;
            t->m_reqcb = RaiseFlag(this, &UIMainControl::m_bS_DELALLTOILET);
        }
    }
    if (!m_bS_DELALLTOILET) return;
    GoNextFrame(ST(S_PREPARE_INPUT));
}
