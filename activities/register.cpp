#include "activities/activities.hpp"

#include "activities/scene_activity.hpp"
#include "activities/step_components.hpp"

namespace game {

void registerActivityScripts() {
    eng::registerComponent<SceneActivity>();
    registerStepComponents();
}

}  // namespace game
