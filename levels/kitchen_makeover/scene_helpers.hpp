#pragma once
// Small switches over scene objects that the kitchen makeover scripts share.
#include <string>

#include "core/hand.hpp"
#include "core/motion.hpp"
#include "engine/error.hpp"
#include "engine/media.hpp"
#include "engine/object.hpp"
#include "engine/physics.hpp"

namespace game::makeover {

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

}  // namespace game::makeover
