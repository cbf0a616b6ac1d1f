#pragma once
// Drag steps with several items:
//   DragToolSetup    drag objects "0", "1", ... each onto the target of its own index; while
//                    one is dragged its target shows as a ghost (alpha lowered by 0.5)
//   DragToolManager  one tool picks items up by passing over them and drops each into the
//                    next end slot (or, in individual mode, the free slot it is released on),
//                    with a counter "filled/total"
// The scene binds the pointer events of the drag objects (or the tool) to the handlers. Both
// ignore pointer events until their objects are shown, and an end-drag or drag without the
// begin-drag that started it.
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

class DragToolSetup : public StepLevelEnd {
    ENGINE_COMPONENT(DragToolSetup)
public:
    int soundIndex = 0;
    float hitValue = 0.0f;
    float startRotateZ = 0.0f;
    bool defaultStart = false;
    bool isLastHide = false;
    bool isFirstMove = false;
    bool isLastMove = false;
    bool ispopUp = false;
    eng::Ref<eng::SceneObject> hand;        // optional hint hand
    eng::Ref<eng::SceneObject> panel;       // optional container that flies; else this object
    eng::Ref<eng::SceneObject> myPopup;     // optional
    eng::Ref<eng::ParticleEmitter> rewP;    // optional
    eng::Ref<eng::SceneObject> dragParent;  // optional
    // Per index of dragObjs; the optional arrays may be empty, their entries may be empty.
    std::vector<const eng::Sprite*> dragSprs;
    std::vector<eng::Ref<eng::SceneObject>> dragObjs;
    std::vector<eng::Ref<eng::SceneObject>> dragHitObjs;
    std::vector<eng::Ref<eng::SceneObject>> endObjs;
    std::vector<eng::Ref<eng::SceneObject>> movePoses;  // [0] outside, [1] in place
    std::vector<eng::Ref<eng::SceneObject>> animators;
    std::vector<eng::Ref<eng::SceneObject>> gridObjs;
    eng::StepEvent OnComplete;

    // Run-time state.
    eng::Ref<eng::SceneObject> curObj;
    int curId = 0;
    eng::Ref<eng::SceneObject> curHitObj;
    int count = 0;
    glm::vec3 Pos{0.0f};
    bool isDragStart = false;
    const eng::Sprite* mySpr = nullptr;
    eng::Ref<eng::SceneObject> tempParent;
    int childIndex = 0;
    float dist = 0.0f;

    void OnStart() override;
    void onNameChange();
    void StartTool();
    void ShowTool();
    void BeginDrag(eng::SceneObject* obj);
    void onDrag();
    void EndDrag();
    void CommonStep();
    void PlayReveal(eng::SceneObject* obj);
    void DoInvoke() { OnComplete.fire(); }
    void setSounds();
    void ChangeSpr() {}
    void SetLowAlpha() {}

    static void describe(eng::Describe<DragToolSetup>& d);

private:
    eng::SceneObject& flying();
    bool dragging_ = false;      // a BeginDrag that acted, not yet ended
    bool spriteSwapped_ = false;  // the drag sprite shows
};

class DragToolManager : public StepLevelEnd {
    ENGINE_COMPONENT(DragToolManager)
public:
    static constexpr const char* kSettingsPanelName = "SettingPanel";

    eng::Ref<eng::SceneObject> hand;
    eng::Ref<eng::SceneObject> dropPos;  // not used in individual mode
    eng::Ref<eng::SceneObject> moveObj;
    eng::Ref<eng::SceneObject> toolObj;
    eng::Ref<eng::SceneObject> toolHitObj;  // the carry point
    eng::Ref<eng::ParticleEmitter> rewP;
    eng::Ref<eng::UiText> countTxt;  // optional
    bool isDefaultStart = false;
    bool isFirstMove = false;
    bool isLastMove = false;
    bool isLastHide = false;
    bool isIndividualEndHitMode = false;
    float pickHitValue = 0.0f;
    float dropHitHitValue = 0.0f;
    std::vector<eng::Ref<eng::SceneObject>> items;
    std::vector<eng::Ref<eng::SceneObject>> endItems;
    std::vector<eng::Ref<eng::SceneObject>> movePoses;  // [0] outside, [1] in place
    eng::StepEvent OnComplete;

    // Run-time state.
    int curStep = 0;
    int totalCount = 0;
    bool isCatched = false;
    bool isFirst = false;
    glm::vec3 toolstartPos{0.0f};
    glm::vec3 pos{0.0f};
    const eng::Sprite* curSpr = nullptr;
    std::vector<bool> isPlaced;
    eng::Ref<eng::SceneObject> curObj;
    eng::Ref<eng::SceneObject> hitObj;
    eng::Ref<SettingsManager> settingsMngr;
    float dist = 0.0f;

    void OnStart() override;
    void StartDragTool();
    void UpdateCountTxt();
    void ToolBeginDrag();
    void ToolDrag();
    void ToolEndDrag();
    void PlayReveal(eng::SceneObject* obj);
    void HitActivity();
    void DoInvoke();
    void DishCooked();

    static void describe(eng::Describe<DragToolManager>& d);

private:
    // Shows the carried item in slot `slot` and counts the drop.
    void dropInto(eng::SceneObject& slot);
    bool shown_ = false;     // StartDragTool has run
    bool dragging_ = false;  // a ToolBeginDrag that acted, not yet ended
};

void registerMultiDragTools();

}  // namespace game
