#pragma once
// A model's animation player: named clip states that sample their clips into a pose on the
// nodes under the player's node every frame.
//
// A state has a length in seconds, a speed, a wrap mode and a time since its play began; its
// normalized time is that time over the length: 1 at the end of the first pass, and on a loop
// or clamp clip it keeps growing (2 after the second pass), so a wait for normalized time 1
// ends on every kind of clip. A once clip stops at its end with normalized time 1, showing its
// last pose; a clamp clip holds its last pose and keeps playing; a loop clip starts again.
//
// Several states may play at once while a cross-fade runs: their weights move linearly in time
// and the pose is their weighted blend. Times run on the scaled clock in the player's Update,
// which applies the pose to the nodes' local transforms (so what hangs under a bone follows)
// and to the blend-shape weights of skinned meshes. Nothing plays: nothing is sampled and the
// pose stays as it is. Unless `alwaysAnimate` is set, a model none of whose renderers is shown
// keeps its clip times running but is not posed until it shows again.
//
// Tracks are bound to nodes by path once per clip; the binding is made again when a bound node
// dies or moves to another parent, or on Rebind().
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationBinding.h"
#include "engine/AnimationClip.h"
#include "engine/Component.h"

namespace engine {

class AnimationState {
public:
    AnimationState(std::string name, double length, AnimationWrapMode wrapMode,
                   std::shared_ptr<const AnimationClip> clip = nullptr);

    const std::string& name() const { return m_name; }
    // Seconds of one pass; at least a millisecond, so the normalized time is always defined.
    double length() const { return m_length; }
    // The clip sampled; null for a state without tracks.
    const AnimationClip* clip() const { return m_clip.get(); }
    AnimationWrapMode wrapMode = AnimationWrapMode::Once;
    double speed = 1.0;

    double time() const { return m_time; }
    // Held to 0..length on a once clip and to 0 and above otherwise; a time that is no number is 0.
    void SetTime(double t);
    double normalizedTime() const { return m_time / m_length; }
    void SetNormalizedTime(double n) { SetTime(n * m_length); }

    // Whether the state plays (also while it fades out).
    bool enabled() const { return m_enabled; }
    // Its share of the pose, 0..1.
    float weight() const { return m_weight; }

private:
    friend class Animation;
    // Where in the clip the time falls: wrapped on a loop clip, held at the end otherwise.
    float ClipTime() const;
    void StartFade(float to, double seconds);

    std::string m_name;
    double m_length;
    std::shared_ptr<const AnimationClip> m_clip;
    double m_time = 0.0;
    bool m_enabled = false;
    float m_weight = 0.0f;
    float m_fadeFrom = 0.0f;
    float m_fadeTo = 0.0f;
    double m_fadeElapsed = 0.0;
    double m_fadeLength = 0.0;  // 0: no fade runs
    bool m_finished = false;    // a once clip that reached its end this frame
    AnimationBinding::ClipTargets m_targets;
};

class Animation : public Cloneable<Animation> {
public:
    Animation() = default;
    // A copy takes the clips at their start, not the playback, and binds to its own nodes.
    Animation(const Animation& o);

    // Pose the model even while none of its renderers is shown.
    bool alwaysAnimate = false;

    // Adds a clip state without tracks, or replaces the state of that name; the state stays
    // owned here.
    AnimationState* AddClip(const std::string& name, double length, bool loop = false);
    // Adds the clip under the alias (its own name when the alias is empty), or replaces the
    // state of that name. Null, with a warning, for a null clip.
    AnimationState* AddClip(std::shared_ptr<const AnimationClip> clip, const std::string& alias = "");
    // The state of that name; null when the player has no such clip.
    AnimationState* GetState(const std::string& name);
    const AnimationState* GetState(const std::string& name) const;
    int GetClipCount() const { return static_cast<int>(m_states.size()); }

    // The operations below that take a clip name change nothing for a name the player does not
    // have and write a warning (once per name), returning false.

    // Plays the clip from its start at full weight and stops every other.
    bool Play(const std::string& name);
    // Fades the clip in and every other playing clip out, linearly over the seconds; a clip that
    // was not playing starts from its start, one that was goes on where it is. No fade time:
    // the switch is at once.
    bool CrossFade(const std::string& name, double seconds = 0.3);
    // Stops every clip; the pose stays as it is.
    void Stop();
    // Sets every clip's time, or the named clip's, back to its start.
    void Rewind();
    bool Rewind(const std::string& name);
    // Applies the pose of the playing clips at their current times now.
    void Sample();
    // Finds the tracks' nodes again, for a hierarchy changed in a way the player cannot see
    // (a node renamed, or added where a track found nothing).
    void Rebind();

    bool isPlaying() const;
    bool IsPlaying(const std::string& name) const;
    // The clip last played or faded to while it plays; null when none does.
    const AnimationState* playing() const;

    void Update() override;

private:
    AnimationState* Find(const std::string& name) const;
    AnimationState* FindOrWarn(const std::string& name);
    AnimationState* Store(std::unique_ptr<AnimationState> fresh);
    void Advance(double step);
    void ApplyPose();
    bool BindingReady();
    void Bind(AnimationState& s);

    std::vector<std::unique_ptr<AnimationState>> m_states;
    AnimationState* m_current = nullptr;
    AnimationBinding m_binding;
    std::vector<std::string> m_warned;
};

}  // namespace engine
