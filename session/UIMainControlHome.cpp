// The main flow's home loop: arming the home keys, the dispatch table and the return to home;
// the advertisement, rewarded mail, missions rule and home marks; the tear-down and game over.
#include "session/UIMainControl.h"

#include <string>

#include "behaviour/FureaiEnterTouchControl.h"
#include "behaviour/Move_CMD.h"
#include "data/TID.h"
#include "data/TP.h"
#include "debug/DebugPrimary.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/FlagRaiser.h"
#include "framework/Fade.h"
#include "framework/SoundManager.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/GP.h"
#include "model/LogicManpukuParamControl.h"
#include "model/Mission.h"
#include "model/PP.h"
#include "services/AdAIControl.h"
#include "services/AdBannerUtil.h"
#include "services/AdMobInterstitialControl.h"
#include "session/TipsControl.h"
#include "session/UIHomeControl.h"
#include "stage/Stage2MainControl.h"
#include "stage/ToiletControl.h"

// ==== Home loop: arming, dispatch and the return to home ====

void UIMainControl::OnHomeInput(const std::optional<std::string>& name) {
    // An empty name is ignored, so it cannot clear a press that still waits. While
    // tutoadv_disable_home_key is set, presses are dropped and not kept for later.
    if (!name || G::tutoadv_disable_home_key) return;
    m_input_key_val = name;  // a newer press replaces an older one
}

// Start of the arming chain, which runs through touch, tips and banner to S_GAMEPLAY.
// S_CHECK_NEW_MISSION also leads here, so the chain runs again after a return through
// S_BACKTO_UIHOME.
void UIMainControl::S_PREPARE_INPUT(bool) {
    G::play_ui_mode = PlayUIMode::Home;
    G::set_msg_onoff(true);
    G::current_ui_clrset(UI_HOME_CONTROL);
    if (UIHomeControl* h = m_uihomesm()) {
        // The home control keeps this callback after the state has ended. It therefore holds a Ref
        // and asks it for the object at each press instead of keeping a bare this.
        engine::Ref<UIMainControl> self(this);
        h->m_request_input = [self](const std::string& name) {
            if (UIMainControl* m = self.get()) m->OnHomeInput(name);
        };
    }
    GoNextFrame(ST(S_ENABLE_TOUCH_CONTROL));
}

void UIMainControl::S_ENABLE_TOUCH_CONTROL(bool) {
    G::touch_control_onoff = true;
    GoNextFrame(ST(S_SHOW_TIPS_IF));
}

void UIMainControl::S_SHOW_TIPS_IF(bool bFirst) {
    if (bFirst) {
        // The flag is cleared before the callback is handed over, so an answer that comes at once
        // is not lost. Without a TipsControl it is set directly, as no callback would ever end the
        // wait.
        m_S_SHOW_TIPS_IF = false;
        if (TipsControl* t = TipsControl::V)
            t->m_reqcb = RaiseFlag(this, &UIMainControl::m_S_SHOW_TIPS_IF);
        else
            m_S_SHOW_TIPS_IF = true;
    }
    if (!m_S_SHOW_TIPS_IF) return;  // the tip is shown
    GoNextFrame(ST(S_ADBANNER_ON));
}

void UIMainControl::S_ADBANNER_ON(bool) {
    adbanner_on();
    GoNextFrame(ST(S_CHECK_REQUEST_FLG));
}

void UIMainControl::S_CHECK_REQUEST_FLG(bool) {
    GoNextFrame(G::request_interstation_on_uihome ? ST(S_CHECKADLIMIT) : ST(S_GAMEPLAY));
}

// Both branches end with request_interstation_on_uihome cleared, so one request gives at most one
// interstitial. True leads through the shop message to the advertisement; false skips it and sets
// request_statemsg_skipping_inters.
void UIMainControl::S_CHECKADLIMIT(bool) {
    GoNextFrame(G::bAdvertisementLimitExpired() ? ST(S_MSG_FROM_SHOP1) : ST(S_SKIPMSG1));
}

