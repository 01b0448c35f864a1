// The cafe screen's creation, opening and closing, and the views of its code window.
#include "family/UICafeControl.h"

#include <stdexcept>
#include <utility>

#include "data/TP.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "framework/Debug.h"
#include "model/G.h"
#include "model/PlayerPrefsUtil.h"
#include "screens/UIFriendlistControl.h"
#include "tutorial/TutoAdvMode.h"
#include "util/DateTimeUtil.h"
#include "util/HierarchyUtility.h"
#include "util/UGuiUtil.h"

// Makes the machine known to the framework under its class name.
HAM_REGISTER_MACHINE(UICafeControl);

namespace {

constexpr const char* kSelectWindow = "Image_MatchingSelectWindow";
constexpr const char* kShowCodeWindow = "Image_ShowCodeWindow";
// One window serves the QR, text and paste views. Each view function therefore sets the parts it
// shares with the others, including the captions of Button_Cancel and Button_OK, whose meaning
// changes with the view.
constexpr const char* kCodeWindow = "Image_InputCodeWindow";
// The template's backing of the info line: shown with the text and paste views' explanations.
constexpr const char* kInfoPlate = "Image_InfoPlate";

}  // namespace

void UICafeControl::ResetStatics() {
    // Taken from the debug switch rather than set to a fixed value, so a reset keeps the switch's
    // current choice.
    s_ignore_qrcode_timeout = DebugPrimary::USE_IGNORE_QRCODE_TIMEOUT().m_use();
    s_fail_qrstring = false;
    m_born_ok = false;
}

// ==== Nodes ====

engine::Node* UICafeControl::Find(const std::string& name) const {
    return HierarchyUtility::FindGameObject(m_panel.get(), name);
}

// Searches below the window instead of the whole panel, because node names such as
// Text_ExpirationDate occur more than once.
engine::Node* UICafeControl::FindIn(const std::string& window, const std::string& name) const {
    return HierarchyUtility::FindGameObject(Find(window), name);
}

// A node that is not found is skipped without a log, here and in the helpers below.
void UICafeControl::Show(const std::string& name, bool b) const {
    if (engine::Node* n = Find(name)) n->SetActive(b);
}

void UICafeControl::ShowIn(const std::string& window, const std::string& name, bool b) const {
    if (engine::Node* n = FindIn(window, name)) n->SetActive(b);
}

void UICafeControl::SetTextIn(const std::string& window, const std::string& name, const std::string& text) const {
    if (engine::Node* n = FindIn(window, name)) UGuiUtil::SetText(n, text);
}

void UICafeControl::SetButtonText(const std::string& button, const std::string& text) const {
    engine::Node* b = FindIn(kCodeWindow, button);
    if (!b) return;
    // True includes inactive children, so a caption can be set while its button or window is still
    // hidden.
    if (auto* t = b->GetComponentInChildren<engine::Text>(true)) t->text = text;
}

engine::Node* UICafeControl::OwnExpiryLine() const {
    // The window's own line, not the one of the QR area.
    engine::Node* window = Find(kCodeWindow);
    return window ? window->Find("Text_ExpirationDate") : nullptr;
}

engine::InputField* UICafeControl::CodeField() const {
    engine::Node* n = FindIn(kCodeWindow, "InputField_Code");
    return n ? n->GetComponent<engine::InputField>() : nullptr;
}

engine::Node* UICafeControl::FriendlistPanel() const {
    // The cast gives null when no friend list machine is registered, and the panel may be absent
    // too, so callers test the result.
    auto* f = dynamic_cast<UIFriendlistControl*>(MainEventMachine::GetStateManager(UIFriendlistControl::ClassName));
    return f ? f->m_panel.get() : nullptr;
}

std::string UICafeControl::EvtName() const { return m_evt ? m_evt->name : std::string(); }

bool UICafeControl::TakeButton() {
    if (!wait_action()) return false;
    Debug::Log(EvtName());
    return true;
}

