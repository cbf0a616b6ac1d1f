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
    eng::Ref<eng::SoundSource> bgmSrc;
    eng::Ref<eng::SoundSource> btnClickSrc;  // also carries the numbered click one-shots
    eng::Ref<eng::SoundSource> settingClickSrc;
    eng::Ref<eng::SoundSource> revealSrc;
    eng::Ref<eng::SoundSource> dropSrc;
    eng::Ref<eng::SoundSource> fireSrc;
    eng::Ref<eng::SoundSource> levelFinishSrc;
    eng::Ref<eng::SoundSource> particleSrc1;
    eng::Ref<eng::SoundSource> particleSrc2;
    eng::Ref<eng::SoundSource> specialSrc1;
    eng::Ref<eng::SoundSource> specialSrc2;
    eng::Ref<eng::SoundSource> starSrc;
    eng::Ref<eng::SoundSource> burstSrc;
    eng::Ref<eng::SoundSource> jumpSrc;
    eng::Ref<eng::SoundSource> slideSrc;
    std::vector<const eng::SoundClip*> BGMClips;       // by music id
    std::vector<const eng::SoundClip*> clips;          // one-shots by number
    std::vector<const eng::SoundClip*> particleClips;  // particle sounds by number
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
