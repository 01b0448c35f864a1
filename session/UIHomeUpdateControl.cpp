/*
 * Runs a small loop of states that switches the button on for a request in m_reqmode and off when
 * m_limit has passed. S_WAIT_MODE watches both; a request goes through S_SHOW_W_TIMER and
 * S_MODE_CLR and back to the wait.
 */
#include "session/UIHomeUpdateControl.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "model/G.h"

UIHomeUpdateControl::~UIHomeUpdateControl() {
    // Cleared only by the component V still points to, so that a newer one which took V in Awake
    // stays reachable.
    if (V == this) V = nullptr;
}

void UIHomeUpdateControl::Start() {
    m_image = engine::Ref<engine::Image>(node()->GetComponent<engine::Image>());
    m_btn = engine::Ref<engine::Button>(node()->GetComponent<engine::Button>());
    m_nextfunc = ST(S_START);
}

bool UIHomeUpdateControl::IsShown() const {
    const engine::Image* img = m_image.get();
    const engine::Button* btn = m_btn.get();
    return img && btn && img->enabled() && btn->enabled();
}

void UIHomeUpdateControl::Enable(bool on) {
    if (engine::Image* img = m_image.get()) img->SetEnabled(on);
    if (engine::Button* btn = m_btn.get()) btn->SetEnabled(on);
}

void UIHomeUpdateControl::S_START(bool) { GoNextFrame(ST(S_INIT)); }

void UIHomeUpdateControl::S_INIT(bool) {
    Enable(false);
    GoNextFrame(ST(S_WAIT_MODE));
}

void UIHomeUpdateControl::S_WAIT_MODE(bool) {
    if (m_limit > 0.0 && engine::Engine::Current().time() > m_limit) {
        Enable(false);
        m_limit = -1.0;
    }
    if (m_reqmode == mode::Show) GoNextFrame(ST(S_SHOW_W_TIMER));
}

void UIHomeUpdateControl::S_SHOW_W_TIMER(bool) {
    // The flag is used up here, so a later request leaves the button and its limit alone until the
    // flag is raised again.
    if (G::updateshow_btn_on) {
        G::updateshow_btn_on = false;
        m_limit = engine::Engine::Current().time() + kShowSeconds;
        Enable(true);
    }
    GoNextFrame(ST(S_MODE_CLR));
}

void UIHomeUpdateControl::S_MODE_CLR(bool) {
    m_reqmode = mode::none;
    GoNextFrame(ST(S_WAIT_MODE));
}
