/*
 * Gathers the registration of the activity components in one function, which registers
 * SceneActivity itself and leaves the others to one register function per group.
 */
#include "activities/activities.hpp"

#include "activities/assembly.hpp"
#include "activities/clean_control.hpp"
#include "activities/clean_tools.hpp"
#include "activities/cleaning_manager.hpp"
#include "activities/drag_and_drop.hpp"
#include "activities/drag_limit_control.hpp"
#include "activities/drag_tools.hpp"
#include "activities/dressup.hpp"
#include "activities/multi_drag_tools.hpp"
#include "activities/scene_activity.hpp"
#include "activities/simple_drag.hpp"
#include "activities/stations.hpp"
#include "activities/step_components.hpp"

namespace game {

// A new group needs its own call here; leaving one out still compiles, but this function then
// leaves that group unregistered.
void registerActivityScripts() {
    eng::registerComponent<SceneActivity>();
    registerStepComponents();
    registerDragTools();
    registerMultiDragTools();
    registerAssemblyTools();
    registerStations();
    registerCleanTools();
    registerCleanControl();
    registerDragLimitControl();
    registerDragAndDrop();
    registerCleaningManager();
    registerDressup();
    registerSimpleDrag();
}

}  // namespace game
