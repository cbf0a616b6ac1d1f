#pragma once
// The kitchen makeover levels: the kitchen repair level and the plate-washing level (with the
// drag item they share) and the supermarket level.

namespace game {

// Registers every script of this module by name, for scene files.
void registerKitchenMakeoverScripts();

}  // namespace game
