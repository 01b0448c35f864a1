// Part one's second half: the adoption of the first hamster by kind, sex and name, and the
// closing lines.
#include <array>

#include "data/AnimalType.h"
#include "data/AnimalTypeUtil.h"
#include "engine/ui/InputField.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/PP.h"
#include "tutorial/TutoFlowControl.h"
#include "tutorial/TutoFlow_Gender_Control.h"
#include "tutorial/UITutoControl.h"
#include "util/HierarchyUtility.h"

namespace {

// One button of the kind panel with the breed it stands for under each animal type.
struct IconRow {
    const char* button;
    HAMSTERTYPE golden;
    HAMSTERTYPE djan;
};
// The row order is the icon order, shared by position with kIconNodes and both lists in
// IconSprites. Index 2, for example, is Button_HamTypeIcon3, ALBINO or DJAN_BLUE, drawn on
// Image_HamTypeIcon03 with ham_albino or djan_blue. Reordering one table alone would show a
// picture that differs from the breed selected.
constexpr std::array<IconRow, 4> kIcons = {{
    {"Button_HamTypeIcon1", HAMSTERTYPE::GOLDEN, HAMSTERTYPE::DJAN_NORMAL},
    {"Button_HamTypeIcon2", HAMSTERTYPE::KINKUMA, HAMSTERTYPE::DJAN_WHITE},
    {"Button_HamTypeIcon3", HAMSTERTYPE::ALBINO, HAMSTERTYPE::DJAN_BLUE},
    {"Button_HamTypeIcon4", HAMSTERTYPE::PANDA, HAMSTERTYPE::DJAN_YELLOW},
}};
// ShowKindPanel indexes the sprite lists by this array's size without a check, so neither list may
// be shorter than it.
constexpr std::array<const char*, 4> kIconNodes = {"Image_HamTypeIcon01", "Image_HamTypeIcon02", "Image_HamTypeIcon03",
                                                   "Image_HamTypeIcon04"};

// Without a player record the answer is golden, as it is for every animal type other than
// JUNGARIAN.
bool RaisingGolden() { return !G::pp() || G::pp()->animal_type() != AnimalType::JUNGARIAN; }

}  // namespace

// Looks the button up by its exact name: Button_HamTypeIcon2 gives KINKUMA when golden is true and
// DJAN_WHITE when it is false. A name outside the table, the empty string included, gives NONE,
// which S_SETTYPE takes as the wish to switch the animal type.
HAMSTERTYPE TutoFlowControl::BreedOf(const std::string& button, bool golden) {
    for (const IconRow& row : kIcons)
        if (button == row.button) return golden ? row.golden : row.djan;
    return HAMSTERTYPE::NONE;
}

// Both lists are function statics, so the returned reference stays valid after the call.
const std::vector<std::string>& TutoFlowControl::IconSprites(bool golden) {
    static const std::vector<std::string> hamster = {"ham_golden", "ham_kinkuma", "ham_albino", "ham_panda"};
    static const std::vector<std::string> djan = {"djan_normal", "djan_white", "djan_blue", "djan_yellow"};
    return golden ? hamster : djan;
}

// Reads the animal type anew on each call, which is why S_CHANGE_ANIMALTYPE needs only to call it
// again after the switch. Without a screen or a panel it leaves everything as it is.
void TutoFlowControl::ShowKindPanel() {
    UITutoControl* screen = UITutoControl::V;
    engine::Node* panel = screen ? screen->m_panel.get() : nullptr;
    if (!panel) return;
    const std::vector<std::string>& sprites = IconSprites(RaisingGolden());
    for (size_t i = 0; i < kIconNodes.size(); ++i) UIUtil::FindAndSetSprite(panel, kIconNodes[i], sprites[i]);
    screen->set_hamster_type_name(panel);
}

// ==== Adoption lines ====

void TutoFlowControl::S_0043(bool) {
    TutoFlowSteps::ShowSpeech();
    GoNextFrame(ST(S_0116));
}

// Uses the same line as S_SAY3, the first to be spoken after the fade; the two indices have to
// change together.
void TutoFlowControl::S_0116(bool) {
    TutoFlowSteps::Preset(Line(5));
    GoNextFrame(ST(S_0044));
}

void TutoFlowControl::S_0044(bool bFirst) { FadeInThen(bFirst, ST(S_SAY3)); }

void TutoFlowControl::S_SAY3(bool bFirst) { SayThen(bFirst, 5, ST(S_SAY4)); }

void TutoFlowControl::S_SAY4(bool bFirst) { SayThen(bFirst, 6, ST(S_SAY16)); }

void TutoFlowControl::S_SAY16(bool bFirst) { SayThen(bFirst, 7, ST(S_SAY17)); }

void TutoFlowControl::S_SAY17(bool bFirst) { SayThen(bFirst, 8, ST(S_SAY18)); }

