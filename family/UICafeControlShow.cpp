// SHOW_CODE: the player's own code as a QR picture or as text, copied or shared.
#include "data/StoreUrl.h"
#include "data/TP.h"
#include "engine/Clipboard.h"
#include "family/UICafeControl.h"
#include "framework/FlagRaiser.h"
#include "framework/QRCodeGen.h"
#include "model/G.h"
#include "model/GP.h"
#include "model/PP.h"
#include "session/TipsControl.h"
#include "stage/SSControl.h"
#include "util/HierarchyUtility.h"

namespace {

constexpr const char* kCodeWindow = "Image_InputCodeWindow";

}  // namespace

// Builds the shared message from the player's name, sex and days, the code with its expiry, and
// the store address. A male player named Momo after 12 days starts it with "Momo ♂ 12 days"; a
// missing player gives an empty name and the ♀ sign.
std::string UICafeControl::ShareText() const {
    const PP* pp = G::pp();
    const std::string name = pp ? pp->name() : std::string();
    const bool male = pp && pp->sex() == Sex::MALE;
    const int days = static_cast<int>(G::gp().staying_days());
    // The code is encoded just as in S_COPY_TO_CLIPBOARD1, so the shared and the copied text
    // agree.
    return name + (male ? " ♂" : " ♀") + " " + std::to_string(days) + " days\n\n" + TP::Get(TID::share_mycode) + " " +
           ExpiryText() + "\n" + encode_qrtext_for_display_work(m_qrtext.value_or(std::string())) + "\n\n" +
           TP::Get(TID::share_dlmsg) + "\n" + StoreUrl::url() + "\n\n" + TP::Get(TID::share_tag);
}

void UICafeControl::S_SHOW_CODE(bool) { GoNextFrame(ST(S_SHOW_ROOT1)); }

void UICafeControl::S_SHOW_ROOT1(bool) {
    show_root(true);
    GoNow(ST(S_CHECK_HEALTH3));
}

void UICafeControl::S_CHECK_HEALTH3(bool) {
    // On a no, S_SHOWERROR7 shows m_errmsg, so the reason has to be there by then.
    m_bYesNo = check_health();
    br_YES(ST(S_CREATE_QRCODE1));
    GoNextFrame(ST(S_SHOWERROR7));
}

void UICafeControl::S_CREATE_QRCODE1(bool bFirst) {
    if (bFirst) {
        // Both are cleared before encoding, so an earlier picture is neither shown nor taken for
        // the new one.
        m_qrtex = nullptr;
        m_qrdone = false;
        m_qrtext = qrstring();
        if (!m_qrtext) {
            // The writer's error line is out; nothing to show or share.
            GoNextFrame(ST(S_CLOSE1));
            // Leaves before the encoder dereferences m_qrtext, which is empty here.
            return;
        }
        if (QRCodeGen* gen = QRCodeGen::V) {
            const engine::Ref<UICafeControl> self(this);
            // The callback may come at once or frames later; m_qrdone is tested below in either
            // case. The texture is stored before the flag goes up, and the Ref covers an answer
            // that comes after this object is gone.
            gen->Encode(*m_qrtext, [self](std::shared_ptr<engine::Texture> tex) {
                if (UICafeControl* c = self.get()) {
                    c->m_qrtex = std::move(tex);
                    c->m_qrdone = true;
                }
            });
        } else {
            m_qrdone = true;  // no encoder on this root: the code is shown as text only
        }
    }
    if (!m_qrdone) return;  // the picture is being made
    GoNextFrame(ST(S_LOCALIZE_QRCODE1));
}

void UICafeControl::S_LOCALIZE_QRCODE1(bool) {
    SetTextIn(kCodeWindow, "Text_InputDataInfo", TP::Get(TID::qr_myhamdata));
    GoNextFrame(ST(S_SHOW_CODEDLG2));
}

void UICafeControl::S_SHOW_CODEDLG2(bool) {
    QrViewOn();
    GoNextFrame(ST(S_SHOWTIPS));
}

// Going back from the text view passes through S_SHOW_CODEDLG2 and so through here again, which
// asks for a tip each time. Without a TipsControl the state passes at once.
void UICafeControl::S_SHOWTIPS(bool bFirst) {
    if (bFirst) {
        m_tipsDone = false;
        if (TipsControl* t = TipsControl::V)
            t->m_reqcb = RaiseFlag(this, &UICafeControl::m_tipsDone);
        else
            m_tipsDone = true;
    }
    if (!m_tipsDone) return;  // the tip is up
    GoNextFrame(ST(S_WAIT_ACTION2));
}

