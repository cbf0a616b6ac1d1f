// The pours, the egg, the whisk, the chocolate crusher, the stove and the sauce jar.
#include "levels/bakery/level_managerr.hpp"
#include "levels/bakery/steps.hpp"

namespace game {

using namespace bakery;

namespace {

using Sound = eng::Ref<eng::SoundSource> SoundManager23::*;

constexpr float kPourRate = 0.002f;
constexpr float kFryRate = 0.005f;
// Work counts as done at 0.9. The layer's alpha follows the bar and is then still short of opaque,
// which is why endWork sets it to one.
constexpr float kFull = 0.9f;

// Gives the column of the restingSpot table. Any other scene gives -1, which must not be used as
// an index.
int sceneIndex() {
    if (sceneIs("Level2")) return 0;
    if (sceneIs("Level3")) return 1;
    if (sceneIs("Level4")) return 2;
    if (sceneIs("Level5")) return 3;
    return -1;
}

}  // namespace

// ---- the per-call work shared by the continuous steps

float LevelManagerr::work(int layer, Sound sound, float rate) {
    // The bar's value doubles as the layer's alpha, so at half a bar the layer is half visible.
    // The caller compares the returned value with kFull.
    keepSounding(sound);
    const float value = advance(rate);
    setOpacity(layer, value);
    return value;
}

// Safe to repeat on each call of a pour, as it sets a fixed angle rather than adding to it. The
// stream stays shown until the caller hides it.
void LevelManagerr::tiltAndPour(SceneObject& tool, int pourChild) {
    tool.setLocalEulerAngles({0.0f, 0.0f, -45.0f});
    SceneObject& stream = tool.child(pourChild);
    stream.setActive(true);
    keepPlaying((stream).get<eng::ParticleEmitter>());
}

// Closes a finished work: locks and straightens the tool, makes the layer opaque and empties the
// bar, so the next step starts from zero. It does not hide the pouring stream; pour does that
// before calling it.
void LevelManagerr::endWork(SceneObject& tool, int layer) {
    lockItem(tool);
    tool.setLocalEulerAngles({0.0f, 0.0f, 0.0f});
    if (auto* sprite = need(eng::at(BowlLayers, layer), "layer").get<eng::SpriteView>())
        sprite->color = {1.0f, 1.0f, 1.0f, 1.0f};
    emptyBar(*statusSlider);
    burst(explosion);
}

// ---- ingredient pours

// Where each pouring tool rests after its pour, by scene ("Level2" to "Level5").
glm::vec2 LevelManagerr::restingSpot(int tool) const {
    static const glm::vec2 spots[7][4] = {
        {{-3.55f, -2.67f}, {-5.5f, -1.46f}, {-4.51f, -1.29f}, {-4.51f, -1.29f}},  // flour
        {{-4.96f, -1.67f}, {-4.19f, -0.75f}, {-2.5f, -1.31f}, {-2.5f, -1.31f}},   // water
        {{5.28f, -0.84f}, {-2.71f, -1.52f}, {5.28f, -0.84f}, {5.28f, -0.84f}},    // sugar
        {{4.68f, -1.72f}, {2.53f, -1.16f}, {2.4f, -2.01f}, {2.4f, -2.01f}},       // baking powder
        {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}},                 // (the egg)
        {{-3.94f, -1.15f}, {-1.76f, -0.22f}, {-3.29f, -1.97f}, {-3.29f, -1.97f}}, // milk
        {{5.57f, -1.98f}, {4.25f, -0.99f}, {5.02f, -2.03f}, {5.02f, -2.03f}},     // salt
    };
    // Neither index is checked here: the tool must be 0 to 6 and the scene one of the four, which
    // pourStep tests first. Tool 2 in "Level3", for instance, rests at (-2.71, -1.52).
    return spots[tool][sceneIndex()];
}

