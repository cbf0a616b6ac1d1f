/*
 * Runs the kitchen repair level as a chain of phases, in which the end of one switches on the
 * colliders, tools and hand hint of the next. Buttons drive the door, light switch and decoration,
 * while ItemsDrag reports placed pieces and tool contacts. The cards bring in the tool grid, the
 * cleared rubbish opens the dust, and dust, water and cloth lead to the fridge slices and then the
 * decoration; the cement bowl leads to the wall crack and the colour crack. The wiping, mixing and
 * crack phases share fillValue and the status slider, so each must leave them at zero for the
 * next. Timed routines carry the steps between phases, with waits matched to the tweens they
 * follow.
 */
#include "levels/kitchen_makeover/level1_manager.hpp"

#include <algorithm>

#include "levels/kitchen_makeover/scene_helpers.hpp"
#include "engine/engine.hpp"
#include "engine/error.hpp"
#include "engine/physics.hpp"
#include "engine/routine.hpp"
#include "engine/tween.hpp"
#include "levels/kitchen_makeover/items_drag.hpp"

namespace game {

namespace {

// Both the length of a MoveTo and the wait in the door and chef routines, so each following step
// begins as the move before it ends.
constexpr float kMoveSeconds = 2.0f;
constexpr float kDoorY = 0.744f;
// Each door slides about one unit outwards from its shut place: the left from -2.411 to -3.4, the
// right from -1.461 to -0.5.
constexpr glm::vec3 kLeftDoorOpen{-3.4f, kDoorY, 0.0f};
constexpr glm::vec3 kRightDoorOpen{-0.5f, kDoorY, 0.0f};
constexpr glm::vec3 kLeftDoorShut{-2.411f, kDoorY, 0.0f};
constexpr glm::vec3 kRightDoorShut{-1.461f, kDoorY, 0.0f};
constexpr glm::vec3 kChefIn{-2.5f, 0.0f, 0.0f};
constexpr glm::vec3 kChefAside{-5.0f, 0.0f, 0.0f};
constexpr glm::vec3 kSwitchHint{-3.5f, -0.5f, 0.0f};
constexpr glm::vec3 kCardHintTurn{0.0f, 0.0f, 65.0f};
constexpr float kCardHintLegSeconds = 3.0f;
constexpr int kDoorOrderOpen = 3;
constexpr int kDoorOrderShut = -1;
constexpr int kSwitchOrderUsable = 16;
constexpr int kSwitchOrderPressed = 3;

constexpr float kGridWaitSeconds = 2.0f;
constexpr glm::vec3 kGridIn{5.25f, -0.55f, 0.0f};
constexpr glm::vec3 kGridHint{4.57f, 1.0f, 0.0f};
constexpr glm::vec3 kGridHintTurn{0.0f, 0.0f, -80.0f};
constexpr glm::vec3 kFridgeAway{0.0f, -40.0f, 0.0f};
constexpr float kFridgeLegSeconds = 5.0f;
constexpr float kFridgeHideSeconds = 3.0f;

using makeover::hideHand;
using makeover::offer;
using makeover::spriteOf;
using makeover::switchCollider;

// Null when there is no Hand, so callers test the result before they use it.
Hand* hand() { return Hand::Instance.get(); }

// The UI object the event system has selected: the button that is being clicked.
void hideSelected(eng::Engine& engine) {
    if (eng::SceneObject* selected = engine.ui().selected()) selected->setActive(false);
}

}  // namespace

// ColorCrack is overloaded: the empty eng::Args picks the version without parameters, which stops
// the brush sound. The version with a crack and a brush is called directly by ItemsDrag.
void Level1Manager::describe(eng::Describe<Level1Manager>& d) {
    d.field("Chef", &Level1Manager::Chef)
        .field("LeftDoor", &Level1Manager::LeftDoor)
        .field("RightDoor", &Level1Manager::RightDoor)
        .field("ChefAnimator", &Level1Manager::ChefAnimator)
        .field("chefParent", &Level1Manager::chefParent)
        .field("NightLayer", &Level1Manager::NightLayer)
        .field("StarEffect", &Level1Manager::StarEffect)
        .field("Tools", &Level1Manager::Tools)
        .field("HandParent", &Level1Manager::HandParent)
        .field("FullScreenEffect", &Level1Manager::FullScreenEffect)
        .field("DoorButton", &Level1Manager::DoorButton)
        .field("switchButton", &Level1Manager::switchButton)
        .field("startPos", &Level1Manager::startPos)
        .field("Switch", &Level1Manager::Switch)
        .field("Cards", &Level1Manager::Cards)
        .field("BlackCards", &Level1Manager::BlackCards)
        .field("CardSprite", &Level1Manager::CardSprite)
        .field("CardCounter", &Level1Manager::CardCounter)
        .field("ApplySound", &Level1Manager::ApplySound)
        .field("PartCompletionSound", &Level1Manager::PartCompletionSound)
        .field("Grid", &Level1Manager::Grid)
        .field("DustBin", &Level1Manager::DustBin)
        .field("Binitems", &Level1Manager::Binitems)
        .field("BinCounter", &Level1Manager::BinCounter)
        .field("InnerBinItem", &Level1Manager::InnerBinItem)
        .field("Dusts", &Level1Manager::Dusts)
        .field("statusSlider", &Level1Manager::statusSlider)
        .field("fillValue", &Level1Manager::fillValue)
        .field("SliderSpeed", &Level1Manager::SliderSpeed)
        .field("dustCounter", &Level1Manager::dustCounter)
        .field("BarFinalVaue", &Level1Manager::BarFinalVaue)
        .field("Waters", &Level1Manager::Waters)
        .field("cementWorkingPopUp", &Level1Manager::cementWorkingPopUp)
        .field("PopUpSound", &Level1Manager::PopUpSound)
        .field("CementKandi", &Level1Manager::CementKandi)
        .field("MixParticles", &Level1Manager::MixParticles)
        .field("mixingSound", &Level1Manager::mixingSound)
        .field("finalCement", &Level1Manager::finalCement)
        .field("wallCement", &Level1Manager::wallCement)
        .field("popUp", &Level1Manager::popUp)
        .field("Kandi2", &Level1Manager::Kandi2)
        .field("Bowl2", &Level1Manager::Bowl2)
        .field("coloredCrack", &Level1Manager::coloredCrack)
        .field("Grid2", &Level1Manager::Grid2)
        .field("Tools2", &Level1Manager::Tools2)
        .field("BrushSound", &Level1Manager::BrushSound)
        .field("Shadows", &Level1Manager::Shadows)
        .field("fridgePop", &Level1Manager::fridgePop)
        .field("isFridge", &Level1Manager::isFridge)
        .field("BinCounter2", &Level1Manager::BinCounter2)
        .field("bin2", &Level1Manager::bin2)
        .field("baskit2", &Level1Manager::baskit2)
        .field("Shadows2", &Level1Manager::Shadows2)
        .field("decGrids", &Level1Manager::decGrids)
        .field("gridPos", &Level1Manager::gridPos)
        .field("buttonGrid", &Level1Manager::buttonGrid)
        .field("deco1", &Level1Manager::deco1)
        .field("deco2", &Level1Manager::deco2)
        .field("deco3", &Level1Manager::deco3)
        .field("deco4", &Level1Manager::deco4)
        .field("deco5", &Level1Manager::deco5)
        .method("Home", &Level1Manager::Home)
        .method("Next", &Level1Manager::Next)
        .method("Repaly", &Level1Manager::Repaly)
        .method("DoorClick", &Level1Manager::DoorClick)
        .method("switchClick", &Level1Manager::switchClick)
        .method("ChefActive", &Level1Manager::ChefActive)
        .method("KandiScale", &Level1Manager::KandiScale)
        .method("ShowDeco", &Level1Manager::ShowDeco)
        .method("changeDeco1", &Level1Manager::changeDeco1)
        .method("changeDeco2", &Level1Manager::changeDeco2)
        .method("changeDeco3", &Level1Manager::changeDeco3)
        .method("changeDeco4", &Level1Manager::changeDeco4)
        .method("changeDeco5", &Level1Manager::changeDeco5)
        .method("ColorCrack", eng::Args<>{}, &Level1Manager::ColorCrack)
        .routine("HandDustAnimation", &Level1Manager::HandDustAnimation)
        .routine("handi", &Level1Manager::handi)
        .routine("CementComplete", &Level1Manager::CementComplete)
        .method("startDeco", &Level1Manager::startDeco)
        .routine("CloseDoor", &Level1Manager::CloseDoor)
        .routine("CloseDoor1", &Level1Manager::CloseDoor1)
        .routine("ChefMove", &Level1Manager::ChefMove)
        .routine("ChefMove1", &Level1Manager::ChefMove1)
        .routine("ShowGrid", &Level1Manager::ShowGrid)
        .routine("fridgeWait", &Level1Manager::fridgeWait);
}

// ---- Creation, start and the scene buttons ----------------------------------------------------

void Level1Manager::OnCreated() { eng::clock::setTimeScale(1.0f); }

void Level1Manager::OnStart() {
    eng::clock::setTimeScale(1.0f);
    instance = this;
    // Stays hidden until the ninth piece of rubbish is binned or the cement mixing shows it.
    if (statusSlider) statusSlider->object().setActive(false);
    offer(*eng::at(Cards, 0));
}

void Level1Manager::Home() { eng::loadScene("Selection"); }

void Level1Manager::Next() {
    eng::clock::setTimeScale(1.0f);
    eng::loadScene("Level2");
}

void Level1Manager::Repaly() { eng::loadScene(eng::activeSceneName()); }

// This and ScaleTo only start a tween and return at once; a step that depends on the arrival has
// to wait for it itself.
void Level1Manager::MoveTo(eng::SceneObject& object, glm::vec3 position) {
    engine().tweener().moveTo(object, {.position = position, .time = kMoveSeconds, .easeType = eng::Ease::linear});
}

void Level1Manager::ScaleTo(eng::SceneObject& object, glm::vec3 scale, float time) {
    engine().tweener().scaleTo(object, {.scale = scale, .time = time, .easeType = eng::Ease::linear});
}

void Level1Manager::stopHandHint() {
    if (HandParent) engine().tweener().stop(*HandParent);
}

// Without a rotation the hand keeps the turn it had. Callers that want a swinging hint must start
// their tween after this call, because the call stops whatever runs on HandParent.
void Level1Manager::pointHand(glm::vec3 position, std::optional<glm::vec3> rotation) {
    // A ping-pong hint does not end by itself; left running, it would carry the hand away from the
    // new place.
    stopHandHint();
    if (Hand* h = hand()) {
        h->Reposition(position);
        if (rotation) h->Rotation(*rotation);
    }
}

// One emitter serves the whole level, so a new burst moves it away from the previous spot.
void Level1Manager::playStarAt(const eng::SceneObject& target) {
    StarEffect->object().setPosition(target.position());
    StarEffect->play();
}

// ---- Door, chef and light switch ----------------------------------------------------------------

// Nothing in the level calls this: the kitchen repair scene shows the chef and makes the door
// button usable from the start. A scene that hides them can bind it to an animation event.
void Level1Manager::ChefActive() {
    Chef->setActive(true);
    DoorButton->interactable = true;
    if (Hand* h = hand()) h->ShowHand();
}

// Starts a six-second sequence: the doors open from 0 to 2 s, the chef comes in from 2 to 4 s, the
// doors shut from 4 to 6 s, and then the light switch becomes usable.
void Level1Manager::DoorClick() {
    hideSelected(engine());
    hideHand();
    MoveTo(*LeftDoor, kLeftDoorOpen);
    MoveTo(*RightDoor, kRightDoorOpen);
    StartRoutine(&Level1Manager::CloseDoor);
}

eng::TimedRoutine Level1Manager::CloseDoor() {
    co_await eng::Wait(kMoveSeconds);
    spriteOf(*LeftDoor).drawOrder = kDoorOrderOpen;
    spriteOf(*RightDoor).drawOrder = kDoorOrderOpen;
    MoveTo(*Chef, kChefIn);
    // Takes as long as the chef's move, so full size and the final position are reached together.
    ScaleTo(*chefParent, glm::vec3(1.0f), kMoveSeconds);
    co_await eng::Wait(kMoveSeconds);
    ChefAnimator->setFlag("scale", false);
    MoveTo(*LeftDoor, kLeftDoorShut);
    MoveTo(*RightDoor, kRightDoorShut);
    StartRoutine(&Level1Manager::CloseDoor1);
}

eng::TimedRoutine Level1Manager::CloseDoor1() {
    co_await eng::Wait(kMoveSeconds);
    // Lowered only after the closing move has ended; until then the doors keep the order they were
    // given once open.
    spriteOf(*LeftDoor).drawOrder = kDoorOrderShut;
    spriteOf(*RightDoor).drawOrder = kDoorOrderShut;
    spriteOf(*Switch).drawOrder = kSwitchOrderUsable;
    switchButton->interactable = true;
    pointHand(kSwitchHint);
}

void Level1Manager::switchClick() {
    hideSelected(engine());
    hideHand();
    spriteOf(*Switch).drawOrder = kSwitchOrderPressed;
    NightLayer->setActive(false);
    StartRoutine(&Level1Manager::ChefMove);
    // The switch works once: after this click nothing in the level makes it interactable again.
    switchButton->interactable = false;
}

eng::TimedRoutine Level1Manager::ChefMove() {
    co_await eng::Wait(1.0f);
    // Turned about the vertical axis for the walk to the left, from x -2.5 to -5; ChefMove1 turns
    // the chef back after the two seconds.
    Chef->setLocalEulerAngles({0.0f, 180.0f, 0.0f});
    MoveTo(*Chef, kChefAside);
    ChefAnimator->setFlag("walk", true);
    StartRoutine(&Level1Manager::ChefMove1);
}

eng::TimedRoutine Level1Manager::ChefMove1() {
    co_await eng::Wait(kMoveSeconds);
    ChefAnimator->setFlag("walk", false);
    Chef->setLocalEulerAngles(glm::vec3(0.0f));
    // The first card is touchable from the start: once it lies on its silhouette there is
    // nothing left to offer or to point at.
    eng::SceneObject* card = eng::at(Cards, 0).get();
    // The null test covers a card that is already gone, isDestroying one that has been given to
    // eng::destroy but still exists.
    if (!card || card->isDestroying()) co_return;
    offer(*card);
    switchHandClip(false);
    pointHand(card->position(), kCardHintTurn);
    // The hand swings between the first card and its silhouette, three seconds each way, until
    // CardCollide stops it.
    engine().tweener().moveTo(*HandParent, {.position = eng::at(BlackCards, 0)->position(),
                                            .time = kCardHintLegSeconds, .easeType = eng::Ease::linear,
                                            .loopType = eng::LoopType::pingPong});
    // Set only once the hint is really up, so that CardCollide takes down this hint and not one
    // belonging to a later step.
    cardHint_ = true;
}

// ---- Shape cards and fridge slices ----------------------------------------------------------------

eng::SceneObject& Level1Manager::shadowOf(const std::vector<eng::Ref<eng::SceneObject>>& shadows,
                                          const eng::SceneObject& item) const {
    // An item's name is its index: the item "3" belongs to shadows[3]. A name that is not a number
    // stops the call with a script error.
    const std::optional<int> index = eng::tryParseInt(item.name);
    if (!index) throw eng::ScriptError("the item \"" + item.name + "\" has no number for a name");
    return *eng::at(shadows, *index);
}

void Level1Manager::ShadowOn(eng::SceneObject& item) { shadowOf(Shadows, item).setActive(true); }
void Level1Manager::ShadowOn2(eng::SceneObject& item) { shadowOf(Shadows2, item).setActive(true); }

// A placed target keeps showing.
void Level1Manager::ShadowOff(eng::SceneObject& item) {
    eng::SceneObject& shadow = shadowOf(Shadows, item);
    // ItemsDrag writes the tag "slice" before it reports a placement, so a release that comes
    // after the placement finds it here.
    if (shadow.tag != "slice") shadow.setActive(false);
}

void Level1Manager::ShadowOff2(eng::SceneObject& item) {
    eng::SceneObject& shadow = shadowOf(Shadows2, item);
    if (shadow.tag != "slice") shadow.setActive(false);
}

void Level1Manager::placePiece(eng::SceneObject& target) {
    ApplySound->play();
    playStarAt(target);
    // Full white at alpha 1 shows the target in its own colours, and the collider goes off next so
    // that it cannot be hit again.
    if (auto* sprite = target.get<eng::SpriteView>()) sprite->color = eng::Color{1.0f, 1.0f, 1.0f, 1.0f};
    switchCollider(target, false);
}

void Level1Manager::CardCollide(eng::SceneObject& target) {
    // Nothing else in the card phase takes the card hint down: the first card placed ends it.
    if (cardHint_) {
        cardHint_ = false;
        stopHandHint();
        hideHand();
    }
    placePiece(target);
    if (++CardCounter < kPiecesPerPhase) return;
    // The fridge slices count in the same field, so it has to be back at zero before their phase.
    CardCounter = 0;
    PartCompletionSound->play();
    StartRoutine(&Level1Manager::ShowGrid);
}

eng::TimedRoutine Level1Manager::ShowGrid() {
    FullScreenEffect->play();
    co_await eng::Wait(kGridWaitSeconds);
    engine().tweener().moveTo(*Grid, {.position = kGridIn, .time = 1.0f, .easeType = eng::Ease::easeOutBounce});
    pointHand(kGridHint, kGridHintTurn);
    CardCounter = 0;
}

void Level1Manager::startFridgeWorking() {
    fridgePop->setActive(true);
    // Changes the rules in ItemsDrag: from now on the card rule no longer applies and the one for
    // "slice1" on "slice2" does.
    isFridge = true;
}

void Level1Manager::CardCollide2(eng::SceneObject& target) {
    placePiece(target);
    // A fridge place may have been hidden by ShadowOff2, so a filled one is switched on
    // explicitly.
    target.setActive(true);
    if (++CardCounter < kPiecesPerPhase) return;
    CardCounter = 0;
    PartCompletionSound->play();
    // The pop-up's own motion is ended first; otherwise it and the tween would both set the
    // position.
    if (auto* loop = fridgePop->get<MoveHelperGen>()) loop->setEnabled(false);
    engine().tweener().moveTo(*fridgePop, {.position = kFridgeAway, .time = kFridgeLegSeconds,
                                           .easeType = eng::Ease::linear, .loopType = eng::LoopType::pingPong});
    StartRoutine(&Level1Manager::fridgeWait);
    // The decoration comes in while the pop-up is still on its way out; it does not wait for
    // fridgeWait.
    startDeco();
}

// Hidden on the way down, before the ping-pong brings it back.
eng::TimedRoutine Level1Manager::fridgeWait() {
    // Three of the leg's five seconds: a pop-up that started at y 0 has reached -24 of the -40
    // when it is hidden.
    co_await eng::Wait(kFridgeHideSeconds);
    fridgePop->setActive(false);
}

// ---- Bin clearing and plates --------------------------------------------------------------------

namespace {

constexpr float kBinRiseSeconds = 0.5f;
// Longer than the rise of 0.5 s, so the item has come to rest above the bin for 0.2 s before it
// falls.
constexpr float kBinDropWaitSeconds = 0.7f;
constexpr float kBinFallSeconds = 0.5f;
// Counted from the start of the fall. The fall takes 0.5 s, so the item lies in the bin for
// another half second before it goes.
constexpr float kBinnedDestroySeconds = 1.0f;
constexpr int kBinnedOrder = 4;
constexpr int kRubbishGoal = 9;
constexpr int kPlateGoal = 5;
constexpr float kDustBinHideSeconds = 2.0f;
constexpr glm::vec3 kDustHint{4.75f, 0.21f, 0.0f};
constexpr glm::vec3 kPlateBinAway{0.0f, -20.0f, 0.0f};
constexpr glm::vec3 kBasketIn{-1.28f, -2.5f, 0.0f};
constexpr float kPlateBinSeconds = 0.5f;

using makeover::lerp;
using makeover::moveLinear;

// Throws instead of returning null, so callers can use the result directly.
ItemsDrag& dragOf(eng::SceneObject& o) {
    auto* drag = o.get<ItemsDrag>();
    if (!drag) throw eng::ScriptError("\"" + o.name + "\" has no ItemsDrag");
    return *drag;
}

// A tool the phase is done with: it glides home, cannot be dragged and touches nothing.
void retire(eng::SceneObject& tool) {
    switchCollider(tool, false);
    dragOf(tool).stopTool();
}

}  // namespace

void Level1Manager::Bin() {
    playStarAt(*DustBin);
    DustBin->setActive(true);
    // The rubbish is offered only now, once there is a bin to drop it into; empty entries in the
    // list are skipped.
    for (auto& item : Binitems)
        if (item) offer(*item);
    hideHand();
}

// A dropped item is locked at once, so it counts once, however fast the next one follows.
void Level1Manager::lockIntoBin(eng::SceneObject& item, const eng::SceneObject& bin) {
    switchCollider(item, false);
    ItemsDrag& drag = dragOf(item);
    // Without these two lines the glide in ItemsDrag would pull the item home against the tween
    // that lifts it over the bin.
    drag.isDone = false;
    drag.setEnabled(false);
    moveLinear(item, bin.position() + glm::vec3(0.0f, 1.0f, 0.0f), kBinRiseSeconds);
}

void Level1Manager::BinItem(eng::SceneObject& item, eng::SceneObject& bin) {
    lockIntoBin(item, bin);
    bin.child(2).setActive(false);
    // The routine uses both objects again after its wait of 0.7 s and does not test them, so
    // neither may be destroyed before then.
    StartRoutine(&Level1Manager::destroyBin, eng::Ref<eng::SceneObject>(&item), eng::Ref<eng::SceneObject>(&bin));
}

void Level1Manager::BinItem2(eng::SceneObject& item, eng::SceneObject& bin) {
    lockIntoBin(item, bin);
    StartRoutine(&Level1Manager::destroyBin2, eng::Ref<eng::SceneObject>(&item), eng::Ref<eng::SceneObject>(&bin));
}

void Level1Manager::dropIntoBin(eng::SceneObject& item, const eng::SceneObject& bin) {
    moveLinear(item, bin.position(), kBinFallSeconds);
    // The burst is not moved here: it plays where the last playStarAt left it.
    StarEffect->play();
    eng::destroy(item, kBinnedDestroySeconds);
}

eng::TimedRoutine Level1Manager::destroyBin(eng::Ref<eng::SceneObject> item, eng::Ref<eng::SceneObject> bin) {
    ApplySound->play();
    co_await eng::Wait(kBinDropWaitSeconds);
    spriteOf(*item).drawOrder = kBinnedOrder;
    dropIntoBin(*item, *bin);
    // Each dropped piece runs its own routine, and several may be waiting at once. The first eight
    // end here; the ninth goes on to open the dust phase.
    if (++BinCounter < kRubbishGoal) co_return;
    PartCompletionSound->play();
    eng::at(Dusts, 0)->setActive(true);
    FullScreenEffect->play();
    switchCollider(*eng::at(Tools, 1), true);
    statusSlider->object().setActive(true);
    InnerBinItem->setActive(true);
    pointHand(kDustHint);
    for (auto& dust : Dusts)
        if (dust) switchCollider(*dust, true);
    // The last piece is destroyed one second after it starts to fall, so the bin outlasts it by
    // another second.
    co_await eng::Wait(kDustBinHideSeconds);
    DustBin->setActive(false);
}

eng::TimedRoutine Level1Manager::destroyBin2(eng::Ref<eng::SceneObject> item, eng::Ref<eng::SceneObject> bin) {
    ApplySound->play();
    co_await eng::Wait(kBinDropWaitSeconds);
    dropIntoBin(*item, *bin);
    // Plates have a counter of their own, separate from the rubbish. The fifth one sends the plate
    // bin down and brings the basket in.
    if (++BinCounter2 < kPlateGoal) co_return;
    PartCompletionSound->play();
    FullScreenEffect->play();
    bin2->setActive(true);
    moveLinear(*bin2, kPlateBinAway, kPlateBinSeconds);
    baskit2->setActive(true);
    moveLinear(*baskit2, kBasketIn, kPlateBinSeconds, true);
}

// ---- Dust, water and cloth ----------------------------------------------------------------------

const Level1Manager::WipeMember Level1Manager::kDust{0.009f, 0.5f, 0.125f, 8, 1};
// The bar step times the number of pieces fills the bar: 8 x 0.125 = 1 for dust, and 3 x 0.334 =
// 1.002 here, which wipe caps at 1. A water piece starting at alpha 1 loses 1% of its alpha per
// contact step and falls to 0.4 after about 92 steps.
const Level1Manager::WipeMember Level1Manager::kWater{0.01f, 0.4f, 0.334f, 3, 2};
const Level1Manager::WipeMember Level1Manager::kCloth{0.007f, 0.4f, 0.334f, 3, 3};
// The bar's first target for water and for cloth, one third of the way. Their three removals then
// put the bar at 0.334, 0.668 and 1.
constexpr float kWipeRestartTarget = 0.334f;

void Level1Manager::DustCollider(eng::SceneObject& piece) {
    if (!wipe(piece, kDust)) return;
    // wipe has just retired the brush, Tools[1]; the wiper phase opens with Tools[2] and the water
    // colliders below.
    switchCollider(*eng::at(Tools, 2), true);
    if (eng::SceneObject* holder = eng::at(Tools, 2)->parent()) makeover::switchPulse(*holder, true);
    // The water phase counts and fills through the same fields, so they start again from zero
    // here.
    fillValue = 0.0f;
    dustCounter = 0;
    BarFinalVaue = kWipeRestartTarget;
    for (auto& water : Waters)
        if (water) switchCollider(*water, true);
}

void Level1Manager::waterCollider(eng::SceneObject& piece) {
    if (!wipe(piece, kWater)) return;
    switchCollider(*eng::at(Tools, 3), true);
    fillValue = 0.0f;
    dustCounter = 0;
    BarFinalVaue = kWipeRestartTarget;
    statusSlider->setValue(0.0f);
}

void Level1Manager::ClothCollider(eng::SceneObject& piece) {
    if (!wipe(piece, kCloth)) return;
    // The last of the three wipes: no new bar target is set, since the fridge phase counts pieces
    // and does not fill the bar.
    fillValue = 0.0f;
    startFridgeWorking();
}

// Each call covers a fixed share of the remaining distance, so the alpha nears the target ever
// more slowly without quite reaching it. Callers therefore end on a threshold. cl and alphaValue
// are scratch fields, overwritten by each call.
float Level1Manager::fadeTowards(eng::SceneObject& o, float target, float rate) {
    eng::SpriteView& sprite = spriteOf(o);
    cl = sprite.color;
    alphaValue = lerp(cl.a, target, rate);
    cl.a = alphaValue;
    sprite.color = cl;
    return alphaValue;
}

// One contact of a wipe tool with a piece; true when it completed the member.
bool Level1Manager::wipe(eng::SceneObject& piece, const WipeMember& member) {
    // The bar creeps towards the target of the current piece while rubbing goes on; the exact
    // value is set only when the piece is removed.
    fillValue = lerp(fillValue, BarFinalVaue, SliderSpeed);
    statusSlider->setValue(fillValue);
    if (fadeTowards(piece, 0.0f, member.fadeRate) > member.removeAt) return false;

    // The burst reads the piece's position, so it has to come before the piece is destroyed.
    playStarAt(piece);
    eng::destroy(piece);
    ApplySound->play();
    ++dustCounter;
    statusSlider->setValue(BarFinalVaue);
    // The bar stays where the removal put it: left behind, the next contact would pull it
    // back down towards the old value.
    fillValue = BarFinalVaue;
    // The cap matters for steps that do not add up evenly: 0.668 + 0.334 would give 1.002.
    BarFinalVaue = std::min(BarFinalVaue + member.barStep, 1.0f);
    if (dustCounter < member.pieces) return false;

    FullScreenEffect->play();
    PartCompletionSound->play();
    statusSlider->setValue(0.0f);
    retire(*eng::at(Tools, member.tool));
    return true;
}

// The hand appears after 1 s, swings to a first point from 3 s and to a second from 5 s, and goes
// at 7 s. With legs of half a second, each swing has time for two round trips.
eng::TimedRoutine Level1Manager::HandDustAnimation() {
    co_await eng::Wait(1.0f);
    switchHandClip(true);
    pointHand({3.25f, 0.25f, 0.0f});
    co_await eng::Wait(2.0f);
    moveLinear(*HandParent, {-1.4f, -0.41f, 0.0f}, 0.5f, false, eng::LoopType::pingPong);
    co_await eng::Wait(2.0f);
    moveLinear(*HandParent, {-4.13f, -2.64f, 0.0f}, 0.5f, false, eng::LoopType::pingPong);
    co_await eng::Wait(2.0f);
    hideHand();
}

// ---- Cement ------------------------------------------------------------------------------------------

namespace {
constexpr glm::vec3 kPopUpIn{0.0f, -0.6f, 0.0f};
constexpr glm::vec3 kPopUpOut{0.0f, -7.0f, 0.0f};
// Below 1 because the fill moves by a share of the rest at each contact and would not reach 1 in
// useful time.
constexpr float kCementReady = 0.98f;
}  // namespace

// The clip player sits on the first child of HandParent. Hints that move by tween switch it off;
// those that rely on the clip switch it on.
void Level1Manager::switchHandClip(bool on) {
    if (HandParent && HandParent->childCount() > 0)
        if (auto* clip = HandParent->child(0).get<eng::ClipPlayer>()) clip->setEnabled(on);
}

void Level1Manager::Kandi() {
    cementWorkingPopUp->setActive(true);
    PopUpSound->play();
    // BowlCollider shows the slider again at the first mixing contact.
    statusSlider->object().setActive(false);
    switchHandClip(false);
    if (eng::SceneObject* panel = eng::find("PopUp"))
        engine().tweener().moveTo(*panel, {.position = kPopUpIn, .time = 1.0f, .easeType = eng::Ease::easeOutBounce});
    StartRoutine(&Level1Manager::handi);
}

eng::TimedRoutine Level1Manager::handi() {
    // Matches the one second the panel takes to come in, so the hand points at a panel that has
    // arrived.
    co_await eng::Wait(1.0f);
    pointHand({-1.56f, -1.4f, 0.0f}, glm::vec3(0.0f));
    moveLinear(*HandParent, {-0.45f, -0.95f, 0.0f}, 0.5f, false, eng::LoopType::pingPong);
}

// Called by ItemsDrag two seconds after the jug's water has appeared in the bowl.
void Level1Manager::KandiScale() { offer(*CementKandi); }

void Level1Manager::BowlCollider() {
    // The mix is done once: contacts while its completion runs change nothing.
    if (cementMixed_) return;
    // This runs on every physics step of the contact; without the test the sound would start over
    // each time.
    if (!mixingSound->isPlaying()) mixingSound->play();
    fillValue = lerp(fillValue, 1.0f, SliderSpeed);
    statusSlider->setValue(fillValue);
    statusSlider->object().setActive(true);
    if (fillValue < kCementReady) return;
    // fillValue stays above the limit until CementComplete resets it about five seconds later, so
    // without this flag every further contact would start the completion again.
    cementMixed_ = true;
    StartRoutine(&Level1Manager::CementComplete);
    if (mixingSound->isPlaying()) mixingSound->stop();
}

eng::TimedRoutine Level1Manager::CementComplete() {
    hideHand();
    PartCompletionSound->play();
    finalCement->setActive(true);
    co_await eng::Wait(1.0f);
    FullScreenEffect->play();
    co_await eng::Wait(3.0f);
    statusSlider->setValue(0.0f);
    mixingSound->stop();
    moveLinear(*popUp, kPopUpOut, 1.0f);
    // Gives the pop-up its full second to slide out before its parts are switched off.
    co_await eng::Wait(1.0f);
    cementWorkingPopUp->setActive(false);
    if (eng::SceneObject* mix = eng::find("MixParticle"))
        if (auto* p = mix->get<eng::ParticleEmitter>()) p->stop();
    hideHand();
    wallCement->setActive(true);
    switchHandClip(false);
    // The wall crack fills the same value, so it must not start from the 0.98 the mixing left
    // behind.
    fillValue = 0.0f;
    statusSlider->setValue(0.0f);
    co_await eng::Wait(2.0f);
    // pointHand comes first because it stops tweens on HandParent; the swing from the tool to the
    // bowl starts after it.
    pointHand(Kandi2->position());
    moveLinear(*HandParent, Bowl2->position(), 1.0f, false, eng::LoopType::pingPong);
}

// ---- Wall crack and colour crack ------------------------------------------------------------------

namespace {
constexpr float kCrackBarRate = 0.01f;
// At a rate of 0.01 a bar starting from 0 passes this limit after about 459 contact steps.
constexpr float kCrackDone = 0.99f;
constexpr glm::vec3 kGrid2In{5.25f, -0.55f, 0.0f};
constexpr glm::vec3 kBrushHint{5.2f, 0.0f, 0.0f};
constexpr glm::vec3 kBrushHintTo{3.3f, 0.0f, 0.0f};
}  // namespace

// The hint moves to the colour crack from wherever the bowl hint left the hand.
void Level1Manager::hande123() {
    // The swing between tool and bowl is held first, or it would carry the hand off again after
    // the next line.
    engine().tweener().pause(*HandParent);
    if (Hand* h = hand()) h->Reposition(coloredCrack->position() + glm::vec3(0.0f, -0.5f, 0.0f));
    switchHandClip(true);
    if (auto* clip = HandParent->child(0).get<eng::ClipPlayer>()) clip->play();
}

void Level1Manager::WallCrack(eng::SceneObject& crack, eng::SceneObject& tool) {
    fillValue = lerp(fillValue, 1.0f, kCrackBarRate);
    statusSlider->setValue(fillValue);
    // The wall crack fades out faster than the coloured one fades in. When the bar is done, after
    // about 459 steps, a crack that began at alpha 1 is near 0.04 and a coloured crack that began
    // at 0 is near 0.75.
    fadeTowards(crack, 0.0f, 0.007f);
    fadeTowards(tool, 0.0f, 0.007f);
    fadeTowards(*coloredCrack, 1.0f, 0.003f);
    if (fillValue < kCrackDone) return;

    playStarAt(crack);
    FullScreenEffect->play();
    PartCompletionSound->play();
    switchCollider(*eng::at(Tools, 4), false);
    // Opens the colour crack step, which switches this same entry off again when it ends.
    switchCollider(*eng::at(Tools, 5), true);
    hideHand();
    fillValue = 0.0f;
    statusSlider->setValue(0.0f);
    retire(tool);
    eng::destroy(crack);
    // The second grid comes to the same place the first one took, and the first is switched off on
    // the next line.
    engine().tweener().moveTo(*Grid2, {.position = kGrid2In, .time = 1.0f, .easeType = eng::Ease::easeOutBounce});
    Grid->setActive(false);
    switchCollider(*eng::at(Tools2, 0), true);
    wallCement->setActive(false);
    switchHandClip(false);
    // Placed after the hideHand above, since the brush needs a hint of its own; the swing that
    // follows moves the hand from 5.2 to 3.3 on x.
    pointHand(kBrushHint);
    moveLinear(*HandParent, kBrushHintTo, 1.0f, false, eng::LoopType::pingPong);
}

void Level1Manager::ColorCrack(eng::SceneObject& crack, eng::SceneObject& brush) {
    fillValue = lerp(fillValue, 1.0f, kCrackBarRate);
    statusSlider->setValue(fillValue);
    // The sound goes on between contact steps; it is stopped when the brush leaves the crack, or
    // by the overload without parameters.
    if (!BrushSound->isPlaying()) BrushSound->play();
    fadeTowards(crack, 0.0f, 0.004f);
    if (fillValue < kCrackDone) return;

    playStarAt(crack);
    PartCompletionSound->play();
    FullScreenEffect->play();
    switchCollider(*eng::at(Tools, 5), false);
    hideHand();
    fillValue = 0.0f;
    statusSlider->setValue(0.0f);
    retire(brush);
    eng::destroy(*coloredCrack);
    switchCollider(*eng::at(Tools2, 0), false);
    // The brush is finished, so the collider of the first entry goes off and the second tool of
    // this grid is offered in its place.
    offer(*eng::at(Tools2, 1));
}

// Changes no progress: fillValue and the crack stay as they are.
void Level1Manager::ColorCrack() {
    if (BrushSound) BrushSound->stop();
}

// ---- Decoration ----------------------------------------------------------------------------------------

namespace {
constexpr float kDecoMoveSeconds = 0.4f;
// These three are offsets from gridPos, not places in the scene. With the anchor at x 4, a parked
// grid goes to 24, one set aside to 9 and the shown one to 2.7.
constexpr glm::vec3 kDecoParked{20.0f, 0.0f, 0.0f};
constexpr glm::vec3 kDecoAside{5.0f, 0.0f, 0.0f};
constexpr glm::vec3 kDecoShown{-1.3f, 0.0f, 0.0f};
}  // namespace

void Level1Manager::moveDecoGrids(glm::vec3 offset, int shown) {
    eng::SceneObject& chosen = *eng::at(decGrids, shown);
    const glm::vec3 anchor = gridPos->position();
    for (auto& grid : decGrids)
        if (grid) moveLinear(*grid, anchor + offset, kDecoMoveSeconds);
    // The chosen grid was sent off with the others in the loop, so its own move has to come after
    // it.
    moveLinear(chosen, anchor + kDecoShown, kDecoMoveSeconds);
}

// The button handlers take no argument, so the clicked button is read from the UI's selection.
// With nothing selected the handler ends in a script error.
eng::SceneObject& Level1Manager::pressedButton() const {
    eng::SceneObject* pressed = engine().ui().selected();
    if (!pressed) throw eng::ScriptError("no button is selected");
    return *pressed;
}

void Level1Manager::punch(eng::SceneObject& button) {
    engine().tweener().punchScale(button, {.amount = glm::vec3(1.0f), .time = 0.5f});
}

void Level1Manager::startDeco() {
    Grid->setActive(false);
    FullScreenEffect->play();
    buttonGrid->setActive(true);
    moveLinear(*buttonGrid, gridPos->position(), kDecoMoveSeconds);
    // The first grid is shown at the start and the rest wait far to the side; later choices set
    // the others aside by only 5 units.
    moveDecoGrids(kDecoParked, 0);
}

void Level1Manager::ShowDeco() {
    eng::SceneObject& button = pressedButton();
    // The button's name is the index of its grid: the button "2" brings in decGrids[2].
    moveDecoGrids(kDecoAside, eng::parseInt(button.name));
    punch(button);
}

// Copies the picture from the clicked button's first child onto the place in the room. Both ends
// are checked before anything is changed, so an error leaves the room as it was. Another choice
// for the same place simply replaces the picture.
void Level1Manager::decorate(const eng::Ref<eng::SceneObject>& placeRef, bool asSprite) {
    eng::SceneObject& button = pressedButton();
    eng::SceneObject& place = *placeRef;
    auto* picture = button.child(0).get<eng::UiImage>();
    if (!picture) throw eng::ScriptError("the decoration button \"" + button.name + "\" shows no picture");
    if (asSprite) {
        spriteOf(place).sprite = picture->sprite;
    } else {
        auto* image = place.get<eng::UiImage>();
        if (!image) throw eng::ScriptError("\"" + place.name + "\" has no UiImage");
        image->sprite = picture->sprite;
    }
    // Switched on after the picture is set, so the place does not appear with its old one.
    place.setActive(true);
    punch(button);
    FullScreenEffect->play();
    PartCompletionSound->play();
}

void Level1Manager::changeDeco1() { decorate(deco1, false); }
void Level1Manager::changeDeco2() { decorate(deco2, false); }
// The one place drawn by a SpriteView; the other four are UiImage objects, and the flag has to
// match the component the place carries.
void Level1Manager::changeDeco3() { decorate(deco3, true); }
void Level1Manager::changeDeco4() { decorate(deco4, false); }
void Level1Manager::changeDeco5() { decorate(deco5, false); }

}  // namespace game
