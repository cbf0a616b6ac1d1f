#pragma once
// Drag-and-drop steps. The group naming is shared by every manager of this kind: item k of
// the items is named "DragObjects-" + g + "-" + k, where g is its group from the counts of
// `ItemSeparator`, and target i is named i.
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
