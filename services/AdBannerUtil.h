#pragma once
// The advertisement banner: its size as the screens make room for it, and the wish to show it.
// Without an advertisement network our own labelled strip stands in for the banner: while the
// banner is wished it shows GetSmartBannerHeight(0) pixels high at the top or the bottom.
class AdBannerUtil {
public:
    static constexpr const char* STANDIN_NODE = "StandInBanner";
    static constexpr const char* STANDIN_LABEL = "ADVERTISEMENT";

    // Wishes the banner at the bottom (0) or the top (1).
    static void ShowBanner(int pos);
    // Clears the banner-wanted flag and asks for the banner to be hidden.
    static void HideBanner();
    // Hides the banner while a full screen covers it; only with both home banner switches on.
    static void StopIf();
    static inline bool m_banner_wanted = false;
    // Where the banner was last wished: 0 bottom, 1 top.
    static inline int m_position = 0;
    // Hide and show requests since start.
    static inline int m_hide_requests = 0;
    static inline int m_show_requests = 0;

    // The banner's height in screen pixels: with d the screen density over 160 dots per inch,
    // d x 90 on a screen taller than 720 density-independent pixels or on an iPad, d x 50 above
    // 400, else d x 32; a margin above 0 adds d x margin.
    static float GetSmartBannerHeight(float margin);
};
