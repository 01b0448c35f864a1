/*
 * Walks the player through the update pages and hands out two one-time gifts. The pages run as a
 * state machine: cover, fill page 1, show, loop between S_WAIT_EVENT and the paging states, cover
 * again, then either restore the home UI and offer the tips or open the gender choice, with both
 * ways meeting in S_SETBGM1. The gifts run beside it as routines that report through m_bAnivDone
 * and m_bV503apologizeDone, while flags in SettingsSaves record that a gift was given. Each gift
 * uncovers the screen itself and leaves it covered.
 */
#include "session/UIUpdateShowControl.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "data/TP.h"
#include "engine/Engine.h"
#include "engine/Routine.h"
#include "framework/Debug.h"
#include "framework/Fade.h"
#include "framework/FlagRaiser.h"
#include "framework/SoundManager.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/PP.h"
#include "model/PPList.h"
#include "model/SettingsSaves.h"
#include "tutorial/TutoFlow_Gender_Control.h"
#include "util/EnumUtil.h"
#include "util/IntUtil.h"
#include "util/ParseUtil.h"

namespace {

using Screen = UIUpdateShowControl;

// Shows the message window and waits until the player closed it.
engine::Routine ShowAndWait(const std::string& text) {
    // The flag is held by a shared pointer so that the callback can still write to it if the
    // routine has ended before the window closes.
    auto closed = std::make_shared<bool>(false);
    UIUtil::ShowMsgwin(text, [closed] { *closed = true; });
    while (!*closed) co_await engine::NextFrame{};
}

// Covers the screen with the default time and waits until it is covered.
engine::Routine CoverAndWait() {
    Fade::FadeOut();
    while (!Fade::IsDoneFadeOut()) co_await engine::NextFrame{};
}

engine::Routine AnniversaryGift(engine::Ref<Screen> self) {
    Fade::FadeIn();
    co_await ShowAndWait(TP::Get(TID::update_aniv1));
    PP* pp = G::pp();
    const int before = pp ? pp->ticket() : 0;
    if (pp) pp->set_ticket(IntUtil::AddSaturated(before, Screen::ANIV_TICKETS));
    // Read back rather than computed, so the message shows the stored total even if the sum was
    // limited.
    const int after = pp ? pp->ticket() : 0;
    // Saved right after the tickets and before the next wait: a routine cut off during the second
    // message has already recorded the gift, while one cut off during the first has given nothing
    // and can run again.
    SettingsSaves::set_ANIVERSARY_ONE_YEAR(true);
    co_await engine::WaitSeconds{0.5};
    co_await ShowAndWait(TP::Get(TID::hs_exchange) + "\u3000" + std::to_string(before) + "\u2192" + std::to_string(after));
    co_await CoverAndWait();
    // The window may be gone after the waits, so the reference is checked before the flag is
    // written.
    if (Screen* me = self.get()) me->m_bAnivDone = true;
}

// A negative closeness back to 0 and the last visit now: the hamster forgives the lost days.
void Forgive(PPList::Item& item, const DateTime& now) {
    item.closeness = std::max(item.closeness, 0);
    item.LATESTTIMESTAMP = now;
}

engine::Routine ApologyGift(engine::Ref<Screen> self) {
    // Flag and gifts are all set before the first wait, so nothing is left half done when the
    // message is cut off; AnniversaryGift pays only after its first message.
    SettingsSaves::set_V503APOLOGIZE(true);
    Fade::FadeIn();
    const DateTime now = GameTime::now();
    if (PP* pp = G::pp()) {
        pp->set_coin(IntUtil::AddSaturated(pp->coin(), Screen::APOLOGY_COINS));
        if (pp->closeness() < 0) pp->set_closeness(0);
    }
    SettingsSaves::set_LATESTTIMESTAMP(now);
    const PP* pp = G::pp();
    // The animal in play was handled through PP and the settings; this picks the other one, whose
    // values sit in its PPList entry.
    const AnimalType other = pp && pp->animal_type() == AnimalType::HAMSTER ? AnimalType::JUNGARIAN : AnimalType::HAMSTER;
    if (const auto item = PPList::GetItem(other)) Forgive(*item, now);
    DateTime limit = SettingsSaves::ADVERTIZEMENTLIMIT();
    // Ad-free days are added to whichever is later, now or the running limit: a limit 5 days ahead
    // ends at 5 plus APOLOGY_ADFREE_DAYS, an expired one restarts from now.
    if (limit == DateTime::MinValue() || limit < now) limit = now;
    SettingsSaves::set_ADVERTIZEMENTLIMIT(limit.AddDays(Screen::APOLOGY_ADFREE_DAYS));
    co_await ShowAndWait(TP::Get(TID::update_v503));
    co_await CoverAndWait();
    if (Screen* me = self.get()) me->m_bV503apologizeDone = true;
}

}  // namespace

