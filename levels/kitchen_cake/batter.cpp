// The batter in the first bowl: the ingredients' entrances and pours, the egg, the spoon and
// the grander, and the hand-over to the oven scene.
#include <string>

#include "core/extension_methods.hpp"
#include "engine/engine.hpp"
#include "engine/prefs.hpp"
#include "engine/tween.hpp"
#include "levels/kitchen_cake/level1.hpp"
#include "levels/kitchen_cake/level1_drag_tool.hpp"
#include "levels/kitchen_cake/step_families.hpp"

namespace game {

using detail::need;
using namespace kitchen;

namespace {

// Four of the five pours use this tilt, the milk among them; only the jug has its own.
constexpr float kDryTilt = 85.0f;
constexpr float kJugTilt = 75.0f;
// Local y of a tool that has finished: the jug, for example, goes from -3.16 to -13.6 with x
// almost unchanged, so it leaves downwards.
constexpr float kOffScreen = -13.6f;

// The match is exact and case-sensitive: one scene is called "level1", the others follow the
// pattern "Level2N".
bool inScene(const char* name) { return eng::activeSceneName() == name; }

}  // namespace

// ---- Pours --------------------------------------------------------------------------------

namespace {

// Binds a pour to the bowl and to one entry of bowlItems. The step that follows is passed as a
// string, so renaming an entrance routine means changing its name in the callers below as well.
PourStep pour(level1& l, eng::SceneObject& tool, eng::SoundSource& loop, float tilt, int layer, glm::vec2 home,
              const char* next) {
    return pourInto(tool, loop, tilt, *l.bowl, *eng::at(l.bowlItems, layer), home, next);
}

}  // namespace

void level1::powderPourFun() { pourRun(*this, pour(*this, *powder, *powderound, kDryTilt, 0, {1.93f, -3.31f}, "jugCome")); }
void level1::waterPourFun() { pourRun(*this, pour(*this, *jug, *waterSound, kJugTilt, 1, {2.0f, -3.16f}, "powderCome2")); }
void level1::powderPourFun2() { pourRun(*this, pour(*this, *powder2, *powderound, kDryTilt, 2, {1.9f, -3.23f}, "milkCome")); }
void level1::milkPourFun() { pourRun(*this, pour(*this, *milk, *waterSound, kDryTilt, 3, {1.99f, -2.79f}, "eggCome")); }
// Layer 4 belongs to no pour.
void level1::sugarPourFun() { pourRun(*this, pour(*this, *sugar, *powderound, kDryTilt, 5, {2.0f, -3.6f}, "spoonCome")); }

// ---- Entrances ----------------------------------------------------------------------------

eng::TimedRoutine level1::bowlCome() {
    moveLocal(*bowl, {-0.98f, -3.25f});
    co_await eng::Wait(1.0f);
    moveLocal(*powder, {1.93f, -3.31f});
    co_await eng::Wait(1.0f);
    offerTool(*this, *powder);
}

// Shows the pattern of the entrances: the used tool leaves, the next one moves in, and it is
// offered only after a last wait. Here the jug is offered 0.5 + 0.8 + 1.0 = 2.3 s after the start.
eng::TimedRoutine level1::jugCome() {
    co_await eng::Wait(0.5f);
    moveLocal(*powder, {1.93f, kOffScreen});
    co_await eng::Wait(0.8f);
    moveLocal(*jug, {1.93f, -3.16f});
    co_await eng::Wait(1.0f);
    offerTool(*this, *jug);
}

eng::TimedRoutine level1::powderCome2() {
    co_await eng::Wait(0.5f);
    // The second powder stands at its work spot already: the jug leaving uncovers it.
    moveLocal(*jug, {2.0f, kOffScreen});
    co_await eng::Wait(0.8f);
    // Level4N goes straight to the sugar, so milkCome and eggCome are not started from here.
    // sugarCome runs on its own and offers the sugar 2.2 s later, while isToolDone is cleared at
    // once.
    if (inScene("Level4N")) StartRoutine(&level1::sugarCome);
    isToolDone = false;
}

eng::TimedRoutine level1::milkCome() {
    co_await eng::Wait(0.4f);
    moveLocal(*powder2, {2.0f, kOffScreen});
    co_await eng::Wait(0.8f);
    moveLocal(*milk, {1.99f, -2.79f});
    co_await eng::Wait(1.0f);
    offerTool(*this, *milk);
}

eng::TimedRoutine level1::eggCome() {
    co_await eng::Wait(0.4f);
    moveLocal(*milk, {2.0f, kOffScreen});
    co_await eng::Wait(0.8f);
    // Level3N has no egg step: the milk leaves as usual, then sugarCome takes over and the early
    // return keeps the egg from moving in. The sugar is offered 1.2 + 2.2 = 3.4 s after this
    // routine began.
    if (inScene("Level3N")) {
        StartRoutine(&level1::sugarCome);
        isToolDone = false;
        co_return;
    }
    moveLocal(*egg, {2.0f, -3.6f});
    co_await eng::Wait(1.0f);
    offerTool(*this, *egg);
}

// Reached from three places: after the crack, from eggCome in Level3N and from powderCome2 in
// Level4N. It therefore can't assume which tool was used last.
eng::TimedRoutine level1::sugarCome() {
    co_await eng::Wait(0.4f);
    // Sent away also where it never came.
    moveLocal(*egg, {2.0f, kOffScreen});
    co_await eng::Wait(0.8f);
    moveLocal(*sugar, {2.0f, -3.6f});
    co_await eng::Wait(1.0f);
    offerTool(*this, *sugar);
}

// ---- The egg ------------------------------------------------------------------------------

void level1::eggCrackFun() { StartRoutine(&level1::eggCrack); }

eng::TimedRoutine level1::eggCrack() {
    // Both colliders go off at once: one contact, one crack.
    setBox(*bowl, false);
    setBox(*egg, false);
    setPulse(*egg, false);
    // The drag is stopped before the first wait, so the egg is already locked when the table clip
    // starts.
    dragTool(*egg).isStop = true;
    co_await eng::Wait(0.1f);
    playClip(*tableItems, "eggMove");
    co_await eng::Wait(1.0f);
    eggCrackSound->play();
    co_await eng::Wait(0.7f);
    co_await eng::Wait(0.5f);
    explosion->play();
    completion->play();
    // The crack leaves the egg where it is; sugarCome moves it out 0.4 s later.
    StartRoutine(&level1::sugarCome);
}

// ---- Mixing -------------------------------------------------------------------------------

namespace {

// Holds what the spoon and the grander share; callers add their own extras before rubRun. The
// lambdas refer to the tool's scene object, not to a local, so they stay usable after this returns
// as long as that object lives.
RubStep mixing(level1& l, eng::SceneObject& tool, eng::SoundSource& loop, int first, int last, glm::vec2 home,
               const char* next) {
    RubStep r;
    r.tool = &tool;
    r.target = l.bowlCollider.get();
    r.loopSound = &loop;
    // Draw order is 47 while rubbing and 51 once the end pose is set, which also turns the tool
    // upright again.
    r.startAction = [&tool] { sprite(tool).drawOrder = 47; };
    r.particles = l.mixParticle.get();
    r.rate = 0.005f;
    r.layers = &l.bowlItems;
    r.runFirst = first;
    r.runLast = last;
    r.endPose = [&tool] {
        sprite(tool).drawOrder = 51;
        tool.setEulerAngles(glm::vec3(0.0f));
    };
    r.home = home;
    r.next = next;
    return r;
}

}  // namespace

void level1::spoonRub() {
    RubStep r = mixing(*this, *spoon, *mixSound, 0, 6, {1.78f, -3.36f}, "granderCome");
    // The spoon has the bowl itself as a second target beside bowlCollider; the grander has only
    // the collider.
    r.target2 = bowl.get();
    rubRun(*this, r);
}

void level1::granderRub() {
    RubStep r = mixing(*this, *grander, *granderSOund, 3, 7, {1.81f, -3.3f}, "ovenSceneCome");
    r.tableClip = "granderAni";
    eng::SceneObject& g = *grander;
    // Swaps the picture at the end: the first child's sprite is hidden and the grander's own is
    // shown, so the grander needs at least one child.
    r.endSwap = [&g] {
        sprite(g.child(0)).setEnabled(false);
        sprite(g).setEnabled(true);
    };
    rubRun(*this, r);
}

eng::TimedRoutine level1::spoonCome() {
    co_await eng::Wait(0.4f);
    moveLocal(*sugar, {2.0f, kOffScreen});
    co_await eng::Wait(0.8f);
    // The sugar has left in every scene by now. Level6N goes on with gridColor2Come; there and in
    // Level3N and Level4N the spoon never moves in, and isToolDone is cleared here because no tool
    // is offered.
    if (inScene("Level6N")) StartRoutine(&level1::gridColor2Come);
    if (inScene("Level6N") || inScene("Level4N") || inScene("Level3N")) {
        isToolDone = false;
        co_return;
    }
    moveLocal(*spoon, {1.78f, -3.36f});
    co_await eng::Wait(1.0f);
    offerTool(*this, *spoon);
}

eng::TimedRoutine level1::granderCome() {
    co_await eng::Wait(0.4f);
    if (inScene("Level5N")) {
        moveLocal(*spoon, {2.0f, kOffScreen});
        isToolDone = false;
        co_return;
    }
    // The spoon is not sent away here, since spoonCome doesn't bring it in for Level4N either.
    if (inScene("Level4N")) {
        isToolDone = false;
        co_return;
    }
    moveLocal(*spoon, {2.0f, kOffScreen});
    co_await eng::Wait(0.8f);
    if (inScene("Level2N")) {
        GranderButton->setActive(true);
        moveLocal(*grander, {0.0f, -2.28f});
    } else {
        moveLocal(*grander, {1.81f, -3.3f});
    }
    co_await eng::Wait(1.0f);
    // Elsewhere the grander's collider stays as the scene has it.
    if (inScene("level1") || inScene("Level3N")) setBox(*grander, true);
    setPulse(*grander, true);
    // The drag script is optional here: a grander without one skips this line and the step still
    // finishes.
    if (auto* tool = grander->get<level1DragTool>()) tool->isStop = false;
    isToolDone = false;
}

eng::TimedRoutine level1::ovenSceneCome() {
    co_await eng::Wait(0.1f);
    // Only the bowl moves aside: the grander and the bowl stay as they are (no shrink, no exit).
    engine().tweener().moveTo(*bowl, {.position = glm::vec3(-1.49f, -3.8f, 0.0f),
                                      .time = 0.3f,
                                      .easeType = eng::Ease::linear,
                                      .isLocal = true});
    // Equals the tween's time, so the bowl has arrived before the effect plays and the scene
    // changes.
    co_await eng::Wait(0.3f);
    explosion->play();
    const std::string& scene = eng::activeSceneName();
    if (scene == "Level5N") {
        // Stored before the scene is left. Level5N has no branch of its own below and ends up in
        // CakeMaking4.
        eng::prefs().SetInt("Level5", 1);
        eng::log("set");
    }
    // The oven scenes belong to the cake-making levels; a scene without its file is logged by
    // the loader and the kitchen stays.
    if (scene == "Level3N")
        eng::loadScene("CakeMakingL3");
    else if (scene == "Level2N")
        eng::loadScene("CakeMakingL2");
    else if (scene == "Level6N")
        eng::loadScene("Level6Oven");
    else
        eng::loadScene("CakeMaking4");
}

}  // namespace game
