#pragma once
// The stage's component. Least form: the live instance, which hosts the routines of the screens
// that outlive a single screen step (the home screen's camera caption).
#include "engine/Component.h"

class Stage : public engine::Component {
public:
    static inline Stage* V = nullptr;

    void Awake() override { V = this; }
    ~Stage() override {
        if (V == this) V = nullptr;
    }
};
