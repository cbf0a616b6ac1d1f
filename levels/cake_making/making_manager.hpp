#pragma once
// The cake-making level: up to three cakes, each from ingredients poured into a bowl, whisked,
// put into a tin and baked, then creamed and decorated. The level is a chain of small steps;
// the drag item (Cake2Drage), the scene's buttons, contact relays and clip events call them,
// and each step offers what the next one needs.
#include <glm/glm.hpp>
#include <vector>

#include "engine/assets.hpp"
#include "engine/handle.hpp"
#include "engine/media.hpp"
#include "engine/script.hpp"
#include "engine/ui.hpp"
#include "engine/values.hpp"

namespace game {

class MakingManager : public eng::SceneScript {
    ENGINE_COMPONENT(MakingManager)
public:
    using ObjRef = eng::Ref<eng::SceneObject>;
    using ObjList = std::vector<ObjRef>;
    using SpriteList = std::vector<const eng::Sprite*>;

    static constexpr float kRate = 0.007f;      // the whisking bar's share of what is left, per tick
    static constexpr float kBarDone = 0.98f;
    static constexpr float kNextItemSeconds = 5.0f;

    ObjRef Chef;
    ObjRef LeftDoor, RightDoor;
    eng::Ref<eng::ParticleEmitter> StarEffect;
    ObjRef HandParent;
    eng::Ref<eng::ParticleEmitter> FullScreenEffect;
    eng::Ref<eng::Slider> statusSlider;
    eng::Ref<eng::SoundSource> ApplySound;
    eng::Ref<eng::Button> DoorButton;
    ObjRef Point1, Point2, Point3;
    ObjList Cake1Tools;
    ObjRef MakingBowl;
    ObjRef floorLayer;
    eng::Ref<eng::SoundSource> PowderPouring;
    ObjRef waterLayer;
    eng::Ref<eng::SoundSource> LiquadPouring;
    ObjRef SugarLayer;
    ObjRef PineAppleSlices;
    ObjRef CaramelLayer;
    ObjRef EggPos, EggYolk;
    ObjRef Complete1;
    ObjRef bowlPlacingPoint;
    ObjRef BowlButton;
    eng::Ref<eng::SoundSource> MixingSound;
    eng::Ref<eng::ParticleEmitter> MixingParticles;
    ObjRef shapedBowl2;
    ObjRef BowlButton2;
    ObjRef Glass;
    ObjRef shapeBowl;
    ObjRef shappedPoint;
    ObjRef chocolate;
    ObjRef WaterLayer2;
    ObjRef OvenDoor, OvenLight;
    eng::Ref<eng::SoundSource> OvenSond;
    eng::Ref<eng::Button> OvenButton;
    ObjRef ShapedBowl2;
    ObjRef Stove;
    eng::Ref<eng::Button> OvenButton2;
    ObjRef Cake22;
    ObjRef Creame;
    const eng::Sprite* Layer1 = nullptr;
    ObjRef stoveBtn2, fire, Cake4, CreamPoint;
    ObjRef shapedBowl3, Cake5, chocolatePoint, stoveButton, Point4;
    ObjRef Cake2Making, Cake3Making;
    ObjRef Candy;
    ObjRef HideObject1, HideObject2;
    ObjRef Decoration;
    ObjList deco;
    SpriteList garlishSprites;
    SpriteList PasteSprites1, PasteSprites2, TopSprites;
    ObjRef TickButton;
    ObjRef cake1;
    ObjRef shappedStartPos;
    ObjRef completePanel;
    const eng::Sprite* vanilaLayer = nullptr;
    ObjRef GameComplete;
    ObjList Cake2Tools, Cake3Tools;
    ObjRef mangoSlices, appleSlices, BananaSlices;
    ObjRef FridgeDoor, FridgeButton;
    ObjRef cake3Making;
    ObjRef sugar3Layer, water3Layer;

    // The level of the running scene; null where the scene holds none.
    static MakingManager* Instance() { return instance.get(); }

    void OnCreated() override;
    void OnStart() override;

