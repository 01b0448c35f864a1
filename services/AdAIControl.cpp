/*
 * Serves one request at a time as a state machine stepped every frame. m_mode picks the branch,
 * and a set m_reqcb marks a request as pending until S_REQDONE takes it out and calls it. A check
 * steps the inner timer once; a show runs through the offer, the advertisement and the payout.
 * Windows answer through callbacks that only set flags, which the waiting state polls. Every
 * outcome of a show passes S_NOTICE_DONE1, because the timer stays parked until it is told that
 * the show has ended.
 */
#include "services/AdAIControl.h"

#include "data/TID.h"
#include "data/TP.h"
#include "framework/Debug.h"
#include "framework/Fade.h"
#include "framework/MainEventMachine.h"
#include "framework/SoundManager.h"
#include "framework/UIUtil.h"
#include "framework/UIWindowInterface.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/LogicUtil.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "services/AdMobControl.h"
#include "services/AdMobRewardControl.h"
#include "session/UIMainControl.h"
#include "util/RandomUtil.h"

using MAILID = UIMainControl::MAILID;

AdAIControl::~AdAIControl() {
    // V is cleared only while it still points here. A newer instance may have taken it over in
    // Awake, and that one must stay reachable.
    if (V == this) V = nullptr;
}

int AdAIControl::MailId() {
    // A manager that is absent and one of another type both end up as null here, and so as the
    // number of none.
    const auto* flow = dynamic_cast<UIMainControl*>(MainEventMachine::GetStateManager("UIMainControl"));
    return flow ? static_cast<int>(flow->m_mail_id) : static_cast<int>(MAILID::none);
}

int AdAIControl::DrawCoin() { return RandomUtil::Get(COIN_TABLE); }

void AdAIControl::Indicator(bool on) {
    m_indicator = on;
    UIUtil::ShowLoading(on);
}

void AdAIControl::S_START(bool) { GoNextFrame(ST(S_INIT)); }

// Clears the request fields and builds the timer. A request placed before this step is dropped.
// The later states use m_subsm without a test and rely on this one having run.
void AdAIControl::S_INIT(bool) {
    V = this;
    m_reqcb = nullptr;
    m_mode = Mode::none;
    m_subsm = std::make_unique<AdAISubControl>(this);
    GoNextFrame(ST(S_CHECK_REQ));
}

// The callback is the trigger, so a caller sets m_mode first and m_reqcb last. With a callback but
// mode none, the machine stays here and keeps the callback.
void AdAIControl::S_CHECK_REQ(bool) {
    if (!m_reqcb) return;  // nothing to do yet
    if (m_mode == Mode::check) return GoNow(ST(S_TEST_DEBUG_INTERVAL));
    if (m_mode == Mode::show) return GoNow(ST(S_CHECK_MAIL_ID));
}

// The debug interval's switch is off in every build.
void AdAIControl::S_TEST_DEBUG_INTERVAL(bool) { GoNow(ST(S_CALL_AI_SUB)); }

// Reached and left with GoNow, so a check is stepped, answered and counted within one frame.
void AdAIControl::S_CALL_AI_SUB(bool) {
    m_subsm->StepOnce();
    GoNow(ST(S_REQDONE));
}

void AdAIControl::S_REQDONE(bool) {
    ++(m_mode == Mode::show ? m_show_count : m_check_count);
    // The callback is moved out and the member emptied before the call. A callback that places the
    // next request then has it kept, where clearing afterwards would erase it. The explicit null
    // is needed because a moved-from std::function has no specified content.
    auto cb = std::move(m_reqcb);
    m_reqcb = nullptr;
    if (cb) cb();
    GoNextFrame(ST(S_CHECK_REQ));
}

// ---- the offer ----

void AdAIControl::S_CHECK_MAIL_ID(bool) {
    const int id = MailId();
    if (id == static_cast<int>(MAILID::pellet)) return GoNextFrame(ST(S_START_AD1));
    if (id == static_cast<int>(MAILID::lucky)) return GoNextFrame(ST(S_START_AD3));
    // Waiting for a mail that no one will name would keep the home screen away for good.
    Debug::Log(LOG_NO_MAIL);
    // Takes the declined route, so the caller still gets its callback and the timer its notice.
    GoNextFrame(ST(S_PASS));
}

