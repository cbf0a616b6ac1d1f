#pragma once
// The settings panel of a scene, and the sound facade through which the scripts of the
// menus and activity scenes make every sound. The facade forwards to the persistent
// AudioManager once it has found it, 0.3 s after the panel starts; until then (and in a
// scene without a player) every facade request does nothing.
#include <vector>

#include "core/audio_manager.hpp"
#include "engine/assets.hpp"
#include "engine/handle.hpp"
#include "engine/script.hpp"
#include "engine/ui.hpp"

namespace game {

class SettingsManager : public eng::SceneScript {
    ENGINE_COMPONENT(SettingsManager)
public:
    eng::Ref<eng::Slider> BGMSlider;
    eng::Ref<eng::Slider> soundSlider;
    eng::Ref<eng::Toggle> VibrateToggle;
    eng::Ref<eng::Toggle> TutorialToggle;
    eng::Ref<eng::SceneObject> settingsBtn;  // with a Button; turns while the panel opens or closes
    eng::Ref<eng::SceneObject> btnsMask;     // shown while the panel is open
    eng::Ref<eng::SceneObject> btns;         // with an StateAnimator: "SettingsAnimIn", "SettingsAnimOut"
    eng::Ref<eng::SceneObject> bgmBtn;       // with an UiImage
    eng::Ref<eng::SceneObject> soundBtn;     // with an UiImage
    std::vector<const eng::Sprite*> btnSprs;  // music on, music off, sound on, sound off
    eng::Ref<AudioManager> audioMngr;        // found at run time, unless the scene sets it

    // The current scene's panel; a panel of an earlier scene reads as null.
    static inline eng::Ref<SettingsManager> Instance;

    void OnCreated() override;
    void OnStart() override;
    void OnFrame() override;

    // ---- Sound facade: each does nothing until the player is found
    void BtnClickSnd();
    void SettingBtnClickSnd();
    void DropSnd();
    void RevealSnd();
    void LevelFinishSnd();
    void PlayParticleSnd(int n);
    void PlayAtOnce(int n);
    void PlayAtOnce1(int n);
    void StopSounds();
    void StarSnd();
    void BurstSnd();
    void JumpSnd();
    void SlideSnd();
    void FireSnd();
    void StopFire();
    void PlayBGM();
    void PauseBGM();
    void ChangeBGM(int n);

    // ---- Panel
    void SettingsControl();  // opens or closes; the button takes no taps for 0.8 s
    void EnableSettingsBtn();
    void HideMask();
    void ClosePopup();
    void BGMControl(int n);    // 1 toggles with a click, 0 refreshes the button's image
    void SoundControl(int n);
    void VolumeControl();      // shows the stored settings and applies the volumes
    void BGMVolumeControl();
    void SoundVolumeControl();
    void vibrateToggleControl();
    void TutorialToggleControl();
    void GetAudioManager();
    void GotoHome(int n);
    void GotoMenu(int n);
    void GotoRestart();

    static void describe(eng::Describe<SettingsManager>& d);

private:
    // The player when it is set and not being destroyed, else null.
    AudioManager* player() const;
    void play(eng::Ref<eng::SoundSource> AudioManager::*source);
    void switchButton(int n, bool (AudioManager::*control)(int), const eng::Ref<eng::SceneObject>& button,
                      int onSprite);

    float rotSpeed = 0.0f;  // degrees per frame
    bool isSettingsOpen = false;
    bool isRotating = false;
};

}  // namespace game
