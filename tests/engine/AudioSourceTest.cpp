/*
 * Drives an audio source through play, pause, stop, volume and clip changes, and checks it from
 * two sides: what the source says of itself, and what reached an output that records commands. The
 * fixture makes one source in a world that already runs; a test gives it a clip, calls it, steps
 * frames where time matters, and then compares the recorded events and voices. A step is 1/30 s,
 * so positions and clip ends are worked out in frames. The last tests cover the master volume and
 * the recording output itself.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioOutput.h"
#include "tests/support/TestWorld.h"

namespace {

using Kind = engine::AudioEvent::Kind;

// A silent clip of the given length at 1000 samples a second.
std::shared_ptr<const engine::AudioClip> Clip(const std::string& name, int milliseconds) {
    // At this rate one sample lasts one millisecond, so the sample count is the length: 90 gives
    // 90 zero samples, or 0.09 s. The length must not be negative, as it becomes the size of the
    // vector.
    return std::make_shared<engine::AudioClip>(name, "Test/" + name,
                                               engine::PcmData{1000, 1, std::vector<std::int16_t>(milliseconds)});
}

}  // namespace

// Holds a source on a node of its own and short ways to the recording output.
class AudioSourceRun : public TestWorld {
protected:
    // The base set-up comes first, because stepping and creating nodes need its world.
    void SetUp() override {
        TestWorld::SetUp();
        Step();  // a running world: the source is made and played between two frames
        // The node keeps the component; this pointer is borrowed and dangles once the node is
        // destroyed.
        m_source = engine::Node::Create("Speaker")->AddComponent<engine::AudioSource>();
    }
    // Looks the output up at each call, so it follows a change of output. It dereferences without
    // a check, so a recording output must be installed.
    engine::NullAudioOutput& out() { return *engine::Audio::Get().recording(); }
    // Lists the event kinds in order without the master volume, which an output may be told apart
    // from anything the source does. Tests can thus compare the whole list with the source's own
    // commands.
    std::vector<Kind> Kinds() {
        std::vector<Kind> k;
        for (const auto& e : out().events())
            if (e.kind != Kind::Master) k.push_back(e.kind);
        return k;
    }
    engine::AudioSource* m_source = nullptr;
};

TEST_F(AudioSourceRun, PlayStartsTheClipOnTheSourcesVoice) {
    m_source->SetClip(Clip("tone", 500));
    m_source->loop = true;
    m_source->SetVolume(0.25f);
    m_source->Play();
    EXPECT_TRUE(m_source->isPlaying());
    EXPECT_GT(m_source->voice(), 0);
    // Built after Play, since the source has no voice number to compare with before it.
    const engine::AudioEvent play{Kind::Play, m_source->voice(), "Test/tone", true, 0.25f};
    // Stops the test here when nothing was recorded, as back() on an empty list is undefined.
    ASSERT_FALSE(out().events().empty());
    EXPECT_EQ(out().events().back(), play);
    const auto* v = out().voice(m_source->voice());
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->clip, "Test/tone");
    EXPECT_TRUE(v->loop);
    EXPECT_FLOAT_EQ(v->volume, 0.25f);
}

TEST_F(AudioSourceRun, PlayingWithoutAClipIsSilence) {
    // Play with no clip set must be harmless: no playback begins and the output gets no command.
    m_source->Play();
    EXPECT_FALSE(m_source->isPlaying());
    EXPECT_TRUE(Kinds().empty());
}

TEST_F(AudioSourceRun, AClipThatDoesNotLoopEndsOnTheFrameClock) {
    m_source->SetClip(Clip("blip", 90));  // 0.09 s: ends in the third frame at 30 fps
    m_source->Play();
    Step(2);
    EXPECT_TRUE(m_source->isPlaying());
    // Two frames make 0.0667 s, still inside the 0.09 s; the third reaches 0.1 s and ends the
    // clip.
    EXPECT_NEAR(m_source->time(), 2.0 / 30.0, 1e-9);
    Step();
    EXPECT_FALSE(m_source->isPlaying());
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::Ended}));
    // A clip that ran out also leaves the output's set of voices, without any call to Stop.
    EXPECT_EQ(out().voice(m_source->voice()), nullptr);
}

TEST_F(AudioSourceRun, ALoopingClipGoesOnAndWrapsItsPosition) {
    m_source->SetClip(Clip("loop", 50));
    m_source->loop = true;
    m_source->Play();
    Step(4);  // 0.1333 s into a clip of 0.05 s
    EXPECT_TRUE(m_source->isPlaying());
    // 4/30 s is two full rounds of 0.05 s and 0.0333 s into the third.
    EXPECT_NEAR(m_source->time(), std::fmod(4.0 / 30.0, 0.05), 1e-9);
    // Going round is no new playback: neither a second Play nor an Ended is recorded.
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play}));
}

TEST_F(AudioSourceRun, TheLoopFlagIsTakenWhenPlayingStarts) {
    m_source->SetClip(Clip("blip", 50));
    m_source->Play();
    m_source->loop = true;  // too late for this playback
    // Two frames are 0.0667 s, past the 0.05 s of the clip, so it would still sound had the late
    // flag counted.
    Step(2);
    EXPECT_FALSE(m_source->isPlaying());
}

TEST_F(AudioSourceRun, PauseHoldsThePositionAndUnPauseGoesOn) {
    m_source->SetClip(Clip("tune", 1000));
    m_source->Play();
    Step(3);
    m_source->Pause();
    EXPECT_FALSE(m_source->isPlaying());
    EXPECT_TRUE(m_source->isPaused());
    // Taken after the pause, about 0.1 s in; the five frames that follow must not move it.
    const double held = m_source->time();
    Step(5);
    EXPECT_DOUBLE_EQ(m_source->time(), held);
    // A paused voice stays known to the output and is marked, unlike a stopped one, which is gone.
    EXPECT_TRUE(out().voice(m_source->voice())->paused);
    m_source->UnPause();
    EXPECT_TRUE(m_source->isPlaying());
    Step();
    EXPECT_NEAR(m_source->time(), held + 1.0 / 30.0, 1e-9);
    // Pausing twice or going on while playing tells the output nothing more.
    m_source->UnPause();
    m_source->Pause();
    m_source->Pause();
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::Pause, Kind::Resume, Kind::Pause}));
}

TEST_F(AudioSourceRun, PlayRestartsFromTheBeginning) {
    m_source->SetClip(Clip("tune", 1000));
    m_source->Play();
    // Moves the position to 0.2 s, so that the zero checked below can come only from the restart.
    Step(6);
    m_source->Play();
    EXPECT_EQ(m_source->time(), 0.0);
    EXPECT_TRUE(m_source->isPlaying());
    // The restart is a second Play alone, with no Stop between the two.
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::Play}));
}

TEST_F(AudioSourceRun, StopSilencesTheVoiceOnce) {
    m_source->SetClip(Clip("tune", 1000));
    m_source->Play();
    m_source->Stop();
    // The second call finds nothing playing and must send nothing.
    m_source->Stop();
    EXPECT_FALSE(m_source->isPlaying());
    EXPECT_EQ(out().voice(m_source->voice()), nullptr);
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::Stop}));
}

TEST_F(AudioSourceRun, VolumeIsHeldToZeroToOneAndReachesOnlyASoundingVoice) {
    struct Case {
        float in;
        float kept;
    };
    // Not-a-number needs its own row: its comparisons are all false, so a plain clamp would let it
    // through. It has to become 0.
    const std::vector<Case> cases = {
        {0.5f, 0.5f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& c : cases) {
        m_source->SetVolume(c.in);
        EXPECT_EQ(m_source->volume(), c.kept) << c.in;
    }
    EXPECT_TRUE(Kinds().empty());  // idle: nothing to tell
    m_source->SetClip(Clip("tune", 1000));
    m_source->Play();
    // The last row left the volume at 0, so 0.75 is a real change and gives exactly one Volume
    // event.
    m_source->SetVolume(0.75f);
    m_source->SetVolume(0.75f);  // unchanged: no second command
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::Volume}));
    EXPECT_FLOAT_EQ(out().voice(m_source->voice())->volume, 0.75f);
}

TEST_F(AudioSourceRun, ANewClipStopsThePlayback) {
    m_source->SetClip(Clip("one", 1000));
    m_source->Play();
    // Setting another clip ends the old playback but does not begin the new one; that takes
    // another Play.
    m_source->SetClip(Clip("two", 1000));
    EXPECT_FALSE(m_source->isPlaying());
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::Stop}));
}

TEST_F(AudioSourceRun, PlayOnAwakeStartsOnTheFirstFrame) {
    auto* s = engine::Node::Create("Auto")->AddComponent<engine::AudioSource>();
    s->SetClip(Clip("tune", 1000));
    // Set after the component was added, so the flag has to be read when the first frame runs, not
    // while adding.
    s->playOnAwake = true;
    EXPECT_FALSE(s->isPlaying());
    Step();
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceRun, DeactivatingTheNodeStopsTheSource) {
    m_source->SetClip(Clip("tune", 1000));
    m_source->Play();
    m_source->node()->SetActive(false);
    // No step in between: the source stops within SetActive.
    EXPECT_FALSE(m_source->isPlaying());
}

TEST_F(AudioSourceRun, ADestroyedSourceReleasesItsVoice) {
    m_source->SetClip(Clip("tune", 1000));
    m_source->Play();
    // Copied beforehand, because m_source dangles after DestroyImmediate.
    const int voice = m_source->voice();
    engine::Node::DestroyImmediate(m_source->node());
    EXPECT_EQ(out().voice(voice), nullptr);
    // Compares the last event alone, which leaves open what is sent before the release.
    EXPECT_EQ(Kinds().back(), Kind::Release);
}

TEST_F(AudioSourceRun, EverySourceHasItsOwnVoice) {
    auto* other = engine::Node::Create("Other")->AddComponent<engine::AudioSource>();
    m_source->SetClip(Clip("a", 1000));
    other->SetClip(Clip("b", 1000));
    m_source->Play();
    other->Play();
    EXPECT_NE(m_source->voice(), other->voice());
    EXPECT_EQ(out().voices().size(), 2u);
    // Stopping one source must leave the other's voice sounding.
    other->Stop();
    EXPECT_TRUE(m_source->isPlaying());
    EXPECT_NE(out().voice(m_source->voice()), nullptr);
}

TEST_F(AudioSourceRun, ACloneCopiesTheSettingsNotThePlayback) {
    m_source->SetClip(Clip("tune", 1000));
    m_source->loop = true;
    m_source->SetVolume(0.3f);
    m_source->Play();
    engine::Node* copy = engine::Node::Instantiate(m_source->node());
    auto* c = copy->GetComponent<engine::AudioSource>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->clip(), m_source->clip());
    EXPECT_TRUE(c->loop);
    EXPECT_FLOAT_EQ(c->volume(), 0.3f);
    EXPECT_FALSE(c->isPlaying());
    // Zero stands for no voice taken yet; a source that has played has a number above 0.
    EXPECT_EQ(c->voice(), 0);
}

TEST_F(AudioSourceRun, TheListenerVolumeStartsAtOneAndIsHeldToZeroToOne) {
    // The listener is reached through static calls, so this first value depends on nothing being
    // carried over from an earlier test.
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
    engine::AudioListener::SetVolume(0.2f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.2f);
    EXPECT_FLOAT_EQ(out().masterVolume(), 0.2f);
    engine::AudioListener::SetVolume(5.0f);
    EXPECT_EQ(out().masterVolume(), 1.0f);
    engine::AudioListener::SetVolume(-5.0f);
    EXPECT_EQ(out().masterVolume(), 0.0f);
}

TEST_F(AudioSourceRun, ANewOutputHearsTheMasterVolume) {
    engine::AudioListener::SetVolume(0.4f);
    // The volume was set while the former output was in place, so the new one must be told on
    // being installed.
    engine::Audio::Get().SetOutput(std::make_unique<engine::NullAudioOutput>());
    ASSERT_NE(engine::Audio::Get().recording(), nullptr);
    EXPECT_FLOAT_EQ(out().masterVolume(), 0.4f);
    // One event and no more: the new output hears the volume and nothing of the past. The check
    // also guards front().
    ASSERT_EQ(out().events().size(), 1u);
    EXPECT_EQ(out().events().front().kind, Kind::Master);
}

TEST(NullAudioOutput, KeepsTheNewestEventsUpToItsCapacity) {
    engine::NullAudioOutput out(3);
    // Five stops into room for three: voices 1 and 2 drop out, 3, 4 and 5 stay. Stops are recorded
    // although none of these voices ever played.
    for (int v = 1; v <= 5; ++v) out.Stop(v);
    ASSERT_EQ(out.events().size(), 3u);
    EXPECT_EQ(out.events().front().voice, 3);
    EXPECT_EQ(out.events().back().voice, 5);
    out.ClearEvents();
    EXPECT_TRUE(out.events().empty());
}