void UIMainControl::S_MSG_FROM_SHOP1(bool bFirst) {
    if (bFirst) {
        m_S_MSG_FROM_SHOP1 = false;
        UIUtil::ShowMsgwin(TP::Get(TID::as_shop_interstadd), RaiseFlag(this, &UIMainControl::m_S_MSG_FROM_SHOP1));
    }
    if (!m_S_MSG_FROM_SHOP1) return;  // the message window is open
    GoNextFrame(ST(S_INTERSTATIAL1));
}

void UIMainControl::S_INTERSTATIAL1(bool bFirst) {
    if (bFirst) interst_start();
    // interst_done() has side effects once it returns true, so the state must be left in that same
    // pass. The request is cleared only after the advertisement has ended.
    if (!interst_done()) return;  // the advertisement is on
    G::request_interstation_on_uihome = false;
    GoNextFrame(ST(S_GAMEPLAY));
}

void UIMainControl::S_SKIPMSG1(bool) {
    G::request_interstation_on_uihome = false;
    G::request_statemsg_skipping_inters = true;
    GoNextFrame(ST(S_GAMEPLAY));
}

void UIMainControl::ai_check() {
    // This method only ever turns m_ai_ok off. With an inner level of 3, a closeness level of 2
    // clears it and a level of 3 leaves it alone; Dispatch() then sends the flow to
    // S_NEED_AI_PLAY.
    if (m_ai_ok() && G::pp()->closenessLevel() < G::gp().clossenss_level_inner()) set_m_ai_ok(false);
    if (!m_ai_ok()) return;
    // A check is posted only while the callback slot is free, so a request that still waits is not
    // overwritten. The empty lambda does no work, but it fills the slot and so marks the request
    // as made.
    if (AdAIControl* a = AdAIControl::V; a && !a->m_reqcb) {
        a->m_mode = AdAIControl::Mode::check;
        a->m_reqcb = [] {};
    }
}

// Returns true when a next state was chosen; false leaves the state and the stored press as they
// are. The order of the tests is the priority: tear-down, the m_ai_ok check, early buttons, mail
// blink, touch event, late buttons.
bool UIMainControl::Dispatch() {
    struct Row {
        const char* name;
        State state;
    };
    if (G::sig_destroy != DestroyMode::none) return GoNextFrame(ST(S_FADEOUT)), true;
    if (!m_ai_ok()) return GoNextFrame(ST(S_NEED_AI_PLAY)), true;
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
    // These two buttons give way to the mail blink and the touch event. If Button_Option is stored
    // while m_disp_mail is set, S_BLINK_MAILBTN runs first and the press stays stored for a later
    // pass.
    const Row late[] = {{"Button_Switch", ST(S_CHECK_BYOKI)}, {"Button_Option", ST(S_ADBANNER_OFF13)}};
    auto byName = [this](const Row* begin, const Row* end) {
        for (const Row* r = begin; r != end; ++r) {
            // An empty optional compares as unequal to every name, so no row matches when there is
            // no press.
            if (m_input_key_val != r->name) continue;
            // The press is used up before the state changes; otherwise the same button would open
            // its screen again on the next return to home.
            m_input_key_val.reset();
            GoNextFrame(r->state);
            return true;
        }
        return false;
    };
    if (byName(std::begin(early), std::end(early))) return true;
    if (ad && ad->m_disp_mail) return GoNextFrame(ST(S_BLINK_MAILBTN)), true;
    if (fureai && fureai->m_kick_fureai) return GoNextFrame(ST(S_GO_FUREAI)), true;
    return byName(std::begin(late), std::end(late));
}

