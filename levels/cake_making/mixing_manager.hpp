#pragma once
// The cake-baking level: ingredients, whisking, pan, oven, stove sauce, topping, decoration,
// eating and the end. Every step starts from a drop or rub of a drag item (MakingDrag), a
// scene button or the end of a routine; fixed lock times and waits pace the chain.
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets.hpp"
#include "engine/media.hpp"
#include "engine/script.hpp"

namespace game {

class SoundManager23;

class MixingManager : public eng::SceneScript {
    ENGINE_COMPONENT(MixingManager)
public:
    // The scene's level; null in scenes without one (the bakery's items carry MakingDrag too).
    static MixingManager* Instance() { return instance.get(); }

    // The data, in the order of the level's design; editor fields are set by the scene, the
    // others start at zero, false or empty.
private:
    static inline eng::Ref<MixingManager> instance;
    glm::vec3 point2{0.0f};  // the pointer's world position during decoration

public:
    std::vector<eng::Ref<eng::SceneObject>> tools;    // the level's objects by slot
    std::vector<eng::Ref<eng::SceneObject>> tools2;   // drag items of the drop steps, in order of use
    std::vector<eng::Ref<eng::SceneObject>> others;   // props of the ingredient phase
    std::vector<const eng::Sprite*> clothes;          // one per design ("LevelNumber")
    std::vector<const eng::Sprite*> PlateFruits;      // fruit sprites by fruit number
    std::vector<eng::Ref<eng::SceneObject>> Shadows;  // drop-target shadows by item number
    eng::Ref<eng::SceneObject> workingParent;         // plays every step clip

private:
    int counter2 = 0;  // lock routines started in the current group

public:
    eng::Ref<eng::SceneObject> Bowl;

private:
    int counter = 0;  // whisk ticks, then stirring ticks, then finishing contacts

public:
    eng::Ref<eng::SceneObject> MixingLayers;  // the mixture's stages 0 to 5
    eng::Ref<eng::SceneObject> BigTick;
    eng::Ref<eng::SceneObject> PanSelection;
    eng::Ref<eng::SceneObject> currentShape;
    eng::Ref<eng::SceneObject> FruitSelection;

private:
    bool isStove = false;

public:
    std::vector<const eng::Sprite*> spoonPngs;  // topping spoon sprites by fruit number

private:
    int FruitNumber = 0;

public:
    eng::Ref<eng::SceneObject> DecoCake;  // one finished cake per pan shape

private:
    int shapeNumber = 0;

public:
    eng::Ref<eng::SceneObject> GridButtons;
    eng::Ref<eng::SceneObject> DecoPrefabe;
    std::vector<eng::Ref<eng::SceneObject>> decGrids;
    eng::Ref<eng::SceneObject> gridPos;
    eng::Ref<eng::SceneObject> DecoDone;

private:
    bool isDeco = false;

public:
    std::vector<eng::Ref<eng::SceneObject>> DecButtons;

private:
    bool isPick = false;
    eng::Ref<eng::SceneObject> currentButton;

public:
    eng::Ref<eng::SceneObject> currentDeco;
    eng::Ref<eng::SceneObject> currentDeco2;
    eng::Ref<eng::SceneObject> mainCake;
    eng::Ref<eng::SceneObject> chef1;
    eng::Ref<eng::SceneObject> chef2;
    eng::Ref<eng::ParticleEmitter> FullScrreenEffect;

private:
    bool isEating = false;

public:
    eng::Ref<eng::SceneObject> LevelUp;
    eng::Ref<eng::SceneObject> MaskPrefabe;
    eng::Ref<eng::SceneObject> CurrentCake;

    void OnCreated() override;
    void OnStart() override;
    void OnFrame() override;

    void LoadScene(std::string name);

