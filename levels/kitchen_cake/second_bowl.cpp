// The second bowl: powder and water, the three glitter pours and the second mix, the batch onto
// the tray and its brushing, and the tray into the fridge.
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

bool inScene(const char* name) { return eng::activeSceneName() == name; }

// Offer without touching isToolDone (the sprays' offers leave it set).
void offerSpray(eng::SceneObject& spray) {
    setBox(spray, true);
    setPulse(spray, true);
    dragTool(spray).isStop = false;
}

void panelTo(eng::SceneObject& panel, const eng::SceneObject& marker, float dx) {
    panel.engine().tweener().moveTo(
        panel, {.position = marker.position() + glm::vec3(dx, 0.0f, 0.0f), .time = 0.4f, .easeType = eng::Ease::linear});
}

// The same end value as in the shared fill steps. Each run closes a fixed share of the gap to 1,
// so fillValue only creeps towards 1 and the threshold has to stay below it.
constexpr float kFillDone = 0.9f;
constexpr float kOpaque = 255.0f;

}  // namespace

// ---- Powder and water ---------------------------------------------------------------------

eng::TimedRoutine level1::bowlCome22() {
    // Working places here lie at a local y of about -3 and parked ones at about -13. offerTool
    // comes last because it switches on the box and frees the drag; any earlier, the powder could
    // be grabbed while it is still being moved in.
    moveLocal(*bowl2, {-0.98f, -3.25f});
    co_await eng::Wait(1.0f);
    moveLocal(*powder, {1.93f, -3.31f});
    co_await eng::Wait(1.0f);
    offerTool(*this, *powder);
}


// Does one small portion per call; pourRun starts jugCome2 itself on the call that fills up. The
// home given is the working place, so the powder stands beside the bowl until jugCome2 sends it
// down.
void level1::powderPourFun22() {
    pourRun(*this, pourInto(*powder, *powderound, 85.0f, *bowl2, *eng::at(bowlItems2, 0), {1.93f, -3.31f}, "jugCome2"));
}
void level1::waterPourFun2() {
    pourRun(*this, pourInto(*jug, *waterSound, 75.0f, *bowl2, *eng::at(bowlItems2, 1), {2.0f, -3.16f}, "gridColor2Come"));
}

eng::TimedRoutine level1::jugCome2() {
    co_await eng::Wait(0.5f);
    moveLocal(*powder, {1.93f, -13.6f});
    co_await eng::Wait(0.8f);
    moveLocal(*jug, {1.93f, -3.16f});
    co_await eng::Wait(1.0f);
    offerTool(*this, *jug);
}

// ---- Glitter pours ------------------------------------------------------------------------

eng::TimedRoutine level1::gridColor2Come() {
    co_await eng::Wait(0.7f);
    moveLocal(*jug, {2.0f, -13.16f});
    panelTo(*gridColor2, *gridPos1, -0.1f);
    offerSpray(*glitter4);
    // offerSpray leaves this flag alone. Unlike a tool given out by offerTool, a spray is on offer
    // while isToolDone is true.
    isToolDone = true;
}

// The pour family with the spray's own pose: the pick has turned it, the end sets it upright in
// its slot (tilted and small in "Level5N" and "Level6N").
void level1::pourSpray(eng::SceneObject& spray, int layerIndex, const char* next) {
    // In bowlItems2 the powder is entry 0 and the water entry 1; the sprays fill 2, 3 and 4. The
    // second mix later fades these five out while entry 5 comes in.
    eng::SceneObject& layer = *eng::at(bowlItems2, layerIndex);
    if (!spraySound->isPlaying()) spraySound->play();
    eng::ParticleEmitter& cloud = childParticles(spray, 0);
    cloud.play();
    // Adds a hundredth of what is left: 0.01, then 0.0199, and so on. The pour therefore has to
    // begin with fillValue at 0, which resetFill ensures at the end of the step before.
    fillValue = fillValue + (1.0f - fillValue) * 0.01f;
    showFill(*this, fillValue);
    setLayerAlpha(*this, layer, fillValue);
    if (fillValue < kFillDone) return;

    isToolDone = true;
    setBox(*bowl2, false);
    setBox(spray, false);
    setPulse(spray, false);
    dragTool(spray).isStop = true;
    spray.setLocalScale({1.0f, 1.0f, 0.0f});
    spray.setEulerAngles(glm::vec3(0.0f));
    cloud.stop();
    setBox(spray.child(1), false);
    moveLocal(spray, {0.0f, 0.0f});
    resetFill(*this);
    setLayerAlpha(*this, layer, kOpaque);
    explosion->play();
    completion->play();
    spraySound->stop();
    CoinMove();
    // Has to stay after the upright pose above, since the later write is the one that lasts.
    if (inScene("Level5N") || inScene("Level6N")) {
        spray.setEulerAngles({0.0f, 0.0f, 40.0f});
        spray.setLocalScale(glm::vec3(0.53631f));
    }
    startNext(*this, next);
}