void UIMainControl::S_GAMEPLAY(bool bFirst) {
    if (bFirst) tutoadv_input_control_gameplay();
    // fureai_tuto_done has three values: false while the touch tutorial runs, true when it is
    // done, and empty while it has to wait. Only false forces m_ai_ok on, which keeps Dispatch()
    // from leaving for S_NEED_AI_PLAY during the tutorial.
    if (G::fureai_tuto_done() == std::optional<bool>(false))
        set_m_ai_ok(true);
    else
        ai_check();
    if (G::PlayInBG) return;
    const bool mail = AdAIControl::V && AdAIControl::V->m_disp_mail;
    const bool kick = FureaiEnterTouchControl::V && FureaiEnterTouchControl::V->m_kick_fureai;
    // The idle exit: it lists the same reasons that Dispatch() acts on. A new reason added there
    // must be added here too, or it would not be noticed until another one came up.
    if (G::sig_destroy == DestroyMode::none && !m_input_key_val && m_ai_ok() && !mail && !kick) return;
    // While this is set the press is thrown away, but a tear-down, mail or touch request stays in
    // its own variable and is served once the block ends.
    if (G::homekey_input_desable) {
        m_input_key_val.reset();
        return;
    }
    // During the tutorial button presses are dropped and only a touch event gets through to
    // Dispatch(). A tear-down or mail blink that is pending at that moment still goes before the
    // touch event.
    if (G::fureai_tuto_done() == std::optional<bool>(false)) {
        m_input_key_val.reset();
        if (!kick) return;
    }
    Dispatch();
}

// The common way back from the home screens. A tear-down requested while another screen was open
// is taken up here, before the home is shown again.
void UIMainControl::S_BACKTO_UIHOME(bool) {
    GoNextFrame(G::sig_destroy != DestroyMode::none ? ST(S_FADEOUT) : ST(S_SHOW_UIHOME));
}

void UIMainControl::S_SHOW_UIHOME(bool) {
    G::current_ui_clrset(UI_HOME_CONTROL);
    UIUtil::HomeShow(true);
    GoNextFrame(ST(S_PARAM_CALC_START1));
}

void UIMainControl::S_PARAM_CALC_START1(bool) {
    if (LogicManpukuParamControl* l = LogicManpukuParamControl::V) l->m_calc_enable = true;
    GoNextFrame(ST(S_CHECK_NEW_MISSION));
}

void UIMainControl::S_CHECK_NEW_MISSION(bool) {
    active_mission_newicon();
    GoNextFrame(ST(S_PREPARE_INPUT));
}

// The return check: the life-cycle logic decides whether the away-time calculation runs.
void UIMainControl::S_NEED_AI_PLAY(bool bFirst) {
    if (bFirst) {
        m_bS_NEED_AI_PLAY = false;
        engine::Ref<UIMainControl> self(this);
        if (LogicLeaveControl* l = LogicLeaveControl::V) {
            l->Req(LogicLeaveControl::E::enter_home, [self](LogicLeaveControl::R r) {
                if (UIMainControl* m = self.get()) {
                    // The answer is stored before the flag is raised, so the code behind the wait
                    // never reads an old result.
                    m->m_rS_NEED_AI_PLAY = r;
                    m->m_bS_NEED_AI_PLAY = true;
                }
            });
        }
    }
    if (!m_bS_NEED_AI_PLAY) return;  // the life-cycle logic has not answered
    GoNow(m_rS_NEED_AI_PLAY == LogicLeaveControl::R::call_aiplay ? ST(S_AI_START_FALSE) : ST(S_GAMEPLAY));
}

void UIMainControl::S_AI_START_FALSE(bool) { GoNow(ST(S_PARAM_CALC_START3)); }

// In spite of its name this state turns the calculation off, so that it is not enabled while
// S_CALL_AIPLAY runs. S_PARAM_CALC_START turns it on again later in that chain.
void UIMainControl::S_PARAM_CALC_START3(bool) {
    if (LogicManpukuParamControl* l = LogicManpukuParamControl::V) l->m_calc_enable = false;
    GoNow(ST(S_CALL_AIPLAY));
}

// ==== Advertisement, rewarded mail, missions rule and home marks ====

void UIMainControl::adbanner_off() {
    // One call serves both placements. If neither flag is in use, the banner is not touched.
    if (DebugPrimary::USE_HOME_ADBANNER_ENABLE().m_use() || DebugPrimary::USE_HOMETOP_ADBANNER_ENABLE().m_use())
        AdBannerUtil::HideBanner();
}

