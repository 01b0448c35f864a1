// The main flow's feature branches, each entered from the home dispatch and ending at
// S_BACKTO_UIHOME: food, shop, the special menu and its features, options, the update notice,
// the camera, camera mode, stroking, the status windows, missions and the animal switch.
#include "session/UIMainControl.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "behaviour/AnimalFrendshipControl.h"
#include "behaviour/FureaiEnterTouchControl.h"
#include "data/AnimalTypeUtil.h"
#include "data/TID.h"
#include "data/TP.h"
#include "family/UICafeControl.h"
#include "framework/FlagRaiser.h"
#include "framework/Debug.h"
#include "framework/Fade.h"
#include "framework/SoundManager.h"
#include "framework/UILevelWinControl.h"
#include "framework/UIUtil.h"
#include "framework/UIWindowInterface.h"
#include "model/G.h"
#include "model/GP.h"
#include "model/GameTime.h"
#include "model/LogicCalcControl.h"
#include "model/Mission.h"
#include "model/PP.h"
#include "screens/UIAlbumControl.h"
#include "screens/UIFriendlistControl.h"
#include "screens/UIMissionControl.h"
#include "screens/UIOptionControl.h"
#include "screens/UISpecialControl.h"
#include "screens/UISubcageControl.h"
#include "services/AdBannerUtil.h"
#include "session/TipsControl.h"
#include "session/UIHomeControl.h"
#include "shop/UIFoodControl.h"
#include "shop/UIShopControl.h"
#include "stage/Camera2Control.h"
#include "stage/SSControl.h"
#include "util/IntUtil.h"

// ==== Feature branches: food shop, shop, special menu and its features, options, update notice ====

namespace {

// Assigns the screen's kick callback, which raises the flag; a screen that is not registered
// raises it at once, so a missing screen cannot hold the flow.
void Kick(UIKickInterface* screen, std::function<void()> raise) {
    // The test must come before the callback is assigned. With no screen, raise() runs inside this
    // call, so callers have to clear their done flag before calling Kick; clearing it afterwards
    // would wipe the signal and leave the waiting state stuck.
    if (!screen) {
        raise();
        return;
    }
    // The string the screen passes is dropped, because these callers only need to know that it has
    // finished. S_SHOW_SPECIAL does need the string, so it assigns its own callback instead of
    // coming through here.
    screen->m_kickcb = [raise = std::move(raise)](const std::string&) { raise(); };
}

// Each call has to match one current_ui_push made earlier in the same branch. The log line shows
// the screen that is on top after the pop, or an empty string when nothing is left, since back()
// on an empty list is undefined.
void PopUi() {
    G::current_ui_pop();
    const auto& list = G::current_ui_list();
    Debug::Log(list.empty() ? std::string() : list.back());
}

}  // namespace

void UIMainControl::leave_home() {
    // The request is sent and not waited for: the reply handler is empty, and callers move on in
    // the same pass whatever the result is.
    if (LogicLeaveControl* l = LogicLeaveControl::V) l->Req(LogicLeaveControl::E::leave_home, [](LogicLeaveControl::R) {});
}

void UIMainControl::reserve_tips(TipsControl::MODE mode) {
    if (TipsControl* t = TipsControl::V) t->m_mode = mode;
}

void UIMainControl::cafe_start() {
    // The flag is lowered first because Kick raises it at once when there is no cafe screen. In
    // that case S_SHOW_CAFE passes straight through on its first pass.
    m_uicafe_done = false;
    UICafeControl* c = m_uicafesm();
    if (c) c->m_mode = UICafeControl::MODE::CAFE_MODE;
    Kick(c, RaiseFlag(this, &UIMainControl::m_uicafe_done));
}

void UIMainControl::friendlist_start() {
    m_bFriendlistDone = false;
    UIFriendlistControl* f = m_uifriendlistsm();
    // The mode is written before Kick hands over the callback, so the screen already has it by the
    // time it can see that it was kicked.
    if (f) f->m_mode = UIFriendlistControl::MODE::VIEW_AND_ADD;
    Kick(f, RaiseFlag(this, &UIMainControl::m_bFriendlistDone));
}

void UIMainControl::subcage_start() {
    m_subcage_done = false;
    Kick(m_uisubcagesm(), RaiseFlag(this, &UIMainControl::m_subcage_done));
}

void UIMainControl::tutoadv_input_control_gameplay() {
    // The status has three values. Only a present false goes on; both an empty optional and true
    // compare unequal to it and return here.
    if (G::tutoadv_cafe_status() != std::optional<bool>(false)) return;  // the guided cafe is not running
    if (!G::tutoadv_disable_home_key || G::tutoadv_mode != TutoAdvMode::GO_CAFE_FROM_HOME) return;
    // The counter spaces out the key. After a write it stands at 15, the next 15 calls that get
    // this far count it down to 0 and return, and the 16th writes the key again. Calls stopped by
    // the tests above leave the count as it is.
    if (G::tutoadv_counter > 0) {
        --G::tutoadv_counter;
        return;
    }
    m_input_key_val = "Button_Special";
    G::tutoadv_counter = 15;
}

