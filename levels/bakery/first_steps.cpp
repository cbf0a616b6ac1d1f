// The pours, the egg, the whisk, the chocolate crusher, the stove and the sauce jar.
#include "levels/bakery/level_managerr.hpp"
#include "levels/bakery/steps.hpp"

namespace game {

using namespace bakery;

void LevelManagerr::describeFirstSteps(eng::Describe<LevelManagerr>& d) { (void)d; }

}  // namespace game
