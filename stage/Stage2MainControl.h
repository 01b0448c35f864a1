#pragma once
// The stage controller's request side for the tear-down, least form: a destroy request
// (m_requestDestroy, a callback) is answered at the controller's next update; the hiding and
// destroying of hamster, cage, attached objects and caches by G::sig_destroy comes with the stage.
#include <functional>

#include "engine/Component.h"
#include "session/NextUpdateGate.h"

class Stage2MainControl : public engine::Component {
public:
    static inline Stage2MainControl* V = nullptr;

    std::function<void()> m_requestDestroy;
    // Destroy requests answered so far.
    int m_destroy_count = 0;

    void Awake() override { V = this; }
    void Update() override;
    ~Stage2MainControl() override {
        if (V == this) V = nullptr;
    }

private:
    NextUpdateGate m_gate;
};
