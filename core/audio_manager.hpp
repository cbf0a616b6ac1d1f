#pragma once
// The persistent audio player of the activity scenes: the music source, fourteen effect
// sources and their clips. It survives scene loads and keeps the music and sound switches,
// the current music id and the volumes for as long as the game runs. Scripts reach it only
// through SettingsManager, which finds it by the tag "Audio".
#include <vector>

#include "engine/assets.hpp"
#include "engine/handle.hpp"
#include "engine/media.hpp"
#include "engine/script.hpp"

namespace game {

class AudioManager : public eng::SceneScript {
    ENGINE_COMPONENT(AudioManager)
public:
    eng::Ref<eng::AudioSource> bgmSrc;
    eng::Ref<eng::AudioSource> btnClickSrc;  // also carries the numbered click one-shots
    eng::Ref<eng::AudioSource> settingClickSrc;
    eng::Ref<eng::AudioSource> revealSrc;
    eng::Ref<eng::AudioSource> dropSrc;
    eng::Ref<eng::AudioSource> fireSrc;
    eng::Ref<eng::AudioSource> levelFinishSrc;
    eng::Ref<eng::AudioSource> particleSrc1;
    eng::Ref<eng::AudioSource> particleSrc2;
    eng::Ref<eng::AudioSource> specialSrc1;
    eng::Ref<eng::AudioSource> specialSrc2;
    eng::Ref<eng::AudioSource> starSrc;
    eng::Ref<eng::AudioSource> burstSrc;
    eng::Ref<eng::AudioSource> jumpSrc;
    eng::Ref<eng::AudioSource> slideSrc;
    std::vector<const eng::AudioClip*> BGMClips;       // by music id
    std::vector<const eng::AudioClip*> clips;          // one-shots by number
    std::vector<const eng::AudioClip*> particleClips;  // particle sounds by number
    int curBGMId = 0;  // the track on bgmSrc; the authored value counts as current at start
    float BGMvolume = 1.0f;
    float soundVolume = 1.0f;

    void OnCreated() override;
    void OnStart() override;

    // bgmSrc volume := BGMvolume.
    void BGMVolumeControl();
    // soundVolume on the ten effect sources it reaches (not star, burst, jump, slide).
    void SoundVolumeControl();
    void VolumeControl();
    // Switches to track n unless n is already current (also while paused).
    void ChangeBGM(int n);
    void PauseBGM();
    void PlayBGM();
    void PlayBtnClickSnd(int n);
    void PlayAtOnce(int n);   // one-shot of clips[n] on specialSrc1
    void PlayAtOnce1(int n);  // one-shot of clips[n] on specialSrc2
    void PlayParticle1Snd(int n);
    void PlayParticle2Snd(int n);
    // Stops the click, level-finished, particle and special sources, one-shots included.
    void StopSounds();
    // A non-zero n flips the switch; the switch is applied to the sources in any case.
    // Returns the switch (true = audible).
    bool BGMControl(int n);
    bool SoundControl(int n);

    static void describe(eng::Describe<AudioManager>& d);

private:
    bool isBGMPlaying = true;
    bool isSoundPlaying = true;
};

// Registers the sound, settings, sound bank and tutorial hand scripts by name.
void registerSoundScripts();

}  // namespace game
