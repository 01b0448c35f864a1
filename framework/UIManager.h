#pragma once
// The manager of the whole UI: it carries the screen hosts on its node, fades and hides every
// screen at once through its canvas group, and holds the UI camera (which the screen geometry
// converts through).
#include <functional>
#include <string>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/ui/CanvasGroup.h"

class UICmnEventMachine;

class UIManager : public engine::Component {
public:
    static inline UIManager* V = nullptr;
    static constexpr float FADE_DEFAULT_TIME = 0.2f;

    engine::Ref<engine::CanvasGroup> m_canvasGroup;
    engine::Ref<engine::Camera> m_camera;

    void Awake() override;
    ~UIManager() override;

    // A new screen host on this node (UICmnEventMachine::Create).
    UICmnEventMachine* Create(const std::string& name, std::function<void()> cb);
    bool IsDone(const std::string& name);
    void Destroy(const std::string& name);

    void FadeHideImidiate() { SetAlpha(0.0f); }
    void FadeShowImidiate() { SetAlpha(1.0f); }
    // Alpha from 0 to 1 (FadeIn) or 1 to 0 (FadeOut) over t seconds of game time; -1 is 0.2.
    // A later fade does not stop an earlier one: both write the alpha while they run.
    void FadeIn(float t = -1.0f);
    void FadeOut(float t = -1.0f);
    // Activates or deactivates the canvas group's node.
    void ShowCanvas(bool b);
    // Starts the named debug menu through the template list.
    void Kick(const std::string& uiname);
    void Show() {}
    void Hide() {}

    float alpha() const;

private:
    void SetAlpha(float a);
    engine::Routine FadeRoutine(float t, float from, float to);
};
