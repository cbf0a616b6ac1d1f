/*
 * Drags a cooking item under the pointer, raises its sprites while it is held, slides it home
 * after the release, and matches trigger contacts to MixingManager steps. A press records the home
 * position and the raised orders, a drag moves the object unless isStop is set, and a release sets
 * isDone, which OnFrame clears on arrival. Items named "mixingTool" or "mixingTool2" keep their
 * sprite order and stay inside a fixed rectangle. MixingManager is looked up at each use, so
 * dragging still works in a scene that has none.
 */
#include "levels/cake_making/making_drag.hpp"

#include <algorithm>

#include "core/motion.hpp"
#include "core/sound_manager23.hpp"
#include "engine/engine.hpp"
#include "engine/input.hpp"
#include "levels/cake_making/mixing_manager.hpp"

namespace game {

namespace {

eng::SceneObject* lastChild(const eng::SceneObject& o) {
    return o.childCount() > 0 ? &o.child(o.childCount() - 1) : nullptr;
}

void show(eng::SceneObject* o, bool on) {
    if (o) o->setActive(on);
}

template <class T>
void switchOff(eng::SceneObject& o) {
    if (T* c = o.get<T>()) c->setEnabled(false);
}

// Calls the cake-baking level where the scene has one. A fault in the level's step is logged
// and the item's own handler goes on.
template <class F>
void toLevel(const MakingDrag& item, const char* callback, F&& step) {
    if (MixingManager* level = MixingManager::Instance())
        item.engine().guard(&item, callback, [&] { step(*level); });
}

}  // namespace

// Both names share the press and release handling; they differ in the rectangle that OnPointerDrag
// applies.
bool MakingDrag::isMixingTool() const { return object().name == "mixingTool" || object().name == "mixingTool2"; }

void MakingDrag::OnPointerPress() {
    eng::SceneObject& self = object();
    isDone = false;
    // Home is wherever the item stands at this press, so a level that moves an idle item also
    // gives it a new home.
    startPos = self.position();
    switchOff<ScaleHelper>(self);
    if (self.tag == "tool") {
        // Scenes without a cake-baking level still carry tool items (the bakery): no shadows there.
        toLevel(*this, "OnPointerPress", [&](MixingManager& level) { level.ShadowOn(&self); });
        show(lastChild(self), false);
    }
    if (isMixingTool()) {
        // The release swaps these two back. With exactly two children both calls hit the same
        // object and the second one decides: hidden while held, shown after the release.
        if (self.childCount() > 1) show(&self.child(1), true);
        show(lastChild(self), false);
    }
    if (SoundManager23* bank = SoundManager23::Instance.get())
        if (eng::SoundSource* s = bank->Dragsound.get()) s->play();
    if (!isMixingTool()) {
        lifted_.clear();
        // Stores the raised order, not the old one: 3 becomes 503, and the release takes 500 off
        // only if it still reads 503. An order set to 20 in the meantime stays 20.
        auto lift = [&](eng::SpriteView* sprite) {
            if (!sprite) return;
            sprite->drawOrder += kLift;
            lifted_.push_back({sprite, sprite->drawOrder});
        };
        lift(self.get<eng::SpriteView>());
        for (eng::SceneObject* ch : self.children()) lift(ch->get<eng::SpriteView>());
    }
}

void MakingDrag::OnPointerDrag() {
    eng::SceneObject& self = object();
    isDone = false;
    if (isStop) return;
    const glm::vec3 pointer = engine().input().pointerWorld();
    const glm::vec3 at = self.position();
    self.setPosition({pointer.x, pointer.y, at.z});
    if (auto* clip = self.get<eng::ClipPlayer>()) clip->stop();
    // An item with an animator animates through its first child; one without it has nothing to stop.
    if (self.get<eng::StateAnimator>() && self.childCount() > 0)
        if (auto* childAnimator = self.child(0).get<eng::StateAnimator>()) childAnimator->setEnabled(false);
    switchOff<ScaleHelper2>(self);
    // Has to follow setPosition: the move is made in world coordinates, and the clamp then reads
    // the result in the parent's local ones.
    if (self.name == "mixingTool") clampWhisk(-0.72f, 1.31f, -0.13f, 0.46f);
    else if (self.name == "mixingTool2") clampWhisk(2.4f, 4.13f, 0.0f, 0.61f);
}

// The limits are local to the parent, and local z is forced to 0. For "mixingTool" a local point
// (2.0, 0.2) becomes (1.31, 0.2). Each drag call also enables the clip on the level's
// workingParent, where there is one.
void MakingDrag::clampWhisk(float xMin, float xMax, float yMin, float yMax) {
    eng::SceneObject& self = object();
    const glm::vec3 local = self.localPosition();
    self.setLocalPosition({std::clamp(local.x, xMin, xMax), std::clamp(local.y, yMin, yMax), 0.0f});
    if (MixingManager* level = MixingManager::Instance())
        if (eng::SceneObject* parent = level->workingParent.get())
            if (auto* clip = parent->get<eng::ClipPlayer>()) clip->setEnabled(true);
}

void MakingDrag::OnPointerRelease() {
    eng::SceneObject& self = object();
    if (!isMixingTool()) {
        // A sprite whose order a level set while it was held (the batter bowl's pour) keeps it.
        for (auto& [ref, raised] : lifted_)
            if (eng::SpriteView* sprite = ref.get(); sprite && sprite->drawOrder == raised) sprite->drawOrder -= kLift;
        lifted_.clear();
    }
    // An item that a level locked during the drag stays where the level put it, as no slide is
    // started.
    if (!isStop) isDone = true;
    if (self.tag == "tool")
        toLevel(*this, "OnPointerRelease", [&](MixingManager& level) {
            level.ShadowOff(&self);
            level.HandOn();
        });
    if (isMixingTool()) {
        if (self.childCount() > 1) show(&self.child(1), false);
        show(lastChild(self), true);
    }
}

void MakingDrag::OnFrame() {
    if (!isDone) return;
    if (stepTowards(object(), startPos, kReturnSpeed)) isDone = false;
}

// Both objects must carry the same number as their name: item "4" triggers eggTouch only on a
// target also named "4". Rows "0" to "5" ask for the tag "tool" as well.
void MakingDrag::OnTriggerEnter(eng::SceneObject& other) {
    MixingManager* level = MixingManager::Instance();
    if (!level) return;
    eng::SceneObject& self = object();
    const std::string& name = self.name;
    using Step = void (MixingManager::*)(eng::SceneObject*, eng::SceneObject*);
    struct Row {
        const char* ownName;
        bool needsTool;
        Step step;
    };
    // Each row is tested on its own; there is no row for "10".
    static const Row rows[] = {
        {"0", true, &MixingManager::FloorTouch},   {"1", true, &MixingManager::SaltTouch},
        {"2", true, &MixingManager::milkTouch},    {"3", true, &MixingManager::oilTouch},
        {"4", true, &MixingManager::eggTouch},     {"5", true, &MixingManager::cheezeTouch},
        {"6", false, &MixingManager::BowlPour},    {"7", false, &MixingManager::sugarTouch},
        {"8", false, &MixingManager::glassTouch},  {"9", false, &MixingManager::fruitTouch},
        {"11", false, &MixingManager::topingTouch},
    };
    // The loop reads other.name again after a step, so the other object has to be known to exist
    // before the next row.
    const eng::Ref<eng::SceneObject> otherRef(&other);
    for (const Row& row : rows) {
        if (name != row.ownName || other.name != row.ownName) continue;
        if (row.needsTool && self.tag != "tool") continue;
        toLevel(*this, "OnTriggerEnter", [&](MixingManager& l) { (l.*row.step)(&self, &other); });
        // A step may end the level or destroy either object.
        if (!otherRef || !MixingManager::Instance()) return;
    }
    if (self.tag == "table" && other.tag == "wall")
        toLevel(*this, "OnTriggerEnter", [&](MixingManager& l) { l.topingTouch2(&self, &other); });
}

// The "decoPrefabe" case comes first because it needs no MixingManager. Its tag reads "slice"
// while it touches the cake and "slice1" once it has left, so the tag records whether the piece
// lies on the cake.
void MakingDrag::OnTriggerStay(eng::SceneObject& other) {
    eng::SceneObject& self = object();
    if (self.name == "decoPrefabe" && other.name == "cake") {
        self.tag = "slice";
        return;
    }
    MixingManager* level = MixingManager::Instance();
    if (!level) return;
    if (self.name == "toolCollider" && other.name == "Bowl") level->Mixing(&self, &other);
    else if (self.name == "toolCollider2" && other.name == "stove") level->Mixing2(&self, &other);
}

void MakingDrag::OnTriggerExit(eng::SceneObject& other) {
    if (object().name == "decoPrefabe" && other.name == "cake") object().tag = "slice1";
}

// Resets the tool at about 0.3, 0.6 and 0.9 seconds, which also overrides a rotation set in
// between. The tag is read anew each time, so an item that has stopped being a tool is left alone.
eng::TimedRoutine MakingDrag::ToolWait() {
    for (int i = 0; i < 3; ++i) {
        co_await eng::Wait(0.3f);
        eng::SceneObject& self = object();
        if (self.tag == "tool") {
            self.setEulerAngles({0.0f, 0.0f, 0.0f});
            if (self.childCount() > 0) self.child(0).setActive(false);
        }
    }
}

// Unlocks the item without sending it home: isDone is cleared along with isStop, so it rests where
// it is until the next press and release.
eng::TimedRoutine MakingDrag::del() {
    co_await eng::Wait(0.5f);
    isStop = false;
    isDone = false;
    isDone2 = false;
}

void registerMakingDragScripts() { eng::registerComponent<MakingDrag>(); }

}  // namespace game
