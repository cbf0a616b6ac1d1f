#include "levels/kitchen_makeover/shop_drag.hpp"

#include "engine/engine.hpp"
#include "engine/media.hpp"
#include "engine/routine.hpp"
#include "levels/kitchen_makeover/shop_manager.hpp"

namespace game {

void ShopDrag::describe(eng::Describe<ShopDrag>& d) {
    d.field("isStop", &ShopDrag::isStop).field("isDone", &ShopDrag::isDone).routine("del", &ShopDrag::del);
}

void ShopDrag::OnPointerPress() {
    isDone = false;
    startPos = object().position();
    if (auto* sprite = object().get<eng::SpriteView>()) sprite->drawOrder = kHeldOrder;
    order = kHeldOrder;
}

void ShopDrag::OnPointerDrag() {
    isDone = false;
    if (isStop) return;
    eng::SceneObject& self = object();
    makeover::followPointer(self);
    if (auto* clip = self.get<eng::ClipPlayer>()) clip->stop();
    // The item's own animator stays on; the one of its picture (child 0) stops. An item without
    // such a child has nothing to stop.
    if (self.get<eng::StateAnimator>() && self.childCount() > 0)
        if (auto* animator = self.child(0).get<eng::StateAnimator>()) animator->setEnabled(false);
}

void ShopDrag::OnPointerRelease() {
    if (!isDone2) isDone = true;
    if (auto* sprite = object().get<eng::SpriteView>()) sprite->drawOrder = order;
}

void ShopDrag::OnFrame() {
    if (isDone && stepTowards(object(), startPos, kReturnSpeed)) isDone = false;
}

void ShopDrag::handOver() {
    isStop = true;
    isDone = false;
    isDone2 = true;
    stripHold_.lock();
}

void ShopDrag::OnTriggerEnter(eng::SceneObject& other) {
    eng::SceneObject& self = object();
    if (other.tag == "Cart") {
        makeover::switchCollider(self, false);
        handOver();
        makeover::withLevel<ShopManager>(*this, "CollectNext", [&](auto& l) { l.CollectNext(self, other); });
    }
    if (other.tag == "pay") {
        makeover::switchCollider(self, false);
        handOver();
        makeover::withLevel<ShopManager>(*this, "pay1", [&](auto& l) { l.pay1(self); });
    }
    // The cash keeps its collider: it is handed over once, whatever it touches afterwards.
    if (self.name == "Cash" && other.name == "draz (2)" && !isDone2) {
        makeover::withLevel<ShopManager>(*this, "DrazCollider", [](auto& l) { l.DrazCollider(); });
        handOver();
    }
    if (other.name == "Black Strip") {
        const int hold = stripHold_.begin(isStop);
        isStop = true;
        isDone = false;
        self.setPosition(startPos);
        if (hold > 0) StartRoutine(&ShopDrag::del, hold);
    }
}

// Frees only what the strip itself stopped: an item handed over meanwhile stays the level's.
eng::TimedRoutine ShopDrag::del(int hold) {
    co_await eng::Wait(kStripHoldSeconds);
    if (stripHold_.end(hold)) isStop = false;
}

}  // namespace game
