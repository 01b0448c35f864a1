#pragma once
// The stroking scene, least form: a request (m_bChild, then m_reqcb) is taken at the next update
// and ends at once, calling the callback once and clearing it; the scene itself comes later.
#include <functional>

#include "engine/Component.h"

class AnimalFrendshipControl : public engine::Component {
public:
    static inline AnimalFrendshipControl* V = nullptr;

    // Whether the stroked hamster is the baby.
    bool m_bChild = false;
    std::function<void()> m_reqcb;
    // Runs taken so far, and the m_bChild the last one found.
    int m_run_count = 0;
    bool m_last_bChild = false;

    void Awake() override { V = this; }
    ~AnimalFrendshipControl() override {
        if (V == this) V = nullptr;
    }
    void Update() override;
};
