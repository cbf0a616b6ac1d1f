/*
 * Makes the script types of the built game libraries known by name, which has to happen before a
 * scene that uses them is loaded. One flag guards both a library's include and its call, so a
 * library left out of the build is needed neither by the compiler nor by the linker. With no flag
 * set, the function does nothing.
 */
#include "app/game_modules.hpp"

#ifdef KITCHEN_HAVE_core
#include "core/core.hpp"
#endif
#ifdef KITCHEN_HAVE_frontend
#include "frontend/frontend.hpp"
#endif
#ifdef KITCHEN_HAVE_activities
#include "activities/activities.hpp"
#endif
#ifdef KITCHEN_HAVE_cake_making
#include "levels/cake_making/cake_making.hpp"
#endif
#ifdef KITCHEN_HAVE_bakery
#include "levels/bakery/bakery.hpp"
#endif
#ifdef KITCHEN_HAVE_kitchen_cake
#include "levels/kitchen_cake/kitchen_cake.hpp"
#endif
#ifdef KITCHEN_HAVE_kitchen_makeover
#include "levels/kitchen_makeover/kitchen_makeover.hpp"
#endif

namespace app {

// A new library adds its include above and its call below, under its KITCHEN_HAVE_ flag.
void registerGameScripts() {
#ifdef KITCHEN_HAVE_core
    game::registerCoreScripts();
#endif
#ifdef KITCHEN_HAVE_frontend
    game::registerFrontendScripts();
#endif
#ifdef KITCHEN_HAVE_activities
    game::registerActivityScripts();
#endif
#ifdef KITCHEN_HAVE_cake_making
    game::registerCakeMakingScripts();
#endif
#ifdef KITCHEN_HAVE_bakery
    game::registerBakeryScripts();
#endif
#ifdef KITCHEN_HAVE_kitchen_cake
    game::registerKitchenCakeScripts();
#endif
#ifdef KITCHEN_HAVE_kitchen_makeover
    game::registerKitchenMakeoverScripts();
#endif
}

}  // namespace app
