/*
 * A press, drag and release on a scene object become one turn of a tool. The press runs the rows
 * that match the object's name or tag, which show hints and switch on target colliders; the drag
 * then moves the object under the finger, and contact with an armed target makes the trigger relay
 * call the level's step. The release runs the matching rows that undo the press, then OnFrame
 * glides the object home. Both tables read the level's turn flags and counters to pick the target,
 * so the two must agree on what they arm and disarm. isDone marks the glide home, and isStop
 * blocks the drag and release but not the press.
 */
#include "levels/kitchen_cake/level1_drag_tool.hpp"

#include <limits>
#include <optional>
#include <string>

#include "core/extension_methods.hpp"
#include "core/motion.hpp"
#include "engine/engine.hpp"
#include "engine/error.hpp"
#include "engine/input.hpp"
#include "engine/media.hpp"
#include "engine/tween.hpp"
#include "levels/kitchen_cake/level1.hpp"
#include "levels/kitchen_cake/step_families.hpp"

namespace game {

using detail::need;
using namespace kitchen;

namespace {

using Objs = level1::Objs;

// A placeable item's index is its name. One that is not a number, or past the level's arrays,
// would address the wrong item or none: its row is skipped with a line in the log.
std::optional<int> itemIndex(const eng::SceneObject& item, const Objs& a, const Objs& b) {
    const std::optional<int> i = eng::tryParseInt(item.name);
    // The index must fit both arrays, since the rows use it on an item and its shadow alike. With
    // five items and three shadows, "2" passes but "3" is refused, as are "-1" and "cup".
    if (!i || *i < 0 || *i >= static_cast<int>(a.size()) || *i >= static_cast<int>(b.size())) {
        eng::log("level1DragTool: item \"" + item.name + "\" (tag \"" + item.tag +
                 "\") is not an index of its arrays; skipped");
        return std::nullopt;
    }
    return i;
}

// An index read from a level counter (colorTurn, decConeTurn, itemCount) outside its array
// skips the action it guards.
template <class Vec>
auto* entry(const Vec& v, int i) {
    // The sign is tested before the cast, because a negative int would turn into a huge unsigned
    // index.
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)].get() : nullptr;
}

void stopTweens(eng::SceneObject& o) { o.engine().tweener().stop(o); }

// Both ends are included, so 0 and 6 stop seven layers, and the array must reach index last.
void stopLayerTweens(const Objs& layers, int first, int last) {
    for (int i = first; i <= last; ++i) stopTweens(*eng::at(layers, i));
}

// The spray's holder goes last among its siblings, so that it is drawn over them.
void toBack(eng::SceneObject& spray) {
    if (eng::SceneObject* p = spray.parent()) p->setSiblingIndex(std::numeric_limits<int>::max());
}

// Pressing a glitter spray 1 to 3 whose work has not begun puts the dough back to that
// spray's choice and arms every glitter spot again.
void resetDough(level1& lvl, int n, const level1::Sprites& choice) {
    // All three flags are cleared, not just the pressed spray's. After work with glitter1,
    // pressing glitter2 resets the dough, and a later press on glitter1 finds its flag false and
    // resets it again to doughColor1.
    lvl.isGliiterWorking1 = lvl.isGliiterWorking2 = lvl.isGliiterWorking3 = false;
    for (int i = 0; i <= 3; ++i) {
        // A choice with fewer than four sprites, or a dough with fewer layers, keeps the rest.
        eng::SceneObject* layer = childOrSkip(*lvl.doughcake, i);
        if (layer && i < static_cast<int>(choice.size()))
            sprite(*layer).sprite = choice[static_cast<std::size_t>(i)];
        else if (layer)
            eng::log("level1DragTool: the dough choice has no sprite " + std::to_string(i) + "; skipped");
        if (n != 1) eng::log("i= " + std::to_string(i));
    }
    // Layer 3 is switched on before the spots are armed, whether or not the choice had a sprite
    // for it.
    if (eng::SceneObject* glitter = childOrSkip(*lvl.doughcake, 3)) glitter->setActive(true);
    armSpots(lvl, lvl.maskColor);
}

}  // namespace

