/*
 * Runs three kinds of drag step, each driven by a begin, a drag and an end handler that `describe`
 * registers by name. Set-up writes the group and the index into the object names, and the two item
 * managers read them back at begin and release, so set-up has to run before the first drag. Begin
 * stores the start position and sets `dragging_`; without that flag the drag and end handlers do
 * nothing. A release near enough to the right target raises `CompletedItems`, and the end check
 * compares that count with the list size before it fires `onCompleteDrag`.
 */
#include "activities/drag_and_drop.hpp"

#include <charconv>
#include <string_view>

#include "activities/activity_sound.hpp"
#include "core/extension_methods.hpp"
#include "engine/engine.hpp"
#include "engine/error.hpp"

namespace game {

using EM = ExtensionMethods;

// Walks the items once with `before` as the number of items in the groups already closed. Counts
// "2" and "3" over five items give 0-0, 0-1, 1-2, 1-3 and 1-4: at k = 2 the test 2 >= 2 + 0 closes
// group 0, and group 1 would close at k = 5.
void nameDragGroups(const std::vector<eng::Ref<eng::SceneObject>>& items,
                    const std::vector<eng::Ref<eng::SceneObject>>& targets, const std::vector<std::string>& counts,
                    std::size_t groups) {
    std::vector<int> count;
    for (std::size_t j = 0; j < counts.size() && j < groups; ++j) {
        int v = 0;
        const std::string& s = counts[j];
        const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // The whole string has to be digits, with an optional minus sign. "3a" parses as 3 and
        // stops early, which is why `v` is set back to 0 below.
        if (s.empty() || ec != std::errc() || p != s.data() + s.size()) {
            eng::log("\"" + s + "\" is not a group count");
            v = 0;
        }
        count.push_back(v);
    }
    int g = 0, before = 0;
    for (std::size_t k = 0; k < items.size(); ++k) {
        // The group advances at most once per item.
        const int inGroup = g < static_cast<int>(count.size()) ? count[static_cast<std::size_t>(g)] : 0;
        if (static_cast<int>(k) >= inGroup + before) {
            before += inGroup;
            ++g;
        }
        // `k` runs on over the whole list and does not restart per group, because the item
        // managers use it as the index of the placed look.
        ObjArg(items[k])->name = "DragObjects-" + std::to_string(g) + "-" + std::to_string(k);
    }
    for (std::size_t i = 0; i < targets.size(); ++i) ObjArg(targets[i])->name = std::to_string(i);
}

namespace {

// A decimal number that is the whole of `s`.
bool readNumber(std::string_view s, int& out) {
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

// For "DragObjects-1-3" the dashes are at 11 and 13, which cuts out "1" and "3". A third dash ends
// the index, so anything after it is ignored. The text before the first dash is not checked.
DragName readDragName(const eng::SceneObject& item) {
    const std::string& n = item.name;
    const auto a = n.find('-');
    const auto b = a == std::string::npos ? a : n.find('-', a + 1);
    const auto c = b == std::string::npos ? b : n.find('-', b + 1);
    DragName out;
    if (b == std::string::npos ||
        !readNumber(std::string_view(n).substr(a + 1, b - a - 1), out.group) ||
        !readNumber(std::string_view(n).substr(b + 1, c == std::string::npos ? c : c - b - 1), out.index))
        throw eng::ScriptError("\"" + n + "\" is not a drag item name");
    return out;
}

// A target whose name is not a plain number takes no group at all.
bool isTargetOf(const eng::SceneObject& target, int group) {
    int v = 0;
    return readNumber(target.name, v) && v == group;
}

void playStarAt(const eng::Ref<eng::ParticleEmitter>& star, const eng::SceneObject& at) {
    if (!star) {
        eng::log("Star Particle Not Set");
        return;
    }
    star->object().setPosition(at.position());
    star->play();
}

// ---- DragDropItems --------------------------------------------------------------------------------

void DragDropItems::ErrorThrow(const std::string& str) { eng::log(str); }

// Adds a group only where none exists, so one that is already on the object is kept as it is.
void DragDropItems::checkUiGroup(eng::SceneObject& o) {
    if (!o.get<eng::UiGroup>()) o.add<eng::UiGroup>();
}

// Leaves the items without input until `startItems` turns it on. Running it after `startItems`
// would switch the input off again.
void DragDropItems::setUpItems(const std::vector<std::string>& counts) {
    for (const auto& item : DragObjects) {
        checkUiGroup(*ObjArg(item));
        EM::EnableDrag(item, false);
    }
    if (hideEndObjects) EM::Active(DragEndObjects, false);
    nameDragGroups(DragObjects, DragHit, counts, counts.size());
}

// A missing hand is only logged; the pop-up and the slide still happen.
void DragDropItems::startItems(const eng::Ref<eng::SceneObject>& hintTo) {
    object().setActive(true);
    EM::EnableDrag(DragObjects, true);
    if (TutorialMode) {
        if (HandArrow)
            EM::arrowhandAnim(HandArrow, eng::at(DragObjects, handStartObj), hintTo, 1.0f);
        else
            ErrorThrow("Hand Pointer Missing");
        if (dragPopup) dragPopup->setActive(true);
    }
    if (isStartMove) slideFirstTarget(0, 1);
}

// `onComplete` is a method name handed over with this object, so it has to match a name registered
// in `describe`, as "selfOFF" does.
void DragDropItems::slideFirstTarget(int from, int to, const std::string& onComplete) {
    eng::SceneObject& target = *ObjArg(eng::at(DragHit, 0));
    target.setActive(true);
    const eng::Ref<eng::SceneObject>& start = eng::at(dustbinMovePoses, from);
    const eng::Ref<eng::SceneObject>& end = eng::at(dustbinMovePoses, to);
    if (onComplete.empty())
        EM::moveTo(target, start, end, 1.0f);
    else
        EM::moveTo(target, start, end, 1.0f, object(), onComplete);
}

// A frozen step returns before the hint is hidden, while an empty item list still hides it.
bool DragDropItems::beginItem(eng::SceneObject* obj) {
    if (isFreeze) return false;
    if (TutorialMode && HandArrow) EM::HideHand(HandArrow);
    if (DragObjects.empty()) {
        ErrorThrow("Drag Object Not Set");
        return false;
    }
    eng::SceneObject& item = *ObjArg(obj);
    // Read before any state changes: a bad name throws here and leaves the previous item, its
    // position and `dragging_` untouched.
    const DragName name = readDragName(item);
    curObj = &item;
    curDragID = name.group;
    CurEndID = name.index;
    Pos = item.position();
    dragging_ = true;
    return true;
}

bool DragDropItems::placeItem(bool burstWithLook) {
    bool shown = false;
    curObj->setActive(false);
    // The counter moves only in freeze mode. With `freezeCount` at 1 every placed item freezes the
    // step, and `isFreeze` has to be cleared before the next drag can begin.
    if (isFreezeMode && ++curFreezeCount >= freezeCount) {
        curFreezeCount = 0;
        isFreeze = true;
    }
    if (dragPopup) dragPopup->setActive(false);
    if (EndObjectVisible) {
        // The look is picked by the item's own index, not by its group or target.
        if (CurEndID >= 0 && CurEndID < static_cast<int>(DragEndObjects.size()) && DragEndObjects[static_cast<std::size_t>(CurEndID)]) {
            curEndObj = DragEndObjects[static_cast<std::size_t>(CurEndID)];
            curEndObj->setActive(true);
            shown = true;
            if (burstWithLook) playStarAt(StarParticle, *curObj);
        } else {
            ErrorThrow("Drag End Item Not Set");
        }
        if (CustomEndMode && LevelName == "Fridge" && curEndObj) EM::SetColor(curEndObj, eng::Color{255.0f, 255.0f, 255.0f, 255.0f});
    }
    // Counts the item even when its look is missing or hidden; otherwise the step could not reach
    // its end.
    ++CompletedItems;
    return shown;
}

// Call it after `placeItem`, which raises the count: the second of five items then reads "2/5"
// with "/" as separator.
void DragDropItems::writeCount(const char* separator) {
    if (dragCountText)
        dragCountText->text = std::to_string(CompletedItems) + separator + std::to_string(DragObjects.size());
}

// Fires last, so handlers find the input off and, with `isLastHide`, the object already hidden.
void DragDropItems::finishStep() {
    EM::EnableDrag(object(), false);
    if (isLastHide) object().setActive(false);
    onCompleteDrag.fire();
}

// ---- DragAndDropManager ---------------------------------------------------------------------------

void DragAndDropManager::describe(eng::Describe<DragAndDropManager>& d) {
    describeItems(d);
    using Objs = std::vector<eng::Ref<eng::SceneObject>>;
    // `startSetup` has to be registered because `OnStart` schedules it by that name.
    d.field<Objs>("DragHit", &DragAndDropManager::DragHit)
        .field<Objs>("DragEndObjects", &DragAndDropManager::DragEndObjects)
        .field<Objs>("dustbinMovePoses", &DragAndDropManager::dustbinMovePoses)
        .field("Isonebyone", &DragAndDropManager::Isonebyone)
        .method("startSetup", &DragAndDropManager::startSetup);
}

// Set-up waits for the delayed call. An `InitDragFunction` made before it would lose its input
// again when `setUpItems` runs.
void DragAndDropManager::OnStart() {
    isPlaced.assign(DragEndObjects.size(), false);
    callLater("startSetup", 1.0f);
}

void DragAndDropManager::startSetup() {
    setUpItems(ItemSeparator);
    if (DragOnStart) InitDragFunction();
}

void DragAndDropManager::InitDragFunction() {
    // `handStartObj` selects both the item and the target of the hint, so it has to be a valid
    // index in both lists.
    startItems(eng::at(DragHit, handStartObj));
}

void DragAndDropManager::beginDragItems(eng::SceneObject* obj) {
    if (!beginItem(obj)) return;
    if (OuterParent) curObj->setParent(OuterParent.get(), true);
}

void DragAndDropManager::onDragItems() {
    if (isFreeze || DragObjects.empty() || !dragging_) return;
    EM::getMousePosition(curObj);
}

// Takes the first target of the item's group that is within reach. Placed or not, the item ends at
// its start position, without a glide.
void DragAndDropManager::EndDragItems() {
    if (isFreeze || !dragging_) return;
    dragging_ = false;
    if (DragHit.empty()) {
        ErrorThrow("Drag Hit Object Not Set");
    } else {
        bool matched = false;
        for (const auto& ref : DragHit) {
            eng::SceneObject& target = *ObjArg(ref);
            if (!isTargetOf(target, curDragID) || EM::getDistance(*curObj, target) >= kDropReach) continue;
            // Set before the order test, so an item refused for its order skips the end check,
            // while a plain miss still runs it.
            matched = true;
            // A look counts as placed only once it was shown.
            const auto before = static_cast<std::size_t>(CurEndID - 1);
            // Item 3 needs `isPlaced[2]`, and item 0 is free to go first. The flags are set only
            // when a look was shown, so this mode depends on `EndObjectVisible` and on a look for
            // each predecessor.
            if (Isonebyone && CurEndID > 0 && (before >= isPlaced.size() || !isPlaced[before])) break;
            if (placeItem(true) && static_cast<std::size_t>(CurEndID) < isPlaced.size())
                isPlaced[static_cast<std::size_t>(CurEndID)] = true;
            writeCount("/");
            checkDragItemEnd();
            break;
        }
        if (!matched) checkDragItemEnd();
    }
    if (DragObjects.empty()) return;
    if (InnerParent) curObj->setParent(InnerParent.get(), true);
    // Written after the change of parent, so the stored position has the last word.
    curObj->setPosition(Pos);
}

// Without bindings the step stays open: input remains on and the target does not slide out.
void DragAndDropManager::checkDragItemEnd() {
    if (!allPlaced()) return;
    ErrorThrow("DRAG AND DROP FINISHED");
    if (!onCompleteDrag.hasBindings()) return;
    finishStep();
    if (isEndMove) slideFirstTarget(1, 0);
}

// ---- DustbinCleanup -------------------------------------------------------------------------------

void DustbinCleanup::describe(eng::Describe<DustbinCleanup>& d) {
    describeItems(d);
    d.field("DragObjectParent", &DustbinCleanup::DragObjectParent)
        .field("DragEndObjectParent", &DustbinCleanup::DragEndObjectParent)
        .field("CanLidAnimMode", &DustbinCleanup::CanLidAnimMode)
        .field("ReverseOpen", &DustbinCleanup::ReverseOpen)
        .field("isSelfOff", &DustbinCleanup::isSelfOff)
        .method("selfOFF", &DustbinCleanup::selfOFF);
}

namespace {
std::vector<eng::Ref<eng::SceneObject>> childrenOf(const eng::Ref<eng::SceneObject>& parent) {
    // A missing parent gives an empty list.
    std::vector<eng::Ref<eng::SceneObject>> out;
    if (parent)
        for (eng::SceneObject* c : parent->children()) out.emplace_back(c);
    return out;
}
}  // namespace

// The lid is the first bin's, the one the hover is measured against.
void DustbinCleanup::OnStart() {
    DragObjects = childrenOf(DragObjectParent);
    DragEndObjects = childrenOf(DragEndObjectParent);
    DragHit.clear();
    // Two fixed slots keep 0 outside and 1 inside whatever the order of the children; a pose that
    // is not found stays null.
    dustbinMovePoses.assign(2, nullptr);
    for (eng::SceneObject* c : object().children()) {
        if (c->name == "Dustbin") DragHit.emplace_back(c);
        if (c->name == "DustBinOutPos") dustbinMovePoses[0] = c;
        if (c->name == "DustBinInPos") dustbinMovePoses[1] = c;
    }
    if (!DragHit.empty()) DustbinLid = DragHit.front()->findChild("Lid");
    // Has to come after the search above, since it renames the bins to "0", "1" and so on. Without
    // separators, twelve items give the single count "12", so all of them are group 0 and belong
    // to the first bin.
    setUpItems(ItemSeparator.empty() ? std::vector<std::string>{std::to_string(DragObjects.size())} : ItemSeparator);
    if (DragOnStart) InitDragFunction();
}

void DustbinCleanup::InitDragFunction() {
    startItems(eng::at(DragHit, 0));
    writeCount(" / ");
}

void DustbinCleanup::beginDragItems(eng::SceneObject* obj) {
    if (!beginItem(obj)) return;
    // Parent and sibling index are noted before `OuterParent` takes the item, so the release can
    // put it back in the same place.
    homeParent_ = curObj->parent();
    homeIndex_ = curObj->siblingIndex();
    if (OuterParent) curObj->setParent(OuterParent.get(), true);
}

void DustbinCleanup::turnLid(float z) {
    if (CanLidAnimMode && DustbinLid) EM::RotateToZ(DustbinLid, DustbinLid, z, 1.0f);
}

// The same request on every drag event does not restart the turn: the lid keeps turning
// towards the angle it was sent to and turns back from wherever it stands.
void DustbinCleanup::onDragItems() {
    if (isFreeze || DragObjects.empty() || !dragging_) return;
    EM::getMousePosition(curObj);
    if (DragHit.empty() || !DragHit.front()) return;
    const bool near = EM::getDistance(*curObj, DragHit.front()) < kLidReach;
    // Within 3 of the first bin the lid is sent to -40, or to 40 with `ReverseOpen`; farther away
    // it is sent back to 0.
    turnLid(near ? (ReverseOpen ? kLidAngle : -kLidAngle) : 0.0f);
}

void DustbinCleanup::EndDragItems() {
    if (isFreeze || !dragging_) return;
    dragging_ = false;
    if (DragHit.empty()) {
        ErrorThrow("Drag Hit Object Not Set");
    } else {
        for (const auto& ref : DragHit) {
            eng::SceneObject& target = *ObjArg(ref);
            if (!isTargetOf(target, curDragID) || EM::getDistance(*curObj, target) >= kDropReach) continue;
            turnLid(0.0f);
            playStarAt(StarParticle, *curObj);
            // Passes false because the burst has just been played, with or without a look to show.
            placeItem(false);
            writeCount(" / ");
            sound::effect("RevealSnd", &SettingsManager::RevealSnd);
            break;
        }
        checkDragItemEnd();
    }
    if (DragObjects.empty()) return;
    eng::SceneObject& item = *curObj;
    if (InnerParent) item.setParent(InnerParent.get(), true);
    EM::moveTo(item, item, Pos, kReturnSeconds);
    item.setParent(homeParent_.get(), true);
    // The index counts among the children of the current parent, so it is set only after the item
    // is back home.
    item.setSiblingIndex(homeIndex_);
}

// The slide out does not depend on bindings, unlike the input switch and the event.
void DustbinCleanup::checkDragItemEnd() {
    if (!allPlaced()) return;
    ErrorThrow("DRAG AND DROP FINISHED");
    if (isEndMove) slideFirstTarget(1, 0, "selfOFF");
    if (!onCompleteDrag.hasBindings()) return;
    finishStep();
}

// Called by name when the slide out ends, so `isSelfOff` hides the bin after its exit, whereas
// `isLastHide` hides it at once.
void DustbinCleanup::selfOFF() {
    if (isSelfOff) object().setActive(false);
}

void DragAndDropWithToolManager::describe(eng::Describe<DragAndDropWithToolManager>& d) {
    using M = DragAndDropWithToolManager;
    d.field("DragTool", &M::DragTool)
        .field("ToolHit", &M::ToolHit)
        .field("hitObjOnTool", &M::hitObjOnTool)
        .field("DragObjects", &M::DragObjects)
        .field("ItemSeparator", &M::ItemSeparator)
        .field("DragHit", &M::DragHit)
        .field("DragEndObjects", &M::DragEndObjects)
        .field("StarParticle", &M::StarParticle)
        .field("countTxt", &M::countTxt)
        .field("HandArrow", &M::HandArrow)
        .field("DragOnStart", &M::DragOnStart)
        .field("hideEndObjects", &M::hideEndObjects)
        .field("TutorialMode", &M::TutorialMode)
        .field("onCompleteDrag", &M::onCompleteDrag)
        .method("beginDragTool", &M::beginDragTool)
        .method("onDragTool", &M::onDragTool)
        .method("EndDragTool", &M::EndDragTool);
}

// Only logs and lets execution go on, so callers that have to stop return by themselves.
void DragAndDropWithToolManager::ErrorThrow(const std::string& str) { eng::log(str); }

void DragAndDropWithToolManager::checkUiGroup(eng::SceneObject& o) {
    if (!o.get<eng::UiGroup>()) o.add<eng::UiGroup>();
}

// The panel is looked up as the data says; the sounds go through the activity sound helper.
void DragAndDropWithToolManager::OnStart() {
    const eng::SceneObject* panel = eng::find("SettingPanel");
    settingsManager = panel ? panel->get<SettingsManager>() : nullptr;
    for (const auto& item : DragObjects) {
        checkUiGroup(*ObjArg(item));
        EM::EnableDrag(item, false);
    }
    if (hideEndObjects) EM::Active(DragEndObjects, false);
    // Reads no more counts than there are targets. The group names do not steer deliveries here:
    // `EndDragTool` uses the first target for every item.
    nameDragGroups(DragObjects, DragHit, ItemSeparator, DragHit.size());
    if (DragOnStart) InitDragFunction();
}

void DragAndDropWithToolManager::InitDragFunction() {
    DragTool->setActive(true);
    EM::EnableDrag(DragTool, true);
    for (const auto& target : DragHit) {
        ObjArg(target)->setActive(true);
        EM::popUp(target, 0.0f, 1.0f, 0.7f);
    }
    EM::EnableDrag(DragObjects, true);
    TotalDragItems = static_cast<int>(DragObjects.size());
    if (!TutorialMode) return;
    if (!HandArrow) {
        ErrorThrow("Hand Pointer Missing");
        return;
    }
    ErrorThrow("Hand print");
    EM::arrowhandAnim(HandArrow, DragTool, eng::at(DragObjects, 0), 1.0f);
}

void DragAndDropWithToolManager::beginDragTool(eng::SceneObject* obj) {
    if (TutorialMode && HandArrow) EM::HideHand(HandArrow);
    curObj = obj;
    Pos = ObjArg(obj)->position();
    dragging_ = true;
}

// Only one item is carried at a time.
void DragAndDropWithToolManager::onDragTool() {
    if (!dragging_) return;
    EM::getMousePosition(curObj);
    if (isCatched) return;
    eng::SceneObject& pick = ToolHit ? *ToolHit : *DragTool;
    for (const auto& ref : DragObjects) {
        eng::SceneObject* item = ref.get();
        if (!item || !item->isActiveSelf() || EM::getDistance(*item, pick) >= kPickReach) continue;
        isCatched = true;
        // Points the hand at the target on the first pick-up only; `isFirst` is not reset.
        if (!isFirst) {
            isFirst = true;
            EM::arrowhandAnim(HandArrow, *item, eng::at(DragHit, 0), 1.0f);
        }
        // Kept until the delivery, which puts this same picture on the placed look.
        curSpr = EM::GetSprite(*item);
        item->setActive(false);
        EM::SetSprite(hitObjOnTool, curSpr, kCarriedRatio, true);
        sound::drop();
        return;
    }
}

void DragAndDropWithToolManager::EndDragTool() {
    if (!dragging_) return;
    dragging_ = false;
    eng::SceneObject& tool = *curObj;
    eng::SceneObject& target = *eng::at(DragHit, 0);
    const int looks = static_cast<int>(DragEndObjects.size());
    // Measured before the tool is sent back to its start position, so it tests where the player
    // let go.
    if (isCatched && EM::getDistance(hitObjOnTool, target) < kDropReach) {
        if (HandArrow) HandArrow->setActive(false);
        isCatched = false;
        tool.setPosition(Pos);
        hitObjOnTool->setActive(false);
        // The count before the increment is the index of the next free look: the third delivery
        // fills look 2.
        EM::SetSprite(eng::at(DragEndObjects, CompletedItems), curSpr, 100.0f, true);
        sound::effect("RevealSnd", &SettingsManager::RevealSnd);
        if (StarParticle) {
            StarParticle->play();
            StarParticle->object().setPosition(target.position());
        }
        ++CompletedItems;
        if (countTxt) countTxt->text = std::to_string(CompletedItems) + "/" + std::to_string(TotalDragItems);
        checkDragItemEnd();
    } else {
        // A miss leaves `isCatched` set, so the tool still carries the item and the next drag can
        // deliver it without a new pick-up.
        tool.setPosition(Pos);
    }
    // The first target's own shrink, asked for in the same release as the end check's.
    if (CompletedItems >= looks) EM::popUp(target, 1.0f, 0.0f, 0.5f);
}

// The end depends on the number of looks, while the text shows the number of items: with six items
// and four looks it finishes at "4/6".
void DragAndDropWithToolManager::checkDragItemEnd() {
    if (CompletedItems < static_cast<int>(DragEndObjects.size())) return;
    ErrorThrow("DRAG AND DROP FINISHED");
    EM::EnableDrag(DragTool, false);
    DragTool->setActive(false);
    for (const auto& target : DragHit) {
        ObjArg(target)->setActive(false);
        EM::popUp(target, 1.0f, 0.0f, 0.7f);
    }
    if (onCompleteDrag.hasBindings()) onCompleteDrag.fire();
}

// `DragDropItems` is left out because it is only the shared base; the components are the three
// final classes.
void registerDragAndDrop() {
    eng::registerComponent<DragAndDropManager>();
    eng::registerComponent<DustbinCleanup>();
    eng::registerComponent<DragAndDropWithToolManager>();
}

}  // namespace game
