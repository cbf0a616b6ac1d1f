/*
 * Runs the audio player inside a headless harness scene and checks its switches, tracks and
 * volumes through the state of its sound sources and the play calls recorded by the engine's media
 * layer. The fixture tests start from a fresh scene holding one player, while the life test builds
 * its own scenes, because it needs a settings panel and several loads in a row. Expectations for
 * the effect sources come from the table behind effectSources(), whose rows say which sources
 * follow the volume and which ones StopSounds silences.
 */
#include <gtest/gtest.h>

#include "core/audio_manager.hpp"
#include "core/settings_manager.hpp"
#include "engine/engine.hpp"
#include "engine/error.hpp"
#include "engine/media.hpp"
#include "sound_fixture.hpp"
#include "support/harness.hpp"

namespace {

using game::AudioManager;
using game::SettingsManager;
using soundtest::effectSources;

struct PlayerFixture : ::testing::Test {
    test::Harness h;
    eng::Ref<AudioManager> player;
    void SetUp() override {
        h.loadScene("Kitchen", [&](eng::Engine& e) { player = &soundtest::addPlayer(e); });
    }
    // Counts accumulate over the whole test, so callers take a baseline first and compare against
    // it.
    int records(const char* source, const char* action) { return h.engine().media().count(source, action); }
    // Each row holds a pointer to a member of the player, so one loop can visit every effect
    // source by name.
    eng::SoundSource& src(const soundtest::SourceRow& r) { return *((*player).*r.member); }
};

TEST(AudioManagerLife, FirstPlayerSurvivesTwoSceneLoadsWithItsSwitchesAndTrack) {
    test::Harness h;
    eng::Ref<AudioManager> first;
    eng::Ref<SettingsManager> panel;
    h.loadScene("Home", [&](eng::Engine& e) {
        first = &soundtest::addPlayer(e);
        panel = &soundtest::addPanel(e);
    });
    h.seconds(0.35f);  // the panel has found the player
    panel->SoundControl(1);
    panel->ChangeBGM(1);
    ASSERT_EQ(soundtest::spriteOf(panel->soundBtn), "SoundOff");

    for (const char* scene : {"Level2", "Level3"}) {
        SCOPED_TRACE(scene);
        // A Ref tests false once its object is gone, which lets the removal be checked without
        // touching a dead pointer.
        eng::Ref<AudioManager> copy;
        h.loadScene(scene, [&](eng::Engine& e) {
            copy = &soundtest::addPlayer(e);  // authored with track 0 and its own sources
            panel = &soundtest::addPanel(e);
        });
        h.frames(1);
        EXPECT_FALSE(copy) << "the later copy removes itself";
        ASSERT_TRUE(first);
        EXPECT_EQ(h.engine().countWithTag("Audio"), 1);
        EXPECT_EQ(first->curBGMId, 1);
        EXPECT_EQ(first->bgmSrc->playingClip(), h.engine().assets().findAudioClip("Theme1"));
        // The new scene brings a new panel, which needs this time to find the surviving player
        // before its sprites can show the kept switches.
        h.seconds(0.35f);
        EXPECT_EQ(panel->audioMngr, first);
        EXPECT_EQ(soundtest::spriteOf(panel->soundBtn), "SoundOff");
        EXPECT_EQ(soundtest::spriteOf(panel->bgmBtn), "MusicOn");
        EXPECT_TRUE(first->starSrc->mute);
        EXPECT_FALSE(first->bgmSrc->mute);
    }
}

TEST_F(PlayerFixture, ChangeBGMToTheCurrentTrackNeverRestartsIt) {
    player->bgmSrc->play();
    player->PauseBGM();
    const int plays = records("bgmSrc", "play");
    player->ChangeBGM(0);  // the authored id counts as current, even while paused
    EXPECT_EQ(records("bgmSrc", "play"), plays);
    EXPECT_TRUE(player->bgmSrc->isPaused());

    player->ChangeBGM(1);
    EXPECT_EQ(player->bgmSrc->playingClip(), h.engine().assets().findAudioClip("Theme1"));
    EXPECT_EQ(player->curBGMId, 1);
    player->ChangeBGM(1);
    // Of the three ChangeBGM calls only the first switch to 1 plays: 0 was already current, and so
    // was 1 the second time.
    EXPECT_EQ(records("bgmSrc", "play"), plays + 1);
}

TEST_F(PlayerFixture, ATrackOutsideTheListIsAnErrorThatChangesNothing) {
    // Tracks 0 and 1 exist, so 2 is the first id past the end.
    EXPECT_THROW(player->ChangeBGM(2), eng::ScriptError);
    EXPECT_EQ(player->curBGMId, 0);
    EXPECT_EQ(player->bgmSrc->clip, h.engine().assets().findAudioClip("Theme0"));
    EXPECT_THROW(player->PlayAtOnce(-1), eng::ScriptError);
}

TEST_F(PlayerFixture, VolumeReachesTenSourcesAndTheSwitchMutesAllFourteen) {
    player->BGMvolume = 0.5f;
    player->soundVolume = 0.25f;
    player->VolumeControl();
    EXPECT_EQ(player->bgmSrc->volume, 0.5f);
    // Rows without the volume flag must keep their authored volume; 0.25 and 0.5 are exact in
    // binary, so plain equality holds.
    for (const auto& r : effectSources())
        EXPECT_EQ(src(r).volume, r.volume ? 0.25f : soundtest::kAuthoredVolume) << r.name;

    // Passing 1 flips the switch and the result is its new state: false means off, hence muted.
    EXPECT_FALSE(player->SoundControl(1));
    for (const auto& r : effectSources()) EXPECT_TRUE(src(r).mute) << r.name;
    EXPECT_FALSE(player->bgmSrc->mute);

    EXPECT_FALSE(player->BGMControl(1));
    EXPECT_TRUE(player->bgmSrc->mute);
    EXPECT_FALSE(player->SoundControl(0)) << "0 reports the switch without flipping it";
    EXPECT_TRUE(player->SoundControl(1));
    for (const auto& r : effectSources()) EXPECT_FALSE(src(r).mute) << r.name;
    EXPECT_TRUE(player->bgmSrc->mute) << "the sound switch leaves the music alone";
}

TEST_F(PlayerFixture, StopSoundsStopsItsSixSourcesOneShotsIncluded) {
    player->bgmSrc->play();
    // Everything plays beforehand, so a silent source afterwards can only be the work of
    // StopSounds.
    for (const auto& r : effectSources()) src(r).play();
    player->PlayBtnClickSnd(0);
    player->PlayAtOnce(1);
    player->PlayAtOnce1(0);
    player->PlayParticle2Snd(1);
    EXPECT_TRUE(h.logContains("Btn Click"));

    player->StopSounds();
    EXPECT_TRUE(player->bgmSrc->isPlaying());
    for (const auto& r : effectSources()) {
        EXPECT_EQ(src(r).isPlaying(), !r.stops) << r.name;
        if (r.stops) {
            // One-shots are counted apart from the source's own clip, so both are checked.
            EXPECT_EQ(src(r).oneShotCount(), 0) << r.name;
        }
    }
}

}  // namespace
