// The fridge shopping trip: the arrows and pans of both trips, and the basket of the first.
#include "core/extension_methods.hpp"
#include "core/motion.hpp"
#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "engine/tween.hpp"
#include "levels/kitchen_cake/level1.hpp"
#include "levels/kitchen_cake/level1_drag_tool.hpp"
#include "levels/kitchen_cake/step_families.hpp"

namespace game {

using detail::need;
using namespace kitchen;

namespace {

// Where the background stands for each room.
constexpr glm::vec2 kAtFridge{-5.08f, 0.06f};
// The two rooms differ only in x, 10.3 units apart, so each trip is a pure sideways slide.
constexpr glm::vec2 kAtKitchen{5.22f, 0.06f};
constexpr int kBasketItems = 6;

// The object ends at zero scale but stays active, so its own scripts and children are not switched
// off by this.
void shrink(eng::SceneObject& o) {
    o.engine().tweener().scaleTo(o, {.scale = glm::vec3(0.0f), .time = 0.5f, .easeType = eng::Ease::linear});
}

// A world move by `dy` from where the object stands, easeInCubic, 0.3 s.
void hop(eng::SceneObject& o, float dy) {
    // The target is worked out once, from the position at the call, so a second hop has to wait
    // until the first has landed.
    o.engine().tweener().moveTo(
        o, {.position = o.position() + glm::vec3(0.0f, dy, 0.0f), .time = 0.3f, .easeType = eng::Ease::easeInCubic});
}

}  // namespace

// ---- The arrows ---------------------------------------------------------------------------

void level1::ArrowNextClick() {
    eng::clock::setTimeScale(1.0f);
    // The first index is the trip and the second the direction, 0 for next and 1 for back. It is a
    // reference, so setting it below marks the press in panStarted; a second press in the same
    // trip then starts no second pan.
    bool& started = panStarted[isArrowTurn2 ? 1 : 0][0];
    if (started) return;
    started = true;
    showFill(*this, 0.0f);
    if (!isArrowTurn2) {
        StartRoutine(&level1::bgMoveToFridge);
        return;
    }
    StartRoutine(&level1::bgMoveToFridge2);
    for (const auto& item : itemP1) {
        item->setActive(false);
        sprite(*item).setEnabled(false);
    }
    // Without gravity set to zero the new body would let the fridge fall out of its place.
    eng::addRigidbody(*fridge).gravity = 0.0f;
}

void level1::ArrowBackClick() {
    eng::clock::setTimeScale(1.0f);
    bool& started = panStarted[isArrowTurn2 ? 1 : 0][1];
    if (started) return;
    started = true;
    if (isArrowTurn2)
        StartRoutine(&level1::bgMoveToKitchen2);
    else
        StartRoutine(&level1::bgMoveToKitchen);
}

// ---- First trip ---------------------------------------------------------------------------

eng::TimedRoutine level1::bgMoveToFridge() {
    setPulse(*popUp, false);
    shrink(*popUp);
    moveLocal(*bgBack, kAtFridge, 2.5f);
    // As long as the slide itself, so the items only come once the fridge is in view.
    co_await eng::Wait(2.5f);
    StartRoutine(&level1::itemsPlaceBlinkCome1);
}

eng::TimedRoutine level1::itemsPlaceBlinkCome1() {
    co_await eng::Wait(0.1f);
    moveLocal(*basket, {6.07f, -3.65f});
    setPulse(*book, true);
    co_await eng::Wait(0.5f);
    for (const auto& item : itemP1) {
        item->setActive(true);
        setBox(*item, true);
        need<HeartBeatAnimationEffect>(*item).setEnabled(true);
    }
    // Both counters start over here because itemPlace1 uses itemCount as an index and
    // itemDropCount to recognise the last drop.
    itemCount = 0;
    itemDropCount = 0;
}

void level1::itemPlaceFun1() { placementDrop(*this, itemP1, "itemPlace1"); }

eng::TimedRoutine level1::itemPlace1() {
    // Copied before the waits: itemCount belongs to the whole level and may have moved on by the
    // time this routine resumes.
    const int k = itemCount;
    hideHint(*this);
    setBox(*basket, false);
    if (eng::SceneObject* tick = childOrSkip(*book, k)) tick->setActive(true);
    eng::SceneObject& item = *eng::at(itemP1, k);
    setBox(item, false);
    dragTool(item).isStop = true;
    item.setActive(false);
    // An array too short gives null, and the drop then goes on without the shadow's two hops.
    eng::Ref<eng::SceneObject> shadow = entryOrSkip(itemsShadow1, k, "itemsShadow1");
    if (shadow) {
        shadow->setActive(true);
        hop(*shadow, 0.5f);
    }
    co_await eng::Wait(0.3f);
    // The first hop has ended by now, so up 0.5 and down 0.7 leaves the shadow 0.2 below where it
    // started.
    if (shadow) hop(*shadow, -0.7f);
    co_await eng::Wait(0.3f);
    engine().tweener().shakePosition(*basket, {{"x", 0.0f},
                                               {"y", 0.16f},
                                               {"easeType", eng::Ease::easeOutElastic},
                                               {"loopType", eng::LoopType::none},
                                               {"time", 0.4f},
                                               {"delay", 0.0f}});
    // This drop is not in itemDropCount yet: the sixth finds 5 there, and 5 + 1 reaches
    // kBasketItems.
    if (itemDropCount + 1 >= kBasketItems) {
        // The sixth: the list goes and the fridge's shelves close with the basket.
        setPulse(*book, false);
        shrink(*book);
        for (int c = 6; c <= 8; ++c)
            if (eng::SceneObject* shelf = childOrSkip(*fridge, c)) setBox(*shelf, false);
    }
    placementSettled(*this, itemP1, kBasketItems, "basketDone");
}

eng::TimedRoutine level1::basketDone() {
    co_await eng::Wait(0.8f);
    moveLocal(*basket, {6.07f, -13.65f});
    co_await eng::Wait(0.5f);
    arrowBack->setActive(true);
}

eng::TimedRoutine level1::bgMoveToKitchen() {
    table2->setActive(true);
    moveLocal(*bgBack, kAtKitchen, 3.0f);
    co_await eng::Wait(3.0f);
    // In Level3N the first trip ends with the pan; the other scenes go on to the bowl.
    if (eng::activeSceneName() != "Level3N") StartRoutine(&level1::bowlCome);
}

// ---- Second trip --------------------------------------------------------------------------

eng::TimedRoutine level1::bgMoveToFridge2() {
    moveLocal(*bgBack, kAtFridge, 2.5f);
    co_await eng::Wait(2.5f);
    moveLocal(*tray2, {0.12f, -3.45f}, 0.6f);
    // The tray's slide takes 0.6 s, so it has been at rest for 0.1 s when the next step starts.
    co_await eng::Wait(0.7f);
    if (eng::activeSceneName() != "Level4N") StartRoutine(&level1::tray2Blink);
}

eng::TimedRoutine level1::bgMoveToKitchen2() {
    table2->setActive(true);
    moveLocal(*bgBack, kAtKitchen, 3.0f);
    co_await eng::Wait(3.0f);
    StartRoutine(&level1::tray2Come2);
}

}  // namespace game
