#pragma once
// The debug parameter panel. Least form: the singleton and the fields the hub and the life cycle
// read (G::DBG_isDisplayParamMenu); the panel itself comes with the debug tools.
#include "engine/Component.h"

class DebugParameter : public engine::Component {
public:
    static inline DebugParameter* V = nullptr;
    void Awake() override { V = this; }
    ~DebugParameter() override {
        if (V == this) V = nullptr;
    }

    // The panel is displayed.
    bool m_displaying = false;
    // Extra hours away that the panel offers (0 to 10000); cleared when the focus returns.
    float m_leavehours_from_background = 0.0f;
};
