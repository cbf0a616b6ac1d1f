#include "activities/activity_sound.hpp"

#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/error.hpp"

namespace game::sound {

namespace {

void skip(const std::string& what, const std::string& why) { eng::log("Sound " + what + " skipped: " + why); }

// The scene's panel and the player it has found, or null after saying why not.
SettingsManager* panelWithPlayer(const std::string& what) {
    SettingsManager* panel = SettingsManager::Instance.get();
    if (!panel) {
        skip(what, "no settings panel in the scene");
        return nullptr;
    }
    const AudioManager* player = panel->audioMngr.get();
    if (!player || player->isDestroying()) {
        skip(what, "no audio player found yet");
        return nullptr;
    }
    return panel;
}

// Runs one request of the facade; a source the player lacks ends the sound, not the caller.
template <class F>
void guarded(const std::string& what, F&& request) {
    try {
        request();
    } catch (const eng::ScriptError& e) {
        skip(what, e.what());
    }
}

// A numbered sound from one of the player's clip lists.
void numbered(const std::string& what, int n, std::vector<const eng::SoundClip*> AudioManager::*list,
              void (SettingsManager::*play)(int)) {
    SettingsManager* panel = panelWithPlayer(what);
    if (!panel) return;
    const auto& clips = panel->audioMngr.get()->*list;
    if (n < 0 || n >= static_cast<int>(clips.size()) || !clips[static_cast<std::size_t>(n)]) {
        skip(what, "the audio player has no clip " + std::to_string(n));
        return;
    }
    guarded(what, [&] { (panel->*play)(n); });
}

}  // namespace

void effect(const char* name, void (SettingsManager::*play)()) {
    if (SettingsManager* panel = panelWithPlayer(name)) guarded(name, [&] { (panel->*play)(); });
}

void oneShot(int n) {
    numbered("PlayAtOnce(" + std::to_string(n) + ")", n, &AudioManager::clips, &SettingsManager::PlayAtOnce);
}

void particle(int n) {
    numbered("PlayParticleSnd(" + std::to_string(n) + ")", n, &AudioManager::particleClips,
             &SettingsManager::PlayParticleSnd);
}

void stopAll() {
    SettingsManager* panel = SettingsManager::Instance.get();
    if (!panel || !panel->audioMngr) return;
    guarded("StopSounds", [&] { panel->StopSounds(); });
}

}  // namespace game::sound