    // Called by the drag items.
    void ShadowOn(eng::SceneObject* item);
    void ShadowOff(eng::SceneObject* item);
    void HandOn();
    void FloorTouch(eng::SceneObject* item, eng::SceneObject* target);
    void SaltTouch(eng::SceneObject* item, eng::SceneObject* target);
    void milkTouch(eng::SceneObject* item, eng::SceneObject* target);
    void oilTouch(eng::SceneObject* item, eng::SceneObject* target);
    void eggTouch(eng::SceneObject* item, eng::SceneObject* target);
    void cheezeTouch(eng::SceneObject* item, eng::SceneObject* target);
    void BowlPour(eng::SceneObject* item, eng::SceneObject* target);
    void sugarTouch(eng::SceneObject* item, eng::SceneObject* target);
    void glassTouch(eng::SceneObject* item, eng::SceneObject* target);
    void fruitTouch(eng::SceneObject* item, eng::SceneObject* target);
    void topingTouch(eng::SceneObject* item, eng::SceneObject* target);
    void topingTouch2(eng::SceneObject* item, eng::SceneObject* target);
    void Mixing(eng::SceneObject* item, eng::SceneObject* target);
    void Mixing2(eng::SceneObject* item, eng::SceneObject* target);
    // One bite, on a press while eating.
    void Eat();

    // Scene buttons; the pan, fruit, tab and design buttons are read from the UI's selection.
    void Next1();
    void Selectpan();
    void selectFruit();
    void ShowDeco();
    void SelectDeco();
    void DecoUp();
    void ApplyDeco();
    void DecoDonee();

    // The lock of a drop step: every drag item of `tools2` is off for `time` seconds.
    eng::TimedRoutine ToolOn(float time);
    eng::TimedRoutine AnimWait();
    eng::TimedRoutine AnimWait2();
    eng::TimedRoutine AnimWait3();
    eng::TimedRoutine AnimWait4();
    eng::TimedRoutine AnimWait5();
    eng::TimedRoutine AnimWait6();
    eng::TimedRoutine PanShapePopUp();
    eng::TimedRoutine pourWait();
    eng::TimedRoutine AnimWait10();
    eng::TimedRoutine AnimWait11();
    eng::TimedRoutine AnimWait12();
    eng::TimedRoutine AnimWait13();
    eng::TimedRoutine startDeco();
    eng::TimedRoutine DecoWait();
    eng::TimedRoutine EndWait();

    static void describe(eng::Describe<MixingManager>& d);

private:
    using Routine = eng::TimedRoutine (MixingManager::*)();
    // The shape most step animations share: after 0.5 s a sound and a clip, then the step's
    // wait, then the sound stops and the next slot is offered, as the step says.
    struct StepAnimation {
        eng::Ref<eng::SoundSource> SoundManager23::*sound = nullptr;
        const char* clip = "";
        float wait = 0.0f;
        bool stopAfter = false;
        int next = -1;
        bool hideFlour = false;
    };
    eng::TimedRoutine stepAnimation(StepAnimation a);

    void startMixing();
    // The drop-step pattern shared by the ingredient, stove and topping steps.
    void dropStep(eng::SceneObject* item, eng::SceneObject* target, float lockTime, Routine animation);
    // One tick of the whisking (or of the stove's stirring), with its stage thresholds.
    void stirTick(bool stove);
    // What the stove's 700th stirring tick adds to the whisk's.
    void stoveDone();
    void decoFollow();
    // Runs one part of a step; a fault in it is logged and the step goes on with the next part.
    template <class F>
    void part(const char* what, F&& fn);
    eng::SceneObject& slot(int index) const;
    eng::SceneObject* firstUnused() const;
    void playClip(const std::string& clipName);
    // The pressed button and its name read as a number (none when it is not one, logged).
    eng::SceneObject& pressedButton() const;
    std::optional<int> buttonNumber(const eng::SceneObject& button, const char* step) const;
    eng::SceneObject& copyAtPointer(eng::SceneObject& original, eng::SceneObject& parent);
    void setEnd();

    bool decorationDone_ = false;  // the done button is taken once

};

void registerMixingManagerScripts();

}  // namespace game
