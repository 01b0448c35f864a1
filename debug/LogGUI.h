#pragma once
// The debug log overlay. Least form: the singleton and the two switches the global hub reads
// (G::DBG_isButtonEnabled); the overlay itself comes with the debug tools.
#include "engine/Component.h"

class LogGUI : public engine::Component {
public:
    static inline LogGUI* V = nullptr;
    void Awake() override { V = this; }
    ~LogGUI() override {
        if (V == this) V = nullptr;
    }

    // The overlay shows its row of low buttons.
    bool m_bEnabledLowButtons = false;
    // The overlay is open.
    bool m_show = false;
};
