#pragma once
// Assembly in two phases. Parts named "id-group" (group 0 to 9) are dragged as a ghost
// (`runObj`) onto the free slots of their own group, the lowest index in range first; with
// `isOnebyone` a group takes parts only once the group before it is full. When every slot
// (and every end object) is counted, step event 0 fires and the slot flags clear, so that a
// screwdriver can then screw into the slots of group 0 or 1, each screw a 2-second animation;
// after the last, step event 1 fires. DragGroupTool and its later copy ScrewSetup differ in
// their events' name, the start-up hiding, the screw sounds and DoInvoke.
#include <glm/glm.hpp>
#include <vector>

#include "activities/step_components.hpp"
#include "engine/assets.hpp"
#include "engine/handle.hpp"
#include "engine/media.hpp"
#include "engine/script.hpp"

namespace game {

class GroupAssembly : public StepLevelEnd {
public:
    static constexpr int kGroups = 10;
    static constexpr float kScrewSeconds = 2.0f;

    eng::Ref<eng::SceneObject> hand;
    eng::Ref<eng::SceneObject> runObj;          // the ghost of a dragged part
    eng::Ref<eng::SceneObject> screwDriver;
    eng::Ref<eng::SceneObject> screwDriverHit;  // the tip
    float hitValue = 0.0f;
    bool isDefaultStart = false;
    bool isOnebyone = false;
    eng::Ref<eng::ParticleEmitter> rewP;  // moved to each filled slot
    std::vector<eng::Ref<eng::SceneObject>> endObjs;
    std::vector<eng::Ref<eng::SceneObject>> dragObjs;
    std::vector<eng::Ref<eng::SceneObject>> screwAnimObjs;  // per screw slot
    std::vector<eng::Ref<eng::SceneObject>> group0EndObjs, group1EndObjs, group2EndObjs, group3EndObjs,
        group4EndObjs, group5EndObjs, group6EndObjs, group7EndObjs, group8EndObjs, group9EndObjs;

    // Run-time state.
    std::vector<bool> isGroup0ObjPlaced, isGroup1ObjPlaced, isGroup2ObjPlaced, isGroup3ObjPlaced,
        isGroup4ObjPlaced, isGroup5ObjPlaced, isGroup6ObjPlaced, isGroup7ObjPlaced, isGroup8ObjPlaced,
        isGroup9ObjPlaced;
    std::vector<int> groupObjCount;
    std::vector<bool> isGroupPlaced;
    eng::Ref<eng::SceneObject> curObj;
    const eng::Sprite* curSpr = nullptr;
    int curId = 0;
    int curGId = 0;
    std::vector<eng::Ref<eng::SceneObject>> curGroupEndObjs;
    std::vector<bool> isCurGroupObjPlaced;
    glm::vec3 startPos{0.0f};
    int count = 0;
    int curI = 0;
    float dist = 0.0f;

    void OnStart() override;
    void StartDrag();
    void DoHandAnim();
    void BeginDragGroup(eng::SceneObject* obj);
    void Drag();
    void EndDragGroup();
    void EndCheck();
    void EndLevelActivity() { fire(0); }
    void EnableScewDriver();
    void BeginDragObj(eng::SceneObject* obj);
    void DragObj();
    void BeginDrag(eng::SceneObject* obj);
    void EndDragDriver() { screw(0); }
    void EndDragDriver1() { screw(1); }
    void HideScrewAnim() { screwDone(0); }
    void HideScrewAnim1() { screwDone(1); }

    std::vector<eng::Ref<eng::SceneObject>>& slots(int group);
    std::vector<bool>& placed(int group);

protected:
    // OnComplete or Steps: [0] assembled, [1] screwed.
    virtual std::vector<eng::StepEvent>& events() = 0;
    virtual void hideAtStart() {}
    // Sounds of a screw into group 0 or 1: before the count, and after it.
    virtual void screwSoundBefore(int group) = 0;
    virtual void screwSoundAfter(int /*group*/) {}
    virtual void beforeScrewEnds() {}
    void fire(int index);

    template <class T>
    static void describeAssembly(eng::Describe<T>& d);

private:
    void screw(int group);
    void screwDone(int group);
    bool partFits_ = false;  // the dragged part's name gave a group 0 to 9
};

class DragGroupTool final : public GroupAssembly {
    ENGINE_COMPONENT(DragGroupTool)
public:
    std::vector<eng::StepEvent> OnComplete;

    void DoInvoke();
    static void describe(eng::Describe<DragGroupTool>& d);

protected:
    std::vector<eng::StepEvent>& events() override { return OnComplete; }
    void screwSoundBefore(int group) override;
};

class ScrewSetup final : public GroupAssembly {
    ENGINE_COMPONENT(ScrewSetup)
public:
    static constexpr int kScrewSound = 10;
    std::vector<eng::StepEvent> Steps;

    static void describe(eng::Describe<ScrewSetup>& d);

protected:
    std::vector<eng::StepEvent>& events() override { return Steps; }
    void hideAtStart() override;
    void screwSoundBefore(int group) override;
    void screwSoundAfter(int group) override;
    void beforeScrewEnds() override;
};

void registerAssemblyTools();

}  // namespace game
