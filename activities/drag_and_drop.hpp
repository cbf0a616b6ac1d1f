#pragma once
// Drag-and-drop steps. The group naming is shared by every manager of this kind (the
// cleaning manager's tidying phase too): item k of the items is named "DragObjects-" + g +
// "-" + k, where g is its group from the decimal group counts, and target i is named i.
//
// DragAndDropManager: each item belongs on its own group's target; a release within 3 of it
// hides the item, shows its placed look and counts; after the last, `onCompleteDrag`.
// DustbinCleanup: the same for rubbish and a bin found by name below it; the bin's lid opens
// while an item hovers near it, a wrong item glides back, and the bin slides away at the end.
//
// DragAndDropWithToolManager: the player drags a tool that picks an item up when it touches it
// (within 0.5) and carries its picture to the first target, where a release within 2 fills
// the next placed look; after as many deliveries as looks, the tool and targets shrink away
// and `onCompleteDrag` fires.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "activities/step_components.hpp"
#include "core/settings_manager.hpp"
#include "engine/assets.hpp"
#include "engine/handle.hpp"
#include "engine/media.hpp"
#include "engine/script.hpp"
#include "engine/ui.hpp"

namespace game {

// Names the items by group and the targets by index. `counts` holds the decimal group counts,
// read for at most `groups` groups; a count that is not a number counts as 0 (logged).
void nameDragGroups(const std::vector<eng::Ref<eng::SceneObject>>& items,
                    const std::vector<eng::Ref<eng::SceneObject>>& targets, const std::vector<std::string>& counts,
                    std::size_t groups);

// Group and index read back from an item's name ("DragObjects-1-3": 1 and 3); a name that
// does not hold both throws eng::ScriptError.
struct DragName {
    int group = 0;
    int index = 0;
};
DragName readDragName(const eng::SceneObject& item);
// Whether a target named by the group naming takes items of `group`.
bool isTargetOf(const eng::SceneObject& target, int group);

// The star burst where an item was placed, or the log line "Star Particle Not Set".
void playStarAt(const eng::Ref<eng::ParticleEmitter>& star, const eng::SceneObject& at);

// What the two item managers share: the fields, the set-up and the placing of an item.
class DragDropItems : public eng::SceneScript {
public:
    static constexpr float kDropReach = 3.0f;
    static constexpr int freezeCount = 1;  // placed items before the freeze

    std::vector<eng::Ref<eng::SceneObject>> DragObjects;
    std::vector<std::string> ItemSeparator;
    std::vector<eng::Ref<eng::SceneObject>> DragHit;
    std::vector<eng::Ref<eng::SceneObject>> DragEndObjects;
    eng::Ref<eng::ParticleEmitter> StarParticle;
    eng::Ref<eng::UiText> dragCountText;  // optional
    eng::Ref<eng::SceneObject> HandArrow;
    int handStartObj = 0;
    eng::Ref<eng::SceneObject> dragPopup;    // optional
    eng::Ref<eng::SceneObject> OuterParent;  // optional
    eng::Ref<eng::SceneObject> InnerParent;  // optional
    std::vector<eng::Ref<eng::SceneObject>> dustbinMovePoses;  // 0 outside, 1 inside
    std::string LevelName;
    bool DragOnStart = true;
    bool EndObjectVisible = true;
    bool hideEndObjects = true;
    bool TutorialMode = true;
    bool CustomEndMode = false;
    bool isFreezeMode = false;
    bool isFreeze = false;
    bool isStartMove = false;
    bool isEndMove = false;
    bool isLastHide = false;
    int CompletedItems = 0;
    eng::StepEvent onCompleteDrag;

