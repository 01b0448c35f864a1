#pragma once
// Where the sources' sound goes. The sources keep their own state (clip, position, volume) on
// the frame clock and tell the output only what to do with their voice; an output never calls
// back, so the same game runs with a sound device, with none, or under test.
//
// A voice is one source's channel, numbered from 1 by the audio service. Volumes are 0 to 1; a
// voice sounds at its volume times the master volume.
#include <memory>

namespace engine {

class AudioClip;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Starts the clip on the voice from its beginning, replacing what the voice played.
    virtual void Play(int voice, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) = 0;
    virtual void Stop(int voice) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    // The source reached the end of a clip that does not loop; the output may already be done.
    virtual void Ended(int voice) = 0;
    // The source is gone: the voice is silenced and its number may come back for another source.
    virtual void Release(int voice) = 0;
    // The listener's volume over every voice.
    virtual void SetMasterVolume(float volume) = 0;
};

}  // namespace engine
