/*
 * Checks music, sound effects and volumes of SoundManager against an audio output that records
 * events instead of sounding. The manager's state is static, while a component on a node creates
 * the audio sources on its first frame and advances the music fade by one step per frame after
 * that. A source's volume is a product of play, config, mute, fade and silent factors, and the
 * master volume is applied separately at the listener. The tests call the static functions, step
 * frames where time matters, and then read both the static state and the recorded events.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioOutput.h"
#include "framework/SoundManager.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "tests/support/TestWorld.h"
#include "util/EnumInfo.h"

namespace {

using SM = SoundManager;
using BGM = SoundManager::BGM_KIND;
using SE = SoundManager::SE_KIND;
using Kind = engine::AudioEvent::Kind;

// The sound component on a node of its own, started on the first frame, as the scene places it.
class SoundRun : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Clears the stored settings before the component starts, since the start sets the master
        // volume from them.
        PlayerPrefsUtil::ResetTable();
        StartSound();
    }
    void TearDown() override {
        PlayerPrefsUtil::ResetTable();
        TestWorld::TearDown();
    }
    void StartSound() {
        // The sources do not exist until this frame has run, so the accessors below may be used
        // only after it.
        m_sound = engine::Node::Create("SoundManager")->AddComponent<SoundManager>();
        Step();
    }
    SoundManager* m_sound = nullptr;
    engine::NullAudioOutput& out() { return *engine::Audio::Get().recording(); }
    engine::AudioSource& music() { return *SM::m_BGMComp.get(); }
    // at() throws for a kind outside the list, NONE included, instead of reading past it.
    engine::AudioSource& effect(SE kind) { return *SM::m_SECompList.at(static_cast<std::size_t>(kind)).get(); }
    // The output's events of one voice, from the given index on.
    std::vector<engine::AudioEvent> EventsOf(int voice, std::size_t from = 0) {
        std::vector<engine::AudioEvent> v;
        for (std::size_t i = from; i < out().events().size(); ++i)
            if (out().events()[i].voice == voice) v.push_back(out().events()[i]);
        return v;
    }
};

}  // namespace

// The enum values serve as positions in the file tables, from 0 upwards with NONE at -1, so the
// order of names and files must match: TUTORIAL is 4 and plays the fifth file.
TEST(SoundManagerTables, KindsAndFilesAreThoseOfTheSystem) {
    std::vector<std::pair<std::string, int>> bgm;
    for (const auto& e : EnumInfo<BGM>::declared) bgm.emplace_back(e.name, e.value);
    EXPECT_EQ(bgm, (std::vector<std::pair<std::string, int>>{
                       {"NONE", -1}, {"TITLE", 0}, {"MAIN", 1}, {"SHOP", 2}, {"ALBUM", 3}, {"TUTORIAL", 4}}));
    std::vector<std::pair<std::string, int>> se;
    for (const auto& e : EnumInfo<SE>::declared) se.emplace_back(e.name, e.value);
    EXPECT_EQ(se, (std::vector<std::pair<std::string, int>>{{"NONE", -1},
                                                            {"ENTER_L", 0},
                                                            {"ENTER_S", 1},
                                                            {"CANCEL", 2},
                                                            {"REPORT", 3},
                                                            {"MATCH_1", 4},
                                                            {"MATCH_2", 5},
                                                            {"KOHAMKITA_1", 6},
                                                            {"KOHAMKITA_\xEF\xBC\x92", 7},
                                                            {"KOHAMAPPRS", 8}}));
    std::vector<std::string> files;
    for (const auto& c : SM::m_BGMArray) files.push_back(c.filename);
    EXPECT_EQ(files, (std::vector<std::string>{"bgm_title", "bgm_main", "bgm_shop", "bgm_album", "VOLIMEK"}));
    files.clear();
    for (const auto& c : SM::m_SEArray) files.push_back(c.filename);
    EXPECT_EQ(files, (std::vector<std::string>{"se_enter_l", "se_enter_s", "se_cancel", "1_showReport", "2_matching1",
                                               "3_matching2", "4_koham_kita1", "5_koham_kita2", "6_koham_hakusyu"}));
    // A table volume of 1 leaves the volume products in the other tests unchanged.
    for (const auto& c : SM::m_BGMArray) EXPECT_EQ(c.volume, 1.0f) << c.filename;
    for (const auto& c : SM::m_SEArray) EXPECT_EQ(c.volume, 1.0f) << c.filename;
    EXPECT_EQ(SM::m_BGMPath, "Sound/BGM/");
    EXPECT_EQ(SM::m_SEPath, "Sound/SE/");
    EXPECT_EQ(SM::DEFAULT_BGM_VOLUME, 1.0f);
}

// Uses the same path and name as the manager, so a clip missing from the package fails here by
// name.
TEST_F(SoundRun, EveryClipOfBothTablesIsPackaged) {
    for (const auto& c : SM::m_BGMArray)
        EXPECT_NE(engine::AudioClip::Load(SM::m_BGMPath + c.filename), nullptr) << c.filename;
    for (const auto& c : SM::m_SEArray)
        EXPECT_NE(engine::AudioClip::Load(SM::m_SEPath + c.filename), nullptr) << c.filename;
}

TEST_F(SoundRun, StartMakesTheSourcesAndSetsTheMasterVolumeToAHalf) {
    // The master volume is held in three places, the manager, the listener and the output, and
    // they must agree.
    EXPECT_EQ(SM::m_masterVolume, 0.5f);
    EXPECT_EQ(SM::GetMasterVolume(), 0.5f);
    EXPECT_EQ(engine::AudioListener::volume(), 0.5f);
    EXPECT_EQ(out().masterVolume(), 0.5f);
    ASSERT_NE(SM::m_BGMComp.get(), nullptr);
    // The music source starts empty because its clip is loaded when a track is played. The effect
    // sources below get their clips at the start.
    EXPECT_EQ(music().clip(), nullptr);
    EXPECT_FALSE(music().isPlaying());
    EXPECT_FALSE(music().loop);
    EXPECT_FALSE(music().playOnAwake);
    ASSERT_EQ(SM::m_SECompList.size(), SM::m_SEArray.size());
    for (std::size_t i = 0; i < SM::m_SEArray.size(); ++i) {
        const engine::AudioSource* s = SM::m_SECompList[i].get();
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->clip(), nullptr) << i;
        EXPECT_EQ(s->clip()->name(), SM::m_SEArray[i].filename);
        EXPECT_EQ(s->clip()->resourcePath(), "Sound/SE/" + SM::m_SEArray[i].filename);
        EXPECT_FALSE(s->isPlaying());
        EXPECT_FALSE(s->loop);
        EXPECT_EQ(s->volume(), 1.0f);
        EXPECT_EQ(s->node(), music().node());
    }
    EXPECT_EQ(SM::m_nowPlayngBGM, BGM::NONE);
    EXPECT_EQ(SM::m_NextPlayngBGM, BGM::NONE);
    EXPECT_EQ(SM::m_fadeBGMMode, 0);
    EXPECT_EQ(SM::m_fadeBGMVolume, 1.0f);
    EXPECT_EQ(SM::GetCalculateBGMVolume(), 1.0f);
    EXPECT_EQ(SM::GetCalculateSEVolume(), 1.0f);
    // This is 1 although the master volume is 0.5: the master is applied at the listener and must
    // not be counted a second time in the product of a source.
    EXPECT_EQ(SM::GetCalculateMasterVolume(), 1.0f);
    EXPECT_FALSE(SM::IsBGMPlaying());
    EXPECT_FALSE(SM::IsSEPlaying());
}

// A second component starts while the static state still holds values of a running session. They
// must go back to their defaults.
TEST_F(SoundRun, StartResetsAStateLeftFromBefore) {
    SM::SetBGMConfigFlag(false);
    SM::SetSEVolume(0.3f);
    SM::m_fadeBGMMode = -2;
    SM::m_NextPlayngBGM = BGM::SHOP;
    StartSound();
    EXPECT_TRUE(SM::m_BGMConfigFlag);
    EXPECT_EQ(SM::m_BGMMuteVolume, 1.0f);
    EXPECT_EQ(SM::m_SEConfigVolume, 1.0f);
    EXPECT_EQ(SM::m_fadeBGMMode, 0);
    EXPECT_EQ(SM::m_NextPlayngBGM, BGM::NONE);
    // The list is built anew; appending to it would double its length.
    EXPECT_EQ(SM::m_SECompList.size(), SM::m_SEArray.size());
}

TEST_F(SoundRun, TheVolumeSettingSetsTheMasterVolume) {
    struct Case {
        Volume setting;
        float master;
    };
    const std::vector<Case> cases = {{Volume::v0, 0.0f}, {Volume::v1, 0.2f}, {Volume::v2, 0.5f}, {Volume::v3, 1.0f}};
    for (const auto& c : cases) {
        SettingsSaves::set_VOLUME(c.setting);
        // Storing the setting changes no volume by itself; this call applies it.
        SM::SetAppVolume();
        EXPECT_EQ(SM::m_masterVolume, c.master) << static_cast<int>(c.setting);
        EXPECT_EQ(engine::AudioListener::volume(), c.master) << static_cast<int>(c.setting);
    }
}

TEST_F(SoundRun, WithoutAStoredSettingTheMasterVolumeIsAHalf) {
    // Set away from a half first, so that the value left by the start cannot pass for the result.
    SM::SetMasterVolume(1.0f);
    SM::SetAppVolume();
    EXPECT_EQ(SM::m_masterVolume, 0.5f);
}

TEST_F(SoundRun, AnAdvertisementSilencesTheMasterAndGivesItBack) {
    SettingsSaves::set_VOLUME(Volume::v1);
    SM::SetAppVolume();
    // The caller keeps the old value itself, as SetMasterVolume overwrites it. The stored setting
    // is not touched, and 0.2 comes back from the saved value.
    const float saved = SM::m_masterVolume;
    SM::SetMasterVolume(0.0f);
    EXPECT_EQ(out().masterVolume(), 0.0f);
    SM::SetMasterVolume(saved);
    EXPECT_EQ(out().masterVolume(), 0.2f);
    EXPECT_EQ(SM::GetMasterVolume(), 0.2f);
}

TEST_F(SoundRun, PlayBGMStartsTheTrackAtThePlayVolume) {
    SM::PlayBGM(BGM::MAIN, true, 0.5f);
    EXPECT_TRUE(SM::IsBGMPlaying());
    EXPECT_EQ(SM::m_nowPlayngBGM, BGM::MAIN);
    EXPECT_EQ(SM::m_BGMPlayVolume, 0.5f);
    ASSERT_NE(music().clip(), nullptr);
    EXPECT_EQ(music().clip()->name(), "bgm_main");
    EXPECT_TRUE(music().loop);
    EXPECT_EQ(music().volume(), 0.5f);
    // The volume is part of the play event, so the track starts at 0.5 at once and not at full
    // volume for a moment.
    const engine::AudioEvent play{Kind::Play, music().voice(), "Sound/BGM/bgm_main", true, 0.5f};
    EXPECT_EQ(out().events().back(), play);
}

// Playing a track again is not a shortcut: even the same kind stops the source, loads a new clip
// and takes over the new loop flag and volume.
TEST_F(SoundRun, PlayBGMLoadsTheClipAnewAndReplacesTheTrack) {
    SM::PlayBGM(BGM::TITLE, true, 0.5f);
    const auto first = music().clip();
    SM::PlayBGM(BGM::TITLE, false, 1.0f);
    EXPECT_NE(music().clip(), first);
    EXPECT_FALSE(music().loop);
    SM::PlayBGM(BGM::TUTORIAL, true, 1.0f);
    EXPECT_EQ(music().clip()->name(), "VOLIMEK");
    const auto ev = EventsOf(music().voice());
    // Play, stop, play, stop, play. The change from 0.5 to 1.0 between the tracks records no
    // volume event of its own.
    ASSERT_EQ(ev.size(), 5u);
    EXPECT_EQ(ev[0].clip, "Sound/BGM/bgm_title");
    EXPECT_EQ(ev[1].kind, Kind::Stop);
    EXPECT_EQ(ev[2].kind, Kind::Play);
    EXPECT_EQ(ev[3].kind, Kind::Stop);
    EXPECT_EQ(ev[4].clip, "Sound/BGM/VOLIMEK");
}

TEST_F(SoundRun, PlayBGMOfNoneOrOfAnUnknownKindIsIgnored) {
    SM::PlayBGM(BGM::MAIN, true, 0.5f);
    const auto count = out().events().size();
    SM::PlayBGM(BGM::NONE, false, 1.0f);
    // 5 is one past TUTORIAL, the last kind. Like NONE it is turned away before the current track
    // is stopped or its volume overwritten.
    SM::PlayBGM(static_cast<BGM>(5), false, 1.0f);
    EXPECT_EQ(out().events().size(), count);
    EXPECT_EQ(SM::m_nowPlayngBGM, BGM::MAIN);
    EXPECT_EQ(SM::m_BGMPlayVolume, 0.5f);
    EXPECT_TRUE(SM::IsBGMPlaying());
}

TEST_F(SoundRun, StopBGMStopsAndForgetsTheTrack) {
    SM::PlayBGM(BGM::ALBUM, true, 1.0f);
    SM::StopBGM();
    EXPECT_FALSE(SM::IsBGMPlaying());
    EXPECT_EQ(SM::m_nowPlayngBGM, BGM::NONE);
    EXPECT_EQ(out().events().back().kind, Kind::Stop);
}

// The fade factor falls by 0.1 per frame. Nine frames lower it to 0.1, and the tenth stops the old
// track and starts the waiting one in the same frame.
TEST_F(SoundRun, FadeStopAndPlayBGMFadesOverNineFramesAndStartsTheNextTrackOnTheTenth) {
    SM::PlayBGM(BGM::MAIN, true, 0.5f);
    const int voice = music().voice();
    const std::size_t from = out().events().size();
    SM::FadeStopAndPlayBGM(BGM::SHOP);
    EXPECT_EQ(SM::m_NextPlayngBGM, BGM::SHOP);
    EXPECT_EQ(SM::m_fadeBGMMode, -2);
    for (int step = 1; step <= 9; ++step) {
        Step();
        const float factor = 1.0f - 0.1f * static_cast<float>(step);
        EXPECT_NEAR(SM::m_fadeBGMVolume, factor, 1e-6f) << step;
        // The fade multiplies the play volume instead of replacing it: after step 3 the track is
        // at 0.5 * 0.7 = 0.35.
        EXPECT_NEAR(music().volume(), 0.5f * factor, 1e-6f) << step;
        EXPECT_EQ(SM::m_nowPlayngBGM, BGM::MAIN) << step;
        EXPECT_TRUE(SM::IsBGMPlaying()) << step;
    }
    Step();
    EXPECT_EQ(SM::m_nowPlayngBGM, BGM::SHOP);
    EXPECT_EQ(SM::m_NextPlayngBGM, BGM::NONE);
    EXPECT_EQ(SM::m_fadeBGMMode, 0);
    EXPECT_EQ(SM::m_fadeBGMVolume, 1.0f);
    EXPECT_EQ(SM::m_BGMPlayVolume, 1.0f);  // not the 0.5 of the track before
    EXPECT_TRUE(SM::IsBGMPlaying());
    EXPECT_TRUE(music().loop);
    EXPECT_EQ(music().volume(), 1.0f);

    const auto ev = EventsOf(voice, from);
    // Nine volume changes, one stop and one play. The tenth step sends no volume of 0 before the
    // stop.
    ASSERT_EQ(ev.size(), 11u);
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(ev[i].kind, Kind::Volume) << i;
        EXPECT_NEAR(ev[i].volume, 0.5f * (0.9f - 0.1f * static_cast<float>(i)), 1e-6f) << i;
    }
    EXPECT_EQ(ev[9].kind, Kind::Stop);
    EXPECT_EQ(ev[10], (engine::AudioEvent{Kind::Play, voice, "Sound/BGM/bgm_shop", true, 1.0f}));
    // Twice the length of a fade, enough for a mode that was not cleared to stop the new track.
    Step(20);
    EXPECT_EQ(SM::m_nowPlayngBGM, BGM::SHOP);  // the fade is over
    EXPECT_EQ(music().volume(), 1.0f);
}

TEST_F(SoundRun, FadeStopBGMStopsOnTheTenthFrameAndTheMainFlowCanStartAgain) {
    SM::PlayBGM(BGM::TITLE, true, 0.5f);
    // The same fade with no track waiting, so the tenth frame ends in silence and NONE.
    SM::FadeStopBGM();
    Step(9);
    EXPECT_TRUE(SM::IsBGMPlaying());
    Step();
    EXPECT_FALSE(SM::IsBGMPlaying());
    EXPECT_EQ(SM::m_nowPlayngBGM, BGM::NONE);
    EXPECT_EQ(SM::m_fadeBGMMode, 0);
    EXPECT_EQ(SM::m_fadeBGMVolume, 1.0f);
    // The main flow starts its track only when no music plays.
    if (!SM::IsBGMPlaying()) SM::PlayBGM(BGM::MAIN, true, 0.5f);
    EXPECT_TRUE(SM::IsBGMPlaying());
    // The fade factor must be back at 1 here, or the restarted track would be quieter than asked
    // for.
    EXPECT_EQ(music().volume(), 0.5f);
    Step(15);
    EXPECT_TRUE(SM::IsBGMPlaying());
}

// PlayBGM does not cancel a running fade. Four frames are gone when TITLE starts, so it begins at
// 0.5 * 0.6 = 0.3, is lowered for five more frames and gives way to ALBUM on the tenth.
TEST_F(SoundRun, ATrackStartedDuringAFadeIsStoppedWhenTheFadeEnds) {
    SM::PlayBGM(BGM::MAIN, true, 0.5f);
    SM::FadeStopAndPlayBGM(BGM::ALBUM);
    Step(4);
    SM::PlayBGM(BGM::TITLE, true, 0.5f);
    EXPECT_NEAR(music().volume(), 0.5f * 0.6f, 1e-6f);  // the fade goes on over the new track
    Step(5);
    EXPECT_EQ(SM::m_nowPlayngBGM, BGM::TITLE);
    Step();
    EXPECT_EQ(SM::m_nowPlayngBGM, BGM::ALBUM);
    EXPECT_EQ(music().clip()->name(), "bgm_album");
}

TEST_F(SoundRun, MusicOffMutesWithoutStoppingAndOnBringsItBackInPlace) {
    SM::PlayBGM(BGM::MAIN, true, 0.5f);
    Step(3);
    const std::size_t from = out().events().size();
    SM::SetBGMConfigFlag(false);
    EXPECT_FALSE(SM::m_BGMConfigFlag);
    EXPECT_EQ(SM::m_BGMMuteVolume, 0.0f);
    EXPECT_EQ(music().volume(), 0.0f);
    // Muted music still counts as playing, so code that starts a track when none plays does not
    // start a second one.
    EXPECT_TRUE(SM::IsBGMPlaying());
    Step(3);
    // Three frames before and three after muting, at 30 frames a second, make 0.2 s: the position
    // runs on in silence.
    EXPECT_NEAR(music().time(), 6.0 / 30.0, 1e-9);
    SM::SetBGMConfigFlag(true);
    EXPECT_EQ(SM::m_BGMMuteVolume, 1.0f);
    EXPECT_EQ(music().volume(), 0.5f);
    const auto ev = EventsOf(music().voice(), from);
    ASSERT_EQ(ev.size(), 2u);  // two volume changes, no stop and no new start
    EXPECT_EQ(ev[0], (engine::AudioEvent{Kind::Volume, music().voice(), "", false, 0.0f}));
    EXPECT_EQ(ev[1], (engine::AudioEvent{Kind::Volume, music().voice(), "", false, 0.5f}));
}

TEST_F(SoundRun, EffectsOffMuteTheEffectSources) {
    SM::SetSEConfigFlag(false);
    EXPECT_EQ(SM::m_SEMuteVolume, 0.0f);
    EXPECT_EQ(SM::GetCalculateSEVolume(), 0.0f);
    // The effect runs at volume 0, so switching the effects on again makes the rest of it audible.
    SM::PlaySE(SE::ENTER_S, 1.0f);
    EXPECT_TRUE(SM::IsSEPlaying(SE::ENTER_S));
    EXPECT_EQ(effect(SE::ENTER_S).volume(), 0.0f);
    SM::SetSEConfigFlag(true);
    EXPECT_EQ(effect(SE::ENTER_S).volume(), 1.0f);
    // This source was not played; the switch reaches the idle ones too.
    EXPECT_EQ(effect(SE::KOHAMAPPRS).volume(), 1.0f);
}

TEST_F(SoundRun, TheMusicVolumeIsTheProductOfItsFactors) {
    SM::PlayBGM(BGM::MAIN, true, 0.5f);
    SM::SetBGMVolume(0.5f);
    EXPECT_EQ(SM::m_BGMConfigVolume, 0.5f);
    // 0.5 from the play call times 0.5 from the config.
    EXPECT_EQ(music().volume(), 0.25f);
    SM::m_silentModeFlag = true;
    // Recalculates the silent factor alone. The sources keep their volume until UpdateBGMVolume
    // multiplies the factors again.
    SM::UpdateSilentVolume();
    EXPECT_EQ(SM::GetCalculateMasterVolume(), 0.0f);
    EXPECT_EQ(music().volume(), 0.25f);  // applied only with the next volume update
    SM::UpdateBGMVolume();
    EXPECT_EQ(music().volume(), 0.0f);
    SM::m_silentModeFlag = false;
    SM::UpdateSilentVolume();
    SM::UpdateBGMVolume();
    EXPECT_EQ(music().volume(), 0.25f);
}

TEST_F(SoundRun, TheReturnFromTheBackgroundAppliesTheVolumesAgain) {
    SM::PlayBGM(BGM::MAIN, true, 1.0f);
    SM::m_silentModeFlag = true;
    m_sound->OnApplicationPause(true);  // going away changes nothing
    EXPECT_EQ(SM::m_silentModeVol, 1.0f);
    EXPECT_EQ(music().volume(), 1.0f);
    // Coming back evaluates the silent flag anew and passes the result on to both the music and
    // the effects.
    m_sound->OnApplicationPause(false);
    EXPECT_EQ(SM::m_silentModeVol, 0.0f);
    EXPECT_EQ(music().volume(), 0.0f);
    EXPECT_EQ(effect(SE::CANCEL).volume(), 0.0f);
}

TEST_F(SoundRun, PlaySEPlaysAtTheEffectVolumeTimesTheCallersVolume) {
    SM::SetSEVolume(0.5f);
    // A new effect volume is written to the sources at once, not at the next play.
    for (std::size_t i = 0; i < SM::m_SECompList.size(); ++i) EXPECT_EQ(SM::m_SECompList[i]->volume(), 0.5f) << i;
    SM::PlaySE(SE::ENTER_L, 0.5f);
    EXPECT_TRUE(SM::IsSEPlaying(SE::ENTER_L));
    EXPECT_FALSE(effect(SE::ENTER_L).loop);
    // Effect volume times the caller's volume, 0.5 * 0.5.
    EXPECT_EQ(effect(SE::ENTER_L).volume(), 0.25f);
    EXPECT_EQ(out().events().back(),
              (engine::AudioEvent{Kind::Play, effect(SE::ENTER_L).voice(), "Sound/SE/se_enter_l", false, 0.25f}));
}

// Each effect has one source, so a second call cannot overlap the first: the source is stopped and
// starts from 0.
TEST_F(SoundRun, PlaySEOfAPlayingEffectRestartsIt) {
    SM::PlaySE(SE::MATCH_2, 1.0f);
    Step(3);
    EXPECT_GT(effect(SE::MATCH_2).time(), 0.0);
    SM::PlaySE(SE::MATCH_2, 1.0f);
    EXPECT_EQ(effect(SE::MATCH_2).time(), 0.0);
    EXPECT_TRUE(SM::IsSEPlaying(SE::MATCH_2));
    std::vector<Kind> kinds;
    for (const auto& e : EventsOf(effect(SE::MATCH_2).voice())) kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Play, Kind::Stop, Kind::Play}));
}

TEST_F(SoundRun, AnEffectEndsByItself) {
    SM::PlaySE(SE::ENTER_S, 1.0f);  // 0.08 s
    EXPECT_TRUE(SM::IsSEPlaying());
    // Three frames at 30 a second are 0.1 s, just past the end of the clip; two would be 0.067 s
    // and too few.
    Step(3);
    EXPECT_FALSE(SM::IsSEPlaying(SE::ENTER_S));
    EXPECT_FALSE(SM::IsSEPlaying());
}

TEST_F(SoundRun, StopSEStopsOneEffectOrEvery) {
    SM::PlaySE(SE::REPORT, 1.0f);
    SM::PlaySE(SE::KOHAMAPPRS, 1.0f);
    // The last character of this enumerator is the full-width digit, not an ASCII 2.
    SM::PlaySE(SE::KOHAMKITA_２, 1.0f);
    SM::StopSE(SE::REPORT);
    EXPECT_FALSE(SM::IsSEPlaying(SE::REPORT));
    EXPECT_TRUE(SM::IsSEPlaying(SE::KOHAMAPPRS));
    // Without an argument the question is whether any effect plays, so the remaining two keep it
    // true.
    EXPECT_TRUE(SM::IsSEPlaying());
    SM::StopSE();
    EXPECT_FALSE(SM::IsSEPlaying(SE::KOHAMAPPRS));
    EXPECT_FALSE(SM::IsSEPlaying(SE::KOHAMKITA_２));
    EXPECT_FALSE(SM::IsSEPlaying());
}

TEST_F(SoundRun, EffectCallsWithNoneOrAnUnknownKindDoNothing) {
    SM::PlaySE(SE::CANCEL, 1.0f);
    const auto count = out().events().size();
    // 9 is one past KOHAMAPPRS, and -7 lies below NONE. Both ends of the range must be checked
    // before the kind is used as a position.
    for (SE kind : {SE::NONE, static_cast<SE>(9), static_cast<SE>(-7)}) {
        SM::PlaySE(kind, 1.0f);
        SM::StopSE(kind);
        EXPECT_FALSE(SM::IsSEPlaying(kind)) << static_cast<int>(kind);
    }
    EXPECT_EQ(out().events().size(), count);
    // StopSE with an invalid kind must not act like StopSE without an argument, which would have
    // ended this effect.
    EXPECT_TRUE(SM::IsSEPlaying(SE::CANCEL));
}

TEST_F(SoundRun, PauseBGMHoldsTheMusicAndPlaysItOn) {
    SM::PlayBGM(BGM::MAIN, true, 0.5f);
    Step(2);
    SM::PauseBGM(true);
    EXPECT_TRUE(SM::m_BGMPauseFlag);
    // Paused music does not count as playing, unlike muted music. A caller that starts a track
    // when none plays would replace the paused one.
    EXPECT_FALSE(SM::IsBGMPlaying());
    EXPECT_TRUE(music().isPaused());
    const double held = music().time();
    // Repeating a pause or a resume records nothing, as the three events at the end show.
    SM::PauseBGM(true);
    Step(4);
    // Four frames pass without moving the position, so the track goes on where it was held.
    EXPECT_DOUBLE_EQ(music().time(), held);
    SM::PauseBGM(false);
    EXPECT_FALSE(SM::m_BGMPauseFlag);
    EXPECT_TRUE(SM::IsBGMPlaying());
    SM::PauseBGM(false);
    std::vector<Kind> kinds;
    for (const auto& e : EventsOf(music().voice())) kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Play, Kind::Pause, Kind::Resume}));
}

// Uses no fixture, so no component has been started for these calls. Each function has to check
// for the sources itself.
TEST(SoundBeforeStart, EveryCallWithoutTheSourcesIsHarmless) {
    SM::PlayBGM(BGM::MAIN, true, 0.5f);
    SM::PlaySE(SE::ENTER_S, 1.0f);
    SM::StopSE();
    SM::StopSE(SE::ENTER_S);
    SM::StopBGM();
    SM::PauseBGM(true);
    SM::UpdateBGMVolume();
    SM::UpdateSEVolume();
    SM::SetSEVolume(0.5f);
    EXPECT_FALSE(SM::IsBGMPlaying());
    EXPECT_FALSE(SM::IsSEPlaying());
    EXPECT_FALSE(SM::IsSEPlaying(SE::ENTER_S));
    // A play call without a source must not note a track, or later code would take it for the
    // current one. The pause flag stays false for the same reason.
    EXPECT_EQ(SM::m_nowPlayngBGM, BGM::NONE);
    EXPECT_FALSE(SM::m_BGMPauseFlag);
    EXPECT_EQ(SM::m_masterVolume, 0.5f);
}

class SoundWithoutClips : public SoundRun {
protected:
    // Does not call SoundRun::SetUp, which would start the component with the real clips. The
    // resource root has to point to the empty folder before the effects are loaded at the start.
    void SetUp() override {
        TestWorld::SetUp();
        PlayerPrefsUtil::ResetTable();
        engine().resources().SetRoot(TempDir("empty"));
        StartSound();
    }
};

TEST_F(SoundWithoutClips, MissingClipsPlaySilence) {
    // The sources are still created, one per effect, just without a clip.
    for (const auto& ref : SM::m_SECompList) EXPECT_EQ(ref->clip(), nullptr);
    SM::PlaySE(SE::ENTER_S, 1.0f);
    EXPECT_FALSE(SM::IsSEPlaying());
    SM::PlayBGM(BGM::MAIN, true, 0.5f);
    // The track is noted as current although nothing sounds, so the kind and IsBGMPlaying can
    // differ. Code that asks whether music is heard must use the latter.
    EXPECT_EQ(SM::m_nowPlayngBGM, BGM::MAIN);
    EXPECT_FALSE(SM::IsBGMPlaying());
    for (const auto& e : out().events()) EXPECT_NE(e.kind, Kind::Play);
}
