/*
 * Runs one cake level as a chain of timed steps, from dropping ingredients into a bowl through
 * whisking, baking, a stove sauce and decoration to eating the cake. Most drops pass through
 * dropStep, which marks the item used, locks the others through ToolOn and starts the animation
 * routine that belongs to it. Objects are found by fixed index in the tools list, so the slot
 * numbers tie the steps together. The flag isStove and the two counters are shared by several
 * stages and must be back at zero before the next one counts. The pan choice has to come before
 * baking and decoration, and the fruit choice before the sauce, because later steps read
 * shapeNumber, FruitNumber and CurrentCake.
 */
#include "levels/cake_making/mixing_manager.hpp"

#include <string>

#include "core/motion.hpp"
#include "core/sound_manager23.hpp"
#include "engine/services.hpp"
#include "engine/engine.hpp"
#include "engine/error.hpp"
#include "engine/input.hpp"
#include "engine/physics.hpp"
#include "engine/prefs.hpp"
#include "engine/tween.hpp"
#include "engine/ui.hpp"
#include "frontend/ad_broker_controller.hpp"
#include "levels/cake_making/making_drag.hpp"

namespace game {

namespace {

using eng::SceneObject;
using Sound = eng::Ref<eng::SoundSource> SoundManager23::*;

// Turns an empty reference into a ScriptError that names what was wanted, so the code after it can
// work with a plain reference. The overload below does the same for raw pointers, such as a
// contact's item or a parent.
SceneObject& need(const eng::Ref<SceneObject>& ref, const char* what) {
    if (!ref) throw eng::ScriptError(std::string("no ") + what);
    return *ref;
}

SceneObject& need(SceneObject* o, const char* what) {
    if (!o) throw eng::ScriptError(std::string("no ") + what);
    return *o;
}

// In this level the last child of a tool is its hint, which HandOn shows and ToolOn hides. An
// object without children gives null, which show accepts.
SceneObject* lastChild(const SceneObject& o) { return o.childCount() > 0 ? &o.child(o.childCount() - 1) : nullptr; }

// Null is accepted, so optional scene objects and the result of lastChild can be passed without a
// test.
void show(SceneObject* o, bool on) {
    if (o) o->setActive(on);
}

void showAll(const std::vector<eng::Ref<SceneObject>>& list, bool on) {
    for (const auto& o : list) show(o.get(), on);
}

void hideChildren(SceneObject& o) {
    for (SceneObject* ch : o.children()) ch->setActive(false);
}

// An object without a box collider has nothing to switch: it simply takes no drops.
void setBox(SceneObject& o, bool on) {
    if (auto* box = o.get<eng::ColliderBox>()) box->setEnabled(on);
}

// The bank's sources play only where the scene has a bank.
eng::SoundSource* bankSound(Sound which) {
    SoundManager23* bank = SoundManager23::Instance.get();
    return bank ? (bank->*which).get() : nullptr;
}

void play(Sound which) {
    if (eng::SoundSource* s = bankSound(which)) s->play();
}

void stop(Sound which) {
    if (eng::SoundSource* s = bankSound(which)) s->stop();
}

eng::Tweener& tweens() { return eng::Engine::current().tweener(); }

// With local set, the target is in the parent's space, otherwise in world space. The same numbers
// therefore mean different places in calls that differ only in this flag.
void moveLinear(SceneObject& o, glm::vec3 to, float time, bool local, eng::Ease ease = eng::Ease::linear) {
    tweens().moveTo(o, {.position = to, .time = time, .easeType = ease, .isLocal = local});
}

}  // namespace

// Steps are cut into several parts so that a missing object in one of them does not keep the
// others from running. The text names the step the part belongs to.
template <class F>
void MixingManager::part(const char* what, F&& fn) {
    engine().guard(this, what, fn);
}

// ---- Creation, start and the frame ------------------------------------------------------

void MixingManager::OnCreated() {
    instance = this;
    if (AdBrokerController* ads = AdBrokerController::Instance.get()) ads->ShowInterstitialAd();
}

void MixingManager::OnStart() { startMixing(); }

void MixingManager::startMixing() {
    // One stored number picks both the picture on slot 28 and the child shown in each decoration
    // panel. Without a stored value it is 0.
    int n = eng::prefs().GetInt("LevelNumber", 0);
    part("startMixing", [&] {
        // With 5 clothes the valid designs are 0 to 4, so a stored 5 or -1 is logged and shown as
        // 0. Only this copy is corrected; the panels below test the stored number against their
        // own child counts.
        int design = n;
        if (design < 0 || design >= static_cast<int>(clothes.size())) {
            eng::log("MixingManager: no design " + std::to_string(n) + ", design 0 shown");
            design = 0;
        }
        auto* image = slot(28).get<eng::UiImage>();
        if (!image) throw eng::ScriptError("slot 28 has no UiImage");
        image->sprite = eng::at(clothes, design);
    });
    part("startMixing", [&] {
        // Slot 0 is the first ingredient, so it gets its collider and hint here. The following
        // slots are offered by the animation of the step before them.
        SceneObject& flour = slot(0);
        setBox(flour, true);
        show(lastChild(flour), true);
    });
    part("startMixing", [&] {
        show(Bowl.get(), true);
        showAll(others, true);
    });
    // Each panel has its own part, so an empty entry or a panel without children leaves the other
    // panels set up. Hiding the children first leaves one design showing.
    for (const auto& panel : decGrids) {
        part("startMixing", [&] {
            SceneObject& grid = need(panel, "decoration panel");
            hideChildren(grid);
            if (n >= 0 && n < grid.childCount()) {
                grid.child(n).setActive(true);
            } else {
                eng::log("MixingManager: panel \"" + grid.name + "\" has no design " + std::to_string(n) +
                         ", design 0 shown");
                grid.child(0).setActive(true);
            }
        });
    }
}

void MixingManager::OnFrame() {
    // A press counts as a bite only once DecoWait has set isEating.
    if (engine().input().pointerWentDown()) {
        decoFollow();
        if (isEating) Eat();
    }
    decoFollow();
    // The holder that plays the ingredient clips is put back at the world origin each frame, so a
    // position given to it elsewhere lasts only until the next call here.
    if (SceneObject* holder = workingParent.get()) holder->setPosition({0.0f, 0.0f, 0.0f});
}

// While decorating, point2 keeps the pointer's world position, and a held design is moved there at
// depth 0. Once DecoUp clears isPick the design stays where it is or falls.
void MixingManager::decoFollow() {
    if (!isDeco) return;
    point2 = engine().input().pointerWorld();
    if (isPick)
        if (SceneObject* deco = currentDeco.get()) deco->setPosition({point2.x, point2.y, 0.0f});
}

void MixingManager::LoadScene(std::string name) { eng::loadScene(name); }

// ---- Slots, shadows and hints -----------------------------------------------------------

SceneObject& MixingManager::slot(int index) const {
    // The index goes into the error text, because many steps use several slots and the message
    // would not tell them apart otherwise.
    return need(eng::at(tools, index), ("tools slot " + std::to_string(index)).c_str());
}

// The order of tools2 is the order in which hints are given. The tag "Player" means used; dropStep
// and Next1 set it. Null means that no unused item is left.
SceneObject* MixingManager::firstUnused() const {
    for (const auto& item : tools2)
        if (item && item->tag != "Player") return item.get();
    return nullptr;
}

// The item's name is its index in Shadows: an item named "9" shows entry 9, the one selectFruit
// dresses with the chosen fruit. A null item, a name that is no number, an index out of range or
// an empty entry is logged and leaves all shadows hidden.
void MixingManager::ShadowOn(SceneObject* item) {
    showAll(Shadows, false);
    const std::optional<int> n = item ? eng::tryParseInt(item->name) : std::nullopt;
    if (!n || *n < 0 || *n >= static_cast<int>(Shadows.size()) || !Shadows[static_cast<std::size_t>(*n)]) {
        eng::log("MixingManager: no shadow for \"" + (item ? item->name : std::string()) + "\"");
        return;
    }
    Shadows[static_cast<std::size_t>(*n)]->setActive(true);
}

void MixingManager::ShadowOff(SceneObject*) { showAll(Shadows, false); }

void MixingManager::HandOn() {
    if (SceneObject* next = firstUnused()) show(lastChild(*next), true);
}

// Throws when the holder, its player or the clip is missing. A routine that calls this outside a
// part runs no further after that, so its later steps, such as offering the next slot, do not
// happen.
void MixingManager::playClip(const std::string& clipName) {
    auto* player = need(workingParent, "workingParent").get<eng::ClipPlayer>();
    if (!player) throw eng::ScriptError("workingParent has no ClipPlayer");
    const eng::MotionClip* clip = player->findClip(clipName);
    if (!clip) throw eng::ScriptError("workingParent has no clip \"" + clipName + "\"");
    player->clip = clip;
    player->setEnabled(true);
    player->play();
}

// ---- The lock routine and the drop steps ----------------------------------------------------

eng::TimedRoutine MixingManager::ToolOn(float time) {
    // Counts the drop at once, takes colliders and hints from the whole tools2 list for the given
    // time, then gives them back to the unused items and shows the next hint. The counter decides
    // afterwards whether the stage is complete.
    counter2 += 1;
    for (const auto& item : tools2) {
        if (!item) continue;
        setBox(*item, false);
        show(lastChild(*item), false);
    }
    co_await eng::Wait(time);
    // The item just dropped already carries the tag "Player", so it stays without a collider while
    // the unused ones get theirs back.
    for (const auto& item : tools2)
        if (item && item->tag != "Player") setBox(*item, true);
    HandOn();
    // The bowl takes six drops: floor, salt, milk, oil, egg and cheeze. The sixth raises counter2
    // to 6, and when its lock ends slot 6 appears for whisking and the bowl gets its collider. The
    // reset lets the stove stage count from zero.
    if (!isStove && counter2 > 5) {
        counter2 = 0;
        SceneObject& whisk = slot(6);
        whisk.setActive(true);
        setBox(whisk, true);
        show(lastChild(whisk), true);
        setBox(need(Bowl, "Bowl"), true);
        if (whisk.childCount() > 0) whisk.child(0).tag = "Finish";
    }
    // The stove takes three drops: sugar, glass and fruit. The third makes counter2 3, which
    // brings out slot 16 for stirring and switches on the collider of slot 21. After the reset the
    // topping drop counts as 1 and offers nothing here.
    if (isStove && counter2 > 2) {
        counter2 = 0;
        SceneObject& spoon = slot(16);
        spoon.setActive(true);
        setBox(spoon, true);
        setBox(slot(21), true);
        if (spoon.childCount() > 2) spoon.child(2).setActive(true);
    }
}

// The drop does not clear the item's isDone: a drop taken while the item slides home is
// locked but still slides back to where it was picked up, as the level was designed.
void MixingManager::dropStep(SceneObject* item, SceneObject* target, float lockTime, Routine animation) {
    // Both arguments are checked before anything changes, so a null item or target leaves no
    // half-finished step.
    SceneObject& it = need(item, "drag item");
    SceneObject& to = need(target, "drop target");
    // The tag has to be set before the lock ends: ToolOn and firstUnused recognise a used item by
    // it, and without it the item would get its collider and hint again.
    it.tag = "Player";
    StartRoutine(&MixingManager::ToolOn, lockTime);
    // The used item's hint is put 5000 units down, so it stays out of view even if it is switched
    // on again.
    if (SceneObject* hint = lastChild(it)) hint->setPosition({0.0f, -5000.0f, 0.0f});
    to.setActive(false);
    setBox(it, false);
    if (auto* drag = it.get<MakingDrag>()) drag->isStop = true;
    // The target's local coordinates taken as a world point: the scene places each target's
    // holder at the origin.
    moveLinear(it, to.localPosition(), 0.3f, false);
    StartRoutine(animation);
}

// The lock time equals the wait inside the matching animation and has to be changed together with
// it. Here both are 10 s; as the animation first waits 0.5 s, the lock ends at 10 s and slot 1 is
// offered at about 10.5 s.
void MixingManager::FloorTouch(SceneObject* item, SceneObject* target) {
    dropStep(item, target, 10.0f, &MixingManager::AnimWait);
}
void MixingManager::SaltTouch(SceneObject* item, SceneObject* target) {
    dropStep(item, target, 7.0f, &MixingManager::AnimWait2);
}
void MixingManager::milkTouch(SceneObject* item, SceneObject* target) {
    dropStep(item, target, 7.0f, &MixingManager::AnimWait3);
}
void MixingManager::oilTouch(SceneObject* item, SceneObject* target) {
    dropStep(item, target, 6.0f, &MixingManager::AnimWait4);
}
void MixingManager::eggTouch(SceneObject* item, SceneObject* target) {
    dropStep(item, target, 7.0f, &MixingManager::AnimWait5);
}
// The sixth bowl ingredient. What follows it comes from the count in ToolOn, so AnimWait6 offers
// no slot.
void MixingManager::cheezeTouch(SceneObject* item, SceneObject* target) {
    dropStep(item, target, 7.0f, &MixingManager::AnimWait6);
}

// ---- The ingredients' animations ------------------------------------------------------------

namespace {

// The next ingredient's slot comes back (its collider on, its first child marked).
void offerNext(SceneObject& next) {
    setBox(next, true);
    if (next.childCount() > 0) next.child(0).tag = "Finish";
}

}  // namespace

// The settings are taken by value because the callers pass a temporary: the coroutine keeps its
// own copy and still reads it after the waits.
eng::TimedRoutine MixingManager::stepAnimation(StepAnimation a) {
    // The drop's slide takes 0.3 s, so after half a second the item is in place before the clip
    // starts.
    co_await eng::Wait(0.5f);
    if (a.sound) play(a.sound);
    playClip(a.clip);
    co_await eng::Wait(a.wait);
    // The sound is cut here only for steps that set stopAfter: milk, oil and glass.
    if (a.sound && a.stopAfter) stop(a.sound);
    if (a.hideFlour) show(slot(0).parent(), false);
    // A negative number means that no slot follows from this step.
    if (a.next >= 0) offerNext(slot(a.next));
}

// This and the similar wrappers are not coroutines themselves; they hand back the routine of
// stepAnimation. Their next values form the chain of ingredients: this step offers slot 1, and the
// ones after it offer 2, 3, 4 and 5.
eng::TimedRoutine MixingManager::AnimWait() {
    return stepAnimation({.clip = "spoonAnim", .wait = 10.0f, .next = 1, .hideFlour = true});
}
eng::TimedRoutine MixingManager::AnimWait2() {
    return stepAnimation({.sound = &SoundManager23::PourSound, .clip = "saltAnim", .wait = 7.0f, .next = 2});
}
eng::TimedRoutine MixingManager::AnimWait3() {
    return stepAnimation(
        {.sound = &SoundManager23::LiquadSound, .clip = "milkAnim", .wait = 7.0f, .stopAfter = true, .next = 3});
}
eng::TimedRoutine MixingManager::AnimWait4() {
    return stepAnimation(
        {.sound = &SoundManager23::Dropsound, .clip = "OilAnimation", .wait = 6.0f, .stopAfter = true, .next = 4});
}
eng::TimedRoutine MixingManager::AnimWait5() {
    return stepAnimation({.sound = &SoundManager23::EggSound, .clip = "EggAnim", .wait = 7.0f, .next = 5});
}

// Has a body of its own because the knife sounds twice, at the drop and again 1.5 s later, one
// second after the clip has begun.
eng::TimedRoutine MixingManager::AnimWait6() {
    play(&SoundManager23::knife);
    co_await eng::Wait(0.5f);
    playClip("cheezeAnim");
    co_await eng::Wait(1.0f);
    play(&SoundManager23::knife);
    co_await eng::Wait(7.0f);
}

// ---- Whisking and the pan choice -------------------------------------------------------------

void MixingManager::Mixing(SceneObject*, SceneObject*) { stirTick(false); }

// One call is one tick of stirring, for the bowl and the stove alike. Stages change when the count
// is exactly 50, 200, 300, 400, 500 and 700, so each change happens once per pass. The ticks
// between them only keep the sound going.
void MixingManager::stirTick(bool stove) {
    if (eng::SoundSource* s = bankSound(&SoundManager23::MixingSound); s && !s->isPlaying()) s->play();
    counter += 1;
    const char* step = stove ? "Mixing2" : "Mixing";
    // MixingLayers is looked up at each stage, so the same code shows the batter first and the
    // sauce later, after AnimWait12 has pointed it at the chosen fruit's layers. All children are
    // hidden first, so stage 1 at tick 200 replaces stage 0.
    auto stage = [&](int k) {
        part(step, [&] {
            SceneObject& layers = need(MixingLayers, "MixingLayers");
            hideChildren(layers);
            layers.child(k).setActive(true);
        });
    };
    switch (counter) {
        case 50:
            // The fruit that AnimWait12 put on the stove gives way to the first sauce stage.
            if (stove) part(step, [&] { slot(30).child(FruitNumber).setActive(false); });
            part(step, [&] {
                SceneObject& bowl = need(Bowl, "Bowl");
                for (int i = 0; i < 4; ++i) bowl.child(i).setActive(false);
            });
            stage(0);
            break;
        case 200: stage(1); break;
        case 300: stage(2); break;
        case 400: stage(3); break;
        case 500: stage(4); break;
        case 700:
            stage(5);
            // Cleared so that stirring on the stove starts from zero and passes through the same
            // thresholds.
            counter = 0;
            part(step, [&] { slot(6).setActive(false); });
            // The end of the stove pass leads to the topping, the end of the bowl pass to the pan
            // choice.
            if (stove) stoveDone();
            else StartRoutine(&MixingManager::PanShapePopUp);
            break;
        default: break;
    }
}

// Shows the big tick for 2 s, then slides the pan panel to the centre of its parent. The bowl is
// hidden after the tick, so the finished batter stays in view until the panel comes.
eng::TimedRoutine MixingManager::PanShapePopUp() {
    show(&slot(31), false);
    SceneObject& tick = need(BigTick, "BigTick");
    tick.setActive(true);
    tweens().punchScale(tick, {.amount = glm::vec3(1.0f), .time = 0.5f});
    co_await eng::Wait(2.0f);
    tick.setActive(false);
    SceneObject& panel = need(PanSelection, "PanSelection");
    panel.setActive(true);
    moveLinear(panel, {0.0f, 0.0f, 0.0f}, 1.0f, true, eng::Ease::easeInBounce);
    show(Bowl.get(), false);
    showAll(others, false);
}

// Jumps from the ingredients straight to the pan choice.
void MixingManager::Next1() {
    part("Next1", [&] { slot(31).setActive(false); });
    StartRoutine(&MixingManager::PanShapePopUp);
    // Drops already made must not count for the stove: after three of them, the first stove drop
    // would otherwise make 4 and bring out the stirring slot too early.
    counter2 = 0;
    // Slots 0 to 6 are marked used, so ToolOn and firstUnused pass over them in tools2. Each has
    // its own part, so one empty slot does not leave the later ones unmarked.
    for (int i = 0; i <= 6; ++i) part("Next1", [&] { slot(i).tag = "Player"; });
}

// ---- Pan, pouring and baking ---------------------------------------------------------------

SceneObject& MixingManager::pressedButton() const {
    // The button handlers take no argument, so the UI's selected object tells which button was
    // pressed.
    SceneObject* selected = engine().ui().selected();
    if (!selected) throw eng::ScriptError("no UI object is selected");
    return *selected;
}

// The choice is written in the button's name. A name that is no number is logged and gives an
// empty result, and the callers then keep the earlier choice.
std::optional<int> MixingManager::buttonNumber(const SceneObject& button, const char* step) const {
    const std::optional<int> n = eng::tryParseInt(button.name);
    if (!n) eng::log(std::string("MixingManager in ") + step + ": button \"" + button.name + "\" is not a number");
    return n;
}

// Takes the pan shape from the button, brings the batter bowl and the pan in, sends the panel away
// and picks the cake to be decorated later. Without a number, shapeNumber and CurrentCake stay as
// they were.
void MixingManager::Selectpan() {
    SceneObject& b = pressedButton();
    const std::optional<int> n = buttonNumber(b, "Selectpan");
    play(&SoundManager23::CompletionSound2);
    if (n) shapeNumber = *n;
    showAll(others, false);
    // The chosen pan is copied into slot 8, so pouring and baking can use that slot whatever the
    // shape. Button "1", for example, puts slot 11 there.
    if (b.name == "0" || b.name == "1" || b.name == "2")
        part("Selectpan", [&] { eng::at(tools, 8) = eng::at(tools, 10 + *n); });
    part("Selectpan", [&] {
        show(Bowl.get(), false);
        SceneObject& bowl = slot(7);
        SceneObject& pan = slot(8);
        bowl.setActive(true);
        pan.setActive(true);
        show(lastChild(bowl), true);
        moveLinear(bowl, {3.75f, -1.0f, 0.0f}, 1.0f, true);
        moveLinear(pan, {-2.73f, -1.2f, 0.0f}, 1.0f, true);
    });
    part("Selectpan", [&] { moveLinear(need(PanSelection, "PanSelection"), {0.0f, -1200.0f, 0.0f}, 0.5f, true); });
    if (n)
        part("Selectpan", [&] {
            // The children of DecoCake stand in the order of the shapes. Child 1 of a cake holds
            // the designs placed on it, so it has to be active before SelectDeco adds any.
            CurrentCake = &need(DecoCake, "DecoCake").child(shapeNumber);
            CurrentCake->setActive(true);
            CurrentCake->child(1).setActive(true);
        });
}

void MixingManager::BowlPour(SceneObject* item, SceneObject* target) {
    // Marks and stops the item as dropStep does, but starts no lock and no slide, so counter2 is
    // not raised and the bowl is poured from where it was let go.
    SceneObject& it = need(item, "drag item");
    SceneObject& to = need(target, "drop target");
    it.tag = "Player";
    to.setActive(false);
    setBox(it, false);
    setBox(to, false);
    if (auto* drag = it.get<MakingDrag>()) drag->isStop = true;
    // The bowl is being held: the release that follows leaves this order alone (MakingDrag
    // lowers only what it raised), so the batter stays drawn over the pan.
    part("BowlPour", [&] {
        auto* sprite = it.child(0).get<eng::SpriteView>();
        if (!sprite) throw eng::ScriptError("the batter bowl's first child has no SpriteView");
        sprite->drawOrder = 1000;
    });
    StartRoutine(&MixingManager::pourWait);
}

// The baking timeline, counted from the pour: batter in the pan at 2 s, oven sliding in at 4 s,
// pan into the oven at 5 s, baking from 6.5 s to 16.5 s, fruit panel at 18.5 s, and the pan
// leaving downwards at 20.5 s.
eng::TimedRoutine MixingManager::pourWait() {
    slot(7).setActive(true);
    playClip("BowlpourAnim");
    co_await eng::Wait(2.0f);
    slot(8).child(0).setActive(true);
    co_await eng::Wait(2.0f);
    // The reference is used again after the waits, so this object has to live until the baking
    // ends.
    SceneObject& oven = slot(9);
    oven.setActive(true);
    moveLinear(oven, {2.66f, -1.0f, 0.0f}, 1.0f, true);
    // The oven's slide takes 1 s and has to end before the pan moves to it.
    co_await eng::Wait(1.0f);
    moveLinear(slot(8), {2.67f, -0.7f, 0.0f}, 1.0f, true);
    // The pan shrinks to about half size to fit the oven, and gets its full size back when it
    // comes out.
    tweens().scaleTo(slot(8), {.scale = glm::vec3(0.53f), .time = 0.5f});
    co_await eng::Wait(1.5f);
    for (int i = 0; i < 3; ++i) oven.child(i).setActive(true);
    play(&SoundManager23::OvenSound);
    co_await eng::Wait(10.0f);
    for (int i = 0; i < 3; ++i) oven.child(i).setActive(false);
    play(&SoundManager23::DoorSound);
    stop(&SoundManager23::OvenSound);
    moveLinear(slot(8), {-2.74f, -1.0f, 0.0f}, 1.0f, true);
    tweens().scaleTo(slot(8), {.scale = glm::vec3(1.0f), .time = 0.5f});
    co_await eng::Wait(2.0f);
    SceneObject& fruits = need(FruitSelection, "FruitSelection");
    fruits.setActive(true);
    moveLinear(fruits, {0.0f, 0.0f, 0.0f}, 1.0f, true);
    co_await eng::Wait(2.0f);
    moveLinear(slot(8), {-2.74f, -2500.0f, 0.0f}, 5.0f, true);
}

// ---- Fruit and the stove sauce ----------------------------------------------------------------

void MixingManager::selectFruit() {
    SceneObject& b = pressedButton();
    const std::optional<int> n = buttonNumber(b, "selectFruit");
    play(&SoundManager23::CompletionSound2);
    if (n) FruitNumber = *n;
    // From here on ToolOn counts to three stove drops instead of six bowl drops.
    isStove = true;
    part("selectFruit", [&] {
        for (int i : {13, 15}) {
            slot(i).setActive(true);
            show(slot(i).parent(), true);
        }
        slot(14).setActive(true);
        show(lastChild(slot(13)), true);
    });
    part("selectFruit", [&] {
        SceneObject& stove = slot(21);
        stove.setActive(true);
        slot(9).setActive(false);
        moveLinear(stove, {3.28f, -1.82f, 0.0f}, 0.5f, true);
    });
    showAll(others, false);
    show(Bowl.get(), false);
    part("selectFruit", [&] { moveLinear(need(FruitSelection, "FruitSelection"), {0.0f, -1200.0f, 0.0f}, 0.5f, true); });
    // The part inside covers the picture; the calls below need an outer part as well, because
    // their object is looked up before this function is entered.
    auto setSprite = [&](SceneObject& o, const std::vector<const eng::Sprite*>& sprites) {
        part("selectFruit", [&] {
            auto* view = o.get<eng::SpriteView>();
            if (!view) throw eng::ScriptError("\"" + o.name + "\" has no SpriteView");
            view->sprite = eng::at(sprites, FruitNumber);
        });
    };
    // Without a number there is no new fruit, so the pictures already set stay.
    if (!n) return;
    part("selectFruit", [&] { setSprite(slot(15).child(0), PlateFruits); });
    part("selectFruit", [&] { setSprite(need(eng::at(Shadows, 9), "shadow 9"), PlateFruits); });
    part("selectFruit", [&] { setSprite(slot(22).child(0), spoonPngs); });
}

void MixingManager::sugarTouch(SceneObject* item, SceneObject* target) {
    play(&SoundManager23::stoveSound);
    dropStep(item, target, 7.0f, &MixingManager::AnimWait10);
}
void MixingManager::glassTouch(SceneObject* item, SceneObject* target) {
    play(&SoundManager23::stoveSound);
    dropStep(item, target, 7.0f, &MixingManager::AnimWait11);
}
// The lock of 3 s is longer than the 2.5 s AnimWait12 needs to show the fruit and switch
// MixingLayers. When fruit is the third drop, stirring is offered only after the layers are the
// right ones.
void MixingManager::fruitTouch(SceneObject* item, SceneObject* target) {
    play(&SoundManager23::stoveSound);
    dropStep(item, target, 3.0f, &MixingManager::AnimWait12);
}
void MixingManager::topingTouch(SceneObject* item, SceneObject* target) {
    dropStep(item, target, 7.0f, &MixingManager::AnimWait13);
}

eng::TimedRoutine MixingManager::AnimWait10() { return stepAnimation({.clip = "sugarAnim", .wait = 7.0f}); }
eng::TimedRoutine MixingManager::AnimWait11() {
    return stepAnimation({.sound = &SoundManager23::LiquadSound, .clip = "glassAnim", .wait = 7.0f, .stopAfter = true});
}

eng::TimedRoutine MixingManager::AnimWait12() {
    co_await eng::Wait(0.5f);
    playClip("FruitAnim");
    co_await eng::Wait(2.0f);
    // The piece shown here is hidden again by stirTick at tick 50. Both use FruitNumber as the
    // child index, so the children of slot 30 must follow the order of the fruit buttons.
    part("AnimWait12", [&] { slot(30).child(FruitNumber).setActive(true); });
    // Fruits 0 to 4 have their sauce stages in slots 17 to 21; any other keeps the holder.
    if (FruitNumber >= 0 && FruitNumber <= 4) part("AnimWait12", [&] { MixingLayers = &slot(17 + FruitNumber); });
    co_await eng::Wait(2.0f);
    moveLinear(need(slot(15).parent(), "fruit plate holder"), {0.0f, -200.0f, 0.0f}, 0.3f, false);
}

void MixingManager::Mixing2(SceneObject*, SceneObject*) { stirTick(true); }

// Runs at tick 700 on the stove. The stove's own picture goes off and it slides to the left while
// the cakes come in on the right, then the topping spoon in slot 22 takes the place of the
// stirring one in slot 16.
void MixingManager::stoveDone() {
    part("Mixing2", [&] {
        SceneObject& stove = slot(21);
        if (auto* sprite = stove.get<eng::SpriteView>()) sprite->setEnabled(false);
        moveLinear(stove, {-2.73f, -2.15f, 0.0f}, 0.5f, true);
        SceneObject& cakes = need(DecoCake, "DecoCake");
        cakes.setActive(true);
        moveLinear(cakes, {2.51f, -1.68f, 0.0f}, 0.5f, true);
        stove.setActive(true);
    });
    part("Mixing2", [&] {
        for (int i : {13, 15}) {
            slot(i).setActive(false);
            show(slot(i).parent(), false);
        }
        slot(14).setActive(false);
    });
    part("Mixing2", [&] {
        SceneObject& spoon = slot(22);
        spoon.setActive(true);
        slot(16).setActive(false);
        // Without its collider the stove takes no further contacts, so no new round of stirring is
        // counted.
        setBox(slot(21), false);
        spoon.child(2).setActive(true);
    });
    stop(&SoundManager23::stoveSound);
}

// Pours the sauce over the cake. The layer's growth runs for 1 s, pauses for 3 s and runs on from
// then; about 9.5 s after the drop decoration starts.
eng::TimedRoutine MixingManager::AnimWait13() {
    co_await eng::Wait(0.5f);
    part("AnimWait13", [&] { playClip("TopingAnim"); });
    // A cake or topping layer that is missing only loses its growth: the decoration still comes.
    eng::Ref<SceneObject> topping;
    part("AnimWait13", [&] {
        SceneObject& cakes = need(DecoCake, "DecoCake");
        cakes.setActive(true);
        SceneObject& cake = cakes.child(shapeNumber);
        cake.setActive(true);
        // The sauce layer is the first child of the cake's body, and its children are the fruits
        // in the order of FruitNumber.
        topping = &cake.child(0).child(0);
    });
    auto grow = [&](bool on) {
        if (SceneObject* layer = topping.get())
            if (auto* pulse = layer->get<ScaleHelper2>()) pulse->setEnabled(on);
    };
    grow(true);
    if (topping) part("AnimWait13", [&] { topping->child(FruitNumber).setActive(true); });
    co_await eng::Wait(1.0f);
    grow(false);
    co_await eng::Wait(3.0f);
    grow(true);
    co_await eng::Wait(5.0f);
    StartRoutine(&MixingManager::startDeco);
}

// ---- Decoration ----------------------------------------------------------------------------------

eng::TimedRoutine MixingManager::startDeco() {
    // Clears the stove and spoon away, brings the cakes to the middle and opens the first
    // decoration panel. Without DecoCake the routine stops at need, since the steps after it all
    // serve decorating.
    co_await eng::Wait(1.0f);
    part("startDeco", [&] { moveLinear(slot(21), {-100.0f, 0.0f, 0.0f}, 0.3f, false); });
    part("startDeco", [&] { slot(22).setActive(false); });
    show(Bowl.get(), false);
    showAll(others, false);
    SceneObject& cakes = need(DecoCake, "DecoCake");
    cakes.setActive(true);
    moveLinear(cakes, {0.0f, -1.0f, 0.0f}, 1.0f, true);
    show(GridButtons.get(), true);
    // Panel 0 opens at gridPos; its move there replaces its move out of view.
    for (std::size_t i = 0; i < decGrids.size(); ++i) {
        SceneObject* panel = decGrids[i].get();
        if (!panel) continue;
        // Closed panels stay active below the view, because ShowDeco changes panels by moving them
        // and does not switch them on.
        panel->setActive(true);
        moveLinear(*panel, i == 0 ? need(gridPos, "gridPos").position() : glm::vec3(0.0f, -50.0f, 0.0f), 0.4f, false);
    }
    part("startDeco", [&] { slot(29).setActive(true); });
    part("startDeco", [&] {
        // Set again from shapeNumber, because Selectpan sets it only for a numbered button and
        // SelectDeco cannot place a design without it.
        CurrentCake = &cakes.child(shapeNumber);
        CurrentCake->setActive(true);
    });
}

void MixingManager::ShowDeco() {
    SceneObject& b = pressedButton();
    const std::optional<int> k = buttonNumber(b, "ShowDeco");
    // Button "2" brings panel 2 to gridPos and sends the others below the view. A button without a
    // number sends all of them away.
    for (std::size_t i = 0; i < decGrids.size(); ++i)
        if (SceneObject* panel = decGrids[i].get())
            moveLinear(*panel, k && *k == static_cast<int>(i) ? need(gridPos, "gridPos").position()
                                                              : glm::vec3(0.0f, -20.0f, 0.0f),
                       0.4f, false);
    tweens().punchScale(b, {.amount = glm::vec3(1.0f), .time = 0.5f});
    // The tabs are set back to normal size before the chosen one is enlarged to 1.2; in the other
    // order the reset would undo it.
    for (const auto& tab : DecButtons)
        if (tab) tab->setLocalScale(glm::vec3(1.0f));
    if (k) part("ShowDeco", [&] { need(eng::at(DecButtons, *k), "tab button").setLocalScale(glm::vec3(1.2f)); });
    play(&SoundManager23::TouchSound);
}

// The copy is switched on and given scale 1 under its new parent, so the original can stay
// inactive and its own scale does not matter.
SceneObject& MixingManager::copyAtPointer(SceneObject& original, SceneObject& parent) {
    const glm::vec3 pointer = engine().input().pointerWorld();
    SceneObject& copy = eng::instantiate(original, {pointer.x, pointer.y, object().position().z}, &parent);
    copy.setActive(true);
    copy.setLocalScale(glm::vec3(1.0f));
    return copy;
}

// Writes the chosen picture onto the template first and copies the template afterwards, so the
// copy carries it. The picture stays on the template, and ApplyDeco's copies show the last design
// chosen.
void MixingManager::SelectDeco() {
    SceneObject& b = pressedButton();
    SceneObject& templ = need(DecoPrefabe, "DecoPrefabe");
    // A button without designs gives the template's last sprite.
    part("SelectDeco", [&] {
        if (b.childCount() == 0) throw eng::ScriptError("design button \"" + b.name + "\" has no design");
        // The button named "Marvo" gives a random one of its designs, other buttons their first.
        SceneObject& design = b.name == "Marvo" ? b.child(eng::random::range(0, b.childCount())) : b.child(0);
        auto* image = design.get<eng::UiImage>();
        auto* sprite = templ.get<eng::SpriteView>();
        if (!image || !sprite) throw eng::ScriptError("the design or its template has no image");
        sprite->sprite = image->sprite;
    });
    // The button is remembered because its picture is switched off while the design is held;
    // DecoUp switches it on again.
    currentButton = &b;
    if (b.childCount() > 0)
        if (auto* image = b.child(0).get<eng::UiImage>()) image->setEnabled(false);
    isDeco = true;
    isPick = true;
    SceneObject& d = copyAtPointer(templ, need(CurrentCake, "CurrentCake").child(1));
    d.name = "decoPrefabe";
    const glm::vec3 pointer = engine().input().pointerWorld();
    // Replaces the world position given by copyAtPointer: the pointer's coordinates are now taken
    // in the space of the cake's design holder, at depth 0.
    d.setLocalPosition({pointer.x, pointer.y, 0.0f});
    part("SelectDeco", [&] {
        auto* body = d.get<eng::Body>();
        if (!body) throw eng::ScriptError("the design has no Body");
        // Without gravity the held design does not sink away from the pointer between frames.
        body->gravity = 0.0f;
    });
    currentDeco = &d;
    play(&SoundManager23::TouchSound);
}

// Only a design that is held is kept or dropped: with none held (a stray release, or a
// design already let go) the last design and the editor's `currentDeco2` stay as they are.
void MixingManager::DecoUp() {
    if (!isPick || !currentDeco) {
        isPick = false;
        return;
    }
    if (SceneObject* button = currentButton.get(); button && button->childCount() > 0)
        if (auto* image = button->child(0).get<eng::UiImage>()) image->setEnabled(true);
    isPick = false;
    SceneObject& d = *currentDeco;
    auto* body = d.get<eng::Body>();
    if (!body) eng::log("MixingManager in DecoUp: the design has no Body");
    // The tag "slice" decides whether a released design stays. A kept one stops falling and is
    // drawn only inside the cake's mask; any other falls and is destroyed after 5 s.
    if (d.tag == "slice") {
        if (body) body->gravity = 0.0f;
        if (auto* sprite = d.get<eng::SpriteView>()) sprite->maskMode = eng::MaskMode::InsideMask;
        currentDeco = currentDeco2;
    } else {
        if (body) body->gravity = 1.0f;
        eng::destroy(d, 5.0f);
        currentDeco = nullptr;
    }
}

// Drops a copy of the template at the pointer without holding it: currentDeco and isPick do not
// change, so it does not follow the pointer.
void MixingManager::ApplyDeco() { copyAtPointer(need(DecoPrefabe, "DecoPrefabe"), need(CurrentCake, "CurrentCake").child(1)); }

void MixingManager::setEnd() {
    for (const auto* chef : {&chef1, &chef2})
        if (SceneObject* o = chef->get())
            if (auto* animator = o->get<eng::StateAnimator>()) animator->setFlag("isEnd", true);
}

// Taken once: a second press would restart the fireworks and reset the finishing count.
void MixingManager::DecoDonee() {
    if (decorationDone_) return;
    decorationDone_ = true;
    setEnd();
    // Ends following and picking before the panels go, so a release after this leaves the designs
    // alone.
    isDeco = false;
    isPick = false;
    play(&SoundManager23::CompletionSound);
    play(&SoundManager23::FireWork);
    showAll(decGrids, false);
    show(GridButtons.get(), false);
    StartRoutine(&MixingManager::DecoWait);
}

// Plays the fireworks, then after 4 s brings in slots 23 to 27 and turns the finished cake into
// one that can be eaten. The effect goes off 2 s later.
eng::TimedRoutine MixingManager::DecoWait() {
    if (eng::ParticleEmitter* effect = FullScrreenEffect.get()) {
        effect->object().setActive(true);
        effect->play();
    }
    play(&SoundManager23::FireWork);
    co_await eng::Wait(2.0f);
    stop(&SoundManager23::FireWork);
    co_await eng::Wait(2.0f);
    part("DecoWait", [&] {
        for (int i = 23; i <= 27; ++i) slot(i).setActive(true);
        moveLinear(slot(23), {0.0f, -100.0f, 0.0f}, 1.0f, false);
        moveLinear(slot(24), need(gridPos, "gridPos").position() + glm::vec3(0.0f, 0.6f, 0.0f), 1.0f, false);
        moveLinear(slot(25), {4.31f, -1.85f, 0.0f}, 1.0f, false);
        moveLinear(slot(26), {-4.9f, -2.33f, 0.0f}, 1.0f, false);
    });
    // The stirring counter gets a second use: from here it counts the finishing contacts in
    // topingTouch2, which need it to start at zero.
    counter = 0;
    isEating = true;
    part("DecoWait", [&] {
        SceneObject& cake = need(CurrentCake, "CurrentCake");
        // Decorating drew the designs inside the cake's mask; for eating, sprites are drawn
        // outside masks, so a mask laid over the cake cuts it away. The sauce fruits and the
        // placed designs are changed too, or they would remain where the cake is gone.
        auto outside = [](SceneObject& o) {
            if (auto* sprite = o.get<eng::SpriteView>()) sprite->maskMode = eng::MaskMode::OutsideMask;
        };
        outside(cake.child(0));
        for (SceneObject* ch : cake.child(0).child(0).children()) outside(*ch);
        for (SceneObject* ch : cake.child(1).children()) outside(*ch);
        // The cake's own mask has to go off now, as it would hide the very sprites it framed
        // before.
        if (auto* mask = cake.child(1).get<eng::MaskView>()) mask->setEnabled(false);
        if (auto* outline = cake.child(0).get<eng::ColliderPolygon>()) outline->setEnabled(false);
    });
    isDeco = false;
    isPick = false;
    part("DecoWait", [&] {
        SceneObject& cakes = need(DecoCake, "DecoCake");
        cakes.child(3).setActive(true);
        slot(32).setActive(true);
        slot(33).setActive(true);
        cakes.child(4).setActive(true);
    });
    setEnd();
    co_await eng::Wait(2.0f);
    if (eng::ParticleEmitter* effect = FullScrreenEffect.get()) effect->object().setActive(false);
    setEnd();
}

// ---- Eating and the end --------------------------------------------------------------------------

void MixingManager::Eat() {
    play(&SoundManager23::EatingSound);
    // The mark is made a child of the cake, so it turns with it when the shake below rotates
    // DecoCake. Each call adds one more, and the marks gather until the scene is left.
    part("Eat", [&] { copyAtPointer(need(MaskPrefabe, "MaskPrefabe"), need(CurrentCake, "CurrentCake")); });
    engine().services().vibrate();
    part("Eat", [&] { tweens().punchRotation(need(DecoCake, "DecoCake"), {.amount = glm::vec3(1.0f), .time = 0.5f}); });
}

void MixingManager::topingTouch2(SceneObject* item, SceneObject* target) {
    part("topingTouch2", [&] {
        // The piece loses its collider at the first contact, so it is not counted twice. A piece
        // without a circle collider is reported but still counted, since the count stands outside
        // this part.
        auto* circle = need(item, "finishing piece").get<eng::ColliderCircle>();
        if (!circle) throw eng::ScriptError("\"" + item->name + "\" has no ColliderCircle");
        circle->setEnabled(false);
    });
    show(target, false);
    counter += 1;
    // Every contact from the 18th on starts the end again; the first load ends them all.
    if (counter >= 18) {
        if (eng::ParticleEmitter* effect = FullScrreenEffect.get()) {
            effect->object().setActive(true);
            effect->play();
        }
        StartRoutine(&MixingManager::EndWait);
    }
}

// Leaves 6 s for the sound and the effect before the level selection is loaded.
eng::TimedRoutine MixingManager::EndWait() {
    play(&SoundManager23::CompletionSound);
    co_await eng::Wait(6.0f);
    eng::loadScene("levelSelection");
}

// ---- Registration ------------------------------------------------------------------------------

void MixingManager::describe(eng::Describe<MixingManager>& d) {
    // Lists the fields, methods and routines under the names the engine knows them by. Run-time
    // state such as counter, counter2, shapeNumber and FruitNumber is not among them.
    d.field("tools", &MixingManager::tools)
        .field("tools2", &MixingManager::tools2)
        .field("others", &MixingManager::others)
        .field("clothes", &MixingManager::clothes)
        .field("PlateFruits", &MixingManager::PlateFruits)
        .field("Shadows", &MixingManager::Shadows)
        .field("workingParent", &MixingManager::workingParent)
        .field("Bowl", &MixingManager::Bowl)
        .field("MixingLayers", &MixingManager::MixingLayers)
        .field("BigTick", &MixingManager::BigTick)
        .field("PanSelection", &MixingManager::PanSelection)
        .field("currentShape", &MixingManager::currentShape)
        .field("FruitSelection", &MixingManager::FruitSelection)
        .field("spoonPngs", &MixingManager::spoonPngs)
        .field("DecoCake", &MixingManager::DecoCake)
        .field("GridButtons", &MixingManager::GridButtons)
        .field("DecoPrefabe", &MixingManager::DecoPrefabe)
        .field("decGrids", &MixingManager::decGrids)
        .field("gridPos", &MixingManager::gridPos)
        .field("DecoDone", &MixingManager::DecoDone)
        .field("DecButtons", &MixingManager::DecButtons)
        .field("currentDeco", &MixingManager::currentDeco)
        .field("currentDeco2", &MixingManager::currentDeco2)
        .field("mainCake", &MixingManager::mainCake)
        .field("chef1", &MixingManager::chef1)
        .field("chef2", &MixingManager::chef2)
        .field("FullScrreenEffect", &MixingManager::FullScrreenEffect)
        .field("LevelUp", &MixingManager::LevelUp)
        .field("MaskPrefabe", &MixingManager::MaskPrefabe)
        .field("CurrentCake", &MixingManager::CurrentCake)
        .method("LoadScene", &MixingManager::LoadScene)
        .method("Next1", &MixingManager::Next1)
        .method("Selectpan", &MixingManager::Selectpan)
        .method("selectFruit", &MixingManager::selectFruit)
        .method("ShowDeco", &MixingManager::ShowDeco)
        .method("SelectDeco", &MixingManager::SelectDeco)
        .method("DecoUp", &MixingManager::DecoUp)
        .method("ApplyDeco", &MixingManager::ApplyDeco)
        .method("DecoDonee", &MixingManager::DecoDonee)
        .routine("ToolOn", &MixingManager::ToolOn)
        .routine("AnimWait", &MixingManager::AnimWait)
        .routine("AnimWait2", &MixingManager::AnimWait2)
        .routine("AnimWait3", &MixingManager::AnimWait3)
        .routine("AnimWait4", &MixingManager::AnimWait4)
        .routine("AnimWait5", &MixingManager::AnimWait5)
        .routine("AnimWait6", &MixingManager::AnimWait6)
        .routine("PanShapePopUp", &MixingManager::PanShapePopUp)
        .routine("pourWait", &MixingManager::pourWait)
        .routine("AnimWait10", &MixingManager::AnimWait10)
        .routine("AnimWait11", &MixingManager::AnimWait11)
        .routine("AnimWait12", &MixingManager::AnimWait12)
        .routine("AnimWait13", &MixingManager::AnimWait13)
        .routine("startDeco", &MixingManager::startDeco)
        .routine("DecoWait", &MixingManager::DecoWait)
        .routine("EndWait", &MixingManager::EndWait);
}

void registerMixingManagerScripts() { eng::registerComponent<MixingManager>(); }

}  // namespace game