// Puts the three windows away whichever way the root is switched, so an opened panel starts
// without one and the following state shows what it needs.
void UICafeControl::show_root(bool b) {
    Show(kSelectWindow, false);
    Show(kShowCodeWindow, false);
    Show(kCodeWindow, false);
    show(b);
}

// ==== Creation ====

void UICafeControl::S_CHECK_EXIST(bool) {
    m_panel = engine::Ref<engine::Node>(UIUtil::checkUIPanel(TEMPLATE_NAME));
    GoNow(m_panel ? WINDOW_ST(S_SETEVENT) : WINDOW_ST(S_LOAD));
}

void UICafeControl::S_COPY(bool) {
    m_panel = engine::Ref<engine::Node>(copy());
    // Named as a ready-made panel is, so a path names it among the screens' panels.
    if (engine::Node* p = m_panel.get()) p->SetName(std::string("Panel_") + TEMPLATE_NAME);
    GoNextFrame(WINDOW_ST(S_SETEVENT));
}

void UICafeControl::S_SETEVENT(bool) {
    set_event(m_panel.get());
    UIWindowParts::ListPanel(m_panel.get());
    GoNow(ST(S_0016));
}

void UICafeControl::S_0016(bool) {
    if (G::isSafeArea) {
        // The flag tells the top bar (true) from the bottom bar (false). Screens without a safe
        // area keep the template's layout.
        if (engine::Node* top = Find("Image_MatchingTop")) UIUtil::SetSafeAreaUI(top, true);
        if (engine::Node* bottom = Find("Image_MatchingBottom")) UIUtil::SetSafeAreaUI(bottom, false);
    }
    GoNow(WINDOW_ST(S_CREATE_DONE));
}

void UICafeControl::S_CREATE_DONE(bool) {
    send_creation_done();
    GoNextFrame(WINDOW_ST(S_HIDE1));
}

// ==== Opening and closing ====

void UICafeControl::S_WAIT_KICK(bool) {
    // The kick callback is the request to open. m_mode must be set with it, since S_SELECT_MODE
    // reads it shortly after and S_KICKCB resets it to none after each visit.
    if (!m_kickcb) return;
    ++m_kick_count;
    GoNextFrame(ST(S_LOCALIZE2));
}

// The texts are set again on every opening, not once at creation, so they follow what TP returns
// at that time.
void UICafeControl::S_LOCALIZE2(bool) {
    SetTextIn(kSelectWindow, "Text_MatchingSelectInfo", TP::Get(TID::qr_select));
    SetTextIn(kSelectWindow, "Text_ShowCode", TP::Get(TID::qr_dispmyqr));
    SetTextIn(kSelectWindow, "Text_ScanCode", TP::Get(TID::qr_readsomeoneqr));
    SetTextIn(kSelectWindow, "Text_InputData", TP::Get(TID::qr_inputdata));
    SetTextIn(kSelectWindow, "Text_Cancel", TP::Get(TID::g_cancel));
    ShowIn(kSelectWindow, "Button_ShowCode", false);
    GoNextFrame(ST(S_SELECT_MODE));
}

void UICafeControl::S_SELECT_MODE(bool) {
    // Cleared for each visit, so a share made in an earlier one does not count.
    m_code_shared = false;
    switch (m_mode) {
        case MODE::CAFE_MODE:
            GoNextFrame(ST(S_CHECK_TUTO));
            break;
        case MODE::GET_CODE:
            GoNextFrame(ST(S_GET_CODE));
            break;
        case MODE::SHOW_CODE:
            GoNextFrame(ST(S_SHOW_CODE));
            break;
        case MODE::TUTO_GET_CODE:
            GoNextFrame(ST(S_GET_CODE1));
            break;
        // MODE::none lands here too, so a kick without a mode ends in the exception of S_OBS.
        default:
            GoNextFrame(ST(S_OBS));
            break;
    }
}

void UICafeControl::S_OBS(bool) { throw std::runtime_error(ERR_MODE); }