void UIMainControl::adbanner_on() {
    if (DebugPrimary::USE_HOME_ADBANNER_ENABLE().m_use()) AdBannerUtil::ShowBanner(false);
    if (DebugPrimary::USE_HOMETOP_ADBANNER_ENABLE().m_use()) AdBannerUtil::ShowBanner(true);
}

// First half of a pair: interst_done() must be polled until it returns true, or the master volume
// stays at 0.
void UIMainControl::interst_start() {
    AdBannerUtil::HideBanner();
    // The volume has to be read before it is muted. A second start before interst_done() has
    // restored it would save 0.0, and the sound would then stay off.
    m_vol = SoundManager::GetMasterVolume();
    SoundManager::SetMasterVolume(0.0f);
    m_interst_done = false;
    if (AdMobInterstitialControl* a = AdMobInterstitialControl::V) {
        a->m_req = AdMobInterstitialControl::REQ::play;
        a->m_reqcb = RaiseFlag(this, &UIMainControl::m_interst_done);
    } else {
        m_interst_done = true;  // no advertisement to wait for
    }
}

bool UIMainControl::interst_done() {
    // Nothing is undone while the advertisement runs. The flag is not cleared here, so each
    // further call after the end would restore the volume and show the banner again.
    if (!m_interst_done) return false;
    SoundManager::SetMasterVolume(m_vol);
    AdBannerUtil::ShowBanner(true);
    return true;
}

void UIMainControl::blink_mail() {
    // With more than 8 pellets only the lucky mail is offered.
    if (UIHomeControl* h = m_uihomesm()) h->set_mail_buttons(G::pp()->numof_pellet() <= 8, true);
    // Clearing this marks the mail offer as handled. If it stayed set, Dispatch() would pick
    // S_BLINK_MAILBTN again after each return and never get to the touch event or the late
    // buttons.
    if (AdAIControl* a = AdAIControl::V) a->m_disp_mail = false;
}

void UIMainControl::blinkoff_mail() {
    if (UIHomeControl* h = m_uihomesm()) h->set_mail_buttons(false, false);
}

void UIMainControl::active_newicon() {
    UIHomeControl* h = m_uihomesm();
    // The loop replaces the timing list in LogicUtil once per album before it asks for the flags.
    // The list found here is kept and put back at the end, so other users of it see no change.
    const auto saved = LogicUtil::event_get_timing_list();
    bool found = false;
    for (const auto& [album, items] : event_dic) {
        LogicUtil::set_event_get_timing_list(items);
        const auto flags = LogicUtil::Get_event_played_dic(album);
        for (const std::string& key : LogicUtil::Get_album_keys()) {
            auto it = flags.find(key);
            // A key without an entry is logged when an engine exists and then skipped; it does not
            // count as new and does not stop the search.
            if (it == flags.end()) {
                if (engine::Engine::HasCurrent()) engine::Engine::Current().log().Error(LOG_ALBUM_FLAG_MISSING);
                continue;
            }
            if (it->second.v && !it->second.p) {
                found = true;
                break;
            }
        }
        // The inner break only leaves the key loop, so the album loop needs its own. Returning
        // instead would skip the restore of the timing list.
        if (found) break;
    }
    LogicUtil::set_event_get_timing_list(saved);
    if (h) h->set_newicon(found);
}

void UIMainControl::active_mission_newicon() {
    if (UIHomeControl* h = m_uihomesm()) h->set_mission_newicon(G::mission().HasUnreceivedItems());
}

// Has to run before missionlsit_checkresult(), which compares the present closeness, coins and
// tickets with these values and uses the daily mission state from before the list was opened.
void UIMainControl::missionlist_snapshot() {
    const PP* pp = G::pp();
    m_save = {pp->closeness(), pp->coin(), pp->ticket()};
    m_dailymission_save = G::mission().IsCompAndRecvDailyMission();
}

