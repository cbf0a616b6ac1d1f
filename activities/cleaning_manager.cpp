/*
 * Runs a cleaning level in up to two stages: loose items are dragged to matching targets, then
 * tools are handed out one at a time and rubbed over sets of spots. Each stage has begin, move and
 * end handlers; the begin handler stores the dragged object and its position in curObj and Pos,
 * and a flag makes the other two ignore events without a begun drag. In the second stage, onDrag
 * turns spot opacity into progress, and a full bar retires the tool and brings on the next from
 * cleanOrder. An event fires as each stage finishes.
 */
#include "activities/cleaning_manager.hpp"

#include <algorithm>

#include "activities/activity_sound.hpp"
#include "activities/drag_and_drop.hpp"
#include "activities/step_components.hpp"
#include "core/extension_methods.hpp"
#include "engine/engine.hpp"
#include "engine/error.hpp"
#include "engine/services.hpp"

namespace game {

using EM = ExtensionMethods;
using Objs = std::vector<eng::Ref<eng::SceneObject>>;

namespace {


// How a tool rubs its set: spots considered while below 1 (`fill`) or above 0, hit within
// `reach`, changed by `step`; `particle`: one particle per hit; `mud`: the `dirtyMud` spot of
// the same index is cleaned with it.
struct RubRule {
    // A pointer to member, so the table can name a list without a manager at hand; onDrag applies
    // it to its own object. Null means that the tool rubs nothing.
    Objs CleaningManager::*set = nullptr;
    bool fill = false;
    float reach = 0.0f;
    float step = 0.0f;
    bool particle = false;
    bool mud = false;
};

// Tools 4, 5 and 7 rub nothing (they never finish by rubbing); tool 0 only before the shower.
RubRule ruleFor(int tool) {
    switch (tool) {
        // Values follow the field order of RubRule. Tool 1 fills sprayWater in and tool 2 clears
        // the same list, so tool 2 has work only once those spots are visible. At 0.005 per hit a
        // full spot needs about 200 hits to clear; at 0.2 an empty one fills in about five.
        case 0: return {&CleaningManager::dust1, false, 1.5f, 0.005f, true, false};
        case 1: return {&CleaningManager::sprayWater, true, 1.5f, 0.2f, true, false};
        case 2: return {&CleaningManager::sprayWater, false, 1.5f, 0.005f, true, true};
        case 3: return {&CleaningManager::floorWater, false, 3.0f, 0.005f, true, false};
        case 6:
        case 8:
        case 9: return {&CleaningManager::dummy, true, 3.5f, 0.005f, false, false};
        default: return {};
    }
}


}  // namespace

void CleaningManager::describe(eng::Describe<CleaningManager>& d) {
    using M = CleaningManager;
    d.field("popup", &M::popup)
        .field("DragObjects", &M::DragObjects)
        .field("dragItemsSeperator", &M::dragItemsSeperator)
        .field("DragHit", &M::DragHit)
        .field("DragEndObjs", &M::DragEndObjs)
        .field("StarParticle", &M::StarParticle)
        .field("dragCountText", &M::dragCountText)
        .field("handArrow", &M::handArrow)
        .field("dragItemPopup", &M::dragItemPopup)
        .field("CleanObjects", &M::CleanObjects)
        .field("CleanHit", &M::CleanHit)
        .field("CleanParticle", &M::CleanParticle)
        .field("CleanPopup", &M::CleanPopup)
        .field("cleanIconBtn", &M::cleanIconBtn)
        .field("cleanObjPanel", &M::cleanObjPanel)
        .field("cleaningOrder", &M::cleaningOrder)
        .field("dust1", &M::dust1)
        .field("sprayWater", &M::sprayWater)
        .field("dirtyMud", &M::dirtyMud)
        .field("floorWater", &M::floorWater)
        .field("dummy", &M::dummy)
        .field("loader", &M::loader)
        .field("bar", &M::bar)
        .field("soundStartIndex", &M::soundStartIndex)
        .field("showerMode", &M::showerMode)
        .field("secondStick", &M::secondStick)
        .field("MinuteStick", &M::MinuteStick)
        .field("HourStick", &M::HourStick)
        .field("isSelfStart", &M::isSelfStart)
        .field("isDragObjAtStart", &M::isDragObjAtStart)
        .field("proceedToClean", &M::proceedToClean)
        .field("isPopupAvailable", &M::isPopupAvailable)
        .field("isIconClean", &M::isIconClean)
        .field("onCompleteDragItem", &M::onCompleteDragItem)
        .field("onCompleteCleaning", &M::onCompleteCleaning)
        .method("GetDate", &M::GetDate)
        .method("beginDragItems", &M::beginDragItems)
        .method("onDragItems", &M::onDragItems)
        .method("EndDragItems", &M::EndDragItems)
        .method("startCleaningProcess", &M::startCleaningProcess)
        .method("EnableObj", &M::EnableObj)
        .method("BeginClean", &M::BeginClean)
        .method("onDrag", &M::onDrag)
        .method("EndClean", &M::EndClean);
}

// Despite the name this only logs. Execution goes on after it, so callers that cannot continue
// must return themselves.
void CleaningManager::ErrorThrow(const std::string& str) { eng::log(str); }

void CleaningManager::checkUiGroup(eng::SceneObject& o) {
    if (!o.get<eng::UiGroup>()) o.add<eng::UiGroup>();
}

// The panel is looked up as the data says; the sounds go through the activity sound helper.
void CleaningManager::OnStart() {
    const eng::SceneObject* panel = eng::find("SettingPanel");
    settingsManager = panel ? panel->get<SettingsManager>() : nullptr;
    GetDate();
    // The direct call above sets the hands at once; this one repeats by the registered name every
    // second from then on.
    callRepeating("GetDate", 1.0f, 1.0f);
    for (const auto& item : DragObjects) {
        checkUiGroup(*ObjArg(item));
        EM::EnableDrag(item, false);
    }
    if (cleanObjPanel)
        cleanObjPanel->setActive(false);
    else
        ErrorThrow("Cleaning Object Panel not set");
    for (const auto& tool : CleanObjects) {
        checkUiGroup(*ObjArg(tool));
        EM::EnableDrag(tool, false);
        tool->setActive(false);
    }
    EM::Active(DragEndObjs, false);
    EM::Active(CleanPopup, false);
    // beginDragItems later reads an item's group and index through readDragName, so this has to
    // run before the items can be dragged.
    nameDragGroups(DragObjects, DragHit, dragItemsSeperator, DragHit.size());
    if (isSelfStart) InitGame();
}

// Hours 0 to 23, and the hour hand does not advance with the minutes. A hand the scene lacks
// is left out.
void CleaningManager::GetDate() {
    const eng::ClockTime now = engine().services().localTime();
    // Negative angles turn clockwise, 6 degrees per second or minute and 30 per hour. Second 15
    // gives -90; hour 15 gives -450, which points the same way, at three o'clock.
    if (secondStick) EM::SetRotation(secondStick, 0.0f, 0.0f, -6.0f * static_cast<float>(now.second));
    if (MinuteStick) EM::SetRotation(MinuteStick, 0.0f, 0.0f, -6.0f * static_cast<float>(now.minute));
    if (HourStick) EM::SetRotation(HourStick, 0.0f, 0.0f, -30.0f * static_cast<float>(now.hour));
}

void CleaningManager::InitGame() {
    if (popup) EM::popUp(popup, 0.0f, 1.0f, 2.0f);
    if (!isDragObjAtStart) {
        startCleaningProcess();
        return;
    }
    ErrorThrow("DRAG AND DROP STARTED");
    if (isPopupAvailable) {
        if (dragItemPopup)
            dragItemPopup->setActive(true);
        else
            ErrorThrow("Drag Item Popup Not Set");
    }
    if (DragObjects.empty())
        ErrorThrow("Drag Objects Not Set");
    else
        EM::EnableDrag(DragObjects, true);
    // The hand is only a hint: the items are already draggable when a missing one ends the method
    // here.
    if (!handArrow) {
        ErrorThrow("Arrow Hand Item Not Set");
        return;
    }
    if (!DragObjects.empty() && DragObjects.front())
        EM::arrowhandAnim(handArrow, DragObjects.front(), eng::at(DragEndObjs, 0), 1.5f);
    else
        ErrorThrow("Drag Objects Not Set");
}

// ---- Tidying ------------------------------------------------------------------------------------------

void CleaningManager::beginDragItems(eng::SceneObject* obj) {
    if (handArrow) EM::HideHand(handArrow);
    if (DragObjects.empty()) {
        ErrorThrow("Drag Object Not Set");
        return;
    }
    eng::SceneObject& item = *ObjArg(obj);
    const DragName name = readDragName(item);
    curObj = &item;
    curDragID = name.group;
    curEndID = name.index;
    Pos = item.position();
    // Set last, so the early return above leaves the move and end handlers idle.
    draggingItem_ = true;
}

void CleaningManager::onDragItems() {
    if (draggingItem_ && !DragObjects.empty()) EM::getMousePosition(curObj);
}

void CleaningManager::EndDragItems() {
    if (!draggingItem_) return;
    // Cleared at once, so a second release without a new drag cannot count the item again.
    draggingItem_ = false;
    eng::SceneObject& item = *curObj;
    if (DragHit.empty()) {
        ErrorThrow("Drag Hit Object Not Set");
    } else {
        for (const auto& ref : DragHit) {
            eng::SceneObject& target = *ObjArg(ref);
            const float d = EM::getDistance(item, target);
            ErrorThrow(std::to_string(d));
            // A target must be within reach and belong to the item's group; the first that fits
            // takes the item, and the break keeps overlapping targets from counting it twice. A
            // missing end object is logged, but the item still counts.
            if (d >= kDropReach || !isTargetOf(target, curDragID)) continue;
            playStarAt(StarParticle, item);
            item.setActive(false);
            if (const auto look = entryOr(DragEndObjs, curEndID))
                look->setActive(true);
            else
                ErrorThrow("Drag End Item Not Set");
            ++dragCount;
            if (dragCountText) dragCountText->text = std::to_string(dragCount) + kCountOf;
            sound::effect("RevealSnd", &SettingsManager::RevealSnd);
            break;
        }
        checkDragItemEnd();
    }
    if (!DragObjects.empty()) item.setPosition(Pos);
}

void CleaningManager::checkDragItemEnd() {
    // With no items this stage never completes, so cleaning does not follow from here. Otherwise
    // the completion event fires before the cleaning starts.
    if (DragObjects.empty() || dragCount < static_cast<int>(DragObjects.size())) return;
    if (popup) EM::popUp(popup, 1.0f, 0.0f, 2.0f);
    ErrorThrow("DRAG AND DROP FINISHED");
    if (onCompleteDragItem.hasBindings()) onCompleteDragItem.fire();
    if (proceedToClean) startCleaningProcess();
}

// ---- Cleaning -----------------------------------------------------------------------------------------

bool CleaningManager::rubs(int tool) const {
    // Numbers outside the list simply answer false, so onDrag can ask about whatever curID holds.
    return tool >= 0 && tool < static_cast<int>(rub.size()) && rub[static_cast<std::size_t>(tool)];
}

// The flags are indexed by tool number, so they are sized for every tool the scene can name.
void CleaningManager::setRub(int tool, bool on) {
    if (tool < 0) return;
    // Setting tool 9 in a list of three grows it to ten entries, the new ones in between being
    // false.
    if (tool >= static_cast<int>(rub.size())) rub.resize(static_cast<std::size_t>(tool) + 1, false);
    rub[static_cast<std::size_t>(tool)] = on;
}

void CleaningManager::startCleaningProcess() {
    ErrorThrow("CLEANING PROCESS STARTED");
    for (const auto& icon : cleanIconBtn) checkUiGroup(*ObjArg(icon));
    // Each tool is named after its index, the number by which the rules, particles and hit points
    // are looked up.
    for (std::size_t i = 0; i < CleanObjects.size(); ++i) ObjArg(CleanObjects[i])->name = std::to_string(i);
    cleanOrder.clear();
    // One character is one tool, so only tools 0 to 9 can be ordered. The text "2,0" gives tools 2
    // and 0 and logs the comma.
    for (const char c : cleaningOrder) {
        if (c >= '0' && c <= '9')
            cleanOrder.push_back(c - '0');
        else
            ErrorThrow(std::string("\"") + c + "\" in the cleaning order is not a tool number");
    }
    // Covers both the tool list and the largest number ordered: four tools with order "29" give
    // highest 9 and ten flags. With both lists empty it is -1, giving no flags.
    int highest = static_cast<int>(std::max(cleanOrder.size(), CleanObjects.size())) - 1;
    for (const int t : cleanOrder) highest = std::max(highest, t);
    rub.assign(static_cast<std::size_t>(highest + 1), false);
    curID = entryOr(cleanOrder, curBtn);
    // In icon mode only the icon is unlocked here; the tool itself stays unusable until EnableObj
    // is called for it.
    if (isIconClean) {
        EnableBtn();
        if (cleanObjPanel) cleanObjPanel->setActive(true);
        for (const auto& icon : cleanIconBtn) EM::popUp(icon, 0.0f, 1.0f, 1.0f);
        return;
    }
    EnableObj(eng::at(cleanOrder, curBtn));
    // curBtn is the position of the next tool to hand out, not of the current one. With order
    // "20", tool 2 leaves it at 1 and tool 0 at 2; when tool 0 finishes, 2 is no longer below the
    // size and the level ends.
    ++curBtn;
}

void CleaningManager::EnableBtn() {
    EM::EnableDrag(cleanIconBtn, false);
    // Icons are indexed by tool number, not by place in the order.
    EM::EnableDrag(eng::at(cleanIconBtn, eng::at(cleanOrder, curBtn)), true);
    ++curBtn;
}

void CleaningManager::EnableObj(int n) {
    eng::SceneObject& tool = *ObjArg(eng::at(CleanObjects, n));
    tool.setActive(true);
    EM::EnableDrag(tool, true);
    EM::popUp(tool, 0.0f, 1.0f, 0.7f);
    if (isPopupAvailable) {
        if (const auto p = entryOr(CleanPopup, n))
            p->setActive(true);
        else
            ErrorThrow("Clean Popup Not Set");
    }
    // This flag is what lets onDrag act on the tool; ProgressEndCheck takes it away again.
    setRub(n, true);
}

void CleaningManager::BeginClean(eng::SceneObject* obj) {
    eng::SceneObject& tool = *ObjArg(obj);
    curID = toolNumber(tool);
    curObj = &tool;
    Pos = tool.position();
    cleaning_ = true;
    if (loader)
        loader->setActive(true);
    else
        ErrorThrow("Progress Loader Not Set");
    if (const auto p = entryOr(CleanParticle, curID)) p->object().setActive(true);
    sound::particle(curID + soundStartIndex);
    // Reach is measured from the tool's own hit point if it has one, otherwise from the tool.
    const auto hit = entryOr(CleanHit, curID);
    curCleanHit = hit ? hit : curObj;
}

// The end check stops the drag event at its first firing: the spots keep their opacity, so
// a later spot of the same event would fire it again.
void CleaningManager::onDrag() {
    if (!cleaning_ || !rubs(curID)) return;
    // The tool follows the pointer before its rule is looked at, so tools that rub nothing can
    // still be moved.
    EM::getMousePosition(curObj);
    const RubRule rule = ruleFor(curID);
    if (!rule.set || (curID == 0 && showerMode != 0)) return;
    const Objs& set = this->*rule.set;
    const float n = static_cast<float>(set.size());
    const auto particles = rule.particle ? entryOr(CleanParticle, curID) : nullptr;
    for (std::size_t i = 0; i < set.size(); ++i) {
        eng::SceneObject& spot = *ObjArg(set[i]);
        const float a = EM::getAlpha(spot);
        if (rule.fill ? a >= 1.0f : a <= 0.0f) continue;
        const float d = EM::getDistance(spot, curCleanHit);
        if (curID == 1 && i == 1) ErrorThrow(std::to_string(d));
        if (d < rule.reach) {
            if (particles) particles->emit(1);
            EM::setAlpha(spot, rule.fill ? a + rule.step : a - rule.step);
            if (rule.mud)
                if (const auto partner = entryOr(dirtyMud, static_cast<int>(i)))
                    EM::setAlpha(partner, EM::getAlpha(partner) - rule.step);
            const float sum = EM::getAlpha(set);
            // With four spots totalling 1.0, a clearing tool stands at 1 - 1/4 = 0.75 and a
            // filling one at 0.25. Mud partners are not counted. An empty set never gets here, so
            // n is not zero.
            scaleVal = rule.fill ? sum / n : 1.0f - sum / n;
            if (bar) EM::SetScale(bar, scaleVal, 1.0f, 1.0f);
        }
        if (ProgressEndCheck()) return;
    }
}

bool CleaningManager::ProgressEndCheck() {
    if (scaleVal < kProgressEnd) return false;
    if (curID == 0) ++showerMode;
    if (const auto p = entryOr(CleanParticle, curID)) p->object().setActive(false);
    scaleVal = 0.0f;
    // The flag and the tool must be switched off before checkCleaningEnd. If the order names the
    // same tool twice running, as in "11", EnableObj switches both on again, and doing this later
    // would undo it.
    setRub(curID, false);
    if (loader) loader->setActive(false);
    sound::stopAll();
    if (bar) EM::SetScale(bar, 0.01f, 1.0f, 1.0f);
    curObj->setPosition(Pos);
    curObj->setActive(false);
    checkCleaningEnd();
    return true;
}

void CleaningManager::checkCleaningEnd() {
    if (curBtn < static_cast<int>(cleanOrder.size())) {
        if (isIconClean) {
            EnableBtn();
            return;
        }
        const int next = cleanOrder[static_cast<std::size_t>(curBtn)];
        ErrorThrow(std::to_string(next));
        EnableObj(next);
        ++curBtn;
        return;
    }
    ErrorThrow("CLEANING LEVEL FINSIHED");
    if (onCompleteCleaning.hasBindings()) onCompleteCleaning.fire();
}

void CleaningManager::EndClean() {
    if (!cleaning_) return;
    // Progress is not reset: the spots keep their opacity, so the next drag goes on from there.
    // After a finished tool this still runs on release, because ProgressEndCheck leaves cleaning_
    // set.
    cleaning_ = false;
    sound::stopAll();
    curObj->setPosition(Pos);
    if (const auto p = entryOr(CleanParticle, curID)) p->object().setActive(false);
}

void registerCleaningManager() { eng::registerComponent<CleaningManager>(); }

}  // namespace game
