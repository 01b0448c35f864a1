// Part one's first half: the title, the staff's opening lines, the terms of use and the cloud
// restore offer.
#include "data/SettingIni.h"
#include "framework/Fade.h"
#include "framework/MainEventMachine.h"
#include "framework/SoundManager.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/PPList.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "screens/UIOptionControl.h"
#include "services/CloudSave2MainControl.h"
#include "session/UITitle2Control.h"
#include "tutorial/TutoFlowControl.h"
#include "tutorial/TutorialTextRead.h"
#include "tutorial/UITutoControl.h"

namespace {

// The cast gives null for a null or differently typed manager, so the states below test the
// pointer and still move on without the title.
UITitle2Control* Title() { return dynamic_cast<UITitle2Control*>(MainEventMachine::GetStateManager("UITitle2Control")); }

UIOptionControl* Options() {
    return dynamic_cast<UIOptionControl*>(MainEventMachine::GetStateManager("UIOptionControl"));
}

}  // namespace

// ==== Request and title ====

void TutoFlowControl::S_0002(bool) { GoNextFrame(ST(S_SETBGM)); }

void TutoFlowControl::S_SETBGM(bool) {
    SoundManager::PlayBGM(SoundManager::BGM_KIND::TITLE, true, 0.5f);
    GoNextFrame(ST(S_SET_TUTORIAL_DATA1));
}

void TutoFlowControl::S_SET_TUTORIAL_DATA1(bool) {
    TutorialTextRead::setTutorialItem(tutorialList);
    GoNextFrame(ST(S_LOCALIZE1));
}

void TutoFlowControl::S_LOCALIZE1(bool) {
    if (UITutoControl* screen = UITutoControl::V) screen->set_text(screen->m_panel.get());
    GoNextFrame(ST(S_TITLE3));
}

void TutoFlowControl::S_TITLE3(bool) {
    if (UITutoControl* screen = UITutoControl::V) screen->hide_all();
    if (UITitle2Control* title = Title()) {
        title->show(true);
        title->show_btn(false);
        title->change_title();
    }
    GoNextFrame(ST(S_0013));
}

void TutoFlowControl::S_0013(bool) {
    UIUtil::FadeShowImidiate();
    Fade::FadeIn(fadetime);  // not awaited: the wait below starts with it
    GoNextFrame(ST(S_0015));
}

// The two seconds include the fade-in that S_0013 started. With a fadetime of 0.5, for example,
// the title would stand fully clear for about 1.5 seconds before S_0017 covers it again.
void TutoFlowControl::S_0015(bool bFirst) { WaitThen(bFirst, 2.0, ST(S_0017)); }

void TutoFlowControl::S_0017(bool bFirst) { FadeOutThen(bFirst, ST(S_0018)); }

void TutoFlowControl::S_0018(bool bFirst) { WaitThen(bFirst, 1.0, ST(S_0019)); }

void TutoFlowControl::S_0019(bool) {
    if (UITitle2Control* title = Title()) {
        title->show(false);
        title->show_btn(false);
    }
    GoNextFrame(ST(S_0011));
}

void TutoFlowControl::S_0011(bool) { GoNextFrame(ST(S_DEBUG01)); }

void TutoFlowControl::S_DEBUG01(bool) {
    // Both conditions must hold to jump to S_REQCB1, which passes over the speech, the terms and
    // the restore offer. The title has already played by then, so the skip does not shorten it.
    SetNextState(s_skip_op1 && tuto_prgs() == TutorialProgress::FIRST ? ST(S_REQCB1) : ST(S_0003));
    GoNextState();
}

void TutoFlowControl::S_0003(bool) { GoNextFrame(ST(S_0020)); }

void TutoFlowControl::S_0020(bool) { GoNextFrame(ST(S_0004)); }

void TutoFlowControl::S_0004(bool) { GoNextFrame(ST(S_0028)); }

// ==== Opening lines ====

void TutoFlowControl::S_0028(bool) {
    TutoFlowSteps::ShowSpeech();
    GoNextFrame(ST(S_CHECK_PETHOTEL));
}

void TutoFlowControl::S_CHECK_PETHOTEL(bool) {
    m_pet_backed = false;
    SetNextState(s_pethotel ? ST(S_ASK_GOTOPETHOTEL) : ST(S_0115));
    GoNextState();
}

