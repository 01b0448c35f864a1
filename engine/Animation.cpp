/*
 * Plays named clips on a node and blends them by weight. Play() and CrossFade() set up the time,
 * weight and fade of the states; Update() then advances them, writes the blended pose through
 * m_binding and switches off the states that are done. The Animation owns its states, and
 * m_current points at the one started last. A state's m_enabled decides whether it takes part at
 * all, and a fade length of zero means that no fade runs.
 */
#include "engine/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/AnimationSampler.h"
#include "engine/Engine.h"
#include "engine/Node.h"

namespace engine {

namespace {
constexpr double kShortestClip = 0.001;

// The floor keeps a length of zero, below zero or not finite from reaching the fmod() in
// ClipTime() as a divisor.
double ClipLength(double length) { return std::isfinite(length) ? std::max(length, kShortestClip) : kShortestClip; }

AnimationWrapMode WrapOf(bool loop) { return loop ? AnimationWrapMode::Loop : AnimationWrapMode::Once; }
}  // namespace

AnimationState::AnimationState(std::string name, double length, AnimationWrapMode wrap,
                               std::shared_ptr<const AnimationClip> clip)
    : wrapMode(wrap), m_name(std::move(name)), m_length(ClipLength(length)), m_clip(std::move(clip)) {}

void AnimationState::SetTime(double t) {
    if (!std::isfinite(t) || t < 0.0) t = 0.0;
    // Only a once clip is cut at its end. With a length of 2, setting 5 stores 2 for a once clip
    // but 5 for a looping one, and ClipTime() wraps that to 1.
    m_time = wrapMode == AnimationWrapMode::Once ? std::min(t, m_length) : t;
}

float AnimationState::ClipTime() const {
    const double t = wrapMode == AnimationWrapMode::Loop ? std::fmod(m_time, m_length) : std::min(m_time, m_length);
    return static_cast<float>(t);
}

void AnimationState::StartFade(float to, double seconds) {
    // Starting from the present weight keeps an interrupted fade from jumping: a state caught at
    // 0.6 on its way up fades down from 0.6.
    m_fadeFrom = m_weight;
    m_fadeTo = to;
    m_fadeElapsed = 0.0;
    m_fadeLength = seconds;
}

// The copy gets its own states but shares the clip data. Times, weights, fades, the current state
// and the bound targets are not carried over.
Animation::Animation(const Animation& o) : Cloneable<Animation>(o), alwaysAnimate(o.alwaysAnimate) {
    for (const auto& s : o.m_states) {
        auto copy = std::make_unique<AnimationState>(s->name(), s->length(), s->wrapMode, s->m_clip);
        copy->speed = s->speed;
        m_states.push_back(std::move(copy));
    }
}

AnimationState* Animation::AddClip(const std::string& name, double length, bool loop) {
    return Store(std::make_unique<AnimationState>(name, length, WrapOf(loop)));
}

AnimationState* Animation::AddClip(std::shared_ptr<const AnimationClip> clip, const std::string& alias) {
    if (!clip) {
        if (Engine::HasCurrent()) Engine::Current().log().Warning("Animation: no clip to add as \"" + alias + "\"");
        return nullptr;
    }
    std::string name = alias.empty() ? clip->name : alias;
    // Length and wrap mode are read out before the clip pointer is moved into the state.
    const double length = clip->length;
    const AnimationWrapMode wrap = clip->wrapMode;
    return Store(std::make_unique<AnimationState>(std::move(name), length, wrap, std::move(clip)));
}

// Names stay unique: a state with a known name replaces the old one in its slot. Pointers to the
// replaced state that callers kept are invalid afterwards.
AnimationState* Animation::Store(std::unique_ptr<AnimationState> fresh) {
    for (auto& s : m_states) {
        if (s->name() != fresh->name()) continue;
        // The new state takes over the old one's part in the playback, from its start.
        fresh->m_enabled = s->m_enabled;
        fresh->m_weight = s->m_weight;
        fresh->m_fadeFrom = s->m_fadeFrom;
        fresh->m_fadeTo = s->m_fadeTo;
        fresh->m_fadeElapsed = s->m_fadeElapsed;
        fresh->m_fadeLength = s->m_fadeLength;
        // Must come before the assignment below, which destroys the old state and would leave
        // m_current dangling.
        if (m_current == s.get()) m_current = fresh.get();
        s = std::move(fresh);
        return s.get();
    }
    m_states.push_back(std::move(fresh));
    return m_states.back().get();
}

AnimationState* Animation::Find(const std::string& name) const {
    for (const auto& s : m_states)
        if (s->name() == name) return s.get();
    return nullptr;
}

AnimationState* Animation::FindOrWarn(const std::string& name) {
    AnimationState* s = Find(name);
    // Each missing name is logged once per Animation, so a call repeated every frame doesn't flood
    // the log.
    if (s || std::find(m_warned.begin(), m_warned.end(), name) != m_warned.end()) return s;
    m_warned.push_back(name);
    if (Engine::HasCurrent())
        Engine::Current().log().Warning("Animation: no clip \"" + name + "\" on " + (node() ? node()->name() : std::string("?")));
    return nullptr;
}

AnimationState* Animation::GetState(const std::string& name) { return Find(name); }

const AnimationState* Animation::GetState(const std::string& name) const { return Find(name); }

bool Animation::Play(const std::string& name) {
    AnimationState* s = FindOrWarn(name);
    if (!s) return false;
    // All states are reset, including the one about to play, so a running fade can't alter the new
    // weight.
    for (auto& other : m_states) {
        other->m_enabled = false;
        other->m_weight = 0.0f;
        other->m_fadeLength = 0.0;
        other->m_finished = false;
    }
    s->m_time = 0.0;
    s->m_enabled = true;
    s->m_weight = 1.0f;
    m_current = s;
    return true;
}

bool Animation::CrossFade(const std::string& name, double seconds) {
    AnimationState* s = FindOrWarn(name);
    if (!s) return false;
    const bool wasPlaying = s->m_enabled;
    // A zero, negative or non-finite duration switches at once. Play() rewinds, so the time of a
    // clip that was already playing is put back.
    if (!(seconds > 0.0) || !std::isfinite(seconds)) {
        const double keep = s->m_time;
        Play(name);
        if (wasPlaying) s->m_time = keep;
        return true;
    }
    // What shows now is where the fade starts from, for the channels the playing clips leave open.
    if (node() && BindingReady()) {
        // The incoming state is bound as well, though it may not be enabled yet, so that its
        // channels are known when the base is captured.
        for (auto& st : m_states)
            if (st->m_enabled || st.get() == s) Bind(*st);
        m_binding.CaptureBase();
    }
    // A state that is already playing keeps its time and weight and only gets a new fade.
    if (!wasPlaying) {
        s->m_time = 0.0;
        s->m_weight = 0.0f;
        s->m_enabled = true;
        s->m_finished = false;
    }
    s->StartFade(1.0f, seconds);
    // A state that was already fading out starts again from its present weight, over the new
    // duration.
    for (auto& other : m_states)
        if (other.get() != s && other->m_enabled) other->StartFade(0.0f, seconds);
    m_current = s;
    return true;
}

void Animation::Stop() {
    // Time and weight are kept and no pose is written, so the node stays as it was last posed.
    for (auto& s : m_states) {
        s->m_enabled = false;
        s->m_fadeLength = 0.0;
        s->m_finished = false;
    }
}

void Animation::Rewind() {
    for (auto& s : m_states) s->m_time = 0.0;
}

bool Animation::Rewind(const std::string& name) {
    AnimationState* s = FindOrWarn(name);
    if (!s) return false;
    s->m_time = 0.0;
    return true;
}

// Writes the pose of the enabled states at once, without advancing time and without the visibility
// test in Update().
void Animation::Sample() { ApplyPose(); }

void Animation::Rebind() { m_binding.Clear(); }

bool Animation::isPlaying() const {
    return std::any_of(m_states.begin(), m_states.end(), [](const auto& s) { return s->m_enabled; });
}

bool Animation::IsPlaying(const std::string& name) const {
    const AnimationState* s = Find(name);
    return s && s->m_enabled;
}

const AnimationState* Animation::playing() const { return m_current && m_current->m_enabled ? m_current : nullptr; }

void Animation::Update() {
    if (!isPlaying()) return;  // nothing plays: the pose stays as it is
    // Time runs on even when no renderer is shown, so a hidden object is at the right point of its
    // clip when it reappears.
    Advance(Engine::Current().deltaTime());
    if (BindingReady() && (alwaysAnimate || m_binding.AnyRendererShown())) ApplyPose();
    for (auto& s : m_states) {
        // States are switched off only after ApplyPose(), which skips disabled ones; done earlier,
        // the last pose of a once clip would never be written.
        if (s->m_finished) s->m_enabled = false;  // a once clip ends on its last pose
        // The fade length is tested too, because a state that just began to fade in may also have
        // weight 0.
        if (s->m_fadeLength == 0.0 && s->m_weight <= 0.0f) s->m_enabled = false;
        s->m_finished = false;
    }
}

void Animation::Advance(double step) {
    for (auto& sp : m_states) {
        AnimationState& s = *sp;
        if (!s.m_enabled) continue;
        const double speed = std::isfinite(s.speed) ? s.speed : 0.0;
        // Speed scales the clip time but not the fade: a step of 0.1 at speed 2 moves the clip by
        // 0.2 and the fade by 0.1.
        s.m_time = std::max(s.m_time + step * speed, 0.0);
        if (s.wrapMode == AnimationWrapMode::Once && s.m_time >= s.m_length) {
            s.m_time = s.m_length;
            s.m_finished = true;
        }
        if (s.m_fadeLength > 0.0) {
            s.m_fadeElapsed += step;
            // For a fade of 0.4 seconds, the first step of 0.1 gives 0.25, so a weight going from
            // 0 to 1 becomes 0.25 and one going from 1 to 0 becomes 0.75.
            const double a = std::min(s.m_fadeElapsed / s.m_fadeLength, 1.0);
            s.m_weight = static_cast<float>(s.m_fadeFrom + (s.m_fadeTo - s.m_fadeFrom) * a);
            if (a >= 1.0) s.m_fadeLength = 0.0;
        }
    }
}

bool Animation::BindingReady() {
    if (!node()) return false;
    // A binding that no longer holds for the node is dropped before attaching again.
    if (!m_binding.StillHolds(node())) m_binding.Clear();
    m_binding.Attach(*node());
    return true;
}

void Animation::Bind(AnimationState& s) {
    if (s.m_clip) m_binding.Bind(*node(), *s.m_clip, s.m_targets);
}

void Animation::ApplyPose() {
    if (!BindingReady()) return;
    m_binding.BeginPose();
    for (auto& sp : m_states) {
        AnimationState& s = *sp;
        if (!s.m_enabled || !(s.m_weight > 0.0f) || !s.m_clip) continue;
        // Must precede the loops, which read m_targets with the same index as the clip's tracks.
        Bind(s);
        const AnimationClip& clip = *s.m_clip;
        const float t = s.ClipTime();
        const float w = s.m_weight;
        for (size_t i = 0; i < clip.nodeTracks.size(); ++i) {
            const int target = s.m_targets.nodes[i];
            // A negative target marks a track with nothing to drive on this node.
            if (target < 0) continue;
            const NodeTrack& track = clip.nodeTracks[i];
            if (!track.translation.empty())
                m_binding.AddTranslation(target, AnimationSampler::Sample(track.translation, track.interpolation, t, Vec3(0.0f)), w);
            if (!track.rotation.empty())
                m_binding.AddRotation(target, AnimationSampler::Sample(track.rotation, track.interpolation, t, IdentityQuat()), w);
            if (!track.scale.empty())
                m_binding.AddScale(target, AnimationSampler::Sample(track.scale, track.interpolation, t, Vec3(1.0f)), w);
        }
        for (size_t i = 0; i < clip.blendShapeTracks.size(); ++i) {
            const int target = s.m_targets.blendShapes[i];
            if (target < 0) continue;
            const BlendShapeTrack& track = clip.blendShapeTracks[i];
            if (!track.weights.empty())
                m_binding.AddBlendShape(target, AnimationSampler::Sample(track.weights, track.interpolation, t, 0.0f), w);
        }
    }
    m_binding.ApplyPose();
}

}  // namespace engine
