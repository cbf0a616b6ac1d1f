// The dough, kneading, rolling and colouring, the stick, face, wrappers and customer, and the cake layers.
#include <string>

#include "engine/prefs.hpp"
#include "engine/services.hpp"
#include "levels/bakery/level_managerr.hpp"
#include "levels/bakery/steps.hpp"

namespace game {

using namespace bakery;

namespace {

// Fetches a tool by slot, with the slot number in the label given to need, so a report names the
// exact slot. The temporary string lives until the call returns.
SceneObject& tool(std::vector<eng::Ref<SceneObject>>& tools, int slot) {
    return need(eng::at(tools, slot), ("tool " + std::to_string(slot)).c_str());
}

SceneObject& layer(std::vector<eng::Ref<SceneObject>>& layers, int slot) {
    return need(eng::at(layers, slot), ("layer " + std::to_string(slot)).c_str());
}

// The dough's kneading pose runs while the bar fills. Asking the clip player to play on every
// call would restart the clip from its first key each physics step and freeze the pose there,
// so it is started only when it is not already running.
void keepClipRunning(SceneObject& o) {
    auto* clips = o.get<eng::ClipPlayer>();
    if (!clips) return;
    clips->setEnabled(true);
    if (!clips->isPlaying()) clips->play();
}

// Starts the clip without asking whether it is running, unlike keepClipRunning. That suits steps
// that run once per drop, such as TrayTouch and WraperTouch; an object with no clip player is
// passed over.
void playClip(SceneObject& o) {
    if (auto* clips = o.get<eng::ClipPlayer>()) {
        clips->setEnabled(true);
        clips->play();
    }
}

}  // namespace

// ---- tray and kneading hand

void LevelManagerr::TrayTouch(SceneObject* objArg, SceneObject* collisionArg) {
    SceneObject& obj = given(objArg, "bowl");
    SceneObject& collision = given(collisionArg, "tray");
    // With the tray's colliders off and the bowl held, the same drop cannot start a second
    // BowlWait while the clip plays.
    setColliders(collision, false);
    holdItem(obj);
    playClip(obj);
    StartRoutine(&LevelManagerr::BowlWait);
}

// Shared by BowlWait, after the bowl is emptied, and StartDough, which has no bowl to wait for. It
// swaps the tray's child 0 for child 1 but does not activate the tray itself, so the caller has to
// see to that.
void LevelManagerr::bringDoughIn() {
    SceneObject& tray = need(Tray, "Tray");
    tray.child(0).setActive(false);
    tray.child(1).setActive(true);
    bakery::send(tray, {0.0f, -1.76f}, 1.0f);
    SceneObject& hand = need(KneadHand, "KneadHand");
    hand.setActive(true);
    setPulse(hand, true);
    bakery::send(hand, {4.75f, -2.31f}, 1.0f);
}

// Waits three seconds for the bowl's clip, then sends the bowl out below while the tray and the
// hand slide in for kneading.
eng::TimedRoutine LevelManagerr::BowlWait() {
    co_await eng::Wait(3.0f);
    finishPhase(fullScreenEffect);
    bakery::send(need(bowl, "bowl"), {0.31f, -20.0f}, 1.0f);
    bringDoughIn();
    showTools({0, 1}, false);
}

void LevelManagerr::StartDough() {
    finishPhase(fullScreenEffect);
    // Shown first, because bringDoughIn switches only the tray's children and they stay unseen
    // under an inactive tray.
    show(Tray, true, "Tray");
    bringDoughIn();
    // In "Level5" this is reached from BowlPourFun7, with the coated cake still in the middle, so
    // the cake moves aside for the dough.
    if (sceneIs("Level5")) {
        bakery::send(need(mainCake, "mainCake"), {12.41f, -8.37f}, 1.0f);
        show(dough, true, "dough");
    }
}

// ---- kneading, rolling and cutting

float LevelManagerr::workDough() {
    // One call's share of kneading: particles, sound, bar and pose. It returns the bar's value so
    // that the caller decides when the work is done.
    SceneObject& d = need(dough, "dough");
    if (auto* p = d.child(0).get<eng::ParticleEmitter>()) p->play();
    keepSounding(&SoundManager23::CrusherSound);
    const float value = advance(0.002f);
    keepClipRunning(d);
    return value;
}

// Continuous step: from an empty bar, about 450 calls at 0.002 bring it to 0.9, and the rest then
// runs.
void LevelManagerr::kneading() {
    if (workDough() < 0.9f) return;
    stopSound(&SoundManager23::CrusherSound);
    need(dough, "dough").setLocalScale({0.51f, 0.51f, 0.51f});
    SceneObject& hand = need(KneadHand, "KneadHand");
    lockItem(hand);
    // Whatever tilt and tint the hand had when the bar filled, it leaves upright and in plain
    // colour.
    hand.setLocalEulerAngles({0.0f, 0.0f, 0.0f});
    spriteOf(hand).color = kOpaqueWhite;
    emptyBar(*statusSlider);
    finishPhase(fullScreenEffect);
    const bool level5 = sceneIs("Level5");
    // In these two scenes the hand leaves and tool 12 comes in for roller; elsewhere kneading
    // hands over no tool. "Level5" also has to activate the pin first.
    if (sceneIs("Level4") || level5) {
        SceneObject& pin = tool(MixingTool, 12);
        if (level5) pin.setActive(true);
        bakery::send(hand, {-4.51f, -15.0f});
        bakery::send(pin, {3.77f, -1.9f});
        offerItem(pin);
    }
    // The crusher sound was stopped above; soundWAit stops it again a second later, in case a late
    // contact started it anew.
    StartRoutine(&LevelManagerr::soundWAit);
}

// Hands the picture over from the dough to flatDough. InsideMask draws the flat sprite only where
// a mask covers it, so it appears bit by bit. The dough loses its sprite but stays active, because
// ApplyStick later shows its child 2 and makes it draggable.
void LevelManagerr::showFlatDough() {
    SceneObject& flat = need(flatDough, "flatDough");
    flat.child(0).setActive(true);
    flat.child(2).setActive(true);
    spriteOf(flat).maskMode = eng::MaskMode::InsideMask;
    spriteOf(need(dough, "dough")).setEnabled(false);
}

void LevelManagerr::roller() {
    SceneObject& d = need(dough, "dough");
    // The flat dough fades in over the ball as the bar fills.
    if (auto* p = d.child(0).get<eng::ParticleEmitter>()) p->play();
    keepSounding(&SoundManager23::CrusherSound);
    const float value = advance(0.002f);
    // The two alphas add up to one: at a bar value of 0.3 the ball is at 0.7 and the rolled dough,
    // child 1, at 0.3.
    setAlpha(d, 1.0f - value);
    setAlpha(d.child(1), value);
    keepClipRunning(d);
    if (value < 0.9f) return;

    // Here soundWAit is what ends the crusher sound, so it rings on for a second after the roll.
    StartRoutine(&LevelManagerr::soundWAit);
    d.setLocalScale({0.51f, 0.51f, 0.51f});
    // The fade stops at about 0.9, so the rolled dough is set fully opaque by hand.
    spriteOf(d.child(1)).color = kOpaqueWhite;
    SceneObject& pin = tool(MixingTool, 12);
    lockItem(pin);
    pin.setLocalEulerAngles({0.0f, 0.0f, 0.0f});
    spriteOf(pin).color = kOpaqueWhite;
    emptyBar(*statusSlider);
    finishPhase(fullScreenEffect);

    const bool level4 = sceneIs("Level4");
    // In other scenes the roll ends here, with the pin locked and no next tool.
    if (!level4 && !sceneIs("Level5")) return;
    bakery::send(pin, {3.77f, -19.0f});
    // "Level4" tells its first pass from its third only now, when the roll is done.
    const bool brushNext = !level4 || eng::prefs().GetInt("isThird", 0) == 1;
    // Slot 15 is the brush that DoughColor2 puts away, slot 13 the cutter that knifeCollider2
    // sends off. "Level5" takes 15, and so does "Level4" with isThird at 1; "Level4" without that
    // flag takes 13.
    SceneObject& next = tool(MixingTool, brushNext ? 15 : 13);
    if (!level4) next.setActive(true);
    offerItem(next);
    bakery::send(next, {3.83f, -1.83f});
    // The flat dough is needed for the brush alone; on the cutter's path the dough stays in view
    // until knifeCollider2 hides it.
    if (brushNext) showFlatDough();
}

void LevelManagerr::knifeCollider2(SceneObject* objArg, SceneObject* collisionArg) {
    // Continuous step of the cutter, on the path that roller opens with tool 13. Nothing past the
    // bar test runs until the bar reaches 0.9.
    SceneObject& obj = given(objArg, "cutter");
    SceneObject& collision = given(collisionArg, "cut target");
    keepSounding(&SoundManager23::Rubsound);
    if (advance(0.002f) < 0.9f) return;
    stopSound(&SoundManager23::Rubsound);
    lockItem(obj);
    emptyBar(*statusSlider);
    // The cut ends with the burst alone: a completion sound still playing is cut off.
    play(fullScreenEffect);
    stopSound(&SoundManager23::CompletionSound);
    // Sprite and colliders go but the object stays active, so that its child 0 can show the cut
    // shape.
    spriteOf(collision).setEnabled(false);
    setColliders(collision, false);
    collision.child(0).setActive(true);
    bakery::send(tool(MixingTool, 13), {3.83f, -18.0f});
    show(dough, false, "dough");
    SceneObject& plate = need(pinPlate, "pinPlate");
    // The plate is placed at once rather than slid in, so it stands where the cut dough was as
    // soon as the dough is hidden.
    plate.setLocalPosition({-0.61f, -1.76f, 0.0f});
    plate.setActive(true);
    // This brush is the one DoughColor works with; after 45 spots it is put away again.
    SceneObject& brush = tool(MixingTool, 14);
    brush.setActive(true);
    bakery::send(brush, {4.18f, -1.75f});
    offerItem(brush);
}

eng::TimedRoutine LevelManagerr::soundWAit() {
    co_await eng::Wait(1.0f);
    stopSound(&SoundManager23::CrusherSound);
}

// ---- colouring

bool LevelManagerr::colourSpot(SceneObject* spot, int count, int slot) {
    // Shared by the four colouring steps: it returns true on the call that completes the count,
    // after sending the brush of the given slot off the screen. Callers do their follow-up only
    // then.
    keepSounding(&SoundManager23::Rubsound);  // never stopped by a colouring
    if (!countSpot(given(spot, "spot"), counter, count)) return false;
    finishPhase(fullScreenEffect);
    SceneObject& brush = tool(MixingTool, slot);
    holdItem(brush);
    bakery::send(brush, {4.18f, -17.0f});
    return true;
}

// Colouring after the cut: 45 spots with brush 14, then the tray and plate leave and ColorWait
// reloads the scene for the next pass.
void LevelManagerr::DoughColor(SceneObject*, SceneObject* collision) {
    if (!colourSpot(collision, 45, 14)) return;
    bakery::send(need(Tray, "Tray"), {0.0f, -17.0f});
    bakery::send(need(pinPlate, "pinPlate"), {7.77f, -5.48f});
    StartRoutine(&LevelManagerr::ColorWait);
}

// First of two coats on the flat dough: 32 spots with brush 15. When it is done, brush 14 comes in
// for the next colouring.
void LevelManagerr::DoughColor2(SceneObject*, SceneObject* collision) {
    if (!colourSpot(collision, 32, 15)) return;
    // The second brush is made draggable without its idle pulse.
    SceneObject& brush = tool(MixingTool, 14);
    brush.setActive(true);
    setColliders(brush, true);
    // StoveTouch sets isStop to end a drag; clearing it lets the finger move the brush.
    if (auto* drag = brush.get<MakingDrag>()) drag->isStop = false;
    bakery::send(brush, {3.26f, -1.57f});
    SceneObject& flat = need(flatDough, "flatDough");
    // Child 1 takes over from the flat dough's own sprite, which is disabled as a component so the
    // child stays visible.
    flat.child(1).setActive(true);
    spriteOf(flat).setEnabled(false);
}

// DoughColor3 and DoughColor4 differ only in the number of spots, 20 against 44; both use brush 14
// and then bring the stick.
void LevelManagerr::DoughColor3(SceneObject*, SceneObject* collision) {
    if (!colourSpot(collision, 20, 14)) return;
    offerStick();
}

void LevelManagerr::DoughColor4(SceneObject*, SceneObject* collision) {
    if (!colourSpot(collision, 44, 14)) return;
    offerStick();
}

void LevelManagerr::offerStick() {
    SceneObject& stick = tool(MixingTool, 16);
    stick.setActive(true);
    offerItem(stick, true);
    bakery::send(stick, {3.56f, -1.46f});
}

// The flag is written before the load: in the reloaded "Level4", nextAfterWater and mixing read
// isSecond to tell this pass from the first.
eng::TimedRoutine LevelManagerr::ColorWait() {
    co_await eng::Wait(3.0f);
    eng::prefs().SetInt("isSecond", 1);
    eng::loadScene("Level4");
}

// ---- stick, face, wrappers and the customer

void LevelManagerr::ApplyStick(SceneObject* objArg, SceneObject*) {
    SceneObject& obj = given(objArg, "stick");
    // The dragged stick disappears and the dough shows its own, child 2, so dough and stick then
    // move as one item.
    obj.setActive(false);
    SceneObject& d = need(dough, "dough");
    d.child(2).setActive(true);
    offerItem(d, true);
    SceneObject& cake = need(mainCake2, "mainCake2");
    cake.setActive(true);
    bakery::send(cake, {-3.55f, -0.74f});
    SceneObject& tray = need(Tray, "Tray");
    // The tray stops taking contacts, since the dough is now to be dragged from it to the cake.
    setColliders(tray, false);
    // A scene whose tray has no rigid body still gets its stick in.
    if (auto* body = tray.get<eng::Body>()) eng::destroy(*body);
    // Opens ApplyFace, which ignores drops until the stick is in.
    isLast = true;
}

void LevelManagerr::ApplyFace(SceneObject* objArg, SceneObject*) {
    // The dough can touch the cake before it has its stick; such a drop must leave everything as
    // it is.
    if (!isLast) return;
    SceneObject& obj = given(objArg, "dough on its stick");
    obj.setActive(false);
    SceneObject& cake = need(mainCake2, "mainCake2");
    cake.child(5).setActive(true);
    // "Level5" still has the wrappers to do, so it leaves through WraperWait2; elsewhere the cake
    // moves to the middle, grows by a quarter and goes straight to decoration.
    if (sceneIs("Level5")) {
        StartRoutine(&LevelManagerr::WraperWait2);
        return;
    }
    bakery::send(cake, {0.21f, -0.5f});
    scaleTo(cake, {1.25f, 1.25f, 1.25f}, 1.0f);
    startDeco();
    show(bg3, true, "bg3");
    show(Tray, false, "Tray");
}

// Brings in the wrapper at the shared counter, which must be zero for the first and stay below 7.
// WraperWait raises it between wrappers.
void LevelManagerr::offerWrapper() {
    SceneObject& wrapper = need(eng::at(Wrapers, counter), "wrapper");
    wrapper.setActive(true);
    bakery::send(wrapper, {-1.9f, -1.8f});
    setPulse(wrapper, true);
}

// Leaves the finished face in view for two seconds, then clears the tray and cake away for the
// plate and the first wrapper.
eng::TimedRoutine LevelManagerr::WraperWait2() {
    finishPhase(fullScreenEffect);
    co_await eng::Wait(2.0f);
    show(Tray, false, "Tray");
    bakery::send(need(mainCake2, "mainCake2"), {0.21f, -15.0f});
    SceneObject& plate = need(pinPlate, "pinPlate");
    plate.setActive(true);
    bakery::send(plate, {3.73f, -2.0f});
    offerWrapper();
}

// The wrapper is held while its clip plays; WraperWait then fills the plate and brings the next
// one.
void LevelManagerr::WraperTouch(SceneObject* objArg, SceneObject*) {
    SceneObject& obj = given(objArg, "wrapper");
    holdItem(obj);
    playClip(obj);
    StartRoutine(&LevelManagerr::WraperWait);
}

eng::TimedRoutine LevelManagerr::WraperWait() {
    co_await eng::Wait(2.0f);
    SceneObject& plate = need(pinPlate, "pinPlate");
    // The same index serves the wrapper and its place on the plate: wrapper 0 shows child 0 two
    // seconds after the drop, and wrapper 1 comes two seconds later. After wrapper 6 the counter
    // reaches 7 and the plate is complete.
    plate.child(counter).setActive(true);
    co_await eng::Wait(2.0f);
    if (++counter < 7) {
        offerWrapper();
        co_return;
    }
    // Reset because ApplyPine uses the same counter as its index when these pieces are put on the
    // cake.
    counter = 0;
    finishPhase(fullScreenEffect);
    for (SceneObject* piece : plate.children()) offerItem(*piece);
    bakery::send(need(mainCake2, "mainCake2"), {-1.89f, -1.18f});
    // Only its pieces take drops from now on.
    if (auto* c = plate.get<eng::ColliderBox>()) c->setEnabled(false);
}

// Ends the level: the box vanishes into the customer, whose child 0 gives way to child 1, and
// CompletionWait shows the LevelUp screen three seconds later.
void LevelManagerr::CustomerTouch(SceneObject* objArg, SceneObject* collisionArg) {
    SceneObject& obj = given(objArg, "box");
    SceneObject& collision = given(collisionArg, "customer");
    show(ribbonGrid, false, "ribbonGrid");
    obj.setActive(false);
    collision.child(0).setActive(false);
    collision.child(1).setActive(true);
    finishPhase(fullScreenEffect);
    StartRoutine(&LevelManagerr::CompletionWait);
}

eng::TimedRoutine LevelManagerr::CompletionWait() {
    co_await eng::Wait(3.0f);
    show(LevelUp, true, "LevelUp");
}

// ---- cake layers and coating of "Level5"

void LevelManagerr::ApplyCake(SceneObject* objArg, SceneObject*) {
    SceneObject& obj = given(objArg, "cake layer");
    // The layer is held before it slides to its place. The next one, child 6 of the cake, is
    // offered only now, which keeps the layers in order.
    holdItem(obj);
    bakery::send(obj, {0.0f, 0.58f});
    offerItem(need(mainCake, "mainCake").child(6), true);
}

// The second layer settles 0.54 above the first, at 1.12 against 0.58, and then closes this pass
// through cakeWait.
void LevelManagerr::ApplyCake2(SceneObject* objArg, SceneObject*) {
    SceneObject& obj = given(objArg, "cake layer");
    holdItem(obj);
    bakery::send(obj, {0.0f, 1.12f});
    StartRoutine(&LevelManagerr::cakeWait);
}

eng::TimedRoutine LevelManagerr::cakeWait() {
    co_await eng::Wait(3.0f);
    finishPhase(fullScreenEffect);
    bakery::send(need(mainCake, "mainCake"), {4.41f, -9.53f});
    co_await eng::Wait(1.0f);
    // Must be saved before the load: "Level5" starts again, and nextAfterWater, milkPourFun and
    // mixing read this flag to take the second pass.
    eng::prefs().SetInt("Level5A", 1);
    eng::loadScene("Level5");
}

void LevelManagerr::BowlPourFun6() {
    keepSounding(&SoundManager23::LiquadSound);
    SceneObject& pourer = tool(MixingTool, 8);
    pourer.setLocalEulerAngles({0.0f, 0.0f, -45.0f});
    pourer.child(11).setActive(true);
    if (auto* p = need(bowl, "bowl").child(11).get<eng::ParticleEmitter>()) p->play();
    // The returned value is ignored. From zero, the bar passes 0.9 after about 225 calls, while
    // the coat's alpha at 0.002 a call needs about 450.
    advance(0.004f);
    // The coat ends on its own alpha, which gains half the bar's rate.
    SceneObject& coat = layer(BowlLayers, 12);
    setOpacity(12, spriteOf(coat).color.a + 0.002f);
    if (spriteOf(coat).color.a < 0.9f || !sceneIs("Level5")) return;

    pourer.child(11).setActive(false);
    lockItem(pourer);
    pourer.setLocalEulerAngles({0.0f, 0.0f, 0.0f});
    // The fade ends near 0.9, so the coat is made fully opaque before BowlPourFun7 begins to fade
    // it out.
    spriteOf(coat).color = kOpaqueWhite;
    bakery::send(pourer, {-3.94f, -15.0f});
    emptyBar(*statusSlider);
    finishPhase(fullScreenEffect);
    scaleTo(pourer, {0.0f, 0.0f, 0.0f}, 1.0f);
    // The rub tool drives the next step, BowlPourFun7, and is shown and freed only once the coat
    // is complete.
    SceneObject& rub = need(RubTool, "RubTool");
    rub.setActive(true);
    offerItem(rub, true);
    bakery::send(rub, {-2.5f, -1.84f});
    need(mainCake, "mainCake").child(9).setActive(false);
    show(ToolParent1, false, "ToolParent1");
}

void LevelManagerr::BowlPourFun7() {
    keepSounding(&SoundManager23::Rubsound);  // left sounding at the end
    const float value = advance(0.004f);
    // Cross-fade from the poured coat, layer 12, to the smoothed one, layer 13: at a bar value of
    // 0.25 they stand at 0.75 and 0.25. The end is read from layer 13, after about 225 calls.
    setOpacity(12, 1.0f - value);
    setOpacity(13, value);
    SceneObject& rubbed = layer(BowlLayers, 13);
    if (spriteOf(rubbed).color.a < 0.9f || !sceneIs("Level5")) return;

    SceneObject& rub = need(RubTool, "RubTool");
    lockItem(rub);
    rub.setLocalEulerAngles({0.0f, 0.0f, 0.0f});
    spriteOf(rubbed).color = kOpaqueWhite;
    bakery::send(rub, {-3.94f, -15.0f});
    // Layer 12 would still show at about a tenth of its strength, so it is switched off
    // altogether.
    layer(BowlLayers, 12).setActive(false);
    emptyBar(*statusSlider);
    finishPhase(fullScreenEffect);
    StartDough();  // finishes a phase of its own
}

// Makes the steps and routines known by name. DropRelay looks a step up by its string, so a string
// must keep its spelling, odd or not, as long as a scene uses it.
void LevelManagerr::describeDoughAndWrap(eng::Describe<LevelManagerr>& d) {
    d.method("TrayTouch", &LevelManagerr::TrayTouch)
        .method("StartDough", &LevelManagerr::StartDough)
        .method("kneading", &LevelManagerr::kneading)
        .method("roller", &LevelManagerr::roller)
        .method("knifeCollider2", &LevelManagerr::knifeCollider2)
        .method("DoughColor", &LevelManagerr::DoughColor)
        .method("DoughColor2", &LevelManagerr::DoughColor2)
        .method("DoughColor3", &LevelManagerr::DoughColor3)
        .method("DoughColor4", &LevelManagerr::DoughColor4)
        .method("ApplyStick", &LevelManagerr::ApplyStick)
        .method("ApplyFace", &LevelManagerr::ApplyFace)
        .method("WraperTouch", &LevelManagerr::WraperTouch)
        .method("CustomerTouch", &LevelManagerr::CustomerTouch)
        .method("ApplyCake", &LevelManagerr::ApplyCake)
        .method("ApplyCake2", &LevelManagerr::ApplyCake2)
        .method("BowlPourFun6", &LevelManagerr::BowlPourFun6)
        .method("BowlPourFun7", &LevelManagerr::BowlPourFun7)
        .routine("BowlWait", &LevelManagerr::BowlWait)
        .routine("soundWAit", &LevelManagerr::soundWAit)
        .routine("ColorWait", &LevelManagerr::ColorWait)
        .routine("WraperWait2", &LevelManagerr::WraperWait2)
        .routine("WraperWait", &LevelManagerr::WraperWait)
        .routine("CompletionWait", &LevelManagerr::CompletionWait)
        .routine("cakeWait", &LevelManagerr::cakeWait);
}

}  // namespace game
