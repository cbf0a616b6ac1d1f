#pragma once
// The kitchen cake level: one script for the scenes "level1" and "Level2N" to "Level6N", told
// apart by the active scene's name. Its steps follow a few shared patterns (step_families.hpp);
// the drag tool (level1_drag_tool.hpp) arms them and the trigger relay (level1_collider.hpp)
// runs them.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/assets.hpp"
#include "engine/handle.hpp"
#include "engine/media.hpp"
#include "engine/script.hpp"
#include "engine/ui.hpp"
#include "engine/values.hpp"

namespace game {

class level1 : public eng::SceneScript {
    ENGINE_COMPONENT(level1)
public:
    using Obj = eng::Ref<eng::SceneObject>;
    using Objs = std::vector<Obj>;
    using Sound = eng::Ref<eng::SoundSource>;
    using Particles = eng::Ref<eng::ParticleEmitter>;
    using Sprites = std::vector<const eng::Sprite*>;

    // The level of the current scene; one of an earlier scene reads as null.
    static inline eng::Ref<level1> instance;
    static level1* Instance() { return instance.get(); }

    // The stored keys of the level (32-bit integers, read with default 0).
    static constexpr const char* kTotalCoinsKey = "TotalCoins";
    static constexpr const char* kCakeBakedKey = "cakeBaked";

    // ---- Shared step state
    bool isToolDone = false;
    int current = 0;
    float fillValue = 0.0f;
    eng::Ref<eng::Slider> statusSlider;
    Obj handIndi;
    Obj arrow;
    Obj tickBtn2;
    eng::Color cl;
    int itemCount = 0;
    int itemDropCount = 0;
    int MaskCounter = 0;
    int colorTurn = 0;
    int decConeTurn = 0;
    int knifeCount = 0;
    int eatCount = 0;

    // ---- Coins
    Obj coin;
    eng::Ref<eng::UiText> TotalCoins;
    Sound coinsSound;

    // ---- Sounds and particles of many steps
    Sound decApplySound, clickSound, completion, rubSound;
    Particles explosion;

    // ---- Fridge shopping trip
    Obj bgBack, basket, popUp, book, arrowNext, arrowBack;
    Objs itemP1, itemsShadow1;
    Obj table2;
    Obj tableItems;

    // ---- Batter in the first bowl
    Obj powder, jug, powder2, milk, egg, sugar, spoon, grander;
    Obj bowl;
    Sound powderound, waterSound, eggCrackSound, mixSound, granderSOund;
    Objs bowlItems;
    Obj bowlCollider;
    Particles mixParticle, mixParticle2;
    Obj GranderButton;

    // ---- Pot pieces, shapes and colouring
    Objs itemP, itemsShadow, shapes;
    Sound itemDropSound2;
    Obj bowlColor, brush;
    Objs maskColor1, maskColor2, maskColor3, maskColor4;
    Sprites colorInBowl, colorInbrush;

    // ---- Knife and cream
    Obj knife, knife2, dollCake;
    Sound knifeSound;
    Obj bowlCream, creamOnDoll, creamOnDoll2;
    Objs maskCream1, maskCream2;
    Obj tray;
    Objs itemP2, itemsShadow2;
    bool isCreamTurn2 = false;

    // ---- Dough and glitter
    Obj gridColor, glitter1, glitter2, glitter3;
    Sprites doughColor1, doughColor2, doughColor3;
    Objs maskColor;
    Sound spraySound;
    bool isGliiterWorking1 = false, isGliiterWorking2 = false, isGliiterWorking3 = false;
    Obj roller, doughcake, doughcake2;
    Sound rollerSound;
    Particles dougParticle;
    Objs cakeColor;
    Sprites cakeColorSprite1, cakeColorSprite2, cakeColorSpriteW;
    Obj brushR, brushR2, cutter;
    Objs maskCutter;
    Sound cuttersound;

    // ---- Second bowl and tray
    Obj bowl2, bowlCollider2;
    Objs bowlItems2;
    bool isBowlTurn2 = false;
    Obj gridColor2, glitter4, glitter5, glitter6;
    Sound dragSound;
    Obj tray2;
    bool isArrowTurn2 = false;

    // ---- Fridge
    Obj fridge, fridge2, btnFridge;
    Sound fridgeSound;
    Particles fridgeParticle;
    bool isfridgeWorking = false;

    // ---- Shaped cake and cone decoration
    Obj shapeC, shapeCShadow, stand, bgDeco;
    Objs maskDec1, maskdec2, maskdec3;
    Obj cone;

    // ---- Bomb
    Obj bomb, bgBlast;
    Particles blastparticle;
    Sound blastSound;