void UIMainControl::S_Food(bool) {
    // This mode is what S_CHECK_PLAYMODE reads six states later to choose the screen, because food
    // and shop share the states from S_HOME_LEAVE on. It must therefore be set here, and nothing
    // in between may change it.
    G::play_ui_mode = PlayUIMode::Food;
    G::set_msg_onoff(false);
    GoNextFrame(ST(S_ADBANNER_OFF1));
}

void UIMainControl::S_ADBANNER_OFF1(bool) {
    adbanner_off();
    GoNextFrame(ST(S_RESERVE_TIPS1));
}

void UIMainControl::S_RESERVE_TIPS1(bool) {
    reserve_tips(TipsControl::MODE::food);
    GoNextFrame(ST(S_HOME_LEAVE));
}

void UIMainControl::S_HOME_LEAVE(bool) {
    leave_home();
    GoNextFrame(ST(S_HOME_DISABLE_TOUCH1));
}

void UIMainControl::S_HOME_DISABLE_TOUCH1(bool) {
    G::touch_control_onoff = false;
    GoNextFrame(ST(S_START_BGM_SHOP));
}

void UIMainControl::S_START_BGM_SHOP(bool) {
    SoundManager::FadeStopAndPlayBGM(SoundManager::BGM_KIND::SHOP);
    GoNextFrame(ST(S_CHECK_PLAYMODE));
}

// The food screen and the shop share the states up to here.
void UIMainControl::S_CHECK_PLAYMODE(bool) {
    // Any mode other than Shop leads to the food screen, so a new branch joining at S_HOME_LEAVE
    // would need its own case here.
    GoNextFrame(G::play_ui_mode == PlayUIMode::Shop ? ST(S_SHOW_UISHOP) : ST(S_SHOW_UIFOOD));
}

void UIMainControl::S_SHOW_UIFOOD(bool bFirst) {
    if (bFirst) {
        // Pushed once on entry and popped by S_CLOSE_UISHOP1, which ends the food path.
        // S_CLOSE_UISHOP does the same for the shop.
        G::current_ui_push(UI_FOOD_CONTROL);
        m_bFood_done = false;
        Kick(m_uifoodsm(), RaiseFlag(this, &UIMainControl::m_bFood_done));
    }
    if (!m_bFood_done) return;  // the food screen is open
    GoNextFrame(ST(S_STOP_BGM_SHOP));
}

void UIMainControl::S_STOP_BGM_SHOP(bool) {
    SoundManager::FadeStopAndPlayBGM(SoundManager::BGM_KIND::MAIN);
    GoNextFrame(ST(S_CLOSE_UISHOP1));
}

void UIMainControl::S_CLOSE_UISHOP1(bool) {
    PopUi();
    GoNextFrame(ST(S_BACKTO_UIHOME));
}

void UIMainControl::S_SHOP(bool) {
    G::play_ui_mode = PlayUIMode::Shop;
    G::set_msg_onoff(false);
    GoNextFrame(ST(S_ADBANNER_OFF3));
}

void UIMainControl::S_ADBANNER_OFF3(bool) {
    adbanner_off();
    GoNextFrame(ST(S_RESERVE_TIPS3));
}

void UIMainControl::S_RESERVE_TIPS3(bool) {
    reserve_tips(TipsControl::MODE::shop);
    GoNextFrame(ST(S_HOME_LEAVE));
}

void UIMainControl::S_SHOW_UISHOP(bool bFirst) {
    if (bFirst) {
        G::current_ui_push(UI_SHOP_CONTROL);
        m_bShop_done = false;
        // The shop takes the flag raiser through its own Kick method rather than through m_kickcb,
        // so the helper above does not fit and the case of a missing shop is handled here.
        if (UIShopControl* shop = m_uishopsm())
            shop->Kick(RaiseFlag(this, &UIMainControl::m_bShop_done));
        else
            m_bShop_done = true;  // a missing shop cannot hold the flow
    }
    if (!m_bShop_done) return;  // the shop is open
    GoNextFrame(ST(S_BGM_SHOP_STOP));
}

void UIMainControl::S_BGM_SHOP_STOP(bool) {
    SoundManager::FadeStopAndPlayBGM(SoundManager::BGM_KIND::MAIN);
    GoNextFrame(ST(S_CLOSE_UISHOP));
}

void UIMainControl::S_CLOSE_UISHOP(bool) {
    PopUi();
    GoNextFrame(ST(S_BACKTO_UIHOME));
}

// Home is left and touch is turned off before the menu opens, but the banner is not touched here.
// The features that need it gone call adbanner_off() in their own first states after the choice.
void UIMainControl::S_SPECIAL(bool) { GoNextFrame(ST(S_LEAVE_HOME1)); }

