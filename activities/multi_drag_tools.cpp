/*
 * Carries two kinds of drag step from start-up to the OnComplete event. DragToolSetup turns the
 * dragged object's name into an index that picks its target and extras from parallel arrays;
 * BeginDrag saves what EndDrag needs to put the object back, and hits are counted in CommonStep.
 * DragToolManager moves one tool: ToolDrag picks an item up, ToolEndDrag places its sprite in a
 * slot, and HitActivity readies the tool for the next item. In both, the start may be a tween that
 * names the start method as its callback, and the number of end targets decides when the step is
 * over.
 */
#include "activities/multi_drag_tools.hpp"

#include <charconv>
#include <climits>

#include "activities/activity_sound.hpp"
#include "core/extension_methods.hpp"
#include "engine/engine.hpp"
#include "engine/error.hpp"

namespace game {

using EM = ExtensionMethods;

namespace {

// A drag object's index is its name, which the set-up made "0", "1", ...
int indexOf(const eng::SceneObject& o) {
    int v = 0;
    const char* end = o.name.data() + o.name.size();
    const auto [p, ec] = std::from_chars(o.name.data(), end, v);
    // The whole name must parse as a decimal int: "12" gives 12, while "12a" stops at the letter
    // with p != end and throws. A number too large for int sets ec and throws as well.
    if (ec != std::errc() || p != end || o.name.empty())
        throw eng::ScriptError("\"" + o.name + "\" is not the index of a drag object");
    return v;
}

// Entry i of an optional per-index array: null when the array is empty or the entry unset.
template <class T>
T optionalAt(const std::vector<T>& list, int i) {
    // An empty array turns the extra off for every index. A non-empty one must reach index i, with
    // null entries for objects that lack the extra.
    return list.empty() ? T{} : eng::at(list, i);
}


}  // namespace

// ---- DragToolSetup -------------------------------------------------------------------------------

void DragToolSetup::describe(eng::Describe<DragToolSetup>& d) {
    describeLevelEnd(d);
    // The tweens in this class pass "StartTool" and "DoInvoke" as strings, so those two names must
    // stay equal to the ones registered here.
    d.field("soundIndex", &DragToolSetup::soundIndex)
        .field("hitValue", &DragToolSetup::hitValue)
        .field("startRotateZ", &DragToolSetup::startRotateZ)
        .field("defaultStart", &DragToolSetup::defaultStart)
        .field("isLastHide", &DragToolSetup::isLastHide)
        .field("isFirstMove", &DragToolSetup::isFirstMove)
        .field("isLastMove", &DragToolSetup::isLastMove)
        .field("ispopUp", &DragToolSetup::ispopUp)
        .field("hand", &DragToolSetup::hand)
        .field("panel", &DragToolSetup::panel)
        .field("myPopup", &DragToolSetup::myPopup)
        .field("rewP", &DragToolSetup::rewP)
        .field("dragParent", &DragToolSetup::dragParent)
        .field("dragSprs", &DragToolSetup::dragSprs)
        .field("dragObjs", &DragToolSetup::dragObjs)
        .field("dragHitObjs", &DragToolSetup::dragHitObjs)
        .field("endObjs", &DragToolSetup::endObjs)
        .field("movePoses", &DragToolSetup::movePoses)
        .field("animators", &DragToolSetup::animators)
        .field("gridObjs", &DragToolSetup::gridObjs)
        .field("OnComplete", &DragToolSetup::OnComplete)
        .method("onNameChange", &DragToolSetup::onNameChange)
        .method("StartTool", &DragToolSetup::StartTool)
        .method("ShowTool", &DragToolSetup::ShowTool)
        .method("BeginDrag", &DragToolSetup::BeginDrag)
        .method("onDrag", &DragToolSetup::onDrag)
        .method("EndDrag", &DragToolSetup::EndDrag)
        .method("CommonStep", &DragToolSetup::CommonStep)
        .method("PlayReveal", &DragToolSetup::PlayReveal)
        .method("DoInvoke", &DragToolSetup::DoInvoke)
        .method("setSounds", &DragToolSetup::setSounds)
        .method("ChangeSpr", &DragToolSetup::ChangeSpr)
        .method("SetLowAlpha", &DragToolSetup::SetLowAlpha);
}

// Picks only what moves. The tween callbacks still go to object(), because that is where this
// component's methods live.
eng::SceneObject& DragToolSetup::flying() { return panel ? *panel : object(); }

void DragToolSetup::OnStart() {
    // Must come before any drag, since BeginDrag finds an object's target through its name.
    onNameChange();
    EM::Active(endObjs, false);
    EM::EnableDrag(object(), false);
    // Without defaultStart the step stays closed to drags until StartTool or ShowTool is called
    // from elsewhere.
    if (!defaultStart) return;
    if (isFirstMove)
        EM::moveTo(flying(), eng::at(movePoses, 0), eng::at(movePoses, 1), 1.0f, object(), "StartTool");
    else
        StartTool();
}

void DragToolSetup::onNameChange() {
    // Position i here is also the index into endObjs and the optional arrays, so reordering
    // dragObjs alone pairs objects with the wrong targets. An object listed twice keeps its later
    // index.
    for (std::size_t i = 0; i < dragObjs.size(); ++i) ObjArg(dragObjs[i])->name = std::to_string(i);
}

void DragToolSetup::StartTool() {
    // When the pop-up is shown instead, this call ends with drags still ignored; ShowTool has to
    // run later to open the step.
    if (!showPopupInstead(myPopup)) ShowTool();
}

void DragToolSetup::ShowTool() {
    eng::SceneObject& self = object();
    self.setActive(true);
    // A tool that flew in is already in view, so it does not pop as well. The pop ends at the
    // scale read here: a tool at 0.8 grows from 0 to 0.8.
    if (ispopUp && !isFirstMove) EM::popUp(self, 0.0f, self.localScale().x, 1.0f);
    EM::VisibleObj(self, true);
    // Opens the gate that BeginDrag, onDrag and EndDrag test.
    isDragStart = true;
    if (!endObjs.empty() && endObjs[0] && hand) EM::arrowhandAnim(hand, eng::at(dragObjs, 0), endObjs[0], 1.0f);
}

void DragToolSetup::BeginDrag(eng::SceneObject* obj) {
    if (!isDragStart) return;
    if (hand) EM::HideHand(hand);
    eng::SceneObject& o = *ObjArg(obj);
    // The index and the target are looked up before the object's sprite, parent or rotation
    // changes, so a bad name throws with the object still as it was.
    const int id = indexOf(o);
    eng::SceneObject& target = *eng::at(endObjs, id);
    curObj = &o;
    curId = id;
    // Taken before the object follows the pointer; EndDrag returns it here after a hit and after a
    // miss.
    Pos = o.position();
    const eng::Ref<eng::SceneObject> hitPoint = optionalAt(dragHitObjs, id);
    // Reach is measured from the hit point if this index has one, otherwise from the object
    // itself.
    curHitObj = hitPoint ? hitPoint : curObj;
    o.setEulerAngles({0.0f, 0.0f, startRotateZ});
    // Cleared for each drag because mySpr may still hold the sprite of an earlier object, which a
    // miss must not put on this one.
    spriteSwapped_ = false;
    if (const eng::Sprite* spr = optionalAt(dragSprs, id)) {
        mySpr = EM::GetSprite(o);
        EM::SetSprite(o, spr, 100.0f, true);
        spriteSwapped_ = true;
    }
    switchAnimator(optionalAt(animators, id), true);
    if (dragParent) {
        // Parent and sibling index are read before setParent, which changes both.
        tempParent = o.parent();
        childIndex = o.siblingIndex();
        o.setParent(dragParent.get(), true);
    }
    // The ghost: the target shows, half as opaque as it is.
    target.setActive(true);
    // A target at alpha 1.0 shows at 0.5. EndDrag adds the same 0.5 in both of its branches, so
    // repeated misses do not fade the target step by step.
    EM::setAlpha(target, EM::getAlpha(target) - 0.5f);
    o.setSiblingIndex(INT_MAX);  // drawn over its siblings
    // Set last, so a begin that throws part-way does not itself arm onDrag and EndDrag.
    dragging_ = true;
}

void DragToolSetup::onDrag() {
    if (!isDragStart || !dragging_) return;
    EM::getMousePosition(curObj);
}

// Only the target of the object's own index counts.
void DragToolSetup::EndDrag() {
    if (!isDragStart || !dragging_) return;
    dragging_ = false;
    eng::SceneObject& o = *curObj;
    eng::SceneObject& target = *eng::at(endObjs, curId);
    // Has to be measured before the object is moved back to Pos, or it would give the distance
    // from the resting place.
    dist = EM::getDistance(curHitObj, target);
    // The limit is exclusive: with hitValue 1.0 a distance of 0.9 hits and exactly 1.0 misses.
    if (dist < hitValue) {
        o.setActive(false);
        if (const eng::Ref<eng::SceneObject> grid = optionalAt(gridObjs, curId)) grid->setActive(false);
        target.setActive(true);
        EM::setAlpha(target, EM::getAlpha(target) + 0.5f);
        // On the last hit this may fire OnComplete at once, before the lines below have put the
        // object back under its old parent.
        CommonStep();
        PlayReveal(&target);
    } else {
        o.setPosition(Pos);
        // Only a miss needs the old sprite back, since after a hit the object is switched off and
        // the target stands in for it.
        if (spriteSwapped_) EM::SetSprite(o, mySpr, 100.0f, true);
        target.setActive(false);
        EM::setAlpha(target, EM::getAlpha(target) + 0.5f);
    }
    spriteSwapped_ = false;
    switchAnimator(optionalAt(animators, curId), false);
    o.setPosition(Pos);
    if (dragParent) {
        // The parent goes first, because childIndex counts among the children of the old parent.
        o.setParent(tempParent.get(), true);
        o.setSiblingIndex(childIndex);
    }
    o.setEulerAngles(glm::vec3(0.0f));
}

// Without the fly-out the step ends before the last reveal plays.
void DragToolSetup::CommonStep() {
    ++count;
    // Hits are counted against endObjs, not dragObjs: with three targets the first two hits return
    // here and the third ends the step.
    if (count < static_cast<int>(endObjs.size())) return;
    if (isLastHide) object().setActive(false);
    // The fly-out runs the fly-in's two poses in reverse, and OnComplete then waits for DoInvoke
    // at the end of the tween.
    if (isLastMove)
        EM::moveTo(flying(), eng::at(movePoses, 1), eng::at(movePoses, 0), 1.0f, object(), "DoInvoke");
    else
        OnComplete.fire();
}

void DragToolSetup::PlayReveal(eng::SceneObject* obj) { playReveal(rewP, obj); }

void DragToolSetup::setSounds() { sound::oneShot(soundIndex); }

// ---- DragToolManager ------------------------------------------------------------------------------

void DragToolManager::describe(eng::Describe<DragToolManager>& d) {
    describeLevelEnd(d);
    d.field("hand", &DragToolManager::hand)
        .field("dropPos", &DragToolManager::dropPos)
        .field("moveObj", &DragToolManager::moveObj)
        .field("toolObj", &DragToolManager::toolObj)
        .field("toolHitObj", &DragToolManager::toolHitObj)
        .field("rewP", &DragToolManager::rewP)
        .field("countTxt", &DragToolManager::countTxt)
        .field("isDefaultStart", &DragToolManager::isDefaultStart)
        .field("isFirstMove", &DragToolManager::isFirstMove)
        .field("isLastMove", &DragToolManager::isLastMove)
        .field("isLastHide", &DragToolManager::isLastHide)
        .field("isIndividualEndHitMode", &DragToolManager::isIndividualEndHitMode)
        .field("pickHitValue", &DragToolManager::pickHitValue)
        .field("dropHitHitValue", &DragToolManager::dropHitHitValue)
        .field("items", &DragToolManager::items)
        .field("endItems", &DragToolManager::endItems)
        .field("movePoses", &DragToolManager::movePoses)
        .field("OnComplete", &DragToolManager::OnComplete)
        .method("StartDragTool", &DragToolManager::StartDragTool)
        .method("UpdateCountTxt", &DragToolManager::UpdateCountTxt)
        .method("ToolBeginDrag", &DragToolManager::ToolBeginDrag)
        .method("ToolDrag", &DragToolManager::ToolDrag)
        .method("ToolEndDrag", &DragToolManager::ToolEndDrag)
        .method("PlayReveal", &DragToolManager::PlayReveal)
        .method("HitActivity", &DragToolManager::HitActivity)
        .method("DoInvoke", &DragToolManager::DoInvoke)
        .method("DishCooked", &DragToolManager::DishCooked);
}

void DragToolManager::OnStart() {
    // The counter's total comes from items, but HitActivity ends the step by endItems. The lists
    // need equal lengths for the text to finish at, say, "4/4".
    totalCount = static_cast<int>(items.size());
    if (!isDefaultStart) return;
    if (isFirstMove)
        EM::moveTo(moveObj, eng::at(movePoses, 0), eng::at(movePoses, 1), 1.0f, object(), "StartDragTool");
    else
        StartDragTool();
}

// The sounds go through the scene's panel like every activity sound; a scene without one
// ("SettingPanel") still plays the step through, silently.
void DragToolManager::StartDragTool() {
    eng::log("pp");
    const eng::SceneObject* panelObj = eng::find(kSettingsPanelName);
    settingsMngr = panelObj ? panelObj->get<SettingsManager>() : nullptr;
    eng::SceneObject& tool = *toolObj;
    // Read once the tool is in place, after any fly-in. It is a local position, so it stays right
    // relative to the parent when HitActivity restores it.
    toolstartPos = tool.localPosition();
    tool.setActive(true);
    EM::VisibleObj(tool, true);
    EM::arrowhandAnim(hand, tool, eng::at(items, 0), 1.0f);
    // One flag per end slot, sized here because ToolEndDrag reads and writes it by slot index.
    if (isIndividualEndHitMode) isPlaced.assign(endItems.size(), false);
    shown_ = true;
    UpdateCountTxt();
}

void DragToolManager::UpdateCountTxt() {
    if (countTxt) countTxt->text = std::to_string(curStep) + "/" + std::to_string(totalCount);
}

void DragToolManager::ToolBeginDrag() {
    if (!shown_) return;
    hand->setActive(false);
    // curObj is what follows the pointer; hitObj is the point that measures reach and displays the
    // carried item.
    curObj = toolObj;
    hitObj = toolHitObj;
    pos = curObj->position();
    dragging_ = true;
}

// The first switched-on item in array order within reach of the carry point is picked up.
void DragToolManager::ToolDrag() {
    if (!shown_ || !dragging_) return;
    EM::getMousePosition(curObj);
    // One item at a time. A missed drop leaves isCatched set, so the next drag carries on with the
    // same item.
    if (isCatched) return;
    eng::SceneObject& carry = *hitObj;
    for (const auto& ref : items) {
        eng::SceneObject* item = ref.get();
        // A picked item is switched off below, and this test then keeps it from being picked
        // again.
        if (!item || !item->isActiveInTree() || EM::getDistance(*item, carry) >= pickHitValue) continue;
        isCatched = true;
        // The hint towards the drop point is given for the first pick only.
        if (!isFirst) {
            isFirst = true;
            // Individual mode needs no drop point, and then has no hint to it.
            if (dropPos) EM::arrowhandAnim(hand, *item, dropPos, 1.0f);
        }
        curSpr = EM::GetSprite(*item);
        // Replaces the position saved at the start of the drag, so a missed drop parks the tool
        // where the item lay.
        pos = item->position();
        item->setActive(false);
        // The carry point takes over the item's sprite, rotation and scale, and so stands in for
        // the item that was just hidden.
        EM::SetSprite(carry, curSpr, 100.0f, true);
        carry.setRotation(item->rotation());
        carry.setLocalScale(item->localScale());
        carry.setActive(true);
        sound::drop();
        return;
    }
}

void DragToolManager::ToolEndDrag() {
    if (!shown_ || !dragging_) return;
    dragging_ = false;
    if (isCatched) {
        eng::SceneObject& carry = *hitObj;
        if (isIndividualEndHitMode) {
            for (std::size_t i = 0; i < endItems.size(); ++i) {
                eng::SceneObject& slot = *ObjArg(endItems[i]);
                // The first free slot in array order within reach wins, even if a later one is
                // nearer. Filled slots are passed over, so overlapping slots can each take an
                // item.
                if (EM::getDistance(carry, slot) >= dropHitHitValue || eng::at(isPlaced, i)) continue;
                isPlaced[i] = true;
                dropInto(slot);
                return;
            }
        } else if (EM::getDistance(carry, dropPos) < dropHitHitValue) {
            // Slots fill in array order whichever item is carried: the third drop finds curStep at
            // 2 and uses endItems[2]. The slot is chosen before HitActivity raises curStep.
            dropInto(*ObjArg(eng::at(endItems, curStep)));
            return;
        }
    }
    // No drop: back where the drag began, or where the carried item lay.
    curObj->setPosition(pos);
}

void DragToolManager::dropInto(eng::SceneObject& slot) {
    EM::SetSprite(slot, curSpr, 100.0f, true);
    // Starts before HitActivity, which may hide this object and fire OnComplete on the last drop.
    PlayReveal(&slot);
    HitActivity();
}

void DragToolManager::PlayReveal(eng::SceneObject* obj) { playReveal(rewP, obj); }

// After the last slot the counter keeps the final count while curStep reads 0 again.
void DragToolManager::HitActivity() {
    hand->setActive(false);
    // Lets the next drag pick up another item.
    isCatched = false;
    eng::SceneObject& tool = *toolObj;
    tool.setLocalPosition(toolstartPos);
    hitObj->setActive(false);
    ++curStep;
    UpdateCountTxt();
    if (curStep < static_cast<int>(endItems.size())) return;
    eng::log("Success");
    curStep = 0;
    // Reached only when every slot has been counted, so the tool stays draggable between drops.
    EM::EnableDrag(tool, false);
    tool.setActive(false);
    if (isLastMove)
        EM::moveTo(moveObj, eng::at(movePoses, 1), eng::at(movePoses, 0), 1.0f, object(), "DoInvoke");
    else
        DoInvoke();
}

void DragToolManager::DoInvoke() {
    // Hiding waits until any fly-out is over, whereas DragToolSetup hides before it starts one. It
    // also precedes the event, so a listener can switch the object on again.
    if (isLastHide) object().setActive(false);
    OnComplete.fire();
}

void DragToolManager::DishCooked() { eng::log("Dish Cooked"); }

// Makes both classes known to the engine; registerActivityScripts calls it with the other activity
// groups.
void registerMultiDragTools() {
    eng::registerComponent<DragToolSetup>();
    eng::registerComponent<DragToolManager>();
}

}  // namespace game
