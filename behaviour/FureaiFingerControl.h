#pragma once
// The finger pointer of the stroking scene. Least form: the enable and disable requests and the
// stroke count of the running session (0 while the pointer is off), which the stroking scene and
// the home message line read. While on, a touch of one finger counts one stroke once it has
// moved TH_MOVE_LEN pixels from its start or lasted TH_STAY_TIME; the finger must lift before
// the next. The pointer image and its camera come later.
#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"

class FureaiFingerControl : public engine::Component {
public:
    static constexpr float TH_MOVE_LEN = 10.0f;
    static constexpr double TH_STAY_TIME = 0.8;

    // The live instance, set when the component wakes and cleared when it is destroyed.
    static inline FureaiFingerControl* V = nullptr;

    ~FureaiFingerControl() override;
    void Awake() override { V = this; }
    void Update() override;

    // The request: true turns the pointer on (a fresh count), false off; pending while m_reqcb
    // is set, answered in the next update.
    bool m_req_enable_or_disable = false;
    std::function<void()> m_reqcb;
    void ReqEnable();
    void ReqDisable();

    // Strokes counted so far in the running stroking session.
    int m_count = 0;
    // The pointer is on.
    bool m_on = false;

private:
    void Detect();

    bool m_touching = false;
    bool m_counted = false;
    double m_start_time = 0.0;
    engine::Vec2 m_startpos{0.0f};
};
