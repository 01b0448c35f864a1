#pragma once
// The two-finger pinch on the stage. Least form: the live instance and the pinch direction it
// reports (true when the fingers close, false when they spread, none without a pinch).
#include <optional>

#include "engine/Component.h"

class PinchInOutControl : public engine::Component {
public:
    static inline PinchInOutControl* V = nullptr;

    std::optional<bool> m_bInOrOut;

    void Awake() override { V = this; }
    ~PinchInOutControl() override {
        if (V == this) V = nullptr;
    }
};
