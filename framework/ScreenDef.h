#pragma once
// The reference coordinate space of all screens: 750 x 1334 units in portrait. The reference
// size follows the device's shape once the screen size is known.
class ScreenDef {
public:
    static inline float reference_width = 750.0f;
    static inline float reference_height = 1334.0f;
};
