/*
 * Runs the cake levels as a chain in which a finished step switches on the object or button that
 * leads to the next one. A contact or tap calls a step, the step starts moves and sounds, and a
 * routine offers the next object after a wait. makingCounter picks the current entry in the tool
 * list of the cake being made, while further counters and the scene name choose between branches
 * that share the same methods. The pouring steps do not check which item was meant, so a step
 * called out of turn shifts the items after it.
 */
#include "levels/cake_making/making_manager.hpp"

#include <optional>
#include <string>

#include "core/hand.hpp"
#include "core/motion.hpp"
#include "engine/engine.hpp"
#include "engine/error.hpp"
#include "engine/physics.hpp"
#include "engine/routine.hpp"
#include "engine/tween.hpp"
#include "levels/cake_making/cake2_drage.hpp"
#include "levels/cake_making/making_drag.hpp"

namespace game {

namespace {

constexpr glm::vec3 kDoorHint{-2.6f, 0.2f, 0.0f};
// The doors slide along x only: the left one from -3.6 to -4.5, the right one from -2.647 to -1.7.
// y is 0.75 in all four positions, so a change of door height has to be made in each.
constexpr glm::vec3 kLeftDoorOpen{-4.5f, 0.75f, 0.0f};
constexpr glm::vec3 kRightDoorOpen{-1.7f, 0.75f, 0.0f};
constexpr glm::vec3 kLeftDoorShut{-3.6f, 0.75f, 0.0f};
constexpr glm::vec3 kRightDoorShut{-2.647f, 0.75f, 0.0f};
// The size equals the chef's own scale of 0.18; the negative x mirrors the figure so that it faces
// the other way.
constexpr glm::vec3 kChefTurned{-0.18f, 0.18f, 0.18f};
constexpr glm::vec3 kChefWalkScale{0.8f, 0.8f, 1.0f};
constexpr float kDoorSeconds = 2.0f;
constexpr float kChefScaleSeconds = 0.5f;
constexpr int kDoorOrderOpen = 3;

// Degrees about z. The routines that send a poured item home set the rotation back to zero.
constexpr glm::vec3 kTilt{0.0f, 0.0f, -50.0f};
constexpr glm::vec3 kAboveBowl{-1.0f, 1.0f, 0.0f};
constexpr glm::vec3 kBowlAsideScale{0.63f, 0.63f, 1.0f};
constexpr glm::vec3 kSlicesAway{0.0f, -9.0f, 0.0f};
constexpr int kPineappleSlices = 4;
// Its exact value carries no meaning: MilkCollide only asks whether gt is still 0.
constexpr int kMilkDetourDone = 12;
// The oven door opens by being squashed to 0.3 of its height and the fridge door to 0.4 of its
// width; a scale of 1 means shut for both.
constexpr glm::vec3 kDoorOpen{1.0f, 0.3f, 1.0f};
constexpr float kBakeSeconds = 5.0f;
constexpr glm::vec3 kFridgeOpen{0.4f, 1.0f, 1.0f};
constexpr glm::vec3 kGlassOut{1.9f, 1.9f, 1.0f};
constexpr int kFridgeDoorInFront = 45;
constexpr int kFridgeDoorBehind = 2;

// The scene whose flow branches off: pineapple slices follow the first milk, a third tin is filled
// on the stove, and the third tool list comes straight after the first cake.
const std::string kDetourScene = "Level4n";

// A null object or a missing component is skipped, so a step can name scene fields that a
// particular scene leaves unset.
template <class T>
void enable(eng::SceneObject* o, bool on) {
    if (!o) return;
    if (T* c = o->get<T>()) c->setEnabled(on);
}

void setCollider(eng::SceneObject* o, bool on) { enable<eng::ColliderBox>(o, on); }
void setGrow(eng::SceneObject* o, bool on) { enable<ScaleHelper2>(o, on); }
void show(eng::SceneObject* o, bool on) {
    if (o) o->setActive(on);
}
void play(eng::SoundSource* s) {
    if (s) s->play();
}
void stop(eng::SoundSource* s) {
    if (s) s->stop();
}
// Gives null for a null parent or an index past the last child, which the helpers above accept.
// The index must be 0 or more.
eng::SceneObject* childAt(eng::SceneObject* o, int i) {
    if (!o || i >= o->childCount()) return nullptr;
    return &o->child(i);
}

bool inScene(const std::string& name) { return eng::activeSceneName() == name; }

}  // namespace

// These strings are the names by which scenes, buttons and relays reach the level, and
// StartRoutine("placeBowl") and its like use them too, so renaming one breaks its callers. Several
// differ only in case and mean different fields: shapedBowl2 and ShapedBowl2, Cake3Making and
// cake3Making. Cake1Collide2 has two overloads; the Args entry selects the one that takes a single
// object.
void MakingManager::describe(eng::Describe<MakingManager>& d) {
    d.field("Chef", &MakingManager::Chef)
        .field("LeftDoor", &MakingManager::LeftDoor)
        .field("RightDoor", &MakingManager::RightDoor)
        .field("StarEffect", &MakingManager::StarEffect)
        .field("HandParent", &MakingManager::HandParent)
        .field("FullScreenEffect", &MakingManager::FullScreenEffect)
        .field("statusSlider", &MakingManager::statusSlider)
        .field("ApplySound", &MakingManager::ApplySound)
        .field("DoorButton", &MakingManager::DoorButton)
        .field("Point1", &MakingManager::Point1)
        .field("Point2", &MakingManager::Point2)
        .field("Point3", &MakingManager::Point3)
        .field("Cake1Tools", &MakingManager::Cake1Tools)
        .field("MakingBowl", &MakingManager::MakingBowl)
        .field("floorLayer", &MakingManager::floorLayer)
        .field("PowderPouring", &MakingManager::PowderPouring)
        .field("waterLayer", &MakingManager::waterLayer)
        .field("LiquadPouring", &MakingManager::LiquadPouring)
        .field("SugarLayer", &MakingManager::SugarLayer)
        .field("PineAppleSlices", &MakingManager::PineAppleSlices)
        .field("CaramelLayer", &MakingManager::CaramelLayer)
        .field("EggPos", &MakingManager::EggPos)
        .field("EggYolk", &MakingManager::EggYolk)
        .field("Complete1", &MakingManager::Complete1)
        .field("bowlPlacingPoint", &MakingManager::bowlPlacingPoint)
        .field("BowlButton", &MakingManager::BowlButton)
        .field("MixingSound", &MakingManager::MixingSound)
        .field("MixingParticles", &MakingManager::MixingParticles)
        .field("shapedBowl2", &MakingManager::shapedBowl2)
        .field("BowlButton2", &MakingManager::BowlButton2)
        .field("Glass", &MakingManager::Glass)
        .field("shapeBowl", &MakingManager::shapeBowl)
        .field("shappedPoint", &MakingManager::shappedPoint)
        .field("chocolate", &MakingManager::chocolate)
        .field("WaterLayer2", &MakingManager::WaterLayer2)
        .field("OvenDoor", &MakingManager::OvenDoor)
        .field("OvenLight", &MakingManager::OvenLight)
        .field("OvenSond", &MakingManager::OvenSond)
        .field("OvenButton", &MakingManager::OvenButton)
        .field("ShapedBowl2", &MakingManager::ShapedBowl2)
        .field("Stove", &MakingManager::Stove)
        .field("OvenButton2", &MakingManager::OvenButton2)
        .field("Cake22", &MakingManager::Cake22)
        .field("Creame", &MakingManager::Creame)
        .field("Layer1", &MakingManager::Layer1)
        .field("stoveBtn2", &MakingManager::stoveBtn2)
        .field("fire", &MakingManager::fire)
        .field("Cake4", &MakingManager::Cake4)
        .field("CreamPoint", &MakingManager::CreamPoint)
        .field("shapedBowl3", &MakingManager::shapedBowl3)
        .field("Cake5", &MakingManager::Cake5)
        .field("chocolatePoint", &MakingManager::chocolatePoint)
        .field("stoveButton", &MakingManager::stoveButton)
        .field("Point4", &MakingManager::Point4)
        .field("Cake2Making", &MakingManager::Cake2Making)
        .field("Cake3Making", &MakingManager::Cake3Making)
        .field("Candy", &MakingManager::Candy)
        .field("HideObject1", &MakingManager::HideObject1)
        .field("HideObject2", &MakingManager::HideObject2)
        .field("Decoration", &MakingManager::Decoration)
        .field("deco", &MakingManager::deco)
        .field("garlishSprites", &MakingManager::garlishSprites)
        .field("PasteSprites1", &MakingManager::PasteSprites1)
        .field("PasteSprites2", &MakingManager::PasteSprites2)
        .field("TopSprites", &MakingManager::TopSprites)
        .field("TickButton", &MakingManager::TickButton)
        .field("cake1", &MakingManager::cake1)
        .field("shappedStartPos", &MakingManager::shappedStartPos)
        .field("completePanel", &MakingManager::completePanel)
        .field("vanilaLayer", &MakingManager::vanilaLayer)
        .field("GameComplete", &MakingManager::GameComplete)
        .field("Cake2Tools", &MakingManager::Cake2Tools)
        .field("Cake3Tools", &MakingManager::Cake3Tools)
        .field("mangoSlices", &MakingManager::mangoSlices)
        .field("appleSlices", &MakingManager::appleSlices)
        .field("BananaSlices", &MakingManager::BananaSlices)
        .field("FridgeDoor", &MakingManager::FridgeDoor)
        .field("FridgeButton", &MakingManager::FridgeButton)
        .field("cake3Making", &MakingManager::cake3Making)
        .field("sugar3Layer", &MakingManager::sugar3Layer)
        .field("water3Layer", &MakingManager::water3Layer)
        .method("ChefActive", &MakingManager::ChefActive)
        .method("DoorClick", &MakingManager::DoorClick)
        .method("MoveCharacter3", &MakingManager::MoveCharacter3)
        .method("Home", &MakingManager::Home)
        .method("Next", &MakingManager::Next)
        .method("Repaly", &MakingManager::Repaly)
        .method("FloorCollide", &MakingManager::FloorCollide)
        .method("FloorCollide2", &MakingManager::FloorCollide2)
        .method("FloorCollide3", &MakingManager::FloorCollide3)
        .method("JugCollide", &MakingManager::JugCollide)
        .method("JugCollide2", &MakingManager::JugCollide2)
        .method("JugCollide3", &MakingManager::JugCollide3)
        .method("SugarCollide", &MakingManager::SugarCollide)
        .method("SugarCollide2", &MakingManager::SugarCollide2)
        .method("SugarCollide3", &MakingManager::SugarCollide3)
        .method("CornCollide", &MakingManager::CornCollide)
        .method("CaramelCollide", &MakingManager::CaramelCollide)
        .method("MilkCollide", &MakingManager::MilkCollide)
        .method("EggCollide0", &MakingManager::EggCollide0)
        .method("EggCollide", &MakingManager::EggCollide)
        .method("EggCollide2", &MakingManager::EggCollide2)
        .method("PineAppleSliceTouch", &MakingManager::PineAppleSliceTouch)
        .method("MixingCollide", &MakingManager::MixingCollide)
        .method("MixingCollide2", &MakingManager::MixingCollide2)
        .method("MixingCollide3", &MakingManager::MixingCollide3)
        .method("shapedBowlclick", &MakingManager::shapedBowlclick)
        .method("Oven", &MakingManager::Oven)
        .method("Oven2", &MakingManager::Oven2)
        .method("OvenClick", &MakingManager::OvenClick)
        .method("OvenClick2", &MakingManager::OvenClick2)
        .method("Cake1Collide", &MakingManager::Cake1Collide)
        .method("stopCream4", &MakingManager::stopCream4)
        .method("shapedBowlclick2", &MakingManager::shapedBowlclick2)
        .method("StoveClick", &MakingManager::StoveClick)
        .method("StoveClick2", &MakingManager::StoveClick2)
        .method("jugCollide4", &MakingManager::jugCollide4)
        .method("SugarCollide4", &MakingManager::SugarCollide4)
        .method("Cake1Collide2", eng::Args<eng::SceneObject*>{}, &MakingManager::Cake1Collide2)
        .method("ShowDecotion", &MakingManager::ShowDecotion)
        .method("Cake1Layer1", &MakingManager::Cake1Layer1)
        .method("Cake1Layer2", &MakingManager::Cake1Layer2)
        .method("ActiveCandy", &MakingManager::ActiveCandy)
        .method("CandyLayer", &MakingManager::CandyLayer)
        .method("Cake1Layer12", &MakingManager::Cake1Layer12)
        .method("Cake1Layer13", &MakingManager::Cake1Layer13)
        .method("Cake1Layer125", &MakingManager::Cake1Layer125)
        .method("decoDone", &MakingManager::decoDone)
        .method("fruitClick", &MakingManager::fruitClick)
        .method("KnifeAnimation", &MakingManager::KnifeAnimation)
        .method("KnifeAnimation2", &MakingManager::KnifeAnimation2)
        .method("KnifeAnimation3", &MakingManager::KnifeAnimation3)
        .method("mangoSliceTouch", &MakingManager::mangoSliceTouch)
        .method("AppleSliceTouch", &MakingManager::AppleSliceTouch)
        .method("BananaSliceTouch", &MakingManager::BananaSliceTouch)
        .method("GlassTouch", &MakingManager::GlassTouch)
        .method("FridgeCollider", &MakingManager::FridgeCollider)
        .method("FridgeButtonClick", &MakingManager::FridgeButtonClick)
        .routine("CloseDoor", &MakingManager::CloseDoor)
        .routine("NextTool", &MakingManager::NextTool)
        .routine("NextTool2", &MakingManager::NextTool2)
        .routine("NextTool3", &MakingManager::NextTool3)
        .routine("eggAnim", &MakingManager::eggAnim)
        .routine("dl", &MakingManager::dl)
        .routine("dl2", &MakingManager::dl2)
        .routine("placeBowl", &MakingManager::placeBowl)
        .routine("placeBowl2", &MakingManager::placeBowl2)
        .routine("placeBowl3", &MakingManager::placeBowl3)
        .routine("placeFloor", &MakingManager::placeFloor)
        .routine("LightOff", &MakingManager::LightOff)
        .routine("PlaceshapedAgain", &MakingManager::PlaceshapedAgain)
        .routine("PlaceshapedAgain2", &MakingManager::PlaceshapedAgain2)
        .routine("stopCream", &MakingManager::stopCream)
        .routine("shapedBowlMove3", &MakingManager::shapedBowlMove3)
        .routine("sugar3Active", &MakingManager::sugar3Active)
        .routine("sugar3Active2", &MakingManager::sugar3Active2)
        .routine("stopCream2", &MakingManager::stopCream2)
        .routine("stopFire", &MakingManager::stopFire)
        .routine("deco2", &MakingManager::deco2)
        .routine("deco3", &MakingManager::deco3)
        .routine("Cake2", &MakingManager::Cake2)
        .routine("MangoSlices", &MakingManager::MangoSlices)
        .routine("AppleSlices", &MakingManager::AppleSlices)
        .routine("bananaSlices", &MakingManager::bananaSlices)
        .routine("FridgeClose", &MakingManager::FridgeClose);
}

// ---- Creation, start, utilities -------------------------------------------------------------

void MakingManager::OnCreated() {
    // The time scale belongs to the engine's clock, not to this object; setting it keeps a changed
    // scale from carrying over into the level.
    eng::clock::setTimeScale(1.0f);
    // CakeCounter selects the tin in shapedBowlclick and goes 1, 2, 3. CakeCounter2 selects the
    // tin that PlaceshapedAgain fetches from the oven and goes 1, 2.
    CakeCounter = 1;
    CakeCounter2 = 1;
}

void MakingManager::OnStart() {
    instance = this;
    CreamCounter = 0;
    makingCounter = 0;
    eng::clock::setTimeScale(1.0f);
    if (statusSlider) statusSlider->object().setActive(false);
    eng::clock::setTimeScale(1.0f);
    findChefParts();
    // "Level2" offers the first item at once. With the door intro, the same offer comes at the end
    // of CloseDoor, after the chef's walk.
    if (inScene("Level2")) offer(item(Cake::First, 0));
}

// The chef's walking parts are not scene fields: the object that the walk scales is the
// chef's parent (the chef itself carries its facing scale of 0.18), and the arm that holds
// the spoon is the first animator below the chef; a chef without one uses its own.
void MakingManager::findChefParts() {
    if (!Chef) {
        eng::log("MakingManager: no Chef; the intro walks nobody");
        return;
    }
    chefParent = Chef->parent();
    if (!chefParent) eng::log("MakingManager: Chef has no parent to scale while it walks");
    ChefAnimator = nullptr;
    // The first child that yields an animator wins, so the order of the chef's children in the
    // scene decides which one serves as the spoon arm.
    for (eng::SceneObject* child : Chef->children())
        if (auto* arm = child->getInChildren<eng::StateAnimator>(true)) {
            ChefAnimator = arm;
            break;
        }
    if (!ChefAnimator) ChefAnimator = Chef->get<eng::StateAnimator>();
    if (!ChefAnimator) eng::log("MakingManager: Chef has no animator for the spoon");
}

// Returns at once while the tween runs for `time` seconds. A step that needs the object to have
// arrived must wait in a routine for at least that long.
void MakingManager::MoveTo(eng::SceneObject& object, glm::vec3 position, float time) {
    engine().tweener().moveTo(object, {.position = position, .time = time, .easeType = eng::Ease::linear});
}

void MakingManager::ScaleTo(eng::SceneObject& object, glm::vec3 scale, float time) {
    engine().tweener().scaleTo(object, {.scale = scale, .time = time, .easeType = eng::Ease::linear});
}

void MakingManager::Home() { eng::loadScene("Selection"); }
void MakingManager::Next() { eng::loadScene("Level4n"); }
void MakingManager::Repaly() { eng::loadScene(eng::activeSceneName()); }

MakingManager::ObjList& MakingManager::tools(Cake cake) {
    switch (cake) {
        case Cake::Second: return Cake2Tools;
        case Cake::Third: return Cake3Tools;
        default: return Cake1Tools;
    }
}

// A bad index is logged and gives null: with 8 entries, 0 to 7 are valid and 8 is not. offer,
// withdraw and show accept that null, so a short list skips an item instead of ending the step.
eng::SceneObject* MakingManager::item(Cake cake, int index) {
    const ObjList& list = tools(cake);
    if (index < 0 || index >= static_cast<int>(list.size())) {
        eng::log("MakingManager: no item " + std::to_string(index) + " in Cake" +
                 std::to_string(static_cast<int>(cake) + 1) + "Tools (" + std::to_string(list.size()) + " items)");
        return nullptr;
    }
    return list[static_cast<size_t>(index)].get();
}

// Makes an object the player's next choice: ScaleHelper draws attention and the collider lets it
// be touched. withdraw reverses exactly these two; it does not undo setGrow, which switches the
// separate ScaleHelper2.
void MakingManager::offer(eng::SceneObject* o) {
    enable<ScaleHelper>(o, true);
    setCollider(o, true);
}

void MakingManager::withdraw(eng::SceneObject* o) {
    enable<ScaleHelper>(o, false);
    setCollider(o, false);
}

// There is one star effect for the whole level, so a second call moves it away from the first
// target.
void MakingManager::starAt(const eng::SceneObject& target) {
    if (!StarEffect) return;
    StarEffect->object().setPosition(target.position());
    StarEffect->play();
}

// ---- Intro -----------------------------------------------------------------------------------

void MakingManager::ChefActive() {
    show(Chef.get(), true);
    if (DoorButton) DoorButton->interactable = true;
    if (Hand* hand = Hand::Instance.get()) hand->Reposition(kDoorHint);
}

void MakingManager::DoorClick() {
    // Hides the UI element selected at the click, so that a second tap cannot start CloseDoor
    // again while the first run is still waiting.
    show(engine().ui().selected(), false);
    if (Hand* hand = Hand::Instance.get()) hand->HideHand();
    MoveTo(*LeftDoor, kLeftDoorOpen, kDoorSeconds);
    MoveTo(*RightDoor, kRightDoorOpen, kDoorSeconds);
    StartRoutine(&MakingManager::CloseDoor);
}

// Counted from the click, the doors are open and the chef sets off for Point1 at 2.0 seconds, the
// doors shut and the chef heads for Point2 at 4.2, the last walk to Point3 starts at 6.3, and the
// first item is offered at 8.2. The moves take 2 seconds each, so a changed move time needs its
// wait changed too. The doors, Chef and Point1 to Point3 must be set in the scene.
eng::TimedRoutine MakingManager::CloseDoor() {
    co_await eng::Wait(2.0f);
    for (eng::SceneObject* door : {LeftDoor.get(), RightDoor.get()})
        if (auto* sprite = door ? door->get<eng::SpriteView>() : nullptr) sprite->drawOrder = kDoorOrderOpen;
    MoveTo(*Chef, Point1->position(), 2.0f);
    if (ChefAnimator) ChefAnimator->setFlag("spoon", false);
    if (auto* walk = Chef->get<eng::StateAnimator>()) walk->setFlag("walk", true);
    if (chefParent) ScaleTo(*chefParent, kChefWalkScale, kChefScaleSeconds);
    co_await eng::Wait(2.2f);
    MoveTo(*LeftDoor, kLeftDoorShut, kDoorSeconds);
    MoveTo(*RightDoor, kRightDoorShut, kDoorSeconds);
    MoveTo(*Chef, Point2->position(), 2.0f);
    if (chefParent) ScaleTo(*chefParent, glm::vec3(1.0f), kChefScaleSeconds);
    co_await eng::Wait(2.1f);
    MoveTo(*Chef, Point3->position(), 2.0f);
    co_await eng::Wait(1.9f);
    // The turn is written to the chef itself while the walk scales the parent, so the mirrored
    // facing and the walking size do not overwrite each other.
    Chef->setLocalScale(kChefTurned);
    offer(item(Cake::First, 0));
    if (auto* walk = Chef->get<eng::StateAnimator>()) walk->setFlag("walk", false);
    if (ChefAnimator) ChefAnimator->setFlag("spoon", true);
}

void MakingManager::MoveCharacter3() { MoveTo(*Chef, Point4->position(), 2.0f); }

// ---- Ingredients -----------------------------------------------------------------------------

eng::SceneObject* MakingManager::pour(const Pour& p, eng::SceneObject* egg) {
    // Reads the list entry before the counter goes up. The egg steps pass the touched object
    // instead, since the egg to move is the one that made the contact.
    eng::SceneObject* poured = egg ? egg : item(p.cake, makingCounter);
    play(p.sound);
    // A missing entry skips just the move; the counter and the next offer still follow, so the
    // chain does not stall.
    if (poured) {
        // A tilted item goes beside and above the bowl: with the bowl at (2, 0, 0) it stops at (1,
        // 1, 0). An egg is not tilted and goes to EggPos.
        if (p.tilt) {
            poured->setLocalEulerAngles(kTilt);
            MoveTo(*poured, MakingBowl->position() + kAboveBowl, p.seconds);
        } else {
            MoveTo(*poured, EggPos->position(), p.seconds);
        }
        // The collider is left alone here. BoolSetting switches it off for a poured drag item, and
        // eggAnim does so for an egg.
        enable<ScaleHelper>(poured, false);
    }
    // Raised before NextTool reads it: pouring entry 0 leaves the counter at 1, and entry 1 is
    // offered after the wait.
    ++makingCounter;
    // A null layer means that the caller sees to the layer and the next offer itself, as
    // MilkCollide does.
    if (p.layer) {
        setGrow(p.layer, true);
        startNextTool(p.cake);
    }
    return poured;
}

void MakingManager::startNextTool(Cake cake) {
    switch (cake) {
        case Cake::First: StartRoutine(&MakingManager::NextTool); break;
        case Cake::Second: StartRoutine(&MakingManager::NextTool2); break;
        case Cake::Third: StartRoutine(&MakingManager::NextTool3); break;
    }
}

// The three versions of each step differ only in the cake whose list supplies the item; bowl,
// layers and sounds are shared. The braces give the cake, the sound, whether to tilt, the move
// time in seconds and the layer to grow.
void MakingManager::FloorCollide() { pour({Cake::First, PowderPouring.get(), true, 0.5f, floorLayer.get()}); }
void MakingManager::FloorCollide2() { pour({Cake::Second, PowderPouring.get(), true, 0.5f, floorLayer.get()}); }
void MakingManager::FloorCollide3() { pour({Cake::Third, PowderPouring.get(), true, 0.5f, floorLayer.get()}); }
void MakingManager::JugCollide() { pour({Cake::First, LiquadPouring.get(), true, 1.0f, waterLayer.get()}); }
void MakingManager::JugCollide2() { pour({Cake::Second, LiquadPouring.get(), true, 1.0f, waterLayer.get()}); }
void MakingManager::JugCollide3() { pour({Cake::Third, LiquadPouring.get(), true, 1.0f, waterLayer.get()}); }
void MakingManager::SugarCollide() { pour({Cake::First, PowderPouring.get(), true, 1.0f, SugarLayer.get()}); }
void MakingManager::SugarCollide2() { pour({Cake::Second, PowderPouring.get(), true, 1.0f, SugarLayer.get()}); }
void MakingManager::SugarCollide3() { pour({Cake::Third, PowderPouring.get(), true, 1.0f, SugarLayer.get()}); }
// Grows the same layer as the sugar, so a recipe uses the corn in the sugar's place.
void MakingManager::CornCollide() { pour({Cake::First, PowderPouring.get(), true, 1.0f, SugarLayer.get()}); }
void MakingManager::CaramelCollide() { pour({Cake::First, PowderPouring.get(), true, 1.0f, CaramelLayer.get()}); }

void MakingManager::MilkCollide() {
    // With no layer given, pour only moves the milk and raises the counter. The layer and the next
    // offer follow below, or wait for PineAppleSliceTouch when the slices come first.
    pour({Cake::First, LiquadPouring.get(), true, 1.0f, nullptr});
    if (inScene(kDetourScene) && gt == 0) {
        // Only the first milk of this scene: the pineapple slices come before the next item.
        StartRoutine(&MakingManager::dl);
        // Marks the slices as handled, so a later milk in this scene takes the ordinary path
        // below.
        gt = kMilkDetourDone;
        return;
    }
    setGrow(SugarLayer.get(), true);
    StartRoutine(&MakingManager::NextTool);
}

void MakingManager::EggCollide0(eng::SceneObject* egg) {
    // One egg starts two routines: NextTool through pour, for the next offer, and eggAnim for the
    // yolk. eggAnim receives a Ref because the egg may be gone by the time its wait ends.
    if (!egg) return;
    pour({Cake::First, nullptr, false, 1.0f, CaramelLayer.get()}, egg);
    StartRoutine(&MakingManager::eggAnim, eng::Ref<eng::SceneObject>(egg));
}

void MakingManager::EggCollide(eng::SceneObject* egg) {
    if (!egg) return;
    pour({Cake::Second, nullptr, false, 1.0f, CaramelLayer.get()}, egg);
    StartRoutine(&MakingManager::eggAnim, eng::Ref<eng::SceneObject>(egg));
}

void MakingManager::EggCollide2(eng::SceneObject* egg) {
    if (!egg) return;
    pour({Cake::Third, nullptr, false, 1.0f, CaramelLayer.get()}, egg);
    StartRoutine(&MakingManager::eggAnim, eng::Ref<eng::SceneObject>(egg));
}

void MakingManager::PineAppleSliceTouch(eng::SceneObject* slice) {
    // True only for the fourth slice. What follows is the part of MilkCollide that was put off,
    // the layer and the next offer; dl2 then moves the slices' parent out of the way.
    if (!useSlice(slice, kPineappleSlices)) return;
    setGrow(SugarLayer.get(), true);
    StartRoutine(&MakingManager::NextTool);
    StartRoutine(&MakingManager::dl2);
}

// The next item is read after the wait: two quick steps offer the one two places on, twice.
void MakingManager::offerNext(Cake cake) {
    // Both pouring sounds are stopped because this method is not told which of them the step had
    // started.
    stop(PowderPouring.get());
    stop(LiquadPouring.get());
    play(ApplySound.get());
    if (MakingBowl) starAt(*MakingBowl);
    offer(item(cake, makingCounter));
}

eng::TimedRoutine MakingManager::NextTool() {
    co_await eng::Wait(kNextItemSeconds);
    offerNext(Cake::First);
}

eng::TimedRoutine MakingManager::NextTool2() {
    co_await eng::Wait(kNextItemSeconds);
    offerNext(Cake::Second);
}

eng::TimedRoutine MakingManager::NextTool3() {
    co_await eng::Wait(kNextItemSeconds);
    offerNext(Cake::Third);
}

eng::TimedRoutine MakingManager::eggAnim(eng::Ref<eng::SceneObject> egg) {
    // Equal to the egg's move time in pour, so the yolk appears as the egg reaches EggPos. It is
    // then visible for half a second.
    co_await eng::Wait(1.0f);
    show(EggYolk.get(), true);
    setCollider(egg.get(), false);
    co_await eng::Wait(0.5f);
    show(EggYolk.get(), false);
}

eng::TimedRoutine MakingManager::dl() {
    // The slices leave 3 seconds after the milk and reach the stove at 4.
    co_await eng::Wait(3.0f);
    MoveTo(*PineAppleSlices, Stove->position(), 1.0f);
}

eng::TimedRoutine MakingManager::dl2() {
    co_await eng::Wait(2.0f);
    MoveTo(*PineAppleSlices, kSlicesAway, 1.0f);
}

// ---- Whisking --------------------------------------------------------------------------------

void MakingManager::MixingCollide() { whiskTick(Cake::First); }
void MakingManager::MixingCollide2() { whiskTick(Cake::Second); }
// The third cake's whisk is not withdrawn, so one left in the bowl fills the bar again and
// sets the bowl aside once more; the bowl has moved away from it by then, so a whisk that
// the player lets go of stops touching it.
void MakingManager::MixingCollide3() { whiskTick(Cake::Third); }

void MakingManager::whiskTick(Cake cake) {
    // This runs on every contact tick, so the sound is started only when it is not already
    // playing; otherwise each tick would start it again.
    if (MixingSound && !MixingSound->isPlaying()) MixingSound->play();
    if (statusSlider) statusSlider->object().setActive(true);
    // Each tick closes a fixed share of the gap that is left, so the bar rises quickly at first
    // and then ever more slowly. At a rate of 0.1, for instance, it goes 0, 0.1, 0.19, 0.271. It
    // approaches 1 without a last step that lands on it, which is why the finish is tested against
    // kBarDone.
    fillValue = fillValue + (1.0f - fillValue) * kRate;
    if (statusSlider) statusSlider->setValue(fillValue);
    if (auto* batter = Complete1 ? Complete1->get<eng::SpriteView>() : nullptr) {
        // The batter's alpha follows the same formula from its present value, so the batter fades
        // in as the bar fills.
        cl = batter->color;
        cl.a = cl.a + (1.0f - cl.a) * kRate;
        alphaValue = cl.a;
        batter->color = cl;
    }
    if (fillValue < kBarDone) return;

    if (Complete1) starAt(*Complete1);
    stop(MixingSound.get());
    play(ApplySound.get());
    // The pours have moved makingCounter past the ingredients to the whisk's entry, so this must
    // run before the counter is set to 0 below.
    if (cake != Cake::Third) withdraw(item(cake, makingCounter));
    // The layers serve the next batter too. Their growing is stopped before the scale goes to
    // zero, as a running grow would bring them back at once.
    for (eng::SceneObject* layer : {waterLayer.get(), floorLayer.get(), SugarLayer.get(), CaramelLayer.get()}) {
        if (!layer) continue;
        setGrow(layer, false);
        layer->setLocalScale(glm::vec3(0.0f));
    }
    if (FullScreenEffect) FullScreenEffect->play();
    if (MixingParticles) MixingParticles->stop();
    // The third cake takes the first cake's route in "Level4n" and has its own routine,
    // placeBowl3, elsewhere.
    if (cake == Cake::First || (cake == Cake::Third && inScene(kDetourScene))) StartRoutine("placeBowl");
    else if (cake == Cake::Second) StartRoutine("placeBowl2");
    else StartRoutine("placeBowl3");
    // The next batter starts at entry 0 with an empty bar. Clearing fillValue also keeps the next
    // contact tick from finishing the whisking a second time.
    makingCounter = 0;
    alphaValue = 0.0f;
    fillValue = 0.0f;
    if (statusSlider) {
        statusSlider->setValue(0.0f);
        statusSlider->object().setActive(false);
    }
}

// ---- The bowl set aside and the tins -------------------------------------------------------------

void MakingManager::setBowlAside() {
    // The bowl glides for a second, but its smaller size applies at once.
    MoveTo(*MakingBowl, bowlPlacingPoint->position(), 1.0f);
    MakingBowl->setLocalScale(kBowlAsideScale);
}

eng::TimedRoutine MakingManager::placeBowl() {
    setBowlAside();
    setCollider(shapeBowl.get(), true);
    co_await eng::Wait(2.0f);
    // CakeCounter tells which tin is due: 1 or 3 makes shapeBowl grow, 2 makes shapedBowl2 grow.
    // With another value the routine ends without showing the button.
    if (CakeCounter == 1 || CakeCounter == 3) setGrow(shapeBowl.get(), true);
    else if (CakeCounter == 2) setGrow(shapedBowl2.get(), true);
    else co_return;
    // The tin button is hidden by its own tap; without showing it again the next tin could
    // never be placed.
    show(BowlButton.get(), true);
}

eng::TimedRoutine MakingManager::placeBowl2() {
    // Here the wait comes first, so the bowl stays in place for 2 seconds after the whisking;
    // placeBowl moves it at once.
    co_await eng::Wait(2.0f);
    setBowlAside();
    setGrow(shapeBowl.get(), true);
    setCollider(shapeBowl.get(), true);
    setCollider(shappedPoint.get(), false);
    show(Stove.get(), true);
    setCollider(MakingBowl.get(), false);
    setCollider(Stove.get(), true);
    // Child 4 is found by its index, so the order of the bowl's children in the scene matters.
    // StoveClick switches this collider on again once the stove is lit.
    setCollider(childAt(MakingBowl.get(), 4), false);
    // As the tin button: hidden by its tap, so the stove step needs it shown here.
    show(BowlButton2.get(), true);
}

eng::TimedRoutine MakingManager::placeBowl3() {
    co_await eng::Wait(2.0f);
    setGrow(MakingBowl.get(), true);
    // One unit above the stove, the same spot to which FridgeButtonClick brings the glass back.
    MoveTo(*Glass, Stove->position() + glm::vec3(0.0f, 1.0f, 0.0f), 1.0f);
    setCollider(childAt(MakingBowl.get(), 4), true);
    setCollider(childAt(MakingBowl.get(), 5), false);
    setCollider(Glass.get(), true);
}

void MakingManager::shapedBowlclick() {
    show(BowlButton.get(), false);
    setGrow(shapeBowl.get(), false);
    // Moves the tin that is due and advances the counter: at 1 shapeBowl goes and the counter
    // becomes 2, at 2 shapedBowl2 goes and it becomes 3. At 3 no tin moves, but placeFloor still
    // starts and offers the batter.
    if (CakeCounter == 2) {
        setGrow(shapedBowl2.get(), false);
        if (shapedBowl2) MoveTo(*shapedBowl2, shappedPoint->position(), 1.0f);
        CakeCounter = 3;
    } else if (CakeCounter == 1) {
        if (shapeBowl) MoveTo(*shapeBowl, shappedPoint->position(), 1.0f);
        setGrow(shapeBowl.get(), false);
        CakeCounter = 2;
    }
    StartRoutine("placeFloor");
}

eng::TimedRoutine MakingManager::placeFloor() {
    // Matches the tin's 1-second move, so the batter is offered once the tin stands in place.
    co_await eng::Wait(1.0f);
    offer(Complete1.get());
    setGrow(MakingBowl.get(), true);
    setCollider(shapeBowl.get(), true);
}

// ---- Oven, cream layers and decoration ----------------------------------------------------------

eng::ClipPlayer* MakingManager::handClip() {
    eng::SceneObject* first = childAt(HandParent.get(), 0);
    return first ? first->get<eng::ClipPlayer>() : nullptr;
}

void MakingManager::pointHand(glm::vec3 position, glm::vec3 turn) {
    if (Hand* hand = Hand::Instance.get()) {
        hand->Reposition(position);
        hand->Rotation(turn);
    }
}

void MakingManager::setDoor(glm::vec3 scale) {
    if (OvenDoor) OvenDoor->setLocalScale(scale);
}

// Called when a tin has been filled: opens the door and points the hand one unit above it, turned
// by 180 degrees. The hand's clip is stopped before the hand moves and played afterwards, so that
// it starts at the new place.
void MakingManager::Oven() {
    setGrow(MakingBowl.get(), false);
    // Set after the growing is switched off, which would otherwise go on changing the bowl's
    // scale.
    if (MakingBowl) MakingBowl->setLocalScale(kBowlAsideScale);
    setDoor(kDoorOpen);
    if (eng::ClipPlayer* clip = handClip()) clip->stop();
    if (Hand* hand = Hand::Instance.get()) hand->ShowHand();
    if (OvenDoor) pointHand(OvenDoor->position() + glm::vec3(0.0f, 1.0f, 0.0f), {0.0f, 0.0f, 180.0f});
    if (eng::ClipPlayer* clip = handClip()) clip->play();
}

// Called when a tin is dropped into the oven. Shuts the door and starts the bake, which LightOff
// ends after kBakeSeconds.
void MakingManager::Oven2() {
    if (Hand* hand = Hand::Instance.get()) hand->HideHand();
    show(OvenLight.get(), true);
    play(OvenSond.get());
    setDoor(glm::vec3(1.0f));
    StartRoutine("LightOff");
}

eng::TimedRoutine MakingManager::LightOff() {
    co_await eng::Wait(kBakeSeconds);
    show(OvenLight.get(), false);
    // Below 2, OvenButton is offered and f goes up by one; from 2 on, OvenButton2 takes over.
    // Counted from 0, the first two bakes lead to OvenClick and the third to OvenClick2.
    if (f >= 2) {
        if (OvenButton) OvenButton->interactable = false;
        if (OvenButton2) {
            OvenButton2->object().setActive(true);
            OvenButton2->interactable = true;
        }
    } else {
        if (OvenButton) {
            OvenButton->object().setActive(true);
            OvenButton->interactable = true;
        }
        ++f;
    }
    setDoor(kDoorOpen);
    stop(OvenSond.get());
    // A tween still running on the hand's parent could carry the hand away from the spot it is
    // given next, so it is paused first.
    if (HandParent) engine().tweener().pause(*HandParent);
    if (OvenDoor) pointHand(OvenDoor->position() + glm::vec3(0.0f, -0.5f, 0.0f), glm::vec3(0.0f));
    if (eng::ClipPlayer* clip = handClip()) {
        clip->setEnabled(true);
        clip->play();
    }
}

void MakingManager::OvenClick() {
    if (Hand* hand = Hand::Instance.get()) hand->HideHand();
    // Switched off at once so that a second tap cannot fetch the same tin twice; LightOff makes
    // the button usable again after the next bake.
    if (OvenButton) OvenButton->interactable = false;
    setDoor(kDoorOpen);
    StartRoutine("PlaceshapedAgain");
}

// CakeCounter2 tells which tin comes out. At 1 shapeBowl goes to the stove's place, the mixing
// bowl returns and the first tool list begins again for a second batter. At 2 ShapedBowl2 goes to
// the working place and the cream is offered. The door shuts half a second after the tin sets off.
eng::TimedRoutine MakingManager::PlaceshapedAgain() {
    if (CakeCounter2 == 1) {
        co_await eng::Wait(0.5f);
        if (shapeBowl && Stove) MoveTo(*shapeBowl, Stove->position(), 1.0f);
        co_await eng::Wait(0.5f);
        setDoor(glm::vec3(1.0f));
        if (MakingBowl && shappedPoint) MoveTo(*MakingBowl, shappedPoint->position(), 1.0f);
        // whiskTick has already set makingCounter to 0, so the entry offered here is the one the
        // next pour will take.
        if (eng::SceneObject* first = item(Cake::First, 0)) {
            engine().tweener().resume(*first);
            offer(first);
        }
        show(ShapedBowl2.get(), true);
        setCollider(ShapedBowl2.get(), true);
        CakeCounter2 = 2;
    } else if (CakeCounter2 == 2) {
        co_await eng::Wait(0.5f);
        if (ShapedBowl2 && shappedPoint) MoveTo(*ShapedBowl2, shappedPoint->position(), 1.0f);
        co_await eng::Wait(0.5f);
        setDoor(glm::vec3(1.0f));
        setCollider(childAt(shapeBowl.get(), 0), true);
        setCollider(ShapedBowl2.get(), true);
        // The first tin's own collider, on since the second batter's tin button, lies under its
        // layer: one cream drop would cream the tin as a second layer and hide the first.
        setCollider(shapeBowl.get(), false);
        offer(Creame.get());
    }
}

void MakingManager::OvenClick2() {
    if (Hand* hand = Hand::Instance.get()) hand->HideHand();
    if (OvenButton2) OvenButton2->interactable = false;
    show(WaterLayer2.get(), false);
    setDoor(kDoorOpen);
    StartRoutine("PlaceshapedAgain2");
}

// The cream offered here switches on no layer: the first tin's layer took the first cream and
// keeps its collider off. The tin itself takes this cream: its own collider is on since the tin
// button's batter step, and its "ShappedBowl" tag gives it the cream row of the drag item.
eng::TimedRoutine MakingManager::PlaceshapedAgain2() {
    co_await eng::Wait(0.5f);
    if (shapeBowl && shappedPoint) MoveTo(*shapeBowl, shappedPoint->position(), 1.0f);
    co_await eng::Wait(0.5f);
    setDoor(glm::vec3(1.0f));
    offer(Creame.get());
}

void MakingManager::Cake1Collide(eng::SceneObject* layer) {
    if (!layer || !Creame) return;
    MoveTo(*Creame, layer->position() + glm::vec3(0.0f, 1.8f, 0.0f), 1.0f);
    // Off at once, so the same layer cannot take a second drop while the cream is still pouring
    // over it.
    setCollider(layer, false);
    show(childAt(Creame.get(), 0), true);
    StartRoutine(&MakingManager::stopCream, eng::Ref<eng::SceneObject>(layer));
}

eng::TimedRoutine MakingManager::stopCream(eng::Ref<eng::SceneObject> layer) {
    // The cream needs 1 second to arrive, which leaves about 1 second of pouring above the layer
    // before stopCream4 ends it.
    co_await eng::Wait(2.0f);
    stopCream4(layer.get());
}

// A layer holds two looks as children: 0 before the cream and 1 after it. Changing their order in
// the scene would reverse the swap.
void MakingManager::layerDone(eng::SceneObject& layer) {
    if (StarEffect) StarEffect->object().setPosition(layer.position());
    show(childAt(&layer, 1), true);
    show(childAt(&layer, 0), false);
    if (StarEffect) StarEffect->play();
}

void MakingManager::stopCream4(eng::SceneObject* layer) {
    if (!layer) return;
    layerDone(*layer);
    show(childAt(Creame.get(), 0), false);
    if (Creame) Creame->setLocalEulerAngles(glm::vec3(0.0f));
    if (eng::SceneObject* top = childAt(layer, 0))
        if (auto* sprite = top->get<eng::SpriteView>()) sprite->sprite = Layer1;
    if (Creame && CreamPoint) MoveTo(*Creame, CreamPoint->position(), 1.0f);
    // Made usable again before the count is looked at, because the branches for 2 and for 4 or
    // more switch the collider off afterwards. Moved below them, this line would undo that.
    setCollider(Creame.get(), true);
    // The number of finished layers chooses the next stage. At 2 the cakes go on to their
    // toppings, or in "Level4n" to the third tin. At 3 "Level4" shows cake1 and "Level4n" shows
    // Cake5, while other scenes do nothing more. At 4 Cake22 replaces cake1 and the count starts
    // over.
    ++CreamCounter;
    eng::log(std::to_string(CreamCounter));
    eng::SceneObject* firstTop = childAt(shapeBowl.get(), 1);
    if (CreamCounter >= 4) {
        setCollider(Creame.get(), false);
        setCollider(firstTop, true);
        enable<ScaleHelper>(firstTop, true);
        // ActiveCandy goes on counting with this same variable, so after the reset two toppings
        // are needed before the candy is offered.
        CreamCounter = 0;
        show(cake1.get(), false);
        show(Cake22.get(), true);
    } else if (CreamCounter == 2) {
        setCollider(Creame.get(), false);
        for (eng::SceneObject* o : {firstTop, ShapedBowl2.get()}) {
            setCollider(o, true);
            enable<ScaleHelper>(o, true);
        }
        if (inScene(kDetourScene)) {
            if (shapeBowl && ShapedBowl2)
                MoveTo(*shapeBowl, ShapedBowl2->position() + glm::vec3(-0.7f, -0.7f, 0.0f), 1.0f);
            if (Stove) starAt(*Stove);
            show(Stove.get(), true);
            // Takes back the offer just made: in this scene both have to wait for the third tin,
            // and stopFire switches them on again.
            for (eng::SceneObject* o : {firstTop, ShapedBowl2.get()}) {
                setCollider(o, false);
                enable<ScaleHelper>(o, false);
            }
            if (shapedBowl3 && Stove) MoveTo(*shapedBowl3, Stove->position(), 1.0f);
            setCollider(MakingBowl.get(), false);
            // Entry 1 is the item that jugCollide4 pours into the third tin.
            offer(item(Cake::First, 1));
        } else {
            show(cake1.get(), true);
            show(Cake22.get(), false);
        }
    } else if (CreamCounter == 3) {
        if (inScene("Level4")) {
            show(cake1.get(), true);
            show(Cake22.get(), false);
        } else if (inScene(kDetourScene)) {
            show(cake1.get(), false);
            show(Cake22.get(), false);
            show(Cake5.get(), true);
        }
    }
}
// ---- Stove, chocolate and the third tin ---------------------------------------------------------

void MakingManager::shapedBowlclick2() {
    show(BowlButton2.get(), false);
    show(WaterLayer2.get(), true);
    setGrow(shapeBowl.get(), false);
    if (shapeBowl && Stove) MoveTo(*shapeBowl, Stove->position(), 1.0f);
    show(Stove.get(), true);
    setGrow(shapeBowl.get(), false);
    offer(chocolate.get());
    // The chocolate's drop is noticed as a contact with the tin, so the tin's collider has to be
    // on by then.
    setCollider(shapeBowl.get(), true);
    setCollider(childAt(MakingBowl.get(), 4), false);
}

// No call by name carries two objects: the chocolate's contact relay (MakingContact,
// `pairStep`) delivers this drop with the layer it touched and itself.
void MakingManager::Cake1Collide2(eng::SceneObject* layer, eng::SceneObject* choc) {
    // Follows the pattern of Cake1Collide with the pourer passed in: the chocolate moves 1.8 units
    // above the layer, the layer's collider goes off against a second drop, and stopChocolate ends
    // the pour.
    if (!layer || !choc) return;
    MoveTo(*choc, layer->position() + glm::vec3(0.0f, 1.8f, 0.0f), 1.0f);
    setCollider(layer, false);
    show(childAt(choc, 0), true);
    StartRoutine(&MakingManager::stopChocolate, eng::Ref<eng::SceneObject>(layer), eng::Ref<eng::SceneObject>(choc));
}

eng::TimedRoutine MakingManager::stopChocolate(eng::Ref<eng::SceneObject> layer, eng::Ref<eng::SceneObject> choc) {
    co_await eng::Wait(2.0f);
    // The layer and the chocolate are tested separately, since either may be gone after the wait.
    // If one is missing the other is still tidied up, and the stove button appears in both cases,
    // so the level can go on.
    if (layer) {
        if (StarEffect) StarEffect->object().setPosition(layer->position());
        show(childAt(layer.get(), 0), false);
    }
    if (StarEffect) StarEffect->play();
    if (choc) {
        show(childAt(choc.get(), 0), false);
        choc->setLocalEulerAngles(glm::vec3(0.0f));
        if (chocolatePoint) MoveTo(*choc, chocolatePoint->position(), 1.0f);
    }
    show(stoveButton.get(), true);
    setGrow(layer.get(), true);
}

void MakingManager::StoveClick() {
    show(stoveButton.get(), false);
    show(fire.get(), true);
    setGrow(shapeBowl.get(), false);
    setCollider(childAt(MakingBowl.get(), 4), true);
    StartRoutine("shapedBowlMove3");
}

eng::TimedRoutine MakingManager::shapedBowlMove3() {
    co_await eng::Wait(2.0f);
    if (shapeBowl && shappedPoint) MoveTo(*shapeBowl, shappedPoint->position(), 1.0f);
    // placeFloor's own 1-second wait matches the tin's move back from the stove, so the batter is
    // offered when the tin has arrived.
    StartRoutine("placeFloor");
    show(fire.get(), false);
    setCollider(Stove.get(), false);
    // Dropping a tin into the oven sets its isStop. It has to be cleared before the tin can be
    // dragged to the oven once more.
    if (auto* tin = shapeBowl ? shapeBowl->get<MakingDrag>() : nullptr) tin->isStop = false;
    else eng::log("MakingManager: shapeBowl has no MakingDrag to unlock");
}

// Takes a fixed list index and leaves makingCounter alone, unlike pour, so filling the third tin
// does not shift the order of the other items.
eng::SceneObject* MakingManager::pourIntoThirdTin(int index, eng::SoundSource* sound) {
    play(sound);
    eng::SceneObject* poured = item(Cake::First, index);
    if (poured && shapedBowl3) {
        poured->setLocalEulerAngles(kTilt);
        MoveTo(*poured, shapedBowl3->position() + kAboveBowl, 1.0f);
    }
    return poured;
}

// The jug and the sugar reach the third tin through their contact relays, which hold them
// where these steps tilt them for the five seconds of the pour and then let them go home.
void MakingManager::jugCollide4() {
    // First link of the third tin's chain: entry 1 is poured here, sugar3Active offers entry 2,
    // SugarCollide4 pours that, and sugar3Active2 offers the cream.
    withdraw(pourIntoThirdTin(1, LiquadPouring.get()));
    setGrow(water3Layer.get(), true);
    StartRoutine("sugar3Active");
}

eng::TimedRoutine MakingManager::sugar3Active() {
    co_await eng::Wait(kNextItemSeconds);
    stop(LiquadPouring.get());
    offer(item(Cake::First, 2));
}

void MakingManager::SugarCollide4() {
    enable<ScaleHelper>(pourIntoThirdTin(2, PowderPouring.get()), false);
    setGrow(sugar3Layer.get(), true);
    StartRoutine("sugar3Active2");
}

eng::TimedRoutine MakingManager::sugar3Active2() {
    co_await eng::Wait(kNextItemSeconds);
    stop(PowderPouring.get());
    offer(Creame.get());
}

// The third tin's cream. The cream's relay runs the cream row's step (Cake1Collide, the third
// layer) and then this one for the same drop: the first switches the tin's collider off, so the
// drag item's own row would not hear the contact after it.
void MakingManager::Cake1Collide2(eng::SceneObject* layer) {
    if (!layer) return;
    // The cream aims at the third tin whatever layer it touched.
    if (Creame && shapedBowl3) MoveTo(*Creame, shapedBowl3->position() + glm::vec3(0.0f, 1.8f, 0.0f), 1.0f);
    setCollider(layer, false);
    show(childAt(Creame.get(), 0), true);
    StartRoutine(&MakingManager::stopCream2, eng::Ref<eng::SceneObject>(layer));
}

eng::TimedRoutine MakingManager::stopCream2(eng::Ref<eng::SceneObject> layer) {
    // For the same drop stopCream ends after 2 seconds and this routine after 3, so the layer has
    // already been counted when the stove button appears.
    co_await eng::Wait(3.0f);
    if (layer) layerDone(*layer);
    show(childAt(Creame.get(), 0), false);
    if (Creame) {
        Creame->setLocalEulerAngles(glm::vec3(0.0f));
        if (CreamPoint) MoveTo(*Creame, CreamPoint->position(), 1.0f);
    }
    show(stoveBtn2.get(), true);
}

void MakingManager::StoveClick2() {
    show(fire.get(), true);
    show(stoveBtn2.get(), false);
    setCollider(Stove.get(), false);
    StartRoutine("stopFire");
}

eng::TimedRoutine MakingManager::stopFire() {
    co_await eng::Wait(5.0f);
    show(fire.get(), false);
    // The heat's result is a swap: the tin's child 1 appears while the water and sugar layers
    // disappear with the fire.
    show(childAt(shapedBowl3.get(), 1), true);
    show(sugar3Layer.get(), false);
    show(water3Layer.get(), false);
    show(Cake4.get(), true);
    // Two of these were held back by stopCream4 until the third tin was done. An entry may be
    // null, which both loops accept.
    eng::SceneObject* tops[] = {childAt(shapeBowl.get(), 1), ShapedBowl2.get(), shapedBowl3.get()};
    for (eng::SceneObject* o : tops) setCollider(o, true);
    for (eng::SceneObject* o : tops) enable<ScaleHelper>(o, true);
}

// ---- Toppings, decoration and the cakes' completion ------------------------------------------

void MakingManager::Cake1Layer1(eng::SceneObject* cake) {
    show(childAt(cake, 0), true);
    ActiveCandy(cake);
}

void MakingManager::Cake1Layer2(eng::SceneObject* cake) {
    show(childAt(cake, 1), true);
    ActiveCandy(cake);
}

// The cream layers count here too, so in "Level4n" (three layers) the first topping offers it.
void MakingManager::ActiveCandy(eng::SceneObject*) {
    // Tests for 2 or more, not for exactly 2, because cream layers may already have raised the
    // count: from 3 the first topping makes it 4, which an equality test would miss.
    if (++CreamCounter >= 2) offer(Candy.get());
}

void MakingManager::openDecoration() {
    show(HideObject1.get(), false);
    show(HideObject2.get(), false);
    show(Decoration.get(), true);
    // The tick button is available as soon as the decoration opens, so the player may finish
    // without choosing from every category.
    show(TickButton.get(), true);
}

void MakingManager::CandyLayer(eng::SceneObject* bin) {
    if (!bin) return;
    show(childAt(bin, 1), true);
    if (FullScreenEffect) FullScreenEffect->play();
    starAt(*bin);
    openDecoration();
}

void MakingManager::Cake1Layer13(eng::SceneObject* cake) {
    // fr is both the child to show and the number of toppings so far. Counted from 0, three calls
    // show children 0, 1 and 2, and the third one opens the decoration. A missing child is logged
    // but still counted, so the level does not get stuck on it.
    if (cake && fr < cake->childCount()) show(childAt(cake, fr), true);
    else eng::log("MakingManager: the cake has no child " + std::to_string(fr) + " for its topping");
    if (++fr < 3) return;
    if (FullScreenEffect) FullScreenEffect->play();
    openDecoration();
}

void MakingManager::Cake1Layer12(eng::SceneObject* cake) {
    show(childAt(cake, 0), true);
    show(childAt(cake, 1), true);
    StartRoutine("deco2");
}

void MakingManager::Cake1Layer125(eng::SceneObject* cake) {
    show(childAt(cake, 0), true);
    StartRoutine("deco2");
}

eng::TimedRoutine MakingManager::deco2() {
    // The flags record which categories have been used; clearing them lets the next cake count
    // each category again.
    b1 = b2 = b3 = false;
    if (FullScreenEffect) FullScreenEffect->play();
    co_await eng::Wait(2.0f);
    openDecoration();
    show(Cake2Making.get(), false);
    show(Cake3Making.get(), false);
}

eng::TimedRoutine MakingManager::deco3() {
    // The effect plays at 2 seconds and the decoration opens at 3. cake3Making, hidden here, and
    // Cake3Making, hidden by deco2, are two separate fields.
    co_await eng::Wait(2.0f);
    if (FullScreenEffect) FullScreenEffect->play();
    co_await eng::Wait(1.0f);
    openDecoration();
    b1 = b2 = b3 = false;
    show(Cake2Making.get(), false);
    show(cake3Making.get(), false);
}

void MakingManager::ShowDecotion(int category) {
    // The pages are hidden before the chosen one is shown, so one page at a time is open. The
    // press in Cake2Drage sends 0, 1 or 2, and `deco` needs an entry for each.
    for (int page = 0; page < 3 && page < static_cast<int>(deco.size()); ++page) show(deco[static_cast<size_t>(page)].get(), false);
    show(eng::at(deco, category).get(), true);
}

// A decoration item names its picture by its index in the category's list. One whose name is
// no such index changes nothing (not even the count): the scene is at fault, not the player.
void MakingManager::changeDecoration(const DecoCategory& c, eng::SceneObject* item, eng::SceneObject* bin) {
    if (!item || !bin) return;
    // The category holds pointers to members, so this one method serves the garnish, paste and top
    // lists of the level it is called on.
    const SpriteList& sprites = this->*c.sprites;
    // With 5 pictures the names "0" to "4" are accepted; "5", "-1" or a word is logged and ends
    // the call.
    const std::optional<int> index = eng::tryParseInt(item->name);
    if (!index || *index < 0 || *index >= static_cast<int>(sprites.size())) {
        eng::log("MakingManager: the decoration item " + eng::quote(item->name) + " names no picture of its " +
                 std::to_string(sprites.size()));
        return;
    }
    // A category counts once: trying a second garnish changes the picture but not decoCounter, so
    // a count of 3 stands for three different categories.
    if (!(this->*c.flag)) {
        this->*c.flag = true;
        if (++decoCounter >= 3) show(TickButton.get(), true);
    }
    starAt(*bin);
    eng::SceneObject* slot = childAt(bin, c.slot);
    if (!slot) {
        eng::log("MakingManager: " + eng::quote(bin->name) + " has no decoration slot " + std::to_string(c.slot));
        return;
    }
    slot->setActive(true);
    if (auto* sprite = slot->get<eng::SpriteView>()) sprite->sprite = sprites[static_cast<size_t>(*index)];
    // The paste is the one category with a second list. Its inner picture has the same index and
    // goes on the slot's first child, so the two paste lists have to be kept in the same order.
    if (!c.firstChildSprites) return;
    const SpriteList& inner = this->*c.firstChildSprites;
    auto* innerSprite = slot->childCount() > 0 ? slot->child(0).get<eng::SpriteView>() : nullptr;
    if (innerSprite && *index < static_cast<int>(inner.size())) innerSprite->sprite = inner[static_cast<size_t>(*index)];
    else eng::log("MakingManager: the paste slot takes no inner picture " + std::to_string(*index));
}

void MakingManager::changeGarlish(eng::SceneObject* item, eng::SceneObject* bin) {
    // The braces give the flag, the slot, the pictures and the inner pictures. Slots 2, 3 and 4 of
    // the three categories are child indexes of the bin, so the order of its children in the scene
    // matters.
    changeDecoration({&MakingManager::b1, 2, &MakingManager::garlishSprites, nullptr}, item, bin);
}

void MakingManager::changePaste(eng::SceneObject* item, eng::SceneObject* bin) {
    changeDecoration({&MakingManager::b2, 3, &MakingManager::PasteSprites1, &MakingManager::PasteSprites2}, item, bin);
}

void MakingManager::changeTop(eng::SceneObject* item, eng::SceneObject* bin) {
    changeDecoration({&MakingManager::b3, 4, &MakingManager::TopSprites, nullptr}, item, bin);
}

void MakingManager::decoDone() {
    show(TickButton.get(), false);
    show(Stove.get(), false);
    // Starts the routine that closes whichever cake has just been decorated, not just the second
    // one.
    StartRoutine("Cake2");
    b1 = b2 = b3 = false;
    setGrow(MakingBowl.get(), false);
    // The tin is still locked from its last bake; the next cake needs it free to drag.
    if (auto* tin = shapeBowl ? shapeBowl->get<MakingDrag>() : nullptr) tin->isStop = false;
}

eng::TimedRoutine MakingManager::Cake2() {
    // `before` is the number of cakes closed so far. Counted from 0, the first call closes the
    // first cake, the second call the second, and the third finds co at 3 and shows the final
    // panel. The count goes up before the wait, so another start during that second would already
    // be taken for the next cake.
    const int before = co++;
    if (before == 0) {
        co_await eng::Wait(1.0f);
        closeFirstCake();
    } else if (before == 1) {
        co_await eng::Wait(1.0f);
        closeSecondCake();
    } else if (co >= 3) {
        show(completePanel.get(), true);
    }
}

void MakingManager::clearTable() {
    if (FullScreenEffect) FullScreenEffect->play();
    show(Decoration.get(), false);
    show(HideObject1.get(), true);
    if (OvenButton) OvenButton->object().setActive(false);
    show(cake1.get(), false);
}

void MakingManager::closeFirstCake() {
    clearTable();
    if (MakingBowl && shappedPoint) MoveTo(*MakingBowl, shappedPoint->position(), 1.0f);
    // The next cake's first pour takes the entry at this counter, so it must be back at 0 to match
    // the entry offered below.
    makingCounter = 0;
    decoCounter = 0;
    // Placed directly rather than with MoveTo: the tin is back at its start at once, ready for the
    // next cake.
    if (shapeBowl && shappedStartPos) shapeBowl->setPosition(shappedStartPos->position());
    show(shapeBowl.get(), true);
    show(childAt(shapeBowl.get(), 1), false);
    // "Level4n" goes from the first tool list straight to the third; other scenes use the second
    // one next.
    const Cake next = inScene(kDetourScene) ? Cake::Third : Cake::Second;
    if (eng::SceneObject* first = item(next, 0)) {
        // The parent is shown too, because an item under an inactive parent would stay out of
        // sight even when offered.
        show(first->parent(), true);
        offer(first);
    }
    if (next == Cake::Third) {
        show(Cake4.get(), false);
        setCollider(MakingBowl.get(), true);
    } else if (eng::SceneObject* layer = childAt(shapeBowl.get(), 0)) {
        // The tin is reused for the second cake, so its layer gets the new picture before it is
        // seen again.
        if (auto* sprite = layer->get<eng::SpriteView>()) sprite->sprite = vanilaLayer;
    }
}

void MakingManager::closeSecondCake() {
    clearTable();
    show(Cake22.get(), false);
    show(Stove.get(), false);
    if (MakingBowl && shappedPoint) MoveTo(*MakingBowl, shappedPoint->position(), 1.0f);
    show(cake3Making.get(), true);
    show(Cake2Making.get(), false);
    // "Level4n" has left out the second list, so the cake closed here is its last and the level is
    // complete. Elsewhere the third list begins.
    if (inScene(kDetourScene)) {
        show(GameComplete.get(), true);
    } else if (eng::SceneObject* first = item(Cake::Third, 0)) {
        show(first->parent(), true);
        offer(first);
    }
    if (shapeBowl && shappedStartPos) shapeBowl->setPosition(shappedStartPos->position());
    show(shapeBowl.get(), true);
    makingCounter = 0;
    show(childAt(shapeBowl.get(), 1), false);
}

// ---- Fruit, glass and fridge ------------------------------------------------------------------

void MakingManager::fruitClick(eng::SceneObject* fruit) {
    if (fruit && Stove) MoveTo(*fruit, Stove->position(), 1.0f);
    // Entry 7 of the third list is the knife whose clip is played by cut.
    offer(item(Cake::Third, 7));
}

// Takes the routine to start as a member pointer, so the three knife methods differ only in the
// slices they bring out. Without a knife or a clip the routine still starts, and the slices appear
// all the same.
void MakingManager::cut(eng::TimedRoutine (MakingManager::*slicesRoutine)()) {
    if (eng::SceneObject* knife = item(Cake::Third, 7))
        if (auto* clip = knife->get<eng::ClipPlayer>()) clip->play();
    StartRoutine(slicesRoutine);
}

void MakingManager::KnifeAnimation() { cut(&MakingManager::MangoSlices); }
void MakingManager::KnifeAnimation2() { cut(&MakingManager::AppleSlices); }
void MakingManager::KnifeAnimation3() { cut(&MakingManager::bananaSlices); }

// Every fruit's burst is at the mango's slices, where the fruits are cut.
void MakingManager::slicesShown(eng::SceneObject* slices, int fruit) {
    if (StarEffect && mangoSlices) {
        StarEffect->object().setPosition(mangoSlices->position());
        StarEffect->play();
    }
    show(slices, true);
    // The whole fruit gives way to its slices. In the third list, entry 4 is the mango, 5 the
    // apple and 6 the banana.
    show(item(Cake::Third, fruit), false);
}

eng::TimedRoutine MakingManager::MangoSlices() {
    co_await eng::Wait(2.0f);
    slicesShown(mangoSlices.get(), 4);
}

eng::TimedRoutine MakingManager::AppleSlices() {
    co_await eng::Wait(2.0f);
    slicesShown(appleSlices.get(), 5);
}

eng::TimedRoutine MakingManager::bananaSlices() {
    co_await eng::Wait(2.0f);
    slicesShown(BananaSlices.get(), 6);
}

// Destroys the slice and returns true only for the last one: with 4 slices the first three calls
// give false, and the fourth resets the count and gives true. One counter serves the pineapple and
// the other fruits alike, so the slices of one fruit have to be used up before those of another
// are touched. The caller must not use the slice afterwards.
bool MakingManager::useSlice(eng::SceneObject* slice, int slices) {
    if (!slice) return false;
    eng::destroy(*slice);
    if (++sliceCounter < slices) return false;
    sliceCounter = 0;
    return true;
}

void MakingManager::mangoSliceTouch(eng::SceneObject* slice) {
    // Each fruit leads to the next: the mango's last slice offers entry 5, the apple's offers 6
    // and the banana's eighth offers 8. "Level4n" skips the apple and the banana and goes straight
    // to 8.
    if (useSlice(slice, 4)) offer(item(Cake::Third, inScene(kDetourScene) ? 8 : 5));
}

void MakingManager::AppleSliceTouch(eng::SceneObject* slice) {
    if (useSlice(slice, 4)) offer(item(Cake::Third, 6));
}

void MakingManager::BananaSliceTouch(eng::SceneObject* slice) {
    if (useSlice(slice, 8)) offer(item(Cake::Third, 8));
}

void MakingManager::GlassTouch(eng::SceneObject* glass) {
    setGrow(glass, true);
    setCollider(glass, true);
    if (FridgeDoor) FridgeDoor->setLocalScale(kFridgeOpen);
    // The growing is stopped before the bowl leaves the working place, so the bowl does not go on
    // changing size on its way.
    setGrow(MakingBowl.get(), false);
    if (MakingBowl && bowlPlacingPoint) MoveTo(*MakingBowl, bowlPlacingPoint->position(), 1.0f);
}

void MakingManager::FridgeCollider(eng::SceneObject* place) {
    if (Glass && place) MoveTo(*Glass, place->position(), 1.0f);
    if (FridgeDoor) {
        FridgeDoor->setLocalScale(glm::vec3(1.0f));
        // While shut, the door is drawn over sprites with an order below 45 and so hides a glass
        // of lower order behind it. FridgeButtonClick puts the order down to 2.
        if (auto* sprite = FridgeDoor->get<eng::SpriteView>()) sprite->drawOrder = kFridgeDoorInFront;
    }
    if (Glass) Glass->setLocalScale(glm::vec3(1.0f));
    StartRoutine("FridgeClose");
}

eng::TimedRoutine MakingManager::FridgeClose() {
    // In spite of the routine's name the door opens here: after 5 seconds in the fridge the glass
    // can be seen again, and the button to take it out appears.
    co_await eng::Wait(5.0f);
    if (FridgeDoor) FridgeDoor->setLocalScale(kFridgeOpen);
    setGrow(Glass.get(), true);
    setCollider(Glass.get(), true);
    show(FridgeButton.get(), true);
}

void MakingManager::FridgeButtonClick() {
    show(FridgeButton.get(), false);
    // The grow switched on when the fridge opened may still run; left on, it would undo the
    // glass's size at the stove.
    if (Glass) engine().tweener().stop(*Glass);
    // Has to come after the stop above, which acts on the glass's tweens and would end this move
    // as well.
    if (Glass && Stove) MoveTo(*Glass, Stove->position() + glm::vec3(0.0f, 1.0f, 0.0f), 1.0f);
    if (FridgeDoor) {
        if (auto* sprite = FridgeDoor->get<eng::SpriteView>()) sprite->drawOrder = kFridgeDoorBehind;
        FridgeDoor->setLocalScale(glm::vec3(1.0f));
    }
    // Sets the enlarged size at once while the glass is still gliding; deco3 then opens the
    // decoration 3 seconds later.
    if (Glass) Glass->setLocalScale(kGlassOut);
    StartRoutine("deco3");
}

void registerMakingManagerScripts() { eng::registerComponent<MakingManager>(); }

}  // namespace game
