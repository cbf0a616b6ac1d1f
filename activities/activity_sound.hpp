#pragma once
// The one way the activity steps make a sound. It plays through the scene's settings panel
// (SettingsManager::Instance) and skips, with one log line, a sound that cannot play: no panel
// in the scene, no audio player found yet (the first 0.3 s of a scene), a clip number the
// player does not hold, or a source the player lacks. A sound never stops a step.
#include "core/settings_manager.hpp"

namespace game::sound {

// An effect of the facade that takes no number, named for the log: effect("DropSnd", &SettingsManager::DropSnd).
void effect(const char* name, void (SettingsManager::*play)());
// One-shot n of the player's `clips` (SettingsManager::PlayAtOnce).
void oneShot(int n);
// Particle sound n of the player's `particleClips` (SettingsManager::PlayParticleSnd).
void particle(int n);
// Stops the effects; with nothing to stop there is nothing to report.
void stopAll();

inline void click() { effect("BtnClickSnd", &SettingsManager::BtnClickSnd); }
inline void drop() { effect("DropSnd", &SettingsManager::DropSnd); }
inline void levelFinished() { effect("LevelFinishSnd", &SettingsManager::LevelFinishSnd); }

}  // namespace game::sound