// Picks the tool offered after the water from the saved pass flags. In "Level4" with neither flag
// set the whisk, tool 7, comes at once; with either at 1 the sugar follows. In "Level5" the second
// pass goes to tool 17, the first to the sugar.
int LevelManagerr::nextAfterWater() const {
    if (sceneIs("Level4")) {
        if (flag("isThird") == 1) return 2;
        return flag("isSecond") == 0 ? 7 : 2;
    }
    if (sceneIs("Level5")) return flag("Level5A") == 1 ? 17 : 2;
    return 2;
}

// One call's share of a pour. It returns true on the call that brings the bar to 0.9, after hiding
// the stream and closing the work, and false before that.
bool LevelManagerr::pour(int toolIndex, int layer, Sound sound) {
    need(bowl, "bowl").child(9).setActive(false);
    SceneObject& tool = need(eng::at(MixingTool, toolIndex), "tool");
    tiltAndPour(tool, 0);
    // In "Level5" the milk also pours from the second pass's liquid, whichever is shown.
    if (toolIndex == 5 && sceneIs("Level5")) tiltAndPour(need(eng::at(MixingTool, 17), "tool 17"), 0);
    const float value = work(layer, sound, kPourRate);
    if (value < kFull) return false;
    tool.child(0).setActive(false);
    endWork(tool, layer);
    return true;
}

void LevelManagerr::pourStep(int tool, int layer, Sound sound, int next) {
    if (!pour(tool, layer, sound)) return;
    // The next tool is offered once this one is done, which keeps the ingredients in order.
    offer(next);
    // pour has already checked this slot through need. In a scene outside the table the tool stays
    // where it poured.
    if (sceneIndex() >= 0) send(*MixingTool[tool], restingSpot(tool), 0.5f);
}

// The full order by tool number is flour 0, water 1, sugar 2, baking powder 3, egg 4, milk 5, salt
// 6 and whisk 7; the passes of "Level4" and "Level5" shorten or change it.
void LevelManagerr::flourPourFun() { pourStep(0, 0, &SoundManager23::PourSound, 1); }
void LevelManagerr::waterPourFun() { pourStep(1, 1, &SoundManager23::LiquadSound, nextAfterWater()); }
void LevelManagerr::SugarPourFun() {
    // The third pass of "Level4" goes from the sugar straight to the whisk, leaving out tools 3 to
    // 6.
    pourStep(2, 2, &SoundManager23::PourSound, sceneIs("Level4") && flag("isThird") == 1 ? 7 : 3);
}
void LevelManagerr::PowderPourFun() { pourStep(3, 3, &SoundManager23::PourSound, 4); }
void LevelManagerr::saltPourFun() { pourStep(6, 6, &SoundManager23::PourSound, 7); }

void LevelManagerr::milkPourFun() {
    if (!(sceneIs("Level5") && flag("Level5A") == 1)) {
        pourStep(5, 5, &SoundManager23::LiquadSound, 6);
        return;
    }
    // pour is called directly, since pourStep would also send the milk to its resting spot, and
    // here tool 17 goes to that very spot.
    if (!pour(5, 5, &SoundManager23::LiquadSound)) return;
    offer(6);
    // The second liquid took the milk's place: it is parked as it is, still tilted and with its
    // stream shown (the milk stays where it poured).
    SceneObject& second = need(eng::at(MixingTool, 17), "tool 17");
    lockItem(second);
    send(second, {-3.29f, -1.97f}, 0.5f);
    offer(7);
}

// ---- the egg and the whisk

void LevelManagerr::EggFun() {
    need(bowl, "bowl").child(9).setActive(false);
    keepSounding(&SoundManager23::EggSound);
    SceneObject& egg = need(eng::at(MixingTool, 4), "tool 4");
    // Locked at once, so the egg stays in place while its clip plays; EggWait hides it three
    // seconds later.
    lockItem(egg);
    if (auto* clip = egg.get<eng::ClipPlayer>()) clip->play();
    // Every call cracks its own egg: each starts one more wait.
    StartRoutine(&LevelManagerr::EggWait);
}

// The egg has no bar to fill: after the clip its layer appears whole, without a fade, and the milk
// is offered.
eng::TimedRoutine LevelManagerr::EggWait() {
    co_await eng::Wait(3.0f);
    need(eng::at(MixingTool, 4), "tool 4").setActive(false);
    emptyBar(*statusSlider);
    burst(explosion);
    need(eng::at(BowlLayers, 4), "layer 4").setActive(true);
    offer(5);
}

