#pragma once
// Scene pieces for the sound tests: a persistent player with one child object per source
// (named after its field, so the media recorder reads "dropSrc play"), and a settings panel.
#include <string>
#include <vector>

#include "core/audio_manager.hpp"
#include "core/settings_manager.hpp"
#include "engine/engine.hpp"
#include "engine/media.hpp"
#include "engine/ui.hpp"

namespace soundtest {

using Source = eng::Ref<eng::SoundSource> game::AudioManager::*;

// Every effect source and the three controls that reach it (or not).
struct SourceRow {
    const char* name;
    Source member;
    bool volume;  // the sound volume applies
    bool stops;   // StopSounds stops it
};
inline const std::vector<SourceRow>& effectSources() {
    using A = game::AudioManager;
    static const std::vector<SourceRow> rows = {
        {"btnClickSrc", &A::btnClickSrc, true, true},
        {"settingClickSrc", &A::settingClickSrc, true, false},
        {"revealSrc", &A::revealSrc, true, false},
        {"dropSrc", &A::dropSrc, true, false},
        {"fireSrc", &A::fireSrc, true, false},
        {"levelFinishSrc", &A::levelFinishSrc, true, true},
        {"particleSrc1", &A::particleSrc1, true, true},
        {"particleSrc2", &A::particleSrc2, true, true},
        {"specialSrc1", &A::specialSrc1, true, true},
        {"specialSrc2", &A::specialSrc2, true, true},
        {"starSrc", &A::starSrc, false, false},
        {"burstSrc", &A::burstSrc, false, false},
        {"jumpSrc", &A::jumpSrc, false, false},
        {"slideSrc", &A::slideSrc, false, false},
    };
    return rows;
}

constexpr float kAuthoredVolume = 0.8f;

inline const eng::SoundClip* clip(eng::Engine& e, const std::string& name, bool loop) {
    eng::SoundClip& c = e.assets().audioClip(name);
    c.length = 2.0f;
    c.loop = loop;
    return &c;
}

// A player tagged "Audio": every source holds a looping clip at the authored volume; two
// music tracks "Theme0" (on bgmSrc) and "Theme1", one-shots "Shot0".."Shot1" and particle
// clips "Spark0".."Spark1" (two seconds each).
inline game::AudioManager& addPlayer(eng::Engine& e, const std::string& name = "Audio") {
    eng::SceneObject& o = e.createObject(name);
    o.tag = "Audio";
    auto& p = o.add<game::AudioManager>();
    auto source = [&](const char* field) {
        auto& s = e.createObject(field, &o).add<eng::SoundSource>();
        s.clip = clip(e, std::string(field) + "-clip", true);
        s.volume = kAuthoredVolume;
        return eng::Ref<eng::SoundSource>(&s);
    };
    p.bgmSrc = source("bgmSrc");
    for (const SourceRow& r : effectSources()) p.*r.member = source(r.name);
    p.BGMClips = {clip(e, "Theme0", true), clip(e, "Theme1", true)};
    p.bgmSrc->clip = p.BGMClips[0];
    p.clips = {clip(e, "Shot0", false), clip(e, "Shot1", false)};
    p.particleClips = {clip(e, "Spark0", false), clip(e, "Spark1", false)};
    return p;
}

// The panel's sprites, in btnSprs order.
inline const char* const kSprites[] = {"MusicOn", "MusicOff", "SoundOn", "SoundOff"};

// A slider or toggle under the panel whose changes call `handler` on it.
template <class Control>
eng::Ref<Control> boundControl(eng::Engine& e, eng::SceneObject& panel, const char* name, const char* handler) {
    auto& c = e.createObject(name, &panel).add<Control>();
    c.onValueChanged.addBinding(&panel, handler);
    return &c;
}

// A panel named "SettingPanel" with its buttons, mask, animated button row, sliders and toggles.
// The sliders and toggles are bound to their handlers as the scenes bind them.
inline game::SettingsManager& addPanel(eng::Engine& e) {
    eng::SceneObject& o = e.createObject("SettingPanel");
    auto& s = o.add<game::SettingsManager>();
    auto child = [&](const char* n) { return eng::Ref<eng::SceneObject>(&e.createObject(n, &o)); };
    s.settingsBtn = child("settingsBtn");
    s.settingsBtn->add<eng::UiFrame>();
    s.settingsBtn->add<eng::UiImage>();
    s.settingsBtn->add<eng::Button>().onClick.addBinding(&o, "SettingsControl");
    s.btnsMask = child("btnsMask");
    s.btns = child("btns");
    s.btns->add<eng::StateAnimator>().states = {&e.assets().animationClip("SettingsAnimIn"),
                                           &e.assets().animationClip("SettingsAnimOut")};
    s.bgmBtn = child("bgmBtn");
    s.bgmBtn->add<eng::UiImage>();
    s.soundBtn = child("soundBtn");
    s.soundBtn->add<eng::UiImage>();
    for (const char* n : kSprites) s.btnSprs.push_back(&e.assets().sprite(n));
    s.BGMSlider = boundControl<eng::Slider>(e, o, "BGMSlider", "BGMVolumeControl");
    s.soundSlider = boundControl<eng::Slider>(e, o, "soundSlider", "SoundVolumeControl");
    s.VibrateToggle = boundControl<eng::Toggle>(e, o, "VibrateToggle", "vibrateToggleControl");
    s.TutorialToggle = boundControl<eng::Toggle>(e, o, "TutorialToggle", "TutorialToggleControl");
    return s;
}

// The sprite a button's image shows, by name ("" when none).
inline std::string spriteOf(const eng::Ref<eng::SceneObject>& button) {
    const eng::Sprite* s = button->get<eng::UiImage>()->sprite;
    return s ? s->name : "";
}

}  // namespace soundtest
