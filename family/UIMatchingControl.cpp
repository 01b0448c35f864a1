// The matching screen's creation, opening and closing, its node helpers and its views.
#include "family/UIMatchingControl.h"

#include <utility>

#include "data/TP.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "family/UICafeControl.h"
#include "framework/Debug.h"
#include "framework/FlagRaiser.h"
#include "model/G.h"
#include "model/PP.h"
#include "util/DateTimeUtil.h"
#include "util/HierarchyUtility.h"
#include "util/UGuiUtil.h"

HAM_REGISTER_MACHINE(UIMatchingControl);

const std::string UIMatchingControl::CODE_START = "=^x^=";
const std::string UIMatchingControl::CODE_END = ">^*^<";
const std::string UIMatchingControl::CODE_START2 = "** kivoral-data-begin **";
const std::string UIMatchingControl::CODE_END2 = "**  kivoral-data-end  **";

namespace {

constexpr const char* kSelectWindow = "Image_MatchingSelectWindow";
constexpr const char* kShowCodeWindow = "Image_ShowCodeWindow";
constexpr const char* kCodeWindow = "Image_InputCodeWindow";
constexpr const char* kInfoPlate = "Image_InfoPlate";
// Side of the square code image, used for both width and height in QrViewOn.
constexpr float kQrSize = 280.0f;

}  // namespace

// ==== Nodes ====

engine::Node* UIMatchingControl::Find(const std::string& name) const {
    return HierarchyUtility::FindGameObject(m_panel.get(), name);
}

// Limits the search to one window, which matters for names that occur more than once under the
// panel. The result can be null, and the helpers below then do nothing, so a misspelt node name
// shows up only as a missing change on screen.
engine::Node* UIMatchingControl::FindIn(const std::string& window, const std::string& name) const {
    return HierarchyUtility::FindGameObject(Find(window), name);
}

void UIMatchingControl::Show(const std::string& name, bool b) const {
    if (engine::Node* n = Find(name)) n->SetActive(b);
}

void UIMatchingControl::ShowIn(const std::string& window, const std::string& name, bool b) const {
    if (engine::Node* n = FindIn(window, name)) n->SetActive(b);
}

void UIMatchingControl::SetTextIn(const std::string& window, const std::string& name, const std::string& text) const {
    if (engine::Node* n = FindIn(window, name)) UGuiUtil::SetText(n, text);
}

// Reaches only buttons of the code window. The caption sits on a child of the button, so SetTextIn
// with the button's own name is no substitute.
void UIMatchingControl::SetButtonText(const std::string& button, const std::string& text) const {
    engine::Node* b = FindIn(kCodeWindow, button);
    if (auto* t = b ? b->GetComponentInChildren<engine::Text>(true) : nullptr) t->text = text;
}

engine::InputField* UIMatchingControl::CodeField() const {
    engine::Node* n = FindIn(kCodeWindow, "InputField_Code");
    return n ? n->GetComponent<engine::InputField>() : nullptr;
}

std::string UIMatchingControl::EvtName() const { return m_evt ? m_evt->name : std::string(); }

// Meant to be called every frame by a waiting state. After a true result EvtName still gives the
// name of the press, because it reads the stored m_evt.
bool UIMatchingControl::TakeButton() {
    if (!wait_action()) return false;
    Debug::Log(EvtName());
    return true;
}

// Turns all three windows off whichever way the panel goes, so an opening starts without a window
// left over from the last use. The view that follows has to switch its own window on.
void UIMatchingControl::show_root(bool b) {
    Show(kSelectWindow, false);
    Show(kShowCodeWindow, false);
    Show(kCodeWindow, false);
    show(b);
}

// The calling state passes its own bFirst on each frame: the first call puts the message up, later
// ones only poll the flag. The text of later calls is ignored.
void UIMatchingControl::ShowMessage(bool bFirst, const std::string& text) {
    if (bFirst) {
        // Lowered before the message opens, since a true left by an earlier message would close
        // the screen at once.
        m_msgDone = false;
        UIUtil::ShowMsgwin(text, RaiseFlag(this, &UIMatchingControl::m_msgDone));
    }
    if (!m_msgDone) return;  // the message is up
    GoNextFrame(ST(S_HIDE_ROOT));
}

