/*
 * Plays the game's music and sound effects through a set of audio sources and keeps the on/off
 * switches for both. Music has one source and a current track number, while effects are spread
 * over separate sources so that one kind can be changed or stopped without touching another.
 * Volume, mute and playback are handled apart: volume fields reach the sources only when a control
 * method copies them, and the switches act through mute alone. One instance survives scene loads,
 * which is what carries this state from scene to scene.
 */
#include "core/audio_manager.hpp"

#include "core/hand.hpp"
#include "core/settings_manager.hpp"
#include "core/sound_manager23.hpp"
#include "engine/engine.hpp"
#include "engine/error.hpp"

namespace game {

// Ties text names to the members. The switches isBGMPlaying and isSoundPlaying are not listed;
// OnStart gives them their values.
void AudioManager::describe(eng::Describe<AudioManager>& d) {
    d.field("bgmSrc", &AudioManager::bgmSrc)
        .field("btnClickSrc", &AudioManager::btnClickSrc)
        .field("settingClickSrc", &AudioManager::settingClickSrc)
        .field("revealSrc", &AudioManager::revealSrc)
        .field("dropSrc", &AudioManager::dropSrc)
        .field("fireSrc", &AudioManager::fireSrc)
        .field("levelFinishSrc", &AudioManager::levelFinishSrc)
        .field("particleSrc1", &AudioManager::particleSrc1)
        .field("particleSrc2", &AudioManager::particleSrc2)
        .field("specialSrc1", &AudioManager::specialSrc1)
        .field("specialSrc2", &AudioManager::specialSrc2)
        .field("starSrc", &AudioManager::starSrc)
        .field("burstSrc", &AudioManager::burstSrc)
        .field("jumpSrc", &AudioManager::jumpSrc)
        .field("slideSrc", &AudioManager::slideSrc)
        .field("BGMClips", &AudioManager::BGMClips)
        .field("clips", &AudioManager::clips)
        .field("particleClips", &AudioManager::particleClips)
        .field("curBGMId", &AudioManager::curBGMId)
        .field("BGMvolume", &AudioManager::BGMvolume)
        .field("soundVolume", &AudioManager::soundVolume)
        .method("BGMVolumeControl", &AudioManager::BGMVolumeControl)
        .method("SoundVolumeControl", &AudioManager::SoundVolumeControl)
        .method("VolumeControl", &AudioManager::VolumeControl)
        .method("ChangeBGM", &AudioManager::ChangeBGM)
        .method("PauseBGM", &AudioManager::PauseBGM)
        .method("PlayBGM", &AudioManager::PlayBGM)
        .method("PlayBtnClickSnd", &AudioManager::PlayBtnClickSnd)
        .method("PlayAtOnce", &AudioManager::PlayAtOnce)
        .method("PlayAtOnce1", &AudioManager::PlayAtOnce1)
        .method("PlayParticle1Snd", &AudioManager::PlayParticle1Snd)
        .method("PlayParticle2Snd", &AudioManager::PlayParticle2Snd)
        .method("StopSounds", &AudioManager::StopSounds)
        .method("BGMControl", &AudioManager::BGMControl)
        .method("SoundControl", &AudioManager::SoundControl);
}

// The first player lives for the whole game; the copy a later scene brings removes itself
// before it does anything, so the switches and the current track carry over. The copies are
// counted before anything is marked: only the survivor is kept across loads, so a copy that
// goes never takes the objects around it along.
void AudioManager::OnCreated() {
    // The count takes in the arriving object itself: the first player sees 1 and stays, a later
    // copy sees 2 and goes.
    if (eng::countWithTag("Audio") >= 2) {
        eng::destroy(object());
        return;
    }
    eng::keepAcrossLoads(object());
}

// The switches are never stored: every launch starts with music and sound on.
void AudioManager::OnStart() {
    // Only the flags are set here; the sources' mute follows at the next BGMControl or
    // SoundControl call.
    isBGMPlaying = true;
    isSoundPlaying = true;
}

// Changing BGMvolume alone is not heard until this copies it to the source.
void AudioManager::BGMVolumeControl() { bgmSrc->volume = BGMvolume; }

void AudioManager::SoundVolumeControl() {
    // The star, burst, jump and slide sources keep their authored volume.
    for (auto* src : {&btnClickSrc, &settingClickSrc, &dropSrc, &revealSrc, &fireSrc, &levelFinishSrc,
                      &particleSrc1, &particleSrc2, &specialSrc1, &specialSrc2})
        (*src)->volume = soundVolume;
}

void AudioManager::VolumeControl() {
    BGMVolumeControl();
    SoundVolumeControl();
}

void AudioManager::ChangeBGM(int n) {
    // Asking for the current track leaves it running from where it is instead of restarting it; it
    // doesn't resume a paused one either.
    if (n == curBGMId) return;
    bgmSrc->clip = eng::at(BGMClips, n);
    bgmSrc->play();
    // Recorded last, once the new clip is playing, because the check above relies on it.
    curBGMId = n;
}

void AudioManager::PauseBGM() { bgmSrc->pause(); }

void AudioManager::PlayBGM() { bgmSrc->play(); }

void AudioManager::PlayBtnClickSnd(int n) {
    eng::log("Btn Click");
    // The clip is handed over for this one play, so the source's own clip field is not reassigned,
    // unlike in the particle methods.
    btnClickSrc->playOnce(eng::at(clips, n));
}

void AudioManager::PlayAtOnce(int n) { specialSrc1->playOnce(eng::at(clips, n)); }

// Draws on the same clips list as PlayAtOnce but through the second special source, so the two can
// be controlled separately.
void AudioManager::PlayAtOnce1(int n) { specialSrc2->playOnce(eng::at(clips, n)); }

void AudioManager::PlayParticle1Snd(int n) {
    // Indexes particleClips, not clips, so the same number means a different sound here. The
    // chosen clip stays on the source afterwards.
    particleSrc1->clip = eng::at(particleClips, n);
    particleSrc1->play();
}

void AudioManager::PlayParticle2Snd(int n) {
    particleSrc2->clip = eng::at(particleClips, n);
    particleSrc2->play();
}

void AudioManager::StopSounds() {
    // Stops six of the effect sources. Music, setting clicks, reveal, drop, fire, star, burst,
    // jump and slide play on.
    for (auto* src : {&btnClickSrc, &levelFinishSrc, &particleSrc1, &particleSrc2, &specialSrc1, &specialSrc2})
        (*src)->stop();
}

bool AudioManager::BGMControl(int n) {
    // Zero applies and returns the current state without changing it; any other number flips it
    // first. From on, a call with 1 mutes the music and returns false, and a following call with 0
    // mutes it again and still returns false.
    if (n != 0) isBGMPlaying = !isBGMPlaying;
    bgmSrc->mute = !isBGMPlaying;
    return isBGMPlaying;
}

bool AudioManager::SoundControl(int n) {
    if (n != 0) isSoundPlaying = !isSoundPlaying;
    // Unlike the volume, mute reaches all fourteen effect sources, including star, burst, jump and
    // slide. A new effect source has to be added here or the switch won't silence it.
    for (auto* src : {&btnClickSrc, &settingClickSrc, &revealSrc, &dropSrc, &fireSrc, &levelFinishSrc,
                      &particleSrc1, &particleSrc2, &specialSrc1, &specialSrc2, &starSrc, &burstSrc, &jumpSrc,
                      &slideSrc})
        (*src)->mute = !isSoundPlaying;
    // The result is the state after the call, true meaning sound is on, so a caller can show it
    // directly.
    return isSoundPlaying;
}

// Hand is registered here too, next to the three sound components.
void registerSoundScripts() {
    eng::registerComponent<AudioManager>();
    eng::registerComponent<SettingsManager>();
    eng::registerComponent<SoundManager23>();
    eng::registerComponent<Hand>();
}

}  // namespace game