void LevelManagerr::mixing() {
    SceneObject& bowlObj = need(bowl, "bowl");
    bowlObj.child(9).setActive(false);
    SceneObject& whirl = bowlObj.child(10);
    whirl.setActive(true);
    keepPlaying((whirl).get<eng::ParticleEmitter>());
    // Until the bar is full each call ends here. What follows runs once per mixing and chooses the
    // next station by scene and pass.
    if (work(7, &SoundManager23::MixingSound, kPourRate) < kFull) return;
    SceneObject& whisk = need(eng::at(MixingTool, 7), "tool 7");
    endWork(whisk, 7);
    if (sceneIs("Level2")) {
        send(whisk, {-3.46f, -0.62f}, 0.5f);
        StartOvenWorking();
    } else if (sceneIs("Level3")) {
        send(whisk, {5.11f, -1.26f}, 0.5f);
        StartOvenWorking();
    } else if (sceneIs("Level4")) {
        send(whisk, {3.47f, -12.0f}, 0.5f);
        const bool third = flag("isThird") == 1;
        // The second pass of "Level4" bakes. The first and third make dough, so the tray comes in
        // and the bowl is freed to be dropped on it, which runs TrayTouch.
        if (!third && flag("isSecond") == 1) {
            StartOvenWorking();
            return;
        }
        SceneObject& tray = need(Tray, "Tray");
        tray.setActive(true);
        send(tray, {4.19f, -1.76f}, 0.5f);
        freeItem(bowlObj);
        if (third) showToolRange(0, 7, false);
    } else if (sceneIs("Level5")) {
        // The first pass of "Level5" bakes the cake; the second brings that cake back and frees
        // the bowl to coat it.
        if (flag("Level5A") != 1) {
            send(whisk, {5.11f, -1.26f}, 0.5f);
            StartOvenWorking();
            return;
        }
        SceneObject& cake = need(mainCake, "mainCake");
        cake.setActive(true);
        send(cake, {4.0f, -2.38f}, 0.5f);
        setColliders(bowlObj, true);
        freeItem(bowlObj);
        // The cake serves as a bare holder here: children 0 to 6 and its own sprite are hidden,
        // while the object stays active so that child 9 can show. BowlPourFun6 hides child 9 again
        // when the coat is done.
        for (int i = 0; i <= 6; ++i) cake.child(i).setActive(false);
        if (auto* sprite = cake.get<eng::SpriteView>()) sprite->setEnabled(false);
        cake.child(9).setActive(true);
        send(whisk, {20.0f, -20.0f}, 0.5f);
    }
}

// ---- the chocolate crusher

SceneObject& LevelManagerr::cup() { return need(crusher, "crusher").child(4); }
// The powder is a child of the cup, so it travels with the cup to the stove.
SceneObject& LevelManagerr::powder() { return cup().child(1); }

void LevelManagerr::StartChocolateWorking() {
    show(oven, false, "oven");
    show(bowl, false, "bowl");
    show(ToolParent1, false, "ToolParent1");
    show(ToolParent2, true, "ToolParent2");
    finishPhase(fullScreenEffect);
    // The counter picks the chocolate and has to be zero at the start. FryTouch raises it after
    // each round and offers the next one.
    offerItem(need(eng::at(choclates, counter), "chocolate"));
}

// Puts the dropped chocolate into the crusher by copying its sprite to child 3, so one inner
// object serves all the chocolates.
void LevelManagerr::chocTouch(SceneObject& obj, SceneObject& collision) {
    obj.setActive(false);
    SceneObject& inside = collision.child(3);
    if (auto* to = inside.get<eng::SpriteView>())
        if (auto* from = obj.get<eng::SpriteView>()) to->sprite = from->sprite;
    inside.setActive(true);
    // The crush before this one shrank and moved the inner piece, so its size and position are set
    // anew for each chocolate.
    inside.setLocalScale({1.0f, 1.0f, 1.0f});
    inside.setLocalPosition({0.63f, 1.86f, 1.0f});
    collision.child(5).setActive(false);
    show(CrusherButton, true, "CrusherButton");
    // The powder starts from nothing; CrushOn grows it while the chocolate shrinks.
    powder().setLocalScale({0.0f, 0.0f, 0.0f});
}

