/*
 * Plays voices on mixer channels. A voice gets its channel and its converted chunk at Play and
 * keeps both through Stop, so a replay of the same clip needs no new conversion; Release frees the
 * channel for other voices. The level of a channel is the voice's volume times the master volume,
 * so both are stored and the product is set again when either changes. Open starts the SDL audio
 * subsystem and then the mixer, and the destructor closes them in reverse.
 */
#include "engine/audio/SdlAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <map>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkBytes = 1024;
constexpr int kFirstChannelCount = 16;

bool g_open = false;

}  // namespace

struct SdlAudioOutput::Impl {
    struct Voice {
        int channel = -1;
        Mix_Chunk* chunk = nullptr;
        std::shared_ptr<const AudioClip> clip;  // the clip the chunk was made from
        float volume = 1.0f;
    };

    std::map<int, Voice> voices;
    std::vector<int> freeChannels;
    int channelCount = 0;
    float master = 1.0f;
    std::string description;

    // Doubles the channels when none is free: the first call asks for 16, the next growth goes
    // from 16 to 32. Free numbers are pushed from the highest down, so the lowest is handed out
    // first. The result is -1 when the mixer gives no further channel.
    int TakeChannel() {
        if (freeChannels.empty()) {
            const int grown = channelCount == 0 ? kFirstChannelCount : channelCount * 2;
            channelCount = Mix_AllocateChannels(grown);
            for (int c = channelCount - 1; c >= 0; --c)
                if (!IsTaken(c)) freeChannels.push_back(c);
            if (freeChannels.empty()) return -1;
        }
        const int c = freeChannels.back();
        freeChannels.pop_back();
        return c;
    }

    bool IsTaken(int channel) const {
        for (const auto& [id, v] : voices)
            if (v.channel == channel) return true;
        return false;
    }

    // Gives null also for a voice without a channel. Callers depend on that: the mixer takes
    // channel -1 to mean every channel, so passing it on would halt or pause all voices.
    Voice* Find(int voice) {
        auto it = voices.find(voice);
        return it == voices.end() || it->second.channel < 0 ? nullptr : &it->second;
    }

    // Volumes are expected in 0 to 1, and the mixer's full scale is 128: voice 0.5 with master 0.5
    // gives 32.
    void ApplyVolume(const Voice& v) const {
        Mix_Volume(v.channel, static_cast<int>(std::lround(v.volume * master * MIX_MAX_VOLUME)));
    }

    static Mix_Chunk* MakeChunk(const AudioClip& clip) {
        if (clip.samples() == 0) return nullptr;
        // SDL_RWFromConstMem reads this buffer in place, so it must live until the load is done.
        // The 1 passed to the loader makes it close the stream.
        const std::vector<unsigned char> wav = WavCodec::Encode(clip.pcm());
        SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
        if (!rw) return nullptr;
        // The mixer converts the whole clip to the device format before this returns.
        return Mix_LoadWAV_RW(rw, 1);
    }

    void FreeChunk(Voice& v) {
        if (v.chunk) {
            Mix_HaltChannel(v.channel);
            Mix_FreeChunk(v.chunk);
        }
        v.chunk = nullptr;
        v.clip.reset();
    }
};

SdlAudioOutput::SdlAudioOutput() : m(std::make_unique<Impl>()) {}

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string& error) {
    if (g_open) {
        error = "the sound device is already open";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no sound: ") + SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkBytes) != 0) {
        error = std::string("no sound device: ") + Mix_GetError();
        // Shuts the subsystem started above, since no object exists yet whose destructor would do
        // it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    g_open = true;
    std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput());
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    const char* driver = SDL_GetCurrentAudioDriver();
    out->m->description = std::string(driver ? driver : "?") + " " + std::to_string(frequency) + " Hz " +
                          std::to_string(channels) + " ch";
    return out;
}

SdlAudioOutput::~SdlAudioOutput() {
    // The chunks are freed while the mixer is still open, and g_open is cleared last, so Open
    // refuses a second output until the device is closed.
    Mix_HaltChannel(-1);
    for (auto& [id, v] : m->voices) m->FreeChunk(v);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
}

void SdlAudioOutput::Play(int voice, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) {
    Impl::Voice& v = m->voices[voice];
    if (v.channel < 0) v.channel = m->TakeChannel();
    if (v.channel < 0) return;
    Mix_HaltChannel(v.channel);
    // Clips are compared by pointer. The voice's own reference keeps the old clip alive, so a new
    // clip cannot turn up at the same address and be mistaken for it.
    if (v.clip != clip) {
        m->FreeChunk(v);
        if (clip) v.chunk = Impl::MakeChunk(*clip);
        v.clip = clip;
    }
    v.volume = volume;
    if (!v.chunk) return;
    m->ApplyVolume(v);
    Mix_PlayChannel(v.channel, v.chunk, loop ? -1 : 0);
}

void SdlAudioOutput::Stop(int voice) {
    if (Impl::Voice* v = m->Find(voice)) Mix_HaltChannel(v->channel);
}

void SdlAudioOutput::Pause(int voice) {
    if (Impl::Voice* v = m->Find(voice)) Mix_Pause(v->channel);
}

void SdlAudioOutput::Resume(int voice) {
    if (Impl::Voice* v = m->Find(voice)) Mix_Resume(v->channel);
}

void SdlAudioOutput::SetVolume(int voice, float volume) {
    if (Impl::Voice* v = m->Find(voice)) {
        v->volume = volume;
        m->ApplyVolume(*v);
    }
}

void SdlAudioOutput::Release(int voice) {
    auto it = m->voices.find(voice);
    if (it == m->voices.end()) return;
    if (it->second.channel >= 0) {
        Mix_HaltChannel(it->second.channel);
        m->FreeChunk(it->second);
        m->freeChannels.push_back(it->second.channel);
    }
    m->voices.erase(it);
}

void SdlAudioOutput::SetMasterVolume(float volume) {
    m->master = volume;
    for (const auto& [id, v] : m->voices)
        if (v.channel >= 0) m->ApplyVolume(v);
}

bool SdlAudioOutput::IsSounding(int voice) const {
    const auto it = m->voices.find(voice);
    return it != m->voices.end() && it->second.channel >= 0 && Mix_Playing(it->second.channel) != 0;
}

bool SdlAudioOutput::IsPaused(int voice) const {
    const auto it = m->voices.find(voice);
    return it != m->voices.end() && it->second.channel >= 0 && Mix_Paused(it->second.channel) != 0;
}

int SdlAudioOutput::ChannelVolume(int voice) const {
    const auto it = m->voices.find(voice);
    if (it == m->voices.end() || it->second.channel < 0) return -1;
    // A volume of -1 asks the mixer for the level without changing it.
    return Mix_Volume(it->second.channel, -1);
}

const std::string& SdlAudioOutput::description() const { return m->description; }

}  // namespace engine