// Button_Cancel switches to the text view here, Button_Camera shares the picture, and any other
// button closes.
void UICafeControl::S_WAIT_ACTION2(bool bFirst) {
    if (bFirst) m_evt.reset();
    if (!TakeButton()) return;
    const std::string name = EvtName();
    if (name == "Button_Cancel")
        GoNextFrame(ST(S_SHOW_CODEDLG3));
    else if (name == "Button_Camera")
        GoNextFrame(ST(S_SCREENSHOT_PREWORK));
    else
        GoNextFrame(ST(S_CLOSE1));
}

void UICafeControl::S_SHOW_CODEDLG3(bool) {
    TextViewOn();
    GoNextFrame(ST(S_WAIT_ACTION3));
}

// Button_Cancel returns to the picture; any other button copies the code.
void UICafeControl::S_WAIT_ACTION3(bool bFirst) {
    if (bFirst) m_evt.reset();
    if (!TakeButton()) return;
    GoNextFrame(EvtName() == "Button_Cancel" ? ST(S_SHOW_CODEDLG2) : ST(S_COPY_TO_CLIPBOARD1));
}

void UICafeControl::S_COPY_TO_CLIPBOARD1(bool bFirst) {
    if (bFirst) {
        m_msgDone = false;
        engine::Clipboard::SetText(encode_qrtext_for_display_work(m_qrtext.value_or(std::string())));
        UIUtil::ShowMsgwin(MSG_COPIED, RaiseFlag(this, &UICafeControl::m_msgDone));
    }
    if (!m_msgDone) return;  // the message is up
    GoNextFrame(ST(S_CLOSE1));
}

// Swaps the window and its backing for the capture background before the shot.
// S_SCREENSHOT_POSTWORK reverses these three calls, so a change here needs its counterpart there.
void UICafeControl::S_SCREENSHOT_PREWORK(bool) {
    Show("Image_TransBG", false);
    Show(kCodeWindow, false);
    Show("Image_SocialCapBg", true);
    GoNextFrame(ST(S_SCREENSHOT1));
}

void UICafeControl::S_SCREENSHOT1(bool bFirst) {
    // Looked up on every pass, because the node is switched off on the first and on again on the
    // last, which may be many frames apart.
    engine::Node* scroll = HierarchyUtility::FindGameObject(FriendlistPanel(), "ScrollView_FriendList");
    if (bFirst) {
        m_shareDone = false;
        if (scroll) scroll->SetActive(false);
        SSControl* ss = SSControl::V;
        if (!ss) {
            m_shareDone = true;
        } else {
            // The sharing fields are filled before Shot_wgui starts the capture that goes with
            // them.
            ss->m_soc = true;
            ss->m_soc_msg = ShareText();
            ss->m_soc_url = "";
            ss->Shot_wgui(RaiseFlag(this, &UICafeControl::m_shareDone));
        }
    }
    if (!m_shareDone) return;  // the picture is being taken and shared
    // Waits for the capture's callback, so the list does not come back while the picture is being
    // taken.
    if (scroll) scroll->SetActive(true);
    m_code_shared = true;
    GoNextFrame(ST(S_SCREENSHOT_POSTWORK));
}

void UICafeControl::S_SCREENSHOT_POSTWORK(bool) {
    Show("Image_TransBG", true);
    Show(kCodeWindow, true);
    Show("Image_SocialCapBg", false);
    // Goes back to waiting rather than to S_SHOW_CODEDLG2, so no second tip is asked for after
    // sharing.
    GoNextFrame(ST(S_WAIT_ACTION2));
}

// Also reached from the text view after a copy, and when no code could be written.
void UICafeControl::S_CLOSE1(bool) {
    QrViewOff();
    GoNextFrame(ST(S_HIDE_ROOT));
}

void UICafeControl::S_SHOWERROR7(bool bFirst) {
    if (bFirst) {
        m_msgDone = false;
        UIUtil::ShowMsgwin(m_errmsg, RaiseFlag(this, &UICafeControl::m_msgDone));
    }
    if (!m_msgDone) return;  // the message is up
    GoNextFrame(ST(S_HIDE_ROOT));
}