int UIUpdateShowControl::ReadPageCount(const std::string& text) {
    const auto n = ParseUtil::TryParseInteger(text);
    // A result of at least 1 is what the paging states' clamps rely on; 0, a negative number or
    // plain words give 1 and a warning.
    if (n && *n >= 1 && *n <= INT32_MAX) return static_cast<int>(*n);
    engine::Engine::Current().log().Warning(BAD_COUNT_LOG);
    return 1;
}

void UIUpdateShowControl::SetPage(int i) {
    const auto id = EnumUtil::TryParse(EnumType::Of<TID>(), "update_cont_" + std::to_string(i));
    const std::string text = TP::Get(id ? static_cast<TID>(*id) : TID::update_cont_1);
    UIUtil::FindAndSetText(m_panel.get(), TEXT_PAGE, text);
}

void UIUpdateShowControl::ShowButtons(bool b) {
    for (const char* name : {BUTTON_NEXT, BUTTON_BACK}) UIWindowParts::ShowNode(m_panel.get(), name, b);
}

void UIUpdateShowControl::give_ticket_for_oneyearaniv_start() {
    m_bAnivDone = false;
    if (SettingsSaves::ANIVERSARY_ONE_YEAR()) {
        m_bAnivDone = true;
        return;
    }
    G::mono->StartRoutine(AnniversaryGift(engine::Ref<Screen>(this)));
}

void UIUpdateShowControl::give_v503apologize_start() {
    if (SettingsSaves::V503APOLOGIZE()) {
        m_bV503apologizeDone = true;
        return;
    }
    m_bV503apologizeDone = false;
    G::mono->StartRoutine(ApologyGift(engine::Ref<Screen>(this)));
}

// ---- Creation.

void UIUpdateShowControl::S_HIDE1(bool) {
    show(false);
    GoNextFrame(ST(S_MSGINIT));
}

void UIUpdateShowControl::S_MSGINIT(bool) {
    m_num_of_contents = ReadPageCount(TP::Get(TID::update_cont_num));
    GoNextFrame(WINDOW_ST(S_WAIT_KICK));
}

// ---- The pages.

void UIUpdateShowControl::S_FADEOUT(bool bFirst) {
    if (bFirst) Fade::FadeOutSmooth();
    if (!Fade::IsDoneFadeOut()) return;  // still covering
    GoNextFrame(ST(S_HOME_OFF));
}

void UIUpdateShowControl::S_HOME_OFF(bool) {
    UIUtil::HomeShow(false);
    GoNextFrame(ST(S_SET_TEXT));
}

void UIUpdateShowControl::S_SET_TEXT(bool) {
    m_cur = 1;
    SetPage(m_cur);
    GoNextFrame(ST(S_SHOW_BUTTON1));
}

void UIUpdateShowControl::S_SHOW_BUTTON1(bool) {
    ShowButtons(true);
    GoNextFrame(ST(S_SHOW));
}

void UIUpdateShowControl::S_SHOW(bool) {
    show(true);
    GoNextFrame(ST(S_BGM_TUTO));
}

void UIUpdateShowControl::S_BGM_TUTO(bool) {
    SoundManager::PlayBGM(SoundManager::BGM_KIND::TITLE, true, BGM_VOLUME);
    GoNextFrame(ST(S_FADEIN));
}

void UIUpdateShowControl::S_FADEIN(bool bFirst) {
    if (bFirst) Fade::FadeIn(FADEIN_PAGES);
    if (!Fade::IsDoneFadeIn()) return;  // still clearing
    GoNextFrame(ST(S_WAIT_EVENT));
}

void UIUpdateShowControl::S_WAIT_EVENT(bool) {
    EventManager* q = GetEventManager();
    auto ev = q ? std::dynamic_pointer_cast<MainStateEvent>(q->CUR) : nullptr;
    if (!ev) return;  // no press yet
    if (ev->name == BUTTON_NEXT) {
        m_evt = ev;
        GoNow(ST(S_TEXT_NEXT));
    } else if (ev->name == BUTTON_BACK) {
        m_evt = ev;
        GoNow(ST(S_TEXT_BACK));
    }
}

