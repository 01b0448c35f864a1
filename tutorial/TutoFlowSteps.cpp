#include "tutorial/TutoFlowSteps.h"

#include <utility>

#include "framework/Fade.h"
#include "tutorial/TutoFlow_StaffSay_Control.h"
#include "tutorial/UITutoControl.h"

TutoFlowSteps::TutoFlowSteps() : m_flags(std::make_shared<Flags>()) {}

std::function<void()> TutoFlowSteps::Raiser(bool Flags::*flag) const {
    return [weak = std::weak_ptr<Flags>(m_flags), flag] {
        if (auto flags = weak.lock()) (*flags).*flag = true;
    };
}

namespace {

void ShowGuide(const TutorialItem& line) {
    if (UITutoControl* screen = UITutoControl::V) {
        screen->change_guidwindow(line.guidpath);
        screen->change_guidmaker(line.type);
    }
}

}  // namespace

bool TutoFlowSteps::Say(bool bFirst, const TutorialItem& line) {
    if (bFirst) {
        m_flags->said = false;
        if (TutoFlow_StaffSay_Control* say = TutoFlow_StaffSay_Control::V) {
            say->m_serif = line.text;
            say->m_windowmode = line.window;
            say->m_reqcb = Raiser(&Flags::said);
        }
        ShowGuide(line);
    }
    return m_flags->said;
}

bool TutoFlowSteps::SaidForward() { return TutoFlow_StaffSay_Control::V && TutoFlow_StaffSay_Control::V->m_isgo; }

void TutoFlowSteps::Preset(const TutorialItem& line) {
    if (TutoFlow_StaffSay_Control* say = TutoFlow_StaffSay_Control::V) {
        say->m_serif = line.text;
        say->set_text();
    }
    ShowGuide(line);
}

bool TutoFlowSteps::Kick(bool bFirst) {
    if (bFirst) {
        m_flags->kicked = false;
        if (UITutoControl* screen = UITutoControl::V)
            screen->m_kickcb = [weak = std::weak_ptr<Flags>(m_flags)](const std::string& name) {
                if (auto flags = weak.lock()) {
                    flags->btn = name;
                    flags->kicked = true;
                }
            };
    }
    return m_flags->kicked;
}

bool TutoFlowSteps::Wait(bool bFirst, double seconds) {
    if (bFirst) m_ts = TimeUtil::WaitTime(seconds);
    return m_ts.IsDone();
}

bool TutoFlowSteps::FadeIn(bool bFirst, float seconds) {
    if (bFirst) Fade::FadeIn(seconds);
    return Fade::IsDoneFadeIn();
}

bool TutoFlowSteps::FadeOut(bool bFirst, float seconds) {
    if (bFirst) Fade::FadeOut(seconds);
    return Fade::IsDoneFadeOut();
}

bool TutoFlowSteps::SubFlow(bool bFirst, const Request& request) {
    if (bFirst) {
        m_flags->subDone = false;
        request(Raiser(&Flags::subDone));
    }
    return m_flags->subDone;
}

void TutoFlowSteps::ShowSpeech() {
    if (UITutoControl* screen = UITutoControl::V) {
        screen->show(true);
        screen->show_WhiteBG(true);
        screen->show_TutorialWindowTap(true);
        screen->show_TutorialBG(true);
    }
    if (TutoFlow_StaffSay_Control* say = TutoFlow_StaffSay_Control::V) say->reset_serif();
}

void TutoFlowSteps::ShowOnWhite() {
    if (UITutoControl* screen = UITutoControl::V) {
        screen->show(true);
        screen->hide_all();
        screen->show_WhiteBG(true);
        screen->show_TutorialBG(true);
    }
}

void TutoFlowSteps::HideScreen() {
    if (UITutoControl* screen = UITutoControl::V) {
        screen->hide_all();
        screen->show(false);
    }
}
