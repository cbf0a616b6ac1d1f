// The pot pieces and the shape cut, the colouring of the four shapes, the knife cuts, and the
// two cream layers with the pipes between them.
#include <string>

#include "core/extension_methods.hpp"
#include "engine/engine.hpp"
#include "engine/tween.hpp"
#include "levels/kitchen_cake/level1.hpp"
#include "levels/kitchen_cake/level1_drag_tool.hpp"
#include "levels/kitchen_cake/step_families.hpp"

namespace game {

using detail::need;
using namespace kitchen;

namespace {

// The pieces, the shapes and the outlines of this phase are always four, whatever the arrays.
constexpr int kPotPieces = 4;
// Used as a count and, less one, as an index: itemPlace2 brings the fifth pipe (index 4) after
// four drops and closes the step after five.
constexpr int kPipes = 5;

// The scenes author these objects under unmoved, unscaled parents, so a world position can be
// used as a local one, as the moves below do.
void dropBy(eng::SceneObject& o, float dy, float time) { moveLocal(o, glm::vec2(o.position()) + glm::vec2(0.0f, dy), time); }

}  // namespace

// ---- Pot pieces ---------------------------------------------------------------------------

// No step starts this: a scene that opens on the pot pieces shows and arms them itself.
eng::TimedRoutine level1::itemsPlaceBlinkCome() {
    co_await eng::Wait(0.5f);
    moveLocal(*doughcake2, {1.22f, -4.31f});
    co_await eng::Wait(0.5f);
    for (const auto& piece : itemP) {
        // The index is itemDropCount, which the loop never changes, so one piece is shown however
        // many passes run, while every piece gets its collider and pulse. itemPlace shows the
        // following ones in turn.
        if (eng::SceneObject* due = entryOrSkip(itemP, itemDropCount, "itemP")) due->setActive(true);
        setBox(*piece, true);
        setPulse(*piece, true);
    }
    itemCount = 0;
    itemDropCount = 0;
}

// itemPlace is handed over as text, so renaming that routine means changing this string too.
void level1::itemPlaceFun() { placementDrop(*this, itemP, "itemPlace"); }

// The outline and the piece are both looked up by itemCount before the first wait and held from
// then on, so a change of the counter during the settling cannot pair a piece with the wrong
// outline.
eng::TimedRoutine level1::itemPlace() {
    eng::Ref<eng::SceneObject> outline = entryOrSkip(itemsShadow, itemCount, "itemsShadow");
    eng::Ref<eng::SceneObject> piece = entryOrSkip(itemP, itemCount, "itemP");
    // With either one absent the drop ends here: nothing settles, no further piece is shown and
    // cutShape is not started from this drop.
    if (!outline || !piece) co_return;
    settleOnto(*piece, *outline);
    co_await eng::Wait(0.6f);
    settled(*this, *piece, *outline, itemP);
    // The count is read only after settled has run. With 2 the third piece, itemP[2], is shown;
    // with 4 there is none left and the cutting follows.
    if (itemDropCount >= kPotPieces) {
        placementFinished(*this, itemP, "cutShape");
    } else if (eng::SceneObject* next = entryOrSkip(itemP, itemDropCount, "itemP")) {
        next->setActive(true);
    }
}

eng::TimedRoutine level1::cutShape() {
    co_await eng::Wait(1.5f);
    engine().tweener().shakeScale(*doughcake2, {{"x", 0.2f},
                                                {"y", 0.2f},
                                                {"easeType", eng::Ease::easeOutElastic},
                                                {"loopType", eng::LoopType::loop},
                                                {"time", 0.4f},
                                                {"delay", 0.0f}});
    co_await eng::Wait(2.5f);
    // The shake loops, so it has to be stopped explicitly; hiding the picture alone would leave it
    // running on the object.
    engine().tweener().stop(*doughcake2);
    sprite(*doughcake2).setEnabled(false);
    for (int i = 0; i < kPotPieces; ++i) {
        if (eng::SceneObject* shape = entryOrSkip(shapes, i, "shapes")) {
            shape->setActive(true);
            sprite(*shape).setEnabled(true);
        }
        eng::Ref<eng::SceneObject> outline = entryOrSkip(itemsShadow, i, "itemsShadow");
        // dropBy works from the position at the moment of the call, so the 0.4 s wait has to cover
        // this lift before the fall is computed. An outline at y -3 rises to -1 and then falls to
        // -13; a shorter wait would make it end lower.
        if (outline) dropBy(*outline, 2.0f, 0.4f);
        co_await eng::Wait(0.4f);
        if (outline) dropBy(*outline, -12.0f, 0.5f);
        itemDropSound2->play();
        co_await eng::Wait(0.4f);
    }
    explosion->play();
    completion->play();
    co_await eng::Wait(0.4f);
    StartRoutine(&level1::brushBlink1);
}

// ---- Colouring ----------------------------------------------------------------------------

eng::TimedRoutine level1::brushBlink1() {
    // The spot list goes by address and is read only after the waits in paintBowlIn, while this
    // routine ends at once. It must therefore be a member of the level, not a local. No dip here:
    // the first colour is set before the bowl has come up.
    StartRoutine(&level1::paintBowlIn, false, &maskColor1);
    co_return;
}
eng::TimedRoutine level1::brushBlink2() {
    StartRoutine(&level1::paintBowlIn, true, &maskColor2);
    co_return;
}
eng::TimedRoutine level1::brushBlink3() {
    StartRoutine(&level1::paintBowlIn, true, &maskColor3);
    co_return;
}
eng::TimedRoutine level1::brushBlink4() {
    StartRoutine(&level1::paintBowlIn, true, &maskColor4);
    co_return;
}

// The paint bowl comes with the colour of shape `colorTurn` (the later shapes first dip it out
// of the picture to change the colour), then the shape and its spots are armed.
eng::TimedRoutine level1::paintBowlIn(bool dip, const Objs* spots) {
    constexpr glm::vec2 onTable{-1.68f, -3.98f}, below{-1.68f, -11.98f};
    co_await eng::Wait(0.9f);
    if (dip) {
        moveLocal(*bowlColor, below, 0.7f);
        // The wait equals the 0.7 s move, so the sprites below are exchanged when the bowl is
        // down. With the dip the shape is armed after about 2.5 s, without it after 1.8 s.
        co_await eng::Wait(0.7f);
    }
    // A colour turn past the sprite arrays keeps the bowl's colours.
    if (colorTurn >= 0 && colorTurn < static_cast<int>(colorInBowl.size()))
        sprite(bowlColor->child(0)).sprite = colorInBowl[static_cast<std::size_t>(colorTurn)];
    if (colorTurn >= 0 && colorTurn < static_cast<int>(colorInbrush.size()))
        sprite(bowlColor->child(1)).sprite = colorInbrush[static_cast<std::size_t>(colorTurn)];
    moveLocal(*bowlColor, onTable, 0.7f);
    co_await eng::Wait(0.9f);
    // Child 0 carries the coloured picture. It is switched on before the spots and the brush are
    // offered, and colourStep later copies its sprite to the shape itself.
    if (eng::SceneObject* shape = entryOrSkip(shapes, colorTurn, "shapes"))
        if (eng::SceneObject* coloured = childOrSkip(*shape, 0)) coloured->setActive(true);
    armSpots(*this, *spots);
    offerTool(*this, *brush);
}

// The four colour handlers share this and differ only in their spots and in the routine that
// follows. The shape is not passed in: the result reads colorTurn when it runs, so the turn must
// still name the finished shape at that moment.
void level1::colourStep(eng::SceneObject& spot, const Objs& spots, const char* next) {
    RevealStep r;
    r.tool = brush.get();
    r.workingCollider = &brush->child(0);
    r.spots = &spots;
    r.loopSound = rubSound.get();
    // The shape shows its finished picture; a colour turn past the shapes changes none.
    r.result = [this] {
        eng::SceneObject* shape = entryOrSkip(shapes, colorTurn, "shapes");
        if (!shape) return;
        sprite(*shape).sprite = sprite(shape->child(0)).sprite;
        if (eng::SceneObject* plain = childOrSkip(*shape, 1)) plain->setActive(false);
    };
    r.home = {-0.22f, 1.01f};
    r.next = next;
    revealRun(*this, spot, r);
}

void level1::colorApply1(eng::SceneObject& spot) { colourStep(spot, maskColor1, "brushBlink2"); }
void level1::colorApply2(eng::SceneObject& spot) { colourStep(spot, maskColor2, "brushBlink3"); }
void level1::colorApply3(eng::SceneObject& spot) { colourStep(spot, maskColor3, "brushBlink4"); }
// The last colour leads to colorDone rather than to another turn of the bowl.
void level1::colorApply4(eng::SceneObject& spot) { colourStep(spot, maskColor4, "colorDone"); }

eng::TimedRoutine level1::colorDone() {
    co_await eng::Wait(2.0f);
    moveLocal(*bowlColor, {-1.68f, -11.98f}, 1.0f);
    for (int i = 0; i < kPotPieces; ++i) {
        // No wait inside this loop, unlike the one in cutShape, so the shapes fall together. The
        // 1.2 s wait further down outlasts their 1 s fall before the knife is called.
        if (eng::SceneObject* shape = entryOrSkip(shapes, i, "shapes")) dropBy(*shape, -12.0f, 1.0f);
        itemDropSound2->play();
    }
    explosion->play();
    completion->play();
    co_await eng::Wait(1.2f);
    StartRoutine(&level1::knifeCome);
}

// ---- Knife --------------------------------------------------------------------------------

eng::TimedRoutine level1::knifeCome() {
    co_await eng::Wait(1.5f);
    moveLocal(*dollCake, {-0.66f, -3.4f});
    moveLocal(*knife, {1.94f, -3.86f});
    // Offered at once: the knife can be taken while it still moves in.
    offerTool(*this, *knife);
}

void level1::knifeMoveFun() { StartRoutine(&level1::knifeMove); }

eng::TimedRoutine level1::knifeMove() {
    // Kept as a local because knifeCount rises before the routine ends. Cut 0 turns off the
    // collider of child 0, plays "knifeMove1" and hides child 2; cut 1 uses child 1, "knifeMove2"
    // and child 3.
    const int cut = knifeCount;
    if (eng::SceneObject* target = childOrSkip(*dollCake, cut)) setBox(*target, false);
    // Collider, pulse and dragging all go off for the length of the cut, so a second cut cannot be
    // started over this one. offerTool hands the knife out again afterwards.
    setBox(*knife, false);
    setPulse(*knife, false);
    dragTool(*knife).isStop = true;
    playClip(*tableItems, "knifeMove" + std::to_string(cut + 1));
    knifeSound->play();
    co_await eng::Wait(0.5f);
    if (eng::SceneObject* line = childOrSkip(*dollCake, cut + 2)) line->setActive(false);
    co_await eng::Wait(1.5f);
    knifeSound->stop();
    explosion->play();
    completion->play();
    knifeCount += 1;
    co_await eng::Wait(1.0f);
    // After the first cut the count is 1 and the knife is offered again; at 2 it leaves and the
    // cream comes.
    if (knifeCount != 2) {
        offerTool(*this, *knife);
        co_return;
    }
    co_await eng::Wait(0.8f);
    moveLocal(*knife, {1.94f, -13.86f}, 1.0f);
    co_await eng::Wait(0.8f);
    StartRoutine(&level1::bowlcreamcome);
}

// ---- Cream layers -------------------------------------------------------------------------

void level1::offerCream(eng::SceneObject& layer, const Objs& spots, bool firstLayer) {
    layer.setActive(true);
    armSpots(*this, spots);
    setBox(*knife2, true);
    setPulse(*knife2, true);
    // Only the first layer lets a cream knife without its drag tool be.
    if (!firstLayer)
        dragTool(*knife2).isStop = false;
    else if (auto* tool = knife2->get<level1DragTool>())
        tool->isStop = false;
    isToolDone = false;
    MaskCounter = 0;
}

// The cake shrinks and shifts first, then the bowl arrives; each wait is longer than the timed
// move before it, so the layer is offered about 1.8 s after the start.
eng::TimedRoutine level1::bowlcreamcome() {
    auto& tw = engine().tweener();
    tw.scaleTo(*dollCake, {.scale = glm::vec3(0.7f, 0.7f, 0.0f), .time = 0.5f, .easeType = eng::Ease::linear});
    moveLocal(*dollCake, {-0.76f, -2.99f});
    co_await eng::Wait(0.9f);
    moveLocal(*bowlCream, {2.1f, -3.52f}, 0.7f);
    co_await eng::Wait(0.9f);
    offerCream(*creamOnDoll, maskCream1, true);
}

void level1::creamStep(eng::SceneObject& spot, const Objs& spots, eng::SceneObject& layer, const char* next) {
    RevealStep r;
    r.tool = knife2.get();
    r.workingCollider = &knife2->child(0);
    r.spots = &spots;
    r.loopSound = rubSound.get();
    // Without masking the layer draws whole, so patches the knife did not uncover are filled in
    // when the step completes.
    r.result = [&layer] { sprite(layer).maskMode = eng::MaskMode::None; };
    r.home = {0.36f, 0.47f};
    r.next = next;
    revealRun(*this, spot, r);
}

// The two layers part ways here: creamDone goes on to the pipes, creamDone2 sends the cake away
// and starts the dough.
void level1::creamApply1(eng::SceneObject& spot) { creamStep(spot, maskCream1, *creamOnDoll, "creamDone"); }
void level1::creamApply2(eng::SceneObject& spot) { creamStep(spot, maskCream2, *creamOnDoll2, "creamDone2"); }

eng::TimedRoutine level1::creamDone() {
    co_await eng::Wait(1.2f);
    moveLocal(*bowlCream, {1.68f, -11.98f}, 1.0f);
    co_await eng::Wait(1.0f);
    StartRoutine(&level1::itemsPlaceBlinkCome2);
}

// ---- Pipes --------------------------------------------------------------------------------

eng::TimedRoutine level1::itemsPlaceBlinkCome2() {
    co_await eng::Wait(0.1f);
    moveLocal(*tray, {2.12f, -3.59f});
    co_await eng::Wait(0.5f);
    // All pipes are shown at once, where the pot pieces appear one by one.
    for (const auto& pipe : itemP2) {
        pipe->setActive(true);
        setBox(*pipe, true);
        setPulse(*pipe, true);
    }
    // Both counters are shared with the pot pieces, so they must be back at zero before the first
    // pipe is dropped.
    itemCount = 0;
    itemDropCount = 0;
}

void level1::itemPlaceFun2() { placementDrop(*this, itemP2, "itemPlace2"); }

eng::TimedRoutine level1::itemPlace2() {
    eng::Ref<eng::SceneObject> outline = entryOrSkip(itemsShadow2, itemCount, "itemsShadow2");
    eng::Ref<eng::SceneObject> pipe = entryOrSkip(itemP2, itemCount, "itemP2");
    if (!outline || !pipe) co_return;
    settleOnto(*pipe, *outline);
    co_await eng::Wait(0.2f);
    setPulse(*outline, true);
    co_await eng::Wait(0.4f);
    settled(*this, *pipe, *outline, itemP2);
    // Four pipes are down: the tray leaves and the fifth pipe moves in on its own. The closing
    // block below is not entered until that one has been dropped too.
    if (itemDropCount == kPipes - 1) {
        CoinMove();
        StartRoutine(&level1::pipesDone);
    }
    if (itemDropCount == kPipes) {
        // Only the last pipe stays on the cake.
        for (int i = 0; i < static_cast<int>(itemP2.size()); ++i) {
            // The loop follows the length of itemP2, and a missing outline is skipped. It hides
            // the fifth outline as well, which is why that one is switched on again after the loop
            // and not before.
            setBox(*itemP2[static_cast<std::size_t>(i)], false);
            if (eng::SceneObject* o = entryOrSkip(itemsShadow2, i, "itemsShadow2")) o->setActive(false);
        }
        if (eng::SceneObject* last = entryOrSkip(itemsShadow2, kPipes - 1, "itemsShadow2")) last->setActive(true);
        itemCount = 0;
        itemDropCount = 0;
        isCreamTurn2 = true;
        StartRoutine(&level1::bowlcreamcome2);
    }
}

eng::TimedRoutine level1::pipesDone() {
    co_await eng::Wait(0.5f);
    moveLocal(*tray, {2.02f, -11.23f});
    co_await eng::Wait(0.5f);
    // The pipe moves only once the tray has had time to go, and ends close to where the tray
    // stood: (2.13, -3.32) against (2.12, -3.59).
    if (eng::SceneObject* fifth = entryOrSkip(itemP2, kPipes - 1, "itemP2"))
        engine().tweener().moveTo(*fifth, {.position = glm::vec3(2.13f, -3.32f, 0.0f),
                                           .time = 0.6f,
                                           .easeType = eng::Ease::easeInCubic,
                                           .isLocal = true});
}

eng::TimedRoutine level1::bowlcreamcome2() {
    co_await eng::Wait(0.2f);
    // The bowl returns from below, where creamDone left it. The cake keeps the size and place
    // bowlcreamcome gave it, so only the bowl moves here.
    moveLocal(*bowlCream, {2.1f, -3.52f}, 0.7f);
    co_await eng::Wait(0.9f);
    offerCream(*creamOnDoll2, maskCream2, false);
}

eng::TimedRoutine level1::creamDone2() {
    co_await eng::Wait(1.2f);
    moveLocal(*bowlCream, {1.68f, -11.98f}, 1.0f);
    co_await eng::Wait(1.0f);
    // The bowl is given its full second to leave before the cake follows it down, and doughCome
    // starts after that.
    moveLocal(*dollCake, {-0.76f, -12.99f});
    co_await eng::Wait(0.8f);
    StartRoutine(&level1::doughCome);
}

}  // namespace game