void LevelManagerr::CrushOn() {
    isCrush = true;
    SceneObject& c = need(crusher, "crusher");
    if (auto* blade = c.child(0).get<RotateHelper>()) blade->setEnabled(true);
    c.child(1).setActive(true);
    SceneObject& dust = powder();
    dust.setActive(true);
    SceneObject& chocolate = c.child(3);
    tweens().resume(chocolate);
    // Each press starts them again with their full times: an interrupted crush takes longer.
    send(chocolate, {0.5f, 1.0f}, 3.0f);
    // The chocolate shrinks to nothing in the same four seconds in which the powder grows to 0.65,
    // so one seems to turn into the other.
    scaleTo(chocolate, {0.0f, 0.0f, 0.0f}, 4.0f);
    scaleTo(dust, {0.65f, 0.65f, 0.65f}, 4.0f);
    playSound(&SoundManager23::CrusherSound);
}

// Stops the tweens without resetting anything, so a half-crushed chocolate and its powder keep
// their size until the next press.
void LevelManagerr::CrushOff() {
    isCrush = false;
    SceneObject& c = need(crusher, "crusher");
    if (auto* blade = c.child(0).get<RotateHelper>()) blade->setEnabled(false);
    c.child(1).setActive(false);
    tweens().stop(c.child(3));
    tweens().stop(powder());
    stopSound(&SoundManager23::CrusherSound);
}

void LevelManagerr::AfterCrush() {
    stopSound(&SoundManager23::CrusherSound);
    show(CrusherButton, false, "CrusherButton");
    offerItem(cup(), true);
    // Called here as well, so that isCrush is cleared and the blade stops even if the button, now
    // hidden, sends no release.
    CrushOff();
    finishPhase(fullScreenEffect);
    crusher->child(3).setActive(false);
    // The stove's colliders are off after an earlier StoveTouch, so they are switched on for this
    // round's cup.
    setColliders(need(stove, "stove"), true);
    StartRoutine(&LevelManagerr::stoveWait);
}

eng::TimedRoutine LevelManagerr::stoveWait() {
    co_await eng::Wait(2.0f);
    // This frees the cup again even when it already sits on the stove; the drop relay gives no
    // second stove drop unless the cup is brought there again.
    if (sceneIs("Level2")) {
        offerItem(cup(), true);
        setColliders(need(stove, "stove"), true);
    }
    stopSound(&SoundManager23::CrusherSound);
}

// ---- the stove and the sauce jar

void LevelManagerr::StoveTouch(SceneObject& obj, SceneObject& collision) {
    // Both sides lose their colliders and the drag is stopped before the slide, so the item
    // settles on the stove without a second drop or a pull from the finger.
    setColliders(obj, false);
    setColliders(collision, false);
    if (auto* drag = obj.get<MakingDrag>()) drag->isStop = true;
    send(obj, {3.29f, -0.27f}, 0.5f);
    show(stoveButton, true, "stoveButton");
}

void LevelManagerr::stoveOn() {
    isStove = true;
    need(stove, "stove").child(0).setActive(true);
    playSound(&SoundManager23::FireSound);
}

void LevelManagerr::StoveOff() {
    isStove = false;
    need(stove, "stove").child(0).setActive(false);
    stopSound(&SoundManager23::FireSound);
}

