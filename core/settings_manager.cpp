/*
 * Drives a settings panel's animation, switches and stored preferences, and passes sound requests
 * on to the AudioManager. Calls to the player go through player(), which yields null while there
 * is none, so a request made then is dropped, not queued. The delayed GetAudioManager call fills
 * in the player and then brings the music and sound buttons into line with it. Slider and toggle
 * handlers write the preferences that VolumeControl later reads back. Opening or closing locks the
 * button and spins it until a delayed EnableSettingsBtn ends both.
 */
#include "core/settings_manager.hpp"

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/engine.hpp"
#include "engine/error.hpp"
#include "engine/media.hpp"
#include "engine/prefs.hpp"

namespace game {

namespace {

// The component the panel's authored objects must carry.
template <class T>
T& require(const eng::Ref<eng::SceneObject>& o, const char* what) {
    // Returning a reference lets callers chain straight onto the component. A missing one throws
    // an error that names the scene object, so the badly set up object can be found.
    if (T* c = o->get<T>()) return *c;
    throw eng::ScriptError("\"" + o->name + "\" has no " + what);
}

void setSprite(const eng::Ref<eng::SceneObject>& button, const eng::Sprite* sprite) {
    require<eng::UiImage>(button, "UiImage").sprite = sprite;
}

}  // namespace

// The names are the link between scene data and members. The three names this file passes to
// callLater, GetAudioManager, HideMask and EnableSettingsBtn, are in this table, so renaming one
// means changing both places.
void SettingsManager::describe(eng::Describe<SettingsManager>& d) {
    d.field("BGMSlider", &SettingsManager::BGMSlider)
        .field("soundSlider", &SettingsManager::soundSlider)
        .field("VibrateToggle", &SettingsManager::VibrateToggle)
        .field("TutorialToggle", &SettingsManager::TutorialToggle)
        .field("settingsBtn", &SettingsManager::settingsBtn)
        .field("btnsMask", &SettingsManager::btnsMask)
        .field("btns", &SettingsManager::btns)
        .field("bgmBtn", &SettingsManager::bgmBtn)
        .field("soundBtn", &SettingsManager::soundBtn)
        .field("btnSprs", &SettingsManager::btnSprs)
        .field("audioMngr", &SettingsManager::audioMngr)
        .method("BtnClickSnd", &SettingsManager::BtnClickSnd)
        .method("SettingBtnClickSnd", &SettingsManager::SettingBtnClickSnd)
        .method("DropSnd", &SettingsManager::DropSnd)
        .method("RevealSnd", &SettingsManager::RevealSnd)
        .method("LevelFinishSnd", &SettingsManager::LevelFinishSnd)
        .method("PlayParticleSnd", &SettingsManager::PlayParticleSnd)
        .method("PlayAtOnce", &SettingsManager::PlayAtOnce)
        .method("PlayAtOnce1", &SettingsManager::PlayAtOnce1)
        .method("StopSounds", &SettingsManager::StopSounds)
        .method("StarSnd", &SettingsManager::StarSnd)
        .method("BurstSnd", &SettingsManager::BurstSnd)
        .method("JumpSnd", &SettingsManager::JumpSnd)
        .method("SlideSnd", &SettingsManager::SlideSnd)
        .method("FireSnd", &SettingsManager::FireSnd)
        .method("StopFire", &SettingsManager::StopFire)
        .method("PlayBGM", &SettingsManager::PlayBGM)
        .method("PauseBGM", &SettingsManager::PauseBGM)
        .method("ChangeBGM", &SettingsManager::ChangeBGM)
        .method("SettingsControl", &SettingsManager::SettingsControl)
        .method("EnableSettingsBtn", &SettingsManager::EnableSettingsBtn)
        .method("HideMask", &SettingsManager::HideMask)
        .method("ClosePopup", &SettingsManager::ClosePopup)
        .method("BGMControl", &SettingsManager::BGMControl)
        .method("SoundControl", &SettingsManager::SoundControl)
        .method("VolumeControl", &SettingsManager::VolumeControl)
        .method("BGMVolumeControl", &SettingsManager::BGMVolumeControl)
        .method("SoundVolumeControl", &SettingsManager::SoundVolumeControl)
        .method("vibrateToggleControl", &SettingsManager::vibrateToggleControl)
        .method("TutorialToggleControl", &SettingsManager::TutorialToggleControl)
        .method("GetAudioManager", &SettingsManager::GetAudioManager)
        .method("GotoHome", &SettingsManager::GotoHome)
        .method("GotoMenu", &SettingsManager::GotoMenu)
        .method("GotoRestart", &SettingsManager::GotoRestart);
}

// ---- Lifecycle ------------------------------------------------------------------------------

void SettingsManager::OnCreated() { Instance = this; }

void SettingsManager::OnStart() {
    Instance = this;
    // Matches isSettingsOpen starting as false: the panel begins closed, and the first
    // SettingsControl call takes the opening branch and shows the mask again.
    if (btnsMask) btnsMask->setActive(false);
    // The buttons keep the images the scene gave them until this lookup runs, because switchButton
    // does nothing without a player.
    callLater("GetAudioManager", 0.3f);
}

void SettingsManager::OnFrame() {
    if (!isRotating) return;
    // A fixed turn per frame, not per second.
    settingsBtn->setLocalRotation(settingsBtn->localRotation() *
                                  glm::angleAxis(glm::radians(rotSpeed), glm::vec3(0.0f, 0.0f, 1.0f)));
}

// A player that is going away (a later scene's copy removing itself) counts as gone.
AudioManager* SettingsManager::player() const {
    // Callers take the pointer afresh for each request instead of keeping it, since the player can
    // start being destroyed between two calls.
    AudioManager* p = audioMngr.get();
    return p && !p->isDestroying() ? p : nullptr;
}

// Plays the clip the source holds; a sound still running on it starts over.
void SettingsManager::play(eng::Ref<eng::SoundSource> AudioManager::*source) {
    // The argument is a pointer to member, so one null check serves all the single-source sounds:
    // play(&AudioManager::dropSrc) picks dropSrc from whichever player is current.
    if (AudioManager* p = player()) (p->*source)->play();
}

void SettingsManager::GetAudioManager() {
    // With no tagged object the method leaves early and a player set by the scene stays in place.
    // A tagged object without an AudioManager leaves none, and the two refreshes below then return
    // at once.
    eng::SceneObject* found = eng::findWithTag("Audio");
    if (!found) return;
    audioMngr = found->get<AudioManager>();
    // Passing 0 refreshes without a click or a toggle. It has to follow the assignment above, as
    // the on or off state is asked of the player.
    BGMControl(0);
    SoundControl(0);
}

// ---- Sound facade -----------------------------------------------------------------------------

void SettingsManager::BtnClickSnd() { play(&AudioManager::btnClickSrc); }
void SettingsManager::SettingBtnClickSnd() { play(&AudioManager::settingClickSrc); }
void SettingsManager::DropSnd() { play(&AudioManager::dropSrc); }
void SettingsManager::RevealSnd() { play(&AudioManager::revealSrc); }
void SettingsManager::LevelFinishSnd() { play(&AudioManager::levelFinishSrc); }
void SettingsManager::StarSnd() { play(&AudioManager::starSrc); }
void SettingsManager::BurstSnd() { play(&AudioManager::burstSrc); }
void SettingsManager::JumpSnd() { play(&AudioManager::jumpSrc); }
void SettingsManager::SlideSnd() { play(&AudioManager::slideSrc); }
void SettingsManager::FireSnd() { play(&AudioManager::fireSrc); }

void SettingsManager::PlayParticleSnd(int n) {
    if (AudioManager* p = player()) p->PlayParticle1Snd(n);
}
void SettingsManager::PlayAtOnce(int n) {
    if (AudioManager* p = player()) p->PlayAtOnce(n);
}
void SettingsManager::PlayAtOnce1(int n) {
    if (AudioManager* p = player()) p->PlayAtOnce1(n);
}
void SettingsManager::StopSounds() {
    if (AudioManager* p = player()) p->StopSounds();
}
void SettingsManager::StopFire() {
    // Stops the source that FireSnd starts and leaves the others running, unlike StopSounds, which
    // hands the request to the player as a whole.
    if (AudioManager* p = player()) p->fireSrc->stop();
}
void SettingsManager::PlayBGM() {
    if (AudioManager* p = player()) p->PlayBGM();
}
void SettingsManager::PauseBGM() {
    if (AudioManager* p = player()) p->PauseBGM();
}
void SettingsManager::ChangeBGM(int n) {
    if (AudioManager* p = player()) p->ChangeBGM(n);
}

// ---- Panel ----------------------------------------------------------------------------------

void SettingsManager::SettingsControl() {
    // Comes first so that a missing Button throws before the rotation or the open flag has
    // changed. While disabled, the button cannot start a second transition on top of this one.
    require<eng::Button>(settingsBtn, "Button").setEnabled(false);
    isRotating = true;
    if (isSettingsOpen) {
        require<eng::StateAnimator>(btns, "StateAnimator").play("SettingsAnimOut");
        // The mask outlasts the start of the closing animation and goes after the same 0.8 s that
        // the button stays locked.
        callLater("HideMask", 0.8f);
        rotSpeed = 5.0f;
    } else {
        // Shown before the animation starts, so the mask is already up while the buttons move in.
        btnsMask->setActive(true);
        require<eng::StateAnimator>(btns, "StateAnimator").play("SettingsAnimIn");
        // The sign sets the direction, opposite to closing. At 60 frames per second, 0.8 s is
        // about 48 frames, so -5 degrees a frame turns the button by about -240 degrees; a lower
        // frame rate turns it less.
        rotSpeed = -5.0f;
    }
    // Flips at once, not when the animation ends, so from here on the flag tells where the panel
    // is heading. Starting from false, the first call opens and leaves true, and the second closes
    // and leaves false.
    isSettingsOpen = !isSettingsOpen;
    callLater("EnableSettingsBtn", 0.8f);
    SettingBtnClickSnd();
}

// Ends what SettingsControl began. The button keeps the angle it has reached, since the rotation
// is stopped and not reset.
void SettingsManager::EnableSettingsBtn() {
    require<eng::Button>(settingsBtn, "Button").setEnabled(true);
    isRotating = false;
}

void SettingsManager::HideMask() { btnsMask->setActive(false); }

void SettingsManager::ClosePopup() {}

// The last argument is the index of the on image in btnSprs: music uses 0 and 1, sound uses 2 and
// 3.
void SettingsManager::BGMControl(int n) { switchButton(n, &AudioManager::BGMControl, bgmBtn, 0); }

void SettingsManager::SoundControl(int n) { switchButton(n, &AudioManager::SoundControl, soundBtn, 2); }

// 1 toggles with a click, played before the switch can mute it; 0 only brings the button's
// image into line with the player's switch. `onSprite` is the on image, the next one the off.
void SettingsManager::switchButton(int n, bool (AudioManager::*control)(int),
                                   const eng::Ref<eng::SceneObject>& button, int onSprite) {
    AudioManager* p = player();
    if (!p) return;
    if (n == 1) BtnClickSnd();
    // The control's answer is the state after the request. For sound, onSprite is 2, so a result
    // of off selects image 3 and a result of on selects image 2.
    const bool on = (p->*control)(n);
    setSprite(button, eng::at(btnSprs, on ? onSprite : onSprite + 1));
}

void SettingsManager::VolumeControl() {
    eng::PrefsStore& prefs = eng::prefs();
    // Widgets are optional here, so a panel without some of them still loads the rest. A volume
    // never stored reads as 1.0, and a toggle never stored reads as on.
    if (BGMSlider) BGMSlider->setValue(prefs.GetFloat("BGMVolume", 1.0f));
    if (soundSlider) soundSlider->setValue(prefs.GetFloat("SoundVolume", 1.0f));
    // Just the stored value 1 counts as on; 0 or another number shows the toggle as off.
    if (VibrateToggle) VibrateToggle->setIsOn(prefs.GetInt("Vibrate", 1) == 1);
    if (TutorialToggle) TutorialToggle->setIsOn(prefs.GetInt("MiniTutor", 1) == 1);
    if (AudioManager* p = player()) {
        // Read from the preferences and not from the sliders, so the volumes reach the player even
        // in a scene that has no sliders. Both fields are set before the player is told to apply
        // them.
        p->BGMvolume = prefs.GetFloat("BGMVolume", 1.0f);
        p->soundVolume = prefs.GetFloat("SoundVolume", 1.0f);
        p->VolumeControl();
    }
}

void SettingsManager::BGMVolumeControl() {
    const float v = BGMSlider->value();
    // Stored before the player is looked up, so a change made while there is no player is kept and
    // applied by a later VolumeControl. BGMSlider must be set, as its value is the input.
    eng::prefs().SetFloat("BGMVolume", v);
    if (AudioManager* p = player()) {
        p->BGMvolume = v;
        p->BGMVolumeControl();
    }
}

// Follows the same path as BGMVolumeControl with its own key and field, so moving one slider
// leaves the other volume alone.
void SettingsManager::SoundVolumeControl() {
    const float v = soundSlider->value();
    eng::prefs().SetFloat("SoundVolume", v);
    if (AudioManager* p = player()) {
        p->soundVolume = v;
        p->SoundVolumeControl();
    }
}

// Stores 1 or 0, the form VolumeControl compares with 1 when it restores the toggle.
void SettingsManager::vibrateToggleControl() { eng::prefs().SetInt("Vibrate", VibrateToggle->isOn() ? 1 : 0); }

void SettingsManager::TutorialToggleControl() { eng::prefs().SetInt("MiniTutor", TutorialToggle->isOn() ? 1 : 0); }

// The loads stop no sound and leave the time scale alone: the music plays on across them.
void SettingsManager::GotoHome(int) { eng::loadScene("Home"); }

// The argument is ignored, as in GotoHome, so each value loads the same scene.
void SettingsManager::GotoMenu(int) { eng::loadScene("Shop"); }

// Loads the active scene again by its own name, so the one handler serves whichever scene the
// panel is in.
void SettingsManager::GotoRestart() { eng::loadScene(eng::activeSceneName()); }

}  // namespace game