void UIMainControl::S_LEAVE_HOME1(bool) {
    leave_home();
    GoNextFrame(ST(S_DISABLE_TOUCH2));
}

void UIMainControl::S_DISABLE_TOUCH2(bool) {
    G::touch_control_onoff = false;
    GoNextFrame(ST(S_SHOW_SPECIAL));
}

void UIMainControl::S_SHOW_SPECIAL(bool bFirst) {
    if (bFirst) {
        G::current_ui_push(UI_SPECIAL_CONTROL);
        m_bSpecial_done = false;
        // The last choice is cleared so that a missing menu, which sets the done flag below
        // without giving a name, cannot repeat the feature chosen on an earlier visit.
        m_special_input.clear();
        // The callback holds a Ref instead of this, because the menu may keep it longer than the
        // machine exists. Once get() returns null, a late press does nothing.
        engine::Ref<UIMainControl> self(this);
        if (UISpecialControl* s = m_uispecialsm()) {
            s->m_kickcb = [self](const std::string& name) {
                if (UIMainControl* m = self.get()) {
                    // The name is stored before the flag is raised, since the flag is what lets
                    // the flow go on to S_CLOSE_UISPECIAL, where the name is read.
                    m->m_special_input = name;
                    m->m_bSpecial_done = true;
                }
            };
        } else {
            m_bSpecial_done = true;
        }
    }
    if (!m_bSpecial_done) return;  // the special menu is open
    GoNextFrame(ST(S_CLOSE_UISPECIAL));
}

void UIMainControl::S_CLOSE_UISPECIAL(bool) {
    // The menu's entry is removed before the chosen feature starts, so a feature that pushes its
    // own entry, such as the album, lands on what lay beneath the menu rather than on the menu.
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
    // The choice is matched by its full text: "Button_Camera" leads to S_CAMERA1, for example. A
    // name that is not in the table, including the empty one left by a missing menu, falls through
    // to home.
    for (const Row& r : rows)
        if (m_special_input == r.name) return GoNextFrame(r.state);
    GoNextFrame(ST(S_BACKTO_UIHOME));
}

// No camera-overlay view is opened from home.
void UIMainControl::S_AR_OMMIT(bool) { GoNextFrame(ST(S_BACKTO_UIHOME)); }

void UIMainControl::S_ADBANNER_OFF6(bool) {
    adbanner_off();
    GoNextFrame(ST(S_TIPSRESERVE3));
}

void UIMainControl::S_TIPSRESERVE3(bool) {
    reserve_tips(TipsControl::MODE::album);
    GoNextFrame(ST(S_BGM_ALBUM_START));
}

void UIMainControl::S_BGM_ALBUM_START(bool) {
    SoundManager::FadeStopAndPlayBGM(SoundManager::BGM_KIND::ALBUM);
    GoNextFrame(ST(S_SHOW_ALBUM));
}

void UIMainControl::S_SHOW_ALBUM(bool bFirst) {
    if (bFirst) {
        G::play_ui_mode = PlayUIMode::Album;
        G::current_ui_push(UI_ALBUM_CONTROL);
        m_bAlbum_done = false;
        Kick(m_uialbumsm(), RaiseFlag(this, &UIMainControl::m_bAlbum_done));
    }
    // Placed outside the bFirst block so that it runs on each pass while the album is open, not
    // just on entry. The cafe, friend list, options and stroking states do the same.
    AdBannerUtil::StopIf();
    if (!m_bAlbum_done) return;  // the album is open
    GoNextFrame(ST(S_BGM_ALBUM_STOP));
}

void UIMainControl::S_BGM_ALBUM_STOP(bool) {
    SoundManager::FadeStopAndPlayBGM(SoundManager::BGM_KIND::MAIN);
    GoNextFrame(ST(S_CLOSE_UIALBUM));
}

void UIMainControl::S_CLOSE_UIALBUM(bool) {
    PopUi();
    GoNextFrame(ST(S_BACKTO_UIHOME));
}

void UIMainControl::S_START_MATCHING(bool) { GoNextFrame(ST(S_ADBANNER_OFF8)); }

void UIMainControl::S_ADBANNER_OFF8(bool) {
    adbanner_off();
    GoNextFrame(ST(S_TIPSRESERVE1));
}

void UIMainControl::S_TIPSRESERVE1(bool) {
    reserve_tips(TipsControl::MODE::cafe);
    GoNextFrame(ST(S_SHOW_CAFE));
}

void UIMainControl::S_SHOW_CAFE(bool bFirst) {
    // This state pushes and pops no UI entry itself, and neither does cafe_start(), so there is no
    // closing state with PopUi() as there is for the album.
    if (bFirst) cafe_start();
    AdBannerUtil::StopIf();
    if (!m_uicafe_done) return;  // the cafe is open
    GoNextFrame(ST(S_BACKTO_UIHOME));
}

void UIMainControl::S_START_FRIEND(bool) { GoNextFrame(ST(S_ADBANNER_OFF9)); }

