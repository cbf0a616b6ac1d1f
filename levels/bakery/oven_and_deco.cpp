// The moulds and the oven loading, the cupcake, the decoration, the box and the level buttons.
#include "levels/bakery/level_managerr.hpp"
#include "levels/bakery/steps.hpp"

namespace game {

using namespace bakery;

void LevelManagerr::describeOvenAndDeco(eng::Describe<LevelManagerr>& d) { (void)d; }

}  // namespace game
