#pragma once
// The kitchen cake level: one level script for six scenes, its drag tool and its trigger relay.

namespace game {

// Registers every script of this module by name, for scene files.
void registerKitchenCakeScripts();

}  // namespace game