    // Run-time state.
    eng::Ref<eng::SceneObject> curObj;
    int curDragID = 0;
    int CurEndID = 0;
    glm::vec3 Pos{0.0f};
    int curFreezeCount = 0;
    eng::Ref<eng::SceneObject> curEndObj;  // the placed look shown last

protected:
    template <class T>
    static void describeItems(eng::Describe<T>& d) {
        using B = DragDropItems;
        d.template field<std::vector<eng::Ref<eng::SceneObject>>>("DragObjects", &B::DragObjects)
            .template field<std::vector<std::string>>("ItemSeparator", &B::ItemSeparator)
            .template field<eng::Ref<eng::ParticleEmitter>>("StarParticle", &B::StarParticle)
            .template field<eng::Ref<eng::UiText>>("dragCountText", &B::dragCountText)
            .template field<eng::Ref<eng::SceneObject>>("HandArrow", &B::HandArrow)
            .template field<int>("handStartObj", &B::handStartObj)
            .template field<eng::Ref<eng::SceneObject>>("dragPopup", &B::dragPopup)
            .template field<eng::Ref<eng::SceneObject>>("OuterParent", &B::OuterParent)
            .template field<eng::Ref<eng::SceneObject>>("InnerParent", &B::InnerParent)
            .template field<std::string>("LevelName", &B::LevelName)
            .template field<bool>("DragOnStart", &B::DragOnStart)
            .template field<bool>("EndObjectVisible", &B::EndObjectVisible)
            .template field<bool>("hideEndObjects", &B::hideEndObjects)
            .template field<bool>("TutorialMode", &B::TutorialMode)
            .template field<bool>("CustomEndMode", &B::CustomEndMode)
            .template field<bool>("isFreezeMode", &B::isFreezeMode)
            .template field<bool>("isFreeze", &B::isFreeze)
            .template field<bool>("isStartMove", &B::isStartMove)
            .template field<bool>("isEndMove", &B::isEndMove)
            .template field<bool>("isLastHide", &B::isLastHide)
            .template field<int>("CompletedItems", &B::CompletedItems)
            .template field<eng::StepEvent>("onCompleteDrag", &B::onCompleteDrag)
            .method("InitDragFunction", static_cast<void (T::*)()>(&T::InitDragFunction))
            .method("beginDragItems", static_cast<void (T::*)(eng::SceneObject*)>(&T::beginDragItems))
            .method("onDragItems", static_cast<void (T::*)()>(&T::onDragItems))
            .method("EndDragItems", static_cast<void (T::*)()>(&T::EndDragItems));
    }
    // Items without input, looks hidden, names given from `counts` (one per group).
    void setUpItems(const std::vector<std::string>& counts);
    // The hint, the pop-up and the first target's slide in; `hintTo` is where the hint runs.
    void startItems(const eng::Ref<eng::SceneObject>& hintTo);
    // The begin of a drag shared by both: false when it is ignored.
    bool beginItem(eng::SceneObject* obj);
    // Switches the item off, freezes, hides the pop-up, shows the placed look and counts;
    // true when a look was shown.
    bool placeItem(bool burstWithLook);
    void writeCount(const char* separator);
    bool allPlaced() const { return !DragObjects.empty() && CompletedItems >= static_cast<int>(DragObjects.size()); }
    // The first target between the poses (0 outside, 1 inside), linear over 1 s.
    void slideFirstTarget(int from, int to, const std::string& onComplete = {});
    void finishStep();  // input off, optional hide, `onCompleteDrag`
    static void checkUiGroup(eng::SceneObject& o);
    static void ErrorThrow(const std::string& str);
    bool dragging_ = false;  // a begin that acted, not yet ended
};

class DragAndDropManager final : public DragDropItems {
    ENGINE_COMPONENT(DragAndDropManager)
public:
    std::vector<bool> isPlaced;  // one per placed look
    bool Isonebyone = false;

    void OnStart() override;
    void startSetup();
    void InitDragFunction();
    void beginDragItems(eng::SceneObject* obj);
    void onDragItems();
    void EndDragItems();

    static void describe(eng::Describe<DragAndDropManager>& d);

private:
    void checkDragItemEnd();
};

class DustbinCleanup final : public DragDropItems {
    ENGINE_COMPONENT(DustbinCleanup)
public:
    static constexpr float kLidReach = 3.0f;
    static constexpr float kLidAngle = 40.0f;
    static constexpr float kReturnSeconds = 0.3f;

    eng::Ref<eng::SceneObject> DragObjectParent;
    eng::Ref<eng::SceneObject> DragEndObjectParent;
    bool CanLidAnimMode = false;
    bool ReverseOpen = false;
    bool isSelfOff = false;
    eng::Ref<eng::SceneObject> DustbinLid;

    void OnStart() override;
    void InitDragFunction();
    void beginDragItems(eng::SceneObject* obj);
    void onDragItems();
    void EndDragItems();
    void selfOFF();

    static void describe(eng::Describe<DustbinCleanup>& d);

private:
    void checkDragItemEnd();
    void turnLid(float z);
    eng::Ref<eng::SceneObject> homeParent_;
    int homeIndex_ = 0;
};

class DragAndDropWithToolManager final : public eng::SceneScript {
    ENGINE_COMPONENT(DragAndDropWithToolManager)
public:
    static constexpr float kPickReach = 0.5f;
    static constexpr float kDropReach = 2.0f;
    static constexpr float kCarriedRatio = 130.0f;

    eng::Ref<eng::SceneObject> DragTool;
    eng::Ref<eng::SceneObject> ToolHit;  // optional
    eng::Ref<eng::SceneObject> hitObjOnTool;
    std::vector<eng::Ref<eng::SceneObject>> DragObjects;
    std::vector<std::string> ItemSeparator;
    std::vector<eng::Ref<eng::SceneObject>> DragHit;
    std::vector<eng::Ref<eng::SceneObject>> DragEndObjects;
    eng::Ref<eng::ParticleEmitter> StarParticle;
    eng::Ref<eng::UiText> countTxt;
    eng::Ref<eng::SceneObject> HandArrow;
    bool DragOnStart = true;
    bool hideEndObjects = true;
    bool TutorialMode = true;
    eng::StepEvent onCompleteDrag;

    // Run-time state.
    int TotalDragItems = 0;
    int CompletedItems = 0;
    eng::Ref<eng::SceneObject> curObj;
    glm::vec3 Pos{0.0f};
    bool isCatched = false;
    bool isFirst = false;
    const eng::Sprite* curSpr = nullptr;
    eng::Ref<SettingsManager> settingsManager;

    void OnStart() override;
    void beginDragTool(eng::SceneObject* obj);
    void onDragTool();
    void EndDragTool();

    static void describe(eng::Describe<DragAndDropWithToolManager>& d);

private:
    void InitDragFunction();
    void checkDragItemEnd();
    static void checkUiGroup(eng::SceneObject& o);
    static void ErrorThrow(const std::string& str);
    bool dragging_ = false;  // a beginDragTool that acted, not yet ended
};

void registerDragAndDrop();

}  // namespace game