// This home serves until the first press, which records its own.
void level1DragTool::OnStart() { startPos = object().position(); }

// Moves a released tool home by a fixed distance per frame, until it stands exactly on startPos.
void level1DragTool::OnFrame() {
    if (!isDone) return;
    eng::SceneObject& o = object();
    const glm::vec3 p = o.position();
    const glm::vec3 to = startPos - p;
    // A tool that was pressed but not moved has a distance of 0. It takes the startPos branch, so
    // the division by dist below is not reached with zero.
    const float dist = glm::length(to);
    // The last step lands on the home itself, also when float rounding leaves a hair more
    // than one step to go.
    o.setPosition(dist <= kHomeStep + kHomeSlack ? startPos : p + to / dist * kHomeStep);
    if (o.position() == startPos) isDone = false;
}

// Runs even when isStop is set, which is what lets a glitter spray's press row clear that flag. It
// needs a live level1 instance.
void level1DragTool::OnPointerPress() {
    isDone = false;
    level1& lvl = *level1::instance;
    lvl.clickSound->play();
    pressRows(lvl);
    // The home is taken again at each press, so the release sends the tool back to where this
    // press found it, even if the level has moved it since OnStart.
    startPos = object().position();
}

void level1DragTool::OnPointerDrag() {
    isDone = false;
    if (isStop) return;
    eng::SceneObject& o = object();
    // The fridge button is held rather than carried, so it stays in place. Other objects follow
    // the finger in x and y and keep their own z, and with it their depth.
    if (o.name != "btnFridge") {
        const glm::vec3 finger = engine().input().pointerWorld();
        o.setPosition({finger.x, finger.y, o.position().z});
    }
    // Switched off on each drag event, so an animation that starts again in mid-drag is stopped
    // too and cannot go on writing to the object while the finger holds it.
    if (auto* clip = o.get<eng::ClipPlayer>()) clip->stop();
    if (auto* animator = o.get<eng::StateAnimator>()) animator->setEnabled(false);
    if (auto* pulse = o.get<ScaleHelper2>()) pulse->setEnabled(false);
}

void level1DragTool::OnPointerRelease() {
    level1& lvl = *level1::instance;
    lvl.clickSound->play();
    // With isStop set, the release rows are skipped and isDone stays false, so the tool remains
    // where it is and what its press armed is not undone here.
    if (isStop) return;
    releaseRows(lvl);
    isDone = true;
}

// ---- Press table --------------------------------------------------------------------------

