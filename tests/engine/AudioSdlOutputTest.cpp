/*
 * Drives the real device output through SDL's dummy driver and asks it what each voice is doing.
 * Every test gets its own open output from the fixture, starts voices under numbers it picks, then
 * reads back whether they sound, are paused and how loud their channels are. The mixer runs in
 * real time, so the tones last long enough not to end before the checks.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SdlAudioOutput.h"

namespace {

// At 8000 Hz a millisecond is 8 samples, so 2000 ms gives 16000 and 0 ms gives an empty clip. The
// sign flips every 8 samples, which makes a 500 Hz square wave.
std::shared_ptr<const engine::AudioClip> Tone(int milliseconds) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(milliseconds) * 8);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 8) % 2 ? 8000 : -8000;
    return std::make_shared<engine::AudioClip>("tone", "", engine::PcmData{8000, 1, std::move(samples)});
}

// The device output on SDL's silent driver: the mixer runs as with a sound card, heard by no one.
class SdlOutput : public ::testing::Test {
protected:
    // The driver has to be chosen before Open, since SDL reads the variable when its audio starts.
    // Skipping here keeps the test body from running, so the tests can use m_out without a null
    // check.
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        m_out = engine::SdlAudioOutput::Open(error);
        if (!m_out) GTEST_SKIP() << "no silent sound driver here: " << error;
    }
    std::unique_ptr<engine::SdlAudioOutput> m_out;
};

}  // namespace

TEST_F(SdlOutput, OpensTheDeviceOnce) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(m_out->description().rfind("dummy ", 0), 0u) << m_out->description();
    std::string error;
    EXPECT_EQ(engine::SdlAudioOutput::Open(error), nullptr);
    EXPECT_EQ(error, "the sound device is already open");
}

TEST_F(SdlOutput, PlaysStopsAndReleasesAVoice) {
    m_out->Play(1, Tone(2000), true, 1.0f);
    EXPECT_TRUE(m_out->IsSounding(1));
    m_out->Stop(1);
    EXPECT_FALSE(m_out->IsSounding(1));
    // Played once this time, but two seconds long, so it is still running when asked.
    m_out->Play(1, Tone(2000), false, 1.0f);
    EXPECT_TRUE(m_out->IsSounding(1));
    m_out->Release(1);
    EXPECT_FALSE(m_out->IsSounding(1));
    // A released voice has no channel left, and its volume reads as -1.
    EXPECT_EQ(m_out->ChannelVolume(1), -1);
}

TEST_F(SdlOutput, TheChannelVolumeIsTheVoiceVolumeTimesTheMaster) {
    m_out->Play(3, Tone(2000), true, 0.5f);
    // Full volume is 128 in the mixer: 0.5 gives 64, a master of 0.5 halves that to 32, and
    // raising the voice to 1.0 brings it back to 64.
    EXPECT_EQ(m_out->ChannelVolume(3), 64);
    m_out->SetMasterVolume(0.5f);
    EXPECT_EQ(m_out->ChannelVolume(3), 32);
    m_out->SetVolume(3, 1.0f);
    EXPECT_EQ(m_out->ChannelVolume(3), 64);
    m_out->SetMasterVolume(0.0f);
    EXPECT_EQ(m_out->ChannelVolume(3), 0);
    EXPECT_TRUE(m_out->IsSounding(3));  // muted, not stopped
}

TEST_F(SdlOutput, ManyVoicesGetChannelsOfTheirOwn) {
    // More voices than the mixer's first channels.
    for (int v = 1; v <= 40; ++v) m_out->Play(v, Tone(2000), true, 1.0f);
    for (int v = 1; v <= 40; ++v) EXPECT_TRUE(m_out->IsSounding(v)) << v;
    // Frees one channel in the middle, then starts another voice; voice 8 must keep sounding, so
    // the newcomer may not take over a channel in use.
    m_out->Release(7);
    m_out->Play(41, Tone(2000), true, 1.0f);
    EXPECT_TRUE(m_out->IsSounding(41));
    EXPECT_TRUE(m_out->IsSounding(8));
}

TEST_F(SdlOutput, AnEmptyOrMissingClipPlaysNothing) {
    m_out->Play(2, nullptr, false, 1.0f);
    EXPECT_FALSE(m_out->IsSounding(2));
    // A clip that exists but has no samples is treated like a null one: the voice never starts.
    m_out->Play(2, Tone(0), false, 1.0f);
    EXPECT_FALSE(m_out->IsSounding(2));
    // Commands for voices it never heard of are ignored.
    m_out->Stop(99);
    m_out->Pause(99);
    m_out->Resume(99);
    m_out->SetVolume(99, 0.5f);
    m_out->Release(99);
    EXPECT_FALSE(m_out->IsSounding(99));
}

TEST_F(SdlOutput, PauseHoldsTheChannel) {
    // Looping, so that the sound can't run out between pausing and resuming.
    m_out->Play(1, Tone(2000), true, 1.0f);
    EXPECT_FALSE(m_out->IsPaused(1));
    m_out->Pause(1);
    EXPECT_TRUE(m_out->IsPaused(1));
    EXPECT_TRUE(m_out->IsSounding(1));  // a paused channel still holds its sound
    m_out->Resume(1);
    EXPECT_FALSE(m_out->IsPaused(1));
    EXPECT_TRUE(m_out->IsSounding(1));
}
