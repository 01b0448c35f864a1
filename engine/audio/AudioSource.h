#pragma once
// A component that plays one clip at a time on its own voice: clip, loop, volume, play, stop,
// pause. Its playback position runs on the engine's unscaled clock, so whether it is playing
// reads the same with any output, and a clip that does not loop stops by itself at its end.
// Playing without a clip is silence: nothing starts and the source does not play.
#include <memory>

#include "engine/Component.h"

namespace engine {

class AudioClip;
class Audio;

class AudioSource : public Cloneable<AudioSource> {
public:
    AudioSource() = default;
    // A copy takes the clip and the settings, not the playback.
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& clip() const { return m_clip; }
    // A new clip stops what plays.
    void SetClip(std::shared_ptr<const AudioClip> clip);

    // Whether the clip starts over at its end; taken when playing starts.
    bool loop = false;
    // Whether the source plays on its first frame.
    bool playOnAwake = false;

    // 0 to 1; other values are held to that range (NaN: 0).
    float volume() const { return m_volume; }
    void SetVolume(float v);

    // Starts the clip from its beginning (also when it plays or is paused).
    void Play();
    void Stop();
    // Holds the playback where it is; UnPause goes on from there.
    void Pause();
    void UnPause();

    // Playing and not paused.
    bool isPlaying() const { return m_playing && !m_paused; }
    bool isPaused() const { return m_playing && m_paused; }
    // Seconds into the clip.
    double time() const { return m_time; }
    // The voice at the output; 0 before the source first played.
    int voice() const { return m_voice; }

    void Start() override;
    void OnDisable() override;

private:
    friend class Audio;
    // One frame of playback: the audio service calls this with the unscaled seconds passed.
    void Advance(double seconds);
    int EnsureVoice();

    std::shared_ptr<const AudioClip> m_clip;
    float m_volume = 1.0f;
    bool m_playing = false;
    bool m_paused = false;
    bool m_playingLoop = false;
    double m_time = 0.0;
    int m_voice = 0;
};

}  // namespace engine
