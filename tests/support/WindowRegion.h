#pragma once
// What a window leaves on a screenshot of 750 x 1334 pixels: in the window's region (x 100..650,
// y 300..1034, every second pixel), the pixels that differ from the background picture and the
// dark ones (text).
#include <cstdlib>

#include "engine/Texture.h"

inline void CountWindowRegion(const engine::Texture& shot, const engine::Texture& bg, int& changed, int& dark) {
    changed = dark = 0;
    for (int y = 300; y < 1034; y += 2)
        for (int x = 100; x < 650; x += 2) {
            const auto a = shot.GetPixel32(x, y), b = bg.GetPixel32(x, y);
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30) ++changed;
            if (a.r + a.g + a.b < 240) ++dark;
        }
}
