#pragma once
// Drag-tool steps: one tool comes into view, a hint hand shows the way to its target, and a
// release close enough to the target (x-y distance strictly below `hitValue`) ends the step;
// a miss puts the tool back. Four members share one template and differ where noted:
//   DragToolControl       the target shows, a sound and particles; the tool goes or flies out
//   DragToolSingleSetup   as above, but the tool is made invisible, its parent flies out, and
//                         it keeps its own resting rotation
//   DragToolControlWAnim  success plays `animObjs` for `fadeTime`, then the step ends
//   MixToolControl        as WAnim, and `fadeObjs` appear while `animFadeObjs` vanish
// The scene binds the tool's begin-drag, drag and end-drag pointer events to BeginDrag,
// onDrag and EndDrag. Every handler ignores events until the tool has been shown, and an
// end-drag whose begin-drag was ignored is ignored too (it would re-parent the tool to nothing).
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "activities/step_components.hpp"
#include "engine/assets.hpp"
#include "engine/handle.hpp"
#include "engine/media.hpp"
#include "engine/script.hpp"

namespace game {

class DragToolBase : public StepLevelEnd {
public:
    int soundIndex = 0;
    float hitValue = 0.0f;
    float startRotateZ = 0.0f;
    bool isLastHide = false;
    bool isFirstMove = false;
    bool isLastMove = false;
    eng::Ref<eng::SceneObject> toolHit;     // optional: the tool's point that must reach the target
    eng::Ref<eng::SceneObject> animator;    // optional: its animator runs while the tool is dragged
    eng::Ref<eng::SceneObject> myPopup;     // optional: shown instead of the tool at the beginning
    eng::Ref<eng::SceneObject> startPos;    // off-screen pose of the fly-in and fly-out
    eng::Ref<eng::SceneObject> hand;        // hint hand
    eng::Ref<eng::SceneObject> dragParent;  // optional
    const eng::Sprite* dragSpr = nullptr;   // optional: shown while dragged
    eng::StepEvent OnComplete;

    // Run-time state.
    eng::Ref<eng::SceneObject> curObj;     // the tool
    eng::Ref<eng::SceneObject> curHitObj;  // toolHit, else the tool
    glm::vec3 Pos{0.0f};                   // the tool's world position at start
    const eng::Sprite* mySpr = nullptr;
    eng::Ref<eng::SceneObject> tempParent;
    int childIndex = 0;
    float dist = 0.0f;

    void OnStart() override;
    void StartTool();
    void ShowTool();
    void BeginDrag();
    void onDrag();
    void EndDrag();
    virtual void DoInvoke() = 0;

protected:
    // The flag that lets the handlers act once the tool is shown (isDragStart, isMixStart).
    virtual bool& dragAllowed() = 0;
    virtual const eng::Ref<eng::SceneObject>& target() const = 0;
    virtual bool beginsByItself() const = 0;
    virtual void moreSetUp() {}
    // The scale ShowTool pops the tool up to, when it pops it.
    virtual std::optional<float> popUpScale() const = 0;
    virtual bool showsHint() const = 0;
    virtual bool hidesHintAlways() const = 0;
    virtual bool swapsDragSprite() const { return dragSpr != nullptr; }
    virtual void onHit() = 0;
    virtual bool backHomeOnHit() const = 0;
    virtual float restingRotZ() const { return 0.0f; }

    // The tool's parent (the drag parent during a drag) flies out to `startPos`, then DoInvoke.
    void parentFliesOut();

    template <class T>
    static void describeTool(eng::Describe<T>& d) {
        describeLevelEnd(d);
        d.template field<int>("soundIndex", &T::soundIndex)
            .template field<float>("hitValue", &T::hitValue)
            .template field<float>("startRotateZ", &T::startRotateZ)
            .template field<bool>("isLastHide", &T::isLastHide)
            .template field<bool>("isFirstMove", &T::isFirstMove)
            .template field<bool>("isLastMove", &T::isLastMove)
            .template field<eng::Ref<eng::SceneObject>>("toolHit", &T::toolHit)
            .template field<eng::Ref<eng::SceneObject>>("animator", &T::animator)
            .template field<eng::Ref<eng::SceneObject>>("myPopup", &T::myPopup)
            .template field<eng::Ref<eng::SceneObject>>("startPos", &T::startPos)
            .template field<eng::Ref<eng::SceneObject>>("hand", &T::hand)
            .template field<eng::Ref<eng::SceneObject>>("dragParent", &T::dragParent)
            .template field<const eng::Sprite*>("dragSpr", &T::dragSpr)
            .template field<eng::StepEvent>("OnComplete", &T::OnComplete)
            .method("StartTool", static_cast<void (T::*)()>(&T::StartTool))
            .method("ShowTool", static_cast<void (T::*)()>(&T::ShowTool))
            .method("BeginDrag", static_cast<void (T::*)()>(&T::BeginDrag))
            .method("onDrag", static_cast<void (T::*)()>(&T::onDrag))
            .method("EndDrag", static_cast<void (T::*)()>(&T::EndDrag))
            .method("DoInvoke", static_cast<void (T::*)()>(&T::DoInvoke));
    }

private:
    bool dragging_ = false;  // a BeginDrag that acted, not yet ended
};

// ---- Members with a target that shows on success -----------------------------------------------

class TargetDragTool : public DragToolBase {
public:
    bool defaultStart = false;
    bool isDrop = false;  // a second drop sound instead of the reveal
    eng::Ref<eng::SceneObject> endObj;
    eng::Ref<eng::ParticleEmitter> rewP;  // optional
    bool isDragStart = false;

