#pragma once
// How the advertisement simulator draws: the full-screen advertisement, a modal panel labelled
// "ADVERTISEMENT" with its close button "Button_AdClose", and the banner, a labelled strip of the
// adaptive banner height along the top or the bottom edge. Both are persistent overlay nodes in
// front of the screens, made on first use.
#include <functional>
#include <string>

#include "engine/Node.h"
#include "engine/ads/AdPresenter.h"

namespace engine::ads {

class AdStandInView : public AdPresenter {
public:
    static constexpr const char* LABEL = "ADVERTISEMENT";
    static constexpr const char* FULL_NODE = "StandInInterstitial";
    static constexpr const char* STRIP_NODE = "StandInBanner";
    static constexpr const char* CLOSE_BUTTON = "Button_AdClose";

    ~AdStandInView() override;

    void ShowFull(std::function<void()> onClose) override;
    void HideFull() override;
    void ShowStrip(AdPosition position) override;
    void HideStrip() override;

    // The overlay of that name is made and shown.
    static bool Shown(const std::string& nodeName);
    // The strip's height in screen pixels: the adaptive banner size of this screen.
    static float StripHeight();

private:
    engine::Ref<engine::Node> m_full;
    engine::Ref<engine::Node> m_strip;
    std::function<void()> m_onClose;
};

}  // namespace engine::ads
