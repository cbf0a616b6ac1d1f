#pragma once
// The bakery level: one script per scene runs every step of the bakery story of that scene.
// The variant is chosen by the active scene's name; the later passes of "Level4" and "Level5"
// reload the same scene and are told apart by flags in the PrefsStore.
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "core/sound_manager23.hpp"
#include "engine/media.hpp"
#include "engine/script.hpp"
#include "engine/ui.hpp"
#include "engine/values.hpp"

namespace game {

class LevelManagerr : public eng::SceneScript {
    ENGINE_COMPONENT(LevelManagerr)
public:
    // The scene's level; null in scenes without one.
    static LevelManagerr* Instance() { return instance.get(); }

private:
    static inline eng::Ref<LevelManagerr> instance;

public:
    // Fields in the order of the level's design; editor fields are set by the scene, the
    // others start at zero.
    bool isDeco = false;
    eng::Ref<eng::Slider> statusSlider;
    std::vector<eng::Ref<eng::SceneObject>> MixingTool;
    std::vector<eng::Ref<eng::SceneObject>> BowlLayers;
    eng::Color cl;
    eng::Ref<eng::SceneObject> bowl;
    eng::Ref<eng::ParticleEmitter> explosion;
    eng::Ref<eng::SceneObject> Tray;
    eng::Ref<eng::SceneObject> shapeBowl, shapeBowl2, shapeBowl3;
    eng::Ref<eng::SceneObject> bg2;
    bool shape1 = false, shape2 = false, shape3 = false;
    eng::Ref<eng::SceneObject> oven;
    eng::Ref<eng::SceneObject> ovenButton;
    eng::Ref<eng::SceneObject> ToolParent1, ToolParent2;
    eng::Ref<eng::ParticleEmitter> fullScreenEffect;
    int counter = 0;
    std::vector<eng::Ref<eng::SceneObject>> choclates;
    eng::Ref<eng::SceneObject> CrusherButton;
    bool isCrush = false;
    eng::Ref<eng::SceneObject> crusher;
    eng::Ref<eng::SceneObject> stoveButton;
    bool isStove = false;
    eng::Ref<eng::SceneObject> Jar;
    eng::Ref<eng::SceneObject> stove;
    eng::Ref<eng::SceneObject> ToolParent3;
    eng::Ref<eng::SceneObject> CupCake;
    eng::Ref<eng::SceneObject> mainCake;
    std::vector<eng::Ref<eng::SceneObject>> decGrids;
    eng::Ref<eng::SceneObject> gridPos;
    eng::Ref<eng::SceneObject> buttonGrid;
    eng::Ref<eng::SceneObject> bgcounter, decobg;
    eng::Ref<eng::SceneObject> DecoPrefabe;
    eng::Ref<eng::SpriteView> deco1, deco2, deco3;
    eng::Ref<eng::SceneObject> DecoDone;
    eng::Ref<eng::SceneObject> box;
    eng::Ref<eng::SceneObject> boxButton;
    std::vector<eng::Ref<eng::SceneObject>> sides;
    eng::Ref<eng::SceneObject> ribbonGrid;
    eng::Ref<eng::SceneObject> PineAppleWorking;
    eng::Ref<eng::SceneObject> Conework;
    eng::Ref<eng::SceneObject> fridge;
    eng::Ref<eng::SceneObject> cone;
    eng::Ref<eng::SceneObject> ConeWork;
    eng::Ref<eng::SceneObject> chef;
    eng::Ref<eng::SceneObject> pinPlate;
    eng::Ref<eng::SceneObject> KneadHand, dough, flatDough;
    bool isOven = false;
    eng::Ref<eng::SceneObject> OvenLight;
    eng::Ref<eng::SceneObject> mainCake2;
    bool isLast = false;
    std::vector<eng::Ref<eng::SceneObject>> Wrapers;
    eng::Ref<eng::SceneObject> bg3, LevelUp, RubTool;

    void OnCreated() override;
    void OnStart() override;
    void OnFrame() override;

    // Resume points of the later passes.
    void AfterCone();
    void PineWorking();
    void makeSecondDough();
    void startLevel4();
    void makeSecondDough2();

    // One decoration copy at the pointer, on the cake.
    void ApplyDeco();

    // The hold buttons of the three stations.
    void CrushOn();
    void CrushOff();
    void stoveOn();
    void StoveOff();
    void OvenOn();
    void OvenOff();

    // What follows a full bar; the crusher's and stove's steps are built with their station.
    void AfterCrush();
    void AfterStove();
    eng::TimedRoutine ovenWait();

