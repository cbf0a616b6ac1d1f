/*
 * Carries a drag step from pick-up to completion. A begin handler stores the item and its start
 * position and, for the drags that use a copy, its sprite and number; the drag handler then moves
 * the copy, or the item itself after BeginDragObj. An end handler compares a distance with a reach
 * and either fills the target or gives the item back. These handlers share `curObj`, `curId`,
 * `curSpr`, `dist` and `count`, so a begin handler has to run before its end handler. EndDrag and
 * EndDragGroup finish through countPlacement, which compares `count` with the number of targets.
 */
#include "activities/simple_drag.hpp"

#include "activities/step_components.hpp"
#include "core/extension_methods.hpp"
#include "engine/engine.hpp"
#include "engine/error.hpp"
#include "engine/ui.hpp"

namespace game {

using EM = ExtensionMethods;

namespace {

using M = SimpleDragManager;
// Entry g must be the list of group g, because the same index selects the flags in
// isGroupObjPlaced and is the number after the dash in an object's name.
constexpr M::Objs M::*kGroupFields[M::kGroups] = {&M::group0EndObjs, &M::group1EndObjs, &M::group2EndObjs,
                                                  &M::group3EndObjs, &M::group4EndObjs, &M::group5EndObjs,
                                                  &M::group6EndObjs, &M::group7EndObjs, &M::group8EndObjs,
                                                  &M::group9EndObjs};

void setAlpha(const eng::Ref<eng::SceneObject>& o, float a) {
    if (o) EM::setAlpha(o, a);
}

}  // namespace

// The strings are the names by which scene data and callbacks refer to these members, so a rename
// here must be matched there. Run-time state such as `curId` and `count` is left out.
void SimpleDragManager::describe(eng::Describe<SimpleDragManager>& d) {
    d.field("hand", &M::hand)
        .field("runObj", &M::runObj)
        .field("dragObjsParent", &M::dragObjsParent)
        .field("dragObjsEndparent", &M::dragObjsEndparent)
        .field("trayL", &M::trayL)
        .field("trayR", &M::trayR)
        .field("model", &M::model)
        .field("mouth", &M::mouth)
        .field("animFood", &M::animFood)
        .field("rewP", &M::rewP)
        .field("hitValue", &M::hitValue)
        .field("levelMode", &M::levelMode)
        .field("isDefaultStart", &M::isDefaultStart)
        .field("endObjs", &M::endObjs);
    for (int g = 0; g < kGroups; ++g) d.field("group" + std::to_string(g) + "EndObjs", kGroupFields[g]);
    d.field("curFoodId", &M::curFoodId)
        .field("OnComplete", &M::OnComplete)
        .method("StartDrag", &M::StartDrag)
        .method("BeginDrag", &M::BeginDrag)
        .method("BeginDragGroup", &M::BeginDragGroup)
        .method("BeginDragRunObj", &M::BeginDragRunObj)
        .method("BeginDragObj", &M::BeginDragObj)
        .method("Drag", &M::Drag)
        .method("DragRunObj", &M::DragRunObj)
        .method("DragObj", &M::DragObj)
        .method("EndDrag", &M::EndDrag)
        .method("EndDragGroup", &M::EndDragGroup)
        .method("EndDragModel", &M::EndDragModel)
        .method("EndDragFeed", &M::EndDragFeed)
        .method("FeedEndCheck", &M::FeedEndCheck)
        .method("EndDragModelObj", &M::EndDragModelObj)
        .method("EndDragDress", &M::EndDragDress);
}

SimpleDragManager::Objs& SimpleDragManager::groupTargets(int g) { return this->*kGroupFields[g]; }

// Summed afresh on each call: 4 entries in endObjs with groups of 3 and 2 give 9 placements to
// make.
int SimpleDragManager::totalTargets() const {
    int n = static_cast<int>(endObjs.size());
    for (const auto f : kGroupFields) n += static_cast<int>((this->*f).size());
    return n;
}

void SimpleDragManager::OnStart() {
    // One flag per target. StartDrag writes these flags by index without resizing them, so this
    // has to run first and the lists must not grow in between.
    for (int g = 0; g < kGroups; ++g) isGroupObjPlaced[static_cast<std::size_t>(g)].assign(groupTargets(g).size(), false);
    if (dragObjsParent) {
        dragObjs.clear();
        for (eng::SceneObject* c : dragObjsParent->children()) dragObjs.emplace_back(c);
        dragObjsCount = static_cast<int>(dragObjs.size());
    }
    // Comes last because StartDrag uses both the flags and the item list built above.
    if (isDefaultStart) StartDrag();
}

void SimpleDragManager::StartDrag() {
    if (trayL) {
        EM::EnableDrag(trayL, true);
        EM::EnableDrag(trayR, true);
    }
    object().setActive(true);
    EM::VisibleObj(object(), true);
    // The hand points at the first single target, or else at the first target of group 0. If both
    // lists are empty, or there are no items, no hint is shown.
    const eng::Ref<eng::SceneObject> first =
        !endObjs.empty() ? endObjs.front() : (!group0EndObjs.empty() ? group0EndObjs.front() : nullptr);
    if (first && !dragObjs.empty()) EM::arrowhandAnim(hand, dragObjs.front(), first, 1.0f);
    for (const auto& item : dragObjs) {
        EM::VisibleObj(item, true);
        ObjArg(item)->setActive(true);
    }
    const eng::Color white{255.0f, 255.0f, 255.0f, 255.0f};  // as the scenes write it
    for (const auto& t : endObjs) EM::SetColor(t, white);
    for (int g = 0; g < kGroups; ++g) {
        Objs& targets = groupTargets(g);
        for (std::size_t k = 0; k < targets.size(); ++k) {
            // The third target of group 1 becomes "2-1", the same form that BeginDragGroup reads
            // from a dragged object.
            ObjArg(targets[k])->name = std::to_string(k) + "-" + std::to_string(g);
            EM::SetColor(targets[k], white);
            // Frees the target again, so a step that is started a second time can fill it once
            // more.
            isGroupObjPlaced[static_cast<std::size_t>(g)][k] = false;
        }
    }
}

// Common start of the drags that use a copy: the item stays where it is, and the copy takes over
// its rotation, scale and, unless `keepRunSprite` is set, its sprite. An item whose name fails
// NameCheck leaves `curId` from the drag before.
void SimpleDragManager::begin(eng::SceneObject* obj, bool transparent, bool keepRunSprite) {
    if (hand) EM::HideHand(hand);
    eng::SceneObject& item = *ObjArg(obj);
    curObj = &item;
    if (transparent) EM::setAlpha(item, 0.0f);
    curSpr = EM::GetSprite(item);
    if (EM::NameCheck(item)) curId = *eng::tryParseInt(item.name);
    startPos = item.position();
    eng::SceneObject& copy = *ObjArg(runObj);
    copy.setRotation(item.rotation());
    copy.setLocalScale(item.localScale());
    if (!keepRunSprite) EM::ChangSprite(copy, curSpr);
    copy.setActive(true);
}

void SimpleDragManager::BeginDrag(eng::SceneObject* obj) { begin(obj, true, false); }

void SimpleDragManager::BeginDragRunObj(eng::SceneObject* obj) {
    const auto id = eng::tryParseInt(ObjArg(obj)->name);
    // The number is needed before begin() has set `curId`, so it is read from the name here, with
    // the previous `curId` as fallback. Items 3 and 4 leave the copy with the sprite it already
    // has.
    const int n = id ? *id : curId;
    begin(obj, true, n == 3 || n == 4);
}

// "id-group": a group outside 0 to 9 keeps the group of the drag before (none at first).
void SimpleDragManager::BeginDragGroup(eng::SceneObject* obj) {
    // In "Can" mode the item stays opaque while its copy is dragged, as it remains available after
    // a hit.
    begin(obj, levelMode != "Can", false);
    const std::string& name = curObj->name;
    const auto dash = name.find('-');
    // "4-2" gives id 4 and group 2. Without a dash both stay empty, `curId` is what begin() left
    // and the name is logged.
    const auto id = dash == std::string::npos ? std::nullopt : eng::tryParseInt(std::string_view(name).substr(0, dash));
    const auto g = dash == std::string::npos ? std::nullopt : eng::tryParseInt(std::string_view(name).substr(dash + 1));
    if (id) curId = *id;
    if (g && *g >= 0 && *g < kGroups) {
        curGId = *g;
        // The list and its flags are copies, which is why EndDragGroup has to record a placement
        // in isGroupObjPlaced as well.
        curGroupEndObjs = groupTargets(curGId);
        isCurGroupObjPlaced = isGroupObjPlaced[static_cast<std::size_t>(curGId)];
    } else {
        eng::log("SimpleDragManager: \"" + name + "\" names no group 0 to 9");
    }
}

void SimpleDragManager::BeginDragObj(eng::SceneObject* obj) {
    if (hand) EM::HideHand(hand);
    curObj = obj;
    // Taken before the item changes parent, so that EndDragModelObj can put it back where it was
    // picked up.
    startPos = curObj->position();
    if (dragObjsEndparent) curObj->setParent(dragObjsEndparent.get(), true);
}

void SimpleDragManager::Drag() { EM::getMousePosition(runObj); }
void SimpleDragManager::DragObj() {
    if (curObj) EM::getMousePosition(curObj);
}

// The reach is strict: with a hitValue of 1.5, a distance of 1.5 is a miss. The measured value
// stays in `dist` after the call, and EndDragDress relies on that.
bool SimpleDragManager::near(eng::SceneObject& to) {
    dist = EM::getDistance(runObj, to);
    return dist < hitValue;
}

// Enough to undo a drag that used the copy, since the item itself was not moved.
void SimpleDragManager::missed() { setAlpha(curObj, 1.0f); }

void SimpleDragManager::EndDrag() {
    if (!curObj) return;
    const eng::Ref<eng::SceneObject> target = entryOr(endObjs, curId);
    if (target && near(*target)) {
        curObj->setActive(false);
        target->setActive(true);
        // The emitter is moved before countPlacement plays it, so the burst appears on the target.
        if (rewP) rewP->object().setPosition(target->position());
        countPlacement();
    } else {
        missed();
    }
    runObj->setActive(false);
}

void SimpleDragManager::EndDragGroup() {
    if (!curObj) return;
    // A group drag that named no group has no targets to fill.
    int hit = -1;
    if (curGId >= 0)
        for (std::size_t i = 0; i < curGroupEndObjs.size(); ++i) {
            // Filled targets are skipped, and the first free one in list order wins, not the
            // nearest: with a hitValue of 2 and distances of 1.8 and 0.5, the first is taken.
            if (i < isCurGroupObjPlaced.size() && isCurGroupObjPlaced[i]) continue;
            if (!near(*ObjArg(curGroupEndObjs[i]))) continue;
            hit = static_cast<int>(i);
            break;
        }
    if (hit < 0) {
        missed();
        runObj->setActive(false);
        return;
    }
    const auto i = static_cast<std::size_t>(hit);
    if (i < isCurGroupObjPlaced.size()) isCurGroupObjPlaced[i] = true;
    auto& flags = isGroupObjPlaced[static_cast<std::size_t>(curGId)];
    // The next BeginDragGroup overwrites the working copy with these flags; without this write the
    // target would count as free again.
    if (i < flags.size()) flags[i] = true;
    const bool can = levelMode == "Can";
    if (!can) curObj->setActive(false);
    eng::SceneObject& target = *curGroupEndObjs[i];
    target.setActive(true);
    EM::popUp(target, 0.0f, 1.0f, 0.7f);
    // In "Can" mode the target takes on the look of the dragged item, which stays active and can
    // be used again.
    if (can) EM::ChangSprite(target, curSpr);
    if (rewP) rewP->object().setPosition(target.position());
    countPlacement();
    runObj->setActive(false);
}

// Model and feed drops count too, so the step ends once the count has reached the targets.
void SimpleDragManager::countPlacement() {
    if (rewP) rewP->play();
    ++count;
    if (count < totalTargets()) return;
    // Reset before endStep, so a listener of OnComplete that starts the step again counts from
    // zero.
    count = 0;
    eng::log("Finnn");
    endStep();
}

// With trays the step stays in view and just its trays stop being draggable; without them the
// step's object is hidden. The event comes last, so that what its listeners change is not
// overwritten here.
void SimpleDragManager::endStep() {
    if (trayL) {
        EM::EnableDrag(trayL, false);
        EM::EnableDrag(trayR, false);
    } else {
        EM::VisibleObj(object(), false);
    }
    OnComplete.fire();
}

// The distance is measured to the model, while `curId` selects which entry of endObjs appears.
// `count` goes up, but this handler does not compare it with the total and does not fire
// OnComplete.
void SimpleDragManager::EndDragModel() {
    if (!curObj) return;
    if (near(*ObjArg(model))) {
        ObjArg(eng::at(endObjs, curId))->setActive(true);
        ++count;
        curObj->setActive(false);
        if (rewP) {
            rewP->object().setPosition(model->position());
            rewP->play();
        }
    } else {
        missed();
    }
    runObj->setActive(false);
}

void SimpleDragManager::EndDragFeed() {
    if (!curObj) return;
    // near() stands first so that `dist` is updated on every release. The wrong food, or a second
    // item during a bite, is treated as a miss.
    if (near(*ObjArg(mouth)) && curId == curFoodId && !isEating) {
        isEating = true;
        ++count;
        curObj->setActive(false);
        eng::SceneObject& food = *ObjArg(animFood);
        EM::ChangSprite(food, curSpr);
        food.setPosition(mouth->position());
        // The bite before shrank this object to zero, so it needs its full scale back before it is
        // shown.
        food.setLocalScale(glm::vec3(1.0f));
        food.setActive(true);
        EM::scaleTo(food, 0.0f, 0.0f, 0.0f, kBiteSeconds, object(), "FeedEndCheck");
        if (rewP) {
            rewP->object().setPosition(mouth->position());
            rewP->play();
        }
    } else {
        missed();
    }
    runObj->setActive(false);
}

// Reached by name when the shrinking ends. It allows the next bite and fires OnComplete after each
// one, without looking at `count`.
void SimpleDragManager::FeedEndCheck() {
    isEating = false;
    if (animFood) animFood->setActive(false);
    OnComplete.fire();
}

// The object stays on the model and draggable, so only its first arrival ends the step.
void SimpleDragManager::EndDragModelObj() {
    if (!curObj) return;
    // Here the item itself was dragged, so its own distance counts, not that of the copy, and
    // `dist` is left alone.
    if (EM::getDistance(curObj, model) < hitValue) {
        curObj->setPosition(model->position());
        if (ended_) return;
        ended_ = true;
        ++count;
        if (rewP) {
            rewP->object().setPosition(model->position());
            rewP->play();
        }
        endStep();
        return;
    }
    if (dragObjsParent) curObj->setParent(dragObjsParent.get(), true);
    curObj->setPosition(startPos);
}

// `dist` is the one the drop test bound before this handler on the same release measured
// (EndDragModel, for a dress drag).
void SimpleDragManager::EndDragDress() {
    if (!curObj) return;
    // A release at 4 units or more gives the item back the sprite it was picked up with; a nearer
    // one leaves its present sprite. This reach does not depend on hitValue.
    if (dist >= kDressReach) EM::SetSprite(curObj, curSpr, 100.0f, true);
    missed();
    runObj->setActive(false);
}

void registerSimpleDrag() { eng::registerComponent<SimpleDragManager>(); }

}  // namespace game
