/*
 * Opens the scene, keeps the coin total, runs the step where the player holds a button to work the
 * fridge, and publishes the script's members by name. OnStart chooses the opening from the scene
 * name and the stored keys, and adLoad then leads either to the pop-up or to the cream. The hold
 * runs through isfridgeWorking: fridgeAqking raises it, fridgeWorkingStop drops it, and OnFrame
 * fills the bar while it is up. Once the bar passes the mark, OnFrame hands over to fridge2Done,
 * which locks the button and leads to fridgeDone. The bar and fillValue are shared with other
 * steps, so a step has to leave them reset.
 */
#include "levels/kitchen_cake/level1.hpp"

#include <limits>

#include "core/extension_methods.hpp"
#include "engine/engine.hpp"
#include "engine/prefs.hpp"
#include "engine/tween.hpp"
#include "levels/kitchen_cake/level1_drag_tool.hpp"
#include "levels/kitchen_cake/step_families.hpp"

namespace game {

using detail::need;
using namespace kitchen;

namespace {

// The fridge bar: a fixed amount per frame while the button is held, done past the mark.
constexpr float kFridgeStep = 0.002f;
// From an empty bar this takes about 485 frames of holding (0.97 / 0.002), roughly 8 seconds at 60
// frames a second and half that at 120.
constexpr float kFridgeFull = 0.97f;

}  // namespace

// ---- Lifecycle ----------------------------------------------------------------------------

void level1::OnCreated() { instance = this; }

// Puts the shared state at a known start first and picks the opening last, because the routines
// started below use the clock and the bar.
void level1::OnStart() {
    // Back to normal speed before any routine begins its waits.
    eng::clock::setTimeScale(1.0f);
    captureBtn->setActive(false);
    // The label reads the store directly, with 0 for a player who has no total saved yet.
    TotalCoins->text = std::to_string(eng::prefs().GetInt(kTotalCoinsKey, 0));
    statusSlider->object().setActive(false);
    statusSlider->setValue(0.0f);
    // The spray steps add to fillValue and copy the result into the bar, so the two must start
    // equal. A fillValue left at 0.5 would make the first spot jump the bar past the middle.
    fillValue = 0.0f;

    // Scene names are compared exactly: "Level4N" is not "Level4n".
    const std::string& scene = eng::activeSceneName();
    // These three scenes get no opening routine from here, so they also never reach adLoad through
    // OnStart and leave kCakeBakedKey as it is at this point.
    if (scene == "Level5N" || scene == "Level6N" || scene == "Level4N") return;
    if (scene == "Level2N") {
        // The bowl comes in only while the key is 0 or missing. Replayyyy writes that 0 back, so a
        // replay of the scene opens with the bowl again.
        if (eng::prefs().GetInt("Level2", 0) == 0) StartRoutine(&level1::bowlCome);
        return;
    }
    // Every other scene name ends up here, including the lower-case "level2" that cutterDone
    // loads, and Level3N, which adLoad itself turns away.
    StartRoutine(&level1::adLoad);
}

void level1::OnFrame() {
    // The fridge bar counts frames, not seconds. The full test comes first, so a bar past the
    // mark does nothing while the button is up, and fridge2Done (which clears the flag at once)
    // starts only once.
    eng::Slider& bar = *statusSlider;
    // Other steps use the same bar, so a high value alone does not mean the fridge is finished;
    // the flag below tells whether the value came from a hold.
    if (bar.value() > kFridgeFull) {
        if (isfridgeWorking) StartRoutine(&level1::fridge2Done);
        return;
    }
    if (isfridgeWorking) {
        // OnStart leaves the bar hidden, so the hold has to show it before it can be seen filling.
        bar.object().setActive(true);
        // Adds to whatever the bar already holds, so letting go pauses the progress instead of
        // losing it: 200 held frames give 0.4, and the next press carries on from 0.4.
        bar.setValue(bar.value() + kFridgeStep);
    }
}

// ---- Coins --------------------------------------------------------------------------------

void level1::UpdateCoins(int coins) {
    coinsSound->play();
    // The total is read from the store each time; a sum past the int range stays at its edge.
    const long long sum = static_cast<long long>(coins) + eng::prefs().GetInt(kTotalCoinsKey, 0);
    // The sum is made in long long so that it can pass the int range before it is cut. With
    // 2147483647 stored and 1 coin added it is 2147483648, which is brought back to 2147483647; in
    // plain int the addition itself would overflow.
    tempCoins = static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
    // tempCoins holds the new total and not the amount added. The label and the store both take
    // this one value, so they show the same number after each call.
    TotalCoins->text = std::to_string(tempCoins);
    // Written back at once, since the next call and the next scene's OnStart both read the total
    // from the store and not from tempCoins.
    eng::prefs().SetInt(kTotalCoinsKey, tempCoins);
}

// The reward for one finished step: a single coin on the total, then the coin's clip. The spray
// steps call it once, on their last spot, and not for each spot.
void level1::CoinMove() {
    UpdateCoins(1);
    need<eng::ClipPlayer>(*coin).play();
}

// ---- Start and the pop-up -----------------------------------------------------------------

void level1::bigBannerCross() { StartRoutine(&level1::adLoad); }

// Chooses between the pop-up and the cream, and can be reached both from OnStart and from
// bigBannerCross. The key is read afresh on each run: with 0 stored, the first run writes 6 and
// goes to the cream, and a later run finds 6 and brings the pop-up.
eng::TimedRoutine level1::adLoad() {
    co_await eng::Wait(0.5f);
    // Level3N has no case of its own in OnStart, so it is stopped here, before the key is read or
    // changed.
    if (eng::activeSceneName() == "Level3N") co_return;
    // Only the exact value 6 counts as visited. cutterDone sets the key to 0 just before it loads
    // "level2", which makes that scene open with the cream.
    if (eng::prefs().GetInt(kCakeBakedKey, 0) == 6) {
        StartRoutine(&level1::popUpIn);
    } else {
        // The first visit of the scene goes straight to the cream.
        eng::prefs().SetInt(kCakeBakedKey, 6);
        // The key is already set at this point, so leaving the scene in the middle of the cream
        // still counts as a visit.
        bowl->setActive(false);
        StartRoutine(&level1::bowlcreamcome);
    }
}

// The pop-up pulses for a second before the arrow appears, so the trip cannot be started through
// the arrow until then. The pulse goes on until bgMoveToFridge stops it and shrinks the pop-up.
eng::TimedRoutine level1::popUpIn() {
    co_await eng::Wait(0.1f);
    setPulse(*popUp, true);
    co_await eng::Wait(1.0f);
    // A click on it runs ArrowNextClick, which lets each trip start only once, however often the
    // arrow is pressed.
    arrowNext->setActive(true);
}

// ---- The fridge hold ----------------------------------------------------------------------

void level1::fridgeAqkingFun() { StartRoutine(&level1::fridgeAqking); }
// The release half of the hold, with fridgeAqkingFun as the press half. Both only start a routine
// and return; the two routines meet through isfridgeWorking.
void level1::fridge2WorkingStopFun() { StartRoutine(&level1::fridgeWorkingStop); }

eng::TimedRoutine level1::fridgeAqking() {
    hideHint(*this);
    // Raised before the wait, so OnFrame fills the bar from the start of the press while sound,
    // particles and shaking follow 0.1 s later. Even a tap too short to start the fridge adds a
    // little: 3 frames are worth 0.006.
    isfridgeWorking = true;
    co_await eng::Wait(0.1f);
    // A tap shorter than the wait has already let go: the fridge does not start then.
    if (!isfridgeWorking) co_return;
    fridgeSound->play();
    fridgeParticle->play();
    // A looping shake has no end of its own. Each way out of the hold has to stop the tweens on
    // fridge2, as fridgeWorkingStop and fridge2Done do.
    engine().tweener().shakePosition(*fridge2, {{"y", 0.02f}, {"time", 0.3f}, {"loopType", eng::LoopType::loop}});
}

eng::TimedRoutine level1::fridgeWorkingStop() {
    // Comes first because it does two jobs: OnFrame stops filling, and a fridgeAqking still in its
    // 0.1 s wait gives up when it resumes. Dropped after the wait instead, it would let a short
    // tap start the fridge.
    isfridgeWorking = false;
    fridgeParticle->stop();
    fridgeSound->stop();
    co_await eng::Wait(0.1f);
    // The hand returns after each release, since the press had hidden the hint and the bar may
    // still need more holding.
    handIndi->setActive(true);
    need<eng::ClipPlayer>(*handIndi).play();
    // Stopped after the wait, so the fridge shakes 0.1 s longer than its sound and particles last.
    engine().tweener().stop(*fridge2);
}

// Ends the hold when the bar is full. Everything that could start or continue a hold is shut
// before the wait, and the change of scenery is left to fridgeDone, 1.5 s later.
eng::TimedRoutine level1::fridge2Done() {
    // Must stay ahead of the first wait. OnFrame starts this routine whenever the bar is past the
    // mark with the flag up, so a later clear would start it again on the next frame and repeat
    // the ending.
    isfridgeWorking = false;
    engine().tweener().stop(*fridge2);
    // The bar is given back for the next step. A value left above 0.97 would make OnFrame return
    // before its filling part.
    resetFill(*this);
    // The button stays visible until fridgeDone hides it, so its collider and its drag tool are
    // both turned off here to keep it from being used during the pause.
    setBox(*btnFridge, false);
    dragTool(*btnFridge).isStop = true;
    explosion->play();
    completion->play();
    hideHint(*this);
    // The bar fills while the player is still holding, so no release has stopped the sound and the
    // particles yet.
    fridgeSound->stop();
    fridgeParticle->stop();
    co_await eng::Wait(1.5f);
    StartRoutine(&level1::fridgeDone);
}

// Swaps the working fridge for the ordinary one, brings the tray out and offers the way back.
// fridge2 can go only now, after fridge2Done has stopped its shake and the closing effects have
// had their time.
eng::TimedRoutine level1::fridgeDone() {
    fridge->setActive(true);
    tray2->setActive(true);
    fridge2->setActive(false);
    // The tray's look is chosen by child index: 0 and 1 go off and 2 comes on. tray2 therefore
    // needs at least three children, and changing their order in the scene changes which look
    // comes out.
    tray2->child(0).setActive(false);
    tray2->child(1).setActive(false);
    tray2->child(2).setActive(true);
    fridgeSound->stop();
    engine().tweener().stop(*fridge);
    btnFridge->setActive(false);
    // The two waits after this give the clip 1.2 s before the tray is moved away.
    playClip(*tableItems, "trayComeOutOfFridge");
    co_await eng::Wait(0.2f);
    completion->play();
    co_await eng::Wait(1.0f);
    // The target is relative to the tray's parent because of isLocal; without it the same numbers
    // would be taken as a world position, as in the fridge trip's hop.
    engine().tweener().moveTo(*tray2, {.position = glm::vec3(0.25f, -9.15f, 0.0f),
                                       .time = 0.8f,
                                       .easeType = eng::Ease::linear,
                                       .isLocal = true});
    // Shorter than the 0.8 s slide, so the arrow appears while the tray is still moving, 1.7 s
    // after the clip began (0.2 + 1.0 + 0.5).
    co_await eng::Wait(0.5f);
    btnFridge->setActive(false);
    // Cleared for the next placement step, which compares this count with its own number of items;
    // drops left over from an earlier step would end it too soon.
    itemDropCount = 0;
    // The click goes to ArrowBackClick, where isArrowTurn2 decides which pan runs; the second trip
    // needs it set to reach bgMoveToKitchen2.
    arrowBack->setActive(true);
}

// ---- Registration ---------------------------------------------------------------------------

void level1::describe(eng::Describe<level1>& d) {
    // Ties each name to its member: plain data as field, ordinary functions as method, and
    // functions returning eng::TimedRoutine as routine. The steps also name what follows by
    // string, such as "rollerDone" in doughRub or "basketDone" in itemPlace1, so a renamed routine
    // needs its entry and those strings changed together. Names must match to the letter,
    // including spellings like "granderSOund" and "isGliiterWorking1". Run state such as
    // panStarted, glitterConfirmed and tempCoins is left out of the list, so a new field of that
    // kind needs no entry, while one meant to be set by name does.
    d.field("isToolDone", &level1::isToolDone)
        .field("current", &level1::current)
        .field("fillValue", &level1::fillValue)
        .field("statusSlider", &level1::statusSlider)
        .field("handIndi", &level1::handIndi)
        .field("arrow", &level1::arrow)
        .field("tickBtn2", &level1::tickBtn2)
        .field("cl", &level1::cl)
        .field("itemCount", &level1::itemCount)
        .field("itemDropCount", &level1::itemDropCount)
        .field("MaskCounter", &level1::MaskCounter)
        .field("colorTurn", &level1::colorTurn)
        .field("decConeTurn", &level1::decConeTurn)
        .field("knifeCount", &level1::knifeCount)
        .field("eatCount", &level1::eatCount)
        .field("coin", &level1::coin)
        .field("TotalCoins", &level1::TotalCoins)
        .field("coinsSound", &level1::coinsSound)
        .field("decApplySound", &level1::decApplySound)
        .field("clickSound", &level1::clickSound)
        .field("completion", &level1::completion)
        .field("rubSound", &level1::rubSound)
        .field("explosion", &level1::explosion)
        .field("bgBack", &level1::bgBack)
        .field("basket", &level1::basket)
        .field("popUp", &level1::popUp)
        .field("book", &level1::book)
        .field("arrowNext", &level1::arrowNext)
        .field("arrowBack", &level1::arrowBack)
        .field("itemP1", &level1::itemP1)
        .field("itemsShadow1", &level1::itemsShadow1)
        .field("table2", &level1::table2)
        .field("tableItems", &level1::tableItems)
        .field("powder", &level1::powder)
        .field("jug", &level1::jug)
        .field("powder2", &level1::powder2)
        .field("milk", &level1::milk)
        .field("egg", &level1::egg)
        .field("sugar", &level1::sugar)
        .field("spoon", &level1::spoon)
        .field("grander", &level1::grander)
        .field("bowl", &level1::bowl)
        .field("powderound", &level1::powderound)
        .field("waterSound", &level1::waterSound)
        .field("eggCrackSound", &level1::eggCrackSound)
        .field("mixSound", &level1::mixSound)
        .field("granderSOund", &level1::granderSOund)
        .field("bowlItems", &level1::bowlItems)
        .field("bowlCollider", &level1::bowlCollider)
        .field("mixParticle", &level1::mixParticle)
        .field("mixParticle2", &level1::mixParticle2)
        .field("GranderButton", &level1::GranderButton)
        .field("itemP", &level1::itemP)
        .field("itemsShadow", &level1::itemsShadow)
        .field("shapes", &level1::shapes)
        .field("itemDropSound2", &level1::itemDropSound2)
        .field("bowlColor", &level1::bowlColor)
        .field("brush", &level1::brush)
        .field("maskColor1", &level1::maskColor1)
        .field("maskColor2", &level1::maskColor2)
        .field("maskColor3", &level1::maskColor3)
        .field("maskColor4", &level1::maskColor4)
        .field("colorInBowl", &level1::colorInBowl)
        .field("colorInbrush", &level1::colorInbrush)
        .field("knife", &level1::knife)
        .field("knife2", &level1::knife2)
        .field("dollCake", &level1::dollCake)
        .field("knifeSound", &level1::knifeSound)
        .field("bowlCream", &level1::bowlCream)
        .field("creamOnDoll", &level1::creamOnDoll)
        .field("creamOnDoll2", &level1::creamOnDoll2)
        .field("maskCream1", &level1::maskCream1)
        .field("maskCream2", &level1::maskCream2)
        .field("tray", &level1::tray)
        .field("itemP2", &level1::itemP2)
        .field("itemsShadow2", &level1::itemsShadow2)
        .field("isCreamTurn2", &level1::isCreamTurn2)
        .field("gridColor", &level1::gridColor)
        .field("glitter1", &level1::glitter1)
        .field("glitter2", &level1::glitter2)
        .field("glitter3", &level1::glitter3)
        .field("doughColor1", &level1::doughColor1)
        .field("doughColor2", &level1::doughColor2)
        .field("doughColor3", &level1::doughColor3)
        .field("maskColor", &level1::maskColor)
        .field("spraySound", &level1::spraySound)
        .field("isGliiterWorking1", &level1::isGliiterWorking1)
        .field("isGliiterWorking2", &level1::isGliiterWorking2)
        .field("isGliiterWorking3", &level1::isGliiterWorking3)
        .field("roller", &level1::roller)
        .field("doughcake", &level1::doughcake)
        .field("doughcake2", &level1::doughcake2)
        .field("rollerSound", &level1::rollerSound)
        .field("dougParticle", &level1::dougParticle)
        .field("cakeColor", &level1::cakeColor)
        .field("cakeColorSprite1", &level1::cakeColorSprite1)
        .field("cakeColorSprite2", &level1::cakeColorSprite2)
        .field("cakeColorSpriteW", &level1::cakeColorSpriteW)
        .field("brushR", &level1::brushR)
        .field("brushR2", &level1::brushR2)
        .field("cutter", &level1::cutter)
        .field("maskCutter", &level1::maskCutter)
        .field("cuttersound", &level1::cuttersound)
        .field("bowl2", &level1::bowl2)
        .field("bowlCollider2", &level1::bowlCollider2)
        .field("bowlItems2", &level1::bowlItems2)
        .field("isBowlTurn2", &level1::isBowlTurn2)
        .field("gridColor2", &level1::gridColor2)
        .field("glitter4", &level1::glitter4)
        .field("glitter5", &level1::glitter5)
        .field("glitter6", &level1::glitter6)
        .field("dragSound", &level1::dragSound)
        .field("tray2", &level1::tray2)
        .field("isArrowTurn2", &level1::isArrowTurn2)
        .field("fridge", &level1::fridge)
        .field("fridge2", &level1::fridge2)
        .field("btnFridge", &level1::btnFridge)
        .field("fridgeSound", &level1::fridgeSound)
        .field("fridgeParticle", &level1::fridgeParticle)
        .field("isfridgeWorking", &level1::isfridgeWorking)
        .field("shapeC", &level1::shapeC)
        .field("shapeCShadow", &level1::shapeCShadow)
        .field("stand", &level1::stand)
        .field("bgDeco", &level1::bgDeco)
        .field("maskDec1", &level1::maskDec1)
        .field("maskdec2", &level1::maskdec2)
        .field("maskdec3", &level1::maskdec3)
        .field("cone", &level1::cone)
        .field("bomb", &level1::bomb)
        .field("bgBlast", &level1::bgBlast)
        .field("blastparticle", &level1::blastparticle)
        .field("blastSound", &level1::blastSound)
        .field("decback", &level1::decback)
        .field("shadowDec", &level1::shadowDec)
        .field("decGrids", &level1::decGrids)
        .field("gridBtns", &level1::gridBtns)
        .field("gridPos1", &level1::gridPos1)
        .field("gridPos2", &level1::gridPos2)
        .field("dec1", &level1::dec1)
        .field("dec2", &level1::dec2)
        .field("dec3", &level1::dec3)
        .field("dec4", &level1::dec4)
        .field("dec5", &level1::dec5)
        .field("dec6", &level1::dec6)
        .field("dec7", &level1::dec7)
        .field("dec8", &level1::dec8)
        .field("dec9", &level1::dec9)
        .field("decSprites1", &level1::decSprites1)
        .field("decSprites2", &level1::decSprites2)
        .field("decSprites3", &level1::decSprites3)
        .field("decSprites4", &level1::decSprites4)
        .field("decSprites5", &level1::decSprites5)
        .field("decSprites6", &level1::decSprites6)
        .field("decSprites7", &level1::decSprites7)
        .field("decSprites8", &level1::decSprites8)
        .field("decSprites9", &level1::decSprites9)
        .field("tickBtnDec", &level1::tickBtnDec)
        .field("cakeEat", &level1::cakeEat)
        .field("texteat", &level1::texteat)
        .field("eatParticle", &level1::eatParticle)
        .field("eatSound", &level1::eatSound)
        .field("SoundOn", &level1::SoundOn)
        .field("SoundOff", &level1::SoundOff)
        .field("congratzSound", &level1::congratzSound)
        .field("levelUpSound", &level1::levelUpSound)
        .field("levelUp", &level1::levelUp)
        .field("explosion1", &level1::explosion1)
        .field("CaptureSound", &level1::CaptureSound)
        .field("captureBtn", &level1::captureBtn)
        .method("UpdateCoins", &level1::UpdateCoins)
        .method("CoinMove", &level1::CoinMove)
        .method("bigBannerCross", &level1::bigBannerCross)
        .method("fridgeAqkingFun", &level1::fridgeAqkingFun)
        .method("fridge2WorkingStopFun", &level1::fridge2WorkingStopFun)
        .method("powderPourFun", &level1::powderPourFun)
        .method("powderPourFun22", &level1::powderPourFun22)
        .method("waterPourFun", &level1::waterPourFun)
        .method("waterPourFun2", &level1::waterPourFun2)
        .method("powderPourFun2", &level1::powderPourFun2)
        .method("milkPourFun", &level1::milkPourFun)
        .method("sugarPourFun", &level1::sugarPourFun)
        .method("eggCrackFun", &level1::eggCrackFun)
        .method("spoonRub", &level1::spoonRub)
        .method("granderRub", &level1::granderRub)
        .method("granderRub2", &level1::granderRub2)
        .method("doughRub", &level1::doughRub)
        .method("BrushRRub", &level1::BrushRRub)
        .method("BrushRRub2", &level1::BrushRRub2)
        .method("putDoughInBowl2Fun", &level1::putDoughInBowl2Fun)
        .method("glitterApply4", &level1::glitterApply4)
        .method("glitterApply5", &level1::glitterApply5)
        .method("glitterApply6", &level1::glitterApply6)
        .method("itemPlaceFun1", &level1::itemPlaceFun1)
        .method("itemPlaceFun", &level1::itemPlaceFun)
        .method("itemPlaceFun2", &level1::itemPlaceFun2)
        .method("knifeMoveFun", &level1::knifeMoveFun)
        .method("DoughMoveFun", &level1::DoughMoveFun)
        .method("putTrayInFridgeFun", &level1::putTrayInFridgeFun)
        .method("EatFun", &level1::EatFun)
        .method("ArrowNextClick", &level1::ArrowNextClick)
        .method("ArrowBackClick", &level1::ArrowBackClick)
        .method("tickBtn2Press", &level1::tickBtn2Press)
        .method("BlenderComplete", &level1::BlenderComplete)
        .method("bombBlastFun", &level1::bombBlastFun)
        .method("retry", &level1::retry)
        .method("decgridIn1", &level1::decgridIn1)
        .method("changeDec1", &level1::changeDec1)
        .method("changeDec2", &level1::changeDec2)
        .method("changeDec3", &level1::changeDec3)
        .method("changeDec4", &level1::changeDec4)
        .method("changeDec5", &level1::changeDec5)
        .method("changeDec6", &level1::changeDec6)
        .method("changeDec7", &level1::changeDec7)
        .method("changeDec8", &level1::changeDec8)
        .method("changeDec9", &level1::changeDec9)
        .method("tickPress1", &level1::tickPress1)
        .method("GoTolevel2", &level1::GoTolevel2)
        .method("GoTolevel1", &level1::GoTolevel1)
        .method("Replayyyy", &level1::Replayyyy)
        .method("GoToSelection", &level1::GoToSelection)
        .method("SoundSwitch", &level1::SoundSwitch)
        .method("MoreGame", &level1::MoreGame)
        .method("CaptureScreenShot", &level1::CaptureScreenShot)
        .method("levelUpCall", &level1::levelUpCall)
        .method("colorApply1", &level1::colorApply1)
        .method("colorApply2", &level1::colorApply2)
        .method("colorApply3", &level1::colorApply3)
        .method("colorApply4", &level1::colorApply4)
        .method("creamApply1", &level1::creamApply1)
        .method("creamApply2", &level1::creamApply2)
        .method("cutterRub", &level1::cutterRub)
        .method("glitterApply1", &level1::glitterApply1)
        .method("glitterApply2", &level1::glitterApply2)
        .method("glitterApply3", &level1::glitterApply3)
        .method("coneDecApply1", &level1::coneDecApply1)
        .method("coneDecApply2", &level1::coneDecApply2)
        .method("coneDecApply3", &level1::coneDecApply3)
        .method("shapeCPlaceFun", &level1::shapeCPlaceFun)
        .routine("adLoad", &level1::adLoad)
        .routine("popUpIn", &level1::popUpIn)
        .routine("fridgeAqking", &level1::fridgeAqking)
        .routine("fridgeWorkingStop", &level1::fridgeWorkingStop)
        .routine("fridge2Done", &level1::fridge2Done)
        .routine("fridgeDone", &level1::fridgeDone)
        .routine("bgMoveToFridge", &level1::bgMoveToFridge)
        .routine("bgMoveToFridge2", &level1::bgMoveToFridge2)
        .routine("itemsPlaceBlinkCome1", &level1::itemsPlaceBlinkCome1)
        .routine("itemPlace1", &level1::itemPlace1)
        .routine("basketDone", &level1::basketDone)
        .routine("bgMoveToKitchen", &level1::bgMoveToKitchen)
        .routine("bgMoveToKitchen2", &level1::bgMoveToKitchen2)
        .routine("bowlCome", &level1::bowlCome)
        .routine("jugCome", &level1::jugCome)
        .routine("powderCome2", &level1::powderCome2)
        .routine("milkCome", &level1::milkCome)
        .routine("eggCome", &level1::eggCome)
        .routine("sugarCome", &level1::sugarCome)
        .routine("eggCrack", &level1::eggCrack)
        .routine("spoonCome", &level1::spoonCome)
        .routine("granderCome", &level1::granderCome)
        .routine("ovenSceneCome", &level1::ovenSceneCome)
        .routine("levelUpCal", &level1::levelUpCal)
        .routine("TakeScreenshotAndSave", &level1::TakeScreenshotAndSave)
        .routine("Reactive", &level1::Reactive)
        .routine("bowlcreamcome", &level1::bowlcreamcome)
        .routine("itemsPlaceBlinkCome", &level1::itemsPlaceBlinkCome)
        .routine("itemPlace", &level1::itemPlace)
        .routine("cutShape", &level1::cutShape)
        .routine("brushBlink1", &level1::brushBlink1)
        .routine("brushBlink2", &level1::brushBlink2)
        .routine("brushBlink3", &level1::brushBlink3)
        .routine("brushBlink4", &level1::brushBlink4)
        .routine("colorDone", &level1::colorDone)
        .routine("knifeCome", &level1::knifeCome)
        .routine("knifeMove", &level1::knifeMove)
        .routine("creamDone", &level1::creamDone)
        .routine("itemsPlaceBlinkCome2", &level1::itemsPlaceBlinkCome2)
        .routine("itemPlace2", &level1::itemPlace2)
        .routine("pipesDone", &level1::pipesDone)
        .routine("bowlcreamcome2", &level1::bowlcreamcome2)
        .routine("creamDone2", &level1::creamDone2)
        .routine("doughCome", &level1::doughCome)
        .routine("jugCome2", &level1::jugCome2)
        .routine("glitterBlink5", &level1::glitterBlink5)
        .routine("glitterBlink6", &level1::glitterBlink6)
        .routine("glittersDone", &level1::glittersDone)
        .routine("granderCome2", &level1::granderCome2)
        .routine("tray2Come", &level1::tray2Come)
        .routine("brushRBlink2", &level1::brushRBlink2)
        .routine("bowl2Done", &level1::bowl2Done)
        .routine("putTrayInFridge", &level1::putTrayInFridge)
        .routine("fridgeBtnCome", &level1::fridgeBtnCome)
        .routine("fridgeBtnIndi", &level1::fridgeBtnIndi)
        .routine("rollerCome", &level1::rollerCome)
        .routine("rollerDone", &level1::rollerDone)
        .routine("doughBlink", &level1::doughBlink)
        .routine("DoughMove", &level1::DoughMove)
        .routine("brushRBlink", &level1::brushRBlink)
        .routine("cutterBlink", &level1::cutterBlink)
        .routine("cutterDone", &level1::cutterDone)
        .routine("bowlCome22", &level1::bowlCome22)
        .routine("tray2Blink", &level1::tray2Blink)
        .routine("tray2Come2", &level1::tray2Come2)
        .routine("shapeCBlink", &level1::shapeCBlink)
        .routine("shapeCPlace", &level1::shapeCPlace)
        .routine("cakedecoCome", &level1::cakedecoCome)
        .routine("decGridCome", &level1::decGridCome)
        .routine("tickBtnPress1", &level1::tickBtnPress1)
        .routine("coneCome", &level1::coneCome)
        .routine("coneCome2", &level1::coneCome2)
        .routine("coneCome3", &level1::coneCome3)
        .routine("bombBlast", &level1::bombBlast)
        .routine("eatCake", &level1::eatCake)
        .routine("gridColor2Come", &level1::gridColor2Come);
}

}  // namespace game