// Setting m_kickcb is what asks the window to open. The callback holds a Ref and tests it, because
// the answer may come when this component is gone. The button name is stored before m_bDone, the
// flag WaitOffer polls.
bool AdAIControl::OpenOffer(const char* className) {
    auto* win = dynamic_cast<UIKickInterface*>(MainEventMachine::GetStateManager(className));
    if (!win) return false;
    engine::Ref<AdAIControl> self(this);
    win->m_kickcb = [self](const std::string& button) {
        if (AdAIControl* a = self.get()) {
            a->m_btn = button;
            a->m_bDone = true;
        }
    };
    return true;
}

// Shared by both offers. The old answer is cleared before the window is asked, so it can't be
// taken for the new one. Without a window m_btn stays empty, which differs from YES and therefore
// leads to S_PASS.
void AdAIControl::WaitOffer(bool bFirst, const char* className) {
    if (bFirst) {
        m_bDone = false;
        m_btn.clear();
        if (!OpenOffer(className)) {
            Debug::LogError(std::string(LOG_NO_OFFER) + className);
            m_bDone = true;  // declined: nothing to ask with
        }
    }
    if (!m_bDone) return;  // the offer window is open
    GoNextFrame(m_btn == YES ? ST(S_AD_FADEOUT) : ST(S_PASS));
}

void AdAIControl::S_START_AD1(bool bFirst) { WaitOffer(bFirst, UIMainControl::UI_ADWIN_CONTROL); }

void AdAIControl::S_START_AD3(bool bFirst) { WaitOffer(bFirst, UIMainControl::UI_ADWIN2_CONTROL); }

void AdAIControl::S_PASS(bool) { GoNextFrame(ST(S_NOTICE_DONE1)); }

// ---- the advertisement ----

void AdAIControl::S_AD_FADEOUT(bool) {
    // The fade is started here and not awaited; S_CHECK_TGS puts one more frame between it and the
    // advertisement.
    Fade::FadeOut();
    GoNextFrame(ST(S_CHECK_TGS));
}

void AdAIControl::S_CHECK_TGS(bool) { GoNextFrame(ST(S_AD)); }

// Plays the advertisement and sorts its result. An empty m_bOk means it is still playing, and true
// leads to the payout. False leads to the apology if m_play_error is set. Everything else, a
// missing player included, goes to S_LOG_ERROR.
void AdAIControl::S_AD(bool bFirst) {
    AdMobControl* player = G::admobc();
    if (bFirst) {
        Indicator(true);
        // The volume is read before it is muted, and every way out below passes the line that
        // restores it. At 0.8, m_vol keeps 0.8 while the advertisement runs at 0. Reading it on a
        // later step would store the 0.
        m_vol = SoundManager::GetMasterVolume();
        SoundManager::SetMasterVolume(0.0f);
        if (player) player->Kick();
    }
    // Without the player there is no advertisement: it ends as one that did not count.
    if (player && !player->m_bOk) return;  // the advertisement plays
    SoundManager::SetMasterVolume(m_vol);
    Indicator(false);
    if (player && *player->m_bOk) return GoNow(ST(S_SAVETIME));
    if (player && player->m_play_error) return GoNow(ST(S_MSG_APOLOGIZE));
    GoNow(ST(S_LOG_ERROR));
}

// The time is stored before the mail is looked at again, so a watched advertisement restarts the
// interval even if nothing is paid.
void AdAIControl::S_SAVETIME(bool) {
    m_subsm->set_PelletSaveTime(GameTime::now());
    GoNow(ST(S_CHECK_MAIL_ID1));
}

void AdAIControl::S_CHECK_MAIL_ID1(bool) {
    const int id = MailId();
    if (id == static_cast<int>(MAILID::pellet)) return GoNow(ST(S_REWAD));
    if (id == static_cast<int>(MAILID::lucky)) return GoNow(ST(S_REWAD1));
    GoNow(ST(S_AD_FADEIN1));  // the mail changed under the advertisement: nothing to pay
}

void AdAIControl::S_REWAD(bool) {
    if (PP* pp = G::pp()) pp->set_numof_pellet(pp->numof_pellet() + 1);
    // Runs between the addition and the save, so the count written is the one left after the
    // clamp. Without player data nothing is added, but the flow still goes on to its message.
    LogicUtil::PelletClamp();
    PlayerPrefsUtil::Save();
    GoNextFrame(ST(S_AD_FADEIN));
}

void AdAIControl::S_AD_FADEIN(bool) {
    Fade::FadeIn();
    GoNextFrame(ST(S_MESSAGE));
}

