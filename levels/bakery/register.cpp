#include "levels/bakery/bakery.hpp"
#include "levels/bakery/level_managerr.hpp"

namespace game {

void registerBakeryScripts() { registerLevelManagerrScripts(); }

}  // namespace game