void TutoFlowControl::S_0115(bool) {
    TutoFlowSteps::Preset(Line(0));
    GoNextFrame(ST(S_0029));
}

void TutoFlowControl::S_0029(bool bFirst) { FadeInThen(bFirst, ST(S_SAY1)); }

void TutoFlowControl::S_SAY1(bool bFirst) { SayThen(bFirst, 0, ST(S_SAY2)); }

void TutoFlowControl::S_SAY2(bool bFirst) { SayThen(bFirst, 1, ST(S_SAY13)); }

void TutoFlowControl::S_SAY13(bool bFirst) { SayThen(bFirst, 2, ST(S_SAY14)); }

void TutoFlowControl::S_SAY14(bool bFirst) { SayThen(bFirst, 3, ST(S_IS_UPDATE_TOS)); }

void TutoFlowControl::S_IS_UPDATE_TOS(bool) {
    SetNextState(G::EULA_TOS_NEED_CONFIRM() ? ST(S_SAY15) : ST(S_0153));
    GoNextState();
}

void TutoFlowControl::S_SAY15(bool bFirst) { SayThen(bFirst, 4, ST(S_0153)); }

void TutoFlowControl::S_0153(bool) { GoNextFrame(ST(S_0031)); }

void TutoFlowControl::S_0031(bool bFirst) { FadeOutThen(bFirst, ST(S_0033)); }

void TutoFlowControl::S_0033(bool) {
    TutoFlowSteps::HideScreen();
    GoNextFrame(ST(S_0027));
}

void TutoFlowControl::S_0027(bool) { GoNextFrame(ST(S_0005)); }

void TutoFlowControl::S_0005(bool) { GoNextFrame(ST(S_IS_UPDATE_TOS1)); }

void TutoFlowControl::S_IS_UPDATE_TOS1(bool) {
    SetNextState(G::EULA_TOS_NEED_CONFIRM() ? ST(S_0035) : ST(S_0034));
    GoNextState();
}

// ==== Terms of use ====

void TutoFlowControl::S_0035(bool) {
    // Three paths lead here: the check above, a refusal by way of S_0067, and the return from the
    // document in S_OPTIONHIDE. Button_AgreeYES is the only way out of that loop. ShowOnWhite
    // hides the parts of the screen, so the terms panel has to be shown after it.
    TutoFlowSteps::ShowOnWhite();
    if (UITutoControl* screen = UITutoControl::V) screen->show_AgreeBG(true);
    GoNextFrame(ST(S_0036));
}

void TutoFlowControl::S_0036(bool bFirst) { FadeInThen(bFirst, ST(S_0037)); }

// Kick clears its flag on entry, so a press reported during the fade or this half second does not
// count as an answer.
void TutoFlowControl::S_0037(bool bFirst) { WaitThen(bFirst, 0.5, ST(S_KICKUI1)); }

void TutoFlowControl::S_KICKUI1(bool bFirst) {
    if (!m_steps.Kick(bFirst)) return;  // the terms panel is open
    const std::string& btn = m_steps.Button();
    // An unknown name leads back to this same state, which then has to be entered anew with bFirst
    // set: Kick lowers its flag on entry alone, and the old press would otherwise be read again.
    if (btn == "Button_AgreeYES") SetNextState(ST(S_CONFIRMED));
    else if (btn == "Button_AgreeNO") SetNextState(ST(S_0066));
    else if (btn == "Button_AgreeShow") SetNextState(ST(S_0123));
    // The panel offers only those three: any other report waits for the next button.
    else SetNextState(ST(S_KICKUI1));
    GoNextState();
}

void TutoFlowControl::S_CONFIRMED(bool) {
    // The stored date comes from SettingIni, not from the clock at the moment of the press. A
    // refusal never gets here, so it leaves the stored date as it was.
    SettingsSaves::set_EULA_TOS_DATE(SettingIni::eula_tos_date_get());
    PlayerPrefsUtil::Save();
    GoNextFrame(ST(S_0039));
}

void TutoFlowControl::S_0039(bool bFirst) { FadeOutThen(bFirst, ST(S_0041)); }

