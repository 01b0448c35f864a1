#pragma once
// The advertisement banner: its size as the screens make room for it, and the wish to show it.
// Least form of the wish: it is recorded; showing the banner comes with the advertisement service.
class AdBannerUtil {
public:
    // Clears the banner-wanted flag and asks for the banner to be hidden.
    static void HideBanner() {
        m_banner_wanted = false;
        ++m_hide_requests;
    }
    static inline bool m_banner_wanted = false;
    // Hide requests since start.
    static inline int m_hide_requests = 0;

    // The banner's height in screen pixels: with d the screen density over 160 dots per inch,
    // d x 90 on a screen taller than 720 density-independent pixels or on an iPad, d x 50 above
    // 400, else d x 32; a margin above 0 adds d x margin.
    static float GetSmartBannerHeight(float margin);
};
