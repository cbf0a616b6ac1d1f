#include "levels/cake_making/mixing_manager.hpp"

#include <string>

#include "core/sound_manager23.hpp"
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

SceneObject& need(const eng::Ref<SceneObject>& ref, const char* what) {
    if (!ref) throw eng::ScriptError(std::string("no ") + what);
    return *ref;
}

SceneObject& need(SceneObject* o, const char* what) {
    if (!o) throw eng::ScriptError(std::string("no ") + what);
    return *o;
}

SceneObject* lastChild(const SceneObject& o) { return o.childCount() > 0 ? &o.child(o.childCount() - 1) : nullptr; }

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

void moveLinear(SceneObject& o, glm::vec3 to, float time, bool local, eng::Ease ease = eng::Ease::linear) {
    tweens().moveTo(o, {.position = to, .time = time, .easeType = ease, .isLocal = local});
}

}  // namespace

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
    int n = eng::prefs().GetInt("LevelNumber", 0);
    part("startMixing", [&] {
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
        SceneObject& flour = slot(0);
        setBox(flour, true);
        show(lastChild(flour), true);
    });
    part("startMixing", [&] {
        show(Bowl.get(), true);
        showAll(others, true);
    });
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
    if (engine().input().pointerWentDown()) {
        decoFollow();
        if (isEating) Eat();
    }
    decoFollow();
    if (SceneObject* holder = workingParent.get()) holder->setPosition({0.0f, 0.0f, 0.0f});
}

void MixingManager::decoFollow() {
    if (!isDeco) return;
    point2 = engine().input().pointerWorld();
    if (isPick)
        if (SceneObject* deco = currentDeco.get()) deco->setPosition({point2.x, point2.y, 0.0f});
}

void MixingManager::LoadScene(std::string name) { eng::loadScene(name); }

// ---- Slots, shadows and hints -----------------------------------------------------------

SceneObject& MixingManager::slot(int index) const {
    return need(eng::at(tools, index), ("tools slot " + std::to_string(index)).c_str());
}

SceneObject* MixingManager::firstUnused() const {
    for (const auto& item : tools2)
        if (item && item->tag != "Player") return item.get();
    return nullptr;
}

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
    counter2 += 1;
    for (const auto& item : tools2) {
        if (!item) continue;
        setBox(*item, false);
        show(lastChild(*item), false);
    }
    co_await eng::Wait(time);
    for (const auto& item : tools2)
        if (item && item->tag != "Player") setBox(*item, true);
    HandOn();
    if (!isStove && counter2 > 5) {
        counter2 = 0;
        SceneObject& whisk = slot(6);
        whisk.setActive(true);
        setBox(whisk, true);
        show(lastChild(whisk), true);
        setBox(need(Bowl, "Bowl"), true);
        if (whisk.childCount() > 0) whisk.child(0).tag = "Finish";
    }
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
    SceneObject& it = need(item, "drag item");
    SceneObject& to = need(target, "drop target");
    it.tag = "Player";
    StartRoutine(&MixingManager::ToolOn, lockTime);
    if (SceneObject* hint = lastChild(it)) hint->setPosition({0.0f, -5000.0f, 0.0f});
    to.setActive(false);
    setBox(it, false);
    if (auto* drag = it.get<MakingDrag>()) drag->isStop = true;
    // The target's local coordinates taken as a world point: the scene places each target's
    // holder at the origin.
    moveLinear(it, to.localPosition(), 0.3f, false);
    StartRoutine(animation);
}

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

eng::TimedRoutine MixingManager::stepAnimation(StepAnimation a) {
    co_await eng::Wait(0.5f);
    if (a.sound) play(a.sound);
    playClip(a.clip);
    co_await eng::Wait(a.wait);
    if (a.sound && a.stopAfter) stop(a.sound);
    if (a.hideFlour) show(slot(0).parent(), false);
    if (a.next >= 0) offerNext(slot(a.next));
}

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

void MixingManager::stirTick(bool stove) {
    if (eng::SoundSource* s = bankSound(&SoundManager23::MixingSound); s && !s->isPlaying()) s->play();
    counter += 1;
    const char* step = stove ? "Mixing2" : "Mixing";
    auto stage = [&](int k) {
        part(step, [&] {
            SceneObject& layers = need(MixingLayers, "MixingLayers");
            hideChildren(layers);
            layers.child(k).setActive(true);
        });
    };
    switch (counter) {
        case 50:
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
            counter = 0;
            part(step, [&] { slot(6).setActive(false); });
            if (stove) stoveDone();
            else StartRoutine(&MixingManager::PanShapePopUp);
            break;
        default: break;
    }
}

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

void MixingManager::Next1() {
    part("Next1", [&] { slot(31).setActive(false); });
    StartRoutine(&MixingManager::PanShapePopUp);
    counter2 = 0;
    for (int i = 0; i <= 6; ++i) part("Next1", [&] { slot(i).tag = "Player"; });
}

// ---- Later steps -------------------------------------------------------------------------

void MixingManager::BowlPour(SceneObject*, SceneObject*) {}
void MixingManager::sugarTouch(SceneObject*, SceneObject*) {}
void MixingManager::glassTouch(SceneObject*, SceneObject*) {}
void MixingManager::fruitTouch(SceneObject*, SceneObject*) {}
void MixingManager::topingTouch(SceneObject*, SceneObject*) {}
void MixingManager::topingTouch2(SceneObject*, SceneObject*) {}
void MixingManager::Mixing2(SceneObject*, SceneObject*) {}
void MixingManager::stoveDone() {}
void MixingManager::Eat() {}

// ---- Registration ------------------------------------------------------------------------------

void MixingManager::describe(eng::Describe<MixingManager>& d) {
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
        .routine("ToolOn", &MixingManager::ToolOn)
        .routine("AnimWait", &MixingManager::AnimWait)
        .routine("AnimWait2", &MixingManager::AnimWait2)
        .routine("AnimWait3", &MixingManager::AnimWait3)
        .routine("AnimWait4", &MixingManager::AnimWait4)
        .routine("AnimWait5", &MixingManager::AnimWait5)
        .routine("AnimWait6", &MixingManager::AnimWait6)
        .routine("PanShapePopUp", &MixingManager::PanShapePopUp);
}

void registerMixingManagerScripts() { eng::registerComponent<MixingManager>(); }

}  // namespace game
