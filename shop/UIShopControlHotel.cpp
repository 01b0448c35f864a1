// The pet-hotel check-in of the shop's hotel layout: explanation pages, a new ID with a password
// typed twice, the final question, then the coupon with the transfer text to copy or mail, and
// the way back to the title.
#include <openssl/rand.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "data/TP.h"
#include "engine/Clipboard.h"
#include "engine/Engine.h"
#include "engine/ui/InputField.h"
#include "family/PetHotelUtil.h"
#include "framework/FlagRaiser.h"
#include "framework/UIUtil.h"
#include "framework/UIWindowMachine.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/SettingsSaves.h"
#include "shop/UIShopControl.h"
#include "util/EmailUtil.h"
#include "util/EnumUtil.h"
#include "util/HierarchyUtility.h"
#include "util/ParseUtil.h"
#include "util/PasswordVerifier.h"

namespace {

// Walks the guest through the check-in as a chain of states, where GoNow enters the next state
// directly and GoNextFrame waits a frame. A state that waits for a button clears m_evt on its
// first call and then polls TakeEvent, so a press left over from an earlier window is not taken
// for an answer. The ID, the derived password and the date go into SettingsSaves before
// PetHotelUtil::MakeData fills m_key_data, which copying and mailing both use. Until the final
// question is answered with OK, a cancel leads through S_HOTEL_END back to the shop's
// S_WAIT_EVENT. After that OK the chain runs on to G::sig_destroy and the fade.
constexpr const char* kWindowsRoot = "Image_HotelDetailsTransBG";
constexpr const char* kServiceWindow = "Image_ServiceWindow1";
constexpr const char* kPasswordWindow = "Image_PasswardWindow";
constexpr const char* kCouponWindow = "Image_ConfirmationWindow";

// A failing generator throws instead of returning, because the vector starts zero-filled and those
// zeros would otherwise pass as a drawn ID.
std::vector<unsigned char> RandomBytes(size_t n) {
    std::vector<unsigned char> out(n);
    if (n && RAND_bytes(out.data(), static_cast<int>(n)) != 1) throw std::runtime_error("The random generator failed.");
    return out;
}

void SetTextIn(engine::Node* root, const std::string& name, const std::string& text) {
    if (root) UIUtil::FindAndSetText(root, name, text);
}

}  // namespace

// ---- Rules.

std::string UIShopControl::MakeHotelId() {
    // The even draw depends on the length: 256 byte values over 32 characters give 8 values for
    // each. Byte 37 gives 37 % 32 = 5, the letter F. A length that does not divide 256 would
    // favour the first characters.
    const std::string_view alphabet = HOTEL_ID_ALPHABET;
    std::string id = "HAM";
    // 32 characters: the low five bits of a byte pick one uniformly.
    for (unsigned char b : RandomBytes(10)) id += alphabet[b % alphabet.size()];
    return id;
}

