#pragma once
// Menus, level pickers, scene switching, exit panel, links and ads.

namespace game {

// Registers every script of this module by name, for scene files.
void registerFrontendScripts();

}  // namespace game