    // ---- pours, egg, whisk, chocolate crusher, stove and sauce jar
    // Continuous steps: one call per physics step of the tool over its target.
    void flourPourFun();
    void waterPourFun();
    void SugarPourFun();
    void PowderPourFun();
    void milkPourFun();
    void saltPourFun();
    void mixing();
    void FryTouch();
    // The egg reaches the bowl.
    void EggFun();
    // Drops: the dragged item and the object it met.
    void chocTouch(eng::SceneObject& obj, eng::SceneObject& collision);
    void StoveTouch(eng::SceneObject& obj, eng::SceneObject& collision);
    void StartChocolateWorking();
    void ConeMakingLevel();
    eng::TimedRoutine EggWait();
    eng::TimedRoutine stoveWait();
    eng::TimedRoutine jarwait();

    // ---- moulds, oven loading, cupcake, decoration, box and level buttons
    void StartOvenWorking();
    // Continuous steps of the batter bowl over moulds 1, 2 and 3, and of the jug over the cup.
    void BowlPourFun();
    void BowlPourFun3();
    void BowlPourFun4();
    void BowlPourFun2();
    // Drops: a mould or the oven item into the oven; the baked cup onto the cake; the cake
    // onto the box.
    void ovenTouch(eng::SceneObject& obj, eng::SceneObject& collision);
    void ApplyCumpCake(eng::SceneObject& obj, eng::SceneObject& collision);
    void Applybox(eng::SceneObject& obj, eng::SceneObject& collision);
    // The cup into the oven: it acts on `CupCake`, whatever was dropped.
    void ovenTouch2();
    void showCupCake();
    void startDeco();
    // Buttons: each reads the pressed button (the selected UI object).
    void ShowDeco();
    void SelectDeco();
    void changeDeco1();
    void changeDeco2();
    void changeDeco3();
    void DecoDonee();
    void pack();
    void Next(const std::string& LevelName);
    void Home();
    void Replay();
    eng::TimedRoutine decoWaitt();

    // ---- oven routines, pineapple cutting, cone station, cone masks and toppings

    // Ends the cupcake's bake (started by the cupcake's oven drop).
    eng::TimedRoutine ovenWait2();

    // Counted spot step over the pineapple: the 16th spot lets the knife work on the fruit.
    void pineMasking(eng::SceneObject& obj, eng::SceneObject& collision);
    // Bar step of the knife (`obj`) over the fruit (`collision`).
    void knifeCollider(eng::SceneObject& obj, eng::SceneObject& collision);

    // Bar steps of the cone station: sugar, cream and the cone batter poured into the cone.
    void SugarPourFun2();
    void CreamPourFun();
    void ConeCol();
    // The cone (`obj`) dropped on the fridge.
    void fridgerTouch(eng::SceneObject& obj, eng::SceneObject& collision);

    // Cone masks over the cake ("Level3", "Level3A", "Level4" second pass, "Level5" first
    // pass): `collision` is the spot the cone touched.
    void pineMasking2(eng::SceneObject& obj, eng::SceneObject& collision);
    void pineMasking3(eng::SceneObject& obj, eng::SceneObject& collision);
    void pineMasking4(eng::SceneObject& obj, eng::SceneObject& collision);
    void pineMasking5(eng::SceneObject& obj, eng::SceneObject& collision);
    // A topping piece (`obj`) dropped on the cake.
    void ApplyPine(eng::SceneObject& obj, eng::SceneObject& collision);

    // ---- dough, kneading, rolling, colouring, stick, face, wrappers, customer, cake layers

    // Drop steps take the dragged item first and the target it touched second; bar steps are
    // called once per physics step of contact.
    void TrayTouch(eng::SceneObject* obj, eng::SceneObject* collision);
    // The dough after the coating of "Level5": tray and kneading hand come in.
    void StartDough();
    void kneading();
    void roller();
    void knifeCollider2(eng::SceneObject* obj, eng::SceneObject* collision);
    void DoughColor(eng::SceneObject* obj, eng::SceneObject* collision);
    void DoughColor2(eng::SceneObject* obj, eng::SceneObject* collision);
    void DoughColor3(eng::SceneObject* obj, eng::SceneObject* collision);
    void DoughColor4(eng::SceneObject* obj, eng::SceneObject* collision);
    void ApplyStick(eng::SceneObject* obj, eng::SceneObject* collision);
    void ApplyFace(eng::SceneObject* obj, eng::SceneObject* collision);
    void WraperTouch(eng::SceneObject* obj, eng::SceneObject* collision);
    void CustomerTouch(eng::SceneObject* obj, eng::SceneObject* collision);
    void ApplyCake(eng::SceneObject* obj, eng::SceneObject* collision);
    void ApplyCake2(eng::SceneObject* obj, eng::SceneObject* collision);
    void BowlPourFun6();
    void BowlPourFun7();

