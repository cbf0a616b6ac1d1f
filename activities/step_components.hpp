#pragma once
// Small components that make a step out of one object, or adapt it to the grade:
// GradeControl (per-grade sprite, place, visibility, input, colour and shown child),
// MyClickControl (a tap-through of frames), MyMoveControl (a straight move between two
// markers), ObjAnimControl (an animation clip's events: a sound or the next step) and
// PathAnimControl (a travel along marker points, a cut or a sewing line, with a line fill).
// The scene binds their operations to taps, clip events and other components' step events.
#include <string>
#include <vector>

#include "engine/assets.hpp"
#include "engine/handle.hpp"
#include "engine/media.hpp"
#include "engine/script.hpp"
#include "engine/values.hpp"

namespace game {

class GradeControl : public eng::SceneScript {
    ENGINE_COMPONENT(GradeControl)
public:
    // Indexed by the stored grade; an empty array leaves its setting alone.
    std::vector<bool> isVisible;
    std::vector<bool> isEnable;
    std::vector<const eng::Sprite*> mySprs;             // an empty slot keeps the sprite
    std::vector<eng::Ref<eng::SceneObject>> myPoses;    // an empty slot keeps the position
    std::vector<eng::Ref<eng::SceneObject>> objs;       // only the grade's one is shown
    std::vector<eng::Color> myClrs;
    int grade = 0;  // read at set-up

    void OnStart() override { InitSetup(); }
    void InitSetup();

    static void describe(eng::Describe<GradeControl>& d);
};

// The end of a level that a single step finishes: the next and more buttons, the house ad
// and the level-finished sound.
class StepLevelEnd : public eng::SceneScript {
public:
    eng::Ref<eng::SceneObject> nextBtn;
    eng::Ref<eng::SceneObject> moreBtn;
    eng::Ref<eng::SceneObject> hAd;  // optional

    void LevelFinished1();

protected:
    template <class T>
    static void describeLevelEnd(eng::Describe<T>& d) {
        d.template field<eng::Ref<eng::SceneObject>>("nextBtn", &T::nextBtn)
            .template field<eng::Ref<eng::SceneObject>>("moreBtn", &T::moreBtn)
            .template field<eng::Ref<eng::SceneObject>>("hAd", &T::hAd)
            .method("LevelFinished1", static_cast<void (T::*)()>(&T::LevelFinished1));
    }
};

class MyClickControl : public StepLevelEnd {
    ENGINE_COMPONENT(MyClickControl)
public:
    eng::Ref<eng::SceneObject> arrow;    // optional hint arrow put on the object
    eng::Ref<eng::SceneObject> doneBtn;  // optional, switched on at every tap
    bool defaultStart = false;
    bool isClickable = false;
    std::vector<const eng::Sprite*> sprs;  // one frame per tap
    eng::StepEvent OnComplete;
    int count = 0;  // the next frame

    void OnStart() override;
    void StartClick();
    void MyClick();

    static void describe(eng::Describe<MyClickControl>& d);
};

class MyMoveControl : public StepLevelEnd {
    ENGINE_COMPONENT(MyMoveControl)
public:
    eng::Ref<eng::SceneObject> startPos;
    eng::Ref<eng::SceneObject> endPos;
    bool defaultStart = false;
    float time = 1.0f;
    eng::StepEvent OnComplete;

    void OnStart() override;
    void StartMove();
    // The move's end, reached by name from its tween.
    void Invoke();

    static void describe(eng::Describe<MyMoveControl>& d);
};

class ObjAnimControl : public eng::SceneScript {
    ENGINE_COMPONENT(ObjAnimControl)
public:
    std::vector<eng::StepEvent> NextStep;  // entry 0 is raised

    void PlaySound(int n);
    void GotoNextStep();

    static void describe(eng::Describe<ObjAnimControl>& d);
};

class PathAnimControl : public eng::SceneScript {
    ENGINE_COMPONENT(PathAnimControl)
public:
    bool isDefaultStart = false;
    bool isScissor = false;   // turns to each marker's rotation as it travels
    int soundId = 0;          // particle sound at each marker
    float animSpeed = 1.0f;   // world units per second along the path
    float lineStartFill = 0.0f;
    float lineEndFill = 1.0f;
    eng::Ref<eng::SceneObject> line;                // optional fill image along the path
    std::vector<eng::Ref<eng::SceneObject>> poses;  // the markers, in order
    eng::StepEvent Oncomplete;
    float timeTravel = 0.0f;  // seconds between two markers
    int pathCount = 0;        // the next marker to pass

    void OnStart() override;
    void StartAnimation();
    void GetTime();
    void AddPathPoint();
    void OnAnim();
    void FillUpdate(float val);
    void DoInvoke();

    static void describe(eng::Describe<PathAnimControl>& d);
};

// The reveal of a drop: the reveal sound, and `particles`, when set, moved to `at` and played.
void playReveal(const eng::Ref<eng::ParticleEmitter>& particles, eng::SceneObject* at);

// The start of a drag step with an optional pop-up: shows `popup` and answers true, or, without
// one, answers false and the step shows its objects itself.
bool showPopupInstead(const eng::Ref<eng::SceneObject>& popup);

// The shampoo's paste, blob by blob: `growPasteBlob` starts blob i growing to full size
// over `seconds` (false when the blob is off and is passed over); `walkToNextBlob` sends the
// walker to blob i + 1 over `seconds` (false when there is none, or it is off).
bool growPasteBlob(const std::vector<eng::Ref<eng::SceneObject>>& blobs, std::size_t i, float seconds);
bool walkToNextBlob(eng::SceneObject& walker, const std::vector<eng::Ref<eng::SceneObject>>& blobs, std::size_t i,
                    float seconds);

// Entry i of `list`, or an empty value when there is none.
template <class T>
T entryOr(const std::vector<T>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : T{};
}

// The tool number a cleaning step gave a tool as its name; any other name throws
// eng::ScriptError.
int toolNumber(const eng::SceneObject& o);

// Enables or disables the clip player or animator of `holder` (none set: nothing to do).
void switchAnimator(const eng::Ref<eng::SceneObject>& holder, bool on);

void registerStepComponents();

}  // namespace game
