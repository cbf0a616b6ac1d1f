#pragma once
// The cake-making and cake-baking levels, and the drag-and-return item they share with the
// bakery.

namespace game {

// Registers every script of this module by name, for scene files.
void registerCakeMakingScripts();

}  // namespace game
