#pragma once
// What an advertisement service draws on the screen: the full-screen advertisement with its close
// button, and the banner strip. Main thread only.
#include <functional>

#include "engine/ads/AdService.h"

namespace engine::ads {

class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    // The modal full-screen advertisement; onClose runs when the player presses its close button.
    virtual void ShowFull(std::function<void()> onClose) = 0;
    virtual void HideFull() = 0;
    // The banner strip along the top or the bottom edge, of the adaptive banner height.
    virtual void ShowStrip(AdPosition position) = 0;
    virtual void HideStrip() = 0;
};

}  // namespace engine::ads
