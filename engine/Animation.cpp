#include "engine/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace engine {

namespace {
constexpr double kShortestClip = 0.001;
}

AnimationState::AnimationState(std::string name, double length, bool loop_)
    : loop(loop_), m_name(std::move(name)), m_length(std::isfinite(length) ? std::max(length, kShortestClip) : kShortestClip) {}

void AnimationState::SetTime(double t) { m_time = std::isfinite(t) ? std::clamp(t, 0.0, m_length) : 0.0; }

Animation::Animation(const Animation& o) : Cloneable<Animation>(o) {
    for (const auto& s : o.m_states) {
        auto copy = std::make_unique<AnimationState>(s->name(), s->length(), s->loop);
        copy->speed = s->speed;
        m_states.push_back(std::move(copy));
    }
}

AnimationState* Animation::AddClip(const std::string& name, double length, bool loop) {
    auto fresh = std::make_unique<AnimationState>(name, length, loop);
    for (auto& s : m_states)
        if (s->name() == name) {
            if (m_playing == s.get()) m_playing = fresh.get();
            s = std::move(fresh);
            return s.get();
        }
    m_states.push_back(std::move(fresh));
    return m_states.back().get();
}

AnimationState* Animation::GetState(const std::string& name) {
    for (auto& s : m_states)
        if (s->name() == name) return s.get();
    return nullptr;
}

const AnimationState* Animation::GetState(const std::string& name) const {
    return const_cast<Animation*>(this)->GetState(name);
}

bool Animation::Play(const std::string& name) {
    AnimationState* s = GetState(name);
    if (!s) return false;
    s->m_time = 0.0;
    m_playing = s;
    return true;
}

void Animation::Stop() { m_playing = nullptr; }

void Animation::Update() {
    if (!m_playing) return;
    AnimationState& s = *m_playing;
    const double step = Engine::Current().deltaTime() * (std::isfinite(s.speed) ? s.speed : 0.0);
    double t = s.m_time + step;
    if (s.loop) {
        t = std::fmod(t, s.m_length);
        if (t < 0.0) t += s.m_length;
        s.m_time = t;
        return;
    }
    if (t >= s.m_length) {
        s.m_time = s.m_length;
        m_playing = nullptr;  // a clip that does not loop ends at its last frame
        return;
    }
    s.m_time = std::max(t, 0.0);
}

}  // namespace engine