void UIUpdateShowControl::S_TEXT_NEXT(bool) {
    // With 3 pages, next on page 2 leaves m_bSaturation false and goes to 3; next on page 3 sets
    // it true, min(4, 3) stays at 3 and the window closes.
    m_bSaturation = m_cur >= m_num_of_contents;
    m_cur = std::max(1, std::min(m_cur + 1, m_num_of_contents));
    SetPage(m_cur);
    GoNextFrame(m_bSaturation ? ST(S_HIDE_BUTTON1) : ST(S_WAIT_EVENT));
}

void UIUpdateShowControl::S_TEXT_BACK(bool) {
    m_cur = std::min(std::max(m_cur - 1, 1), m_num_of_contents);
    SetPage(m_cur);
    GoNextFrame(ST(S_WAIT_EVENT));
}

// ---- Closing.

void UIUpdateShowControl::S_HIDE_BUTTON1(bool) {
    ShowButtons(false);
    GoNextFrame(ST(S_FADEOUT1));
}

void UIUpdateShowControl::S_FADEOUT1(bool bFirst) {
    if (bFirst) Fade::FadeOut(FADEOUT_PAGES);
    if (!Fade::IsDoneFadeOut()) return;  // still covering
    GoNextFrame(ST(S_PANEL_OFF1));
}

void UIUpdateShowControl::S_PANEL_OFF1(bool) {
    show(false);
    GoNextFrame(ST(S_CHECK_SEXINPUT));
}

void UIUpdateShowControl::S_CHECK_SEXINPUT(bool) {
    const PP* pp = G::pp();
    // Without player data nothing is asked, and the gender branch skips S_HOME_ON, S_FADEIN1 and
    // the tips offer.
    const bool hasSex = !pp || pp->sex() != Sex::none;
    GoNextFrame(hasSex ? ST(S_HOME_ON) : ST(S_OPEN_SEX_DEFINITION));
}

void UIUpdateShowControl::S_HOME_ON(bool) {
    UIUtil::HomeShow(true);
    GoNextFrame(ST(S_FADEIN1));
}

void UIUpdateShowControl::S_FADEIN1(bool) {
    Fade::FadeIn();
    GoNextFrame(ST(S_TIPS_ON));
}

void UIUpdateShowControl::S_TIPS_ON(bool bFirst) {
    if (bFirst) {
        // Three states are kept here: empty while the offer is open, true for a refusal and false
        // for consent, so the setting is written on false.
        m_S_TIPS_ON.reset();
        if (SettingsSaves::TIPS_ENABLE()) {
            GoNextFrame(ST(S_SETBGM1));
            return;
        }
        UIUtil::Show2btnwin2(TP::Get(TID::update_tipson), TP::Get(TID::g_cancel), TP::Get(TID::ph_ok),
                             [self = engine::Ref<UIUpdateShowControl>(this)](bool no) {
                                 if (UIUpdateShowControl* me = self.get()) me->m_S_TIPS_ON = no;
                             });
    }
    if (!m_S_TIPS_ON) return;  // the offer is open
    if (!*m_S_TIPS_ON) SettingsSaves::set_TIPS_ENABLE(true);
    GoNextFrame(ST(S_SETBGM1));
}

void UIUpdateShowControl::S_OPEN_SEX_DEFINITION(bool bFirst) {
    if (bFirst) {
        m_S_OPEN_SEX_DEFINITION = false;
        if (TutoFlow_Gender_Control* gender = TutoFlow_Gender_Control::V) {
            gender->m_reqcb = RaiseFlag(this, &UIUpdateShowControl::m_S_OPEN_SEX_DEFINITION);
        } else {
            Debug::LogError("TutoFlow_Gender_Control not found");
            // Lets the test below pass in this same run, so a missing control does not stall the
            // closing.
            m_S_OPEN_SEX_DEFINITION = true;
        }
    }
    if (!m_S_OPEN_SEX_DEFINITION) return;  // the choice is open
    GoNextFrame(ST(S_DESTROY_HAMSTEROBJ));
}

void UIUpdateShowControl::S_DESTROY_HAMSTEROBJ(bool) {
    G::sig_destroy = DestroyMode::destroy_hamobj;
    GoNextFrame(ST(S_SETBGM1));
}

void UIUpdateShowControl::S_SETBGM1(bool) {
    // Switches from the TITLE music of S_BGM_TUTO to MAIN, whichever branch the closing took.
    SoundManager::PlayBGM(SoundManager::BGM_KIND::MAIN, true, BGM_VOLUME);
    GoNextFrame(WINDOW_ST(S_HIDE_CB));
}

HAM_REGISTER_MACHINE(UIUpdateShowControl);
