#pragma once
// A cleaning step with several tools used in turn, in the order of the digits of
// `cleaningOrder`: each tool is offered (popped up, or its icon made tappable), rubs its own
// set of pieces while its `rub` flag is set, and at 98 % vanishes for the next one; after the
// last, `OnComplete`. One tool may be a shampoo bottle whose paste the finger then rubs away,
// and in zoom mode tool 0 is a magnifier that reveals hidden pieces.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "activities/step_components.hpp"
#include "core/settings_manager.hpp"
#include "engine/assets.hpp"
#include "engine/handle.hpp"
#include "engine/media.hpp"
#include "engine/script.hpp"

namespace game {

class CleanControl final : public StepLevelEnd {
    ENGINE_COMPONENT(CleanControl)
public:
    static constexpr float kLoadingEnd = 0.98f;
    static constexpr int kParticlesPerHit = 3;
    static constexpr float kBottleReach = 7.0f;
    static constexpr float kFingerReach = 1.0f;
    static constexpr float kFingerStep = 0.01f;
    static constexpr float kZoomReach = 1.5f;
    static constexpr float kBlobSeconds = 0.5f;

    std::string cleaningOrder;
    int cleanId = 0;  // 0 the tools rub, 5 zoom, else they only follow the pointer
    bool isIconClean = false;
    bool isPopupAvailable = false;
    bool isDefaultStart = false;
    bool isLastHide = false;
    std::vector<eng::Ref<eng::SceneObject>> cleanObjs, cleanIconBtn, popups, cleanObjHit, cleanObjAnimators;
    std::vector<const eng::Sprite*> cleanObjDragSprs;
    std::vector<eng::Ref<eng::ParticleEmitter>> cleanParticles;
    std::vector<bool> isParticleOnTypes;
    std::vector<float> hitValues, fadeValues;
    std::vector<int> soundIds;  // by step position
    std::vector<eng::Ref<eng::SceneObject>> dustMinus, dustMinus1, dustPlus, shampMinus, dustMinus2;
    eng::Ref<eng::SceneObject> shamppastParent, animShamp, runObj, panel, hand, loader, bar;
    eng::Ref<eng::ParticleEmitter> rewP;
    eng::StepEvent OnComplete;

    // Run-time state.
    std::vector<int> cleanOrderAry;
    int curStep = 0;
    int curID = 0;
    std::vector<bool> rub;
    eng::Ref<eng::SceneObject> curObj, curObjHit;
    glm::vec3 Pos{0.0f};
    const eng::Sprite* mySpr = nullptr;
    std::vector<eng::Ref<eng::SceneObject>> shampPastes;
    float scaleVal = 0.0f;
    eng::Ref<SettingsManager> settingMngr;

    void OnStart() override;
    void StartClean();
    void EnableObj(int n);
    void BeginDrag(eng::SceneObject* obj);
    void onDrag();
    void EndDrag();
    void BeginDragShamp(eng::SceneObject* obj);
    void onDragShamp();
    void EndDragShamp();
    void onDragFinger();
    void EndDragZoom();
    void LevelFinished() { LevelFinished1(); }
    eng::TimedRoutine AnimShamp();

    static void describe(eng::Describe<CleanControl>& d);

private:
    void EnableBtn();
    bool ProgressEndCheck();
    void checkCleaningEnd();
    void DoInvoke();
    // The tool at the current step position, past the digits that name no tool (logged).
    int currentTool();
    bool rubs(int tool) const { return tool >= 0 && tool < static_cast<int>(rub.size()) && rub[static_cast<std::size_t>(tool)]; }
    bool fingerPhase_ = false;  // from the end of AnimShamp to the finger's own end check
    int bottleId_ = -1;         // the tool number of the bottle, kept at its drop
};

void registerCleanControl();

}  // namespace game
