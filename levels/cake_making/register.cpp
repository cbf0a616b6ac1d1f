/*
 * Puts the script registrations of the cake-making level behind one call, so a further script
 * group of this level only has to be added here.
 */
#include "levels/cake_making/cake2_drage.hpp"
#include "levels/cake_making/cake_making.hpp"
#include "levels/cake_making/making_contact.hpp"
#include "levels/cake_making/making_drag.hpp"
#include "levels/cake_making/making_manager.hpp"
#include "levels/cake_making/mixing_manager.hpp"

namespace game {

void registerCakeMakingScripts() {
    registerMakingDragScripts();
    registerMixingManagerScripts();
    registerCake2DrageScripts();
    registerMakingManagerScripts();
    registerMakingContactScripts();
}

}  // namespace game