void level1DragTool::pressRows(level1& lvl) {
    // The rows are separate tests, not an else chain, so an object can match one by name and
    // another by tag. Numbered items are found by tag, because their name holds their index.
    eng::SceneObject& o = object();
    const std::string& name = o.name;
    const std::string& tag = o.tag;
    auto pulseOff = [&] { setPulse(o, false); };
    auto mixingPose = [&] {
        lvl.arrow->setActive(true);
        o.setEulerAngles({0.0f, 0.0f, 36.0f});
    };
    auto sprayPose = [&] {
        toBack(o);
        o.setEulerAngles({0.0f, 0.0f, 105.0f});
        o.setLocalScale({1.3f, 1.3f, 0.0f});
    };
    // Lifts the item over the scene while it is held. The old order is kept in itemOrder for the
    // release row to put back.
    auto holdItem = [&] {
        itemOrder = sprite(o).drawOrder;
        sprite(o).drawOrder = kHeldOrder;
    };

    if (name == "btnFridge") {
        hideHint(lvl);
        lvl.fridgeAqkingFun();
    }
    if (tag == "dummy2") {
        engine().tweener().shakePosition(o, {{"x", 0.0f},
                                             {"y", 0.16f},
                                             {"easeType", eng::Ease::easeOutElastic},
                                             {"loopType", eng::LoopType::none},
                                             {"time", 0.4f},
                                             {"delay", 0.0f}});
    }
    if (tag == "dummy1") {
        if (auto i = itemIndex(o, lvl.itemP1, lvl.itemsShadow1)) {
            hintClip(lvl, "handIndiBasket");
            setBox(*lvl.basket, true);
            // The relay calls itemPlaceFun1 without an argument, so the index of the held item is
            // left in the level's counter.
            lvl.itemCount = *i;
            need<HeartBeatAnimationEffect>(o).setEnabled(false);
            holdItem();
        }
    }
    // Most tools show the hint's clip, arm their target and stop their pulse.
    auto arm = [&](const char* clip, eng::SceneObject& target) {
        hintClip(lvl, clip);
        setBox(target, true);
        pulseOff();
    };
    // The same flag chooses the step in the relay at contact. When isBowlTurn2 is true, bowl2 is
    // armed here and powder leads to powderPourFun22 there.
    if (name == "powder" || name == "jug")
        arm(lvl.isBowlTurn2 ? "handIndiBowl22" : "handIndiBowl", lvl.isBowlTurn2 ? *lvl.bowl2 : *lvl.bowl);
    if (name == "shapeC") {
        setBox(*lvl.dollCake, true);
        lvl.shapeCShadow->setActive(true);
        pulseOff();
    }
    if (name == "doughCake") {
        arm("handIndiBowl", *lvl.dollCake);
        sprite(o.child(2)).drawOrder = kHeldOrder;
    }
    if (name == "brushR") arm("handIndiBowl", *lvl.dollCake);
    if (name == "brushR2") {
        hintAt(lvl, *lvl.tray2, 0.8f);
        setBox(*lvl.tray2, true);
        pulseOff();
    }
    if (name == "powder2" || name == "milk" || name == "egg" || name == "sugar") arm("handIndiBowl", *lvl.bowl);
    if (name == "spoon") {
        arm("handIndiBowl", *lvl.bowlCollider);
        mixingPose();
    }
    if (name == "grander") {
        // The grander's pairing of hint and bowl is the opposite of the powder's and the jug's.
        arm(lvl.isBowlTurn2 ? "handIndiBowl" : "handIndiBowl22",
            lvl.isBowlTurn2 ? *lvl.bowlCollider2 : *lvl.bowlCollider);
        mixingPose();
    }
    if (name == "bowl2") {
        hideHint(lvl);
        setBox(*lvl.tray2, true);
    }
    if (name == "tray2") {
        hideHint(lvl);
        setBox(*lvl.fridge, true);
    }
    if (name == "roller") {
        hideHint(lvl);
        need<eng::ClipPlayer>(*lvl.handIndi).play();
        setBox(*lvl.doughcake, true);
        pulseOff();
    }
    if (tag == "pot") {
        eng::log("pot");
        if (auto i = itemIndex(o, lvl.itemsShadow, lvl.itemP)) {
            lvl.itemCount = *i;
            // The shadow with the item's own index is the one armed and shown: piece "2" gets
            // itemsShadow[2] as its drop target.
            eng::SceneObject& shadow = *eng::at(lvl.itemsShadow, *i);
            setBox(shadow, true);
            shadow.setActive(true);
            setPulse(*eng::at(lvl.itemP, *i), false);
            holdItem();
        }
    }
    if (name == "brush") {
        // If colorTurn is past the shapes, for example 4 with four shapes, the hint is left alone
        // but the brush is still armed.
        if (eng::SceneObject* shape = entry(lvl.shapes, lvl.colorTurn)) hintAt(lvl, *shape, 0.9f);
        setBox(o.child(0), true);
        pulseOff();
    }
    if (name == "knife") {
        // Two children of the doll cake belong to each cut: the target at knifeCount and its line
        // two places later. Count 0 uses children 0 and 2, count 1 uses 1 and 3. A missing child
        // is skipped.
        if (eng::SceneObject* target = childOrSkip(*lvl.dollCake, lvl.knifeCount)) setBox(*target, true);
        if (eng::SceneObject* line = childOrSkip(*lvl.dollCake, lvl.knifeCount + 2)) line->setActive(true);
        pulseOff();
    }
    if (name == "knife2") {
        hintAt(lvl, *lvl.dollCake, 1.3f);
        setBox(o.child(0), true);
        pulseOff();
    }
    if (name == "cutter") {
        setBox(o.child(0), true);
        eng::at(lvl.cakeColor, 1)->child(0).setActive(true);
        pulseOff();
    }
    if (tag == "band") {
        eng::log("band");
        if (auto i = itemIndex(o, lvl.itemsShadow2, lvl.itemP2)) {
            lvl.itemCount = *i;
            eng::SceneObject& shadow = *eng::at(lvl.itemsShadow2, *i);
            setBox(shadow, true);
            shadow.setActive(true);
            setPulse(*eng::at(lvl.itemP2, *i), false);
            holdItem();
        }
    }
    // Ties a spray's name to its own working flag and sprite choice, so one loop serves the three
    // dough sprays. The pointers lead into the level and are used only during this call.
    struct Spray {
        const char* name;
        bool* working;
        const level1::Sprites* choice;
    };
    const Spray doughSprays[] = {{"glitter1", &lvl.isGliiterWorking1, &lvl.doughColor1},
                                 {"glitter2", &lvl.isGliiterWorking2, &lvl.doughColor2},
                                 {"glitter3", &lvl.isGliiterWorking3, &lvl.doughColor3}};
    for (int n = 1; n <= 3; ++n) {
        const Spray& s = doughSprays[n - 1];
        if (name != s.name) continue;
        hintAt(lvl, *lvl.doughcake, 0.0f);
        // In the sprays, child 1 carries the working collider and child 0 the particles that the
        // release row stops.
        setBox(o.child(1), true);
        // Once its first spot is touched, picking the spray up again keeps the dough's work.
        if (!*s.working) resetDough(lvl, n, *s.choice);
        sprayPose();
        // Frees a spray that was stopped earlier. Without this it would take the press but ignore
        // the drag and the release.
        isStop = false;
        pulseOff();
    }
    if (name == "glitter4" || name == "glitter5" || name == "glitter6") {
        hintAt(lvl, *lvl.bowl2, 0.8f);
        setBox(o.child(1), true);
        // Both sides of the contact are armed, the spray's own collider above and the bowl here,
        // and the release row switches both off.
        setBox(*lvl.bowl2, true);
        sprayPose();
        pulseOff();
    }
    if (name == "cone") {
        setBox(o.child(0), true);
        if (eng::SceneObject* outline = entry(lvl.shadowDec, lvl.decConeTurn)) outline->setActive(true);
        pulseOff();
    }
    // Eating needs no drag or contact: each press on such an object calls the step directly.
    if (tag == "dummy") lvl.EatFun();
}

