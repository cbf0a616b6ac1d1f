#pragma once
// The trigger relay of the kitchen cake level: on tools, their working colliders and the items
// that are dropped. It turns contact into the level's steps: a drop when a collider enters, and
// continuous work on every physics step while two colliders overlap. Every matching row of
// the tables in the .cpp runs, in order; what it decides on is read at the contact.
#include "engine/script.hpp"

namespace game {

class level1Collider : public eng::SceneScript {
    ENGINE_COMPONENT(level1Collider)
public:
    void OnTriggerEnter(eng::SceneObject& other) override;
    void OnTriggerStay(eng::SceneObject& other) override;
};

}  // namespace game
