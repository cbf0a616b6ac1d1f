/*
 * Captures a prop's starting local position and registers its script type.
 */
#include "core/obj_manager.hpp"

namespace game {

void ObjManager::OnStart() { myStartPos = object().localPosition(); }

void registerHelperScripts() { eng::registerComponent<ObjManager>(); }

}  // namespace game
