// The oven routines, the pineapple cutting, the cone station and fridge, the cone masks and the topping pieces.
#include "levels/bakery/level_managerr.hpp"
#include "levels/bakery/steps.hpp"

namespace game {

using namespace bakery;

void LevelManagerr::describeLaterSteps(eng::Describe<LevelManagerr>& d) { (void)d; }

}  // namespace game
