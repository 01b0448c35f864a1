#pragma once
// The advertisement test panel, on the object of the advertisement start-up: banner toggle,
// interstitial and rewarded test routines, and the rewarded flag. Hidden while a routine runs.
#include "debug/panels/DebugPanel.h"
#include "engine/Routine.h"

class AdTest : public DebugPanel {
public:
    // Seconds of engine time a load may take before the routine gives up.
    static constexpr double kInterstitialDeadline = 10.0;
    static constexpr double kRewardedDeadline = 20.0;

    bool m_busy = false;

    void Start() override { m_busy = false; }

    engine::Routine InterstitialTest();
    engine::Routine RewardedTest();

protected:
    void DrawPanel() override;

};
