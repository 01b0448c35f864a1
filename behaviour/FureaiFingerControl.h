#pragma once
// The finger pointer of the stroking scene. Least form: the singleton and the stroke count of
// the running stroking session (0 while no stroke detector runs), which the home message line
// reads for its stroke-count conditions; the pointer, its camera and the detector come later.
#include "engine/Component.h"

class FureaiFingerControl : public engine::Component {
public:
    // The live instance, set when the component wakes and cleared when it is destroyed.
    static inline FureaiFingerControl* V = nullptr;

    ~FureaiFingerControl() override;
    void Awake() override { V = this; }

    // Strokes counted so far in the running stroking session.
    int m_count = 0;
};
