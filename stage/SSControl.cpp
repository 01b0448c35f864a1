/*
 * A stored callback starts a chain of states and marks the service busy until S_REQCB clears it.
 * The chain hides the canvas unless m_wGui is set, then splits on m_soc: one branch only fades
 * back in, the other shares a capture and shows a message if that fails. Both restore the canvas
 * and wait for the fade before calling back. The sharing fields are read during the chain, so
 * callers set them before Shot.
 */
#include "stage/SSControl.h"

#include "data/TP.h"
#include "engine/Engine.h"
#include "framework/Fade.h"
#include "framework/FlagRaiser.h"
#include "framework/UIUtil.h"
#include "stage/SocialConnectUtil.h"

SSControl::~SSControl() {
    if (V == this) V = nullptr;
}

void SSControl::Start() { m_nextfunc = ST(S_START); }

void SSControl::Update() {
    if (IsEnd()) return;
    Step();
}

void SSControl::Shot(std::function<void()> cb) { Request(std::move(cb), false, ERR_SHOT_PENDING); }

void SSControl::Shot_wgui(std::function<void()> cb) { Request(std::move(cb), true, ERR_SHOT_WGUI_PENDING); }

bool SSControl::Request(std::function<void()> cb, bool wGui, const char* refusal) {
    if (m_reqcb) {
        // The pending request keeps its callback and its m_wGui.
        engine::Engine::Current().log().Error(refusal);
        // The refused caller still hears back, without a photograph, rather than wait forever.
        StartRoutine(AnswerRefused(std::move(cb)));
        return false;
    }
    m_wGui = wGui;
    m_reqcb = std::move(cb);
    ++m_shot_count;
    return true;
}

// The callback is taken by value so that the coroutine owns it across the wait. Waiting a frame
// keeps it from running inside the caller's own Shot call.
engine::Routine SSControl::AnswerRefused(std::function<void()> cb) {
    co_await engine::NextFrame{};
    if (cb) cb();
}

void SSControl::S_START(bool) { GoNextFrame(ST(S_INIT)); }

void SSControl::S_INIT(bool) {
    V = this;
    m_reqcb = {};
    m_wGui = false;
    GoNextFrame(ST(S_WAIT_REQ));
}

void SSControl::S_WAIT_REQ(bool) {
    if (!m_reqcb) return;
    // S_SE runs first, and its ReturnState leads on to S_HIDE_UI.
    GoSubState(ST(S_SE), ST(S_HIDE_UI));
}

// The shutter step of the request; the chain goes on at its return state.
void SSControl::S_SE(bool) { ReturnState(); }

void SSControl::S_HIDE_UI(bool) {
    if (!m_wGui) UIUtil::ShowCanvas(false);
    GoNow(ST(S_IS_SOC));
}

void SSControl::S_IS_SOC(bool) {
    if (m_soc) {
        GoNextFrame(ST(S_CAPTURE2));
        return;
    }
    GoSubState(ST(S_CAPTURE), ST(S_HIDE));
}

// Without sharing there is nothing to capture: the photograph is the shutter effect alone.
void SSControl::S_CAPTURE(bool) { ReturnState(); }

void SSControl::S_HIDE(bool) {
    Fade::Hide();
    GoNextFrame(ST(S_SHOW_UI));
}

void SSControl::S_SHOW_UI(bool) {
    UIUtil::ShowCanvas(true);
    GoNextFrame(ST(S_SHOW_UI1));
}

void SSControl::S_SHOW_UI1(bool bFirst) {
    if (bFirst) Fade::FadeIn();
    if (!Fade::IsDoneFadeIn()) return;
    GoNextFrame(ST(S_REQCB));
}

void SSControl::S_CAPTURE2(bool bFirst) {
    if (bFirst) {
        // Both results are reset before sharing, or those of the last share would end the wait at
        // once.
        m_cap_and_upload_done = false;
        m_cap_and_upload_err.reset();
        SocialConnectUtil::Share(m_soc_msg, m_soc_url, [self = engine::Ref<SSControl>(this)](
                                                             const std::optional<std::string>& err) {
            // The share can outlast this component, so its late answer is dropped when the
            // reference is empty.
            if (!self) return;
            self->m_cap_and_upload_err = err;
            self->m_cap_and_upload_done = true;
        });
    }
    if (!m_cap_and_upload_done) return;
    // An error that is present but empty counts as success.
    const bool failed = m_cap_and_upload_err && !m_cap_and_upload_err->empty();
    if (failed) GoNow(ST(S_SHOWMSG));
    else GoNextFrame(ST(S_SHOW_UI5));
}

void SSControl::S_SHOWMSG(bool bFirst) {
    if (bFirst) {
        m_S_SHOWMSG = false;
        // S_HIDE_UI may have hidden the canvas, and the message needs it visible.
        UIUtil::ShowCanvas(true);
        UIUtil::ShowMsgwin(TP::Get(TID::share_error), RaiseFlag(this, &SSControl::m_S_SHOWMSG));
    }
    if (!m_S_SHOWMSG) return;
    GoNextFrame(ST(S_SHOW_UI5));
}

void SSControl::S_SHOW_UI5(bool) {
    UIUtil::ShowCanvas(true);
    GoNextFrame(ST(S_SHOW_UI4));
}

void SSControl::S_SHOW_UI4(bool bFirst) {
    if (bFirst) Fade::FadeIn();
    if (!Fade::IsDoneFadeIn()) return;
    GoNextFrame(ST(S_PASS));
}

void SSControl::S_PASS(bool) {
    // Sharing applies to one photograph. Clearing it before the callback lets the callback set it
    // for the next.
    m_soc = false;
    GoNextFrame(ST(S_REQCB));
}

void SSControl::S_REQCB(bool) {
    // The slot is emptied before the call, so a callback that asks for another photograph is not
    // refused as pending.
    std::function<void()> cb = std::move(m_reqcb);
    m_reqcb = {};
    if (cb) cb();
    GoSubState(ST(S_BACKTO_WAITREQ), ST(S_WAIT_REQ));
}

void SSControl::S_BACKTO_WAITREQ(bool) { ReturnState(); }

void SSControl::S_END(bool) {}
