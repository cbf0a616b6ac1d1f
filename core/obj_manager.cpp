#include "core/obj_manager.hpp"

namespace game {

void registerHelperScripts() { eng::registerComponent<ObjManager>(); }

}  // namespace game