void UIMainControl::S_ADBANNER_OFF9(bool) {
    adbanner_off();
    GoNextFrame(ST(S_FADEOUT3));
}

void UIMainControl::S_FADEOUT3(bool bFirst) {
    // The fade is started once and then polled. Moving on only when the cover is complete means
    // that the camera change in S_FORCR_HAMCAM and the opening of the friend list happen behind
    // it.
    if (bFirst) Fade::FadeOut();
    if (!Fade::IsDoneFadeOut()) return;  // the screen is being covered
    GoNextFrame(ST(S_TIPSRESERVE));
}

void UIMainControl::S_TIPSRESERVE(bool) {
    reserve_tips(TipsControl::MODE::friend_);
    GoNextFrame(ST(S_FORCR_HAMCAM));
}

void UIMainControl::S_FORCR_HAMCAM(bool) {
    if (Camera2Control* c = Camera2Control::V) c->SetHamCam();
    GoNextFrame(ST(S_SHOW_FRIENDLIST));
}

void UIMainControl::S_SHOW_FRIENDLIST(bool bFirst) {
    if (bFirst) friendlist_start();
    AdBannerUtil::StopIf();
    if (!m_bFriendlistDone) return;  // the friend list is open
    GoNextFrame(ST(S_FADEIN1));
}

void UIMainControl::S_FADEIN1(bool bFirst) {
    // This branch lifts the cover that S_FADEOUT3 put down. The sub-cage and options branches have
    // no such state, because their screens do it themselves.
    if (bFirst) Fade::FadeIn();
    if (!Fade::IsDoneFadeIn()) return;  // the cover is going
    GoNextFrame(ST(S_BACKTO_UIHOME));
}

void UIMainControl::S_ADBANNER_OFF11(bool) {
    adbanner_off();
    GoNextFrame(ST(S_FADEOUT4));
}

void UIMainControl::S_FADEOUT4(bool bFirst) {
    if (bFirst) Fade::FadeOut();
    if (!Fade::IsDoneFadeOut()) return;  // the screen is being covered
    GoNextFrame(ST(S_SHOW_SUBCAGE));
}

// The sub-cage screen takes the cover away itself; a kept hamster moved into the main cage has
// raised the destroy signal, which the return to home follows.
void UIMainControl::S_SHOW_SUBCAGE(bool bFirst) {
    if (bFirst) subcage_start();
    if (!m_subcage_done) return;  // the sub-cage screen is open
    GoNextFrame(ST(S_BACKTO_UIHOME));
}

void UIMainControl::S_ADBANNER_OFF13(bool) {
    adbanner_off();
    GoNextFrame(ST(S_TIPSRESERVE4));
}

void UIMainControl::S_TIPSRESERVE4(bool) {
    reserve_tips(TipsControl::MODE::option);
    GoNextFrame(ST(S_FADEOUTOP1));
}

void UIMainControl::S_FADEOUTOP1(bool bFirst) {
    if (bFirst) Fade::FadeOut();
    if (!Fade::IsDoneFadeOut()) return;  // the screen is being covered
    GoNextFrame(ST(S_SHOWOPT2));
}

// The options screen manages the cover itself.
void UIMainControl::S_SHOWOPT2(bool bFirst) {
    if (bFirst) {
        G::play_ui_mode = PlayUIMode::Option;
        G::current_ui_push(UI_OPTION_CONTROL);
        m_bOptionShow_done = false;
        UIOptionControl* o = m_uioptionsm();
        // Set before Kick, and only when the screen exists; Kick then deals with the missing
        // screen by raising the flag.
        if (o) o->m_fromTitleOrHome = false;
        Kick(o, RaiseFlag(this, &UIMainControl::m_bOptionShow_done));
    }
    AdBannerUtil::StopIf();
    if (!m_bOptionShow_done) return;  // the options are open
    GoNextFrame(ST(S_HOME_ON1));
}

void UIMainControl::S_HOME_ON1(bool) {
    // Balances the push in S_SHOWOPT2. It pops directly instead of through PopUi(), so the new top
    // of the list is not logged.
    G::current_ui_pop();
    GoNextFrame(ST(S_BACKTO_UIHOME));
}

void UIMainControl::S_START_UPDATEDLG(bool) { GoNextFrame(ST(S_ADBANNER_OFF10)); }

void UIMainControl::S_ADBANNER_OFF10(bool) {
    adbanner_off();
    GoNextFrame(ST(S_UPDATE_SHOW1));
}

// The notice read, the away-time calculation runs its full covered sequence once.
void UIMainControl::S_UPDATE_SHOW1(bool bFirst) {
    if (bFirst) {
        updateshow_start();
        // The fallback comes after updateshow_start() so that raising the flag is the last word on
        // the first pass. Without it, a missing notice would leave the state waiting for a
        // callback that no screen can send.
        if (!m_uiupdtshowsm()) m_updateshow_done = true;
    }
    if (!m_updateshow_done) return;  // the notice is open
    updateshow_btn_show();
    // Set only once the notice is done, just before the flow moves to S_AI_START_FALSE. This
    // branch hands over to the calculation there and does not go to S_BACKTO_UIHOME directly.
    if (LogicCalcControl* c = LogicCalcControl::V) c->m_force_ai = true;
    GoNextFrame(ST(S_AI_START_FALSE));
}

