#pragma once
// Rub-to-clean steps: the player rubs a tool over dirt pieces (UI objects whose opacity is
// their UI-group alpha); each drag event that finds a piece in reach changes it by
// `fadeValue`, and the rub ends when the progress (the bar's x scale) reaches 0.98. Variants
// by field: plus mode (pieces fill in), rigid-body mode (pieces fall off after enough rubbing),
// shampoo mode (a bottle lays paste blobs, then the finger rubs them away) and zoom mode (a
// magnifier reveals hidden pieces). CleanToolControl and its later copy CleanToolSetup differ
// where the overrides say.
//
// Once the end check fires, the drag event that fired it rubs nothing more, and the finger
// phase runs only from the end of the paste animation to its own end, once.
#include <deque>
#include <glm/glm.hpp>
#include <vector>

#include "activities/step_components.hpp"
#include "core/dialogue.hpp"
#include "core/face.hpp"
#include "engine/assets.hpp"
#include "engine/handle.hpp"
#include "engine/media.hpp"
#include "engine/physics.hpp"
#include "engine/script.hpp"

namespace game {

class RubCleanTool : public StepLevelEnd {
public:
    static constexpr float kFingerReach = 0.5f;
    static constexpr long long kVibrateMs = 10000;
    static constexpr float kBlobSeconds = 0.7f;

    int soundIndex = 0;
    int cleanId = 0;  // 0 plain rub upright, 1 shampoo (2 in its finger phase), 5 zoom
    int particleEmitRate = 0;
    float hitValue = 0.0f;
    float fadeValue = 0.0f;
    bool defaultStart = false;
    bool isFirstMove = false;
    bool isLastHide = false;
    bool isLastMove = false;
    bool isPlusMode = false;
    bool isRigBodyMode = false;
    bool isParticleOnType = false;
    bool isVibrate = false;
    std::vector<eng::Ref<eng::SceneObject>> dust;
    std::vector<eng::Ref<eng::SceneObject>> dust1;  // optional partners
    std::vector<eng::Ref<EyeBlinkControl>> eyes;
    eng::Ref<eng::SceneObject> toolHit, hand, arrow, loader, bar, myPart, animator;
    eng::Ref<eng::ParticleEmitter> cleanParticle, rewP;
    const eng::Sprite* dragSpr = nullptr;
    eng::Ref<eng::SceneObject> dragParent, shamppastParent, bloodParent, animShamp, runObj, myPopup, startPos;
    eng::Ref<DreamControl> dreamCtrl;
    eng::StepEvent OnComplete;

    static constexpr float loadingend = 0.98f;    // progress at which the rub ends
    static constexpr float rigBodyHitTime = 1.0f;  // rub time after which a piece falls

    // Run-time state.
    bool isCleanStart = false;
    float scaleVal = 0.0f;
    eng::Ref<eng::SceneObject> curObj, curHitObj;
    glm::vec3 Pos{0.0f};
    const eng::Sprite* mySpr = nullptr;
    eng::Ref<eng::SceneObject> tempParent;
    int childIndex = 0;
    eng::Ref<eng::SceneObject> endObj;
    std::vector<eng::Ref<eng::SceneObject>> shampPastes, bloods;
    std::vector<eng::Ref<eng::Body>> dustRigs;
    std::vector<float> dustHitTimes;
    int dustRigCount = 0;

    void OnStart() override;
    void StartCleanTool();
    virtual void ShowTool();
    void BeginDrag();
    void onDrag();
    void EndDrag();
    void BeginDragShamp(eng::SceneObject* obj);
    void onDragShamp();
    void EndDragShamp();
    void BeginDragfinger();
    void onDragFinger();
    void EndDragFinger();
    void EndDragZoom();
    void DoInvoke1() { OnComplete.fire(); }
    // Switches off the piece that fell longest ago; reached by name one second after each fall.
    void ReleaseFallen();
    eng::TimedRoutine AnimShamp();

protected:
    virtual void moreSetUp() {}
    virtual void beginDragTurn() = 0;
    virtual float restingRotZ() const { return 0.0f; }
    virtual float partOpacity() const { return scaleVal; }
    virtual void logFall() {}
    virtual void afterClearing() {}
    virtual void afterDream() {}
    virtual const eng::Ref<eng::SceneObject>& bottleTarget() const { return shamppastParent; }
    virtual void endStep() = 0;  // DoInvoke outside the shampoo's first phase
    virtual void afterShampooLaid() {}
    // The end check; true when it fired (the caller then rubs nothing more).
    bool ProgressEndCheck();
    void DoInvoke();
    void setSounds();
    void showProgress();
    void parentFliesOut();

    template <class T>
    static void describeRub(eng::Describe<T>& d);

private:
    void hit();
    void eyesClosed(bool closed);
    bool rubRigid();
    bool rubOpacity();
    eng::SceneObject& hitPoint();
    bool fingerPhase_ = false;
    bool dragging_ = false;  // a BeginDrag that acted, not yet ended  // from the end of AnimShamp to the finger's own end check
    std::deque<eng::Ref<eng::SceneObject>> falling_;
};

class CleanToolControl final : public RubCleanTool {
    ENGINE_COMPONENT(CleanToolControl)
public:
    static void describe(eng::Describe<CleanToolControl>& d);

protected:
    void beginDragTurn() override;
    void logFall() override;
    void endStep() override;
    void afterShampooLaid() override;
};

class CleanToolSetup final : public RubCleanTool {
    ENGINE_COMPONENT(CleanToolSetup)
public:
    float rotZ = 0.0f;
    const eng::Sprite* endSpr = nullptr;
    std::vector<eng::Ref<eng::SceneObject>> enableObjs;
    float startRotZ = 0.0f;

    void ShowTool() override;
    static void describe(eng::Describe<CleanToolSetup>& d);

protected:
    void moreSetUp() override;
    void beginDragTurn() override;
    float restingRotZ() const override { return startRotZ; }
    float partOpacity() const override { return isPlusMode ? 1.0f - scaleVal : scaleVal; }
    void afterClearing() override;
    void afterDream() override;
    const eng::Ref<eng::SceneObject>& bottleTarget() const override { return endObj; }
    void endStep() override;
};

void registerCleanTools();

}  // namespace game
