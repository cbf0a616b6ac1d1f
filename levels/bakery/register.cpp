/*
 * Registers the bakery's scripts, first those of LevelManagerr, then the drop relay's.
 */
#include "levels/bakery/bakery.hpp"
#include "levels/bakery/drop_relay.hpp"
#include "levels/bakery/level_managerr.hpp"

namespace game {

void registerBakeryScripts() {
    registerLevelManagerrScripts();
    registerDropRelayScripts();
}

}  // namespace game
