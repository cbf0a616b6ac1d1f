/*
 * Turns physics contacts of a draggable item into level steps: the trigger callbacks let through
 * contacts with the right object under the finger, and deliver sends the step to the level.
 */
#include "levels/bakery/drop_relay.hpp"

#include "engine/engine.hpp"
#include "engine/input.hpp"
#include "levels/bakery/level_managerr.hpp"

namespace game {

// A spot must be a direct child of the group; deeper descendants do not match.
bool DropRelay::touches(const eng::SceneObject& other) const {
    if (target && &other == target.get()) return true;
    return spots && other.parent() == spots.get();
}

bool DropRelay::heldByFinger() const {
    const eng::Input& input = engine().input();
    return input.pointerHeld() && input.pressedObject() == &object();
}

// The step is looked up before each send. If it or the level is missing, the contact is dropped,
// and reported_ keeps a continuous relay from logging on every physics step.
void DropRelay::deliver(eng::SceneObject& other) {
    LevelManagerr* level = LevelManagerr::Instance();
    if (!level || !level->type().method(step, eng::ArgKind::ObjectPair)) {
        if (!reported_)
            eng::log("DropRelay on " + object().name + ": " +
                     (level ? "LevelManagerr has no step \"" + step + "\"" : std::string("no LevelManagerr in the scene")));
        reported_ = true;
        return;
    }
    eng::send(level->object(), step, &object(), &other);
}

void DropRelay::OnTriggerEnter(eng::SceneObject& other) {
    if (touches(other) && heldByFinger()) deliver(other);
}

void DropRelay::OnTriggerStay(eng::SceneObject& other) {
    if (continuous && touches(other) && heldByFinger()) deliver(other);
}

void registerDropRelayScripts() { eng::registerComponent<DropRelay>(); }

}  // namespace game
