/*
 * Turns each waiting action of a tutorial flow into a call that starts it on entry and afterwards
 * only reports whether it has ended. Speech, button presses and sub-flows end when a callback
 * raises a flag in the shared Flags, which the next entry lowers again. Waits, fades and the typed
 * name need no callback: their state is asked for on each call. The caller therefore has to pass
 * bFirst as true exactly once per step, or an old answer would count for a new question.
 */
#include "tutorial/TutoFlowSteps.h"

#include <utility>

#include "engine/ui/InputField.h"
#include "framework/Fade.h"
#include "tutorial/TutoFlow_StaffSay_Control.h"
#include "tutorial/UITutoControl.h"
#include "util/HierarchyUtility.h"

// The flags live in a shared_ptr so that callbacks can watch them weakly. A copy of this object
// would share them, and each copy would see the other's answers.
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
        // Lowered before the callback is handed out; a flag still up from the previous line would
        // end this one at once.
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

// Sets the text without a callback, so there is nothing to acknowledge; a later Say with the same
// line does the waiting.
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
                    // The name is stored before the flag goes up. Entry clears only the flag, so
                    // Button() keeps the last name until another press replaces it.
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
        // Has to come before the request: a sub-flow that calls back immediately would otherwise
        // have its answer wiped.
        m_flags->subDone = false;
        request(Raiser(&Flags::subDone));
    }
    return m_flags->subDone;
}

void TutoFlowSteps::ShowSpeech() {
    // Unlike ShowOnWhite this hides nothing first, so parts left visible by an earlier step stay
    // visible.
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

void TutoFlowSteps::ShowNaming() {
    ShowOnWhite();
    if (UITutoControl* screen = UITutoControl::V) {
        screen->show_NamingBG(true);
        screen->enable_okbtn(false);
    }
}

bool TutoFlowSteps::NameTyped(bool bFirst, engine::Ref<engine::Node>& field) {
    UITutoControl* screen = UITutoControl::V;
    if (bFirst) {
        if (!field && screen && screen->m_panel)
            field = HierarchyUtility::FindGameObject(screen->m_panel.get(), "InputField_Naming");
        if (screen) screen->enable_okbtn(false);
    }
    return UITutoControl::get_namelen(field.get()) > 0;
}

TutoFlowSteps::NameAnswer TutoFlowSteps::NameConfirmed(bool bFirst, engine::Node* field) {
    // Runs before the length check so that the kick is armed even if the field is already empty.
    // Emptiness outranks a press: length 0 with a press gives emptied, length 3 with a press gives
    // confirmed, length 3 without one gives waiting.
    const bool pressed = Kick(bFirst);
    if (bFirst && UITutoControl::V) UITutoControl::V->enable_okbtn(true);
    if (UITutoControl::get_namelen(field) <= 0) return NameAnswer::emptied;
    return pressed ? NameAnswer::confirmed : NameAnswer::waiting;
}

std::string TutoFlowSteps::NameText(const engine::Node* field) {
    const auto* input = field ? field->GetComponent<engine::InputField>() : nullptr;
    return input ? input->text() : std::string();
}
