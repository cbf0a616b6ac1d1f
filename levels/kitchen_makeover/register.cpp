/*
 * Registers the scripts of the kitchen makeover levels with the engine, each level's manager
 * followed by its drag item; a new script for these levels needs a line of its own here.
 */
#include "engine/reflect.hpp"
#include "levels/kitchen_makeover/items_drag.hpp"
#include "levels/kitchen_makeover/kitchen_makeover.hpp"
#include "levels/kitchen_makeover/level1_manager.hpp"
#include "levels/kitchen_makeover/plate_drage.hpp"
#include "levels/kitchen_makeover/plate_manager.hpp"
#include "levels/kitchen_makeover/shop_drag.hpp"
#include "levels/kitchen_makeover/shop_manager.hpp"

namespace game {

void registerKitchenMakeoverScripts() {
    eng::registerComponent<Level1Manager>();
    eng::registerComponent<ItemsDrag>();
    eng::registerComponent<PlateManager>();
    eng::registerComponent<PlateDrage>();
    eng::registerComponent<ShopManager>();
    eng::registerComponent<ShopDrag>();
}

}  // namespace game
