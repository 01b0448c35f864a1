#pragma once
// The advertisement banner's size as the screens make room for it.
class AdBannerUtil {
public:
    // The banner's height in screen pixels: with d the screen density over 160 dots per inch,
    // d x 90 on a screen taller than 720 density-independent pixels or on an iPad, d x 50 above
    // 400, else d x 32; a margin above 0 adds d x margin.
    static float GetSmartBannerHeight(float margin);
};