    // ---- Intro, navigation and tweens -------------------------------------------------------
    void ChefActive();
    void DoorClick();
    eng::TimedRoutine CloseDoor();
    void MoveCharacter3();
    // Linear world-space tweens of the object.
    void MoveTo(eng::SceneObject& object, glm::vec3 position, float time);
    void ScaleTo(eng::SceneObject& object, glm::vec3 scale, float time);
    void Home();
    void Next();
    void Repaly();

    // ---- Ingredients ------------------------------------------------------------------
    void FloorCollide();
    void FloorCollide2();
    void FloorCollide3();
    void JugCollide();
    void JugCollide2();
    void JugCollide3();
    void SugarCollide();
    void SugarCollide2();
    void SugarCollide3();
    void CornCollide();
    void CaramelCollide();
    void MilkCollide();
    void EggCollide0(eng::SceneObject* egg);
    void EggCollide(eng::SceneObject* egg);
    void EggCollide2(eng::SceneObject* egg);
    void PineAppleSliceTouch(eng::SceneObject* slice);
    eng::TimedRoutine NextTool();
    eng::TimedRoutine NextTool2();
    eng::TimedRoutine NextTool3();
    eng::TimedRoutine eggAnim(eng::Ref<eng::SceneObject> egg);
    eng::TimedRoutine dl();
    eng::TimedRoutine dl2();

    // ---- Whisking and the tins -------------------------------------------------------------
    void MixingCollide();
    void MixingCollide2();
    void MixingCollide3();
    eng::TimedRoutine placeBowl();
    eng::TimedRoutine placeBowl2();
    eng::TimedRoutine placeBowl3();
    void shapedBowlclick();
    eng::TimedRoutine placeFloor();

    // ---- Oven, cream layers and decoration ----------------------------------------------------
    // Called by the drag item's contact rows; the oven, cream and decoration steps fill them in.
    void Oven();
    void Oven2();
    eng::TimedRoutine LightOff();
    void OvenClick();
    void OvenClick2();
    eng::TimedRoutine PlaceshapedAgain();
    eng::TimedRoutine PlaceshapedAgain2();
    void Cake1Collide(eng::SceneObject* layer);
    eng::TimedRoutine stopCream(eng::Ref<eng::SceneObject> layer);
    void stopCream4(eng::SceneObject* layer);

    // ---- Stove, chocolate and the third tin ----------------------------------------------------
    void shapedBowlclick2();
    void Cake1Collide2(eng::SceneObject* layer, eng::SceneObject* chocolate);
    eng::TimedRoutine stopChocolate(eng::Ref<eng::SceneObject> layer, eng::Ref<eng::SceneObject> chocolate);
    void StoveClick();
    eng::TimedRoutine shapedBowlMove3();
    void jugCollide4();
    eng::TimedRoutine sugar3Active();
    void SugarCollide4();
    eng::TimedRoutine sugar3Active2();
    void Cake1Collide2(eng::SceneObject* layer);
    eng::TimedRoutine stopCream2(eng::Ref<eng::SceneObject> layer);
    void StoveClick2();
    eng::TimedRoutine stopFire();

    // ---- Toppings, decoration and the cakes' completion ---------------------------------------
    void Cake1Layer1(eng::SceneObject* cake);
    void Cake1Layer2(eng::SceneObject* cake);
    void ActiveCandy(eng::SceneObject* unused);
    void CandyLayer(eng::SceneObject* bin);
    void Cake1Layer12(eng::SceneObject* cake);
    void Cake1Layer13(eng::SceneObject* cake);
    void Cake1Layer125(eng::SceneObject* cake);
    eng::TimedRoutine deco2();
    eng::TimedRoutine deco3();
    void ShowDecotion(int category);
    void changeGarlish(eng::SceneObject* item, eng::SceneObject* bin);
    void changePaste(eng::SceneObject* item, eng::SceneObject* bin);
    void changeTop(eng::SceneObject* item, eng::SceneObject* bin);
    void decoDone();
    eng::TimedRoutine Cake2();

