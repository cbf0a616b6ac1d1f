#pragma once
// The drag item of the supermarket level: the list items and the cash. It follows the finger
// and glides home unless it has been handed over to the level (the cart, the checkout trigger
// tagged "pay", or the drawer "draz (2)" for the cash).
#include <glm/glm.hpp>

#include "engine/script.hpp"
#include "levels/kitchen_makeover/scene_helpers.hpp"

namespace game {

class ShopDrag : public eng::SceneScript {
    ENGINE_COMPONENT(ShopDrag)
public:
    static constexpr float kReturnSpeed = 7.0f;
    static constexpr int kHeldOrder = 50;
    static constexpr float kStripHoldSeconds = 0.5f;

    bool isStop = false;
    bool isDone = false;

    bool handedOver() const { return isDone2; }

    void OnPointerPress() override;
    void OnPointerDrag() override;
    void OnPointerRelease() override;
    void OnFrame() override;
    void OnTriggerEnter(eng::SceneObject& other) override;

    eng::TimedRoutine del(int hold);

    static void describe(eng::Describe<ShopDrag>& d);

private:
    // The item is the level's from now on: it no longer follows the finger nor glides home.
    void handOver();

    int order = 0;
    glm::vec3 startPos{0.0f};
    bool isDone2 = false;
    makeover::StripHold stripHold_;
};

}  // namespace game