// ==== Feature branches: camera, camera mode, stroking, status windows and missions ====

void UIMainControl::calc_ss() {
    PP* pp = G::pp();
    const DateTime now = GameTime::now();
    // Closeness is given at most once in 24 hours, and the time is moved only when it is given.
    // After a rewarded photograph at 10:00, one at 09:00 the next day is 23 hours later and earns
    // coins only; as it leaves the time alone, one at 10:00 earns closeness again.
    if ((now - pp->screencapts()).TotalHours() >= 24.0) {
        pp->set_screencapts(now);
        pp->set_closeness(IntUtil::AddSaturated(pp->closeness(), LogicUtil::GetClosenessByAct(GAD::EAct::camera)));
    }
    // Coins are outside the time test, so each call adds them. Both sums use AddSaturated, which
    // keeps a large balance from wrapping round.
    pp->set_coin(IntUtil::AddSaturated(pp->coin(), LogicUtil::GetConisByAct(GAD::EAct::capture, m_coin_rows)));
}

void UIMainControl::registor_mission_ss() { G::mission().Register(GAD::ITID::item_mission_syashin, false); }

void UIMainControl::level_show_start() {
    m_bLevelShow_done = false;
    Kick(m_uilevelwinsm(), RaiseFlag(this, &UIMainControl::m_bLevelShow_done));
}

void UIMainControl::missionlist_start() {
    // The snapshot comes before the window is kicked, so it is taken before the player can do
    // anything there.
    missionlist_snapshot();
    m_missionlist_done = false;
    Kick(m_uimissionsm(), RaiseFlag(this, &UIMainControl::m_missionlist_done));
}

void UIMainControl::S_CAMERA(bool) { GoNextFrame(ST(S_ADBANNER_OFF)); }

void UIMainControl::S_ADBANNER_OFF(bool) {
    adbanner_off();
    GoNextFrame(ST(S_SHOWTIPS));
}

namespace {

// The capture tip, requested and awaited by the flow itself; without the tips machine there is
// nothing to wait for.
void RequestCaptureTip(bool& flag, std::function<void()> raise) {
    // flag and raise must refer to the same member. Lowering it here matters on a second visit: a
    // true left from the previous capture would end the wait at once. The reference is used only
    // during this call; what outlives it is raise.
    flag = false;
    TipsControl* t = TipsControl::V;
    if (!t) {
        flag = true;
        return;
    }
    // The mode goes in before the callback, so that the tips machine already knows which tip is
    // meant when it sees the request.
    t->m_mode = TipsControl::MODE::capture;
    t->m_reqcb = std::move(raise);
}

void RequestShot(bool& flag, std::function<void()> raise) {
    flag = false;
    SSControl* s = SSControl::V;
    // As with the tip, a missing control raises the flag directly so that the waiting state can
    // move on.
    if (!s) {
        flag = true;
        return;
    }
    s->Shot(std::move(raise));
}

}  // namespace

void UIMainControl::S_SHOWTIPS(bool bFirst) {
    if (bFirst) RequestCaptureTip(m_S_SHOWTIPS, RaiseFlag(this, &UIMainControl::m_S_SHOWTIPS));
    if (!m_S_SHOWTIPS) return;  // the tip is shown
    GoNextFrame(ST(S_SCREENSHOT1));
}

void UIMainControl::S_SCREENSHOT1(bool bFirst) {
    if (bFirst) RequestShot(m_bS_SCREENSHOT1, RaiseFlag(this, &UIMainControl::m_bS_SCREENSHOT1));
    if (!m_bS_SCREENSHOT1) return;  // the photograph is being taken
    // Reached once per photograph, because the same pass that sees the flag also leaves the state.
    calc_ss();
    GoNextFrame(ST(S_REGISTOR_MISSION));
}

void UIMainControl::S_REGISTOR_MISSION(bool) {
    registor_mission_ss();
    GoNextFrame(ST(S_BACKTO_UIHOME));
}

// Entered from the special menu's "Button_Camera". The steps mirror those after S_CAMERA, but with
// separate states and flags, so a change to one sequence has to be made in the other as well.
void UIMainControl::S_CAMERA1(bool) { GoNextFrame(ST(S_ADBANNER_OFF2)); }

void UIMainControl::S_ADBANNER_OFF2(bool) {
    adbanner_off();
    GoNextFrame(ST(S_SHOWTIPS1));
}

void UIMainControl::S_SHOWTIPS1(bool bFirst) {
    if (bFirst) RequestCaptureTip(m_S_SHOWTIPS1, RaiseFlag(this, &UIMainControl::m_S_SHOWTIPS1));
    if (!m_S_SHOWTIPS1) return;  // the tip is shown
    GoNextFrame(ST(S_SCREENSHOT2));
}

