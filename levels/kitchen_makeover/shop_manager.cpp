/*
 * Plays the level as a chain in which one stage starts the next. OnStart schedules ChefActive,
 * which enables the door button; DoorClick starts CloseDoor, which offers the first list entry.
 * CollectNext then offers one entry after another until `counter` reaches kListEnd and it calls
 * PayNext. ScannerClick, ScannerWait and PayNext form a loop driven by `payCounter`, and once the
 * items are scanned DrazCollider and DrazClose finish the level. The counters and the flags
 * `scanning_` and `paid_` are the shared state that keeps overlapping routines and repeated input
 * in order.
 */
#include "levels/kitchen_makeover/shop_manager.hpp"

#include "engine/engine.hpp"
#include "engine/error.hpp"
#include "engine/routine.hpp"
#include "engine/tween.hpp"
#include "levels/kitchen_makeover/scene_helpers.hpp"

namespace game {

namespace {

constexpr float kChefDelaySeconds = 1.3f;
// Both the sliding time of the doors and the length of the two waits in CloseDoor, so a change
// here keeps movement and pauses in step.
constexpr float kDoorSeconds = 2.0f;
constexpr float kDoorY = 0.676f;
// The doors slide along x alone: the left one covers 1.46 units between 2.68 and 1.22, the right
// one 1.39 between 4.18 and 5.57.
constexpr glm::vec3 kLeftDoorOpen{1.22f, kDoorY, 0.0f};
constexpr glm::vec3 kRightDoorOpen{5.57f, kDoorY, 0.0f};
constexpr glm::vec3 kLeftDoorShut{2.68f, kDoorY, 0.0f};
constexpr glm::vec3 kRightDoorShut{4.18f, kDoorY, 0.0f};
constexpr glm::vec3 kChefIn{-4.21f, -5.7f, 0.0f};
constexpr glm::vec3 kChefScale{2.0f, 2.0f, 1.0f};
constexpr int kDoorOrderOpen = 3;
constexpr float kFlySeconds = 0.5f;
// Longer than the flight of 0.5 s, so the item has landed before destroyBin changes its draw
// order. Together with kFlownDestroySeconds it makes 1.7 s, the same as kPictureSeconds, so the
// picture in the cart appears as the flown item goes.
constexpr float kFlownWaitSeconds = 0.7f;
constexpr int kFlownOrder = 10;
constexpr float kFlownDestroySeconds = 1.0f;
constexpr float kPictureSeconds = 1.7f;
constexpr glm::vec3 kCheckoutIn{0.0f, 0.0f, 0.0f};
constexpr glm::vec3 kOnScanner{0.23f, 0.0f, 0.0f};
constexpr glm::vec3 kScannedAway{-7.0f, -15.0f, 0.0f};
constexpr glm::vec3 kCashOut{1.23f, -1.37f, 0.0f};
constexpr glm::vec3 kCashInDrawer{-1.61f, -1.21f, 0.0f};
constexpr glm::vec3 kCashAway{-1.61f, 1.0f, 0.0f};

using makeover::moveLinear;

}  // namespace

// The strings are the keys that callLater and StartRoutine use below, so renaming an entry means
// changing its callers too. destroyBin is started through a member pointer and needs no entry.
void ShopManager::describe(eng::Describe<ShopManager>& d) {
    d.field("HandParent", &ShopManager::HandParent)
        .field("Chef", &ShopManager::Chef)
        .field("DoorButton", &ShopManager::DoorButton)
        .field("LeftDoor", &ShopManager::LeftDoor)
        .field("RightDoor", &ShopManager::RightDoor)
        .field("thinkCloud", &ShopManager::thinkCloud)
        .field("MommyItemObjects", &ShopManager::MommyItemObjects)
        .field("FullSreenEffect", &ShopManager::FullSreenEffect)
        .field("CartItems", &ShopManager::CartItems)
        .field("completionSound", &ShopManager::completionSound)
        .field("starEffect", &ShopManager::starEffect)
        .field("Cart", &ShopManager::Cart)
        .field("PayItems", &ShopManager::PayItems)
        .field("CompletePanel", &ShopManager::CompletePanel)
        .field("Cash", &ShopManager::Cash)
        .field("Draz", &ShopManager::Draz)
        .field("PayWorking", &ShopManager::PayWorking)
        .field("DarazHand", &ShopManager::DarazHand)
        .field("payCollider", &ShopManager::payCollider)
        .field("scannerHand", &ShopManager::scannerHand)
        .field("ScannerLight", &ShopManager::ScannerLight)
        .field("price", &ShopManager::price)
        .field("prices", &ShopManager::prices)
        .field("ScannerButton", &ShopManager::ScannerButton)
        .method("Menu", &ShopManager::Menu)
        .method("Next", &ShopManager::Next)
        .method("Repaly", &ShopManager::Repaly)
        .method("ChefActive", &ShopManager::ChefActive)
        .method("DoorClick", &ShopManager::DoorClick)
        .method("ScannerClick", &ShopManager::ScannerClick)
        .routine("CloseDoor", &ShopManager::CloseDoor)
        .routine("CartItemWait", &ShopManager::CartItemWait)
        .routine("ScannerWait", &ShopManager::ScannerWait)
        .routine("DrazClose", &ShopManager::DrazClose);
}

void ShopManager::OnCreated() { eng::clock::setTimeScale(1.0f); }

// Makes this object the one Instance() returns, then holds the level back: the chef stays hidden
// and the door button dead until ChefActive runs 1.3 s later.
void ShopManager::OnStart() {
    instance = this;
    eng::clock::setTimeScale(1.0f);
    Chef->setActive(false);
    callLater("ChefActive", kChefDelaySeconds);
    DoorButton->interactable = false;
}

void ShopManager::Menu() {
    eng::clock::setTimeScale(1.0f);
    eng::loadScene("Selection");
}

void ShopManager::Next() {
    eng::clock::setTimeScale(1.0f);
    eng::loadScene("Level2");
}

// Loads the running scene by its own name, so nothing here depends on what that scene is called.
void ShopManager::Repaly() {
    eng::clock::setTimeScale(1.0f);
    eng::loadScene(eng::activeSceneName());
}

// The time is fixed whatever the distance, so a longer way means a faster move.
void ShopManager::MoveTo(eng::SceneObject& obj, glm::vec3 to) { moveLinear(obj, to, kDoorSeconds); }

void ShopManager::ScaleTo(eng::SceneObject& obj, glm::vec3 scale, float time) {
    engine().tweener().scaleTo(obj, {.scale = scale, .time = time, .easeType = eng::Ease::linear});
}

// One emitter serves the cart, the cash and the drawer, so it has to be moved before it plays.
void ShopManager::playStarAt(const eng::SceneObject& target) {
    starEffect->object().setPosition(target.position());
    starEffect->play();
}

// ---- The door and the chef ---------------------------------------------------------------------

void ShopManager::ChefActive() {
    Chef->setActive(true);
    DoorButton->interactable = true;
}

// Hides whichever button the UI reports as selected, opens both doors and hands over to CloseDoor.
// With nothing selected the throw skips the door moves too, but lands in the same catch as other
// failures.
void ShopManager::DoorClick() {
    // These steps go as far as they can, silently: the chef comes in whatever they reached.
    try {
        eng::SceneObject* pressed = engine().ui().selected();
        if (!pressed) throw eng::ScriptError("no button is selected");
        pressed->setActive(false);
        RightDoor->child(0).setActive(false);
        MoveTo(*LeftDoor, kLeftDoorOpen);
        MoveTo(*RightDoor, kRightDoorOpen);
    } catch (const std::exception&) {
    }
    // Stands outside the try block because the rest of the level hangs on this routine: without it
    // no list entry would be offered.
    StartRoutine("CloseDoor");
}

// Counted from the click, the doors open until 2 s, the chef walks in and grows until 4 s, and
// then the doors start to shut while the cloud and the first entry appear.
eng::TimedRoutine ShopManager::CloseDoor() {
    co_await eng::Wait(kDoorSeconds);
    moveLinear(*Chef, kChefIn, kDoorSeconds, true);
    makeover::spriteOf(*LeftDoor).drawOrder = kDoorOrderOpen;
    makeover::spriteOf(*RightDoor).drawOrder = kDoorOrderOpen;
    ScaleTo(*Chef, kChefScale, kDoorSeconds);
    co_await eng::Wait(kDoorSeconds);
    MoveTo(*LeftDoor, kLeftDoorShut);
    MoveTo(*RightDoor, kRightDoorShut);
    thinkCloud->object().setActive(true);
    // Entry 0 is offered here, which is why `counter` starts at 1: it names the entry that
    // CollectNext offers next.
    makeover::offer(*eng::at(MommyItemObjects, 0));
}

// ---- Shopping --------------------------------------------------------------------------------------

void ShopManager::CollectNext(eng::SceneObject& obj, eng::SceneObject& collision) {
    // `counter` picks both the child of `collision` that the item flies to and the entry offered
    // next. The first call uses 1 and leaves 2; the eleventh uses 11, leaves 12 and so opens the
    // checkout, which matches the eleven items to scan.
    completionSound->play();
    playStarAt(*Cart);
    moveLinear(obj, collision.child(counter).position(), kFlySeconds);
    // The routine outlives this call, so it gets a handle to the item instead of a plain
    // reference.
    StartRoutine(&ShopManager::destroyBin, eng::Ref<eng::SceneObject>(&obj));
    eng::SceneObject* next = eng::at(MommyItemObjects, counter).get();
    if (!next) return;
    makeover::offer(*next);
    // The cloud shows the picture of the entry now on offer. CloseDoor has no such step for entry
    // 0, so the first picture is the one the cloud's child already holds.
    makeover::spriteOf(thinkCloud->object().child(0)).sprite = makeover::spriteOf(*next).sprite;
    if (++counter >= kListEnd) {
        // The list's last entry is offered and shown, but the cart takes nothing more.
        completionSound->play();
        FullSreenEffect->play();
        counter = 0;
        thinkCloud->object().setActive(false);
        makeover::switchCollider(*Cart, false);
        PayNext();
    }
    // Runs for the last item as well, so its picture still reaches the cart after the checkout has
    // opened.
    StartRoutine("CartItemWait");
}

eng::TimedRoutine ShopManager::destroyBin(eng::Ref<eng::SceneObject> obj) {
    co_await eng::Wait(kFlownWaitSeconds);
    makeover::spriteOf(*obj).drawOrder = kFlownOrder;
    eng::destroy(*obj, kFlownDestroySeconds);
}

// The index is read after the wait, so overlapping runs take successive pictures: two items
// collected within 1.7 s show pictures 0 and 1, not picture 0 twice.
eng::TimedRoutine ShopManager::CartItemWait() {
    co_await eng::Wait(kPictureSeconds);
    eng::at(CartItems, cartCounter)->setActive(true);
    ++cartCounter;
}

// ---- Checkout -----------------------------------------------------------------------------------------

void ShopManager::PayNext() {
    // Called once when the list is done and again after each scan. While `payCounter` is 0 to 10
    // it brings that item to the scanner; at 11 it clears the cart pictures and the scanner and
    // brings out the cash.
    PayWorking->setActive(true);
    moveLinear(*PayWorking, kCheckoutIn, 0.5f);
    ScannerButton->object().setActive(true);
    if (payCounter < kPayItems) {
        moveLinear(*eng::at(PayItems, payCounter), kOnScanner, 1.0f, true);
        ScannerButton->interactable = true;
        scannerHand->setActive(true);
        return;
    }
    for (auto& picture : CartItems)
        if (picture) picture->setActive(false);
    scannerHand->setActive(false);
    ScannerButton->object().setActive(false);
    Cash->setActive(true);
    moveLinear(*Cash, kCashOut, 0.5f);
    Draz->setActive(true);
    playStarAt(*Cash);
    // The animator is optional: without one the drawer still appears and can take the cash.
    if (auto* animator = Draz->get<eng::StateAnimator>()) animator->setFlag("DrazOut", true);
    payCollider->setActive(false);
    DarazHand->setActive(true);
}

// An item at the checkout trigger makes the scanner usable, but not while a scan runs: the
// item on the scanner would be scanned twice.
void ShopManager::pay1(eng::SceneObject&) {
    if (scanning_) return;
    ScannerButton->interactable = true;
    scannerHand->setActive(true);
}

void ShopManager::ScannerClick() {
    if (scanning_ || payCounter >= kPayItems) return;  // one item at a time, eleven in all
    // Stays set until ScannerWait has moved `payCounter` on, so neither a second click nor pay1
    // can act on the item in between.
    scanning_ = true;
    ScannerLight->setActive(true);
    ScannerButton->interactable = false;
    scannerHand->setActive(false);
    StartRoutine("ScannerWait");
}

eng::TimedRoutine ShopManager::ScannerWait() {
    co_await eng::Wait(1.0f);
    ScannerLight->setActive(false);
    eng::SceneObject& item = *eng::at(PayItems, payCounter);
    moveLinear(item, kScannedAway, 1.0f);
    // The item slides away for 1 s, so a delay of 2 s removes it after the move has ended.
    eng::destroy(item, 2.0f);
    // Must come before PayNext, which presents the item at `payCounter` and would otherwise pick
    // the one just scanned.
    ++payCounter;
    scanning_ = false;
    PayNext();
}

// ---- Paying -----------------------------------------------------------------------------------------

void ShopManager::DrazCollider() {
    if (paid_) return;  // the cash is handed over once
    paid_ = true;
    DarazHand->setActive(false);
    playStarAt(*Draz);
    moveLinear(*Cash, kCashInDrawer, 0.5f);
    StartRoutine("DrazClose");
}

// The cash reaches the drawer within 0.5 s of the drop, rises straight up by 2.21 units from 1 s,
// and is hidden at 2 s as the effect plays. The panel follows at 3 s.
eng::TimedRoutine ShopManager::DrazClose() {
    co_await eng::Wait(1.0f);
    moveLinear(*Cash, kCashAway, 0.5f);
    co_await eng::Wait(1.0f);
    Cash->setActive(false);
    FullSreenEffect->play();
    co_await eng::Wait(1.0f);
    CompletePanel->setActive(true);
}

}  // namespace game
