#pragma once
// The shared helpers and services of the game.

namespace game {

// Registers every script of this module by name, for scene files.
void registerCoreScripts();

}  // namespace game