// ==== Creation: every state a frame of its own, the template always loaded ====

void UIMatchingControl::S_START(bool) { GoNextFrame(WINDOW_ST(S_INIT)); }

void UIMatchingControl::S_INIT(bool) {
    m_kickcb = nullptr;
    GoNextFrame(WINDOW_ST(S_LOAD));
}

void UIMatchingControl::S_SETEVENT(bool) {
    set_event(m_panel.get());
    UIWindowParts::ListPanel(m_panel.get());
    GoNextFrame(WINDOW_ST(S_CREATE_DONE));
}

// ==== Opening and closing ====

void UIMatchingControl::S_LOCALIZE2(bool) {
    LocalizeChoice();
    GoNextFrame(ST(S_SELECT_MODE));
}

void UIMatchingControl::LocalizeChoice() const {
    SetTextIn(kSelectWindow, "Text_MatchingSelectInfo", TP::Get(TID::qr_select));
    SetTextIn(kSelectWindow, "Text_ShowCode", TP::Get(TID::qr_dispmyqr));
    SetTextIn(kSelectWindow, "Text_ScanCode", TP::Get(TID::qr_readsomeoneqr));
    SetTextIn(kSelectWindow, "Text_InputData", TP::Get(TID::qr_inputdata));
    SetTextIn(kSelectWindow, "Text_Cancel", TP::Get(TID::g_cancel));
    // The button is hidden again at each opening, whatever the template says; showing the own code
    // is reached through MODE::SHOW_CODE in S_SELECT_MODE.
    ShowIn(kSelectWindow, "Button_ShowCode", false);
}

// The opener picks the branch through m_mode. S_KICKCB puts it back to none, so an opening that
// sets no mode takes the default branch to the choice window's texts.
void UIMatchingControl::S_SELECT_MODE(bool) {
    switch (m_mode) {
        case MODE::SHOW_CODE:
            return GoNextFrame(ST(S_SHOW_CODE));
        case MODE::GET_CODE:
            return GoNextFrame(ST(S_GET_CODE));
        default:
            return GoNextFrame(ST(S_LOCALIZE));
    }
}

void UIMatchingControl::S_HIDE_ROOT(bool) {
    show(false);
    GoNextFrame(ST(S_KICKCB));
}

void UIMatchingControl::S_KICKCB(bool) {
    // The callback is moved out and the mode cleared before the call, so a callback that sets a
    // new m_kickcb or m_mode to open the screen again does not have its values wiped afterwards.
    auto cb = std::exchange(m_kickcb, nullptr);
    m_mode = MODE::none;
    if (cb) cb(std::string());
    GoNextFrame(WINDOW_ST(S_WAIT_KICK));
}

// ==== Views of the code window ====

std::string UIMatchingControl::ExpiryText() const {
    return TP::Get(TID::qr_expired, {DateTimeUtil::ToLocalShortString(m_qrcode_limit)});
}

// Has to run after Text_InputInfo is written, because it looks at the text as it stands. An empty
// line, or a missing node or text component, hides the plate.
void UIMatchingControl::InfoPlateFollowsText() const {
    engine::Node* line = FindIn(kCodeWindow, "Text_InputInfo");
    auto* text = line ? line->GetComponent<engine::Text>() : nullptr;
    ShowIn(kCodeWindow, kInfoPlate, text && !text->text.empty());
}