    // ---- Fruit, glass and fridge ---------------------------------------------------------------
    void fruitClick(eng::SceneObject* fruit);
    void KnifeAnimation();
    void KnifeAnimation2();
    void KnifeAnimation3();
    eng::TimedRoutine MangoSlices();
    eng::TimedRoutine AppleSlices();
    eng::TimedRoutine bananaSlices();
    void mangoSliceTouch(eng::SceneObject* slice);
    void AppleSliceTouch(eng::SceneObject* slice);
    void BananaSliceTouch(eng::SceneObject* slice);
    void GlassTouch(eng::SceneObject* glass);
    void FridgeCollider(eng::SceneObject* place);
    eng::TimedRoutine FridgeClose();
    void FridgeButtonClick();

    // Run-time state the tests read.
    int makingCounterValue() const { return makingCounter; }
    int cakeCounterValue() const { return CakeCounter; }
    int cakeCounter2Value() const { return CakeCounter2; }
    float fillValueNow() const { return fillValue; }
    int bakesAtOvenButton() const { return f; }
    int creamCounterValue() const { return CreamCounter; }
    int decoCounterValue() const { return decoCounter; }
    int cakesFinished() const { return co; }
    int sliceCounterValue() const { return sliceCounter; }

    static void describe(eng::Describe<MakingManager>& d);

private:
    enum class Cake { First, Second, Third };
    struct Pour {
        Cake cake;
        eng::SoundSource* sound;
        bool tilt;
        float seconds;
        eng::SceneObject* layer;  // null: the caller grows a layer itself
    };
    // The steps every ingredient shares; returns the item that was poured.
    eng::SceneObject* pour(const Pour& p, eng::SceneObject* egg = nullptr);
    void startNextTool(Cake cake);
    void offerNext(Cake cake);
    void whiskTick(Cake cake);
    ObjList& tools(Cake cake);
    eng::SceneObject* item(Cake cake, int index);
    void offer(eng::SceneObject* item);
    void withdraw(eng::SceneObject* item);
    void starAt(const eng::SceneObject& target);
    // The bowl set aside at `bowlPlacingPoint`, scaled down.
    void setBowlAside();
    void findChefParts();
    // The clip player of the hand's first child, when there is one.
    eng::ClipPlayer* handClip();
    void pointHand(glm::vec3 position, glm::vec3 turn);
    void setDoor(glm::vec3 scale);
    // Star burst at the layer, its creamed child 1 shown and child 0 hidden.
    void layerDone(eng::SceneObject& layer);
    // The item of the first cake at `index` tilted and moved over the third tin.
    eng::SceneObject* pourIntoThirdTin(int index, eng::SoundSource* sound);
    // The decoration panel open: the table's groups hidden, the panel and its tick shown.
    void openDecoration();
    struct DecoCategory {
        bool MakingManager::*flag;
        int slot;
        SpriteList MakingManager::*sprites;
        SpriteList MakingManager::*firstChildSprites;  // null: none
    };
    void changeDecoration(const DecoCategory& category, eng::SceneObject* item, eng::SceneObject* bin);
    // The closings of the first and second finished cake.
    void closeFirstCake();
    void closeSecondCake();
    void clearTable();
    // The third cake's knife on one fruit: the cut, then its slices after 2 s.
    void cut(eng::TimedRoutine (MakingManager::*slicesRoutine)());
    void slicesShown(eng::SceneObject* slices, int fruit);
    // A slice used up and counted; true when the count reaches `slices` (it starts again).
    bool useSlice(eng::SceneObject* slice, int slices);

    eng::Ref<eng::StateAnimator> ChefAnimator;
    ObjRef chefParent;
    float fillValue = 0.0f;
    float alphaValue = 0.0f;
    eng::Color cl;
    int makingCounter = 0;
    int gt = 0;
    int CakeCounter = 0;
    int f = 0;
    int CakeCounter2 = 0;
    int CreamCounter = 0;
    int fr = 0;
    bool b1 = false, b2 = false, b3 = false;
    int decoCounter = 0;
    int co = 0;
    int sliceCounter = 0;

    static inline eng::Ref<MakingManager> instance;
};

void registerMakingManagerScripts();

}  // namespace game