bool UIShopControl::CheckPassword(const std::string& pwd, const std::string& again) {
    // The first run of ASCII letters and digits is the whole text exactly when the text is
    // not empty and holds nothing else.
    auto alnum = [](unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
    // The empty check is needed because all_of is true for an empty range, so two blank fields
    // would otherwise be accepted. Bytes from 0x80 up fail too, which rules out accented letters
    // in UTF-8.
    if (pwd.empty() || !std::all_of(pwd.begin(), pwd.end(), alnum)) return false;
    return pwd == again;
}

std::string UIShopControl::MakeMailLink(const std::string& keyData) {
    return EmailUtil::MakeLink("email_address", TP::Get(TID::ph_mail_title), PetHotelUtil::CreateMailData(keyData));
}

// ---- Windows.

void UIShopControl::ShowHotelWindow(const std::string& name, bool on) {
    // The windows share one backdrop, which follows the window named last. Hide the old window
    // before showing the next one: in the other order the backdrop would go off under the new
    // window.
    UIWindowParts::ShowNode(m_panel.get(), name, on);
    UIWindowParts::ShowNode(m_panel.get(), kWindowsRoot, on);
}

void UIShopControl::HideHotelWindows() {
    for (const char* w : {kServiceWindow, kPasswordWindow, kCouponWindow}) ShowHotelWindow(w, false);
}

// A missing node or component reads as empty text, which CheckPassword then refuses.
std::string UIShopControl::InputText(engine::Node* field) {
    auto* in = field ? field->GetComponent<engine::InputField>() : nullptr;
    return in ? in->text() : std::string();
}

void UIShopControl::ClearPasswordFields() {
    for (engine::Node* f : {m_hotel_pwddlg_pwd.get(), m_hotel_pwddlg_pwd2.get()})
        if (auto* in = f ? f->GetComponent<engine::InputField>() : nullptr) in->SetText("");
}

// ---- States.

void UIShopControl::S_HOTEL_START(bool) {
    // The check-out needs the server's pet-hotel value too: without it a hamster checked in
    // here could not be taken back.
    if (!G::pethotel_enabled) return GoNow(ST(S_HOTEL_END));
    HideHotelWindows();
    GoNextFrame(ST(S_HOTEL_GET_EXP_NUM));
}

void UIShopControl::S_HOTEL_GET_EXP_NUM(bool) {
    // Pages are counted from 1, since the number becomes part of the text key.
    m_count = 1;
    const auto n = ParseUtil::TryParseInteger(TP::Get(TID::ph_ci_exp_num));
    // The range is checked before the cast to int below. Zero is accepted, and page 1 is still
    // shown then, because the count is compared after a page and not before it.
    if (!n || *n < 0 || *n > 1000) {
        engine::Engine::Current().log().Error(LOG_BAD_EXP_NUM);
        return GoNow(ST(S_HOTEL_END));
    }
    m_exp_num = static_cast<int>(*n);
    GoNextFrame(ST(S_HOTEL_EXPLAINE_1));
}

void UIShopControl::S_HOTEL_EXPLAINE_1(bool bFirst) {
    engine::Node* win = Find(kServiceWindow);
    if (bFirst) {
        m_bS_HOTEL_EXPLAINE_1.reset();
        m_evt.reset();
        // The key is built from the page number, so page 2 reads ph_ci_exp2. A number without a
        // text falls back to TID::none, so raising the page count also needs new keys.
        const TID page = EnumUtil::TryParse("ph_ci_exp" + std::to_string(m_count), TID::none);
        SetTextIn(win, "Text_ServiceTitle", TP::Get(TID::ph_use_note));
        SetTextIn(win, "Text_OK", TP::Get(TID::ph_ok));
        SetTextIn(win, "Text_Cancel", TP::Get(TID::ph_cancel));
        SetTextIn(win, "Text_ServiceInfo1", TP::Get(page));
        ShowHotelWindow(kServiceWindow, true);
        return;
    }
    if (!TakeEvent()) return;  // the page waits for a button
    // Any event other than Button_OK ends the check-in here, while S_WAIT_EVENT1 ignores buttons
    // it does not know.
    m_bS_HOTEL_EXPLAINE_1 = EventName() == "Button_OK";
    ShowHotelWindow(kServiceWindow, false);
    GoNextFrame(*m_bS_HOTEL_EXPLAINE_1 ? ST(S_HOTEL_CHECK_COUNT) : ST(S_HOTEL_END));
}

void UIShopControl::S_HOTEL_CHECK_COUNT(bool) {
    // With m_exp_num 3, the count becomes 2 and 3 and shows those pages, then 4, and 3 < 4 opens
    // the password window.
    m_count += 1;
    GoNextFrame(m_exp_num < m_count ? ST(S_HOTEL_SHOW_PWDDLG) : ST(S_HOTEL_EXPLAINE_1));
}

void UIShopControl::S_HOTEL_SHOW_PWDDLG(bool) {
    engine::Node* win = Find(kPasswordWindow);
    SetTextIn(win, "Text_IDInfo", TP::Get(TID::ph_id_info));
    SetTextIn(win, "Text_PasswardInfo", TP::Get(TID::ph_pwd_input));
    SetTextIn(win, "Text_PasswardAttention", TP::Get(TID::ph_pwd_note));
    SetTextIn(win, "Text_PasswardAgainInfo", TP::Get(TID::ph_pwd2_input));
    SetTextIn(win, "Text_OK", TP::Get(TID::ph_ok));
    SetTextIn(win, "Text_Cancel", TP::Get(TID::ph_cancel));
    // The ID is drawn and stored on entry. A rejected password returns to S_WAIT_EVENT1 and not to
    // this state, so the ID on screen stays the stored one while the guest types again.
    const std::string id = MakeHotelId();
    SetTextIn(win, "Text_ID", id);
    SettingsSaves::set_PETHOTEL_ID(id);
    m_hotel_pwddlg_pwd = engine::Ref<engine::Node>(win ? HierarchyUtility::FindGameObject(win, "InputField_Passward") : nullptr);
    m_hotel_pwddlg_pwd2 =
        engine::Ref<engine::Node>(win ? HierarchyUtility::FindGameObject(win, "InputField_PasswardAgain") : nullptr);
    ClearPasswordFields();
    ShowHotelWindow(kPasswordWindow, true);
    GoNextFrame(ST(S_WAIT_EVENT1));
}

void UIShopControl::S_WAIT_EVENT1(bool bFirst) {
    if (bFirst) m_evt.reset();
    if (!TakeEvent()) return;
    const std::string name = EventName();
    if (name == "Button_OK") return GoNow(ST(S_HOTEL_CHECK_PWD));
    if (name == "Button_Cancel") return GoNow(ST(S_HOTEL_HIDE_PWDDLG1));
    m_evt.reset();  // other buttons do not count here
}

void UIShopControl::S_HOTEL_HIDE_PWDDLG1(bool) {
    ShowHotelWindow(kPasswordWindow, false);
    GoNextFrame(ST(S_HOTEL_END));
}

void UIShopControl::S_HOTEL_CHECK_PWD(bool) {
    const std::string pwd = InputText(m_hotel_pwddlg_pwd.get());
    // On a mismatch the password window stays open beneath the message, and nothing is derived or
    // stored.
    if (!CheckPassword(pwd, InputText(m_hotel_pwddlg_pwd2.get()))) return GoNextFrame(ST(S_SHOWMSG));
    // Several frames at the shipped rounds: derived on a worker under the loading indicator.
    if (PasswordVerifier::OnWorker(PasswordVerifier::Iterations())) UIUtil::ShowLoading(true);
    // The future is a member because the work may outlast this frame; S_HOTEL_STORE_PWD picks it
    // up.
    m_hotel_making = PasswordVerifier::MakeLater(pwd);
    GoNow(ST(S_HOTEL_STORE_PWD));
}

void UIShopControl::S_HOTEL_STORE_PWD(bool) {
    // A zero wait only asks for the status, so the frame is not blocked. The future has to run by
    // itself: a deferred one would never report ready here.
    if (m_hotel_making.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;  // still deriving
    UIUtil::ShowLoading(false);
    // get() empties the future and passes on an exception from the derivation, so this state needs
    // a fresh future on each entry. The indicator is taken down first and does not stay up if
    // get() throws.
    SettingsSaves::set_PETHOTEL_PWD(m_hotel_making.get());
    GoNextFrame(ST(S_HOTEL_HIDE_PWDDLG));
}

void UIShopControl::S_SHOWMSG(bool bFirst) {
    if (bFirst) {
        // Lowered before the window opens; a flag still raised from an earlier message would skip
        // the wait below.
        m_bS_SHOWMSG = false;
        UIUtil::ShowMsgwin(TP::Get(TID::ph_pwd_error), RaiseFlag(this, &UIShopControl::m_bS_SHOWMSG));
    }
    if (!m_bS_SHOWMSG) return;  // the message is still open
    ClearPasswordFields();
    GoNextFrame(ST(S_WAIT_EVENT1));
}

void UIShopControl::S_HOTEL_HIDE_PWDDLG(bool) {
    ShowHotelWindow(kPasswordWindow, false);
    GoNextFrame(ST(S_WARN_FINAL));
}

void UIShopControl::S_WARN_FINAL(bool bFirst) {
    if (bFirst) {
        // Empty means not answered yet, which is why the field is an optional and not a plain
        // bool.
        m_bS_WARN_FINAL.reset();
        // The left button carries OK here: its answer (true) goes on with the check-in.
        UIUtil::Show2btnwin2(TP::Get(TID::ph_ci_final), TP::Get(TID::ph_ok), TP::Get(TID::ph_cancel),
                             Answer(&UIShopControl::m_bS_WARN_FINAL));
    }
    if (!m_bS_WARN_FINAL) return;  // waiting for the answer
    GoNextFrame(*m_bS_WARN_FINAL ? ST(S_READY_TO_EXIT) : ST(S_HOTEL_END));
}

void UIShopControl::S_READY_TO_EXIT(bool) {
    // Reached only after the final OK. The play mode and the date are set before the next state
    // builds the transfer data and the coupon.
    G::set_play_mode(PlayMode::TUTORIAL);
    SettingsSaves::set_PETHOTEL_DATE(GameTime::now());
    GoNextFrame(ST(S_HOTEL_DISP_CUPON_START));
}

void UIShopControl::S_HOTEL_DISP_CUPON_START(bool) {
    engine::Node* win = Find(kCouponWindow);
    SetTextIn(win, "Text_Deposit", TP::Get(TID::ph_cupon_title));
    SetTextIn(win, "Text_HotelID", TP::Get(TID::ph_cupon_id));
    SetTextIn(win, "Text_HotelKey", TP::Get(TID::ph_cupon_data));
    SetTextIn(win, "Text_Copy", TP::Get(TID::ph_cupon_copy));
    SetTextIn(win, "Text_Send", TP::Get(TID::ph_cupon_mail));
    SetTextIn(win, "Text_OK", TP::Get(TID::ph_ok));
    SetTextIn(win, "Text_Limit", PetHotelUtil::PETHOTEL_CO_LIMIT_TO_SHORT_STRING());
    SetTextIn(win, "Text_ID", SettingsSaves::PETHOTEL_ID().value_or(""));
    SetTextIn(win, "Text_Passward", "**********");
    // The full text stays in m_key_data and the window shows just its first 170 characters. A
    // shorter text is shown whole, since substr stops at the end, and still gets the dots.
    m_key_data = PetHotelUtil::MakeData();
    SetTextIn(win, "Text_Key", m_key_data.substr(0, HOTEL_KEY_SHOWN) + "...");
    m_hotel_cupon_ok = engine::Ref<engine::Node>(win ? HierarchyUtility::FindGameObject(win, "Button_OK") : nullptr);
    // Hidden until S_SHOW_OK, so the guest cannot leave the coupon before copying or mailing the
    // text.
    if (engine::Node* ok = m_hotel_cupon_ok.get()) ok->SetActive(false);
    ShowHotelWindow(kCouponWindow, true);
    GoNextFrame(ST(S_WAIT_EVENT2));
}

void UIShopControl::S_WAIT_EVENT2(bool bFirst) {
    // S_SHOW_OK leads back here, so the text can be copied and mailed repeatedly before OK is
    // pressed.
    if (bFirst) m_evt.reset();
    if (!TakeEvent()) return;
    const std::string name = EventName();
    if (name == "Button_Copy") return GoNow(ST(S_COPY_CLIPBOARD));
    if (name == "Button_Send") return GoNow(ST(S_OPEN_MAIL));
    // OK counts once it shows, after the text was copied or mailed.
    engine::Node* ok = m_hotel_cupon_ok.get();
    if (name == "Button_OK" && ok && ok->activeSelf()) return GoNow(ST(S_HOTEL_HIDE_CUPON));
    m_evt.reset();
}

void UIShopControl::S_COPY_CLIPBOARD(bool) {
    engine::Clipboard::SetText(PetHotelUtil::CreateMailData(m_key_data));
    GoNextFrame(ST(S_SHOWMSG1));
}

void UIShopControl::S_SHOWMSG1(bool bFirst) {
    if (bFirst) {
        m_bS_SHOWMSG1 = false;
        UIUtil::ShowMsgwin(TP::Get(TID::ph_cupon_copied), RaiseFlag(this, &UIShopControl::m_bS_SHOWMSG1));
    }
    if (!m_bS_SHOWMSG1) return;  // the message is still open
    ClearPasswordFields();
    GoNextFrame(ST(S_SHOW_OK));
}

void UIShopControl::S_OPEN_MAIL(bool) {
    // Passes the same address, title and body that MakeMailLink puts into its link; change them
    // together.
    EmailUtil::Send("email_address", TP::Get(TID::ph_mail_title), PetHotelUtil::CreateMailData(m_key_data));
    GoNextFrame(ST(S_SHOW_OK));
}

void UIShopControl::S_SHOW_OK(bool) {
    if (engine::Node* ok = m_hotel_cupon_ok.get()) ok->SetActive(true);
    GoNextFrame(ST(S_WAIT_EVENT2));
}

void UIShopControl::S_HOTEL_HIDE_CUPON(bool) {
    ShowHotelWindow(kCouponWindow, false);
    GoNextFrame(ST(S_EXIT_TO_TUTO));
}

void UIShopControl::S_EXIT_TO_TUTO(bool) {
    // The rebuild is requested first, and S_EXIT_TO_TUTO1 enters the shop's fade on a later frame.
    G::sig_destroy = DestroyMode::destroy_allobjs;
    GoNextFrame(ST(S_EXIT_TO_TUTO1));
}

void UIShopControl::S_EXIT_TO_TUTO1(bool) { GoNow(ST(S_FADEIN3)); }

void UIShopControl::S_HOTEL_END(bool) { GoNextFrame(ST(S_WAIT_EVENT)); }