void level1::glitterApply4() { pourSpray(*glitter4, 2, "glitterBlink5"); }
void level1::glitterApply5() { pourSpray(*glitter5, 3, "glitterBlink6"); }
void level1::glitterApply6() { pourSpray(*glitter6, 4, "glittersDone"); }

eng::TimedRoutine level1::glitterBlink5() {
    co_await eng::Wait(0.7f);
    offerSpray(*glitter5);
    isToolDone = true;
}

eng::TimedRoutine level1::glitterBlink6() {
    co_await eng::Wait(0.7f);
    offerSpray(*glitter6);
    isToolDone = true;
}

eng::TimedRoutine level1::glittersDone() {
    co_await eng::Wait(0.7f);
    panelTo(*gridColor2, *gridPos1, -10.0f);
    StartRoutine(&level1::granderCome2);
}

// ---- The second mix -----------------------------------------------------------------------

eng::TimedRoutine level1::granderCome2() {
    co_await eng::Wait(0.4f);
    moveLocal(*grander, {1.81f, -3.3f});
    co_await eng::Wait(1.0f);
    offerTool(*this, *grander);
    // The panel's 0.4 s slide began in glittersDone, and 1.4 s of waiting lie between, so it has
    // left before it is switched off.
    if (inScene("Level5N")) gridColor2->setActive(false);
}

// Both ways of ending the mix share this one RubStep. The rub does one portion per call and ends
// by itself; finishNow goes straight to rubFinish. bowl2Mixed keeps the ending to one time:
// without it a late call would run CoinMove and start tray2Come again.
void level1::secondMix(bool finishNow) {
    if (bowl2Mixed) return;
    RubStep r;
    r.tool = grander.get();
    r.target = bowlCollider2.get();
    r.loopSound = granderSOund.get();
    eng::SceneObject& g = *grander;
    r.startAction = [&g] { sprite(g).drawOrder = 47; };
    r.tableClip = "granderAni";
    r.particles = mixParticle2.get();
    // At this rate the mix takes about 460 runs to reach 0.9, twice as many as a pour at 0.01.
    r.rate = 0.005f;
    r.layers = &bowlItems2;
    r.runFirst = 0;
    // The last entry gains alpha as the others lose it: at a fill of 0.3, entries 0 to 4 are
    // written as 0.7 and entry 5 as 0.3.
    r.runLast = 5;
    r.endPose = [&g] {
        sprite(g).drawOrder = 51;
        g.setEulerAngles(glm::vec3(0.0f));
    };
    r.endSwap = [&g] {
        sprite(g.child(0)).setEnabled(false);
        sprite(g).setEnabled(true);
    };
    r.home = {1.81f, -13.3f};
    r.next = "tray2Come";
    if (finishNow) {
        bowl2Mixed = true;
        rubFinish(*this, r);
    } else if (rubRun(*this, r)) {
        bowl2Mixed = true;
    }
}

void level1::granderRub2() { secondMix(false); }
// A scene may bind it to finish the mix at once; it acts once, and not after the mix has ended.
void level1::BlenderComplete() { secondMix(true); }

eng::TimedRoutine level1::tray2Come() {
    co_await eng::Wait(0.5f);
    engine().tweener().scaleTo(*tray2, {.scale = glm::vec3(0.55f, 0.76f, 0.0f), .time = 0.5f, .easeType = eng::Ease::linear});
    moveLocal(*tray2, {1.69f, -3.45f});
    co_await eng::Wait(0.5f);
    hintClip(*this, "handIndiBowlShape");
    // The pours into bowl2 each ended by switching its box off. From here the bowl is itself the
    // dragged tool, so it needs its box and its drag back.
    setBox(*bowl2, true);
    dragTool(*bowl2).isStop = false;
    isToolDone = false;
}

