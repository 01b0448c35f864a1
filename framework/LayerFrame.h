#pragma once
// The side bars (letterbox) left and right of the screens' view.
#include "engine/Component.h"

class LayerFrame : public engine::Component {
public:
    // Sets up the side bars once.
    void Initialize() { m_initialized = true; }
    bool initialized() const { return m_initialized; }

private:
    bool m_initialized = false;
};
