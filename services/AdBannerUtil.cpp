#include "services/AdBannerUtil.h"

#include "engine/Screen.h"
#include "framework/UIUtil.h"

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
