#pragma once
// The output of tests and headless runs: nothing is heard, every command is recorded in order
// (the oldest dropped past the capacity, so a long run stays small), and the voices that would
// sound now can be read.
#include <cstddef>
#include <deque>
#include <map>
#include <string>

#include "engine/audio/AudioOutput.h"

namespace engine {

struct AudioEvent {
    enum class Kind { Play, Stop, Pause, Resume, Volume, Ended, Release, Master };
    Kind kind = Kind::Play;
    int voice = 0;      // 0 for Master
    std::string clip;   // Play: the clip's resource path, or its name for a made clip
    bool loop = false;  // Play
    float volume = 0;   // Play, Volume, Master

    bool operator==(const AudioEvent&) const = default;
};

const char* ToString(AudioEvent::Kind kind);

class NullAudioOutput : public AudioOutput {
public:
    static constexpr std::size_t kDefaultCapacity = 4096;

    explicit NullAudioOutput(std::size_t capacity = kDefaultCapacity) : m_capacity(capacity < 1 ? 1 : capacity) {}

    // A voice that would be heard: started and neither stopped, ended nor released.
    struct Voice {
        std::string clip;
        bool loop = false;
        float volume = 0;
        bool paused = false;
    };

    void Play(int voice, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetVolume(int voice, float volume) override;
    void Ended(int voice) override;
    void Release(int voice) override;
    void SetMasterVolume(float volume) override;

    const std::deque<AudioEvent>& events() const { return m_events; }
    void ClearEvents() { m_events.clear(); }
    // The voice's sound, or null when it is silent.
    const Voice* voice(int id) const;
    const std::map<int, Voice>& voices() const { return m_voices; }
    float masterVolume() const { return m_master; }

private:
    void Record(AudioEvent e);

    std::size_t m_capacity;
    std::deque<AudioEvent> m_events;
    std::map<int, Voice> m_voices;
    float m_master = 1.0f;
};

}  // namespace engine