void TutoFlowControl::S_SAY18(bool bFirst) { SayThen(bFirst, 9, ST(S_0045)); }

void TutoFlowControl::S_0045(bool bFirst) { FadeOutThen(bFirst, ST(S_0049)); }

// The screen is taken away only after S_0045 has finished fading out, so the player does not see
// it vanish.
void TutoFlowControl::S_0049(bool) {
    TutoFlowSteps::HideScreen();
    GoNextFrame(ST(S_0046));
}

void TutoFlowControl::S_0046(bool) { GoNextFrame(ST(S_0008)); }

void TutoFlowControl::S_0008(bool) { GoNextFrame(ST(S_0082)); }

// ==== Kind ====

void TutoFlowControl::S_0082(bool) {
    // The panel gets its icons and names before S_0083 fades in, so it is complete when it becomes
    // visible.
    TutoFlowSteps::ShowOnWhite();
    ShowKindPanel();
    if (UITutoControl* screen = UITutoControl::V) screen->show_TypeSelectBG(true);
    GoNextFrame(ST(S_0083));
}

void TutoFlowControl::S_0083(bool bFirst) { FadeInThen(bFirst, ST(S_0084)); }

void TutoFlowControl::S_0084(bool bFirst) { WaitThen(bFirst, 0.5, ST(S_KICKUI3)); }

// Entered from three places: after the opening wait, after a switch of the animal type and after a
// refused confirmation. Each entry starts a new wait for a button.
void TutoFlowControl::S_KICKUI3(bool bFirst) {
    if (!m_steps.Kick(bFirst)) return;  // the kind panel is open
    GoNextFrame(ST(S_SETTYPE));
}

void TutoFlowControl::S_SETTYPE(bool) {
    // Both fields are reset because the player can come through here several times before
    // deciding.
    m_type = HAMSTERTYPE::NONE;
    m_chgAt = false;
    m_type = BreedOf(m_steps.Button(), RaisingGolden());
    if (m_type != HAMSTERTYPE::NONE) {
        if (UITutoControl* screen = UITutoControl::V) screen->set_type(m_type);
    } else {
        // The panel's other button switches to the other animal type's record.
        m_chgAt = true;
        AnimalTypeUtil::Reverse();
    }
    // A switch of type leads back to the panel and a breed leads on to the confirmation, so S_0085
    // is reached only with m_type set.
    SetNextState(m_chgAt ? ST(S_CHANGE_ANIMALTYPE) : ST(S_0085));
    GoNextState();
}

void TutoFlowControl::S_CHANGE_ANIMALTYPE(bool) {
    ShowKindPanel();
    GoNextFrame(ST(S_KICKUI3));
}

void TutoFlowControl::S_0085(bool) {
    if (UITutoControl* screen = UITutoControl::V) {
        screen->show(true);
        screen->show_TutorialBG(true);
        screen->show_TypeDecideBG(true);
    }
    GoNextFrame(ST(S_KICKUI4));
}

// Only the OK button accepts the breed; any other button goes through S_0086, which closes the
// confirmation and reopens the choice.
void TutoFlowControl::S_KICKUI4(bool bFirst) {
    if (!m_steps.Kick(bFirst)) return;  // the confirmation is open
    SetNextState(m_steps.Button() == "Button_TypeDecideOK" ? ST(S_DECIDETYPE) : ST(S_0086));
    GoNextState();
}

void TutoFlowControl::S_0086(bool) {
    if (UITutoControl* screen = UITutoControl::V) {
        screen->show(true);
        screen->show_TutorialBG(true);
        screen->show_TypeDecideBG(false);
    }
    GoNextFrame(ST(S_KICKUI3));
}

void TutoFlowControl::S_DECIDETYPE(bool) {
    // Until this point the choice lives only in m_type, so going back from the confirmation leaves
    // the type in G untouched.
    G::set_hamster_type(m_type);
    GoNextFrame(ST(S_0087));
}

void TutoFlowControl::S_0087(bool bFirst) { FadeOutThen(bFirst, ST(S_0089)); }

void TutoFlowControl::S_0089(bool) {
    TutoFlowSteps::HideScreen();
    GoNextFrame(ST(S_WAITGENDER));
}

// ==== Sex ====

void TutoFlowControl::S_WAITGENDER(bool bFirst) {
    // The callback goes to the sex-selection flow as its own request, and this state polls until
    // that flow has called it.
    const bool done = m_steps.SubFlow(bFirst, [](std::function<void()> cb) {
        if (TutoFlow_Gender_Control* gender = TutoFlow_Gender_Control::V) gender->m_reqcb = std::move(cb);
    });
    if (!done) return;  // the sex is being chosen
    GoNextFrame(ST(S_0057));
}

void TutoFlowControl::S_0057(bool) { GoNextFrame(ST(S_0058)); }