    virtual void CommonStep() = 0;
    void PlayReveal(eng::SceneObject* obj);
    void setSounds();

protected:
    bool& dragAllowed() override { return isDragStart; }
    const eng::Ref<eng::SceneObject>& target() const override { return endObj; }
    bool beginsByItself() const override { return defaultStart; }
    std::optional<float> popUpScale() const override;
    bool showsHint() const override { return endObj && hand; }
    bool hidesHintAlways() const override { return false; }
    bool backHomeOnHit() const override { return false; }
    void onHit() override;
    // How the tool leaves the screen on success, before CommonStep.
    virtual void leaveOnHit() = 0;

    template <class T>
    static void describeTarget(eng::Describe<T>& d) {
        describeTool(d);
        d.template field<bool>("defaultStart", &T::defaultStart)
            .template field<bool>("isDrop", &T::isDrop)
            .template field<eng::Ref<eng::SceneObject>>("endObj", &T::endObj)
            .template field<eng::Ref<eng::ParticleEmitter>>("rewP", &T::rewP)
            .method("CommonStep", static_cast<void (T::*)()>(&T::CommonStep))
            .method("PlayReveal", static_cast<void (T::*)(eng::SceneObject*)>(&T::PlayReveal))
            .method("setSounds", static_cast<void (T::*)()>(&T::setSounds));
    }
};

class DragToolControl final : public TargetDragTool {
    ENGINE_COMPONENT(DragToolControl)
public:
    void CommonStep() override;
    void DoInvoke() override;
    static void describe(eng::Describe<DragToolControl>& d) { describeTarget(d); }

protected:
    void leaveOnHit() override;
};

class DragToolSingleSetup final : public TargetDragTool {
    ENGINE_COMPONENT(DragToolSingleSetup)
public:
    float startRotZ = 0.0f;  // run-time: the tool's z angle at start

    void CommonStep() override;
    void DoInvoke() override;
    static void describe(eng::Describe<DragToolSingleSetup>& d) { describeTarget(d); }

protected:
    void moreSetUp() override;
    void leaveOnHit() override;
    float restingRotZ() const override { return startRotZ; }
};

// ---- Members whose success is an animation --------------------------------------------------------

class AnimatedDragTool : public DragToolBase {
public:
    eng::Ref<eng::SceneObject> endHit;  // the target; defaulted at start
    float fadeTime = 0.0f;              // seconds the success animation runs
    const eng::Sprite* finalSpr = nullptr;
    std::vector<eng::Ref<eng::SceneObject>> animObjs;

    void StopAnimation();
    void DoInvoke() override { OnComplete.fire(); }

protected:
    const eng::Ref<eng::SceneObject>& target() const override { return endHit; }
    bool showsHint() const override { return static_cast<bool>(endHit); }
    bool hidesHintAlways() const override { return true; }
    bool backHomeOnHit() const override { return true; }
    // Switches animObjs on and plays the success sound; StopAnimation follows after fadeTime.
    void playAnimObjs(bool dropSound);

    template <class T>
    static void describeAnimated(eng::Describe<T>& d) {
        describeTool(d);
        d.template field<eng::Ref<eng::SceneObject>>("endHit", &T::endHit)
            .template field<float>("fadeTime", &T::fadeTime)
            .template field<const eng::Sprite*>("finalSpr", &T::finalSpr)
            .template field<std::vector<eng::Ref<eng::SceneObject>>>("animObjs", &T::animObjs)
            .method("StopAnimation", static_cast<void (T::*)()>(&T::StopAnimation));
    }
};

class DragToolControlWAnim final : public AnimatedDragTool {
    ENGINE_COMPONENT(DragToolControlWAnim)
public:
    bool isDragStart = false;
    static void describe(eng::Describe<DragToolControlWAnim>& d) { describeAnimated(d); }

protected:
    bool& dragAllowed() override { return isDragStart; }
    bool beginsByItself() const override { return true; }
    void moreSetUp() override;
    std::optional<float> popUpScale() const override;
    void onHit() override;
};

class MixToolControl final : public AnimatedDragTool {
    ENGINE_COMPONENT(MixToolControl)
public:
    static constexpr int kDrains = 5;  // animFadeObjs items that can drain by fill

    bool defaultStart = false;
    std::vector<eng::Ref<eng::SceneObject>> fadeObjs;      // appear on success
    std::vector<eng::Ref<eng::SceneObject>> animFadeObjs;  // vanish on success
    bool isScaleFadeForFadeObj = false;
    bool isScaleFadeForAnimObj = false;
    bool isFillFadeForAnimObj = false;
    bool isMixStart = false;

    void AnimFillUpdate0(float v) { drain(0, v); }
    void AnimFillUpdate1(float v) { drain(1, v); }
    void AnimFillUpdate2(float v) { drain(2, v); }
    void AnimFillUpdate3(float v) { drain(3, v); }
    void AnimFillUpdate4(float v) { drain(4, v); }

    static void describe(eng::Describe<MixToolControl>& d);

protected:
    bool& dragAllowed() override { return isMixStart; }
    bool beginsByItself() const override { return defaultStart; }
    void moreSetUp() override;
    std::optional<float> popUpScale() const override;
    bool swapsDragSprite() const override;
    void onHit() override;

private:
    void drain(int item, float v);
};

void registerDragTools();

}  // namespace game
