#pragma once
// Small switches over scene objects that the kitchen makeover scripts share.
#include <algorithm>
#include <glm/glm.hpp>
#include <string>

#include "core/hand.hpp"
#include "core/motion.hpp"
#include "engine/engine.hpp"
#include "engine/error.hpp"
#include "engine/media.hpp"
#include "engine/object.hpp"
#include "engine/physics.hpp"
#include "engine/tween.hpp"

namespace game::makeover {

// Calls `fn` on the scene's level of type L, when the scene holds one. A level's mistake (a
// card whose name is no index, say) is logged on its own, so the rest of the press or contact
// still runs; items of one level's scene may carry the drag item of the other.
template <class L, class F>
void withLevel(const eng::Component& who, const char* call, F&& fn) {
    if (L* level = L::Instance()) who.engine().guard(&who, call, [&] { fn(*level); });
}

// An item's trigger box on or off, where it has one.
inline void switchCollider(eng::SceneObject& o, bool on) {
    if (auto* box = o.get<eng::ColliderBox>()) box->setEnabled(on);
}

// An item's idle pulse on or off, where it has one.
inline void switchPulse(eng::SceneObject& o, bool on) {
    if (auto* pulse = o.get<ScaleHelper>()) pulse->setEnabled(on);
}

// An item that the player may now pick up: its idle pulse and its collider on.
inline void offer(eng::SceneObject& item) {
    switchPulse(item, true);
    switchCollider(item, true);
}

// The scene's tutorial hand, when it has one.
inline void hideHand() {
    if (Hand* hand = Hand::Instance.get()) hand->HideHand();
}

// The sprite renderer the object must carry.
inline eng::SpriteView& spriteOf(eng::SceneObject& o) {
    auto* sprite = o.get<eng::SpriteView>();
    if (!sprite) throw eng::ScriptError("\"" + o.name + "\" has no SpriteView");
    return *sprite;
}

// Lerp with the factor clamped to [0, 1], as every fading and filling step uses it.
inline float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// A linear move of the object's world (or local) position, no loop unless given.
void moveLinear(eng::SceneObject& o, glm::vec3 to, float time, bool local = false,
                eng::LoopType loop = eng::LoopType::none);

// Puts the object under the pointer, through the scene's "Main Camera", keeping its own z.
void followPointer(eng::SceneObject& o);

// What dragging stops on the held item: its clip, its animator and its idle pulse.
void stopIdleMotion(eng::SceneObject& o);

// The "Black Strip" hold of a drag item: touching the strip stops the item for a while, and
// the end of the hold frees only what the hold itself stopped. Levels stop an item for good
// through lock(), so a running hold knows to leave it stopped.
class StripHold {
public:
    // The strip was touched with the item's flag `isStop` as given; returns the number of the
    // hold to end later, or 0 when the item was already stopped by its level.
    int begin(bool isStop);
    // The hold numbered `hold` ends; true when the item is to be freed.
    bool end(int hold);
    void lock() { lockedForGood_ = true; }

private:
    int holds_ = 0;    // holds so far
    int running_ = 0;  // the running hold's number; 0 when none runs
    bool lockedForGood_ = false;
};

}  // namespace game::makeover
