// The dough, kneading, rolling and colouring, the stick, face, wrappers and customer, and the cake layers.
#include "levels/bakery/level_managerr.hpp"
#include "levels/bakery/steps.hpp"

namespace game {

using namespace bakery;

void LevelManagerr::describeDoughAndWrap(eng::Describe<LevelManagerr>& d) { (void)d; }

}  // namespace game