void TutoFlowControl::S_0058(bool) {
    TutoFlowSteps::ShowSpeech();
    GoNextFrame(ST(S_0117));
}

void TutoFlowControl::S_0117(bool) {
    TutoFlowSteps::Preset(Line(11));
    GoNextFrame(ST(S_0070));
}

void TutoFlowControl::S_0070(bool bFirst) { FadeInThen(bFirst, ST(S_SAY5)); }

void TutoFlowControl::S_SAY5(bool bFirst) { SayThen(bFirst, 11, ST(S_0073)); }

void TutoFlowControl::S_0073(bool bFirst) { FadeOutThen(bFirst, ST(S_0081)); }

void TutoFlowControl::S_0081(bool) {
    TutoFlowSteps::HideScreen();
    GoNextFrame(ST(S_0074));
}

void TutoFlowControl::S_0074(bool) { GoNextFrame(ST(S_0007)); }

void TutoFlowControl::S_0007(bool) { GoNextFrame(ST(S_0051)); }

// ==== Name ====

void TutoFlowControl::S_0051(bool) {
    TutoFlowSteps::ShowNaming();
    GoNextFrame(ST(S_0151));
}

// The name field is reset ahead of the fade-in of S_0052, while the screen is still covered.
void TutoFlowControl::S_0151(bool) {
    if (UITutoControl* screen = UITutoControl::V) screen->reset_inputname();
    GoNextFrame(ST(S_0052));
}

void TutoFlowControl::S_0052(bool bFirst) { FadeInThen(bFirst, ST(S_0053)); }

void TutoFlowControl::S_0053(bool bFirst) { WaitThen(bFirst, 1.0, ST(S_INPUTNAME)); }

// Works on m_inname, the field node that S_KICKUI2 and S_SETNAME read later.
void TutoFlowControl::S_INPUTNAME(bool bFirst) {
    if (!TutoFlowSteps::NameTyped(bFirst, m_inname)) return;  // nothing typed yet
    GoNextFrame(ST(S_KICKUI2));
}

// Emptying the field sends the machine back to S_INPUTNAME, so the two states can alternate any
// number of times until a name is confirmed.
void TutoFlowControl::S_KICKUI2(bool bFirst) {
    switch (m_steps.NameConfirmed(bFirst, m_inname.get())) {
        case TutoFlowSteps::NameAnswer::waiting:
            return;  // the name is being typed
        case TutoFlowSteps::NameAnswer::emptied:
            // OK is greyed again until a name is typed.
            SetNextState(ST(S_INPUTNAME));
            return GoNextState();
        case TutoFlowSteps::NameAnswer::confirmed:
            return GoNextFrame(ST(S_SETNAME));
    }
}

void TutoFlowControl::S_SETNAME(bool) {
    // The text is read from the field itself, so this has to run before S_0054 hides the screen's
    // parts. Without a player record the name is not stored.
    if (PP* pp = G::pp()) pp->set_name(TutoFlowSteps::NameText(m_inname.get()));
    GoNextFrame(ST(S_0055));
}

void TutoFlowControl::S_0055(bool bFirst) { FadeOutThen(bFirst, ST(S_0054)); }

void TutoFlowControl::S_0054(bool) {
    if (UITutoControl* screen = UITutoControl::V) {
        screen->show(false);
        screen->hide_all();
        // Comes after hide_all, so the background is on when the closing lines are set up.
        screen->show_TutorialBG(true);
    }
    GoNextFrame(ST(S_0050));
}

void TutoFlowControl::S_0050(bool) { GoNextFrame(ST(S_0092)); }

void TutoFlowControl::S_0092(bool) { GoNextFrame(ST(S_0093)); }

// ==== Closing lines ====

void TutoFlowControl::S_0093(bool) {
    TutoFlowSteps::ShowSpeech();
    GoNextFrame(ST(S_0118));
}

void TutoFlowControl::S_0118(bool) {
    TutoFlowSteps::Preset(Line(12));
    GoNextFrame(ST(S_0094));
}

void TutoFlowControl::S_0094(bool bFirst) { FadeInThen(bFirst, ST(S_SAY11)); }

void TutoFlowControl::S_SAY11(bool bFirst) { SayThen(bFirst, 12, ST(S_SAY63)); }

// The closing lines are not consecutive in the list: they run 12, 16, 38, 39, so an index cannot
// be derived from its neighbour.
void TutoFlowControl::S_SAY63(bool bFirst) { SayThen(bFirst, 16, ST(S_SAY62)); }

void TutoFlowControl::S_SAY62(bool bFirst) { SayThen(bFirst, 38, ST(S_SAY61)); }

// The last line joins the shared ending, where the music, the play mode and the callback are
// handled.
void TutoFlowControl::S_SAY61(bool bFirst) { SayThen(bFirst, 39, ST(S_SHORTCUT)); }