void UIMainControl::S_SCREENSHOT2(bool bFirst) {
    if (bFirst) RequestShot(m_bS_SCREENSHOT2, RaiseFlag(this, &UIMainControl::m_bS_SCREENSHOT2));
    if (!m_bS_SCREENSHOT2) return;  // the photograph is being taken
    calc_ss();
    GoNextFrame(ST(S_REGISTOR_MISSION1));
}

void UIMainControl::S_REGISTOR_MISSION1(bool) {
    registor_mission_ss();
    GoNextFrame(ST(S_BACKTO_UIHOME));
}

void UIMainControl::S_Focus(bool) {
    // The camera changes first, so the text that home shows next can tell the new mode and not the
    // one just left.
    if (Camera2Control* c = Camera2Control::V) c->NextMode();
    if (UIHomeControl* h = m_uihomesm()) h->ShowCameraModeText();
    GoNextFrame(ST(S_BACKTO_UIHOME));
}

void UIMainControl::S_WINDOW_CLOSE(bool) { GoNextFrame(ST(S_BACKTO_UIHOME)); }

void UIMainControl::S_TOUCH_CHECK1(bool) { GoNextFrame(ST(S_TOUCH_CHECK)); }

void UIMainControl::S_GO_FUREAI(bool) {
    // The request is taken back as it is followed, so it does not stay raised after this visit.
    // That holds even when the health test in S_TOUCH_CHECK sends the flow home without stroking.
    if (FureaiEnterTouchControl* f = FureaiEnterTouchControl::V) f->m_kick_fureai = false;
    GoNextFrame(ST(S_TOUCH_CHECK));
}

// A sick or dying hamster is not stroked; an unhappy one is.
void UIMainControl::S_TOUCH_CHECK(bool) {
    const GAD::HIcon icon = G::gp().hicon();
    GoNextFrame(icon == GAD::HIcon::good || icon == GAD::HIcon::bad ? ST(S_FUREAI_TUTO_PLUNGE1) : ST(S_BACKTO_UIHOME));
}

void UIMainControl::S_FUREAI_TUTO_PLUNGE1(bool) {
    // Three outcomes: empty goes home without stroking, true goes on with the usual tip, and false
    // goes through the tutorial's signal first and skips the tip.
    const std::optional<bool> done = G::fureai_tuto_done();
    if (!done) return GoNextFrame(ST(S_BACKTO_UIHOME));
    GoNextFrame(*done ? ST(S_RESERVE_TIPS2) : ST(S_FUREAI_TUTO_PLUNGE));
}

// The stroking tutorial waits with the flag false; it clears the flag once it has seen the signal.
void UIMainControl::S_FUREAI_TUTO_PLUNGE(bool bFirst) {
    // Only a waiting false is turned into true. If the optional is empty, no tutorial is
    // listening, so nothing is set, the test below does not hold, and the flow goes on in the same
    // pass.
    if (bFirst && G::fureai_plunge == std::optional<bool>(false)) G::fureai_plunge = true;
    if (G::fureai_plunge == std::optional<bool>(true)) return;  // the tutorial has not taken it
    GoNextFrame(ST(S_TOUCH1));
}

void UIMainControl::S_RESERVE_TIPS2(bool) {
    reserve_tips(TipsControl::MODE::touch);
    GoNextFrame(ST(S_TOUCH1));
}

// The banner and the stage's touch input stay on while the hamster is stroked.
void UIMainControl::S_TOUCH1(bool bFirst) {
    if (bFirst) {
        G::play_ui_mode = PlayUIMode::Touch;
        G::set_msg_onoff(false);
        leave_home();
        m_bFriendDone = false;
        if (AnimalFrendshipControl* a = AnimalFrendshipControl::V) {
            // The child flag is read only if the touch control exists and is otherwise false. It
            // is written before m_reqcb, so it is in place when the request becomes visible.
            a->m_bChild = FureaiEnterTouchControl::V && FureaiEnterTouchControl::V->m_is_child;
            a->m_reqcb = RaiseFlag(this, &UIMainControl::m_bFriendDone);
        } else {
            m_bFriendDone = true;
        }
    }
    AdBannerUtil::StopIf();
    if (!m_bFriendDone) return;  // the hamster is being stroked
    G::mission().Register(GAD::ITID::item_mission_relation_01_d, false);
    GoNextFrame(ST(S_FUREAI_TUTO_EXIT));
}

void UIMainControl::S_FUREAI_TUTO_EXIT(bool bFirst) {
    // The same exchange as on entry, with its own flag: raise it if the tutorial waits at false,
    // then stay until it is no longer true. With an empty optional the state passes straight
    // through.
    if (bFirst && G::fureai_exit == std::optional<bool>(false)) G::fureai_exit = true;
    if (G::fureai_exit == std::optional<bool>(true)) return;  // the tutorial has not taken it
    GoNextFrame(ST(S_BACKTO_UIHOME));
}

