// The dough and its glitter, the rolling pin, laying the dough on the cake, the cream brush and
// the cutter.
#include <string>

#include "core/extension_methods.hpp"
#include "engine/engine.hpp"
#include "engine/error.hpp"
#include "engine/physics.hpp"
#include "engine/prefs.hpp"
#include "engine/tween.hpp"
#include "levels/kitchen_cake/level1.hpp"
#include "levels/kitchen_cake/level1_drag_tool.hpp"
#include "levels/kitchen_cake/step_families.hpp"

namespace game {

using detail::need;
using namespace kitchen;

namespace {

bool inScene(const char* name) { return eng::activeSceneName() == name; }

// The glitter panel to the marker's world position moved along x, 0.4 s, linear.
void panelTo(eng::SceneObject& panel, const eng::SceneObject& marker, float dx) {
    panel.engine().tweener().moveTo(
        panel, {.position = marker.position() + glm::vec3(dx, 0.0f, 0.0f), .time = 0.4f, .easeType = eng::Ease::linear});
}

// Entry k of a sprite array for a layer; an array too short leaves the layer's sprite.
void spriteFrom(eng::SceneObject* layer, const level1::Sprites& sprites, int k, const char* array) {
    if (!layer) return;
    if (k < 0 || k >= static_cast<int>(sprites.size())) {
        eng::log(std::string("level1: ") + array + " has no entry " + std::to_string(k) + "; skipped");
        return;
    }
    sprite(*layer).sprite = sprites[static_cast<std::size_t>(k)];
}

}  // namespace

// ---- Dough and glitter --------------------------------------------------------------------

eng::TimedRoutine level1::doughCome() {
    if (inScene("Level6N")) {
        moveLocal(*doughcake, {0.27f, -4.37f});
        co_await eng::Wait(0.9f);
        co_await eng::Wait(0.9f);
    } else {
        moveLocal(*doughcake, {0.18f, -3.25f});
        co_await eng::Wait(0.9f);
    }
    // No tool is armed: the sprays' own colliders are on as the scene has them.
    panelTo(*gridColor, *gridPos1, -0.1f);
}

void level1::sprayStep(eng::SceneObject& spot, eng::SceneObject& spray, bool& working, int k, bool tickAtOnce) {
    MaskCounter += 1;
    hideHint(*this);
    working = true;
    if (!spraySound->isPlaying()) spraySound->play();
    if (tickAtOnce) tickBtn2->setActive(true);
    need<eng::MaskView>(spot).setEnabled(true);
    need<eng::ColliderCircle>(spot).setEnabled(false);
    const int n = static_cast<int>(maskColor.size());
    if (n == 0) throw eng::ScriptError("a spray step without spots");
    statusSlider->object().setActive(true);
    fillValue += 1.0f / static_cast<float>(n);
    statusSlider->setValue(fillValue);
    childParticles(spray, 0).play();
    if (MaskCounter < n - 1) return;

    dragTool(spray).isStop = true;
    setBox(spray, false);
    setBox(spray.child(1), false);
    hideSpots(maskColor);
    isToolDone = true;
    spray.setLocalScale({1.0f, 1.0f, 0.0f});
    spray.setEulerAngles(glm::vec3(0.0f));
    moveLocal(spray, {0.0f, 0.0f});
    // The dough takes the glitter.
    if (eng::SceneObject* glitter = childOrSkip(*doughcake, 3)) {
        sprite(*doughcake).sprite = sprite(*glitter).sprite;
        glitter->setActive(false);
    }
    resetFill(*this);
    childParticles(spray, 0).stop();
    explosion->play();
    CoinMove();
    completion->play();
    spraySound->stop();
    working = false;
    tickBtn2->setActive(true);
    setBox(spray, true);
    // The cake's colour layers follow the last glitter done.
    spriteFrom(entryOrSkip(cakeColor, 0, "cakeColor"), cakeColorSprite1, k, "cakeColorSprite1");
    spriteFrom(entryOrSkip(cakeColor, 1, "cakeColor"), cakeColorSpriteW, k, "cakeColorSpriteW");
    spriteFrom(entryOrSkip(cakeColor, 2, "cakeColor"), cakeColorSprite2, k, "cakeColorSprite2");
    spriteFrom(entryOrSkip(cakeColor, 3, "cakeColor"), cakeColorSprite2, k, "cakeColorSprite2");
}

void level1::glitterApply1(eng::SceneObject& spot) { sprayStep(spot, *glitter1, isGliiterWorking1, 0, false); }
void level1::glitterApply2(eng::SceneObject& spot) { sprayStep(spot, *glitter2, isGliiterWorking2, 1, false); }
// The third spray shows the confirm from its first spot on.
void level1::glitterApply3(eng::SceneObject& spot) { sprayStep(spot, *glitter3, isGliiterWorking3, 2, true); }

void level1::tickBtn2Press() {
    // A second confirm would bring the rolling pin back after the roll and offer the laid
    // dough again: the choice is confirmed once.
    if (glitterConfirmed) return;
    glitterConfirmed = true;
    hideSpots(maskColor);
    if (eng::SceneObject* glitter = childOrSkip(*doughcake, 3)) glitter->setActive(false);
    panelTo(*gridColor, *gridPos1, -10.0f);
    explosion->play();
    completion->play();
    if (inScene("Level6N"))
        StartRoutine(&level1::rollerDone);
    else
        StartRoutine(&level1::rollerCome);
}

// ---- Rolling and laying the dough ---------------------------------------------------------

eng::TimedRoutine level1::rollerCome() {
    moveLocal(*roller, {0.04f, -2.92f});
    co_await eng::Wait(0.9f);
    offerTool(*this, *roller);
}

void level1::doughRub() {
    RubStep r;
    r.tool = roller.get();
    r.target = doughcake.get();
    r.loopSound = rollerSound.get();
    r.tableClip = "doughMake";
    r.particles = dougParticle.get();
    r.rate = 0.0063f;
    eng::SceneObject& dough = *doughcake;
    // The rolled dough shows its children 2 and 3.
    r.endSwap = [&dough] {
        for (int i = 0; i <= 3; ++i) {
            eng::log("i= " + std::to_string(i));
            if (eng::SceneObject* layer = childOrSkip(dough, i)) sprite(*layer).setEnabled(false);
        }
        sprite(dough).setEnabled(false);
        for (int i : {3, 2})
            if (eng::SceneObject* layer = childOrSkip(dough, i)) sprite(*layer).setEnabled(true);
        dough.engine().tweener().stop(dough);
    };
    r.home = {0.17f, -13.77f};
    r.next = "rollerDone";
    rubRun(*this, r);
}

eng::TimedRoutine level1::rollerDone() {
    co_await eng::Wait(0.5f);
    engine().tweener().scaleTo(*doughcake, {.scale = glm::vec3(0.49f, 0.49f, 0.0f), .time = 0.5f, .easeType = eng::Ease::linear});
    moveLocal(*doughcake, {2.14f, -3.59f});
    moveLocal(*dollCake, {-0.76f, -2.99f});
    StartRoutine(&level1::doughBlink);
}

eng::TimedRoutine level1::doughBlink() {
    co_await eng::Wait(0.4f);
    offerTool(*this, *doughcake);
}

void level1::DoughMoveFun() { StartRoutine(&level1::DoughMove); }

eng::TimedRoutine level1::DoughMove() {
    // Hidden and locked at once: the dough enters the cake once.
    setBox(*dollCake, false);
    setBox(*doughcake, false);
    setPulse(*doughcake, false);
    dragTool(*doughcake).isStop = true;
    doughcake->setActive(false);
    co_await eng::Wait(0.1f);
    playClip(*tableItems, "colorApply");
    dragSound->play();
    co_await eng::Wait(1.0f);
    explosion->play();
    completion->play();
    StartRoutine(&level1::brushRBlink);
}

// ---- Cream brush and cutter ---------------------------------------------------------------

eng::TimedRoutine level1::brushRBlink() {
    co_await eng::Wait(0.5f);
    moveLocal(*brushR, {2.16f, -3.47f});
    co_await eng::Wait(0.4f);
    offerTool(*this, *brushR);
}

void level1::BrushRRub() {
    RubStep r;
    r.tool = brushR.get();
    r.target = dollCake.get();
    r.loopSound = rubSound.get();
    r.rate = 0.008f;
    r.fadeIn = entryOrSkip(cakeColor, 1, "cakeColor");
    r.beneath = entryOrSkip(cakeColor, 0, "cakeColor");
    r.burst = false;
    r.home = {2.16f, -13.47f};
    r.next = "cutterBlink";
    rubRun(*this, r);
}

eng::TimedRoutine level1::cutterBlink() {
    co_await eng::Wait(0.5f);
    moveLocal(*cutter, {2.13f, -3.23f});
    co_await eng::Wait(0.4f);
    offerTool(*this, *cutter);
    creamOnDoll->setActive(true);
    armSpots(*this, maskCutter);
}

void level1::cutterRub(eng::SceneObject& spot) {
    RevealStep r;
    r.tool = cutter.get();
    r.workingCollider = &cutter->child(0);
    r.spots = &maskCutter;
    r.loopSound = cuttersound.get();
    r.result = [this] {
        if (eng::SceneObject* glitter = entryOrSkip(cakeColor, 1, "cakeColor")) {
            sprite(*glitter).maskMode = eng::MaskMode::None;
            glitter->setActive(false);
        }
        for (int i : {2, 3})
            if (eng::SceneObject* layer = entryOrSkip(cakeColor, i, "cakeColor")) sprite(*layer).setEnabled(true);
    };
    r.home = {0.36f, -10.47f};
    r.next = "cutterDone";
    revealRun(*this, spot, r);
}

eng::TimedRoutine level1::cutterDone() {
    co_await eng::Wait(1.2f);
    moveLocal(*dollCake, {2.0f, -13.59f});
    co_await eng::Wait(0.5f);
    isBowlTurn2 = true;
    if (inScene("Level6N")) {
        eng::prefs().SetInt(kCakeBakedKey, 0);
        eng::prefs().SetInt("Level6", 1);
        // The cake-baking scene, by its exact lower-case name (not the bakery's "Level2").
        eng::loadScene("level2");
    } else {
        StartRoutine(&level1::bowlCome22);
    }
}

}  // namespace game
