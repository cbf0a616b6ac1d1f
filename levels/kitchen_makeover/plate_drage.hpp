#pragma once
// The drag item of the plate-washing level: the sponge, the clean plates, the puzzle and
// cabinet parts, the hammer and the choice buttons "wall", "table" and "gridButton". Sprite
// items and UI items (layer 5) alike follow the finger and glide home; a UI item is lifted
// into "bgCanvas" while it is held. Contacts are reported to the level by names and tags.
#include <glm/glm.hpp>

#include "engine/assets.hpp"
#include "engine/handle.hpp"
#include "engine/script.hpp"
#include "engine/values.hpp"
#include "levels/kitchen_makeover/scene_helpers.hpp"

namespace game {

class PlateDrage : public eng::SceneScript {
    ENGINE_COMPONENT(PlateDrage)
public:
    static constexpr int kUiLayer = 5;
    static constexpr float kReturnSpeed = 7.0f;
    static constexpr int kHeldOrder = 50;
    static constexpr float kStripHoldSeconds = 0.5f;

    bool isStop = false;  // while true, dragging does not move the item
    bool isDone = false;  // while true, the item glides home every frame

    // The level stops the item (it glides home and does not follow the finger) and frees it.
    void lock();
    void unlock();

    void OnStart() override;
    void OnPointerPress() override;
    void OnPointerDrag() override;
    void OnPointerRelease() override;
    void OnFrame() override;
    void OnTriggerEnter(eng::SceneObject& other) override;
    void OnTriggerStay(eng::SceneObject& other) override;
    void OnTriggerExit(eng::SceneObject& other) override;

    eng::TimedRoutine del(int hold);

    static void describe(eng::Describe<PlateDrage>& d);

private:
    bool isUi() const;

    int order = 0;
    eng::Ref<eng::SceneObject> dragged;
    eng::Color cl;
    glm::vec3 startPos{0.0f};
    eng::Ref<eng::SceneObject> temp;
    eng::Ref<eng::SceneObject> TempParent;
    const eng::Sprite* tempSprite = nullptr;
    makeover::StripHold stripHold_;
};

}  // namespace game
