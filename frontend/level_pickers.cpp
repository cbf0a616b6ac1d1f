/*
 * Runs two level pickers from button handlers, with timed routines for what has to happen later. A
 * pick handler finds its button through the UI selection or takes the scene name it is given,
 * plays the effects and starts a routine that loads the scene after a delay. The carousel keeps
 * its page in `counter`, which only turn() changes; the arrows and the self-restarting AutoRight
 * routine go through it and then restart the dots of the truck that came in. Choices that other
 * scenes need are left in the preferences.
 */
#include "frontend/level_pickers.hpp"

#include <algorithm>

#include "core/sound_manager23.hpp"
#include "engine/input.hpp"
#include "engine/prefs.hpp"
#include "engine/tween.hpp"

namespace game {

namespace {

// The carousel's page positions, in the trucks' parent space.
constexpr float kTruckY = -125.0f;
// Local x distance from the centre at which a truck starts or ends its slide; the sign passed to
// turn() picks the side.
constexpr float kTruckOffX = 1500.0f;
constexpr float kTurnSeconds = 0.2f;

// The button that was pressed: the UI layer's currently selected object.
eng::SceneObject& pressedButton(eng::Engine& engine) {
    // Handlers receive no sender, so the selection is their only link to the button; a handler
    // called with nothing selected ends in a ScriptError.
    eng::SceneObject* selected = engine.ui().selected();
    if (!selected) throw eng::ScriptError("no UI object is selected");
    return *selected;
}

// Turns a missing component into an error that names the object, instead of a null dereference in
// the caller.
template <class C>
C& component(eng::SceneObject& o, const char* what) {
    C* c = o.get<C>();
    if (!c) throw eng::ScriptError("\"" + o.name + "\" has no " + what);
    return *c;
}

// The dot row has to stay the last child of its truck: with 5 children this returns child(4),
// whatever that object is.
eng::SceneObject& dotRowOf(eng::SceneObject& truck) { return truck.child(truck.childCount() - 1); }

}  // namespace

// ---- levelSelection -------------------------------------------------------------------

void levelSelection::OnStart() {
    instance = this;
    auto& prefs = eng::prefs();
    // The picker resets GirlNumber to 3 at each start, so an earlier character pick does not carry
    // over. LevelName is left alone, and loadNextLevel2() can still find a level stored before.
    prefs.SetInt("GirlNumber", 3);
    prefs.SetInt("food", 0);
    prefs.SetInt("isCloude", 0);
    if (prefs.GetInt("addd", 0) == 1) prefs.SetInt("addd", 0);
    StartRoutine(&levelSelection::AutoRight);
}

void levelSelection::OnFrame() {
    const eng::Input& input = engine().input();
    if (!input.pointerWentDown()) return;
    glm::vec3 p = input.pointerWorld();
    // Flattened to z = 0 so that the effect lies in one plane wherever the pointer's world
    // position falls in depth.
    p.z = 0.0f;
    FingerEffect->setPosition(p);
    component<eng::ParticleEmitter>(*FingerEffect, "particle system").play();
}

void levelSelection::pickEffect(eng::SceneObject& button) {
    clickEffect->object().setPosition(button.position());
    clickEffect->play();
    circle2->setActive(true);
    // The marker moves under the button's own parent first; the local position copied next means
    // the same place only within the same parent.
    circle2->setParent(button.parent(), true);
    circle2->setLocalPosition(button.localPosition());
    circle2->setLocalScale(glm::vec3(0.6f));
    engine().tweener().punchScale(button, {.amount = glm::vec3(0.1f, 0.4f, 0.1f), .time = 1.0f});
    completion->play();
}

void levelSelection::levelSelect(std::string levelSelected) {
    eng::SceneObject& button = pressedButton(engine());
    // Kept in the member as well as in the preferences, because loadNextLevel() and GoToNext()
    // read it from there.
    LevelName = levelSelected;
    // The object name must be a number: a button named "12" stores LevelNumber 12.
    current = eng::parseInt(button.name);
    eng::prefs().SetInt("LevelNumber", current);
    eng::prefs().SetString("LevelName", levelSelected);
    pickEffect(button);
    StartRoutine(&levelSelection::loadNextLevel);
}

void levelSelection::GirlSelect() {
    eng::SceneObject& button = pressedButton(engine());
    current = eng::parseInt(button.name);
    eng::prefs().SetInt("GirlNumber", current);
    pickEffect(button);
    StartRoutine(&levelSelection::loadNextLevel2);
}

eng::TimedRoutine levelSelection::loadNextLevel() {
    co_await eng::Wait(kLoadDelaySeconds);
    eng::loadScene(LevelName);
}

eng::TimedRoutine levelSelection::loadNextLevel2() {
    co_await eng::Wait(kLoadDelaySeconds);
    // Before any level pick there is no level to go on to: the pick is stored and the picker
    // stays, rather than asking for a scene without a name (a failed load).
    const std::string level = eng::prefs().GetString("LevelName", "");
    if (!level.empty()) eng::loadScene(level);
}

// Only the pressed arrow is locked. The lock of 0.5 seconds outlasts the 0.2 second slide, so the
// same arrow cannot start a new turn while its last one is still moving.
void levelSelection::lockPressedArrow() {
    eng::SceneObject& arrow = pressedButton(engine());
    component<eng::Button>(arrow, "button").interactable = false;
    StartRoutine(&levelSelection::ennable, eng::Ref<eng::SceneObject>(&arrow));
}

eng::TimedRoutine levelSelection::ennable(eng::Ref<eng::SceneObject> button) {
    co_await eng::Wait(kArrowLockSeconds);
    component<eng::Button>(*button, "button").interactable = true;
}

void levelSelection::turn(int step, float outX) {
    // Signed on purpose: with the unsigned size in the sum below, a step of -1 from page 0 would
    // wrap around. Trucks must not be empty, as count is the divisor.
    const int count = static_cast<int>(Trucks.size());
    eng::Tweener& tw = engine().tweener();
    eng::SceneObject& leaving = *eng::at(Trucks, counter);
    tw.moveTo(leaving, {.position = glm::vec3(outX, kTruckY, 0.0f), .time = kTurnSeconds,
                        .easeType = eng::Ease::linear, .isLocal = true});
    // Adding count keeps the dividend from going negative, since % keeps the sign. With 4 trucks,
    // Left from 0 gives (0 - 1 + 4) % 4 = 3, and Right from 3 gives 4 % 4 = 0.
    counter = (counter + step + count) % count;
    eng::SceneObject& entering = *eng::at(Trucks, counter);
    // Placed on the opposite side before its slide starts, because it may still stand where its
    // last exit left it. For Right, the old truck leaves to 1500 and the new one comes from -1500.
    entering.setLocalPosition({-outX, kTruckY, 0.0f});
    tw.moveTo(entering, {.position = glm::vec3(0.0f, kTruckY, 0.0f), .time = kTurnSeconds,
                         .easeType = eng::Ease::linear, .isLocal = true});
}

void levelSelection::Right() {
    lockPressedArrow();
    // The pending automatic turn is dropped and its wait begun anew, so the carousel does not turn
    // by itself right after a press.
    StopRoutine("AutoRight");
    StartRoutine(&levelSelection::AutoRight);
    SoundManager23::Instance->TouchSound->play();
    turn(+1, kTruckOffX);
    // turn() has already advanced counter, so this is the truck coming in.
    dotEffects(&dotRowOf(*eng::at(Trucks, counter)));
}

void levelSelection::Left() {
    lockPressedArrow();
    SoundManager23::Instance->TouchSound->play();
    turn(-1, -kTruckOffX);
    dotEffects(&dotRowOf(*eng::at(Trucks, counter)));
}

eng::TimedRoutine levelSelection::AutoRight() {
    co_await eng::Wait(kAutoTurnSeconds);
    turn(+1, kTruckOffX);
    dotEffects(&dotRowOf(*eng::at(Trucks, counter)));
    // Each run makes one turn and then starts its successor, which begins with the full wait
    // again.
    StartRoutine(&levelSelection::AutoRight);
}

void levelSelection::dotEffects(eng::SceneObject* parent) {
    // Every turn asks for the row's routine again; a row runs one routine, restarted, so
    // that the routines do not pile up for as long as the picker lives.
    std::erase_if(dotRoutines_, [](const auto& entry) { return !entry.first; });
    auto it = std::find_if(dotRoutines_.begin(), dotRoutines_.end(),
                           [&](const auto& entry) { return entry.first.get() == parent; });
    if (it != dotRoutines_.end()) {
        StopRoutine(it->second);
        dotRoutines_.erase(it);
    }
    eng::RoutineHandle h = StartRoutine(&levelSelection::dotWait2, eng::Ref<eng::SceneObject>(parent));
    // Only a started routine on a real row is remembered, as the list serves to stop it later.
    if (h && parent) dotRoutines_.emplace_back(parent, h);
}

// Shows the dots one by one, in rounds without end; dotEffects() stops it when the row is started
// again. A row of 5 dots takes 5 x 1 + 3 = 8 seconds a round. An empty row still reaches the 3
// second wait, so the loop always yields.
eng::TimedRoutine levelSelection::dotWait2(eng::Ref<eng::SceneObject> parent) {
    for (;;) {
        for (eng::SceneObject* dot : parent->children()) dot->setLocalScale(glm::vec3(0.0f));
        for (int i = 0; i < parent->childCount(); ++i) {
            eng::SceneObject& dot = parent->child(i);
            dot.setLocalScale(glm::vec3(0.0f));
            engine().tweener().scaleTo(dot, {.scale = glm::vec3(1.0f), .time = 0.5f,
                                             .easeType = eng::Ease::easeOutExpo});
            co_await eng::Wait(1.0f);
        }
        co_await eng::Wait(3.0f);
    }
}

void levelSelection::SoundSwitch() {
    eng::UiImage& image = component<eng::UiImage>(pressedButton(engine()), "image");
    // isSound is true while the off sprite is showing. It starts false, so the first press stores
    // bgsound 1 and the second stores 0.
    if (isSound) {
        image.sprite = SoundOn;
        eng::prefs().SetInt("bgsound", 0);
    } else {
        image.sprite = SoundOff;
        eng::prefs().SetInt("bgsound", 1);
    }
    isSound = !isSound;
}

// Loads at once, without the pick delay. LevelName is empty until levelSelect() has run on this
// object, so a pick has to come first.
void levelSelection::GoToNext() { eng::loadScene(LevelName); }

void levelSelection::GoToSelection() { eng::loadScene("girlSelection"); }

void levelSelection::LoadNextLevel(std::string levelName) { eng::loadScene(levelName); }

void levelSelection::tweenOnUpdateCallBack2(float newValue) { sb->setValue(newValue); }

void levelSelection::describe(eng::Describe<levelSelection>& d) {
    d.field("completion", &levelSelection::completion)
        .field("circle2", &levelSelection::circle2)
        .field("clickEffect", &levelSelection::clickEffect)
        .field("current", &levelSelection::current)
        .field("SoundOn", &levelSelection::SoundOn)
        .field("SoundOff", &levelSelection::SoundOff)
        .field("FingerEffect", &levelSelection::FingerEffect)
        .field("Trucks", &levelSelection::Trucks)
        .field("sb", &levelSelection::sb)
        .method("levelSelect", &levelSelection::levelSelect)
        .method("GirlSelect", &levelSelection::GirlSelect)
        .method("Right", &levelSelection::Right)
        .method("Left", &levelSelection::Left)
        .method("SoundSwitch", &levelSelection::SoundSwitch)
        .method("GoToNext", &levelSelection::GoToNext)
        .method("GoToSelection", &levelSelection::GoToSelection)
        .method("LoadNextLevel", &levelSelection::LoadNextLevel)
        .method("dotEffects", &levelSelection::dotEffects)
        .method("tweenOnUpdateCallBack2", &levelSelection::tweenOnUpdateCallBack2)
        .routine("AutoRight", &levelSelection::AutoRight)
        .routine("dotWait2", &levelSelection::dotWait2)
        .routine("ennable", &levelSelection::ennable)
        .routine("loadNextLevel", &levelSelection::loadNextLevel)
        .routine("loadNextLevel2", &levelSelection::loadNextLevel2);
}

// ---- Selection1 -----------------------------------------------------------------------

void Selection1::OnCreated() { eng::clock::setTimeScale(1.0f); }

void Selection1::OnStart() {
    eng::clock::setTimeScale(1.0f);
    for (const char* flag : {"cone", "cone2", "isThird", "isSecond", "Level5A"}) eng::prefs().SetInt(flag, 0);
}

void Selection1::LoadLevel(std::string Level) {
    eng::SceneObject& button = pressedButton(engine());
    burstParticles->object().setPosition(button.position());
    burstParticles->play();
    // The name travels with the routine rather than through a member, so a later tap does not
    // change a load already waiting.
    StartRoutine(&Selection1::Load, std::move(Level));
}

// Taken by value so that the coroutine owns the string; a reference could dangle by the time the
// wait is over.
eng::TimedRoutine Selection1::Load(std::string Level) {
    co_await eng::Wait(1.5f);
    eng::loadScene(Level);
}

void Selection1::Home() {
    eng::clock::setTimeScale(1.0f);
    eng::loadScene("Home");
}

void Selection1::describe(eng::Describe<Selection1>& d) {
    d.field("burstParticles", &Selection1::burstParticles)
        .method("LoadLevel", &Selection1::LoadLevel)
        .method("Home", &Selection1::Home)
        .routine("Load", &Selection1::Load);
}

void registerPickerScripts() {
    eng::registerComponent<levelSelection>();
    eng::registerComponent<Selection1>();
}

}  // namespace game