    static void describe(eng::Describe<LevelManagerr>& d);

private:
    // Each step group names its own bound methods and routines (in that group's source).
    static void describeFirstSteps(eng::Describe<LevelManagerr>& d);
    static void describeOvenAndDeco(eng::Describe<LevelManagerr>& d);
    static void describeLaterSteps(eng::Describe<LevelManagerr>& d);
    static void describeDoughAndWrap(eng::Describe<LevelManagerr>& d);

    // Adds `rate` to the bar while `on`; true once the bar is full (it is then emptied and hidden).
    bool station(bool& on, float rate);
    float advance(float rate);  // shows the bar and adds `rate`; the new value
    void finish(bool& on);      // clears the station and empties and hides the bar
    void setOpacity(int layer, float alpha);
    void offer(int tool);
    void showTools(std::initializer_list<int> slots, bool on);
    void showToolRange(int from, int to, bool on);

    // ---- private steps and routines of the pours, egg, whisk, crusher, stove and jar
    // One call of an ingredient pour: true when the bar is full and the step has ended.
    bool pour(int tool, int layer, eng::Ref<eng::SoundSource> SoundManager23::*sound);
    // A whole pour step: the call, and at its end the next tool offered and the tool parked.
    void pourStep(int tool, int layer, eng::Ref<eng::SoundSource> SoundManager23::*sound, int next);
    // What every continuous step does per call, the tool's tilt and pour child aside: the loop
    // sound, the bar and the layer. The bar's new value.
    float work(int layer, eng::Ref<eng::SoundSource> SoundManager23::*sound, float rate);
    // The shared end of a continuous step: the tool locked upright, the layer opaque white, the
    // bar emptied and the step's burst.
    void endWork(eng::SceneObject& tool, int layer);
    void tiltAndPour(eng::SceneObject& tool, int pourChild);
    glm::vec2 restingSpot(int tool) const;
    int nextAfterWater() const;
    eng::SceneObject& cup();
    eng::SceneObject& powder();

    // ---- private steps and routines of the moulds, oven loading, cupcake and decoration
    // One call of a mould step: true once the layer is full.
    bool fillMould(int layer, float rate);
    void batterEnd(bool alsoLayer10);
    void ovenOpening();
    void closeDoor();
    void mouldsReady(std::initializer_list<eng::SceneObject*> freed, std::initializer_list<eng::SceneObject*> colliders);
    eng::SceneObject* pressedButton(const char* handler);
    void changeDeco(eng::Ref<eng::SpriteView>& slot, const char* handler);
    int packed_ = 0;  // box sides closed by `pack`, counted apart from the shared `counter`

    // ---- private steps and routines of the oven routines, pineapple, cone, masks, toppings

    // The oven opens: child 3 switched (if given), the sound and bar stopped, the burst,
    // child 0 collapsed.
    void openOven(std::optional<bool> showChild3);
    void swapBaked(std::initializer_list<eng::SceneObject*> moulds);
    void cuttingWorking();
    eng::TimedRoutine ConeWorking();
    eng::TimedRoutine fridgeWait();
    eng::TimedRoutine coneWait();
    // The end of a cone mask: the cone locked where it stands and sent to its parking spot.
    void parkCone(glm::vec2 at);
    void bringToppingPlate();

    // ---- private steps and routines of the dough, colouring, stick, face, wrappers, layers
    eng::TimedRoutine BowlWait();
    eng::TimedRoutine soundWAit();
    eng::TimedRoutine ColorWait();
    eng::TimedRoutine WraperWait2();
    eng::TimedRoutine WraperWait();
    eng::TimedRoutine CompletionWait();
    eng::TimedRoutine cakeWait();
    // Tray with the dough side up and the kneading hand, sliding in.
    void bringDoughIn();
    // What kneading and rolling both do on each call; the bar's new value.
    float workDough();
    // The end of a colouring: `counter` back to 0, the phase over, the brush of `slot` parked.
    // False while spots are left.
    bool colourSpot(eng::SceneObject* spot, int count, int slot);
    // The rolled dough shown flat, for the brushes.
    void showFlatDough();
    void offerStick();
    // The wrapper of index `counter`, sliding in.
    void offerWrapper();
};

void registerLevelManagerrScripts();

}  // namespace game
