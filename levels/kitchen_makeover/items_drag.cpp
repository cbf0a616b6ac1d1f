/*
 * Turns presses, drags and trigger contacts on one draggable object into calls of the level
 * script, chosen by the object's name and tag. A press records the current position as home and
 * clears isDone; a drag follows the pointer unless isStop is set; a release sets isDone, and the
 * frame callback then glides the object home until it arrives. Contacts that work by rubbing go
 * through one shared method on entry and on every later physics step, while the one-time rules run
 * on entry alone. The timed routines finish what a contact began, and stripHold_ decides whether a
 * short hold may give the item back to the finger.
 */
#include "levels/kitchen_makeover/items_drag.hpp"

#include <string_view>

#include "levels/kitchen_makeover/scene_helpers.hpp"
#include "engine/engine.hpp"
#include "engine/error.hpp"
#include "engine/media.hpp"
#include "engine/physics.hpp"
#include "engine/routine.hpp"
#include "engine/tween.hpp"
#include "levels/kitchen_makeover/level1_manager.hpp"
#include "levels/kitchen_makeover/plate_manager.hpp"

namespace game {

namespace {

// Counted from the bag's contact with the bowl. The parent's animator is switched off when this
// time is up, so a longer emptying clip would be cut short.
constexpr float kAnimatorSwitchSeconds = 7.0f;
constexpr float kJugWaterSeconds = 4.0f;
// Runs after kJugWaterSeconds, so the mixing tool is offered 4 + 2 = 6 seconds after the jug
// touches the bowl.
constexpr float kMixingToolSeconds = 2.0f;
constexpr glm::vec3 kBowlHintAt{1.75f, -0.4f, 0.0f};
constexpr glm::vec3 kBowlHintTo{0.5f, -1.3f, 0.0f};
constexpr float kBowlHintLegSeconds = 3.0f;

using makeover::withLevel;
using makeover::switchCollider;
using makeover::switchPulse;

// An item without children is passed over, so the same call serves tools with and without an extra
// picture.
void showChild0(eng::SceneObject& o, bool on) {
    if (o.childCount() > 0) o.child(0).setActive(on);
}

// Looks the object up by name on every call; if there is no such object, or it has no emitter,
// nothing happens.
void playParticlesOf(const char* name, bool play) {
    eng::SceneObject* o = eng::find(name);
    if (!o) return;
    if (auto* p = o->get<eng::ParticleEmitter>()) play ? p->play() : p->stop();
}

}  // namespace

// order, startPos and tempSprite are not registered: they are run-time state that a press fills
// in.
void ItemsDrag::describe(eng::Describe<ItemsDrag>& d) {
    d.field("isStop", &ItemsDrag::isStop)
        .field("isDone", &ItemsDrag::isDone)
        .field("cleanerSprite", &ItemsDrag::cleanerSprite)
        .field("WiperSprite", &ItemsDrag::WiperSprite)
        .field("BowlCement", &ItemsDrag::BowlCement)
        .field("JugWater", &ItemsDrag::JugWater)
        .routine("del", &ItemsDrag::del)
        .routine("AnimatorSwitch", &ItemsDrag::AnimatorSwitch)
        .routine("enableJugWater", &ItemsDrag::enableJugWater);
}

// These three differ from other items in two ways: a release makes their parent's position their
// home, and they are set back to scale 1 on arrival.
bool ItemsDrag::isCleaningTool() const {
    const std::string& n = object().name;
    return n == "CleanBrush" || n == "wiper" || n == "DustingCloth";
}

// isDone starts the glide in OnFrame, which does not look at isStop, so a stopped tool can still
// travel home while drags no longer move it.
void ItemsDrag::stopTool() {
    isStop = true;
    isDone = true;
    stripHold_.lock();
}

// ---- Pointer ---------------------------------------------------------------------------------

void ItemsDrag::OnPointerPress() {
    eng::SceneObject& self = object();
    if (self.tag == "pasteItem") withLevel<Level1Manager>(*this, "ShadowOn", [&](auto& l) { l.ShadowOn(self); });
    if (self.tag == "slice1") withLevel<Level1Manager>(*this, "ShadowOn2", [&](auto& l) { l.ShadowOn2(self); });

    auto* sprite = self.get<eng::SpriteView>();
    if (sprite) sprite->drawOrder = kHeldOrder;
    order = kHeldOrder;
    // Home for the release glide, and also the place toBlackStrip puts the item back to.
    startPos = self.position();

    // Names are compared exactly, including case: "Kandi" here opens the cement work on a press,
    // while "kandi" and "kandi2" are tools that act on contact in rub and OnTriggerEnter.
    const std::string& n = self.name;
    if (n == "Bin") {
        withLevel<Level1Manager>(*this, "Bin", [](auto& l) { l.Bin(); });
        makeover::hideHand();
        switchCollider(self, false);
    } else if (n == "floor") {
        withLevel<PlateManager>(*this, "Selection", [](auto& l) { l.Selection(); });
    } else if (n == "PuzzleButton") {
        withLevel<PlateManager>(*this, "PartOn", [](auto& l) { l.PartOn(); });
        switchCollider(self, false);
        switchPulse(self, false);
        self.setLocalScale(glm::vec3(1.0f));
    } else if (n == "Kandi") {
        withLevel<Level1Manager>(*this, "Kandi", [](auto& l) { l.Kandi(); });
        switchCollider(self, false);
    } else if (n == "CleanBrush") {
        if (sprite) {
            // The resting picture is kept before it is replaced, because OnPointerRelease puts
            // tempSprite back.
            tempSprite = sprite->sprite;
            sprite->sprite = cleanerSprite;
        }
        showChild0(self, true);
        makeover::hideHand();
    } else if (n == "wiper") {
        showChild0(self, true);
        if (sprite) {
            tempSprite = sprite->sprite;
            sprite->sprite = WiperSprite;
        }
        makeover::hideHand();
    } else if (n == "DustingCloth") {
        // The cloth is doubled in size while held and keeps its own sprite; OnFrame sets it back
        // to scale 1 once it is home.
        self.setLocalScale(glm::vec3(2.0f));
        showChild0(self, true);
        makeover::hideHand();
    } else if (n == "spong") {
        withLevel<PlateManager>(*this, "sink", [](auto& l) { l.sink(); });
        switchCollider(self, false);
        switchPulse(self, false);
        makeover::hideHand();
        self.setLocalScale(glm::vec3(0.353f));
    } else if (n == "Brush") {
        makeover::hideHand();
    }
    // Ends a glide that is still under way; otherwise OnFrame would keep pulling the item home
    // against the finger.
    isDone = false;
}

void ItemsDrag::OnPointerDrag() {
    if (isStop) return;
    makeover::followPointer(object());
    makeover::stopIdleMotion(object());
}

void ItemsDrag::OnPointerRelease() {
    eng::SceneObject& self = object();
    if (self.tag == "pasteItem") withLevel<Level1Manager>(*this, "ShadowOff", [&](auto& l) { l.ShadowOff(self); });
    if (self.tag == "slice1") withLevel<Level1Manager>(*this, "ShadowOff2", [&](auto& l) { l.ShadowOff2(self); });
    // Set for a stopped item too. After a "Black Strip" contact, which cleared the flag, the
    // release is what lets OnFrame move the item again.
    isDone = true;

    auto* sprite = self.get<eng::SpriteView>();
    const std::string& n = self.name;
    // The cleaning tools live in a holder on their grid: home is the holder, wherever the
    // tool was picked up.
    if (isCleaningTool()) {
        // The cloth is left out because its press stores nothing in tempSprite; restoring it would
        // replace its picture with whatever that field holds.
        if (sprite && n != "DustingCloth") sprite->sprite = tempSprite;
        showChild0(self, false);
        if (eng::SceneObject* parent = self.parent()) startPos = parent->position();
    }
    if (sprite) sprite->drawOrder = order;
}

void ItemsDrag::OnFrame() {
    // stepTowards is evaluated only while isDone is set, and its true result marks the arrival,
    // which ends the glide. At 7 units per second a distance of 3.5 units takes half a second.
    if (!isDone || !stepTowards(object(), startPos, kReturnSpeed)) return;
    isDone = false;
    if (isCleaningTool()) object().setLocalScale(glm::vec3(1.0f));
}

// ---- Contacts --------------------------------------------------------------------------------

void ItemsDrag::toBlackStrip() {
    // begin is given the value isStop had before this contact, so it has to run before the next
    // line sets the flag. With a result of 0 or less no routine is started, and this contact will
    // not free the item.
    const int hold = stripHold_.begin(isStop);
    isStop = true;
    isDone = false;
    // The item jumps home instead of gliding, which is why isDone is cleared just before.
    object().setPosition(startPos);
    if (hold > 0) StartRoutine(&ItemsDrag::del, hold);
}

void ItemsDrag::emptyIntoBowl(const char* state) {
    eng::SceneObject& self = object();
    if (eng::SceneObject* parent = self.parent()) {
        if (auto* animator = parent->get<eng::StateAnimator>()) {
            animator->setEnabled(true);
            animator->play(state);
        }
    }
    isDone = false;
    isStop = true;
    // A strip hold begun less than half a second ago would otherwise end during the emptying,
    // clear isStop and let the item be dragged again.
    stripHold_.lock();
    switchCollider(self, false);
}

// The rules are tested one after another and do not exclude each other, so their order matters
// when a contact meets more than one. Rules 1 and 2 need a Level1Manager and are skipped in a
// scene without one; isFridge decides which of the two can apply.
void ItemsDrag::OnTriggerEnter(eng::SceneObject& other) {
    eng::SceneObject& self = object();
    const std::string& n = self.name;
    Level1Manager* level = Level1Manager::Instance();

    // 1. A shape card on its silhouette.
    if (level && !level->isFridge && other.name == n) {
        // The tag is written before the level is told, and it is what makes ShadowOff leave this
        // silhouette showing when the finger is lifted later.
        other.tag = "slice";
        withLevel<Level1Manager>(*this, "CardCollide", [&](auto& l) { l.CardCollide(other); });
        // The remaining rules still read self and n after this call, so the method relies on the
        // object staying in place until the callback has returned.
        eng::destroy(self);
    }
    // 2. A fridge slice on its place.
    if (level && level->isFridge && self.tag == "slice1" && other.tag == "slice2" && other.name == n) {
        other.tag = "slice";
        withLevel<Level1Manager>(*this, "CardCollide2", [&](auto& l) { l.CardCollide2(other); });
        eng::destroy(self);
    }
    // 3.
    if (self.tag == "BinItem" && other.tag == "Bin")
        withLevel<Level1Manager>(*this, "BinItem", [&](auto& l) { l.BinItem(self, other); });
    // 4-6, 9, 11 and 12: the tools that work while they rub.
    rub(other, true);
    // 7-8. The cement bag and the water jug empty themselves into the bowl.
    if (n == "CementBack (1)" && other.tag == "Bowl") {
        emptyIntoBowl("CementBag");
        // The parent is handed over as a Ref and looked up again after the wait, since it may be
        // gone by then.
        StartRoutine(&ItemsDrag::AnimatorSwitch, eng::Ref<eng::SceneObject>(self.parent()));
    }
    if (n == "waterJug" && other.tag == "Bowl") {
        emptyIntoBowl("waterJug");
        StartRoutine(&ItemsDrag::enableJugWater, eng::Ref<eng::SceneObject>(self.parent()));
    }
    // 10. The cement tool dipped in the bowl.
    if (n == "kandi2" && other.tag == "Bowl") {
        if (auto* sprite = self.get<eng::SpriteView>()) sprite->color.a = 255.0f;
        if (eng::SceneObject* crack = eng::find("crack")) switchCollider(*crack, true);
        if (eng::SceneObject* burst = eng::find("starBurst")) {
            // The burst is put at the tool's first child; for a tool without children it plays
            // wherever it last stood.
            if (self.childCount() > 0) burst->setPosition(self.child(0).position());
            if (auto* p = burst->get<eng::ParticleEmitter>()) p->play();
        }
        // With the bowl inactive, the dip cannot be repeated.
        other.setActive(false);
        withLevel<Level1Manager>(*this, "hande123", [](auto& l) { l.hande123(); });
    }
    // 13.
    if (other.name == "Black Strip") toBlackStrip();
    // 14.
    if (self.tag == "plate" && other.name == "binnn")
        withLevel<Level1Manager>(*this, "BinItem2", [&](auto& l) { l.BinItem2(self, other); });
}

void ItemsDrag::OnTriggerStay(eng::SceneObject& other) { rub(other, false); }

// The rules that run on entry and again on every physics step of the contact. The rules
// between them in the entry order concern other items, so running these together keeps it.
void ItemsDrag::rub(eng::SceneObject& other, bool entering) {
    eng::SceneObject& self = object();
    const std::string& n = self.name;
    if (n == "CleanBrush" && other.tag == "Dust")
        withLevel<Level1Manager>(*this, "DustCollider", [&](auto& l) { l.DustCollider(other); });
    if (n == "wiper" && other.tag == "water")
        withLevel<Level1Manager>(*this, "waterCollider", [&](auto& l) { l.waterCollider(other); });
    if (n == "DustingCloth" && other.tag == "ClothDust")
        withLevel<Level1Manager>(*this, "ClothCollider", [&](auto& l) { l.ClothCollider(other); });
    if (n == "kandi" && other.tag == "Bowl") {
        withLevel<Level1Manager>(*this, "BowlCollider", [](auto& l) { l.BowlCollider(); });
        // Started on entry alone, while the mixing call above runs on every step; OnTriggerExit
        // stops the particles again.
        if (entering) playParticlesOf("MixParticle", true);
    }
    if (n == "kandi2" && other.tag == "WallCrack") {
        withLevel<Level1Manager>(*this, "WallCrack", [&](auto& l) { l.WallCrack(other, self); });
        if (entering) makeover::hideHand();
    }
    if (n == "Brush" && other.tag == "colorCrack")
        withLevel<Level1Manager>(*this, "ColorCrack", [&](auto& l) { l.ColorCrack(other, self); });
}

void ItemsDrag::OnTriggerExit(eng::SceneObject& other) {
    const std::string& n = object().name;
    if (n == "kandi" && other.tag == "Bowl") playParticlesOf("MixParticle", false);
    if (n == "Brush" && other.tag == "colorCrack") {
        // The level starts this sound during the contact whenever it is not playing, so leaving
        // the crack has to silence it.
        withLevel<Level1Manager>(*this, "BrushSound", [](auto& l) {
            if (eng::SoundSource* s = l.BrushSound.get()) s->stop();
        });
    }
}

// ---- Routines --------------------------------------------------------------------------------

// Ends the "Black Strip" hold numbered `hold`; isDone, set meanwhile by a release or a lock,
// stays as it is.
eng::TimedRoutine ItemsDrag::del(int hold) {
    co_await eng::Wait(kStripHoldSeconds);
    if (stripHold_.end(hold)) isStop = false;
}

eng::TimedRoutine ItemsDrag::AnimatorSwitch(eng::Ref<eng::SceneObject> parent) {
    makeover::hideHand();
    co_await eng::Wait(kAnimatorSwitchSeconds);
    if (Hand* hand = Hand::Instance.get()) {
        // A tween still running on the hand would overwrite the position set on the next line.
        engine().tweener().stop(hand->object());
        hand->Reposition(kBowlHintAt);
        hand->Rotation(glm::vec3(0.0f));
    }
    if (eng::SceneObject* root = eng::find("HelpingHand")) {
        engine().tweener().moveTo(*root, {.position = kBowlHintTo, .time = kBowlHintLegSeconds,
                                          .easeType = eng::Ease::linear, .loopType = eng::LoopType::pingPong});
    }
    if (eng::SceneObject* cement = BowlCement.get()) cement->setActive(true);
    if (eng::SceneObject* p = parent.get())
        if (auto* animator = p->get<eng::StateAnimator>()) animator->setEnabled(false);
}

eng::TimedRoutine ItemsDrag::enableJugWater(eng::Ref<eng::SceneObject> parent) {
    makeover::hideHand();
    co_await eng::Wait(kJugWaterSeconds);
    if (eng::SceneObject* water = JugWater.get()) water->setActive(true);
    // Hides the hand a second time because a hint may have been placed during the wait. With the
    // bag emptied at 0 s and the jug at 5 s, the bag's routine places its hint at 7 s and this
    // call takes it down at 9 s.
    makeover::hideHand();
    if (eng::SceneObject* p = parent.get())
        if (auto* animator = p->get<eng::StateAnimator>()) animator->setEnabled(false);
    co_await eng::Wait(kMixingToolSeconds);
    withLevel<Level1Manager>(*this, "KandiScale", [](auto& l) { l.KandiScale(); });
}

}  // namespace game