void UIMainControl::missionlsit_checkresult(int received) {
    if (m_dailymission_save) {
        // Used when the daily missions were already complete at the snapshot. A count of 3 plus 1
        // received gives 4 and no request; 3 plus 2 gives 5, which resets the count to 0 and
        // requests an interstitial if closeness, coins or tickets changed.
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
    // The daily missions were completed and received since the snapshot. This requests the
    // interstitial whatever the count is, and the count starts again from 0.
    if (G::mission().IsCompAndRecvDailyMission()) {
        G::request_interstation_on_uihome = true;
        G::count_tasks_for_ints = 0;
        return;
    }
    G::request_interstation_on_uihome = false;
}

// This path and S_MAIL2 do the same steps and differ in m_mail_id, which must be set before the
// offer starts in S_AD_CONTROL.
void UIMainControl::S_MAIL(bool) {
    m_mail_id = MAILID::pellet;
    GoNextFrame(ST(S_ADBANNER_OFF4));
}

void UIMainControl::S_MAIL2(bool) {
    m_mail_id = MAILID::lucky;
    GoNextFrame(ST(S_ADBANNER_OFF5));
}

void UIMainControl::S_ADBANNER_OFF4(bool) {
    adbanner_off();
    GoNextFrame(ST(S_AD_START));
}

void UIMainControl::S_ADBANNER_OFF5(bool) {
    adbanner_off();
    GoNextFrame(ST(S_AD_START));
}

void UIMainControl::S_AD_START(bool) { GoNextFrame(ST(S_OFF_BLINK_MAIL)); }

void UIMainControl::S_OFF_BLINK_MAIL(bool) {
    blinkoff_mail();
    GoNextFrame(ST(S_AD_CONTROL));
}

void UIMainControl::S_AD_CONTROL(bool bFirst) {
    if (bFirst) {
        m_addone = false;
        if (AdAIControl* a = AdAIControl::V) {
            // The show request is written without a look at the callback slot, so it replaces a
            // check that ai_check() may have posted.
            a->m_mode = AdAIControl::Mode::show;
            a->m_reqcb = RaiseFlag(this, &UIMainControl::m_addone);
        } else {
            m_addone = true;
        }
    }
    if (!m_addone) return;  // the offer and its advertisement run
    GoNextFrame(ST(S_AD_END1));
}

void UIMainControl::S_AD_END1(bool) { GoNextFrame(ST(S_BACKTO_UIHOME)); }

void UIMainControl::S_BLINK_MAILBTN(bool) {
    blink_mail();
    GoNextFrame(ST(S_WAIT_AWHILE));
}

void UIMainControl::S_WAIT_AWHILE(bool bFirst) {
    const double now = engine::Engine::Current().time();
    // Holds a point in time, not a flag. Entered at 12.0 seconds it becomes 13.0, and the state
    // ends in the first frame whose time is greater than 13.0.
    if (bFirst) m_S_WAIT_AWHILE = now + 1.0;
    if (now <= m_S_WAIT_AWHILE) return;
    GoNextFrame(ST(S_BACKTO_UIHOME));
}

// ==== Tear-down and game over ====

void UIMainControl::S_GAMEOVER(bool) {
    // This mode makes S_DESTROY_STAGE go on to S_SIG_OFF1, whose group check leads back to the
    // title.
    G::sig_destroy = DestroyMode::destroy_hamobj;
    G::set_play_mode(PlayMode::TUTORIAL);
    G::pp()->set_name("");
    GoNextFrame(ST(S_FADEOUT));
}

void UIMainControl::S_FADEOUT(bool bFirst) {
    if (bFirst) Fade::FadeOutSmooth(Fade::DEFAILT_FADETIME);
    // The 3D covers are put on and the home is hidden only when the fade is complete, so the
    // player does not see the change. The test is for exactly 1.0.
    if (Fade::Alpha() != 1.0f) return;  // the screen is being covered
    Fade3D::Show();
    Fade3Db::Show();
    UIUtil::HomeShow(false);
    GoNextFrame(ST(S_PARAM_CALC_START2));
}

void UIMainControl::S_PARAM_CALC_START2(bool) {
    if (LogicManpukuParamControl* l = LogicManpukuParamControl::V) l->m_calc_enable = false;
    GoNextFrame(ST(S_DESTROY_MOVECMD));
}

// The motion script is stopped before the droppings and the stage are removed. Each of these three
// states waits for its callback, so the steps do not overlap.
void UIMainControl::S_DESTROY_MOVECMD(bool bFirst) {
    if (bFirst) {
        bDestoryCmdDone = false;
        if (Move_CMD* m = Move_CMD::V)
            m->destroyCmd(RaiseFlag(this, &UIMainControl::bDestoryCmdDone));
        else
            bDestoryCmdDone = true;
    }
    if (!bDestoryCmdDone) return;  // the motion script stops
    GoNextFrame(ST(S_DESTROY_TOILET));
}

void UIMainControl::S_DESTROY_TOILET(bool bFirst) {
    if (bFirst) {
        m_bToiletDone = false;
        if (ToiletControl* t = ToiletControl::V) {
            t->m_mode = ToiletControl::Mode::destroy;
            t->m_reqcb = RaiseFlag(this, &UIMainControl::m_bToiletDone);
        } else {
            m_bToiletDone = true;
        }
    }
    if (!m_bToiletDone) return;  // the droppings are removed
    GoNextFrame(ST(S_DESTROY_STAGE));
}

void UIMainControl::S_DESTROY_STAGE(bool bFirst) {
    if (bFirst) {
        m_stageDestroyDone = false;
        if (Stage2MainControl* s = Stage2MainControl::V)
            s->m_requestDestroy = RaiseFlag(this, &UIMainControl::m_stageDestroyDone);
        else
            m_stageDestroyDone = true;
    }
    if (!m_stageDestroyDone) return;  // the stage controller destroys what the mode names
    // The mode is read now: one written during the tear-down decides.
    switch (G::sig_destroy) {
        // Both modes share one path, and S_CHECK_RGROUP1 then tells a game over from a plain
        // rebuild of the stage.
        case DestroyMode::destroy_cage:
        case DestroyMode::destroy_hamobj: GoNextFrame(ST(S_SIG_OFF1)); return;
        case DestroyMode::backto_game_start: GoNextFrame(ST(S_SIG_OFF2)); return;
        default: GoNextFrame(ST(S_FONT_INIT1)); return;
    }
}

void UIMainControl::S_SIG_OFF1(bool) {
    // The mode must be cleared once the tear-down is finished. Left set, S_CHECK_DESTROY or
    // Dispatch() would start another one as soon as the home was reached.
    G::sig_destroy = DestroyMode::none;
    GoNextFrame(ST(S_CHECK_RGROUP1));
}

void UIMainControl::S_CHECK_RGROUP1(bool) {
    // Outside group_a the flow skips the title and builds the stage again from S_FADEOUTALL.
    GoNextFrame(G::gp().rgroup() == GAD::RGroup::group_a ? ST(S_SETFOR_GAMEOVER) : ST(S_FADEOUTALL));
}

void UIMainControl::S_SETFOR_GAMEOVER(bool) {
    // The droppings themselves went in S_DESTROY_TOILET; this sets the stored number to match.
    G::pp()->set_toiletnum(0);
    GoNextFrame(ST(S_TITLE2));
}

void UIMainControl::S_SIG_OFF2(bool) {
    G::sig_destroy = DestroyMode::none;
    GoNextFrame(ST(S_DATASAVE));
}

void UIMainControl::S_FONT_INIT1(bool) {
    if (G::sig_fontchange) text_init_localize();
    GoNextFrame(ST(S_SIG_OFF));
}

void UIMainControl::S_SIG_OFF(bool) {
    G::sig_destroy = DestroyMode::none;
    GoNextFrame(ST(S_TITLE2));
}

// No next state is set, so the flow rests here.
void UIMainControl::S_END(bool) {}