void TutoFlowControl::S_0041(bool) {
    TutoFlowSteps::HideScreen();
    GoNextFrame(ST(S_0034));
}

void TutoFlowControl::S_0066(bool) {
    Fade::FadeOut(fadetime);  // not awaited: the panel returns after the dark pause
    GoNextFrame(ST(S_0067));
}

// This pause also has to cover the fade-out that S_0066 started, so fadetime must stay below 2.0;
// a longer fade would still be running when S_0035 rebuilds the panel.
void TutoFlowControl::S_0067(bool bFirst) { WaitThen(bFirst, 2.0, ST(S_0035)); }

void TutoFlowControl::S_0123(bool bFirst) { FadeOutThen(bFirst, ST(S_SHOWTXT)); }

void TutoFlowControl::S_SHOWTXT(bool) {
    TutoFlowSteps::HideScreen();
    if (UIOptionControl* options = Options()) {
        options->show(true);
        options->isTuto = true;
        options->textbox_start(kTermsDocument);
    }
    GoNextFrame(ST(S_0124));
}

void TutoFlowControl::S_0124(bool bFirst) { FadeInThen(bFirst, ST(S_0125)); }

void TutoFlowControl::S_0125(bool) {
    const UIOptionControl* options = Options();
    // With no options screen there is nothing to wait for and the flow moves on at once. Neither
    // this state nor S_SHOWTXT writes m_txtbox_done directly.
    if (options && !options->m_txtbox_done) return;  // the document is being read
    GoNextFrame(ST(S_0126));
}

void TutoFlowControl::S_0126(bool bFirst) { FadeOutThen(bFirst, ST(S_OPTIONHIDE)); }

void TutoFlowControl::S_OPTIONHIDE(bool) {
    if (UIOptionControl* options = Options()) {
        options->showTextBox(false);
        options->show(false);
    }
    GoNextFrame(ST(S_0035));
}

// ==== The other animal type and the restore offer ====

void TutoFlowControl::S_0034(bool) { GoNextFrame(ST(S_0135)); }

void TutoFlowControl::S_0135(bool) { GoNextFrame(ST(S_0154)); }

void TutoFlowControl::S_0154(bool) {
    // A player who already raises the other animal type has nothing to restore.
    SetNextState(PPList::HasPlayModeInWhich() ? ST(S_0136) : ST(S_UIFADEIN));
    GoNextState();
}

void TutoFlowControl::S_UIFADEIN(bool) {
    Fade::Hide();
    // Uncovers the screen that has been dark since S_0031 or S_0039. The fade is not awaited, so
    // the restore request goes out while it may still be running.
    Fade::FadeIn();
    GoNextFrame(ST(S_TRY_RESTORE));
}

void TutoFlowControl::S_TRY_RESTORE(bool bFirst) {
    const bool done = m_steps.SubFlow(bFirst, [](std::function<void()> cb) {
        if (CloudSave2MainControl* cloud = CloudSave2MainControl::V) {
            cloud->m_mode = CloudSave2MainControl::MODE_TUTO_RESTORE;
            cloud->m_reqcb = std::move(cb);
        }
    });
    if (!done) return;  // the restore offer is open
    // The result is read only after the callback has come. If the control has gone by then,
    // ERR_NONE stands in and takes the last branch, as a failure does.
    const int err = CloudSave2MainControl::V ? CloudSave2MainControl::V->m_err : CloudSave2MainControl::ERR_NONE;
    if (err == CloudSave2MainControl::ERR_DONE) SetNextState(ST(S_SHORTCUT));
    else if (err == CloudSave2MainControl::ERR_REFUSED) SetNextState(ST(S_0150));
    else SetNextState(ST(S_TRY_RESTORE));  // a failed restore is offered again at once
    GoNextState();
}

void TutoFlowControl::S_0150(bool) {
    Fade::Hide();
    GoNextFrame(ST(S_0136));
}

void TutoFlowControl::S_0136(bool) { GoNextFrame(ST(S_0142)); }

void TutoFlowControl::S_0142(bool) { GoNextFrame(ST(S_0042)); }

void TutoFlowControl::S_0042(bool) { GoNextFrame(ST(S_0043)); }
