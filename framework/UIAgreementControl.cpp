/*
 * Asks for agreement to the terms and repeats the question until YES is chosen. YES stores the
 * terms' date, fades out and closes through S_HIDE_CB; NO fades out and shows the question again.
 * SHOW fades to the options screen's text box, waits for its exit and returns to the question.
 * Between these steps CoverThen waits for a finished fade-out, so panels are swapped while the
 * screen is covered.
 */
#include "framework/UIAgreementControl.h"

#include "data/SettingIni.h"
#include "data/TP.h"
#include "framework/Debug.h"
#include "framework/Fade.h"
#include "model/G.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "screens/UIOptionControl.h"

UIOptionControl* UIAgreementControl::m_uioptionsm() const {
    return dynamic_cast<UIOptionControl*>(MainEventMachine::GetStateManager(UIOptionControl::ClassName));
}

void UIAgreementControl::show(bool b) {
    if (b) {
        engine::Node* panel = m_panel.get();
        // Chosen at each showing, so a play mode that changed since the last one is picked up.
        const TID info = G::play_mode() == PlayMode::PLAY ? TID::eula_update_info : TID::eula_update_new;
        UIUtil::FindAndSetText(panel, "Text_AgreeInfo", TP::Get(info));
        UIUtil::FindAndSetText(panel, "Text_AgreeShow", TP::Get(TID::eula_update_show));
        UIUtil::FindAndSetText(panel, "Text_AgreeYES", TP::Get(TID::eula_update_yes));
        UIUtil::FindAndSetText(panel, "Text_AgreeNO", TP::Get(TID::eula_update_no));
    }
    Base::show(b);
}

void UIAgreementControl::user_confirmed() {
    SettingsSaves::set_EULA_TOS_DATE(SettingIni::eula_tos_date_get());
    PlayerPrefsUtil::Save();
}

void UIAgreementControl::CoverThen(bool bFirst, const State& next) {
    // Only the first call starts the fade; the state then stays current and polls until it is
    // done.
    if (bFirst) Fade::FadeOut();
    if (!Fade::IsDoneFadeOut()) return;
    GoNextFrame(next);
}

void UIAgreementControl::S_SHOW(bool) {
    show(true);
    GoNextFrame(ST(S_FADEIN));
}

void UIAgreementControl::S_FADEIN(bool) {
    // Unlike S_0124, this does not wait for the fade to finish before moving on.
    Fade::FadeIn();
    GoNextFrame(WINDOW_ST(S_WAIT_EVENT));
}

void UIAgreementControl::S_WAIT_EVENT(bool bFirst) {
    // Drops an event left from before this state, so an earlier press is not taken as the answer.
    if (bFirst) m_evt.reset();
    if (!wait_action()) return;
    State next;
    if (cky(BUTTON_YES)) next = ST(S_SAVE_AGREED);
    else if (cky(BUTTON_NO)) next = ST(S_FADEOUT1);
    else if (cky(BUTTON_SHOW)) next = ST(S_0123);
    // Not one of the three answers: keep waiting.
    if (!next) return;
    GoNow(next);
}

void UIAgreementControl::S_SAVE_AGREED(bool) {
    // The agreement is recorded before the closing fade, and so before the caller is told in
    // S_HIDE_CB.
    user_confirmed();
    GoNextFrame(ST(S_FADEOUT));
}

void UIAgreementControl::S_FADEOUT(bool bFirst) { CoverThen(bFirst, WINDOW_ST(S_HIDE_CB)); }

void UIAgreementControl::S_FADEOUT1(bool bFirst) { CoverThen(bFirst, ST(S_SHOW)); }

void UIAgreementControl::S_0123(bool bFirst) { CoverThen(bFirst, ST(S_SHOWTXT)); }

void UIAgreementControl::S_SHOWTXT(bool) {
    show(false);
    UIOptionControl* opt = m_uioptionsm();
    if (!opt) {
        // Without the options screen there is nothing to wait for: ask again at once.
        Debug::LogError("UIAgreementControl: UIOptionControl not found");
        GoNextFrame(ST(S_SHOW));
        return;
    }
    opt->show(true);
    opt->isTuto = true;
    opt->textbox_start(TERMS_TITLE);
    GoNextFrame(ST(S_0124));
}

void UIAgreementControl::S_0124(bool bFirst) {
    if (bFirst) Fade::FadeIn();
    if (!Fade::IsDoneFadeIn()) return;
    GoNextFrame(ST(S_0125));
}

void UIAgreementControl::S_0125(bool) {
    UIOptionControl* opt = m_uioptionsm();
    // An options screen that went away cannot report the exit any more.
    if (opt && !opt->m_txtbox_done) return;
    GoNextFrame(ST(S_0126));
}

void UIAgreementControl::S_0126(bool bFirst) { CoverThen(bFirst, ST(S_OPTIONHIDE)); }

void UIAgreementControl::S_OPTIONHIDE(bool) {
    // The options screen may be gone by now; the question is shown again either way.
    if (UIOptionControl* opt = m_uioptionsm()) {
        opt->showTextBox(false);
        opt->show(false);
    }
    GoNextFrame(ST(S_SHOW));
}

HAM_REGISTER_MACHINE(UIAgreementControl);