// ---- Onto the tray, and the brush ---------------------------------------------------------

void level1::putDoughInBowl2Fun() {
    eng::SceneObject& layer = tray2->child(0);
    if (!waterSound->isPlaying()) waterSound->play();
    bowl2->setEulerAngles({0.0f, 0.0f, -55.0f});
    // The stream sits at another child index in Level6N, so reordering the bowl's children in a
    // scene breaks this lookup.
    eng::ParticleEmitter& stream = childParticles(*bowl2, inScene("Level6N") ? 4 : 7);
    stream.play();
    fillValue = fillValue + (1.0f - fillValue) * 0.01f;
    showFill(*this, fillValue);
    setLayerAlpha(*this, layer, fillValue);
    if (fillValue < kFillDone) return;

    isToolDone = true;
    setBox(*tray2, false);
    setBox(*bowl2, false);
    dragTool(*bowl2).isStop = true;
    bowl2->setEulerAngles(glm::vec3(0.0f));
    moveLocal(*bowl2, {-1.33f, -3.27f});
    resetFill(*this);
    setLayerAlpha(*this, layer, kOpaque);
    explosion->play();
    completion->play();
    waterSound->stop();
    stream.play();
    CoinMove();
    StartRoutine(&level1::brushRBlink2);
}

eng::TimedRoutine level1::brushRBlink2() {
    co_await eng::Wait(0.5f);
    moveLocal(*bowl2, {-1.33f, -13.45f});
    moveLocal(*brushR2, {-1.49f, -3.5f});
    co_await eng::Wait(0.4f);
    offerTool(*this, *brushR2);
}

void level1::BrushRRub2() {
    RubStep r;
    r.tool = brushR2.get();
    r.target = tray2.get();
    r.loopSound = rubSound.get();
    r.rate = 0.008f;
    r.fadeIn = &tray2->child(1);
    r.fadeOut = &tray2->child(0);
    // Child 0 is the layer that putDoughInBowl2Fun made opaque. As fadeOut it would be left at
    // about 0.1 by the last run; naming it here too is what takes it down to 0.
    r.beneath = &tray2->child(0);
    r.burst = false;
    r.home = {2.16f, -13.47f};
    r.next = "bowl2Done";
    rubRun(*this, r);
}

eng::TimedRoutine level1::bowl2Done() {
    co_await eng::Wait(1.4f);
    moveLocal(*tray2, {1.69f, -13.45f});
    co_await eng::Wait(0.8f);
    isArrowTurn2 = true;
    arrowNext->setActive(true);
}

// ---- Into the fridge ----------------------------------------------------------------------

eng::TimedRoutine level1::tray2Blink() {
    co_await eng::Wait(0.1f);
    hintClip(*this, "handIndifridge");
    setBox(*tray2, true);
    dragTool(*tray2).isStop = false;
    isToolDone = false;
}

void level1::putTrayInFridgeFun() { StartRoutine(&level1::putTrayInFridge); }

eng::TimedRoutine level1::putTrayInFridge() {
    // Both colliders go off and the tray is locked: it goes in once.
    hideHint(*this);
    setBox(*fridge, false);
    setBox(*tray2, false);
    dragTool(*tray2).isStop = true;
    playClip(*tableItems, "trayMoveTofridge");
    co_await eng::Wait(0.2f);
    dragSound->play();
    co_await eng::Wait(1.0f);
    waterSound->stop();
    // The swap comes 1.2 s after the clip was started, which gives the tray's move time to show
    // before both objects give way to fridge2.
    fridge->setActive(false);
    tray2->setActive(false);
    fridge2->setActive(true);
    co_await eng::Wait(0.1f);
    explosion->play();
    co_await eng::Wait(0.1f);
    StartRoutine(&level1::fridgeBtnCome);
}

eng::TimedRoutine level1::fridgeBtnCome() {
    // Shows an empty bar and nothing more; fillValue itself is not touched.
    showFill(*this, 0.0f);
    btnFridge->setActive(true);
    co_await eng::Wait(0.9f);
    StartRoutine(&level1::fridgeBtnIndi);
}

eng::TimedRoutine level1::fridgeBtnIndi() {
    co_await eng::Wait(0.5f);
    hintClip(*this, "handIndiFridgeBtnnew");
    setBox(*btnFridge, true);
}

}  // namespace game
