#pragma once
// The drag item of the kitchen repair level, also used by the plate-washing level's
// buttons "spong", "PuzzleButton" and "floor". It follows the finger, glides home when let
// go, and turns presses and trigger contacts into calls of the level of its scene,
// recognising items and targets by their names and tags.
#include <glm/glm.hpp>

#include "engine/assets.hpp"
#include "engine/handle.hpp"
#include "engine/script.hpp"
#include "engine/values.hpp"
#include "levels/kitchen_makeover/scene_helpers.hpp"

namespace game {

class ItemsDrag : public eng::SceneScript {
    ENGINE_COMPONENT(ItemsDrag)
public:
    // Home speed, in world units per second.
    static constexpr float kReturnSpeed = 7.0f;
    static constexpr int kHeldOrder = 50;
    // How long a "Black Strip" contact keeps the item from following the finger.
    static constexpr float kStripHoldSeconds = 0.5f;

    bool isStop = false;  // while true, dragging does not move the item
    bool isDone = false;  // while true, the item glides towards startPos every frame
    int order = 0;
    eng::Color cl;
    glm::vec3 startPos{0.0f};
    eng::Ref<eng::SceneObject> temp;
    eng::Ref<eng::SceneObject> TempParent;
    const eng::Sprite* cleanerSprite = nullptr;
    const eng::Sprite* WiperSprite = nullptr;
    const eng::Sprite* tempSprite = nullptr;
    eng::Ref<eng::SceneObject> BowlCement;
    eng::Ref<eng::SceneObject> JugWater;

    // Stops the item for good: it glides home and no longer follows the finger. Levels stop
    // a tool through this rather than by writing the two flags, so that a running
    // "Black Strip" hold knows not to free it.
    void stopTool();

    void OnPointerPress() override;
    void OnPointerDrag() override;
    void OnPointerRelease() override;
    void OnFrame() override;
    void OnTriggerEnter(eng::SceneObject& other) override;
    void OnTriggerStay(eng::SceneObject& other) override;
    void OnTriggerExit(eng::SceneObject& other) override;

    eng::TimedRoutine del(int hold);
    eng::TimedRoutine AnimatorSwitch(eng::Ref<eng::SceneObject> parent);
    eng::TimedRoutine enableJugWater(eng::Ref<eng::SceneObject> parent);

    static void describe(eng::Describe<ItemsDrag>& d);

private:
    bool isCleaningTool() const;
    void toBlackStrip();
    void rub(eng::SceneObject& other, bool entering);
    // Switches the parent's animator on and plays `state`; the item stays where it is.
    void emptyIntoBowl(const char* state);

    makeover::StripHold stripHold_;
};

}  // namespace game