    // ---- Decoration grid
    Objs decback, shadowDec, decGrids;
    Obj gridBtns, gridPos1, gridPos2;
    Obj dec1, dec2, dec3, dec4, dec5, dec6, dec7, dec8, dec9;
    Sprites decSprites1, decSprites2, decSprites3, decSprites4, decSprites5, decSprites6, decSprites7,
        decSprites8, decSprites9;
    Obj tickBtnDec;

    // ---- Eating
    Obj cakeEat, texteat;
    Particles eatParticle;
    Sound eatSound;

    // ---- End panel and extras
    const eng::Sprite* SoundOn = nullptr;
    const eng::Sprite* SoundOff = nullptr;
    Sound congratzSound, levelUpSound;
    Obj levelUp;
    Particles explosion1;
    Sound CaptureSound;
    Obj captureBtn;

    // ---- Lifecycle
    void OnCreated() override;
    void OnStart() override;
    void OnFrame() override;

    // ---- Coins
    void UpdateCoins(int coins);
    void CoinMove();

    // ---- Start and the pop-up
    void bigBannerCross();
    eng::TimedRoutine adLoad();
    eng::TimedRoutine popUpIn();

    // ---- Steps the trigger relay runs (pour and rub steps: once per physics step of contact)
    void powderPourFun();
    void powderPourFun22();
    void waterPourFun();
    void waterPourFun2();
    void powderPourFun2();
    void milkPourFun();
    void sugarPourFun();
    void eggCrackFun();
    void spoonRub();
    void granderRub();
    void granderRub2();
    void doughRub();
    void BrushRRub();
    void BrushRRub2();
    void putDoughInBowl2Fun();
    void glitterApply4();
    void glitterApply5();
    void glitterApply6();
    // Spot reveals: the touched spot.
    void colorApply1(eng::SceneObject& spot);
    void colorApply2(eng::SceneObject& spot);
    void colorApply3(eng::SceneObject& spot);
    void colorApply4(eng::SceneObject& spot);
    void creamApply1(eng::SceneObject& spot);
    void creamApply2(eng::SceneObject& spot);
    void cutterRub(eng::SceneObject& spot);
    void glitterApply1(eng::SceneObject& spot);
    void glitterApply2(eng::SceneObject& spot);
    void glitterApply3(eng::SceneObject& spot);
    void coneDecApply1(eng::SceneObject& spot);
    void coneDecApply2(eng::SceneObject& spot);
    void coneDecApply3(eng::SceneObject& spot);
    // Drops.
    void itemPlaceFun1();
    void itemPlaceFun();
    void itemPlaceFun2();
    void knifeMoveFun();
    void DoughMoveFun();
    void putTrayInFridgeFun();
    void shapeCPlaceFun(eng::SceneObject& obj);

    // ---- Called by the drag tool
    void fridgeAqkingFun();
    void fridge2WorkingStopFun();
    void EatFun();

    // ---- Bound to scene controls
    void ArrowNextClick();
    void ArrowBackClick();
    void tickBtn2Press();
    void BlenderComplete();
    void bombBlastFun();
    void retry();
    void decgridIn1();
    void changeDec1();
    void changeDec2();
    void changeDec3();
    void changeDec4();
    void changeDec5();
    void changeDec6();
    void changeDec7();
    void changeDec8();
    void changeDec9();
    void tickPress1();
    void GoTolevel2();
    void GoTolevel1();
    void Replayyyy();
    void GoToSelection();
    void SoundSwitch();
    void MoreGame();
    void CaptureScreenShot();
    void levelUpCall();

    // ---- The fridge hold
    eng::TimedRoutine fridgeAqking();
    eng::TimedRoutine fridgeWorkingStop();
    eng::TimedRoutine fridge2Done();
    eng::TimedRoutine fridgeDone();

    // ---- Fridge shopping trip (both trips' pans, the basket of the first)
    eng::TimedRoutine bgMoveToFridge();
    eng::TimedRoutine bgMoveToFridge2();
    eng::TimedRoutine itemsPlaceBlinkCome1();
    eng::TimedRoutine itemPlace1();
    eng::TimedRoutine basketDone();
    eng::TimedRoutine bgMoveToKitchen();
    eng::TimedRoutine bgMoveToKitchen2();

    // ---- Batter, mixing and the oven
    eng::TimedRoutine bowlCome();
    eng::TimedRoutine jugCome();
    eng::TimedRoutine powderCome2();
    eng::TimedRoutine milkCome();
    eng::TimedRoutine eggCome();
    eng::TimedRoutine sugarCome();
    eng::TimedRoutine eggCrack();
    eng::TimedRoutine spoonCome();
    eng::TimedRoutine granderCome();
    eng::TimedRoutine ovenSceneCome();

