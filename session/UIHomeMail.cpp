/*
 * Blinks the node's image by running one routine from activation to deactivation. OnEnable and
 * OnDisable start and stop it through m_e, Blink reads the settings once per start and steps the
 * fade, and Apply writes each alpha over the colour kept in m_c.
 */
#include "session/UIHomeMail.h"

#include <algorithm>
#include <cmath>

#include "data/SettingIni.h"
#include "engine/Node.h"
#include "util/ParseUtil.h"

namespace {

// The range test stands before the cast because a double outside int's range has no defined
// conversion. The fraction is cut, so "7.9" gives 7.
int Setting(const char* key, int fallback) {
    const auto v = SettingIni::mailblink_get(key);
    const auto n = v ? ParseUtil::TryParseDouble(*v) : std::nullopt;
    if (!n || !std::isfinite(*n) || *n < -1e9 || *n > 1e9) return fallback;
    return static_cast<int>(*n);
}

} // namespace

int UIHomeMail::FadeNum() { return std::max(1, Setting("fadenum", kDefaultFadeNum)); }

int UIHomeMail::Interval() { return std::max(0, Setting("interval", kDefaultInterval)); }

void UIHomeMail::OnEnable() {
    if (m_e.IsRunning()) StopRoutine(m_e);
    m_e = StartRoutine(Blink());
}

void UIHomeMail::OnDisable() {
    if (m_e.IsRunning()) StopRoutine(m_e);
    m_e = {};
}

void UIHomeMail::Apply(float a) {
    m_a = std::clamp(a, 0.0f, 1.0f);
    if (engine::Image* img = m_image.get()) img->color = engine::Vec4(m_c.x, m_c.y, m_c.z, m_a);
}

engine::Routine UIHomeMail::Blink() {
    if (!m_image) m_image = engine::Ref<engine::Image>(node()->GetComponent<engine::Image>());
    if (engine::Image* img = m_image.get()) m_c = img->color;
    Apply(0.0f);
    const int n = FadeNum();
    const int k = Interval();
    for (;;) {
        // Both ends count, so a fade takes n + 1 frames: with n = 5 the alpha runs 0, 0.2, 0.4,
        // 0.6, 0.8, 1.
        for (int i = 0; i <= n; ++i) {
            Apply(static_cast<float>(i) / static_cast<float>(n));
            co_await engine::NextFrame{};
        }
        for (int j = 0; j < k; ++j) co_await engine::NextFrame{};
        for (int i = 0; i <= n; ++i) {
            Apply(1.0f - static_cast<float>(i) / static_cast<float>(n));
            co_await engine::NextFrame{};
        }
    }
}
