#pragma once
// The double tap on the hamster that starts stroking, least form: the flags the home loop reads.
// m_kick_fureai is raised by the touch handling (tests raise it themselves); m_is_child tells
// whether the tapped hamster is a baby.
#include "engine/Component.h"

class FureaiEnterTouchControl : public engine::Component {
public:
    static inline FureaiEnterTouchControl* V = nullptr;

    bool m_kick_fureai = false;
    bool m_is_child = false;

    void Awake() override { V = this; }
    ~FureaiEnterTouchControl() override {
        if (V == this) V = nullptr;
    }
};
