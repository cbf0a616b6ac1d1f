#pragma once
// The spine of an activity scene: it points the arrow at the current step, lets only that
// step's object take taps, advances when a step component reports its end, and ends the
// level (particles, the grade's saved progress, the next button, the finishing sound). It
// also offers the small tweens that the scene chains into its intro (`activities`, one entry
// per completed ...WithFun tween) and the two ways out: the door animation to "HomeTitle"
// and LoadScene. Nothing calls it from code: the scene binds every operation.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/assets.hpp"
#include "engine/handle.hpp"
#include "engine/script.hpp"

namespace game {

class SceneActivity : public eng::SceneScript {
    ENGINE_COMPONENT(SceneActivity)
public:
    static constexpr const char* kGradeKey = "Grade";
    static constexpr const char* kHomeScene = "HomeTitle";

    float hitValue = 0.0f;  // drop radius of the scene-level drag, world units
    float moveTime = 0.0f;  // seconds of the move operations
    eng::Ref<eng::SceneObject> nextBtn;
    eng::Ref<eng::SceneObject> arrow;
    eng::Ref<eng::SceneObject> hand;
    eng::Ref<eng::SceneObject> winParticle;  // optional
    eng::Ref<eng::SceneObject> dragEndObj;
    eng::Ref<eng::SceneObject> startPos;
    eng::Ref<eng::SceneObject> bg;            // optional
    eng::Ref<eng::SceneObject> dragParent;    // optional
    bool isFinalLevel = false;
    std::vector<eng::Ref<eng::SceneObject>> objs;    // one per step, in step order
    // By step for ShowPopup, and by grade at start: the start-up would open a later step's
    // pop-up, so the activity scenes leave it empty and open pop-ups by their step's tap.
    std::vector<eng::Ref<eng::SceneObject>> popups;
    std::vector<eng::Ref<eng::SceneObject>> Doors;   // the two door fill images
    std::vector<const eng::Sprite*> bgSprs;           // by grade
    std::vector<eng::StepEvent> activities;           // run one at a time by GotoActivity

    // Run-time state.
    int stepCount = 0;
    int activityCount = 0;
    eng::Ref<eng::SceneObject> curObj;
    int childIndex = 0;
    eng::Ref<eng::SceneObject> tempParent;
    float dist = 0.0f;

    void OnStart() override;

    void EnableObj();
    void GotoNextstep();
    void LevelFinished1();
    void ShowPopup();
    void BeginDrag(eng::SceneObject* obj);
    void onDrag();
    void EndDrag();
    void PlayParticleSound(int n);
    void StopSounds();
    void MoveObj(eng::SceneObject* obj);
    void MoveObjWithFun(eng::SceneObject* obj);
    void MoveToObj(eng::SceneObject* obj);
    void MoveToObjWithFun(eng::SceneObject* obj);
    void ShowObj(eng::SceneObject* obj);
    void ShowObjWithFun(eng::SceneObject* obj);
    void HideObj(eng::SceneObject* obj);
    void HideObjWithFun(eng::SceneObject* obj);
    void GotoActivity();
    void opendoor();
    void FillUpdate(float val);
    void FillUpdate1(float val);
    void LoadHome();
    void LoadScene(const std::string& str);
    void LevelDone() {}

    static void describe(eng::Describe<SceneActivity>& d);

private:
    // Marks grade `index` of the progress string under `key` and stores it; an index outside
    // the stored string is logged and nothing is written.
    static void markGrade(const char* key, const char* fallback, int index);
    // The start-up's pop-up and background picked by the stored grade.
    void showGradePopup();
    void showGradeBackground();

    glm::vec3 homePos{0.0f};  // where the scene-level drag took its object from
};

}  // namespace game