// ---- Release table ------------------------------------------------------------------------

void level1DragTool::releaseRows(level1& lvl) {
    eng::SceneObject& o = object();
    const std::string& name = o.name;
    const std::string& tag = o.tag;
    auto pulseOn = [&] { setPulse(o, true); };
    // The relay handles entering and staying but not leaving, so the particles and the looping
    // sound of a pour are ended here, at the release.
    auto pourerDown = [&](eng::SoundSource& loop) {
        pulseOn();
        o.setEulerAngles(glm::vec3(0.0f));
        childParticles(o, 0).stop();
        loop.stop();
    };
    auto sprayDown = [&] {
        hideHint(lvl);
        setBox(o.child(1), false);
        o.setEulerAngles(glm::vec3(0.0f));
        o.setLocalScale({1.0f, 1.0f, 0.0f});
    };
    auto dropItem = [&](const Objs& shadows, const Objs& items) {
        // An item whose press row was skipped skips its release row too.
        if (!itemIndex(o, shadows, items)) return;
        // The slot comes from the counter set at the press, while the object's name only decides
        // whether the row runs. If either entry is missing, neither is touched, yet the draw order
        // is still restored.
        eng::SceneObject* shadow = entry(shadows, lvl.itemCount);
        eng::SceneObject* item = entry(items, lvl.itemCount);
        if (shadow && item) {
            setBox(*shadow, false);
            shadow->setActive(false);
            setPulse(*item, true);
        }
        sprite(o).drawOrder = itemOrder;
    };

    // The same index test as in the press row. An item skipped there never saved its draw order,
    // so restoring itemOrder here would give it a wrong one.
    if (tag == "dummy1" && itemIndex(o, lvl.itemP1, lvl.itemsShadow1)) {
        hideHint(lvl);
        setBox(*lvl.basket, false);
        need<HeartBeatAnimationEffect>(o).setEnabled(true);
        sprite(o).drawOrder = itemOrder;
    }
    if (name == "powder" || name == "powder2") {
        hideHint(lvl);
        // Both bowls are disarmed whatever the turn, so none stays armed if isBowlTurn2 changed
        // while the tool was held.
        setBox(*lvl.bowl, false);
        setBox(*lvl.bowl2, false);
        pourerDown(*lvl.powderound);
    }
    if (name == "jug") {
        hideHint(lvl);
        setBox(*lvl.bowl, false);
        setBox(*lvl.bowl2, false);
        pourerDown(*lvl.waterSound);
    }
    if (name == "milk") {
        hideHint(lvl);
        setBox(*lvl.bowl, false);
        pourerDown(*lvl.waterSound);
    }
    if (name == "egg") {
        hideHint(lvl);
        setBox(*lvl.bowl, false);
        pulseOn();
    }
    if (name == "sugar") {
        hideHint(lvl);
        setBox(*lvl.bowl, false);
        pourerDown(*lvl.powderound);
    }
    if (name == "spoon") {
        hideHint(lvl);
        setBox(*lvl.bowlCollider, false);
        // The tweens of the bowl's layers 0 to 6 outlast the contact that set them going, so
        // letting go has to stop them.
        stopLayerTweens(lvl.bowlItems, 0, 6);
        lvl.arrow->setActive(false);
        pulseOn();
        o.setEulerAngles({0.0f, 0.0f, -36.0f});
        sprite(o).drawOrder = 51;
        lvl.mixParticle->stop();
        lvl.mixSound->stop();
    }
    if (name == "grander") {
        hideHint(lvl);
        setBox(*lvl.bowlCollider, false);
        setBox(*lvl.bowlCollider2, false);
        // The two bowls mix different layers: 0 to 5 in the second, 3 to 7 in the first. The
        // arrays must therefore hold at least six and eight entries.
        if (lvl.isBowlTurn2)
            stopLayerTweens(lvl.bowlItems2, 0, 5);
        else
            stopLayerTweens(lvl.bowlItems, 3, 7);
        lvl.arrow->setActive(false);
        pulseOn();
        o.setEulerAngles(glm::vec3(0.0f));
        sprite(o).drawOrder = 51;
        lvl.mixParticle->stop();
        lvl.mixParticle2->stop();
        need<eng::ClipPlayer>(*lvl.tableItems).stop();
        lvl.granderSOund->stop();
    }
    if (name == "bowl2") {
        // The hint is shown again here, while most tools hide it on release.
        lvl.handIndi->setActive(true);
        setBox(*lvl.tray2, false);
        o.setEulerAngles(glm::vec3(0.0f));
        lvl.waterSound->stop();
        // The particles are found by child position, which differs in "Level6N", so reordering the
        // bowl's children means changing these numbers.
        childParticles(o, eng::activeSceneName() == "Level6N" ? 4 : 7).play();
    }
    if (name == "roller") {
        hideHint(lvl);
        setBox(*lvl.doughcake, false);
        stopTweens(*lvl.doughcake);
        pulseOn();
        need<eng::ClipPlayer>(*lvl.tableItems).stop();
        // The rubbing loop, as the level has it; the rolling pin's own sound plays on.
        lvl.rubSound->stop();
        lvl.dougParticle->stop();
    }
    if (tag == "pot") dropItem(lvl.itemsShadow, lvl.itemP);
    if (name == "brush") {
        hideHint(lvl);
        setBox(o.child(0), false);
        pulseOn();
    }
    if (name == "knife") {
        // knifeCount is read afresh, so this undoes the press only while the count is the same as
        // it was then.
        if (eng::SceneObject* target = childOrSkip(*lvl.dollCake, lvl.knifeCount)) setBox(*target, false);
        if (eng::SceneObject* line = childOrSkip(*lvl.dollCake, lvl.knifeCount + 2)) line->setActive(false);
        pulseOn();
    }
    if (name == "knife2") {
        hideHint(lvl);
        setBox(o.child(0), false);
        pulseOn();
    }
    if (name == "cutter") {
        setBox(o.child(0), false);
        eng::at(lvl.cakeColor, 1)->child(0).setActive(false);
        pulseOn();
    }
    if (name == "glitter1" || name == "glitter2" || name == "glitter3") {
        sprayDown();
        // The pulse stays off after the release, unlike that of glitter4 to glitter6. The working
        // flag is not touched, so the next press can tell begun work from a fresh start.
        setPulse(o, false);
        childParticles(o, 0).stop();
    }
    if (name == "glitter4" || name == "glitter5" || name == "glitter6") {
        sprayDown();
        setBox(*lvl.bowl2, false);
        pulseOn();
        childParticles(o, 0).stop();
        // This scene rests its sprays tilted and at about half size. It has to follow sprayDown,
        // which would otherwise reset the angle to 0 and the scale to 1.
        if (eng::activeSceneName() == "Level5N") {
            o.setEulerAngles({0.0f, 0.0f, 40.0f});
            o.setLocalScale(glm::vec3(0.53631f));
        }
    }
    if (name == "doughCake" || name == "brushR") {
        hideHint(lvl);
        setBox(*lvl.dollCake, false);
        pulseOn();
    }
    if (name == "brushR2") {
        hideHint(lvl);
        setBox(*lvl.tray2, false);
        pulseOn();
    }
    if (name == "shapeC") {
        setBox(*lvl.dollCake, false);
        // The tag acts as a mark on the outline: with "Player" it stays visible after the release,
        // with another tag it is hidden until the next press.
        if (lvl.shapeCShadow->tag != "Player") lvl.shapeCShadow->setActive(false);
        pulseOn();
    }
    if (tag == "band") dropItem(lvl.itemsShadow2, lvl.itemP2);
    if (name == "tray2") {
        lvl.handIndi->setActive(true);
        setBox(*lvl.fridge, false);
    }
    if (name == "cone") {
        setBox(o.child(0), false);
        // Uses the same counter as the press and the relay's choice of cone step. A turn without
        // an outline skips only the outline, and the cone's collider is still switched off.
        if (eng::SceneObject* outline = entry(lvl.shadowDec, lvl.decConeTurn)) outline->setActive(false);
        setPulse(o, false);
    }
    if (name == "btnFridge") {
        hideHint(lvl);
        // Ends the hold that the press began with fridgeAqkingFun. The button has not moved, so
        // the glide home that follows normally finishes in its first frame.
        lvl.fridge2WorkingStopFun();
    }
}

}  // namespace game
