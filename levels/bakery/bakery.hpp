#pragma once
// The multi-scene bakery level ("Level2" to "Level5").

namespace game {

// Registers every script of this module by name, for scene files.
void registerBakeryScripts();

}  // namespace game
