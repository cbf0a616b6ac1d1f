// The oven routines: the end of each scene's bake and of the cupcake's. The bindings of the
// later steps (oven routines, pineapple cutting, cone station, cone masks, toppings).
#include <optional>

#include "engine/routine.hpp"
#include "levels/bakery/level_managerr.hpp"
#include "levels/bakery/steps.hpp"

namespace game {

using namespace bakery;

// Shared opening for both oven routines. The optional has three outcomes for child 3: true shows
// it, false hides it, and nullopt leaves it as it was, which is what ovenWait2 asks for.
void LevelManagerr::openOven(std::optional<bool> showChild3) {
    SceneObject& o = need(oven, "oven");
    // This tests whether a value was given, not the value itself, so openOven(false) still gets
    // here and hides child 3.
    if (showChild3) o.child(3).setActive(*showChild3);
    stopSound(&SoundManager23::OvenSound);
    emptyBar(*statusSlider);
    burst(explosion);
    // Only the x scale goes to 0, so child 0 folds sideways at full height over half a second.
    scaleTo(o.child(0), {0.0f, 1.0f, 1.0f}, 0.5f);
}

// Swaps each mould from child 0 to child 1. The null test runs inside the loop, so moulds listed
// before a null one have already been swapped when the error is thrown.
void LevelManagerr::swapBaked(std::initializer_list<SceneObject*> moulds) {
    for (SceneObject* mould : moulds) {
        if (!mould) throw eng::ScriptError("LevelManagerr: no mould");
        mould->child(0).setActive(false);
        mould->child(1).setActive(true);
    }
}

// Each scene ends its bake its own way; the names are tested in this order and any other
// scene has nothing to bake.
eng::TimedRoutine LevelManagerr::ovenWait() {
    // The swap comes halfway through the four seconds before openOven, so the baked look is
    // already in place when the oven opens.
    if (sceneIs("Level2")) {
        co_await eng::Wait(2.0f);
        swapBaked({shapeBowl.get()});
        co_await eng::Wait(2.0f);
        openOven(true);
        SceneObject& tray = need(eng::at(MixingTool, 9), "tool 9");
        scaleTo(tray, {1.0f, 1.0f, 1.0f}, 0.5f);
        send(tray, {1.797f, -20.0f}, 0.5f);
        // The scale and the move each take 0.5 s. This one-second wait lets both end before bg2
        // goes and the chocolate step starts.
        co_await eng::Wait(1.0f);
        show(bg2, false, "bg2");
        StartChocolateWorking();
        co_return;
    }
    if (sceneIs("Level3")) {
        co_await eng::Wait(2.0f);
        swapBaked({shapeBowl.get(), shapeBowl2.get()});
        co_await eng::Wait(2.0f);
        openOven(true);
        // swapBaked has already thrown if either mould was null, which is why both are
        // dereferenced here without another test.
        scaleTo(*shapeBowl, {1.0f, 1.0f, 1.0f}, 0.5f);
        send(*shapeBowl, {1.58f, -2.77f}, 0.5f);
        scaleTo(*shapeBowl2, {1.0f, 1.0f, 1.0f}, 0.5f);
        send(*shapeBowl2, {-1.36f, -2.37f}, 0.5f);
        // The moulds arrive after 0.5 s, so they rest in view for about 2.5 s before the cutting
        // step takes over.
        co_await eng::Wait(3.0f);
        finishPhase(fullScreenEffect);
        cuttingWorking();
        co_return;
    }
    if (sceneIs("Level4")) {
        // The oven is hidden here rather than opened, so its light is switched off at once.
        isOven = false;
        show(ovenButton, false, "ovenButton");
        OvenOff();
        co_await eng::Wait(1.0f);
        // openOven is not used in this scene, so the sound and the bar it would have reset are
        // handled here. Child 0 and child 3 of the oven stay as they are.
        stopSound(&SoundManager23::OvenSound);
        emptyBar(*statusSlider);
        finishPhase(fullScreenEffect);
        SceneObject& tray = need(eng::at(MixingTool, 9), "tool 9");
        scaleTo(tray, {1.0f, 1.0f, 1.0f}, 0.5f);
        send(tray, {-2.02f, -2.77f}, 0.5f);
        co_await eng::Wait(1.0f);
        show(cone, true, "cone");
        show(mainCake, true, "mainCake");
        show(oven, false, "oven");
        // Slot 9 is looked up again after the wait instead of going through the earlier reference.
        // The x stays at -2.02, so the tray drops straight down.
        send(need(eng::at(MixingTool, 9), "tool 9"), {-2.02f, -20.0f}, 0.5f);
        send(*cone, {4.32f, -1.47f}, 0.5f);
        send(*mainCake, {0.0f, -1.54f}, 0.5f);
        show(bg2, false, "bg2");
        emptyBar(*statusSlider);
        co_return;
    }
    if (sceneIs("Level5")) {
        co_await eng::Wait(2.0f);
        swapBaked({shapeBowl.get(), shapeBowl2.get(), shapeBowl3.get()});
        co_await eng::Wait(2.0f);
        // False hides child 3, where the Level2 and Level3 branches show it.
        openOven(false);
        send(*shapeBowl, {2.81f, -3.45f}, 0.5f);
        send(*shapeBowl2, {-0.04f, -3.45f}, 0.5f);
        send(*shapeBowl3, {-2.57f, -3.45f}, 0.5f);
        scaleTo(*shapeBowl, {1.46f, 1.46f, 1.46f}, 1.0f);
        scaleTo(*shapeBowl2, {1.29f, 1.29f, 1.46f}, 1.0f);
        scaleTo(*shapeBowl3, {1.0f, 1.0f, 1.0f}, 1.0f);
        // The scaling takes 1 s, longer than the 0.5 s moves, so the finished moulds stay in view
        // for about 2 s before they are hidden.
        co_await eng::Wait(3.0f);
        finishPhase(fullScreenEffect);
        for (auto* o : {&oven, &ovenButton, &shapeBowl, &shapeBowl2, &shapeBowl3}) show(*o, false, "oven part");
        show(mainCake, true, "mainCake");
        send(*mainCake, {4.41f, -1.9f}, 0.5f);
        // The cone is authored draggable in this scene: it is shown and moved, not offered.
        show(cone, true, "cone");
        send(*cone, {-3.97f, -1.42f}, 0.5f);
    }
}

// Waits the same four seconds as the mould scenes, but in one piece, because the cup has no
// halfway swap here.
eng::TimedRoutine LevelManagerr::ovenWait2() {
    co_await eng::Wait(4.0f);
    openOven(std::nullopt);
    SceneObject& cup = need(CupCake, "CupCake");
    scaleTo(cup, {0.72f, 0.72f, 1.0f}, 0.5f);
    send(cup, {1.67f, -3.0f}, 0.5f);
    co_await eng::Wait(1.0f);
    show(mainCake, true, "mainCake");
    send(*mainCake, {-1.1f, -2.87f}, 0.5f);
    // The cup is offered last, once the cake it has to be dropped on is shown and on its way in.
    offerItem(need(CupCake, "CupCake"), true);
}

// Called from describe. As a static member it may bind private routines such as ConeWorking.
// Coroutines go through routine and plain steps through method.
void LevelManagerr::describeLaterSteps(eng::Describe<LevelManagerr>& d) {
    d.routine("ovenWait", &LevelManagerr::ovenWait)
        .routine("ovenWait2", &LevelManagerr::ovenWait2)
        .routine("ConeWorking", &LevelManagerr::ConeWorking)
        .routine("fridgeWait", &LevelManagerr::fridgeWait)
        .routine("coneWait", &LevelManagerr::coneWait)
        .method("SugarPourFun2", &LevelManagerr::SugarPourFun2)
        .method("CreamPourFun", &LevelManagerr::CreamPourFun)
        .method("ConeCol", &LevelManagerr::ConeCol)
        .method("pineMasking", &LevelManagerr::pineMasking)
        .method("knifeCollider", &LevelManagerr::knifeCollider)
        .method("fridgerTouch", &LevelManagerr::fridgerTouch)
        .method("pineMasking2", &LevelManagerr::pineMasking2)
        .method("pineMasking3", &LevelManagerr::pineMasking3)
        .method("pineMasking4", &LevelManagerr::pineMasking4)
        .method("pineMasking5", &LevelManagerr::pineMasking5)
        .method("ApplyPine", &LevelManagerr::ApplyPine);
}

}  // namespace game
