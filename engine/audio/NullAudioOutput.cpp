/*
 * Replaces sound with bookkeeping: a map holds the voices that would be heard, a queue holds the
 * commands. Each command first updates the map or the master volume and then appends one event
 * through Record, so a command for an unknown voice is still logged even though it changes no
 * voice. Play enters or replaces a voice; Stop, Ended and Release remove it and differ just in the
 * event they leave.
 */
#include "engine/audio/NullAudioOutput.h"

#include "engine/audio/AudioClip.h"

namespace engine {

const char* ToString(AudioEvent::Kind kind) {
    switch (kind) {
        case AudioEvent::Kind::Play:
            return "Play";
        case AudioEvent::Kind::Stop:
            return "Stop";
        case AudioEvent::Kind::Pause:
            return "Pause";
        case AudioEvent::Kind::Resume:
            return "Resume";
        case AudioEvent::Kind::Volume:
            return "Volume";
        case AudioEvent::Kind::Ended:
            return "Ended";
        case AudioEvent::Kind::Release:
            return "Release";
        case AudioEvent::Kind::Master:
            return "Master";
    }
    return "?";
}

void NullAudioOutput::Record(AudioEvent e) {
    // Dropping the oldest event before adding one keeps the size within the capacity. The
    // constructor holds the capacity to at least 1, so there is an event to drop whenever this
    // test passes.
    if (m_events.size() >= m_capacity) m_events.pop_front();
    m_events.push_back(std::move(e));
}

void NullAudioOutput::Play(int voice, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) {
    std::string name;
    if (clip) name = clip->resourcePath().empty() ? clip->name() : clip->resourcePath();
    // The name is copied here because the event below moves it away. A null clip still enters a
    // voice, with an empty name.
    m_voices[voice] = Voice{name, loop, volume, false};
    Record({AudioEvent::Kind::Play, voice, std::move(name), loop, volume});
}

void NullAudioOutput::Stop(int voice) {
    m_voices.erase(voice);
    Record({AudioEvent::Kind::Stop, voice, {}, false, 0});
}

void NullAudioOutput::Pause(int voice) {
    if (auto it = m_voices.find(voice); it != m_voices.end()) it->second.paused = true;
    Record({AudioEvent::Kind::Pause, voice, {}, false, 0});
}

void NullAudioOutput::Resume(int voice) {
    if (auto it = m_voices.find(voice); it != m_voices.end()) it->second.paused = false;
    Record({AudioEvent::Kind::Resume, voice, {}, false, 0});
}

void NullAudioOutput::SetVolume(int voice, float volume) {
    if (auto it = m_voices.find(voice); it != m_voices.end()) it->second.volume = volume;
    Record({AudioEvent::Kind::Volume, voice, {}, false, volume});
}

void NullAudioOutput::Ended(int voice) {
    m_voices.erase(voice);
    Record({AudioEvent::Kind::Ended, voice, {}, false, 0});
}

void NullAudioOutput::Release(int voice) {
    m_voices.erase(voice);
    Record({AudioEvent::Kind::Release, voice, {}, false, 0});
}

void NullAudioOutput::SetMasterVolume(float volume) {
    m_master = volume;
    Record({AudioEvent::Kind::Master, 0, {}, false, volume});
}

const NullAudioOutput::Voice* NullAudioOutput::voice(int id) const {
    auto it = m_voices.find(id);
    return it == m_voices.end() ? nullptr : &it->second;
}

}  // namespace engine
