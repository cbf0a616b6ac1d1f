/*
 * Runs a drag-and-place phase followed by a screwdriver phase, for two steps that share one base.
 * A drag enters at BeginDragGroup, which reads the group from the part's name; Drag moves the
 * ghost, and EndDragGroup fills a slot or gives the part back. At the full count, EndCheck resets
 * the shared count and slot flags, then fires event 0. The screw phase reuses both: screw marks a
 * slot and schedules screwDone, which brings the driver back or fires event 1. OnStart must run
 * first, because it sizes the flags that the rest indexes.
 */
#include "activities/assembly.hpp"

#include <charconv>
#include <string>

#include "activities/activity_sound.hpp"
#include "core/extension_methods.hpp"
#include "engine/engine.hpp"
#include "engine/error.hpp"

namespace game {

using EM = ExtensionMethods;
using Slots = std::vector<eng::Ref<eng::SceneObject>>;

namespace {

// Position g holds the field for group g, so one number reaches any of the ten separately named
// lists. kPlaced below must keep the same order, since slots(g) and placed(g) are indexed side by
// side.
constexpr Slots GroupAssembly::*kSlots[GroupAssembly::kGroups] = {
    &GroupAssembly::group0EndObjs, &GroupAssembly::group1EndObjs, &GroupAssembly::group2EndObjs,
    &GroupAssembly::group3EndObjs, &GroupAssembly::group4EndObjs, &GroupAssembly::group5EndObjs,
    &GroupAssembly::group6EndObjs, &GroupAssembly::group7EndObjs, &GroupAssembly::group8EndObjs,
    &GroupAssembly::group9EndObjs};
constexpr std::vector<bool> GroupAssembly::*kPlaced[GroupAssembly::kGroups] = {
    &GroupAssembly::isGroup0ObjPlaced, &GroupAssembly::isGroup1ObjPlaced, &GroupAssembly::isGroup2ObjPlaced,
    &GroupAssembly::isGroup3ObjPlaced, &GroupAssembly::isGroup4ObjPlaced, &GroupAssembly::isGroup5ObjPlaced,
    &GroupAssembly::isGroup6ObjPlaced, &GroupAssembly::isGroup7ObjPlaced, &GroupAssembly::isGroup8ObjPlaced,
    &GroupAssembly::isGroup9ObjPlaced};

// The whole string has to be a number: "12" passes, while "", "3a" and " 3" fail. On "3a" out is
// changed even though the result is false.
bool parseInt(const std::string& s, int& out) {
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// "id-group" with a group from 0 to 9.
bool parsePartName(const std::string& name, int& id, int& group) {
    // Splits at the first dash, so "2-1" gives id 2 and group 1. "2--1" yields group -1 and is
    // refused by the range test, and "-1" fails on its empty id.
    const auto dash = name.find('-');
    if (dash == std::string::npos) return false;
    return parseInt(name.substr(0, dash), id) && parseInt(name.substr(dash + 1), group) && group >= 0 &&
           group < GroupAssembly::kGroups;
}

// The ghost takes the dragged object's look and place in the drag.
void showGhost(eng::SceneObject& ghost, const eng::SceneObject& of, const eng::Sprite* spr) {
    ghost.setRotation(of.rotation());
    ghost.setLocalScale(of.localScale());
    EM::SetSprite(ghost, spr, 100.0f, true);
}

}  // namespace

// A template because the member pointers have to be of the concrete component's type. The strings
// HideScrewAnim and HideScrewAnim1 also appear in screw as callLater names and have to match
// there.
template <class T>
void GroupAssembly::describeAssembly(eng::Describe<T>& d) {
    describeLevelEnd(d);
    d.template field<eng::Ref<eng::SceneObject>>("hand", &T::hand)
        .template field<eng::Ref<eng::SceneObject>>("runObj", &T::runObj)
        .template field<eng::Ref<eng::SceneObject>>("screwDriver", &T::screwDriver)
        .template field<eng::Ref<eng::SceneObject>>("screwDriverHit", &T::screwDriverHit)
        .template field<float>("hitValue", &T::hitValue)
        .template field<bool>("isDefaultStart", &T::isDefaultStart)
        .template field<bool>("isOnebyone", &T::isOnebyone)
        .template field<eng::Ref<eng::ParticleEmitter>>("rewP", &T::rewP)
        .template field<Slots>("endObjs", &T::endObjs)
        .template field<Slots>("dragObjs", &T::dragObjs)
        .template field<Slots>("screwAnimObjs", &T::screwAnimObjs);
    for (int g = 0; g < kGroups; ++g) d.template field<Slots>("group" + std::to_string(g) + "EndObjs", kSlots[g]);
    using M = void (T::*)();
    using O = void (T::*)(eng::SceneObject*);
    d.method("StartDrag", static_cast<M>(&T::StartDrag))
        .method("DoHandAnim", static_cast<M>(&T::DoHandAnim))
        .method("BeginDragGroup", static_cast<O>(&T::BeginDragGroup))
        .method("Drag", static_cast<M>(&T::Drag))
        .method("EndDragGroup", static_cast<M>(&T::EndDragGroup))
        .method("EndCheck", static_cast<M>(&T::EndCheck))
        .method("EndLevelActivity", static_cast<M>(&T::EndLevelActivity))
        .method("EnableScewDriver", static_cast<M>(&T::EnableScewDriver))
        .method("BeginDragObj", static_cast<O>(&T::BeginDragObj))
        .method("DragObj", static_cast<M>(&T::DragObj))
        .method("BeginDrag", static_cast<O>(&T::BeginDrag))
        .method("EndDragDriver", static_cast<M>(&T::EndDragDriver))
        .method("EndDragDriver1", static_cast<M>(&T::EndDragDriver1))
        .method("HideScrewAnim", static_cast<M>(&T::HideScrewAnim))
        .method("HideScrewAnim1", static_cast<M>(&T::HideScrewAnim1));
}

namespace {
std::size_t groupIndex(int group) {
    if (group < 0 || group >= GroupAssembly::kGroups) throw eng::ScriptError("no group " + std::to_string(group));
    return static_cast<std::size_t>(group);
}
}  // namespace

Slots& GroupAssembly::slots(int group) { return this->*kSlots[groupIndex(group)]; }

std::vector<bool>& GroupAssembly::placed(int group) { return this->*kPlaced[groupIndex(group)]; }

void GroupAssembly::fire(int index) {
    // The event is copied out first, so it stays whole even if one of its handlers changes the
    // list it came from.
    const eng::StepEvent event = eng::at(events(), index);
    event.fire();
}

// ---- Parts -----------------------------------------------------------------------------------------

void GroupAssembly::OnStart() {
    groupObjCount.assign(kGroups, 0);
    isGroupPlaced.assign(kGroups, false);
    // StartDrag writes these flags by index without resizing them, so a slot list must not gain
    // entries afterwards. hideAtStart comes before StartDrag because a default start has to end
    // with the parts showing.
    for (int g = 0; g < kGroups; ++g) placed(g).assign(slots(g).size(), false);
    hideAtStart();
    if (isDefaultStart) StartDrag();
}

void GroupAssembly::StartDrag() {
    eng::SceneObject& self = object();
    self.setActive(true);
    EM::VisibleObj(self, true);
    DoHandAnim();
    for (const auto& part : dragObjs) {
        EM::VisibleObj(part, true);
        part->setActive(true);
    }
    for (const auto& o : endObjs) EM::SetColor(o, eng::Color{});
    for (int g = 0; g < kGroups; ++g) {
        Slots& s = slots(g);
        for (std::size_t i = 0; i < s.size(); ++i) {
            s[i]->name = std::to_string(i) + "-" + std::to_string(g);
            EM::SetColor(s[i], eng::Color{});
            placed(g)[i] = false;
        }
    }
}

void GroupAssembly::DoHandAnim() {
    if (!endObjs.empty())
        EM::arrowhandAnim(hand, eng::at(dragObjs, 0), endObjs[0], 1.0f);
    else if (!group0EndObjs.empty())
        EM::arrowhandAnim(hand, eng::at(dragObjs, 0), group0EndObjs[0], 1.0f);
}

// A part whose name gives no group 0 to 9 is dragged like any other and refused on release.
void GroupAssembly::BeginDragGroup(eng::SceneObject* obj) {
    EM::HideHand(hand);
    eng::SceneObject& part = *ObjArg(obj);
    curObj = &part;
    curSpr = EM::GetSprite(part);
    int id = 0, group = 0;
    partFits_ = parsePartName(part.name, id, group);
    if (!partFits_) eng::log("\"" + part.name + "\" is not a part name (id-group, group 0 to 9)");
    // The part is made transparent but left active while the ghost stands in for it, so a refused
    // drop only needs alpha 1 to bring it back.
    EM::setAlpha(part, 0.0f);
    if (partFits_) {
        curId = id;
        curGId = group;
        // These are copies, not references: EndDragGroup tests the copied flags and has to write a
        // filled slot to the real ones as well.
        curGroupEndObjs = slots(group);
        isCurGroupObjPlaced = placed(group);
    }
    startPos = part.position();
    showGhost(*runObj, part, curSpr);
}

void GroupAssembly::Drag() { EM::getMousePosition(runObj); }

void GroupAssembly::EndDragGroup() {
    eng::SceneObject& ghost = *runObj;
    const auto refuse = [&] {
        if (curObj) EM::setAlpha(curObj, 1.0f);
        ghost.setActive(false);
    };
    // After an unreadable name, curGId and the two copies still belong to an earlier drag, so this
    // test has to precede their use.
    if (!partFits_) return refuse();
    int slot = -1;
    // Stops at the first free slot closer than hitValue, not at the closest one. With hitValue 1.5
    // and free slots at 2.0, 1.2 and 0.4 it takes slot 1.
    for (std::size_t i = 0; i < curGroupEndObjs.size() && slot < 0; ++i) {
        dist = EM::getDistance(ghost, curGroupEndObjs[i]);
        if (dist < hitValue && !eng::at(isCurGroupObjPlaced, i)) slot = static_cast<int>(i);
    }
    if (slot < 0) return refuse();
    // Group 0 is exempt, and group 2 waits for isGroupPlaced[1]. A group is marked full only by a
    // drop into it, so a group without slots holds back the one after it.
    if (isOnebyone && curGId >= 1 && !isGroupPlaced[static_cast<std::size_t>(curGId - 1)]) return refuse();
    eng::log("GId " + std::to_string(curGId));
    curObj->setActive(false);
    isCurGroupObjPlaced[static_cast<std::size_t>(slot)] = true;
    const std::size_t g = static_cast<std::size_t>(curGId);
    ++groupObjCount[g];
    placed(curGId)[static_cast<std::size_t>(slot)] = true;
    if (groupObjCount[g] >= static_cast<int>(slots(curGId).size())) isGroupPlaced[g] = true;
    eng::SceneObject& filled = *curGroupEndObjs[static_cast<std::size_t>(slot)];
    filled.setActive(true);
    if (rewP) rewP->object().setPosition(filled.position());
    EndCheck();
    ghost.setActive(false);
}

// The total counts the end objects too, but only part drops reach it (kept as designed); the
// log line shows the end objects and groups 0 to 3 only.
void GroupAssembly::EndCheck() {
    sound::drop();
    ++count;
    int shown = static_cast<int>(endObjs.size()), total = shown;
    for (int g = 0; g < kGroups; ++g) {
        const int n = static_cast<int>(slots(g).size());
        if (g < 4) shown += n;
        total += n;
    }
    eng::log(std::to_string(shown));
    // With no end objects and two groups of three and two slots, the total is 5, and the fifth
    // accepted drop gets past this test.
    if (count < total) return;
    // The screw phase counts from zero and looks for free slots again, so count and flags are
    // reset before event 0 can start it.
    count = 0;
    eng::log("Finnn");
    for (int g = 0; g < kGroups; ++g) EM::BoolControl(placed(g), false);
    EndLevelActivity();
}

// ---- Screws ----------------------------------------------------------------------------------------

void GroupAssembly::EnableScewDriver() {
    EM::popUp(screwDriver, 0.0f, 1.0f, 1.0f);
    EM::arrowhandAnim(hand, screwDriver, eng::at(group0EndObjs, 0), 1.0f);
}

void GroupAssembly::BeginDragObj(eng::SceneObject* obj) {
    EM::HideHand(hand);
    curObj = obj;
    startPos = ObjArg(obj)->position();
}

void GroupAssembly::DragObj() { EM::getMousePosition(curObj); }

void GroupAssembly::BeginDrag(eng::SceneObject* obj) {
    EM::HideHand(hand);
    eng::SceneObject& o = *ObjArg(obj);
    curObj = &o;
    EM::setAlpha(o, 0.0f);
    curSpr = EM::GetSprite(o);
    // std::stoi reads the leading digits, so "12-3" gives 12. No group is set on this path:
    // curGId, the slot copies and partFits_ keep their values from the last BeginDragGroup.
    if (EM::NameCheck(o)) curId = std::stoi(o.name);
    startPos = o.position();
    showGhost(*runObj, o, curSpr);
}

// A missing animation is skipped; the driver still comes back after the same 2 s.
void GroupAssembly::screw(int group) {
    const Slots& s = slots(group);
    std::vector<bool>& flags = placed(group);
    int slot = -1;
    for (std::size_t i = 0; i < s.size() && slot < 0; ++i) {
        dist = EM::getDistance(screwDriverHit, s[i]);
        if (dist < hitValue && !eng::at(flags, i)) slot = static_cast<int>(i);
    }
    eng::SceneObject& driver = *curObj;
    if (slot < 0) {
        driver.setPosition(startPos);
        return;
    }
    screwSoundBefore(group);
    driver.setActive(false);
    flags[static_cast<std::size_t>(slot)] = true;
    // Kept for screwDone, which runs two seconds later and has to switch off the same animation.
    // There is room for one slot only, and the driver stays hidden meanwhile.
    curI = slot;
    ++count;
    screwSoundAfter(group);
    // Animations go by slot number alone, so slot 1 of group 0 and slot 1 of group 1 share
    // screwAnimObjs[1].
    if (slot < static_cast<int>(screwAnimObjs.size()) && screwAnimObjs[static_cast<std::size_t>(slot)])
        screwAnimObjs[static_cast<std::size_t>(slot)]->setActive(true);
    else
        eng::log("No screw animation for slot " + std::to_string(slot));
    callLater(group == 0 ? "HideScrewAnim" : "HideScrewAnim1", kScrewSeconds);
    driver.setPosition(startPos);
}

void GroupAssembly::screwDone(int group) {
    beforeScrewEnds();
    if (curI < static_cast<int>(screwAnimObjs.size()) && screwAnimObjs[static_cast<std::size_t>(curI)])
        screwAnimObjs[static_cast<std::size_t>(curI)]->setActive(false);
    // In group 0 with three slots, counts 1 and 2 bring the driver back; count 3 fires event 1 and
    // leaves it hidden.
    if (count < static_cast<int>(slots(group).size())) {
        curObj->setActive(true);
        return;
    }
    fire(1);
}

// ---- The two members -------------------------------------------------------------------------------

void DragGroupTool::describe(eng::Describe<DragGroupTool>& d) {
    describeAssembly(d);
    d.field("OnComplete", &DragGroupTool::OnComplete).method("DoInvoke", &DragGroupTool::DoInvoke);
}

void DragGroupTool::DoInvoke() {
    EM::VisibleObj(object(), false);
    fire(1);
}

void DragGroupTool::screwSoundBefore(int) { sound::drop(); }

void ScrewSetup::describe(eng::Describe<ScrewSetup>& d) {
    describeAssembly(d);
    d.field("Steps", &ScrewSetup::Steps);
}

// Slots show only once a part is placed in them; StartDrag shows the parts again.
void ScrewSetup::hideAtStart() {
    for (int g = 0; g < kGroups; ++g) EM::Active(slots(g), false);
    EM::Active(dragObjs, false);
}

// Group 0 plays the drop sound here and the screw sound after the count; group 1 plays the screw
// sound here and nothing afterwards.
void ScrewSetup::screwSoundBefore(int group) {
    if (group == 0)
        sound::drop();
    else
        sound::particle(kScrewSound);
}

void ScrewSetup::screwSoundAfter(int group) {
    if (group == 0) sound::particle(kScrewSound);
}

// Called at the top of screwDone, so the effects are stopped before the driver returns or event 1
// fires.
void ScrewSetup::beforeScrewEnds() { sound::stopAll(); }

void registerAssemblyTools() {
    eng::registerComponent<DragGroupTool>();
    eng::registerComponent<ScrewSetup>();
}

}  // namespace game
