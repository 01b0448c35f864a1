#pragma once
// Fits its node's rectangle to the device's safe area when it is added: the anchors become the
// safe area's corners as fractions of the screen, the offsets zero.
#include "engine/Component.h"

class SafeAreaAdjuster : public engine::Component {
public:
    // Fits made so far (a test reads it).
    static inline int s_fits = 0;

    void Awake() override;
};
