#pragma once
// The pickers of the cooking levels: the carousel picker of the cake-baking levels
// (levelSelection) and the picker of the bakery levels (Selection1).
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.hpp"
#include "engine/media.hpp"
#include "engine/script.hpp"
#include "engine/ui.hpp"

namespace game {

// A carousel of trucks (pages of level buttons) that turns on the arrows and by itself every
// 6 seconds, with a dot row on each truck. A level button passes its scene name; its object
// name is the level number. Also serves a character picker, a music switch and a finger-touch
// effect. Handlers read the pressed button as the UI layer's currently selected object.
class levelSelection : public eng::SceneScript {
    ENGINE_COMPONENT(levelSelection)
public:
    static constexpr float kAutoTurnSeconds = 6.0f;
    static constexpr float kArrowLockSeconds = 0.5f;
    static constexpr float kLoadDelaySeconds = 1.2f;

    eng::Ref<eng::SoundSource> completion;
    eng::Ref<eng::SceneObject> circle2;
    eng::Ref<eng::ParticleEmitter> clickEffect;
    int current = 0;
    const eng::Sprite* SoundOn = nullptr;
    const eng::Sprite* SoundOff = nullptr;
    eng::Ref<eng::SceneObject> FingerEffect;
    std::vector<eng::Ref<eng::SceneObject>> Trucks;
    eng::Ref<eng::ScrollBar> sb;

    // Run-time state.
    static inline eng::Ref<levelSelection> instance;
    static levelSelection* Instance() { return instance.get(); }
    std::string LevelName;
    bool isSound = false;
    int counter = 0;

    void OnStart() override;
    void OnFrame() override;

    void levelSelect(std::string levelSelected);
    void GirlSelect();
    void Right();
    void Left();
    void SoundSwitch();
    void GoToNext();
    void GoToSelection();
    void LoadNextLevel(std::string levelName);
    void dotEffects(eng::SceneObject* parent);
    void tweenOnUpdateCallBack2(float newValue);

    eng::TimedRoutine AutoRight();
    eng::TimedRoutine dotWait2(eng::Ref<eng::SceneObject> parent);
    eng::TimedRoutine ennable(eng::Ref<eng::SceneObject> button);
    eng::TimedRoutine loadNextLevel();
    eng::TimedRoutine loadNextLevel2();

    static void describe(eng::Describe<levelSelection>& d);

private:
    // The pick marker, burst, punch and sound on the picked button.
    void pickEffect(eng::SceneObject& button);
    // Slides the truck in view out towards `outX` and brings the next one (`step` +1 or -1,
    // wrapping) in from -`outX`.
    void turn(int step, float outX);
    void lockPressedArrow();

    // One dot routine per dot row: a newer start on the same row replaces the running one.
    std::vector<std::pair<eng::Ref<eng::SceneObject>, eng::RoutineHandle>> dotRoutines_;
};

// The picker of the bakery levels: clears the bakery level's pass flags whenever it opens and
// loads the picked scene 1.5 seconds after the tap.
class Selection1 : public eng::SceneScript {
    ENGINE_COMPONENT(Selection1)
public:
    eng::Ref<eng::ParticleEmitter> burstParticles;

    void OnCreated() override;
    void OnStart() override;
    void LoadLevel(std::string Level);
    void Home();
    eng::TimedRoutine Load(std::string Level);

    static void describe(eng::Describe<Selection1>& d);
};

void registerPickerScripts();

}  // namespace game
