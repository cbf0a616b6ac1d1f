#pragma once
// The menu screens of the activity family: the grade home (HomeManager), a level menu
// (MenuManager) and a hub button handler (Home).
#include <string>
#include <vector>

#include "engine/ease.hpp"
#include "engine/engine.hpp"
#include "engine/media.hpp"
#include "engine/script.hpp"

namespace game {

// The grade home. Its entries fly in one after another, the title pops up and floats, the
// terms panel slides in on the very first visit, and the grade buttons are locked, unlocked
// and marked finished from the progress strings "level" and "levelFin". The same component
// serves a plainer menu screen (`isMenu`).
class HomeManager : public eng::SceneScript {
    ENGINE_COMPONENT(HomeManager)
public:
    eng::Ref<eng::SceneObject> Title;
    eng::Ref<eng::SceneObject> particleP;
    eng::Ref<eng::SceneObject> termsPanel;
    eng::Ref<eng::SceneObject> termsPanelStartPos;
    bool isTitleAnim = false;
    bool isMenu = false;
    std::vector<eng::Ref<eng::SceneObject>> moveObjs;
    std::vector<eng::Ref<eng::SceneObject>> startPoses;
    std::vector<eng::Ref<eng::SceneObject>> btns;
    std::vector<eng::Ref<eng::SceneObject>> locks;
    std::vector<eng::Ref<eng::SceneObject>> showGroup0;
    std::vector<eng::Ref<eng::SceneObject>> showGroup1;
    std::vector<eng::Ref<eng::SceneObject>> showGroup2;
    std::vector<eng::Ref<eng::SceneObject>> showGroup3;
    std::vector<eng::Ref<eng::ParticleEmitter>> rewParticles;
    std::vector<float> nextMoveObjDelayies;
    std::vector<float> animTimes;

    // Run-time state.
    std::string levelStr;
    std::string levelFinishStr;
    std::vector<bool> isLockOpened;
    std::vector<bool> isLevelComplete;
    std::vector<eng::Ref<eng::ParticleEmitter>> particles;
    float posY = 0.0f;
    std::vector<float> floatYs;
    std::vector<bool> isfloatAnim;
    std::vector<eng::Ref<eng::SceneObject>> tempAry;

    void OnStart() override;
    void OnFrame() override;

    void AnimateIntro();
    void EnableFloating(int n);
    void ParticleControl();
    void LockControl();
    void LoadScene(int n);
    void ResetAndLoadMenu();
    void LearnMore();
    eng::TimedRoutine StartMoveObjsMove();

    // The fly-in curve of entry i.
    static eng::Ease flyInEase(int i, bool isMenu);

    static void describe(eng::Describe<HomeManager>& d);
};

// A level menu: its buttons bob up and down, are locked from "level", and load the scene
// named for the pressed button after 0.3 seconds.
class MenuManager : public eng::SceneScript {
    ENGINE_COMPONENT(MenuManager)
public:
    bool isAnimationOn = false;
    bool isAnimationRandomMode = false;
    std::vector<std::string> levelNames;
    std::vector<eng::Ref<eng::SceneObject>> btns;
    std::vector<eng::Ref<eng::SceneObject>> locks;

    // Run-time state.
    std::string levelStr;
    std::vector<bool> isLockOpened;
    std::vector<float> posY;
    std::vector<float> randRanges;
    std::vector<float> randSpeeds;
    std::vector<bool> isReached;

    void OnStart() override;
    void OnFrame() override;

    void LockControl();
    void LoadLevel(int n);
    eng::TimedRoutine StartLoopAnim();
    eng::TimedRoutine Load(int n);

    static void describe(eng::Describe<MenuManager>& d);
};

// A hub button handler: a burst of particles, then the scene named by the button.
class Home : public eng::SceneScript {
    ENGINE_COMPONENT(Home)
public:
    eng::Ref<eng::ParticleEmitter> burstParticles;

    void OnCreated() override;
    void LoadLevel(std::string Level);
    eng::TimedRoutine Load(std::string Level);

    static void describe(eng::Describe<Home>& d);
};

void registerMenuScripts();

}  // namespace game
