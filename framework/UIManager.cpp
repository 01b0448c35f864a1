/*
 * Passes screen requests on to UICmnEventMachine, with its own node as the home of the hosts, and
 * drives one canvas group's alpha for the whole UI. Fades are routines that write through SetAlpha
 * once per frame. Without a canvas group writes are dropped and alpha reads 0.
 */
#include "framework/UIManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "framework/ScreenDef.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UIControl.h"

void UIManager::Awake() {
    V = this;
    ScreenDef::ui_cam = m_camera;
}

UIManager::~UIManager() {
    if (V == this) V = nullptr;
}

UICmnEventMachine* UIManager::Create(const std::string& name, std::function<void()> cb) {
    return UICmnEventMachine::Create(node(), name, std::move(cb));
}

bool UIManager::IsDone(const std::string& name) { return UICmnEventMachine::IsDone(name); }

void UIManager::Destroy(const std::string& name) { UICmnEventMachine::Destroy(name); }

void UIManager::SetAlpha(float a) {
    if (engine::CanvasGroup* g = m_canvasGroup.get()) g->alpha = a;
}

float UIManager::alpha() const {
    const engine::CanvasGroup* g = m_canvasGroup.get();
    return g ? g->alpha : 0.0f;
}

void UIManager::FadeIn(float t) { StartRoutine(FadeRoutine(t == -1.0f ? FADE_DEFAULT_TIME : t, 0.0f, 1.0f)); }

void UIManager::FadeOut(float t) { StartRoutine(FadeRoutine(t == -1.0f ? FADE_DEFAULT_TIME : t, 1.0f, 0.0f)); }

engine::Routine UIManager::FadeRoutine(float t, float from, float to) {
    const double start = engine::Engine::Current().time();
    for (;;) {
        const double elapsed = engine::Engine::Current().time() - start;
        // A tolerance of float precision: 0.2 s is reached on the frame whose clock reads 0.2,
        // though 0.2f lies a little above the clock's 0.2.
        if (elapsed + 1e-6 >= t) break;
        // Fading out over 0.2 s, a frame at 0.05 s gives k = 0.25 and alpha 0.75. A time of 0 or
        // less has already left the loop, so the division never sees zero.
        const float k = std::clamp(static_cast<float>(elapsed / t), 0.0f, 1.0f);
        SetAlpha(from + k * (to - from));
        co_await engine::NextFrame{};
    }
    SetAlpha(to);
}

void UIManager::ShowCanvas(bool b) {
    if (engine::CanvasGroup* g = m_canvasGroup.get()) g->node()->SetActive(b);
}

void UIManager::Kick(const std::string& uiname) {
    if (!UIControl::V) return;
    // The name must be stored before Kick, which resolves it to a node.
    UIControl::V->m_firstMenuName = uiname;
    UIControl::V->Kick(nullptr);
}