void UIMainControl::S_FOOD_TIMELEFT(bool bFirst) {
    if (bFirst) {
        Debug::Log("S_FOOD_TIMELEFT");
        uitimeleft_open();
        // Checked after uitimeleft_open() for the same reason as in S_UPDATE_SHOW1: a missing
        // window must still end the wait. S_CHILDDAYS follows this pattern too.
        if (!m_uitimeleftsm()) m_bOpenUITimeleftDone = true;
    }
    if (!m_bOpenUITimeleftDone) return;  // the window is open
    G::mission().Register(GAD::ITID::item_mission_fw_d, false);
    GoNextFrame(ST(S_BACKTO_UIHOME));
}

void UIMainControl::S_SHOW_LEVELWIN(bool) { GoNextFrame(ST(S_LEVEL_WIN_DIALOG)); }

void UIMainControl::S_LEVEL_WIN_DIALOG(bool bFirst) {
    if (bFirst) level_show_start();
    if (!m_bLevelShow_done) return;  // the window is open
    G::mission().Register(GAD::ITID::item_mission_relation_02_d, false);
    GoNextFrame(ST(S_BACKTO_UIHOME));
}

void UIMainControl::S_CHILDDAYS(bool bFirst) {
    if (bFirst) {
        Debug::Log("S_CHILDDAYS");
        uichilddays_open();
        if (!m_uichilddyassm()) m_bOpenUIChilddaysDone = true;
    }
    if (!m_bOpenUIChilddaysDone) return;  // the window is open
    GoNextFrame(ST(S_BACKTO_UIHOME));
}

void UIMainControl::S_MISSIONLIST(bool) { GoNextFrame(ST(S_ADBANNER_OFF12)); }

void UIMainControl::S_ADBANNER_OFF12(bool) {
    adbanner_off();
    GoNextFrame(ST(S_SHOW_MISSIONLIST));
}

void UIMainControl::S_SHOW_MISSIONLIST(bool bFirst) {
    if (bFirst) missionlist_start();
    if (!m_missionlist_done) return;  // the missions window is open
    // The received task is read only after the window has reported that it is done, and 0 is
    // passed on when there is no window. The values at the top of home are refreshed after the
    // result is handled, so they include its effects.
    const UIMissionControl* w = m_uimissionsm();
    missionlsit_checkresult(w ? w->m_received_task : 0);
    UIUtil::Update_home_top_values();
    GoNextFrame(ST(S_CHECK_NEW_MISSION1));
}

void UIMainControl::S_CHECK_NEW_MISSION1(bool) {
    active_mission_newicon();
    GoNextFrame(ST(S_BACKTO_UIHOME));
}

// ==== The switch to the other animal type ====

AnimalType UIMainControl::other_animaltype() {
    // Worked out from the current type on each call, so the answer flips once the switch has
    // happened. Calling switch_animaltype() twice would therefore lead back to the first type.
    return G::pp()->animal_type() == AnimalType::HAMSTER ? AnimalType::JUNGARIAN : AnimalType::HAMSTER;
}

bool UIMainControl::check_nextanimaltype_playmode_is_tutorial() {
    return AnimalTypeUtil::GetAnimalTypePlayMode(other_animaltype()) == PlayMode::TUTORIAL;
}

void UIMainControl::switch_animaltype() { AnimalTypeUtil::switchTo(other_animaltype()); }

void UIMainControl::S_CHECK_BYOKI(bool) {
    // Stricter than the test for stroking: only the good icon may switch, so an unhappy hamster,
    // which S_TOUCH_CHECK lets through, gets the warning here.
    GoNextFrame(G::gp().hicon() == GAD::HIcon::good ? ST(S_CHECK_MATCHTUTO) : ST(S_SW_BYOKIMSG));
}

void UIMainControl::S_SW_BYOKIMSG(bool bFirst) {
    if (bFirst) {
        m_switch_byokimsg_done = false;
        UIUtil::ShowMsgwin(TP::Get("switch_sick_warn"), RaiseFlag(this, &UIMainControl::m_switch_byokimsg_done));
    }
    if (!m_switch_byokimsg_done) return;  // the message is open
    GoNextFrame(ST(S_BACKTO_UIHOME));
}

void UIMainControl::S_CHECK_MATCHTUTO(bool) {
    // Only a present false counts as a running cafe tutorial. An empty status or true lets the
    // switch go on.
    const bool cafeTutorial = G::tutoadv_cafe_status() == std::optional<bool>(false);
    GoNextFrame(cafeTutorial ? ST(S_SW_CAFETUTOWARN) : ST(S_CHECK_BEFORE_SWITCH));
}

void UIMainControl::S_SW_CAFETUTOWARN(bool bFirst) {
    if (bFirst) {
        m_switch_mtwarnmsg_done = false;
        UIUtil::ShowMsgwin(TP::Get("switch_mtuto_warn"), RaiseFlag(this, &UIMainControl::m_switch_mtwarnmsg_done));
    }
    if (!m_switch_mtwarnmsg_done) return;  // the message is open
    GoNextFrame(ST(S_BACKTO_UIHOME));
}

