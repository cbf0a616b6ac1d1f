#include "levels/cake_making/cake_making.hpp"
#include "levels/cake_making/making_drag.hpp"
#include "levels/cake_making/mixing_manager.hpp"

namespace game {

void registerCakeMakingScripts() {
    registerMakingDragScripts();
    registerMixingManagerScripts();
}

}  // namespace game
