#pragma once
// A model's animation player: named clip states, one of which plays at a time. A state has a
// length in seconds, a speed and a position; its normalized time is the position over the
// length (0 at the start of a play, 1 at its end). The position runs on the scaled clock in the
// player's Update; a clip that does not loop stops at its end with normalized time 1.
// Poses are not computed here: the renderer draws the model's mesh as it stands.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {

class AnimationState {
public:
    AnimationState(std::string name, double length, bool loop);

    const std::string& name() const { return m_name; }
    // Seconds of one pass; at least a millisecond, so the normalized time is always defined.
    double length() const { return m_length; }
    bool loop = false;
    double speed = 1.0;

    double time() const { return m_time; }
    void SetTime(double t);
    double normalizedTime() const { return m_time / m_length; }
    void SetNormalizedTime(double n) { SetTime(n * m_length); }

private:
    friend class Animation;
    std::string m_name;
    double m_length;
    double m_time = 0.0;
};

class Animation : public Cloneable<Animation> {
public:
    Animation() = default;
    // A copy takes the clips at their start, not the playback.
    Animation(const Animation& o);

    // Adds a clip state, or replaces the state of that name; the state stays owned here.
    AnimationState* AddClip(const std::string& name, double length, bool loop = false);
    // The state of that name; null when the player has no such clip.
    AnimationState* GetState(const std::string& name);
    const AnimationState* GetState(const std::string& name) const;
    int GetClipCount() const { return static_cast<int>(m_states.size()); }

    // Plays the clip from its start and stops any other; false, with nothing changed, when the
    // player has no such clip.
    bool Play(const std::string& name);
    void Stop();
    bool isPlaying() const { return m_playing != nullptr; }
    bool IsPlaying(const std::string& name) const { return m_playing && m_playing->name() == name; }
    // The clip playing; null when none plays.
    const AnimationState* playing() const { return m_playing; }

    void Update() override;

private:
    std::vector<std::unique_ptr<AnimationState>> m_states;
    AnimationState* m_playing = nullptr;
};

}  // namespace engine
