/*
 * Registers the menu, level picker, navigation and ad scripts through one call, so start-up code
 * needs no other.
 */
#include "frontend/frontend.hpp"

#include "frontend/ad_broker_controller.hpp"
#include "frontend/level_pickers.hpp"
#include "frontend/menus.hpp"
#include "frontend/navigation.hpp"

namespace game {

void registerFrontendScripts() {
    registerMenuScripts();
    registerPickerScripts();
    registerNavigationScripts();
    registerAdScripts();
}

}  // namespace game
