#pragma once
// A rub-to-clean tool that moves only inside a rectangle and serves up to four activities in
// a row, each with its own set of pieces, wiped away or filled in; each ends at 98 % with its
// own event in `activities`.
#include <glm/glm.hpp>
#include <vector>

#include "core/face.hpp"
#include "engine/handle.hpp"
#include "engine/media.hpp"
#include "engine/script.hpp"

namespace game {

class DragLimitControl final : public eng::SceneScript {
    ENGINE_COMPONENT(DragLimitControl)
public:
    static constexpr float kLoadingEnd = 0.98f;
    static constexpr float kInset = 0.1f;

    float leftL = 0.0f, rightL = 0.0f, downL = 0.0f, upL = 0.0f;
    int activityCount = 0;
    std::vector<eng::Ref<eng::SceneObject>> dust, dustGroup, dustGroup1, dust1, dustGroup2;
    bool isPlusMode = false;
    float hitValue = 0.0f;
    float fadeValue = 0.0f;
    int soundIndex = 0;
    int particleEmitRate = 0;
    bool isParticleOnType = false;
    bool isResetPosition = false;
    bool defaultStart = false;
    eng::Ref<eng::SceneObject> toolHit, hand, loader, bar, myPart;
    eng::Ref<eng::ParticleEmitter> cleanParticle;
    std::vector<eng::Ref<eng::SceneObject>> enableObjs;
    std::vector<eng::Ref<EyeBlinkControl>> eyes;
    std::vector<eng::StepEvent> activities;

    // Run-time state.
    bool isCleanStart = false;
    eng::Ref<eng::SceneObject> curObj, curHitObj;
    glm::vec3 startPos{0.0f};
    eng::Ref<eng::SceneObject> endObj;
    float scaleVal = 0.0f;

    void OnStart() override;
    void StartTool() { ShowTool(); }
    void ShowTool();
    void BeginDragObj(eng::SceneObject* obj);
    void DragObj();
    void EndDragObj();

    static void describe(eng::Describe<DragLimitControl>& d);

private:
    bool ProgressEndCheck();
    bool dragging_ = false;  // a BeginDragObj that acted, not yet ended
};

void registerDragLimitControl();

}  // namespace game