void LevelManagerr::AfterStove() {
    if (sceneIs("Level2")) {
        stopSound(&SoundManager23::FireSound);
        show(stoveButton, false, "stoveButton");
        offerItem(cup(), true);
        StoveOff();
        finishPhase(fullScreenEffect);
        // The jar comes in for FryTouch, which sends it away again at the end of the round.
        send(need(Jar, "Jar"), {4.0f, -3.0f}, 0.5f);
        // The powder has melted, so it is hidden; the next CrushOn shows it again.
        powder().setActive(false);
    } else if (sceneIs("Level3")) {
        // The cone station's stove.
        stopSound(&SoundManager23::FireSound);
        SceneObject& station = need(Conework, "Conework");
        // The item on the stove here is child 3 of the cone station, not the crusher's cup; it is
        // freed for the next step.
        SceneObject& pan = station.child(3);
        offerItem(pan, true);
        setColliders(need(stove, "stove"), true);
        send(station.child(5), {3.43f, -1.0f}, 0.5f);
        show(stoveButton, false, "stoveButton");
        StoveOff();
        finishPhase(fullScreenEffect);
        stove->child(0).setActive(false);
        pan.child(4).setActive(false);
        pan.child(5).setActive(false);
    }
}

void LevelManagerr::FryTouch() {
    SceneObject& tool = need(eng::at(MixingTool, 10), "tool 10");
    tiltAndPour(tool, 3);
    // The pour fills layer 11 at the frying rate, so it takes about 180 calls instead of the 450
    // of an ingredient.
    if (work(11, &SoundManager23::LiquadSound, kFryRate) < kFull) return;
    setAlpha(cup().child(5), 0.0f);
    // Cup and powder are emptied for the next chocolate.
    powder().setLocalScale({0.0f, 0.0f, 0.0f});
    tool.child(3).setActive(false);
    lockItem(tool);
    tool.setLocalEulerAngles({0.0f, 0.0f, 0.0f});
    send(tool, {-1.0f, -0.62f}, 0.5f);
    emptyBar(*statusSlider);
    burst(explosion);
    send(need(Jar, "Jar"), {4.57f, -7.23f}, 0.5f);
    StartRoutine(&LevelManagerr::jarwait);
    // Four rounds in all: the first ends with the counter at 1 and offers chocolate 1, the fourth
    // ends with 4 and closes the station.
    ++counter;
    if (counter < 4) {
        offerItem(need(eng::at(choclates, counter), "chocolate"));
        return;
    }
    finishPhase(fullScreenEffect);
    // Back to zero, as later steps count with the same counter.
    counter = 0;
    show(ToolParent2, false, "ToolParent2");
    ConeMakingLevel();
}

// Layer 11 is cleared two seconds after the pour, when the jar's half-second slide out is over, so
// the jar is not seen emptying and starts the next round empty.
eng::TimedRoutine LevelManagerr::jarwait() {
    co_await eng::Wait(2.0f);
    setOpacity(11, 0.0f);
}

void LevelManagerr::ConeMakingLevel() {
    // ConeWork and Conework, which ConeWorking and AfterStove use, are two separate members that
    // differ only in one capital letter.
    show(ConeWork, true, "ConeWork");
    show(chef, false, "chef");
    show(oven, false, "oven");
}

// Registers this part's steps under the names by which relays ask for them; the waits are
// registered separately, as routines.
void LevelManagerr::describeFirstSteps(eng::Describe<LevelManagerr>& d) {
    d.method("flourPourFun", &LevelManagerr::flourPourFun)
        .method("waterPourFun", &LevelManagerr::waterPourFun)
        .method("SugarPourFun", &LevelManagerr::SugarPourFun)
        .method("PowderPourFun", &LevelManagerr::PowderPourFun)
        .method("milkPourFun", &LevelManagerr::milkPourFun)
        .method("saltPourFun", &LevelManagerr::saltPourFun)
        .method("mixing", &LevelManagerr::mixing)
        .method("FryTouch", &LevelManagerr::FryTouch)
        .method("EggFun", &LevelManagerr::EggFun)
        .method("chocTouch", &LevelManagerr::chocTouch)
        .method("StoveTouch", &LevelManagerr::StoveTouch)
        .method("StartChocolateWorking", &LevelManagerr::StartChocolateWorking)
        .method("ConeMakingLevel", &LevelManagerr::ConeMakingLevel)
        .routine("EggWait", &LevelManagerr::EggWait)
        .routine("stoveWait", &LevelManagerr::stoveWait)
        .routine("jarwait", &LevelManagerr::jarwait);
}

}  // namespace game
