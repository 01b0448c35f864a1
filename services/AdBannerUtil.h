#pragma once
// The banner facade the screens call. ShowBanner and HideBanner hand requests to the banner
// machine (AdmobBannerControl::V) through routines on the hub's routine host; the first HideBanner
// starts a watchdog that repeats the hide every 5 s while the banner is unwanted. Before the app
// scene there is no machine: the calls only record the wish. The banner's height is the one the
// screens make room for.
#include "engine/Routine.h"

class AdBannerUtil {
public:
    static constexpr const char* STANDIN_NODE = "StandInBanner";

    // The banner is wanted: set by ShowBanner, cleared by HideBanner.
    static inline bool m_bBannerIdealOnOff = false;
    // A request handed to the machine has not called back yet.
    static inline bool m_busy = false;
    static inline engine::RoutineHandle m_cur;
    // Earliest frame-clock time of the next StopIf hide.
    static inline double m_adbanner_timeoff = 0.0;
    static inline engine::RoutineHandle m_stopIfIdealOff_task_co;

    // What the callers asked, for the tests of their flows: the wish under its older name, where it
    // was last wished (0 bottom, 1 top), and the ShowBanner and HideBanner calls since start.
    static inline bool& m_banner_wanted = m_bBannerIdealOnOff;
    static inline int m_position = 0;
    static inline int m_hide_requests = 0;
    static inline int m_show_requests = 0;

    // Wishes the banner at the top (true) or the bottom and starts the show routine.
    static void ShowBanner(bool up_low);
    // Clears the wish, hides, and starts the watchdog once.
    static void HideBanner();
    // Hides without touching the wish.
    static void HideBanner_wo_flg();
    // Hides while a full screen covers the banner, at most every 10 s; only with both home banner
    // switches on, so never in this build.
    static void StopIf();

    // The banner's height in screen pixels: with d the screen density over 160 dots per inch,
    // d x 90 on a screen taller than 720 density-independent pixels or on an iPad, d x 50 above
    // 400, else d x 32; a margin above 0 adds d x margin.
    static float GetSmartBannerHeight(float margin);

    // Back to the state of a new program (between tests).
    static void ResetStatics();

private:
    static engine::Routine ShowRoutine(bool up_low);
    static engine::Routine HideRoutine();
    static engine::Routine Watchdog();
    static void StopCurrent();
};
