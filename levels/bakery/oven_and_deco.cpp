// The moulds and the oven loading, the cupcake, the decoration, the box and the level buttons.
#include <charconv>

#include "core/motion.hpp"
#include "engine/ui.hpp"
#include "levels/bakery/level_managerr.hpp"
#include "levels/bakery/steps.hpp"

namespace game {

using namespace bakery;

namespace {

// Full means 0.9, not 1: fillMould tests a layer's alpha against it and BowlPourFun2 the value
// that work returns. The step's ending then makes up the rest.
constexpr float kFull = 0.9f;
constexpr float kDecoMove = 0.4f;

// The decoration's scales are linear, as its moves are.
void scaleLinear(SceneObject& o, glm::vec3 to, float time) {
    tweens().scaleTo(o, {.scale = to, .time = time, .easeType = eng::Ease::linear});
}

// Takes the vec3 that the anchor sums give and drops its z, so such a move ends at world z 0
// whatever the anchor's depth.
void sendWorld(SceneObject& o, glm::vec3 to, float time) { bakery::sendWorld(o, {to.x, to.y}, time); }

void punch(SceneObject& button) { tweens().punchScale(button, {.amount = glm::vec3(1.0f), .time = 0.5f}); }

// The picture sits on the button's first child, not on the button. Without a child or a UiImage
// the result is null, and SelectDeco and changeDeco store that null as the sprite.
const eng::Sprite* imageOf(SceneObject& button) {
    if (button.childCount() == 0) return nullptr;
    auto* image = button.child(0).get<eng::UiImage>();
    return image ? image->sprite : nullptr;
}

}  // namespace

// ---- moulds and oven loading

void LevelManagerr::StartOvenWorking() {
    // Looked up before the scene is tested, so a missing bowl throws before anything moves.
    // "Level2" and "Level4" bring in one mould, "Level3" two and "Level5" three; any other scene
    // changes nothing.
    SceneObject& bowlObj = need(bowl, "bowl");
    if (sceneIs("Level2")) {
        send(need(shapeBowl, "shapeBowl"), {1.44f, -4.4f}, 0.5f);
        freeItem(bowlObj);
    } else if (sceneIs("Level3")) {
        showToolRange(0, 7, false);
        freeItem(bowlObj);
        send(bowlObj, {-4.68f, -2.4f}, 0.5f);
        send(need(shapeBowl, "shapeBowl"), {1.84f, -2.84f}, 0.5f);
        send(need(shapeBowl2, "shapeBowl2"), {-0.5f, -2.46f}, 0.5f);
    } else if (sceneIs("Level4")) {
        send(need(shapeBowl, "shapeBowl"), {2.1f, -3.11f}, 0.5f);
        freeItem(bowlObj);
        showToolRange(0, 7, false);
    } else if (sceneIs("Level5")) {
        showToolRange(0, 7, false);
        freeItem(bowlObj);
        send(bowlObj, {-4.68f, -1.62f}, 0.5f);
        send(need(shapeBowl, "shapeBowl"), {2.81f, -3.45f}, 0.5f);
        send(need(shapeBowl2, "shapeBowl2"), {-0.04f, -3.45f}, 0.5f);
        send(need(shapeBowl3, "shapeBowl3"), {-2.57f, -3.45f}, 0.5f);
    }
}

// One call of a pour into one mould; true once that mould's layer has reached kFull. At 0.004 a
// call, a layer that starts at alpha 0 needs about 225 calls. It stays true from then on, so a
// further call would run the caller's ending again.
bool LevelManagerr::fillMould(int layer, float rate) {
    keepSounding(&SoundManager23::LiquadSound);
    SceneObject& batter = need(eng::at(MixingTool, 8), "tool 8");
    batter.setLocalEulerAngles({0.0f, 0.0f, -45.0f});
    batter.child(11).setActive(true);
    keepPlaying((need(bowl, "bowl").child(11)).get<eng::ParticleEmitter>());
    advance(rate);  // shown, never tested: the mould's own layer decides
    auto* sprite = need(eng::at(BowlLayers, layer), "layer").get<eng::SpriteView>();
    if (!sprite) throw eng::ScriptError("LevelManagerr: layer " + std::to_string(layer) + " has no sprite");
    sprite->color.a += 0.004f;
    return sprite->color.a >= kFull;
}

// Ends the pouring as a whole, not one mould: the callers reach it only when the scene's last
// mould is full. Until then tool 8 stays unlocked for the next mould.
void LevelManagerr::batterEnd(bool alsoLayer10) {
    SceneObject& batter = need(eng::at(MixingTool, 8), "tool 8");
    batter.child(11).setActive(false);
    lockItem(batter);
    batter.setLocalEulerAngles({0.0f, 0.0f, 0.0f});
    // Filling stops near 0.9, so the layer is set to opaque white here. Layer 10 is included only
    // on request, because not every scene's pour has filled it.
    for (int layer : {8, 10}) {
        if (layer == 10 && !alsoLayer10) continue;
        if (auto* sprite = need(eng::at(BowlLayers, layer), "layer").get<eng::SpriteView>())
            sprite->color = {1.0f, 1.0f, 1.0f, 1.0f};
    }
    send(batter, {-3.94f, -15.0f}, 0.5f);
    emptyBar(*statusSlider);
    burst(explosion);
}

// The door is the oven's child 1 and opens by shrinking its x scale to 0. Tool 8 shrinks away at
// the same time, while the move begun in batterEnd carries it off.
void LevelManagerr::ovenOpening() {
    scaleTo(need(oven, "oven").child(1), {0.0f, 1.0f, 1.0f}, 0.5f);
    scaleTo(need(eng::at(MixingTool, 8), "tool 8"), {0.0f, 0.0f, 0.0f}, 1.0f);
}

// Undoes only the door half of ovenOpening; tool 8 stays shrunk.
void LevelManagerr::closeDoor() { scaleTo(need(oven, "oven").child(1), {1.0f, 1.0f, 1.0f}, 0.5f); }

// The last mould is full: the moulds are freed for the drag into the oven, the oven opens.
void LevelManagerr::mouldsReady(std::initializer_list<SceneObject*> freed, std::initializer_list<SceneObject*> colliders) {
    // The two lists differ on purpose: a caller that has already freed a mould leaves it out of
    // the first but still names it in the second.
    for (SceneObject* m : freed) freeItem(*m);
    show(oven, true, "oven");
    ovenOpening();
    // freeItem does not touch colliders, and a pour may have switched a mould's collider off when
    // it was full. Without this loop such a mould would stay without one.
    for (SceneObject* m : colliders) setColliders(*m, true);
}

// Pours mould 1, on layer 8. Where a scene has several moulds they may be filled in any order:
// each pour sets its own shape flag, and whichever completes the set runs the ending.
void LevelManagerr::BowlPourFun() {
    if (!fillMould(8, 0.002f)) return;
    SceneObject& m1 = need(shapeBowl, "shapeBowl");
    if (sceneIs("Level2")) {
        batterEnd(false);
        freeItem(m1);
        ovenOpening();
        show(bg2, true, "bg2");
    } else if (sceneIs("Level3")) {
        // The full mould loses its collider while the others are still being filled; mouldsReady
        // gives it back.
        setColliders(m1, false);
        shape1 = true;
        if (!shape2) return;
        batterEnd(false);
        freeItem(m1);
        SceneObject& m2 = need(shapeBowl2, "shapeBowl2");
        mouldsReady({&m2}, {&m2, &m1});
    } else if (sceneIs("Level4")) {
        batterEnd(false);
        freeItem(m1);
        // Indexed without a check because fillMould has already found tool 8 through need.
        scaleTo(*MixingTool[8], {0.0f, 0.0f, 0.0f}, 1.0f);  // the door stays as it is
        show(oven, true, "oven");
        show(bg2, true, "bg2");
    } else if (sceneIs("Level5")) {
        setColliders(m1, false);
        shape1 = true;
        // For example, with mould 3 filled first and mould 1 second, shape2 is still false and the
        // step returns here; BowlPourFun3 then finds both other flags set and opens the oven.
        if (!shape2 || !shape3) return;
        batterEnd(false);
        freeItem(m1);
        SceneObject& m2 = need(shapeBowl2, "shapeBowl2");
        SceneObject& m3 = need(shapeBowl3, "shapeBowl3");
        mouldsReady({&m2, &m3}, {&m3, &m2, &m1});
    }
}

// Pours mould 2, on layer 10, so its endings ask batterEnd to whiten that layer as well. Scenes
// other than "Level3" and "Level5" get no ending from it.
void LevelManagerr::BowlPourFun3() {
    if (!fillMould(10, 0.002f)) return;
    if (sceneIs("Level3")) {
        SceneObject& m2 = need(shapeBowl2, "shapeBowl2");
        setColliders(m2, false);
        shape2 = true;
        if (!shape1) return;
        batterEnd(true);
        SceneObject& m1 = need(shapeBowl, "shapeBowl");
        mouldsReady({&m1, &m2}, {&m2, &m1});
    } else if (sceneIs("Level5")) {
        SceneObject& m2 = need(shapeBowl2, "shapeBowl2");
        setColliders(m2, false);
        shape2 = true;
        if (!shape1 || !shape3) return;
        batterEnd(true);
        SceneObject& m1 = need(shapeBowl, "shapeBowl");
        SceneObject& m3 = need(shapeBowl3, "shapeBowl3");
        mouldsReady({&m1, &m2, &m3}, {&m3, &m2, &m1});
    }
}

// Pours on layer 11, which counts as mould 2 in "Level3" and as mould 3 in "Level5". The smaller
// rate goes to advance alone: the layer still gains 0.004 a call, so the pour takes as long as the
// others.
void LevelManagerr::BowlPourFun4() {
    if (!fillMould(11, 0.001f)) return;
    if (sceneIs("Level3")) {
        // Marks mould 2 and leaves the colliders alone, as the level always did.
        shape2 = true;
        if (!shape1) return;
        batterEnd(true);
        SceneObject& m1 = need(shapeBowl, "shapeBowl");
        SceneObject& m2 = need(shapeBowl2, "shapeBowl2");
        mouldsReady({&m1, &m2}, {});
    } else if (sceneIs("Level5")) {
        SceneObject& m3 = need(shapeBowl3, "shapeBowl3");
        setColliders(m3, false);
        shape3 = true;
        if (!shape1 || !shape2) return;
        batterEnd(true);
        SceneObject& m1 = need(shapeBowl, "shapeBowl");
        SceneObject& m2 = need(shapeBowl2, "shapeBowl2");
        mouldsReady({&m1, &m2, &m3}, {&m3, &m2, &m1});
    }
}

void LevelManagerr::ovenTouch(SceneObject& obj, SceneObject& collision) {
    (void)collision;
    // Must come before the moves below: locking on target also stops the item's running tweens,
    // and would stop these moves too if it came later.
    lockItem(obj, true);
    playSound(&SoundManager23::OvenSound);
    emptyBar(*statusSlider);
    burst(explosion);
    struct Place {
        const char* name;
        glm::vec2 at;
        glm::vec3 scale;
    };
    // Moulds are told apart by name; every drop counts, a stranger too.
    auto counted = [&](std::initializer_list<Place> places, int all) {
        // A name that matches no place moves nothing, yet the drop still counts. In "Level5" drops
        // one and two leave the counter at 1 and 2 and return; the third makes it 3, closes the
        // door and sets it back to 0 for the next step that shares it.
        for (const Place& p : places)
            if (obj.name == p.name) {
                send(obj, p.at, 0.5f);
                scaleTo(obj, p.scale, 0.5f);
            }
        if (++counter < all) return;
        closeDoor();
        counter = 0;
        show(ovenButton, true, "ovenButton");
    };
    if (sceneIs("Level2")) {
        // The item moved is always tool 9, whichever object was dropped; obj itself is only
        // locked.
        SceneObject& item = need(eng::at(MixingTool, 9), "tool 9");
        send(item, {1.797f, -1.4f}, 0.5f);
        closeDoor();
        scaleTo(item, {0.41f, 0.41f, 0.41f}, 0.5f);
        show(ovenButton, true, "ovenButton");
    } else if (sceneIs("Level3")) {
        counted({{"ShapedBowl", {-5.36f, -2.43f}, {0.61f, 0.61f, 0.41f}},
                 {"ShapedBowl2", {-6.543f, -2.26f}, {0.57f, 0.57f, 0.41f}}},
                2);
    } else if (sceneIs("Level4")) {
        // No door call here, to match the pour in this scene, which left the door as it was.
        SceneObject& item = need(eng::at(MixingTool, 9), "tool 9");
        send(item, {-1.823f, -1.55f}, 0.5f);
        scaleTo(item, {0.6f, 0.6f, 0.41f}, 0.5f);
        show(ovenButton, true, "ovenButton");
    } else if (sceneIs("Level5")) {
        counted({{"ShapedBowl", {-5.67f, -2.64f}, {0.54f, 0.54f, 0.41f}},
                 {"ShapedBowl2", {-6.5f, -3.24f}, {0.57f, 0.57f, 0.41f}},
                 {"ShapedBowl3", {-7.626f, -2.6f}, {0.52f, 0.52f, 0.41f}}},
                3);
    }
}

// ---- the cupcake

void LevelManagerr::showCupCake() {
    show(CupCake, true, "CupCake");
    need(ToolParent3, "ToolParent3").child(0).setActive(true);
    show(cone, true, "cone");
    // Dereferenced directly because show has just thrown if the cone is missing.
    send(*cone, {10.0f, -20.0f}, 0.5f);
    SceneObject& cake = need(mainCake, "mainCake");
    cake.setActive(true);
    send(cake, {0.0f, -15.0f}, 0.5f);
    finishPhase(fullScreenEffect);
    SceneObject& top = cake.child(1);
    // Child 1 starts out unmasked and with its own children hidden, while child 0 and the mask on
    // the cake itself are switched on.
    if (auto* sprite = top.get<eng::SpriteView>()) sprite->maskMode = eng::MaskMode::None;
    cake.child(0).setActive(true);
    for (SceneObject* ch : top.children()) ch->setActive(false);
    if (auto* mask = cake.get<eng::MaskView>()) mask->setEnabled(true);
}

void LevelManagerr::BowlPourFun2() {
    SceneObject& jug = need(eng::at(MixingTool, 11), "tool 11");
    tiltAndPour(jug, 0);
    // Here the value returned by work decides, where the mould pours test the alpha of a layer.
    // Below the limit the jug stays tilted and pouring for the next call.
    if (work(9, &SoundManager23::LiquadSound, 0.004f) < kFull) return;
    jug.child(0).setActive(false);
    endWork(jug, 9);
    send(jug, {-3.94f, -15.0f}, 0.5f);
    // Allows dragging and starts the pulse, but leaves the cup's collider as it was. The door
    // opens next, ready for the drop that ovenTouch2 handles.
    freeItem(need(CupCake, "CupCake"));
    scaleTo(need(oven, "oven").child(1), {0.0f, 1.0f, 1.0f}, 0.5f);
    scaleTo(jug, {0.0f, 0.0f, 0.0f}, 1.0f);
}

void LevelManagerr::ovenTouch2() {
    SceneObject& cup = need(CupCake, "CupCake");
    // Locking on target stops the cup's tweens, so it has to precede the move and scale that seat
    // the cup in the oven.
    lockItem(cup, true);
    send(cup, {3.862f, -0.11f}, 0.5f);
    closeDoor();
    scaleTo(cup, {0.41f, 0.41f, 0.41f}, 0.5f);
    playSound(&SoundManager23::OvenSound);
    emptyBar(*statusSlider);
    burst(explosion);
    // Each drop bakes again: one more routine per call.
    StartRoutine("ovenWait2");
}

void LevelManagerr::ApplyCumpCake(SceneObject& obj, SceneObject& collision) {
    (void)collision;
    setColliders(obj, false);
    if (auto* drag = obj.get<MakingDrag>()) drag->isStop = true;
    SceneObject& cake = need(mainCake, "mainCake");
    SceneObject& cup = need(CupCake, "CupCake");
    // Parented before the send, because send works in local space: (0, 0.6) is then measured from
    // the cake, and the cup follows when the cake moves.
    cup.setParent(&cake);
    cake.setActive(true);
    cup.setActive(true);
    send(cup, {0.0f, 0.6f}, 0.5f);
    scaleTo(cup, {0.42f, 0.42f, 1.0f}, 0.5f);
    // startDeco, called last, moves the cake again in "Level2" and "Level3"; in the other scenes
    // this is where it comes to rest.
    send(cake, {-1.0f, -2.44f}, 0.5f);
    show(ToolParent3, true, "ToolParent3");
    show(bgcounter, false, "bgcounter");
    show(decobg, true, "decobg");
    startDeco();
}

// ---- decoration

void LevelManagerr::startDeco() {
    SceneObject& cake = need(mainCake, "mainCake");
    // "Level3" starts a first move of the cake that its own move below replaces at once.
    if (sceneIs("Level3")) send(cake, {-0.51f, -0.93f}, 0.5f);
    show(bowl, false, "bowl");
    show(ToolParent1, false, "ToolParent1");
    show(ToolParent2, false, "ToolParent2");
    show(oven, false, "oven");
    finishPhase(fullScreenEffect);
    const glm::vec3 anchor = need(gridPos, "gridPos").position();
    // All grids are sent 20 to the right first, then grid 0 gets a second move that takes over.
    // With an anchor at x = 2 the others go to 22 and grid 0 to 0.7. Swapping the two steps would
    // send grid 0 away with the rest.
    for (auto& grid : decGrids) sendWorld(need(grid, "decoration grid"), anchor + glm::vec3(20.0f, 0.0f, 0.0f), kDecoMove);
    SceneObject& buttons = need(buttonGrid, "buttonGrid");
    buttons.setActive(true);
    sendWorld(buttons, anchor, kDecoMove);
    sendWorld(need(eng::at(decGrids, 0), "grid 0"), anchor + glm::vec3(-1.3f, 0.0f, 0.0f), kDecoMove);
    if (sceneIs("Level2")) {
        send(cake, {-0.7f, -1.94f}, 0.5f);
        scaleLinear(cake, {1.8f, 1.8f, 1.8f}, 1.0f);
    } else if (sceneIs("Level3")) {
        SceneObject& station = need(Conework, "Conework");
        station.setActive(true);
        if (auto* mask = cake.get<eng::MaskView>()) mask->setEnabled(true);
        SceneObject& topping = cake.child(2);
        if (auto* sprite = topping.get<eng::SpriteView>()) sprite->maskMode = eng::MaskMode::None;
        for (SceneObject* ch : topping.children()) ch->setActive(false);
        // The bound is inclusive, so the station must have at least seven children, 0 to 6.
        for (int i = 0; i <= 6; ++i) station.child(i).setActive(false);
        send(cake, {-1.51f, -0.66f}, 0.5f);
        scaleLinear(cake, {1.56f, 1.56f, 1.8f}, 1.0f);
    } else if (sceneIs("Level5")) {
        SceneObject& second = need(mainCake2, "mainCake2");
        send(second, {-0.39f, -0.52f}, 0.5f);
        scaleLinear(second, {1.0f, 1.0f, 1.0f}, 1.0f);
    }
    StartRoutine(&LevelManagerr::decoWaitt);
}

// Repeats startDeco's targets after three seconds, when its 0.5 s move and 1 s scale have had time
// to end, so the cake returns there if something shifted it meanwhile. Change these numbers
// together with those in startDeco.
eng::TimedRoutine LevelManagerr::decoWaitt() {
    co_await eng::Wait(3.0f);
    if (sceneIs("Level2")) {
        SceneObject& cake = need(mainCake, "mainCake");
        send(cake, {-0.7f, -1.94f}, 0.5f);
        scaleTo(cake, {1.8f, 1.8f, 1.8f}, 1.0f);
    } else if (sceneIs("Level3")) {
        SceneObject& cake = need(mainCake, "mainCake");
        send(cake, {-1.51f, -0.66f}, 0.5f);
        scaleTo(cake, {1.56f, 1.56f, 1.8f}, 1.0f);
    }
}

// The handlers take no argument, so the button is whatever the UI has selected. With nothing
// selected this logs and returns null, and the handler gives up without throwing.
SceneObject* LevelManagerr::pressedButton(const char* handler) {
    SceneObject* button = engine().ui().selected();
    if (!button) eng::log(std::string("LevelManagerr: ") + handler + " without a pressed button");
    return button;
}

void LevelManagerr::ShowDeco() {
    SceneObject* button = pressedButton("ShowDeco");
    if (!button) return;
    // The category buttons are named by their grid's index; any other name moves nothing.
    int index = -1;
    const std::string& name = button->name;
    // The whole name must be a number in range. "2" passes if there are at least three grids; "2b"
    // stops before the end, "-1" parses but is negative, and an empty name gives an error.
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
    if (error != std::errc() || end != name.data() + name.size() || index < 0 ||
        index >= static_cast<int>(decGrids.size())) {
        eng::log("LevelManagerr: ShowDeco: \"" + name + "\" names no decoration grid");
        return;
    }
    const glm::vec3 anchor = need(gridPos, "gridPos").position();
    // Same order as in startDeco: every grid goes aside, here by 5, and then the chosen one is
    // called back to -1.3 from the anchor.
    for (auto& grid : decGrids) sendWorld(need(grid, "decoration grid"), anchor + glm::vec3(5.0f, 0.0f, 0.0f), kDecoMove);
    sendWorld(need(decGrids[static_cast<std::size_t>(index)], "decoration grid"), anchor + glm::vec3(-1.3f, 0.0f, 0.0f),
              kDecoMove);
    show(DecoDone, true, "DecoDone");
    // Opening a category switches placement off until SelectDeco picks a decoration from it.
    isDeco = false;
    punch(*button);
}

void LevelManagerr::SelectDeco() {
    SceneObject* button = pressedButton("SelectDeco");
    if (!button) return;
    // The choice is kept in DecoPrefabe's own sprite, so each new pick replaces the last one.
    if (auto* sprite = need(DecoPrefabe, "DecoPrefabe").get<eng::SpriteView>()) sprite->sprite = imageOf(*button);
    isDeco = true;
    punch(*button);
}

// Shared body of the three changeDeco handlers. A press without a button is only logged, but a
// missing slot throws, and handler names the culprit in both messages.
void LevelManagerr::changeDeco(eng::Ref<eng::SpriteView>& slot, const char* handler) {
    SceneObject* button = pressedButton(handler);
    if (!button) return;
    if (!slot) throw eng::ScriptError(std::string("LevelManagerr: no ") + handler + " slot");
    slot->sprite = imageOf(*button);
    slot->object().setActive(true);
    punch(*button);
    finishPhase(fullScreenEffect);
}

void LevelManagerr::changeDeco1() { changeDeco(deco1, "changeDeco1"); }
void LevelManagerr::changeDeco2() { changeDeco(deco2, "changeDeco2"); }
void LevelManagerr::changeDeco3() { changeDeco(deco3, "changeDeco3"); }

void LevelManagerr::DecoDonee() {
    // Placement ends here: the press that picks up the cake, and the box button's, place nothing.
    isDeco = false;
    show(DecoDone, false, "DecoDone");
    for (auto& grid : decGrids) need(grid, "decoration grid").setActive(false);
    SceneObject& theBox = need(box, "box");
    theBox.setActive(true);
    // Holds only where no scene branch below sends the box elsewhere: "Level3", "Level4" and
    // "Level5" replace this move at once.
    sendWorld(theBox, {2.2f, -2.51f}, kDecoMove);
    SceneObject& cake = need(mainCake, "mainCake");
    // Makes the cake draggable much as offerItem would, but with the idle pulse off, since the
    // Breathing added below animates it instead.
    setColliders(cake, true);
    setPulse(cake, false);
    if (auto* drag = cake.get<MakingDrag>()) drag->isStop = false;
    cake.add<Breathing>();  // one more with every call
    finishPhase(fullScreenEffect);
    show(buttonGrid, false, "buttonGrid");
    if (sceneIs("Level3")) {
        sendWorld(theBox, {3.36f, -1.12f}, kDecoMove);
    } else if (sceneIs("Level4") || sceneIs("Level5")) {
        sendWorld(theBox, {3.33f, -1.47f}, kDecoMove);
        // In these two scenes the second cake takes over: the first is hidden, and mainCake2 is
        // the one offered for the drag into the box.
        cake.setActive(false);
        SceneObject& second = need(mainCake2, "mainCake2");
        offerItem(second, true);
    }
}

void LevelManagerr::Applybox(SceneObject& obj, SceneObject& collision) {
    setColliders(obj, false);
    if (auto* drag = obj.get<MakingDrag>()) drag->isStop = true;
    // From here obj moves with the box, and its local moves are measured from it. That is why the
    // cake's target is the small offset (0, 0.15) and not a place in the scene.
    obj.setParent(&collision);
    SceneObject& cake = need(mainCake, "mainCake");
    SceneObject& theBox = need(box, "box");
    bakery::send(cake, {0.0f, 0.15f}, kDecoMove);
    show(boxButton, true, "boxButton");
    bakery::send(theBox, {0.0f, -2.52f}, kDecoMove);
    finishPhase(fullScreenEffect);
    // A scene without these slots just skips them, unlike changeDeco, which throws.
    if (deco1) deco1->object().setActive(false);
    if (deco2) deco2->object().setActive(false);
    if (sceneIs("Level3")) {
        sendWorld(theBox, {0.0f, -0.96f}, kDecoMove);
        scaleLinear(cake, {1.55f, 1.55f, 1.64f}, 1.0f);
    } else if (sceneIs("Level4") || sceneIs("Level5")) {
        bakery::send(need(mainCake2, "mainCake2"), {0.0f, 0.15f}, kDecoMove);
        // Replaces the local move of the box above with a world one; "Level2" keeps the local one.
        sendWorld(theBox, {0.0f, -0.5f}, kDecoMove);
    } else if (sceneIs("Level2")) {
        scaleLinear(cake, {1.64f, 1.64f, 1.64f}, 1.0f);
    }
}

void LevelManagerr::pack() {
    // The sides close in the box's own count: the shared `counter` may be left over from an
    // unfinished counted step, and would point past the two sides.
    SceneObject& side = need(eng::at(sides, packed_), "box side");
    // Closing a side means hiding its own sprite and showing its child 0. The first call closes
    // side 0 and returns with packed_ at 1; the second closes side 1, makes it 2 and goes on to
    // finish the box.
    if (auto* sprite = side.get<eng::SpriteView>()) sprite->setEnabled(false);
    side.child(0).setActive(true);
    if (++packed_ < 2) return;
    packed_ = 0;
    counter = 0;
    show(mainCake, false, "mainCake");
    // Optional, as not every scene has a second cake, whereas a missing mainCake throws.
    if (mainCake2) mainCake2->setActive(false);
    show(ribbonGrid, true, "ribbonGrid");
    show(boxButton, false, "boxButton");
    for (auto& s : sides) need(s, "box side").setActive(false);
    finishPhase(fullScreenEffect);
    offerItem(need(box, "box"), true);
    show(chef, true, "chef");
}

// ---- level buttons

void LevelManagerr::Next(const std::string& LevelName) { eng::loadScene(LevelName); }

void LevelManagerr::Home() { eng::loadScene("Selection"); }

void LevelManagerr::Replay() {
    // Cleared before the scene is loaded again, so that the reloaded steps read 0 from the stored
    // progress.
    for (const char* key : {"cone", "cone2", "isThird", "isSecond", "Level5A"}) eng::prefs().SetInt(key, 0);
    eng::loadScene(eng::activeSceneName());
}

void LevelManagerr::describeOvenAndDeco(eng::Describe<LevelManagerr>& d) {
    // Each step is tied to a string that does not follow the C++ name, so renaming a method leaves
    // its string as it was. decoWaitt goes through routine because it waits and resumes over time.
    d.method("BowlPourFun", &LevelManagerr::BowlPourFun)
        .method("BowlPourFun3", &LevelManagerr::BowlPourFun3)
        .method("BowlPourFun4", &LevelManagerr::BowlPourFun4)
        .method("BowlPourFun2", &LevelManagerr::BowlPourFun2)
        .method("ovenTouch", &LevelManagerr::ovenTouch)
        .method("ApplyCumpCake", &LevelManagerr::ApplyCumpCake)
        .method("Applybox", &LevelManagerr::Applybox)
        .method("ovenTouch2", &LevelManagerr::ovenTouch2)
        .method("showCupCake", &LevelManagerr::showCupCake)
        .method("startDeco", &LevelManagerr::startDeco)
        .method("ShowDeco", &LevelManagerr::ShowDeco)
        .method("SelectDeco", &LevelManagerr::SelectDeco)
        .method("changeDeco1", &LevelManagerr::changeDeco1)
        .method("changeDeco2", &LevelManagerr::changeDeco2)
        .method("changeDeco3", &LevelManagerr::changeDeco3)
        .method("DecoDonee", &LevelManagerr::DecoDonee)
        .method("pack", &LevelManagerr::pack)
        .method("Next", &LevelManagerr::Next)
        .method("Home", &LevelManagerr::Home)
        .method("Replay", &LevelManagerr::Replay)
        .method("StartOvenWorking", &LevelManagerr::StartOvenWorking)
        .routine("decoWaitt", &LevelManagerr::decoWaitt);
}

}  // namespace game
