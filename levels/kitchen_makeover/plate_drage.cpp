/*
 * Lets the pointer drag an item, glides it back after release and reports its contacts to the
 * PlateManager level. A press records where home is, a release sets isDone, and OnFrame steps the
 * item home while that flag is set. isStop blocks only the following of the pointer, so a stopped
 * item can still be pressed and sent home. Object names and tags select the level call, so
 * renaming a scene object changes what it triggers.
 */
#include "levels/kitchen_makeover/plate_drage.hpp"

#include "engine/engine.hpp"
#include "engine/media.hpp"
#include "engine/physics.hpp"
#include "engine/routine.hpp"
#include "engine/ui.hpp"
#include "levels/kitchen_makeover/plate_manager.hpp"

namespace game {

namespace {

// The held hammer is drawn about three times its resting size (0.7 / 0.225 is roughly 3.1); depth
// scale stays 1.
constexpr glm::vec3 kHammerHeld{0.7f, 0.7f, 1.0f};
constexpr glm::vec3 kHammerRest{0.225f, 0.225f, 1.0f};

void withLevel(const eng::Component& who, const char* call, auto&& fn) {
    makeover::withLevel<PlateManager>(who, call, fn);
}

// The count check lets an item without children pass through unchanged.
void showChild0(eng::SceneObject& o, bool on) {
    if (o.childCount() > 0) o.child(0).setActive(on);
}

}  // namespace

void PlateDrage::describe(eng::Describe<PlateDrage>& d) {
    d.field("isStop", &PlateDrage::isStop).field("isDone", &PlateDrage::isDone).routine("del", &PlateDrage::del);
}

bool PlateDrage::isUi() const { return object().layer == kUiLayer; }

// Setting isDone as well makes OnFrame carry the item home instead of leaving it where the lock
// caught it.
void PlateDrage::lock() {
    isStop = true;
    isDone = true;
    stripHold_.lock();
}

// Leaves isDone alone, so a glide home that is already running continues.
void PlateDrage::unlock() { isStop = false; }

void PlateDrage::OnStart() { dragged = eng::find("DraggedObject"); }

// The press neither looks at isStop nor touches isDone: a locked item still takes its new home
// where it is pressed, and the choice buttons still switch the grids.
void PlateDrage::OnPointerPress() {
    eng::SceneObject& self = object();
    if (auto* sprite = self.get<eng::SpriteView>()) {
        sprite->drawOrder = kHeldOrder;
        order = kHeldOrder;
    }
    startPos = self.position();
    if (isUi()) {
        // Must be read before the move to the canvas, or the item would return to the canvas
        // instead of its own slot.
        TempParent = self.parent();
        // Held over everything else of the UI; a scene without "bgCanvas" keeps it in place.
        if (eng::SceneObject* canvas = eng::find("bgCanvas")) {
            self.setParent(canvas, true);
            startPos = canvas->position();
        }
    }
    const std::string& n = self.name;
    if (n == "Hammer") self.setLocalScale(kHammerHeld);
    if (n == "wall") withLevel(*this, "Selection2", [](auto& l) { l.Selection2(); });
    if (n == "table") withLevel(*this, "Selection3", [](auto& l) { l.Selection3(); });
    if (n == "gridButton") withLevel(*this, "Selection4", [](auto& l) { l.Selection4(); });
}

void PlateDrage::OnPointerDrag() {
    // Cleared before the isStop test, so even a stopped item pauses its glide while dragged; the
    // release starts it again.
    isDone = false;
    if (isStop) return;
    makeover::followPointer(object());
    makeover::stopIdleMotion(object());
}

void PlateDrage::OnPointerRelease() {
    eng::SceneObject& self = object();
    // Replaces the canvas position stored by the press, so that the arrival test in OnFrame
    // compares with the slot.
    if (isUi() && TempParent) startPos = TempParent->position();
    if (auto* sprite = self.get<eng::SpriteView>()) sprite->drawOrder = order;
    if (self.name == "Hammer") self.setLocalScale(kHammerRest);
    isDone = true;
}

void PlateDrage::OnFrame() {
    if (!isDone) return;
    eng::SceneObject& self = object();
    bool home = false;
    if (isUi() && TempParent) {
        // The slot's position is read anew each frame, so the glide follows a parent that moves.
        home = stepTowards(self, TempParent->position(), kReturnSpeed);
        self.setParent(TempParent.get(), true);
        if (auto* image = self.get<eng::UiImage>()) image->color.a = 255.0f;
    } else {
        home = stepTowards(self, startPos, kReturnSpeed);
    }
    if (!home && self.position() != startPos) return;
    isDone = false;
    if (self.tag == "PlatePart" && TempParent) self.setParent(TempParent.get(), true);
}

void PlateDrage::OnTriggerEnter(eng::SceneObject& other) {
    eng::SceneObject& self = object();
    const std::string& n = self.name;
    if (n == "yellosponge" && other.tag == "plate") {
        withLevel(*this, "plateCollider", [&](auto& l) { l.plateCollider(other); });
        showChild0(self, true);
    }
    // A piece fits only a target of the same name; the target's tag then decides which level
    // method handles it.
    if (other.name == n) {
        if (other.tag == "plate") withLevel(*this, "PlacingPlate", [&](auto& l) { l.PlacingPlate(other, self); });
        if (other.tag == "PlatePart")
            withLevel(*this, "PlatePartsCollider", [&](auto& l) { l.PlatePartsCollider(other, self); });
        if (other.tag == "CabinPart")
            withLevel(*this, "CabinPartCollider", [&](auto& l) { l.CabinPartCollider(other, self); });
    }
    if (n == "Hammer" && other.tag == "CabinPart" && other.name == "Nail") {
        withLevel(*this, "CabinPartCollider2", [&](auto& l) { l.CabinPartCollider2(other); });
        // With its collider off, a nail that has been hit can't report the same blow again.
        makeover::switchCollider(other, false);
    }
    if (other.name == "Black Strip") {
        // The old isStop has to be passed on before the next line overwrites it, since the hold
        // needs to know whether the item was already stopped.
        const int hold = stripHold_.begin(isStop);
        isStop = true;
        // Without this, OnFrame could go on gliding an item that is put back at startPos at once.
        isDone = false;
        self.setPosition(startPos);
        if (hold > 0) StartRoutine(&PlateDrage::del, hold);
    }
}

// Repeats the report made on entry for as long as the contact lasts, so the level's plateCollider
// must expect many calls per plate.
void PlateDrage::OnTriggerStay(eng::SceneObject& other) {
    if (object().name == "yellosponge" && other.tag == "plate")
        withLevel(*this, "plateCollider", [&](auto& l) { l.plateCollider(other); });
}

void PlateDrage::OnTriggerExit(eng::SceneObject& other) {
    if (object().name == "yellosponge" && other.tag == "plate") showChild0(object(), false);
}

// Frees only what the strip itself stopped; a lock by the level meanwhile stays.
eng::TimedRoutine PlateDrage::del(int hold) {
    co_await eng::Wait(kStripHoldSeconds);
    if (stripHold_.end(hold)) isStop = false;
}

}  // namespace game