void UICafeControl::S_HIDE_ROOT(bool) {
    // Hidden a frame before the callback, so the caller is called with the screen already away.
    show(false);
    GoNextFrame(ST(S_KICKCB));
}

void UICafeControl::S_KICKCB(bool) {
    // The callback is taken out and the mode reset before the call. A caller that kicks again from
    // inside its callback thus keeps its new callback and mode, and S_WAIT_KICK picks them up on
    // the next frame.
    auto cb = std::exchange(m_kickcb, nullptr);
    m_mode = MODE::none;
    if (cb) cb(std::string());
    GoNextFrame(WINDOW_ST(S_WAIT_KICK));
}

// ==== Views of the code window ====

std::string UICafeControl::ExpiryText() const {
    // The limit is converted to local time for display.
    return TP::Get(TID::qr_expired, {DateTimeUtil::ToLocalShortString(m_qrcode_limit)});
}

// Shows the code as an image and hides the friend list behind it. The window's own image gets the
// QR_ALPHA opacity, which QrViewOff has to undo.
void UICafeControl::QrViewOn() {
    UIUtil::HomeShow(false);
    if (engine::Node* list = FriendlistPanel()) list->SetActive(false);
    engine::Node* window = Find(kCodeWindow);
    if (window) {
        if (auto* image = window->GetComponent<engine::Image>())
            image->color = engine::Vec4(1.0f, 1.0f, 1.0f, QR_ALPHA);
        window->SetActive(true);
    }
    ShowIn(kCodeWindow, "Image_InputArea", false);
    ShowIn(kCodeWindow, kInfoPlate, false);
    SetButtonText("Button_Cancel", TP::Get(TID::qr_totext));
    ShowIn(kCodeWindow, "Button_Camera", true);
    SetButtonText("Button_OK", TP::Get(TID::qr_end));
    engine::Node* area = FindIn(kCodeWindow, "Image_QRArea");
    // This is the expiry line inside the QR area; the text view uses the window's own line of the
    // same name.
    if (engine::Node* date = HierarchyUtility::FindGameObject(area, "Text_ExpirationDate")) {
        UGuiUtil::SetText(date, ExpiryText());
        date->SetActive(true);
    }
    // Without the area there is no place for the code image, and the share copy is left as it was.
    if (!area) return;
    engine::Node* qr = HierarchyUtility::FindGameObject(area, "QRteximg");
    // Created on the first showing and found by name afterwards, so repeated openings reuse one
    // node. It takes the area's layer to be drawn with it, and is no raycast target, so touches
    // pass through.
    if (!qr) {
        qr = engine::Node::Create("QRteximg", area);
        qr->SetLayer(area->layer());
        qr->AddComponent<engine::RectTransform>();
        qr->AddComponent<engine::Image>()->raycastTarget = false;
    }
    if (engine::RectTransform* r = engine::RectOf(qr)) {
        // Both anchors sit at the area's centre, so sizeDelta is the full size and the code stays
        // QR_SIZE square whatever the area measures.
        r->anchorMin = r->anchorMax = engine::Vec2(0.5f, 0.5f);
        r->sizeDelta = engine::Vec2(QR_SIZE, QR_SIZE);
        r->SetLocalPivotPosition(engine::Vec2(0.0f, -10.0f));
    }
    // Set on every showing: the node is reused, and with no texture the null removes the previous
    // code.
    if (auto* image = qr->GetComponent<engine::Image>())
        image->sprite = m_qrtex ? engine::Sprite::Create("QRteximg", m_qrtex) : nullptr;
    qr->SetActive(true);
    area->SetActive(true);
    // Comes last, because the copy takes over the sprite, size and active state the image has at
    // this moment.
    RenewShareCopy(qr);
}

