#pragma once
// The generic step components of the activity scenes.

namespace game {

// Registers every script of this module by name, for scene files.
void registerActivityScripts();

}  // namespace game
