#pragma once
// A unit's own small motion machine. Dormant: only the legacy debug stage sends it events
// (AnimalManager::RequestAll). A text event plays that clip ("TEST01" to "TEST03" play fixed
// test sequences); a PlayRequest plays a clip with parameters and can call back.
#include <functional>
#include <optional>
#include <string>

#include "engine/Animation.h"
#include "engine/Object.h"
#include "framework/StateManager.h"

class AnimalUnit;

class MotionControl : public StateManager {
    HAM_MACHINE(MotionControl)
public:
    // A clip name sent as an event.
    struct ClipEvent : engine::Object {
        explicit ClipEvent(std::string n) : name(std::move(n)) {}
        std::string name;
    };
    // A play with parameters; absent values take the defaults.
    struct PlayRequest : engine::Object {
        std::string clipname;
        std::optional<float> fadetime;  // 0.3 s
        std::optional<bool> play_end;   // no: do not wait for the clip's end
        std::optional<double> timeout;  // none: no time limit
        std::function<void()> cb;
    };

    static constexpr float kDefaultFade = 0.3f;
    static constexpr double kTestHold = 5.0;

    AnimalUnit* m_unit = nullptr;
    engine::Ref<engine::Animation> m_sanim;
    std::string m_curclip;
    float m_fadetime = kDefaultFade;
    double m_endtime = 0.0;
    bool m_check_end = false;
    std::string m_clipname;
    std::string m_param_clipname;
    float m_param_fadetime = kDefaultFade;
    bool m_param_play_end = false;
    double m_param_timeout = 0.0;
    std::function<void()> m_param_cb;

    void S_START(bool bFirst);
    void S_BRANCH(bool bFirst);
    void S_HOLD(bool bFirst);
    void S_TEST03(bool bFirst);
    void S_PARAM_PLAY(bool bFirst);
    void S_END(bool bFirst);

private:
    void PlayClip(const std::string& name, float fade);
    static double Now();
    int m_step = 0;  // the step of the TEST03 sequence
};
