#include "activities/drag_and_drop.hpp"

#include <charconv>

#include "activities/activity_sound.hpp"
#include "core/extension_methods.hpp"
#include "engine/engine.hpp"
#include "engine/error.hpp"

namespace game {

using EM = ExtensionMethods;

void nameDragGroups(const std::vector<eng::Ref<eng::SceneObject>>& items,
                    const std::vector<eng::Ref<eng::SceneObject>>& targets, const std::vector<std::string>& counts,
                    std::size_t groups) {
    std::vector<int> count;
    for (std::size_t j = 0; j < counts.size() && j < groups; ++j) {
        int v = 0;
        const std::string& s = counts[j];
        const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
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
        ObjArg(items[k])->name = "DragObjects-" + std::to_string(g) + "-" + std::to_string(k);
    }
    for (std::size_t i = 0; i < targets.size(); ++i) ObjArg(targets[i])->name = std::to_string(i);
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
        if (!isFirst) {
            isFirst = true;
            EM::arrowhandAnim(HandArrow, *item, eng::at(DragHit, 0), 1.0f);
        }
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
    if (isCatched && EM::getDistance(hitObjOnTool, target) < kDropReach) {
        if (HandArrow) HandArrow->setActive(false);
        isCatched = false;
        tool.setPosition(Pos);
        hitObjOnTool->setActive(false);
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
        tool.setPosition(Pos);
    }
    // The first target's own shrink, asked for in the same release as the end check's.
    if (CompletedItems >= looks) EM::popUp(target, 1.0f, 0.0f, 0.5f);
}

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

void registerDragAndDrop() { eng::registerComponent<DragAndDropWithToolManager>(); }

}  // namespace game
