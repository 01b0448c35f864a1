// SHOW_CODE: the player's own code as a QR picture or as text, copied, or photographed with the
// screens on (nothing shared).
#include "data/TP.h"
#include "engine/Clipboard.h"
#include "family/UICafeControl.h"
#include "family/UIMatchingControl.h"
#include "framework/FlagRaiser.h"
#include "framework/QRCodeGen.h"
#include "stage/SSControl.h"

void UIMatchingControl::S_SHOW_CODE(bool) { GoNextFrame(ST(S_SHOW_ROOT1)); }

void UIMatchingControl::S_SHOW_ROOT1(bool) {
    show_root(true);
    GoNow(ST(S_CHECK_HEALTH3));
}

void UIMatchingControl::S_CHECK_HEALTH3(bool) { HealthGate(ST(S_CREATE_QRCODE1), ST(S_SHOWERROR7)); }

void UIMatchingControl::S_CREATE_QRCODE1(bool bFirst) {
    if (bFirst) {
        m_qrtex = nullptr;
        m_qrdone = false;
        m_qrtext = qrstring();
        if (!m_qrtext) {
            // The writer's error line is out; there is no code to show.
            GoNextFrame(ST(S_CLOSE1));
            return;
        }
        if (QRCodeGen* gen = QRCodeGen::V) {
            const engine::Ref<UIMatchingControl> self(this);
            gen->Encode(*m_qrtext, [self](std::shared_ptr<engine::Texture> tex) {
                if (UIMatchingControl* m = self.get()) {
                    m->m_qrtex = std::move(tex);
                    m->m_qrdone = true;
                }
            });
        } else {
            m_qrdone = true;  // no encoder on this root: the code is shown as text only
        }
    }
    if (!m_qrdone) return;  // the picture is being made
    GoNextFrame(ST(S_LOCALIZE_QRCODE1));
}

void UIMatchingControl::S_LOCALIZE_QRCODE1(bool) {
    SetTextIn("Image_InputCodeWindow", "Text_InputDataInfo", TP::Get(TID::qr_myhamdata));
    GoNextFrame(ST(S_SHOW_CODEDLG2));
}

void UIMatchingControl::S_SHOW_CODEDLG2(bool) {
    QrViewOn();
    GoNextFrame(ST(S_WAIT_ACTION2));
}

void UIMatchingControl::S_WAIT_ACTION2(bool bFirst) {
    if (bFirst) m_evt.reset();
    if (!TakeButton()) return;
    const std::string name = EvtName();
    if (name == "Button_Cancel")
        GoNextFrame(ST(S_SHOW_CODEDLG3));
    else if (name == "Button_Camera")
        GoNextFrame(ST(S_SCREENSHOT1));
    else
        GoNextFrame(ST(S_CLOSE1));
}

void UIMatchingControl::S_SHOW_CODEDLG3(bool) {
    TextViewOn();
    GoNextFrame(ST(S_WAIT_ACTION3));
}

void UIMatchingControl::S_WAIT_ACTION3(bool bFirst) {
    if (bFirst) m_evt.reset();
    if (!TakeButton()) return;
    GoNextFrame(EvtName() == "Button_Cancel" ? ST(S_SHOW_CODEDLG2) : ST(S_COPY_TO_CLIPBOARD1));
}

void UIMatchingControl::S_COPY_TO_CLIPBOARD1(bool bFirst) {
    if (bFirst) {
        m_msgDone = false;
        engine::Clipboard::SetText(UICafeControl::encode_qrtext_for_display_work(m_qrtext.value_or(std::string())));
        UIUtil::ShowMsgwin(UICafeControl::MSG_COPIED, RaiseFlag(this, &UIMatchingControl::m_msgDone));
    }
    if (!m_msgDone) return;  // the message is up
    GoNextFrame(ST(S_CLOSE1));
}

void UIMatchingControl::S_SCREENSHOT1(bool bFirst) {
    if (bFirst) {
        m_shotDone = false;
        if (SSControl* ss = SSControl::V) {
            // A shot with the screens on and no share text: the share flag stays off.
            ss->m_soc = false;
            ss->Shot_wgui(RaiseFlag(this, &UIMatchingControl::m_shotDone));
        } else {
            m_shotDone = true;
        }
    }
    if (!m_shotDone) return;  // the picture is being taken
    GoNextFrame(ST(S_WAIT_ACTION2));
}

void UIMatchingControl::S_CLOSE1(bool) {
    Show("Image_InputCodeWindow", false);
    GoNextFrame(ST(S_HIDE_ROOT));
}

void UIMatchingControl::S_SHOWERROR7(bool bFirst) { ShowMessage(bFirst, m_health_err); }
