#pragma once
// Objects that live across scene loads through a static Instance: the first one created lives
// on, and a copy that a later scene brings removes itself.
#include "engine/engine.hpp"

namespace game {

// Called when `self` is created. A copy of a live instance destroys its object and returns
// false; otherwise `self` leaves its parent, becomes the instance and survives scene loads.
template <class T>
bool keepFirstInstance(T& self, eng::Ref<T>& instance) {
    if (instance && instance.get() != &self) {
        eng::destroy(self.object());
        return false;
    }
    self.object().setParent(nullptr);
    instance = &self;
    eng::keepAcrossLoads(self.object());
    return true;
}

}  // namespace game
