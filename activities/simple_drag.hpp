#pragma once
// A drag step of items carried from a tray onto targets: each onto its own target, onto a free
// target of its group ("k-g"), onto the character, into the mouth to be eaten, or worn. While
// an item is dragged a copy follows the pointer; when every target is filled, `OnComplete`.
// The scene picks the kind of drop by the handlers it binds.
#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/assets.hpp"
#include "engine/handle.hpp"
#include "engine/media.hpp"
#include "engine/script.hpp"

namespace game {

class SimpleDragManager final : public eng::SceneScript {
    ENGINE_COMPONENT(SimpleDragManager)
public:
    static constexpr int kGroups = 10;
    static constexpr float kDressReach = 4.0f;
    static constexpr float kBiteSeconds = 5.0f;

    eng::Ref<eng::SceneObject> hand, runObj, dragObjsParent, dragObjsEndparent, trayL, trayR, model, mouth, animFood;
    eng::Ref<eng::ParticleEmitter> rewP;
    float hitValue = 0.0f;
    std::string levelMode;
    bool isDefaultStart = false;
    std::vector<eng::Ref<eng::SceneObject>> endObjs;
    using Objs = std::vector<eng::Ref<eng::SceneObject>>;
    Objs group0EndObjs, group1EndObjs, group2EndObjs, group3EndObjs, group4EndObjs, group5EndObjs, group6EndObjs,
        group7EndObjs, group8EndObjs, group9EndObjs;
    int curFoodId = 0;
    eng::StepEvent OnComplete;

    // Run-time state.
    std::array<std::vector<bool>, kGroups> isGroupObjPlaced;  // isGroup0ObjPlaced ...
    std::vector<eng::Ref<eng::SceneObject>> dragObjs;
    int dragObjsCount = 0;
    int curId = 0;
    int curGId = -1;  // none until a group drag names one
    int count = 0;
    bool isEating = false;
    float dist = 0.0f;
    glm::vec3 startPos{0.0f};
    const eng::Sprite* curSpr = nullptr;
    eng::Ref<eng::SceneObject> curObj;
    std::vector<eng::Ref<eng::SceneObject>> curGroupEndObjs;
    std::vector<bool> isCurGroupObjPlaced;

    void OnStart() override;
    void StartDrag();
    void BeginDrag(eng::SceneObject* obj);
    void BeginDragGroup(eng::SceneObject* obj);
    void BeginDragRunObj(eng::SceneObject* obj);
    void BeginDragObj(eng::SceneObject* obj);
    void Drag();
    void DragRunObj() { Drag(); }
    void DragObj();
    void EndDrag();
    void EndDragGroup();
    void EndDragModel();
    void EndDragFeed();
    void FeedEndCheck();
    void EndDragModelObj();
    void EndDragDress();

    static void describe(eng::Describe<SimpleDragManager>& d);

private:
    Objs& groupTargets(int g);
    void begin(eng::SceneObject* obj, bool transparent, bool keepRunSprite);
    bool near(eng::SceneObject& to);  // measures `dist` from the copy
    void countPlacement();
    void endStep();
    void missed();  // the item opaque again
    int totalTargets() const;
    bool ended_ = false;  // a really moved object reached the model
};

void registerSimpleDrag();

}  // namespace game