void AdAIControl::S_MESSAGE(bool bFirst) {
    if (bFirst) {
        m_bS_MESSAGE = false;
        // Read anew from the player data, so the text names the pellets now held and not the one
        // just added.
        const int pellets = G::pp() ? G::pp()->numof_pellet() : 0;
        UIUtil::ShowMsgwin(TP::Get(TID::ad_getpellet, {std::to_string(pellets)}),
                           [self = engine::Ref<AdAIControl>(this)] {
                               if (AdAIControl* a = self.get()) a->m_bS_MESSAGE = true;
                           });
    }
    if (!m_bS_MESSAGE) return;  // the message is up
    GoNextFrame(ST(S_NOTICE_DONE1));
}

// The drawn amount is kept in a member because S_MESSAGE1 prints it some frames later. With 500
// coins and a draw of 150 the player holds 650 and the message says 150.
void AdAIControl::S_REWAD1(bool) {
    m_reward_coin = DrawCoin();
    if (PP* pp = G::pp()) pp->set_coin(pp->coin() + m_reward_coin);
    LogicUtil::PelletClamp();
    PlayerPrefsUtil::Save();
    GoNextFrame(ST(S_AD_FADEIN2));
}

void AdAIControl::S_AD_FADEIN2(bool) {
    Fade::FadeIn();
    GoNextFrame(ST(S_TGS_NO_MESSAGE));
}

void AdAIControl::S_TGS_NO_MESSAGE(bool) {
    UIUtil::affect_param_im();
    GoNextFrame(ST(S_MESSAGE1));
}

void AdAIControl::S_MESSAGE1(bool bFirst) {
    if (bFirst) {
        m_bS_MESSAGE1 = false;
        UIUtil::ShowMsgwin(TP::Get(TID::adlucky_get, {std::to_string(m_reward_coin)}),
                           [self = engine::Ref<AdAIControl>(this)] {
                               if (AdAIControl* a = self.get()) a->m_bS_MESSAGE1 = true;
                           });
    }
    if (!m_bS_MESSAGE1) return;  // the message is up
    UIUtil::affect_param_im();
    GoNextFrame(ST(S_NOTICE_DONE1));
}

// ---- an advertisement that did not count ----

void AdAIControl::S_LOG_ERROR(bool) { GoNextFrame(ST(S_NOTSAVETIME)); }

void AdAIControl::S_MSG_APOLOGIZE(bool bFirst) {
    if (bFirst) {
        m_S_MSG_APOLOGIZE = false;
        // The apology must be seen to be closed: the cover goes first.
        Fade::FadeIn();
        UIUtil::ShowMsgwin(TP::Get(TID::ad_playerror), [self = engine::Ref<AdAIControl>(this)] {
            if (AdAIControl* a = self.get()) a->m_S_MSG_APOLOGIZE = true;
        });
    }
    if (!m_S_MSG_APOLOGIZE) return;  // the apology is up
    GoNextFrame(ST(S_NOTSAVETIME));
}

// The reward time stays as it was. The interval that made this mail due therefore still counts as
// passed, and the timer can raise the next mail without a new wait.
void AdAIControl::S_NOTSAVETIME(bool) { GoNextFrame(ST(S_AD_FADEIN1)); }

void AdAIControl::S_AD_FADEIN1(bool) {
    Fade::FadeIn();
    GoNextFrame(ST(S_NOTICE_DONE1));
}

void AdAIControl::S_NOTICE_DONE1(bool) {
    // Releases the timer from S_WAIT_AD_DONE. It takes effect at the next check request, since the
    // timer moves only then.
    m_subsm->m_ad_done = true;
    GoNextFrame(ST(S_REQ_PRELOAD));
}

// Keeps the show request open until the rewarded machine is free of a play. If it is idle, a
// preload is asked for; if a preload is already under way, no second one is. Without a rewarded
// machine the request is finished at once.
void AdAIControl::S_REQ_PRELOAD(bool) {
    AdMobRewardControl* reward = AdMobRewardControl::V;
    if (reward && reward->REQ_EXIST() && !reward->REQ_EXIST_PRELOAD() &&
        reward->m_req != AdMobRewardControl::REQ::PRELOAD_SMP)
        return;  // a play is still pending
    if (reward && !reward->REQ_EXIST()) reward->REQ_PRELOAD();
    GoNextFrame(ST(S_REQDONE));
}

void AdAIControl::S_END(bool) {}