    // ---- Pot pieces, colouring, knife, cream and pipes
    eng::TimedRoutine itemsPlaceBlinkCome();
    eng::TimedRoutine itemPlace();
    eng::TimedRoutine cutShape();
    eng::TimedRoutine brushBlink1();
    eng::TimedRoutine brushBlink2();
    eng::TimedRoutine brushBlink3();
    eng::TimedRoutine brushBlink4();
    eng::TimedRoutine colorDone();
    eng::TimedRoutine knifeCome();
    eng::TimedRoutine knifeMove();
    eng::TimedRoutine bowlcreamcome();
    eng::TimedRoutine creamDone();
    eng::TimedRoutine itemsPlaceBlinkCome2();
    eng::TimedRoutine itemPlace2();
    eng::TimedRoutine pipesDone();
    eng::TimedRoutine bowlcreamcome2();
    eng::TimedRoutine creamDone2();

    // ---- Dough, glitter, rolling, cream brush and cutter
    eng::TimedRoutine doughCome();
    eng::TimedRoutine rollerCome();
    eng::TimedRoutine rollerDone();
    eng::TimedRoutine doughBlink();
    eng::TimedRoutine DoughMove();
    eng::TimedRoutine brushRBlink();
    eng::TimedRoutine cutterBlink();
    eng::TimedRoutine cutterDone();

    // ---- Second bowl, tray and fridge
    eng::TimedRoutine bowlCome22();
    eng::TimedRoutine jugCome2();
    eng::TimedRoutine gridColor2Come();
    eng::TimedRoutine glitterBlink5();
    eng::TimedRoutine glitterBlink6();
    eng::TimedRoutine glittersDone();
    eng::TimedRoutine granderCome2();
    eng::TimedRoutine tray2Come();
    eng::TimedRoutine brushRBlink2();
    eng::TimedRoutine bowl2Done();
    eng::TimedRoutine tray2Blink();
    eng::TimedRoutine putTrayInFridge();
    eng::TimedRoutine fridgeBtnCome();
    eng::TimedRoutine fridgeBtnIndi();

    // ---- Level-up and the capture
    eng::TimedRoutine levelUpCal();
    eng::TimedRoutine TakeScreenshotAndSave();
    eng::TimedRoutine Reactive();

    // ---- Shaped cake, decoration, bomb and eating
    eng::TimedRoutine tray2Come2();
    eng::TimedRoutine shapeCBlink();
    eng::TimedRoutine shapeCPlace(Obj obj);
    eng::TimedRoutine cakedecoCome();
    eng::TimedRoutine decGridCome();
    eng::TimedRoutine tickBtnPress1();
    eng::TimedRoutine coneCome();
    eng::TimedRoutine coneCome2();
    eng::TimedRoutine coneCome3();
    eng::TimedRoutine bombBlast();
    eng::TimedRoutine eatCake();

    static void describe(eng::Describe<level1>& d);

    // The configuration key of the maker's store page of other apps.
    static constexpr const char* kMoreGamesUrlKey = "moreGamesUrl";

private:
    // The colouring's dip of the paint bowl and its spots, shared by the four shapes.
    eng::TimedRoutine paintBowlIn(bool dip, const Objs* spots);
    void colourStep(eng::SceneObject& spot, const Objs& spots, const char* next);
    void creamStep(eng::SceneObject& spot, const Objs& spots, eng::SceneObject& layer, const char* next);
    void offerCream(eng::SceneObject& layer, const Objs& spots, bool firstLayer);

    void pourSpray(eng::SceneObject& spray, int layer, const char* next);
    void secondMix(bool finishNow);
    // The second mix ends once (by the grander or by BlenderComplete).
    bool bowl2Mixed = false;
    void sprayStep(eng::SceneObject& spot, eng::SceneObject& spray, bool& working, int k, bool tickAtOnce);
    // The glitter choice is confirmed once.
    bool glitterConfirmed = false;

    // The shaped cake's outline shown in full colour (both passes of the placement).
    void showShapeOutline();
    // The three cone decorations differ only in these.
    struct ConeDecoration {
        eng::SceneObject* layer;
        const Sprites* sprites;
        const Objs* spots;
        const char* entrance;
    };
    ConeDecoration coneDecoration(int k);
    void pickConeDecoration(int k);
    eng::TimedRoutine coneIn(int k);
    void pipeCone(eng::SceneObject& spot, int k);
    void clearConeWork(bool sendCone);
    void placePiece(eng::SceneObject& slot, const Sprites& sprites, const char* handler, const char* array);
    // The decoration is confirmed once.
    bool decorationConfirmed = false;

    // Each pan runs once per visit of the scene: a second tap on an arrow whose trip has
    // begun is ignored, so the shopping counters never reset halfway and the batter never
    // starts twice. Index: 0 to the fridge, 1 back; per trip.
    bool panStarted[2][2] = {};
    int tempCoins = 0;  // the new total while it is stored
    bool issecond = false;
    bool isSound = false;
};

}  // namespace game
