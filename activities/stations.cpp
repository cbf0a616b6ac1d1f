/*
 * Drives the station's button through one switch, `isStoveOn`, which StoveControl and MixerControl
 * read to decide whether a press begins a run or ends it. A landed item calls EnableStove; a press
 * that begins a run schedules the same call for when the run is over, so the next press can end
 * it. `count` moves on with each finished stove run and selects the event to fire. The flow lives
 * in Station, and the two subclasses vary it through small virtual hooks.
 */
#include "activities/stations.hpp"

#include <algorithm>
#include <cmath>

#include "activities/activity_sound.hpp"
#include "core/extension_methods.hpp"
#include "engine/engine.hpp"
#include "engine/error.hpp"

namespace game {

using EM = ExtensionMethods;
using Objs = std::vector<eng::Ref<eng::SceneObject>>;

// Inherited members have pointer types of the base class, so the explicit field types and the
// casts turn them into members of T. The template is defined in this source file, so the describe
// functions that use it have to be here too.
template <class T>
void Station::describeStation(eng::Describe<T>& d) {
    using R = eng::Ref<eng::SceneObject>;
    using M = void (T::*)();
    // hAd is not an editor value here: the start finds the house-ad panel by its name.
    d.template field<R>("nextBtn", &T::nextBtn)
        .template field<R>("moreBtn", &T::moreBtn)
        .template field<R>("doneBtn", &T::doneBtn)
        .template field<R>("arrow", &T::arrow)
        .template field<R>("hand", &T::hand)
        .template field<R>("loader", &T::loader)
        .template field<R>("bar", &T::bar)
        .template field<R>("runObj", &T::runObj)
        .template field<R>("dragObj", &T::dragObj)
        .template field<R>("targetObj", &T::targetObj)
        .template field<R>("btn", &T::btn)
        .template field<R>("fryP", &T::fryP)
        .template field<R>("mixerP", &T::mixerP)
        .template field<Objs>("mixerItems", &T::mixerItems)
        .template field<std::vector<const eng::Sprite*>>("btnsprs", &T::btnsprs)
        .template field<std::vector<eng::StepEvent>>("Steps", &T::Steps)
        .method("LevelFinished1", static_cast<M>(&T::LevelFinished1))
        .method("EnableDragObj", static_cast<M>(&T::EnableDragObj))
        .method("BeginDragRunObj", static_cast<void (T::*)(eng::SceneObject*)>(&T::BeginDragRunObj))
        .method("DragRunObj", static_cast<M>(&T::DragRunObj))
        .method("EndDragPlate", static_cast<M>(&T::EndDragPlate))
        .method("EnableStove", static_cast<M>(&T::EnableStove))
        .method("StoveControl", static_cast<M>(&T::StoveControl))
        .method("MixerControl", static_cast<M>(&T::MixerControl))
        .method("ShowDoneBtn", static_cast<M>(&T::ShowDoneBtn));
}

void Station::OnStart() {
    eng::SceneObject* ad = eng::find(kHouseAdName);
    hAd = ad;
    if (ad) EM::HAdHideAndSetDefaultPos(*ad);
    // The resting height, measured once before any tremble; OnFrame swings around it.
    if (mixerP) posY = mixerP->position().y;
}

// The tremble is left where the last frame put it when the station stops.
void Station::OnFrame() {
    if (!isStoveOn || !mixerP) return;
    const glm::vec3 p = mixerP->position();
    const float t = eng::clock::time();
    // The offset is added to `posY`, not to the current height, which already contains the last
    // offset and would drift. With a resting height of 2 the pot moves between 1.93 and 2.07,
    // about 24 times a second.
    mixerP->setPosition({p.x, posY + kTremble * std::sin(kTrembleRate * t), p.z});
}

void Station::EnableDragObj() {
    EM::popUp(dragObj, 0.0f, 1.0f, 1.0f);
    EM::arrowhandAnim(hand, dragObj, targetObj, 1.0f);
}

// An item named "Plate" (DragControl) stays in view and the ghost keeps the look it has.
void Station::BeginDragRunObj(eng::SceneObject* obj) {
    EM::HideHand(hand);
    eng::SceneObject& item = *ObjArg(obj);
    curObj = &item;
    curSpr = EM::GetSprite(item);
    // A name that fails NameCheck leaves the number of the item before.
    if (EM::NameCheck(item)) curId = std::stoi(item.name);
    curName = item.name;
    eng::SceneObject& ghost = *runObj;
    if (!(keepsPlateInView() && curName == "Plate")) {
        EM::SetSprite(ghost, curSpr, 100.0f, true);
        EM::setAlpha(item, 0.0f);
    }
    startPos = item.position();
    ghost.setRotation(item.rotation());
    ghost.setLocalScale(item.localScale());
    ghost.setActive(true);
}

void Station::DragRunObj() { EM::getMousePosition(runObj); }

// Shared end of the ghost drags. A hit swaps the item for `targetObj`, a miss gives the item its
// sprite back. EndDragPlate ignores the result, whereas EndDragCap and EndDrag arm the button on
// true.
bool Station::land() {
    eng::SceneObject& item = *curObj;
    dist = EM::getDistance(runObj, targetObj);
    const bool landed = dist < kDropRadius;
    if (landed) {
        item.setActive(false);
        targetObj->setActive(true);
        sound::drop();
    } else {
        EM::SetSprite(item, curSpr, 100.0f, true);
    }
    // Done on a hit as well, since BeginDragRunObj may have made the item transparent and it
    // should be opaque if it is activated again.
    EM::setAlpha(item, 1.0f);
    runObj->setActive(false);
    return landed;
}

// Reached both from a landed item and from the timer at the end of a run, which is why the bar's
// holder is hidden here.
void Station::EnableStove() {
    if (loader) loader->setActive(false);
    EM::SetPositionAndVisible(arrow, btn, true);
}

// A switch-off with no event left for it is logged and still finishes.
void Station::runSteps(int index) {
    if (index < 0 || index >= static_cast<int>(Steps.size())) {
        eng::log("Station: no step " + std::to_string(index) + " to run");
        return;
    }
    // Fired from a copy, so a listener that changes `Steps` does not remove the event while it
    // runs.
    const eng::StepEvent event = Steps[static_cast<std::size_t>(index)];
    event.fire();
}

void Station::showButton(int sprite) {
    // Called with 0 and 1, so a list that is not empty needs both entries; an empty one leaves the
    // button's look alone.
    if (!btnsprs.empty()) EM::ChangSprite(btn, eng::at(btnsprs, sprite));
}

// Re-armed after the run; the bar fills over the same 5 s.
void Station::startRunning(int sound) {
    callLater("EnableStove", kRunSeconds);
    showButton(1);
    sound::particle(sound);
}

void Station::fillBar() {
    if (loader) loader->setActive(true);
    // The run before left the bar full, so it is emptied before it grows again.
    EM::SetScale(bar, 0.0f, 1.0f, 1.0f);
    EM::scaleTo(bar, 1.0f, 1.0f, 1.0f, kRunSeconds);
}

// Both ways: the button stays deaf until the next EnableStove.
void Station::pressed() {
    // Both controls call this last, because they choose their branch by the old value of the
    // switch.
    isStoveOn = !isStoveOn;
    arrow->setActive(false);
    EM::EnableDrag(btn, false);
    sound::click();
}

void Station::StoveControl() {
    if (isStoveOn) {
        // With needsFryP() true, as in DragControl, `fryP` is used without a test and must be set;
        // StoveSetup may leave it empty.
        if (needsFryP() || fryP) fryP->setActive(false);
        sound::stopAll();
        // Uses `count` before it is raised: the first finished run fires Steps[0], the second
        // Steps[1].
        runSteps(count);
        ++count;
        showButton(0);
    } else {
        if (needsFryP() || fryP) fryP->setActive(true);
        startRunning(startSound());
        fillBar();
    }
    pressed();
}

void Station::MixerControl() {
    if (isStoveOn) {
        sound::stopAll();
        // DragControl fires entry 0 each time. StoveSetup uses `count`, which StoveControl alone
        // advances: after two finished stove runs this is Steps[2].
        runSteps(mixerEvent());
        showButton(0);
    } else {
        startRunning(startSound());
        fadeMixerItems();
        fillBar();
        sound::particle(5);  // replaces the start sound on the particle channel
    }
    pressed();
}

void Station::ShowDoneBtn() {
    doneBtn->setActive(true);
    sound::click();
}

// ---- The two members -------------------------------------------------------------------------------

void DragControl::describe(eng::Describe<DragControl>& d) {
    describeStation(d);
    d.field("groups", &DragControl::groups)
        .method("EndDragCap", &DragControl::EndDragCap)
        .method("ShowFinalGroup", &DragControl::ShowFinalGroup);
}

void DragControl::OnStart() {
    // The override replaces the base start, so it has to be called for the house ad and the pot's
    // resting height to be set up.
    Station::OnStart();
    const eng::SceneObject* panel = eng::find("SettingPanel");
    settingMngr = panel ? panel->get<SettingsManager>() : nullptr;
}

// Entries 0 to 2 fade out and entry 3 fades in; a shorter list fades what it has.
void DragControl::fadeMixerItems() {
    const std::size_t out = std::min<std::size_t>(3, mixerItems.size());
    // With two entries both fade out and nothing fades in; with four, entries 0 to 2 fade out and
    // entry 3 fades in.
    for (std::size_t i = 0; i < out; ++i) EM::FadeTo(mixerItems[i], 1.0f, 0.0f, kRunSeconds);
    if (mixerItems.size() > 3) EM::FadeTo(mixerItems[3], 0.0f, 1.0f, kRunSeconds);
}

void DragControl::ShowFinalGroup() {
    EM::Active(groups, false);
    // Entry 1 is the final picture. It grows from half to full size in 2 s, and LevelFinished1 is
    // called by name when that ends, so the buttons do not appear earlier.
    eng::SceneObject& shown = *eng::at(groups, 1);
    shown.setActive(true);
    EM::SetScale(shown, 0.5f);
    EM::scaleTo(shown, 1.0f, 1.0f, 1.0f, 2.0f, object(), "LevelFinished1");
}

void StoveSetup::describe(eng::Describe<StoveSetup>& d) {
    describeStation(d);
    d.field("soundIndex", &StoveSetup::soundIndex).method("EndDrag", &StoveSetup::EndDrag);
}

// Every entry but the last fades out; the last fades in.
void StoveSetup::fadeMixerItems() {
    if (mixerItems.empty()) return;
    // Written as i + 1 < size so that one entry gives no fade-out and just the fade-in below.
    for (std::size_t i = 0; i + 1 < mixerItems.size(); ++i) EM::FadeTo(mixerItems[i], 1.0f, 0.0f, kRunSeconds);
    EM::FadeTo(mixerItems.back(), 0.0f, 1.0f, kRunSeconds);
}

// Station has pure virtual hooks and cannot be created, so its two subclasses are registered
// instead.
void registerStations() {
    eng::registerComponent<DragControl>();
    eng::registerComponent<StoveSetup>();
}

}  // namespace game
