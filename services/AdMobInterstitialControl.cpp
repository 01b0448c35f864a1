#include "services/AdMobInterstitialControl.h"

#include <algorithm>

#include "data/SettingIni.h"
#include "engine/Engine.h"
#include "framework/SoundManager.h"
#include "framework/UIUtil.h"
#include "services/AdStandInView.h"

namespace {

constexpr double kAfterSeconds = 1.0;

}  // namespace

float AdMobInterstitialControl::ShowSeconds() {
    const auto v = SettingIni::get(SETTING_FILE, "interstitial", "seconds");
    float s = kDefaultSeconds;
    if (v) {
        try {
            s = std::stof(*v);
        } catch (const std::exception&) {
            s = kDefaultSeconds;
        }
    }
    if (!(s >= 0.0f)) s = kDefaultSeconds;  // also NaN
    return std::min(s, kMaxSeconds);
}

bool AdMobInterstitialControl::Showing() const { return m_phase == Phase::showing; }

AdMobInterstitialControl::~AdMobInterstitialControl() {
    if (V == this) V = nullptr;
}

void AdMobInterstitialControl::Update() {
    switch (m_phase) {
        case Phase::idle:
            if (m_req == REQ::play && m_reqcb) Begin();
            return;
        case Phase::showing:
            if (!m_wait.IsDone()) return;
            ShowStandIn(false);
            UIUtil::ShowLoading(false);
            m_phase = Phase::after;
            m_wait = TimeUtil::WaitTime(kAfterSeconds);
            return;
        case Phase::after:
            if (!m_wait.IsDone()) return;
            Finish();
            return;
    }
}

void AdMobInterstitialControl::Begin() {
    ++m_play_count;
    if (m_fail_load) {
        if (engine::Engine::HasCurrent()) engine::Engine::Current().log().Warning(FAILED_LOAD);
        Finish();
        return;
    }
    UIUtil::ShowLoading(true);
    ShowStandIn(true);
    m_volumes.push_back(SoundManager::GetMasterVolume());
    m_phase = Phase::showing;
    m_wait = TimeUtil::WaitTime(ShowSeconds());
}

void AdMobInterstitialControl::Finish() {
    m_phase = Phase::idle;
    m_req = REQ::none;
    auto cb = std::move(m_reqcb);
    m_reqcb = nullptr;
    if (cb) cb();
}

void AdMobInterstitialControl::ShowStandIn(bool b) {
    if (b)
        AdStandInView::Show(NODE_NAME, AdStandInView::Place::full, 0.0f, "ADVERTISEMENT");
    else
        AdStandInView::Hide(NODE_NAME);
}
