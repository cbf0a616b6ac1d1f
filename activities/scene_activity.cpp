#include "activities/scene_activity.hpp"

#include "activities/activity_sound.hpp"
#include "core/common_manager.hpp"
#include "core/extension_methods.hpp"
#include "engine/engine.hpp"
#include "engine/error.hpp"
#include "engine/prefs.hpp"

namespace game {

using EM = ExtensionMethods;

void SceneActivity::describe(eng::Describe<SceneActivity>& d) {
    d.field("hitValue", &SceneActivity::hitValue)
        .field("moveTime", &SceneActivity::moveTime)
        .field("nextBtn", &SceneActivity::nextBtn)
        .field("arrow", &SceneActivity::arrow)
        .field("hand", &SceneActivity::hand)
        .field("winParticle", &SceneActivity::winParticle)
        .field("dragEndObj", &SceneActivity::dragEndObj)
        .field("startPos", &SceneActivity::startPos)
        .field("bg", &SceneActivity::bg)
        .field("dragParent", &SceneActivity::dragParent)
        .field("isFinalLevel", &SceneActivity::isFinalLevel)
        .field("objs", &SceneActivity::objs)
        .field("popups", &SceneActivity::popups)
        .field("Doors", &SceneActivity::Doors)
        .field("bgSprs", &SceneActivity::bgSprs)
        .field("activities", &SceneActivity::activities)
        .method("EnableObj", &SceneActivity::EnableObj)
        .method("GotoNextstep", &SceneActivity::GotoNextstep)
        .method("LevelFinished1", &SceneActivity::LevelFinished1)
        .method("ShowPopup", &SceneActivity::ShowPopup)
        .method("BeginDrag", &SceneActivity::BeginDrag)
        .method("onDrag", &SceneActivity::onDrag)
        .method("EndDrag", &SceneActivity::EndDrag)
        .method("PlayParticleSound", &SceneActivity::PlayParticleSound)
        .method("StopSounds", &SceneActivity::StopSounds)
        .method("MoveObj", &SceneActivity::MoveObj)
        .method("MoveObjWithFun", &SceneActivity::MoveObjWithFun)
        .method("MoveToObj", &SceneActivity::MoveToObj)
        .method("MoveToObjWithFun", &SceneActivity::MoveToObjWithFun)
        .method("ShowObj", &SceneActivity::ShowObj)
        .method("ShowObjWithFun", &SceneActivity::ShowObjWithFun)
        .method("HideObj", &SceneActivity::HideObj)
        .method("HideObjWithFun", &SceneActivity::HideObjWithFun)
        .method("GotoActivity", &SceneActivity::GotoActivity)
        .method("opendoor", &SceneActivity::opendoor)
        .method("FillUpdate", &SceneActivity::FillUpdate)
        .method("FillUpdate1", &SceneActivity::FillUpdate1)
        .method("LoadHome", &SceneActivity::LoadHome)
        .method("LoadScene", &SceneActivity::LoadScene)
        .method("LevelDone", &SceneActivity::LevelDone);
}

// ---- Start-up --------------------------------------------------------------------------------

void SceneActivity::OnStart() {
    stepCount = 0;
    EnableObj();
    if (!popups.empty()) showGradePopup();
    if (bg) showGradeBackground();
}

// The pop-up reads "Grade" with 3 when none is stored, the background with 0: the two
// defaults differ and both are kept. A grade the scene has no entry for skips only its own
// start-up step.
void SceneActivity::showGradePopup() {
    EM::Active(popups, false);
    const int g = eng::prefs().GetInt(kGradeKey, 3);
    if (g < 0 || g >= static_cast<int>(popups.size())) {
        eng::log("SceneActivity: no start-up pop-up for grade " + std::to_string(g));
        return;
    }
    if (eng::SceneObject* p = popups[static_cast<std::size_t>(g)].get()) p->setActive(true);
}

void SceneActivity::showGradeBackground() {
    const int g = eng::prefs().GetInt(kGradeKey, 0);
    if (g < 0 || g >= static_cast<int>(bgSprs.size())) {
        eng::log("SceneActivity: no background for grade " + std::to_string(g));
        return;
    }
    EM::SetSprite(bg, bgSprs[static_cast<std::size_t>(g)], 100.0f, true);
}

// ---- Steps -----------------------------------------------------------------------------------

void SceneActivity::EnableObj() {
    if (objs.empty()) return;
    EM::EnableDrag(objs, false);
    EM::SetPositionAndVisible(arrow, eng::at(objs, stepCount), true);
}

// Past the last step the level ends, and every further call ends it again.
void SceneActivity::GotoNextstep() {
    ++stepCount;
    if (stepCount < static_cast<int>(objs.size()))
        EnableObj();
    else
        LevelFinished1();
}

void SceneActivity::markGrade(const char* key, const char* fallback, int index) {
    eng::PrefsStore& prefs = eng::prefs();
    const std::string stored = prefs.GetString(key, fallback);
    if (index < 0 || index >= static_cast<int>(stored.size())) {
        eng::log("SceneActivity: grade " + std::to_string(index) + " is not in \"" + key + "\" (\"" + stored +
                 "\"); not saved");
        return;
    }
    prefs.SetString(key, CommonManager::UpdateLevels(stored, index));
}

// A grade the progress strings do not hold skips its write; the rest of the level end still
// happens, so the player always gets the next button.
void SceneActivity::LevelFinished1() {
    if (winParticle) winParticle->setActive(true);
    if (isFinalLevel) {
        const int g = eng::prefs().GetInt(kGradeKey, 0);
        markGrade(EM::kLevelFinKey, EM::kLevelFinDefault, g);
        if (g <= 2) markGrade(EM::kLevelKey, EM::kLevelDefault, g + 1);
    }
    nextBtn->setActive(true);
    sound::levelFinished();
}

void SceneActivity::ShowPopup() {
    sound::click();
    arrow->setActive(false);
    EM::EnableDrag(objs, false);
    eng::at(popups, stepCount)->setActive(true);
}

// ---- Scene-level drag ------------------------------------------------------------------------

void SceneActivity::BeginDrag(eng::SceneObject* obj) {
    eng::SceneObject& o = *ObjArg(obj);
    curObj = &o;
    homePos = o.position();
    EM::HideHand(hand);
    o.setEulerAngles(glm::vec3(0.0f));
    if (dragParent) {
        tempParent = o.parent();
        childIndex = o.siblingIndex();
        o.setParent(dragParent.get(), true);
    }
}

void SceneActivity::onDrag() { EM::getMousePosition(curObj); }

// The dragged object itself is measured against the target, and it goes back to where
// BeginDrag took it from (a drop in range leaves it there, switched off).
void SceneActivity::EndDrag() {
    eng::SceneObject& o = *curObj;
    dist = EM::getDistance(o, dragEndObj);
    if (dist < hitValue) {
        sound::drop();
        o.setActive(false);
    }
    if (dragParent) {
        o.setParent(tempParent.get(), true);
        o.setSiblingIndex(childIndex);
    }
    o.setPosition(homePos);
    o.setEulerAngles(glm::vec3(0.0f));
}

// ---- Sounds ----------------------------------------------------------------------------------

void SceneActivity::PlayParticleSound(int n) { sound::particle(n); }

void SceneActivity::StopSounds() { sound::stopAll(); }

// ---- Tween operations --------------------------------------------------------------------------
// The ...WithFun forms call GotoActivity by name on this object when their tween completes.

void SceneActivity::MoveObj(eng::SceneObject* obj) {
    EM::moveFromEffect(obj, startPos, eng::Ease::easeOutCirc, moveTime);
}

void SceneActivity::MoveObjWithFun(eng::SceneObject* obj) {
    EM::moveFromEffect(obj, startPos, eng::Ease::easeOutCirc, moveTime, object(), "GotoActivity");
}

void SceneActivity::MoveToObj(eng::SceneObject* obj) {
    EM::moveToEffect(obj, obj, startPos, eng::Ease::easeInBack, moveTime);
}

void SceneActivity::MoveToObjWithFun(eng::SceneObject* obj) {
    EM::moveToEffect(obj, obj, startPos, eng::Ease::easeInBack, moveTime, object(), "GotoActivity");
}

// The pop reaches the scale the object has at the call, so after HideObj it stays at 0.
void SceneActivity::ShowObj(eng::SceneObject* obj) { EM::popUp(obj, 0.0f, ObjArg(obj)->localScale().x, 1.0f); }

void SceneActivity::ShowObjWithFun(eng::SceneObject* obj) {
    EM::popUp(obj, 0.0f, ObjArg(obj)->localScale().x, 1.0f, object(), "GotoActivity");
}

void SceneActivity::HideObj(eng::SceneObject* obj) { EM::popUp(obj, ObjArg(obj)->localScale().x, 0.0f, 1.0f); }

void SceneActivity::HideObjWithFun(eng::SceneObject* obj) {
    EM::popUp(obj, ObjArg(obj)->localScale().x, 0.0f, 1.0f, object(), "GotoActivity");
}

// The count moves on before the entry runs, so an entry that calls GotoActivity again runs
// the next entry instead of itself; past the last entry nothing runs.
void SceneActivity::GotoActivity() {
    if (activityCount < 0 || activityCount >= static_cast<int>(activities.size())) {
        eng::log("SceneActivity: no activity " + std::to_string(activityCount) + " to run");
        return;
    }
    const eng::StepEvent due = activities[static_cast<std::size_t>(activityCount)];
    ++activityCount;
    due.fire();
}

// ---- Leaving ---------------------------------------------------------------------------------

void SceneActivity::opendoor() {
    sound::oneShot(1);
    eng::SceneObject& door0 = *eng::at(Doors, 0);
    eng::SceneObject& door1 = *eng::at(Doors, 1);
    EM::ValueUpdate(door0, 1.0f, 0.0f, 1.0f, object(), "FillUpdate");
    EM::ValueUpdate(door1, 1.0f, 0.0f, 1.0f, object(), "FillUpdate1", "LoadHome");
}

void SceneActivity::FillUpdate(float val) { EM::FillValue(eng::at(Doors, 0), val); }

void SceneActivity::FillUpdate1(float val) { EM::FillValue(eng::at(Doors, 1), val); }

void SceneActivity::LoadHome() {
    sound::stopAll();
    LoadScene(kHomeScene);
}

void SceneActivity::LoadScene(const std::string& str) {
    sound::stopAll();
    sound::click();
    eng::loadScene(str);
}

}  // namespace game
