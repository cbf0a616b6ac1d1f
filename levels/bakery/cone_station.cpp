// The pineapple cutting, the cone station and fridge of "Level3", the cone masks over the
// cake and the topping pieces.
#include "engine/prefs.hpp"
#include "engine/routine.hpp"
#include "levels/bakery/level_managerr.hpp"
#include "levels/bakery/steps.hpp"

namespace game {

using namespace bakery;

// ---- pineapple cutting

void LevelManagerr::cuttingWorking() {
    show(oven, false, "oven");
    show(shapeBowl, false, "shapeBowl");
    show(shapeBowl2, false, "shapeBowl2");
    show(PineAppleWorking, true, "PineAppleWorking");
    // The shared counter has to start at zero here, because pineMasking counts its 16 spots with
    // it.
    counter = 0;
}

// Called once for each spot the mask touches; it returns early until countSpot reports the 16th.
// Then the cover, child 0, goes and the box collider of child 1 is switched on.
void LevelManagerr::pineMasking(SceneObject& /*obj*/, SceneObject& collision) {
    if (!countSpot(collision, counter, 16)) return;
    finishPhase(fullScreenEffect);
    SceneObject& pineapple = need(PineAppleWorking, "PineAppleWorking");
    pineapple.child(0).setActive(false);
    // Only now can the knife work on the fruit.
    if (auto* collider = pineapple.child(1).get<eng::ColliderBox>()) collider->setEnabled(true);
}

// Runs on each contact step while the knife rubs. The bar gains 0.002 a call, so from empty it
// takes about 450 calls to reach 0.9, and everything below the test runs at the end of the cut.
void LevelManagerr::knifeCollider(SceneObject& obj, SceneObject& collision) {
    keepSounding(&SoundManager23::Rubsound);
    if (advance(0.002f) < 0.9f) return;
    stopSound(&SoundManager23::Rubsound);
    lockItem(obj);
    emptyBar(*statusSlider);
    play(explosion);
    // Started and stopped in one call: the cut ends without a sound, as the level always had it.
    playSound(&SoundManager23::CompletionSound);
    stopSound(&SoundManager23::CompletionSound);
    // The whole fruit loses its sprite and its collider but stays active, since its child 0, shown
    // next, would vanish with an inactive parent.
    setSprite(collision, false);
    if (auto* collider = collision.get<eng::ColliderBox>()) collider->setEnabled(false);
    collision.child(0).setActive(true);
    StartRoutine(&LevelManagerr::ConeWorking);
}

// The change to the cone station comes two seconds after the cut, so the burst and the cut fruit
// can be seen. The rub sound is stopped again halfway, which ends one that a late knife contact
// started.
eng::TimedRoutine LevelManagerr::ConeWorking() {
    co_await eng::Wait(1.0f);
    stopSound(&SoundManager23::Rubsound);
    co_await eng::Wait(1.0f);
    show(Conework, true, "Conework");
    show(PineAppleWorking, false, "PineAppleWorking");
}

// ---- cone station and fridge

void LevelManagerr::SugarPourFun2() {
    // pourBar does one call's share of the pour and returns false until the bar is full, so the
    // lines after the test run when the pour ends: tool 13 is offered for CreamPourFun and this
    // tool slides out below.
    SceneObject& tool = need(eng::at(MixingTool, 12), "tool 12");
    if (!pourBar({&SoundManager23::PourSound, tool, tool.child(0), tool.child(0), 0.002f,
                  &need(eng::at(BowlLayers, 11), "layer 11")},
                 *statusSlider, explosion))
        return;
    offerItem(need(eng::at(MixingTool, 13), "tool 13"));
    send(tool, {-2.71f, -15.0f}, 0.5f);
}

void LevelManagerr::CreamPourFun() {
    SceneObject& tool = need(eng::at(MixingTool, 13), "tool 13");
    if (!pourBar({&SoundManager23::LiquadSound, tool, tool.child(0), tool.child(0), 0.002f,
                  &need(eng::at(BowlLayers, 12), "layer 12")},
                 *statusSlider, explosion))
        return;
    send(tool, {-2.71f, -15.0f}, 0.5f);
    // The stove's own hold button heats what the cone batter needs; its full bar offers tool 14.
    show(stoveButton, true, "stoveButton");
}

void LevelManagerr::ConeCol() {
    SceneObject& tool = need(eng::at(MixingTool, 14), "tool 14");
    if (!pourBar({&SoundManager23::LiquadSound, tool, tool.child(0), tool.child(3), 0.004f,
                  nullptr},
                 *statusSlider, explosion))
        return;
    send(tool, {-2.71f, -25.0f}, 0.5f);
    show(stove, false, "stove");
    show(fridge, true, "fridge");
    offerItem(need(cone, "cone"), true);
}

void LevelManagerr::fridgerTouch(SceneObject& obj, SceneObject& /*collision*/) {
    // The cone is locked before it is sent anywhere, so the finger does not pull against the slide
    // into the fridge.
    lockItem(obj, true);
    playSound(&SoundManager23::OvenSound);
    emptyBar(*statusSlider);
    burst(explosion);
    // Elsewhere the cone stays locked where it was dropped: nothing follows the drop there.
    if (!sceneIs("Level3")) return;
    send(obj, {-2.985f, -0.67f}, 0.5f);
    scaleTo(need(fridge, "fridge").child(1), {1.0f, 1.0f, 1.0f}, 0.5f);
    scaleTo(obj, {0.5f, 0.5f, 0.41f}, 0.5f);
    // fridgeWait undoes these moves: it brings the cone back to full size and out of the fridge,
    // so a change to the position or scale here has its counterpart there.
    StartRoutine(&LevelManagerr::fridgeWait);
}

eng::TimedRoutine LevelManagerr::fridgeWait() {
    // Repeats the scene test of fridgerTouch, so a start from elsewhere also does nothing outside
    // "Level3".
    if (!sceneIs("Level3")) co_return;
    co_await eng::Wait(5.0f);
    stopSound(&SoundManager23::OvenSound);
    emptyBar(*statusSlider);
    burst(explosion);
    scaleTo(need(fridge, "fridge").child(0), {1.0f, 0.0f, 1.0f}, 0.5f);
    scaleTo(need(cone, "cone"), {1.0f, 1.0f, 1.0f}, 0.5f);
    // The cone can be dereferenced directly because need has just checked it on the line before.
    send(*cone, {3.26f, -1.0f}, 0.5f);
    // The slide out lasts half a second and the cone is offered again after two, so it is at rest
    // before the finger can take it.
    co_await eng::Wait(2.0f);
    finishPhase(fullScreenEffect);
    send(need(mainCake, "mainCake"), {0.5f, -0.93f}, 0.5f);
    show(fridge, false, "fridge");
    offerItem(need(cone, "cone"), true);
}

// ---- cone masks and topping pieces

void LevelManagerr::parkCone(glm::vec2 at) {
    // Common ending of the four cone maskings. The cone is locked before it is sent off, and each
    // caller then starts its own next step.
    finishPhase(fullScreenEffect);
    SceneObject& c = need(cone, "cone");
    lockItem(c);
    stayPut(c);
    send(c, at);
}

// The four maskings differ in the number of spots (17, 27, 35 and 105) and in what follows; this
// one leads to a new scene, through coneWait.
void LevelManagerr::pineMasking2(SceneObject& /*obj*/, SceneObject& collision) {
    if (!countSpot(collision, counter, 17)) return;
    parkCone({0.5f, -10.0f});
    StartRoutine(&LevelManagerr::coneWait);
}

void LevelManagerr::pineMasking3(SceneObject& /*obj*/, SceneObject& collision) {
    if (!countSpot(collision, counter, 27)) return;
    parkCone({10.0f, -10.0f});
    showCupCake();
}

void LevelManagerr::pineMasking4(SceneObject& /*obj*/, SceneObject& collision) {
    if (!countSpot(collision, counter, 35)) return;
    parkCone({10.0f, -10.0f});
    bringToppingPlate();
}

void LevelManagerr::pineMasking5(SceneObject& /*obj*/, SceneObject& collision) {
    if (!countSpot(collision, counter, 105)) return;
    parkCone({10.0f, -10.0f});
    offerItem(need(mainCake, "mainCake").child(5), true);
}

// The two seconds let the end of the phase show before the scene is replaced.
eng::TimedRoutine LevelManagerr::coneWait() {
    co_await eng::Wait(2.0f);
    eng::loadScene("Level3A");
}

void LevelManagerr::bringToppingPlate() {
    SceneObject& plate = need(pinPlate, "pinPlate");
    plate.setActive(true);
    setSprite(plate, true);
    send(plate, {3.39f, -1.81f}, 1.0f);
    // Each piece becomes touchable and pulses. Its first child is drawn without a mask, so it
    // shows whole, and the parts below that child are hidden. A piece therefore needs at least one
    // child.
    for (SceneObject* piece : plate.children()) {
        if (auto* collider = piece->get<eng::ColliderBox>()) collider->setEnabled(true);
        setPulse(*piece, true);
        SceneObject& look = piece->child(0);
        if (auto* sprite = look.get<eng::SpriteView>()) sprite->maskMode = eng::MaskMode::None;
        for (SceneObject* part : look.children()) part->setActive(false);
    }
}

// The n-th drop shows place n, whichever piece came; the step finishes no phase itself (the
// decoration start that may follow does).
void LevelManagerr::ApplyPine(SceneObject& obj, SceneObject& /*collision*/) {
    obj.setActive(false);
    SceneObject& places = sceneIs("Level5") ? need(mainCake2, "mainCake2").child(2) : need(mainCake, "mainCake").child(3);
    // The counter is the index of the place, so it must be zero when the first piece drops. Drop 1
    // shows child 0 and drop 7 shows child 6; the counter then becomes 7 and the step goes on.
    places.child(counter).setActive(true);
    if (++counter < 7) return;
    counter = 0;
    send(need(pinPlate, "pinPlate"), {0.31f, -20.0f}, 1.0f);
    if (sceneIs("Level4")) {
        // Saved before the load, because the reloaded "Level4" reads isThird to choose its path,
        // for example in nextAfterWater and roller.
        eng::prefs().SetInt("isThird", 1);
        eng::loadScene("Level4");
    } else {
        startDeco();
    }
}

}  // namespace game
