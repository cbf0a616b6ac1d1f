/*
 * Moves scene objects, puts them under the pointer and stills them for the drag scripts, and
 * numbers strip holds so that only the latest one can free its item.
 */
#include "levels/kitchen_makeover/scene_helpers.hpp"

#include <glm/geometric.hpp>

#include "engine/engine.hpp"
#include "engine/input.hpp"

namespace game::makeover {

void moveLinear(eng::SceneObject& o, glm::vec3 to, float time, bool local, eng::LoopType loop) {
    o.engine().tweener().moveTo(o, {.position = to, .time = time, .easeType = eng::Ease::linear,
                                    .loopType = loop, .isLocal = local});
}

void followPointer(eng::SceneObject& o) {
    const eng::Camera* cam = eng::Camera::main(o.engine());
    if (!cam) throw eng::ScriptError("no camera on an object named \"Main Camera\"");
    const glm::vec3 world = cam->ScreenToWorldPoint({o.engine().input().pointerPosition(), 0.0f});
    o.setPosition({world.x, world.y, o.position().z});
}

void stopIdleMotion(eng::SceneObject& o) {
    if (auto* clip = o.get<eng::ClipPlayer>()) clip->stop();
    if (auto* animator = o.get<eng::StateAnimator>()) animator->setEnabled(false);
    switchPulse(o, false);
}

int StripHold::begin(bool isStop) {
    if (!isStop) lockedForGood_ = false;  // whoever locked it has freed it since
    if (isStop && (lockedForGood_ || running_ == 0)) return 0;
    // A touch during hold 1 starts hold 2: end(1) then returns false and end(2) frees the item, so
    // the stop is timed from the last touch. Numbers start at 1, leaving 0 for no hold.
    running_ = ++holds_;
    return running_;
}

bool StripHold::end(int hold) {
    if (hold != running_) return false;  // a later contact renewed the hold
    running_ = 0;
    return !lockedForGood_;
}

}  // namespace game::makeover
