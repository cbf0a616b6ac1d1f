/*
 * Registers the level's script, its drag tool and its collider as engine components, all in one
 * call of registerKitchenCakeScripts.
 */
#include "engine/reflect.hpp"
#include "levels/kitchen_cake/kitchen_cake.hpp"
#include "levels/kitchen_cake/level1.hpp"
#include "levels/kitchen_cake/level1_collider.hpp"
#include "levels/kitchen_cake/level1_drag_tool.hpp"

namespace game {

void registerKitchenCakeScripts() {
    eng::registerComponent<level1>();
    eng::registerComponent<level1DragTool>();
    eng::registerComponent<level1Collider>();
}

}  // namespace game
