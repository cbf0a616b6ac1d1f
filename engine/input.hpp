#pragma once
// Pointer and keys, the camera, and the pointer events on colliders.
//
// One pointer: the platform (or the test harness) sets its state before a frame with
// setPointer(); the frame that follows sees the edges (went down, went up) from its first
// phase to its end, and the next frame no longer does. The back key works the same way.
//
// Collider pointer events, once per frame in Input::dispatch() (after physics):
//   OnPointerPress    the frame the pointer went down, to every live component of the
//                     front-most collider's object under the pointer;
//   OnPointerDrag     every later frame while the pointer is held, to that object, wherever
//                     the pointer is and even after its collider was switched off;
//   OnPointerRelease  the frame the pointer went up, to that object unless it was
//                     destroyed or deactivated meanwhile.
// Front-most: the highest sprite sorting order (see setDrawOrderHook), then the nearest to the
// camera (smallest world z), then the collider registered last.
// The UI layer's events follow in the same phase (UiSystem::update, engine/ui.hpp).
#include <functional>
#include <glm/glm.hpp>

#include "engine/fields.hpp"
#include "engine/handle.hpp"
#include "engine/object.hpp"
#include "engine/reflect.hpp"

namespace eng {

class Engine;

// An orthographic camera looking along +z. It shows `halfHeight` world units from
// the screen's centre to its top edge; the width follows the screen's aspect.
class Camera final : public Component {
    ENGINE_COMPONENT(Camera)
public:
    static constexpr const char* kMainName = "Main Camera";
    float halfHeight = 5.0f;

    float aspect() const;  // screen width / height
    // Screen pixels (x, y; origin bottom left) and a depth in front of the camera to a world
    // point; the returned z is the camera's z + depth (for an unrotated camera).
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    // The inverse: screen x, y and the depth of the point in front of the camera.
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;

    // The camera on the active object named "Main Camera", looked up at every call; null
    // when there is none.
    static Camera* main();
    static Camera* main(const Engine& engine);

    static void describe(Describe<Camera>& d) { d.field("halfHeight", &Camera::halfHeight); }
};

class Input {
public:
    // Where the engine's own hit tests look when the scene has no "Main Camera".
    static constexpr float kDefaultViewSize = 5.0f;
    static constexpr float kDefaultViewZ = -10.0f;

    explicit Input(Engine& engine);

    // Collider pointer events, then the UI layer's events.
    void dispatch();

    // ---- Driving (platform, test harness): state for the next frame ------------------
    // The pointer's screen position and whether its button is down. A change of the button
    // since the last call makes the edge of the next frame (down and up may both happen
    // before one frame: a tap).
    void setPointer(glm::vec2 screen, bool held);
    void pressBackKey();
    void setScreenSize(glm::vec2 pixels);

    // ---- Reading (scripts) -------------------------------------------------------------------
    bool pointerWentDown() const { return fresh() && wentDown_; }
    bool pointerWentUp() const { return fresh() && wentUp_; }
    bool pointerHeld() const { return held_; }
    glm::vec2 pointerPosition() const { return position_; }
    bool backKeyWentDown() const { return fresh() && back_; }
    // With both edges in one frame: whether the release came before the press.
    bool releasedBeforePress() const { return fresh() && upFirst_; }
    glm::vec2 screenSize() const { return screenSize_; }

    // Screen (x, y, depth) to world through the main camera, or the default view.
    glm::vec3 screenToWorld(glm::vec3 screen) const;
    glm::vec3 worldToScreen(glm::vec3 world) const;
    // The pointer's world point at `depth` in front of the camera.
    glm::vec3 pointerWorld(float depth = 0.0f) const { return screenToWorld({position_, depth}); }

    // The object that the pointer pressed and that takes drags and the release; null when
    // none (or once it is gone).
    SceneObject* pressedObject() const { return pressed_.get(); }

    // Sorting order of an object, consulted to pick the front-most collider: by default the
    // sorting order of its SpriteView, 0 without one. A hook replaces that rule.
    void setDrawOrderHook(std::function<int(const SceneObject&)> hook) { drawOrder_ = std::move(hook); }
    int drawOrderOf(const SceneObject& o) const;

private:
    bool fresh() const;
    void startEdges();
    void press();
    void release();
    SceneObject* frontMostUnderPointer() const;
    template <class F>
    void toEveryLiveComponent(SceneObject& o, const char* callback, F&& call);

    Engine& engine_;
    glm::vec2 screenSize_{1080.0f, 1920.0f};
    glm::vec2 position_{0.0f};
    bool held_ = false;
    bool wentDown_ = false;
    bool wentUp_ = false;
    bool back_ = false;
    bool upFirst_ = false;
    long long edgeFrame_ = -1;  // the frame that sees the edges
    Ref<SceneObject> pressed_;
    std::function<int(const SceneObject&)> drawOrder_;
};

void registerInputComponents();

}  // namespace eng