// The views share one window and its two buttons, so each has to undo what another left on. Here
// Button_Cancel leads to the text view and Button_OK ends; in TextViewOn the same buttons lead
// back to the code and copy.
void UIMatchingControl::QrViewOn() {
    Show(kCodeWindow, true);
    ShowIn(kCodeWindow, "Image_InputArea", false);
    ShowIn(kCodeWindow, kInfoPlate, false);
    SetButtonText("Button_Cancel", TP::Get(TID::qr_totext));
    ShowIn(kCodeWindow, "Button_Cancel", true);
    ShowIn(kCodeWindow, "Button_Camera", true);
    SetButtonText("Button_OK", TP::Get(TID::qr_end));
    engine::Node* area = FindIn(kCodeWindow, "Image_QRArea");
    if (!area) return;
    if (engine::Node* date = HierarchyUtility::FindGameObject(area, "Text_ExpirationDate")) {
        UGuiUtil::SetText(date, ExpiryText());
        date->SetActive(true);
    }
    engine::Node* qr = HierarchyUtility::FindGameObject(area, "QRteximg");
    // The image node is made once and found by name on later calls. It takes the layer of its
    // parent and does not catch presses.
    if (!qr) {
        qr = engine::Node::Create("QRteximg", area);
        qr->SetLayer(area->layer());
        qr->AddComponent<engine::RectTransform>();
        qr->AddComponent<engine::Image>()->raycastTarget = false;
    }
    if (engine::RectTransform* r = engine::RectOf(qr)) {
        // With both anchors on the centre the anchors span nothing, so sizeDelta is the whole
        // size: 280 by 280, whatever the size of the area.
        r->anchorMin = r->anchorMax = engine::Vec2(0.5f, 0.5f);
        r->sizeDelta = engine::Vec2(kQrSize, kQrSize);
        r->SetLocalPivotPosition(engine::Vec2(0.0f, -10.0f));
    }
    if (auto* image = qr->GetComponent<engine::Image>())
        image->sprite = m_qrtex ? engine::Sprite::Create("QRteximg", m_qrtex) : nullptr;
    // Both are switched on because TextViewOn, the reverse of this view, switches off the image
    // and the area separately.
    qr->SetActive(true);
    area->SetActive(true);
}

void UIMatchingControl::TextViewOn() {
    Show(kCodeWindow, true);
    // The image is hidden by its own name as well as through its area, so it stays off even if
    // something else shows the area again.
    ShowIn(kCodeWindow, "QRteximg", false);
    ShowIn(kCodeWindow, "Button_Camera", false);
    ShowIn(kCodeWindow, "Image_QRArea", false);
    engine::Node* window = Find(kCodeWindow);
    // The window's own line, not the one of the QR area.
    if (engine::Node* date = window ? window->Find("Text_ExpirationDate") : nullptr) {
        UGuiUtil::SetText(date, ExpiryText());
        date->SetActive(true);
    }
    ShowIn(kCodeWindow, "Image_InputArea", true);
    InfoPlateFollowsText();
    SetButtonText("Button_Cancel", TP::Get(TID::qr_toqr));
    SetButtonText("Button_OK", TP::Get(TID::qr_copy));
    if (engine::InputField* field = CodeField()) {
        // The field only displays the data for copying. The line type is set before the text, so a
        // text of several lines meets a field already in multi-line mode. Without m_qrtext an
        // empty string goes through the encoder.
        field->readOnly = true;
        field->lineType = engine::InputField::LineType::MultiLineNewline;
        field->SetText(UICafeControl::encode_qrtext_for_display_work(m_qrtext.value_or(std::string())));
    }
}

void UIMatchingControl::PasteViewOn() {
    Show(kCodeWindow, true);
    ShowIn(kCodeWindow, "QRteximg", false);
    ShowIn(kCodeWindow, "Image_QRArea", false);
    ShowIn(kCodeWindow, "Image_InputArea", true);
    // The texts are written before InfoPlateFollowsText runs; in the other order the plate would
    // follow the line of the previous view.
    SetTextIn(kCodeWindow, "Text_InputCode", "");
    engine::Node* window = Find(kCodeWindow);
    // The expiry date belongs to the own code, so it is hidden while a friend's data is awaited.
    if (engine::Node* date = window ? window->Find("Text_ExpirationDate") : nullptr) date->SetActive(false);
    SetTextIn(kCodeWindow, "Text_InputDataInfo", TP::Get(TID::qr_readfrienddata));
    SetTextIn(kCodeWindow, "Text_InputInfo", TP::Get(TID::qr_paste_exp));
    InfoPlateFollowsText();
    SetButtonText("Button_Cancel", TP::Get(TID::qr_paste));
    ShowIn(kCodeWindow, "Button_Cancel", true);
    SetButtonText("Button_OK", TP::Get(TID::qr_next));
    if (engine::InputField* field = CodeField()) {
        // Read-only here too: the data comes in through Button_Cancel, captioned as paste in this
        // view, not from the keyboard. The text is emptied so that no earlier code remains.
        field->readOnly = true;
        field->lineType = engine::InputField::LineType::MultiLineNewline;
        field->SetText("");
    }
}

