/*
 * Steps the pet hotel's dialog through one request at a time. S_WAIT_REQ turns m_mode into a form
 * state, and ShowForm publishes that form in m_guiact, from which Elements() builds the list that
 * both drawing and Press() use. An answering press runs m_cb, which raises m_answered; the next
 * step then closes the form and S_REQCB completes the request.
 */
#include "family/DebugPetHotel2Control.h"

#include <utility>

#include "debug/DebugPrimary.h"
#include "engine/Clipboard.h"
#include "engine/Screen.h"
#include "framework/FlagRaiser.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "util/ArrayUtil.h"

bool DebugPetHotel2Control::s_show = DebugPrimary::USE_PETHOTELSHOW().m_use();

void DebugPetHotel2Control::ResetStatics() { s_show = DebugPrimary::USE_PETHOTELSHOW().m_use(); }

DebugPetHotel2Control::~DebugPetHotel2Control() {
    // The panel's callback captures this object, so it must go before the object does.
    RemoveGuiPanel();
    // Another instance may have taken V since; only its current holder clears it.
    if (V == this) V = nullptr;
}

void DebugPetHotel2Control::Start() {
    m_nextfunc = ST(S_START);
    AddGuiPanel();
}

void DebugPetHotel2Control::Update() { Step(); }

// ---- States.

void DebugPetHotel2Control::S_START(bool) { GoNow(ST(S_INIT)); }

void DebugPetHotel2Control::S_INIT(bool) {
    m_mode = MODE::none;
    m_pethotel_id.clear();
    m_pethotel_pwd.clear();
    // Published after the fields are cleared, so what a caller writes through V is not wiped by
    // this state.
    V = this;
    GoNow(ST(S_WAIT_REQ));
}

void DebugPetHotel2Control::S_WAIT_REQ(bool) {
    if (!m_reqcb) return;  // no request yet
    switch (m_mode) {
        case MODE::checkin: return GoNextFrame(ST(S_GUI_CHECKIN));
        case MODE::checkin2: return GoNextFrame(ST(S_GUI_CHECKIN1));
        case MODE::checkout: return GoNextFrame(ST(S_GUI_CHECKOUT));
        // A request without a form still reaches S_REQCB, so its caller is completed rather than
        // left waiting; m_ok_cancel keeps its earlier value.
        default: return GoNextFrame(ST(S_ERR_MODE));
    }
}

void DebugPetHotel2Control::S_ERR_MODE(bool) { GoNow(ST(S_REQCB)); }

void DebugPetHotel2Control::S_GUI_CHECKIN(bool bFirst) { ShowForm(bFirst, MODE::checkin); }
void DebugPetHotel2Control::S_GUI_CHECKIN1(bool bFirst) { ShowForm(bFirst, MODE::checkin2); }
void DebugPetHotel2Control::S_GUI_CHECKOUT(bool bFirst) { ShowForm(bFirst, MODE::checkout); }

// The form states differ only in the form they pass. The flag is lowered before m_cb exists, so an
// earlier answer cannot close the new form.
void DebugPetHotel2Control::ShowForm(bool bFirst, MODE form) {
    if (bFirst) {
        m_answered = false;
        m_cb = RaiseFlag(this, &DebugPetHotel2Control::m_answered);
        m_guiact = form;
    }
    if (!m_answered) return;  // the form is open
    m_guiact = MODE::none;
    GoNow(ST(S_REQCB));
}

void DebugPetHotel2Control::S_REQCB(bool) {
    AnswerOnce(m_reqcb);
    GoNextFrame(ST(S_BACKTO_WAIT));
}

void DebugPetHotel2Control::S_BACKTO_WAIT(bool) { GoNow(ST(S_WAIT_REQ)); }

// ---- The forms.

std::vector<DebugPetHotel2Control::Element> DebugPetHotel2Control::Elements() {
    using K = Kind;
    // The elements point at this object's own fields, so edits land there directly and the list
    // must not outlive the component.
    switch (m_guiact) {
        case MODE::checkin:
            return {
                {K::Label, "\nPET HOTEL ID"},
                {K::TextField, "", &m_pethotel_id},
                {K::Label, "\nPET HOTE PWD"},
                {K::PasswordField, "", &m_pethotel_pwd},
                {K::Label, "\nPET HOTE PWD/ CONFIRM"},
                {K::PasswordField, "", &m_pethotel_pwd_confirm},
                {K::Gap, "", nullptr, true, GAP},
                {K::Button, "\nOK\n"},
                {K::Button, "\nCancel\n"},
            };
        case MODE::checkin2:
            return {
                {K::Label, "クリップボード用テキスト"},
                {K::TextArea, "", &m_copy_text, false},
                {K::Button, "\nOK\n"},
            };
        case MODE::checkout:
            return {
                {K::Label, "ADD DAYS"},
                {K::Button, DaysLabel()},
                {K::Label, "\nPET HOTEL ID"},
                {K::TextField, "", &m_pethotel_id},
                {K::Label, "\nPET HOTE PWD"},
                {K::PasswordField, "", &m_pethotel_pwd},
                {K::Gap, "", nullptr, true, GAP},
                {K::Button, "\nPASTE\n"},
                {K::Button, "\nOK\n"},
                {K::Button, "\nCancel\n"},
                {K::Gap, "", nullptr, true, GAP},
                {K::Label, "\nPASTE DATA\n"},
                {K::TextArea, "", &m_copy_text, true},
            };
        default: return {};
    }
}

bool DebugPetHotel2Control::Press(const std::string& button) {
    if (!m_cb) return false;  // no form open, or it has answered
    bool found = false;
    // The text must match the current list: with m_days at 3 the day button is "\n3\n", and an
    // older label is refused.
    for (const Element& e : Elements()) found = found || (e.kind == Kind::Button && e.text == button);
    if (!found) return false;
    if (m_guiact == MODE::checkin2) {
        // The copy form's one button puts the text on the clipboard and answers.
        engine::Clipboard::SetText(m_copy_text);
        AnswerOnce(m_cb);
    } else if (button == "\nOK\n") {
        Answer(true);
    } else if (button == "\nCancel\n") {
        Answer(false);
    } else if (button == "\nPASTE\n") {
        // Pasting and changing the day leave m_cb set, so the form stays open.
        m_copy_text = engine::Clipboard::GetText();
    } else {
        // Only the day button remains, as the lookup above refused unknown texts.
        NextDays();
    }
    return true;
}

void DebugPetHotel2Control::Answer(bool ok) {
    // Stored before the callback runs, so the result is ready when the form closes.
    m_ok_cancel = ok;
    AnswerOnce(m_cb);
}

std::string DebugPetHotel2Control::DaysLabel() const { return "\n" + std::to_string(m_days) + "\n"; }

void DebugPetHotel2Control::NextDays() {
    m_days = ArrayUtil::NextCyclic(m_days, m_days_option);
    // Takes effect at once, without waiting for OK, and Cancel does not undo it.
    GameTime::set_debugspan(TimeSpan::FromDays(m_days));
}

// Press() does not ask this, so a hidden form can still be answered.
bool DebugPetHotel2Control::Drawn() const { return s_show && !G::DBG_isMenu() && m_guiact != MODE::none; }

engine::Vec2 DebugPetHotel2Control::ScrollViewSize() {
    return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()) - SCROLL_MARGIN};
}
