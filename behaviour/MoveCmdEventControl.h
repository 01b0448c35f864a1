#pragma once
// The motion-event player, least form: a test sets whether an event is pending or playing.
#include "engine/Component.h"

class MoveCmdEventControl : public engine::Component {
public:
    static inline MoveCmdEventControl* V = nullptr;

    bool m_request = false;

    void Awake() override { V = this; }
    ~MoveCmdEventControl() override {
        if (V == this) V = nullptr;
    }
    // True while a motion event that the script asked for is pending or playing.
    bool HasRequest() const { return m_request; }
};
