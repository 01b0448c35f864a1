#pragma once
// The how-to-play menu. Least form: a request is answered at the controller's next update; the
// menu itself comes with the tutorial's task.
//
//   TutoFlow_HowToPlay_Control::V->m_reqcb = [this] { m_bPlayDone = true; };
#include <functional>

#include "engine/Component.h"
#include "session/NextUpdateGate.h"

class TutoFlow_HowToPlay_Control : public engine::Component {
public:
    // The live controller, set when it starts and cleared when it is destroyed.
    static inline TutoFlow_HowToPlay_Control* V = nullptr;

    ~TutoFlow_HowToPlay_Control() override;
    void Start() override;
    void Update() override;

    // The request; called once and cleared.
    std::function<void()> m_reqcb;
    // Requests answered so far.
    int m_answered = 0;

private:
    NextUpdateGate m_gate;
};
