#pragma once
// The stroking tutorial's script control, least form: Resume lets the tutorial run on, and its
// next step ends it (G::fureai_tuto_done true).
#include "engine/Component.h"
#include "session/NextUpdateGate.h"

class FureaiTutoControl : public engine::Component {
public:
    static inline FureaiTutoControl* V = nullptr;

    // Resume calls so far.
    int m_resume_count = 0;

    void Awake() override { V = this; }
    void Update() override;
    ~FureaiTutoControl() override;

    // Lets the stroking tutorial's script run on.
    void Resume();

private:
    bool m_resumed = false;
    NextUpdateGate m_gate;
};