void UICafeControl::RenewShareCopy(engine::Node* qrimg) {
    engine::Node* anchor = HierarchyUtility::FindGameObjectByUncPath(
        m_panel.get(), "Image_SocialCapBg/Image_SocialCapBottom/Text_ImageAnchor");
    if (!anchor) return;
    // Destroyed at once rather than later, so the anchor does not hold two nodes named QRteximg2
    // and the next search finds the new one.
    if (engine::Node* old = HierarchyUtility::FindGameObject(anchor, "QRteximg2")) engine::Node::DestroyImmediate(old);
    engine::Node* copy = engine::Node::Instantiate(qrimg, anchor, false);
    copy->SetName("QRteximg2");
    if (engine::RectTransform* r = engine::RectOf(copy)) {
        // The pivot is the middle of the top edge, so 300 places that edge and the code hangs down
        // from it.
        r->anchorMin = r->anchorMax = r->pivot = engine::Vec2(0.5f, 1.0f);
        r->SetLocalPivotPosition(engine::Vec2(0.0f, 300.0f));
    }
}

// The opacity is restored here because the text and paste views do not set it themselves; without
// this they would show the window at QR_ALPHA.
void UICafeControl::QrViewOff() {
    UIUtil::HomeShow(false);
    engine::Node* window = Find(kCodeWindow);
    if (window)
        if (auto* image = window->GetComponent<engine::Image>()) image->color = engine::Vec4(1.0f, 1.0f, 1.0f, 1.0f);
    if (engine::Node* list = FriendlistPanel()) list->SetActive(true);
    if (window) window->SetActive(false);
}

// Shows the code as text to copy. The QR parts go off first, and the input area and info plate
// that QrViewOn had hidden come back.
void UICafeControl::TextViewOn() {
    Show(kCodeWindow, true);
    ShowIn(kCodeWindow, "QRteximg", false);
    ShowIn(kCodeWindow, "Button_Camera", false);
    ShowIn(kCodeWindow, "Image_QRArea", false);
    if (engine::Node* date = OwnExpiryLine()) {
        UGuiUtil::SetText(date, ExpiryText());
        date->SetActive(true);
    }
    SetTextIn(kCodeWindow, "Text_InputInfo", TP::Get(TID::qr_exphowcopy));
    ShowIn(kCodeWindow, kInfoPlate, true);
    ShowIn(kCodeWindow, "Image_InputArea", true);
    SetButtonText("Button_Cancel", TP::Get(TID::qr_toqr));
    SetButtonText("Button_OK", TP::Get(TID::qr_copy));
    if (engine::InputField* field = CodeField()) {
        // Read-only, so the player can copy the code but not alter it. Without a code text, an
        // empty string is encoded instead.
        field->readOnly = true;
        field->lineType = engine::InputField::LineType::MultiLineNewline;
        field->SetText(encode_qrtext_for_display_work(m_qrtext.value_or(std::string())));
    }
}

// Prepares the same window for a friend's code: the own expiry line goes off, and Button_Cancel
// becomes the paste button.
void UICafeControl::PasteViewOn() {
    Show(kCodeWindow, true);
    ShowIn(kCodeWindow, "QRteximg", false);
    ShowIn(kCodeWindow, "Image_QRArea", false);
    ShowIn(kCodeWindow, "Image_InputArea", true);
    SetTextIn(kCodeWindow, "Text_InputCode", "");
    if (engine::Node* date = OwnExpiryLine()) date->SetActive(false);
    SetTextIn(kCodeWindow, "Text_InputDataInfo", TP::Get(TID::qr_readfrienddata));
    SetTextIn(kCodeWindow, "Text_InputInfo", TP::Get(TID::qr_paste_exp));
    ShowIn(kCodeWindow, kInfoPlate, true);
    SetButtonText("Button_Cancel", TP::Get(TID::qr_paste));
    ShowIn(kCodeWindow, "Button_Cancel", true);
    SetButtonText("Button_OK", TP::Get(TID::qr_next));
    if (engine::InputField* field = CodeField()) {
        // Read-only here as well, so the code is not typed in by hand. The text is emptied because
        // the field is shared with TextViewOn and may still hold the player's own code.
        field->readOnly = true;
        field->lineType = engine::InputField::LineType::MultiLineNewline;
        field->SetText("");
    }
}
