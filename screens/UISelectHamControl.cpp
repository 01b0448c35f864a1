#include "screens/UISelectHamControl.h"

#include "data/TP.h"
#include "framework/Debug.h"
#include "framework/Fade.h"
#include "framework/MainEventMachine.h"

namespace {

constexpr const char* kNoConfirmError = "Unexpected! {5D0B7A9E-2F43-4C61-9A8E-73C1B4E0D962} ";

// A text written for a wide line, for a card that wraps it: a line break after a Latin letter
// or sign becomes a space, so the words wrap at the card's edge. CJK lines keep their breaks,
// which stand where a line of them may break.
std::string Unbroken(std::string s) {
    for (size_t i = s.find('\n'); i != std::string::npos; i = s.find('\n', i + 1))
        if (i > 0 && static_cast<unsigned char>(s[i - 1]) < 0x80) s[i] = ' ';
    return s;
}

}  // namespace

AnimalType UISelectHamControl::KindOf(const std::string& button) {
    if (button == BUTTON_GOLDEN) return AnimalType::HAMSTER;
    if (button == BUTTON_DJUNGARIAN) return AnimalType::JUNGARIAN;
    return AnimalType::none;
}

void UISelectHamControl::show(bool b) {
    if (b) {
        engine::Node* panel = m_panel.get();
        UIUtil::FindAndSetText(panel, "Text_Title", TP::Get(TID::switch_tuto_1));
        UIUtil::FindAndSetText(panel, "Text_SelectGolden", TP::Get(TID::chgat_ham));
        UIUtil::FindAndSetText(panel, "Text_SelectDJungarian", TP::Get(TID::chgat_djan));
        UIUtil::FindAndSetText(panel, "Text_AboutGolden", Unbroken(TP::Get(TID::switch_tuto_9)));
        UIUtil::FindAndSetText(panel, "Text_AboutDJungarian", Unbroken(TP::Get(TID::switch_tuto_10)));
    }
    Base::show(b);
}

void UISelectHamControl::TSet_Text_MessageWindow(const std::string& s) {
    if (NodeSave* n = NodeSave::Get(m_Text_MessageWindow, m_panel.get(), "Text_MessageWindow")) n->SetText(s);
}

void UISelectHamControl::S_SHOW(bool) {
    m_cand_animalType = AnimalType::none;
    show(true);
    GoNextFrame(WINDOW_ST(S_WAIT_EVENT));
}

void UISelectHamControl::S_WAIT_EVENT(bool bFirst) {
    if (bFirst) m_evt.reset();
    if (!wait_action()) return;
    const AnimalType kind = KindOf(m_evt ? m_evt->name : std::string());
    if (kind == AnimalType::none) {
        // The close button (or any other event) closes the window as the chain does.
        GoNow(WINDOW_ST(S_HIDE_CB));
        return;
    }
    m_cand_animalType = kind;
    GoNow(ST(S_FADEOUT1));
}

void UISelectHamControl::CoverThen(bool bFirst, const State& next) {
    if (bFirst) Fade::FadeOut();
    if (!Fade::IsDoneFadeOut()) return;
    GoNextFrame(next);
}

void UISelectHamControl::ClearThen(bool bFirst, const State& next) {
    if (bFirst) Fade::FadeIn();
    if (!Fade::IsDoneFadeIn()) return;
    GoNextFrame(next);
}

void UISelectHamControl::S_FADEOUT1(bool bFirst) { CoverThen(bFirst, ST(S_CONFIRM)); }

void UISelectHamControl::S_CONFIRM(bool) {
    m_bConfirmDone = false;
    m_bConfirmOk = false;
    // Without a window to ask in, the pick stands unconfirmed: the choice is offered again.
    if (!AskConfirmation()) m_bConfirmDone = true;
    GoNextFrame(ST(S_FADEIN1));
}

void UISelectHamControl::S_FADEIN1(bool bFirst) { ClearThen(bFirst, ST(S_WAIT_CONFIRM)); }

void UISelectHamControl::S_WAIT_CONFIRM(bool) {
    if (!m_bConfirmDone) return;
    GoNextFrame(ST(S_FADEOUT2));
}

void UISelectHamControl::S_FADEOUT2(bool bFirst) { CoverThen(bFirst, ST(S_CHECK_CONFIRM)); }

void UISelectHamControl::S_CHECK_CONFIRM(bool) {
    // Confirmed: the window goes while the view is covered; else it stays for the next pick.
    if (m_bConfirmOk) show(false);
    GoNextFrame(ST(S_FADEIN2));
}

void UISelectHamControl::S_FADEIN2(bool bFirst) {
    // m_evt still holds the pick, so the callback gets the picked button's name.
    ClearThen(bFirst, m_bConfirmOk ? WINDOW_ST(S_HIDE_CB) : WINDOW_ST(S_WAIT_EVENT));
}

bool UISelectHamControl::AskConfirmation() {
    auto* w = dynamic_cast<UI2BtnwinInterface*>(MainEventMachine::GetStateManager(CONFIRM_WINDOW));
    // A window that is open for another caller keeps its callback: taking it over would leave
    // that caller waiting for ever.
    if (!w || w->m_kickcb) {
        Debug::LogError(kNoConfirmError + std::string(CONFIRM_WINDOW));
        return false;
    }
    w->TSet_Text_MessageWindow(CONFIRM_TEXT);
    w->m_textL = CONFIRM_NO;
    w->m_textR = CONFIRM_YES;
    engine::Ref<UISelectHamControl> self(this);
    w->m_kickcb = [self](const std::string& name) {
        UISelectHamControl* me = self.get();
        if (!me) return;
        me->m_bConfirmOk = name == "Button_YES";
        me->m_bConfirmDone = true;
    };
    RaiseOver(w->m_panel.get());
    return true;
}

void UISelectHamControl::RaiseOver(engine::Node* confirmPanel) {
    engine::Node* own = m_panel.get();
    if (!own || !confirmPanel || own->parent() != confirmPanel->parent()) return;
    // Later siblings draw over earlier ones: this panel moves just below the question's.
    const int confirmAt = confirmPanel->GetSiblingIndex();
    if (own->GetSiblingIndex() > confirmAt) own->SetSiblingIndex(confirmAt);
}

HAM_REGISTER_MACHINE(UISelectHamControl);