void UIMainControl::S_CHECK_BEFORE_SWITCH(bool) {
    // A type still in its tutorial is introduced with pages before the question; otherwise a
    // single question is asked. Both ways meet again in S_SWITCH_ANIMALTYP.
    GoNextFrame(check_nextanimaltype_playmode_is_tutorial() ? ST(S_SWITCH_TUTORIAL) : ST(S_CONFIRM_SWITCH));
}

void UIMainControl::S_SWITCH_TUTORIAL(bool) {
    switch_tuto_num = TP::GetInt("switch_tuto_num", 1);
    // Pages are counted from 1 because the number becomes part of the text key, beginning with
    // "switch_tuto_1".
    switch_tuto_index = 1;
    GoNextFrame(ST(S_SWITCH_TUTORIAL1));
}

namespace {

// A callback that stores its answer in the optional while the machine lives.
template <class A>
std::function<void(A)> Answer(engine::Ref<UIMainControl> self, std::optional<bool> UIMainControl::*field) {
    // The field is kept as a pointer to member and resolved through the Ref at the time of the
    // call. No address inside the machine is held, so an answer that arrives after it is gone is
    // dropped.
    return [self, field](A a) {
        if (UIMainControl* m = self.get()) m->*field = static_cast<bool>(a);
    };
}

}  // namespace

void UIMainControl::S_SWITCH_TUTORIAL1(bool bFirst) {
    if (bFirst) {
        // An empty optional means no answer yet, which a plain bool could not tell from false. It
        // is emptied for each page, or the last page's answer would turn the new one at once.
        switch_tuto_ans.reset();
        UIUtil::Onesan_show(TP::Get("switch_tuto_" + std::to_string(switch_tuto_index)), false,
                            Answer<bool>(engine::Ref<UIMainControl>(this), &UIMainControl::switch_tuto_ans), true, true);
    }
    if (!switch_tuto_ans) return;  // the page is shown
    // True turns forward and false turns back, stopping at page 1. With three pages, true on page
    // 3 gives 4, which is past the end and leads to the question; false on page 1 gives max(1, 0)
    // = 1 and shows page 1 again.
    switch_tuto_index = *switch_tuto_ans ? switch_tuto_index + 1 : std::max(1, switch_tuto_index - 1);
    if (switch_tuto_index <= switch_tuto_num)
        return GoNextFrame(ST(S_SWITCH_TUTORIAL1));  // entered afresh: the new page
    UIUtil::Onesan_hide();
    GoNextFrame(ST(S_SWITCH_ASK));
}

void UIMainControl::S_SWITCH_ASK(bool bFirst) {
    if (bFirst) {
        m_switch_ask.reset();
        UIUtil::Show2btnwin2(TP::Get("switch_tutoendswitch"), TP::Get(TID::g_no), TP::Get(TID::g_yes),
                             Answer<bool>(engine::Ref<UIMainControl>(this), &UIMainControl::m_switch_ask));
    }
    if (!m_switch_ask) return;  // the question is open
    // True belongs to the first label, "no", and returns home; false belongs to "yes" and
    // switches. Swapping the labels without swapping these states would reverse the player's
    // choice. S_CONFIRM_SWITCH reads its answer the same way.
    GoNextFrame(*m_switch_ask ? ST(S_BACKTO_UIHOME) : ST(S_SWITCH_ANIMALTYP));
}

void UIMainControl::S_CONFIRM_SWITCH(bool bFirst) {
    if (bFirst) {
        m_swith_answer.reset();
        // The question names the type being switched to, not the present one, so the test here
        // must agree with other_animaltype().
        const char* question = G::pp()->animal_type() == AnimalType::HAMSTER ? "switch_chgjung" : "switch_chggolden";
        UIUtil::Show2btnwin2(TP::Get(question), TP::Get(TID::g_no), TP::Get(TID::g_yes),
                             Answer<bool>(engine::Ref<UIMainControl>(this), &UIMainControl::m_swith_answer));
    }
    if (!m_swith_answer) return;  // the question is open
    GoNextFrame(*m_swith_answer ? ST(S_BACKTO_UIHOME) : ST(S_SWITCH_ANIMALTYP));
}

void UIMainControl::S_SWITCH_ANIMALTYP(bool) {
    // The type is changed before S_DESTROY_ALL raises its signal, so the stage that is built
    // afterwards is already that of the new type.
    switch_animaltype();
    GoNextFrame(ST(S_DESTROY_ALL));
}

// The return to home follows the signal down to the title, which builds the other hamster's stage.
void UIMainControl::S_DESTROY_ALL(bool) {
    G::sig_destroy = DestroyMode::destroy_allobjs;
    GoNextFrame(ST(S_BACKTO_UIHOME));
}
