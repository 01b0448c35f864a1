#include "services/AdBannerUtil.h"

#include "engine/Screen.h"
#include "debug/DebugPrimary.h"
#include "framework/UIUtil.h"
#include "services/AdStandInView.h"

float AdBannerUtil::GetSmartBannerHeight(float margin) {
    // GetDPI never answers 0, so d is never 0.
    const float d = UIUtil::GetDPI() / 160.0f;
    const float h = static_cast<float>(engine::Screen::height()) / d;
    float height = 32.0f * d;
    if (h > 720.0f || UIUtil::IsiPad())
        height = 90.0f * d;
    else if (h > 400.0f)
        height = 50.0f * d;
    if (margin > 0.0f) height += d * margin;
    return height;
}

void AdBannerUtil::ShowBanner(int pos) {
    m_banner_wanted = true;
    m_position = pos;
    ++m_show_requests;
    AdStandInView::Show(STANDIN_NODE, pos == 1 ? AdStandInView::Place::top : AdStandInView::Place::bottom,
                        GetSmartBannerHeight(0.0f), STANDIN_LABEL);
}

void AdBannerUtil::HideBanner() {
    m_banner_wanted = false;
    ++m_hide_requests;
    AdStandInView::Hide(STANDIN_NODE);
}

void AdBannerUtil::StopIf() {
    if (DebugPrimary::USE_HOME_ADBANNER_ENABLE().m_use() && DebugPrimary::USE_HOMETOP_ADBANNER_ENABLE().m_use())
        HideBanner();
}
