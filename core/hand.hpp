#pragma once
// The tutorial hand of a scene. Its own object moves and turns; its first child is the
// visible hand that is shown and hidden.
#include <glm/glm.hpp>

#include "engine/handle.hpp"
#include "engine/object.hpp"
#include "engine/script.hpp"

namespace game {

class Hand : public eng::SceneScript {
    ENGINE_COMPONENT(Hand)
public:
    // The hand of the current scene; one of an earlier scene reads as null.
    static inline eng::Ref<Hand> Instance;

    void OnCreated() override;
    // Takes the first child as the visible hand, hides it and puts the object at (-1.5, 0, 0).
    void OnStart() override;

    void ShowHand();
    void HideHand();
    // Shows the hand, then moves the object to the world position `pos`. Tweens running on
    // the object are left alone.
    void Reposition(glm::vec3 pos);
    // Shows the hand, then sets the object's rotation to the Euler angles `pos` (degrees).
    void Rotation(glm::vec3 pos);

    static void describe(eng::Describe<Hand>& d);

private:
    eng::Ref<eng::SceneObject> hand;
};

}  // namespace game
