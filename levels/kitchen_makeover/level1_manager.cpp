#include "levels/kitchen_makeover/level1_manager.hpp"

#include "levels/kitchen_makeover/scene_helpers.hpp"
#include "engine/engine.hpp"
#include "engine/error.hpp"
#include "engine/physics.hpp"
#include "engine/routine.hpp"
#include "engine/tween.hpp"

namespace game {

namespace {

constexpr float kMoveSeconds = 2.0f;
constexpr float kDoorY = 0.744f;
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

Hand* hand() { return Hand::Instance.get(); }

// The UI object the event system has selected: the button that is being clicked.
void hideSelected(eng::Engine& engine) {
    if (eng::SceneObject* selected = engine.ui().selected()) selected->setActive(false);
}

}  // namespace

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
    if (statusSlider) statusSlider->object().setActive(false);
    offer(*eng::at(Cards, 0));
}

void Level1Manager::Home() { eng::loadScene("Selection"); }

void Level1Manager::Next() {
    eng::clock::setTimeScale(1.0f);
    eng::loadScene("Level2");
}

void Level1Manager::Repaly() { eng::loadScene(eng::activeSceneName()); }

void Level1Manager::MoveTo(eng::SceneObject& object, glm::vec3 position) {
    engine().tweener().moveTo(object, {.position = position, .time = kMoveSeconds, .easeType = eng::Ease::linear});
}

void Level1Manager::ScaleTo(eng::SceneObject& object, glm::vec3 scale, float time) {
    engine().tweener().scaleTo(object, {.scale = scale, .time = time, .easeType = eng::Ease::linear});
}

void Level1Manager::stopHandHint() {
    if (HandParent) engine().tweener().stop(*HandParent);
}

void Level1Manager::pointHand(glm::vec3 position, std::optional<glm::vec3> rotation) {
    stopHandHint();
    if (Hand* h = hand()) {
        h->Reposition(position);
        if (rotation) h->Rotation(*rotation);
    }
}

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
    ScaleTo(*chefParent, glm::vec3(1.0f), kMoveSeconds);
    co_await eng::Wait(kMoveSeconds);
    ChefAnimator->setFlag("scale", false);
    MoveTo(*LeftDoor, kLeftDoorShut);
    MoveTo(*RightDoor, kRightDoorShut);
    StartRoutine(&Level1Manager::CloseDoor1);
}

eng::TimedRoutine Level1Manager::CloseDoor1() {
    co_await eng::Wait(kMoveSeconds);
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
    switchButton->interactable = false;
}

eng::TimedRoutine Level1Manager::ChefMove() {
    co_await eng::Wait(1.0f);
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
    if (!card || card->isDestroying()) co_return;
    offer(*card);
    if (HandParent && HandParent->childCount() > 0)
        if (auto* clip = HandParent->child(0).get<eng::ClipPlayer>()) clip->setEnabled(false);
    pointHand(card->position(), kCardHintTurn);
    engine().tweener().moveTo(*HandParent, {.position = eng::at(BlackCards, 0)->position(),
                                            .time = kCardHintLegSeconds, .easeType = eng::Ease::linear,
                                            .loopType = eng::LoopType::pingPong});
    cardHint_ = true;
}

// ---- Shape cards and fridge slices ----------------------------------------------------------------

eng::SceneObject& Level1Manager::shadowOf(const std::vector<eng::Ref<eng::SceneObject>>& shadows,
                                          const eng::SceneObject& item) const {
    const std::optional<int> index = eng::tryParseInt(item.name);
    if (!index) throw eng::ScriptError("the item \"" + item.name + "\" has no number for a name");
    return *eng::at(shadows, *index);
}

void Level1Manager::ShadowOn(eng::SceneObject& item) { shadowOf(Shadows, item).setActive(true); }
void Level1Manager::ShadowOn2(eng::SceneObject& item) { shadowOf(Shadows2, item).setActive(true); }

// A placed target keeps showing.
void Level1Manager::ShadowOff(eng::SceneObject& item) {
    eng::SceneObject& shadow = shadowOf(Shadows, item);
    if (shadow.tag != "slice") shadow.setActive(false);
}

void Level1Manager::ShadowOff2(eng::SceneObject& item) {
    eng::SceneObject& shadow = shadowOf(Shadows2, item);
    if (shadow.tag != "slice") shadow.setActive(false);
}

void Level1Manager::placePiece(eng::SceneObject& target) {
    ApplySound->play();
    playStarAt(target);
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
    isFridge = true;
}

void Level1Manager::CardCollide2(eng::SceneObject& target) {
    placePiece(target);
    target.setActive(true);
    if (++CardCounter < kPiecesPerPhase) return;
    CardCounter = 0;
    PartCompletionSound->play();
    if (auto* loop = fridgePop->get<MoveHelperGen>()) loop->setEnabled(false);
    engine().tweener().moveTo(*fridgePop, {.position = kFridgeAway, .time = kFridgeLegSeconds,
                                           .easeType = eng::Ease::linear, .loopType = eng::LoopType::pingPong});
    StartRoutine(&Level1Manager::fridgeWait);
    startDeco();
}

// Hidden on the way down, before the ping-pong brings it back.
eng::TimedRoutine Level1Manager::fridgeWait() {
    co_await eng::Wait(kFridgeHideSeconds);
    fridgePop->setActive(false);
}

// ---- Later phases ----------------------------------------------------------------------------------

void Level1Manager::KandiScale() { offer(*CementKandi); }

void Level1Manager::Bin() {}
void Level1Manager::BinItem(eng::SceneObject&, eng::SceneObject&) {}
void Level1Manager::BinItem2(eng::SceneObject&, eng::SceneObject&) {}
void Level1Manager::DustCollider(eng::SceneObject&) {}
void Level1Manager::waterCollider(eng::SceneObject&) {}
void Level1Manager::ClothCollider(eng::SceneObject&) {}
void Level1Manager::Kandi() {}
void Level1Manager::BowlCollider() {}
void Level1Manager::hande123() {}
void Level1Manager::WallCrack(eng::SceneObject&, eng::SceneObject&) {}
void Level1Manager::ColorCrack(eng::SceneObject&, eng::SceneObject&) {}
void Level1Manager::startDeco() {}

}  // namespace game
