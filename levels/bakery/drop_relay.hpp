#pragma once
// How a bakery scene hands the finger's work to its level: a relay on a draggable item names a
// step of `LevelManagerr` and what the item has to touch (one `target`, or any child of the
// group `spots`). A drop step runs once, when the held item reaches the target; a continuous
// step (`continuous`) on every physics step that the held item touches it. The step gets the
// item and the touched object when it takes two objects, and nothing when it takes none.
//
// Only the finger delivers: while the item is the pressed object and the pointer is down. An
// item sliding home across a target, resting on it, or touched by another held item delivers
// nothing, so a step's lock never fights the slide home. A drop needs the contact to begin
// while the item is held: picking up an item that already rests on its target is no new drop,
// it has to leave and come back. An item may carry several relays, one per step.
#include <string>

#include "engine/script.hpp"

namespace game {

class DropRelay : public eng::SceneScript {
    ENGINE_COMPONENT(DropRelay)
public:
    std::string step;
    eng::Ref<eng::SceneObject> target;
    eng::Ref<eng::SceneObject> spots;
    bool continuous = false;

    void OnTriggerEnter(eng::SceneObject& other) override;
    void OnTriggerStay(eng::SceneObject& other) override;

    static void describe(eng::Describe<DropRelay>& d) {
        d.field("step", &DropRelay::step)
            .field("target", &DropRelay::target)
            .field("spots", &DropRelay::spots)
            .field("continuous", &DropRelay::continuous);
    }

private:
    bool touches(const eng::SceneObject& other) const;
    bool heldByFinger() const;
    void deliver(eng::SceneObject& other);
    bool reported_ = false;  // a missing level or step is logged once
};

void registerDropRelayScripts();

}  // namespace game