void UIMatchingControl::TypingViewOn() {
    // Only these nodes: the rest of the window stays as the last view left it.
    Show(kCodeWindow, true);
    ShowIn(kCodeWindow, "QRteximg", false);
    ShowIn(kCodeWindow, "InputField_Code", true);
    // This caption and the one of Button_OK are class constants, unlike the TP::Get texts of the
    // other views.
    SetButtonText("Button_Cancel", CAPTION_PASTE);
    ShowIn(kCodeWindow, "Button_Cancel", true);
    SetButtonText("Button_OK", CAPTION_NEXT);
    if (engine::InputField* field = CodeField()) {
        field->readOnly = true;
        field->lineType = engine::InputField::LineType::MultiLineNewline;
        field->SetText("");
    }
}

// ==== The windows of the direct matching ====

void UIMatchingControl::koham_warning_start() {
    // Both results are cleared before the window opens, so a state that polls them cannot take the
    // answer to an earlier warning for this one.
    b_koham_warning_done = false;
    b_koham_warning_ret.reset();
    // The callback holds a Ref instead of this, so an answer given after the screen is gone
    // changes nothing.
    const engine::Ref<UIMatchingControl> self(this);
    UIUtil::Show2btnwin2(TP::Get(TID::qr_kohamwarn), TP::Get(TID::g_no), TP::Get(TID::g_yes), [self](bool no) {
        if (UIMatchingControl* m = self.get()) {
            // The argument tells whether the first button, No, was pressed, hence the negation:
            // Yes passes false and stores true. The answer is stored before the done flag, so
            // whoever sees the flag finds a value.
            m->b_koham_warning_ret = !no;
            m->b_koham_warning_done = true;
        }
    });
}

// A missing window is logged only when it should be shown; hiding one that does not exist passes
// silently. The texts are filled in before the window is activated, and hiding leaves them alone.
void UIMatchingControl::ShowConfirmation(bool on) {
    engine::Node* window = Find(CONFIRM_WINDOW);
    if (!window) {
        if (on) Debug::LogError(std::string("No node ") + CONFIRM_WINDOW + " in the template " + TEMPLATE_NAME);
        return;
    }
    if (on) {
        auto fill = [this](const char* who, const std::string& name, Sex sex, HAMSTERTYPE type) {
            // Both sides use the same node naming: "Partner" gives "Text_PartnerHamster", and with
            // "Name" added "Text_PartnerHamsterName".
            const std::string base = std::string("Text_") + who + "Hamster";
            SetTextIn(CONFIRM_WINDOW, base + "Name", name);
            // Both markers go off first, so a second showing with another sex leaves just one of
            // them on.
            ShowIn(CONFIRM_WINDOW, base + "GenderMale", false);
            ShowIn(CONFIRM_WINDOW, base + "GenderFemale", false);
            ShowIn(CONFIRM_WINDOW, base + (sex == Sex::MALE ? "GenderMale" : "GenderFemale"), true);
            SetTextIn(CONFIRM_WINDOW, base + "Type", TP::GetHamsterType(type));
        };
        // The partner comes from the G::spouse values, which have to be set before this call; a
        // missing name shows as empty text.
        fill("Partner", G::spouse_name.value_or(std::string()), G::spouse_sex, G::spouse_type);
        const PP* pp = G::pp();
        fill("My", pp ? pp->name() : std::string(), pp ? pp->sex() : Sex::none,
             pp ? pp->ham_type() : HAMSTERTYPE::NONE);
    }
    window->SetActive(on);
}
