#pragma once
// Small pieces shared by the menu screens and panels: reading a progress string into flags,
// showing a level's lock, and opening a link whose address is configuration.
#include <string>
#include <vector>

#include "engine/engine.hpp"

namespace game {

// One flag per character of `str` (ExtensionMethods::CheckLevels): true where it is not '0'.
void readProgress(const std::string& str, std::vector<bool>& flags);

// An open level shows no lock and its button takes pointer input; a locked one the reverse.
void applyLock(eng::SceneObject& lock, eng::SceneObject& button, bool open);

// Opens the address configured under `key` in the platform's browser. Without one nothing
// opens and one line naming the key is logged.
void openConfiguredLink(eng::Engine& engine, const char* key);
// The line logged when a link's configured value is missing (the key only, never a value).
void logMissingConfig(eng::Engine& engine, const char* key);

}  // namespace game
