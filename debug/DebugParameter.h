#pragma once
// The debug parameter panel's component: extra hours spent in the background that the panel
// would offer, read and cleared by the life cycle when the focus returns (BaseMain), and the flag
// of an open panel (G::DBG_isDisplayParamMenu). This system draws no panel: nothing sets the
// flag and the per-frame step does nothing.
#include "debug/ClampedHours.h"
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
    // Extra hours away, read clamped to 0..10000.
    ClampedHours m_leavehours_from_background;

    // The panel stays shown: the build switch USE_PRAMFIXSHOWDBGGUI; a write is ignored.
    static bool bFixShow();
    static void set_bFixShow(bool v);
};
