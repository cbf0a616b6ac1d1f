// After the second fridge trip: the shaped cake onto the doll cake, the decoration screen with
// its category grids, pieces and cone decorations, the bomb and the eating.
#include <optional>
#include <string>

#include "core/extension_methods.hpp"
#include "engine/engine.hpp"
#include "engine/error.hpp"
#include "engine/tween.hpp"
#include "engine/ui.hpp"
#include "levels/kitchen_cake/level1.hpp"
#include "levels/kitchen_cake/level1_drag_tool.hpp"
#include "levels/kitchen_cake/step_families.hpp"

namespace game {

using detail::need;
using namespace kitchen;

namespace {

bool inScene(const char* name) { return eng::activeSceneName() == name; }

constexpr float kOpaque = 255.0f;
constexpr int kBites = 3;
// The cone waits above the screen and works just below the top of it (local positions).
constexpr glm::vec2 kConeAway{0.27f, 10.69f};
constexpr glm::vec2 kConeIn{0.42f, 3.49f};
// The grid panels park this far to the right of their resting place, the category panel this
// far to the left of its own.
const glm::vec3 kParked{10.0f, 0.0f, 0.0f};

void scaleLinear(eng::SceneObject& o, glm::vec3 to, float time) {
    o.engine().tweener().scaleTo(o, {.scale = to, .time = time, .easeType = eng::Ease::linear});
}

void moveWorld(eng::SceneObject& o, glm::vec3 to, float time, eng::Ease ease = eng::Ease::linear) {
    o.engine().tweener().moveTo(o, {.position = to, .time = time, .easeType = ease});
}

// Red, green and blue full, the alpha kept (through the level's scratch colour).
void whiten(level1& lvl, eng::SceneObject& o) {
    eng::SpriteView& s = sprite(o);
    lvl.cl = s.color;
    lvl.cl.r = lvl.cl.g = lvl.cl.b = kOpaque;
    s.color = lvl.cl;
}

void opaqueWhite(eng::SceneObject& o) { sprite(o).color = eng::Color{kOpaque, kOpaque, kOpaque, kOpaque}; }

// The pressed button's name as a number: the UI layer's selected object. A press without a
// selected button, or a button not named by a number, is logged and changes nothing.
std::optional<int> pressedNumber(eng::Engine& engine, const char* handler) {
    eng::SceneObject* button = engine.ui().selected();
    const std::optional<int> n = button ? eng::tryParseInt(button->name) : std::nullopt;
    if (!n) {
        eng::log(std::string("level1.") + handler + ": the pressed button " +
                 (button ? "\"" + button->name + "\" is not named by a number" : std::string("is not known")) +
                 "; skipped");
    }
    return n;
}

const eng::Sprite* spriteAt(const level1::Sprites& sprites, int i, const char* array) {
    if (i >= 0 && i < static_cast<int>(sprites.size())) return sprites[static_cast<std::size_t>(i)];
    eng::log(std::string("level1: ") + array + " has no entry " + std::to_string(i) + "; skipped");
    return nullptr;
}

}  // namespace

// ---- The shaped cake ----------------------------------------------------------------------

eng::TimedRoutine level1::tray2Come2() {
    if (!inScene("Level5N")) {
        scaleLinear(*dollCake, {0.7f, 0.7f, 0.0f}, 0.5f);
        moveLocal(*dollCake, {-0.76f, -2.99f});
    }
    co_await eng::Wait(0.5f);
    scaleLinear(*tray2, {0.42f, 0.42f, 0.0f}, 0.5f);
    moveLocal(*tray2, {2.13f, -3.55f});
    co_await eng::Wait(0.5f);
    StartRoutine(&level1::shapeCBlink);
    isToolDone = false;
    tray2->child(0).setActive(false);
    tray2->child(1).setActive(false);
    tray2->child(2).setActive(true);
}

eng::TimedRoutine level1::shapeCBlink() {
    co_await eng::Wait(0.4f);
    offerTool(*this, *shapeC);  // no hand hint
}

void level1::shapeCPlaceFun(eng::SceneObject& obj) { StartRoutine(&level1::shapeCPlace, Obj(&obj)); }

void level1::showShapeOutline() {
    shapeC->setActive(false);
    shapeCShadow->setActive(true);
    setPulse(*shapeCShadow, true);
    whiten(*this, *shapeCShadow);
}

eng::TimedRoutine level1::shapeCPlace(Obj obj) {
    if (obj && obj->tag == "Player") {
        eng::SceneObject& inner = shapeCShadow->child(0);
        inner.setActive(true);
        opaqueWhite(inner);
        obj->setActive(false);
    }
    // The outline is used: letting go of the shaped cake no longer hides it.
    shapeCShadow->tag = "Player";
    setBox(*dollCake, false);
    setBox(*shapeC, false);
    dragTool(*shapeC).isStop = true;
    co_await eng::Wait(0.1f);
    if (!issecond) {
        showShapeOutline();
        co_await eng::Wait(0.5f);
        dragSound->play();
        co_await eng::Wait(0.9f);
        explosion->play();
        if (!inScene("Level6N")) {
            StartRoutine(&level1::cakedecoCome);
            co_return;
        }
        // "Level6N" shows the outline twice; nothing follows the second pass here.
        setBox(*dollCake, false);
        setBox(*shapeC, false);
        dragTool(*shapeC).isStop = true;
        co_await eng::Wait(0.1f);
    }
    showShapeOutline();
    co_await eng::Wait(0.5f);
    dragSound->play();
    co_await eng::Wait(0.9f);
    explosion->play();
    if (issecond) {
        eng::SceneObject& inner = shapeCShadow->child(0);
        inner.setActive(true);
        opaqueWhite(inner);
    }
    issecond = true;
    if (obj) obj->setActive(false);
}

eng::TimedRoutine level1::cakedecoCome() {
    co_await eng::Wait(0.5f);
    moveLocal(*tray2, {0.02f, -11.23f});
    scaleLinear(*dollCake, {0.8f, 0.8f, 0.0f}, 0.5f);
    moveLocal(*dollCake, {0.19f, -2.84f});
    stand->setActive(true);
    co_await eng::Wait(0.5f);
    bgDeco->setActive(true);
    StartRoutine(&level1::decGridCome);
}

// ---- The decoration screen ----------------------------------------------------------------

eng::TimedRoutine level1::decGridCome() {
    co_await eng::Wait(0.1f);
    tickBtnDec->setActive(true);
    for (const auto& grid : decGrids) moveWorld(*grid, gridPos2->position() + kParked, 0.4f);
    moveWorld(*gridBtns, gridPos1->position(), 0.4f);
    captureBtn->setActive(true);
}

// A cone decoration picked and not finished goes: its layer and spots, and the cone flies up.
void level1::clearConeWork(bool sendCone) {
    for (const Objs* spots : {&maskDec1, &maskdec2, &maskdec3}) hideSpots(*spots);
    for (const Obj& layer : {dec1, dec2, dec3}) layer->setActive(false);
    if (sendCone) moveLocal(*cone, kConeAway);
}

void level1::decgridIn1() {
    clearConeWork(true);
    clickSound->play();
    const std::optional<int> n = pressedNumber(engine(), "decgridIn1");
    if (!n) return;
    current = *n;
    decConeTurn = *n;
    for (const auto& grid : decGrids) moveWorld(*grid, gridPos2->position() + kParked, 0.5f);
    // The second move replaces the first on this panel: it comes in while the others leave.
    if (eng::SceneObject* grid = entryOrSkip(decGrids, current, "decGrids"))
        moveWorld(*grid, gridPos2->position(), 0.5f, eng::Ease::easeOutCubic);
    eng::log("currentvalue" + std::to_string(current));
}

void level1::placePiece(eng::SceneObject& slot, const Sprites& sprites, const char* handler, const char* array) {
    const std::optional<int> n = pressedNumber(engine(), handler);
    if (!n) return;
    current = *n;
    const eng::Sprite* piece = spriteAt(sprites, current, array);
    if (!piece) return;
    eng::SpriteView& view = sprite(slot);
    view.sprite = piece;
    view.setEnabled(true);
    explosion->object().setPosition(slot.position());
    explosion->play();
    decApplySound->play();
    completion->play();
}

void level1::changeDec4() { placePiece(*dec4, decSprites4, "changeDec4", "decSprites4"); }
void level1::changeDec5() { placePiece(*dec5, decSprites5, "changeDec5", "decSprites5"); }
void level1::changeDec6() { placePiece(*dec6, decSprites6, "changeDec6", "decSprites6"); }
void level1::changeDec7() { placePiece(*dec7, decSprites7, "changeDec7", "decSprites7"); }
void level1::changeDec8() { placePiece(*dec8, decSprites8, "changeDec8", "decSprites8"); }
void level1::changeDec9() { placePiece(*dec9, decSprites9, "changeDec9", "decSprites9"); }

void level1::tickPress1() {
    // One confirm: a second one would bring the cake to eat back mid-bite.
    if (decorationConfirmed) return;
    decorationConfirmed = true;
    StartRoutine(&level1::tickBtnPress1);
}

eng::TimedRoutine level1::tickBtnPress1() {
    captureBtn->setActive(false);
    clearConeWork(true);
    co_await eng::Wait(0.4f);
    tickBtnDec->setActive(false);
    moveWorld(*gridBtns, gridPos1->position() - kParked, 0.4f, eng::Ease::easeOutBounce);
    for (const auto& grid : decGrids) moveWorld(*grid, gridPos2->position() + kParked, 0.4f);
    explosion->play();
    completion->play();
    co_await eng::Wait(0.5f);
    cakeEat->setActive(true);
    dollCake->setActive(false);
    texteat->setActive(true);
    setBox(*cakeEat, true);
}

// ---- Cone decorations ---------------------------------------------------------------------

level1::ConeDecoration level1::coneDecoration(int k) {
    switch (k) {
        case 0: return {dec1.get(), &decSprites1, &maskDec1, "coneCome"};
        case 1: return {dec2.get(), &decSprites2, &maskdec2, "coneCome2"};
        default: return {dec3.get(), &decSprites3, &maskdec3, "coneCome3"};
    }
}

void level1::pickConeDecoration(int k) {
    // A choice of a grid that is no longer the open one (it is sliding out) is ignored.
    if (decConeTurn != k) return;
    const std::string handler = "changeDec" + std::to_string(k + 1);
    const std::optional<int> n = pressedNumber(engine(), handler.c_str());
    if (!n) return;
    const ConeDecoration d = coneDecoration(k);
    const std::string array = "decSprites" + std::to_string(k + 1);
    const eng::Sprite* picture = spriteAt(*d.sprites, *n, array.c_str());
    if (!picture) return;
    current = *n;
    // The highlight: the pressed choice enlarged, its siblings but the parent's last child back
    // to size.
    if (eng::SceneObject* pressed = engine().ui().selected()) {
        if (eng::SceneObject* row = pressed->parent()) {
            for (int i = 0; i + 1 < row->childCount(); ++i) row->child(i).setLocalScale(glm::vec3(1.0f));
        }
        pressed->setLocalScale(glm::vec3(1.2f));
    }
    sprite(*d.layer).sprite = picture;
    if (eng::SceneObject* outline = entryOrSkip(shadowDec, k, "shadowDec")) sprite(*outline).sprite = picture;
    if (k == 1 && inScene("level1")) sprite(dec2->child(0)).sprite = picture;
    completion->play();
    clearConeWork(false);
    StartRoutine(std::string(d.entrance));
}

void level1::changeDec1() { pickConeDecoration(0); }
void level1::changeDec2() { pickConeDecoration(1); }
void level1::changeDec3() { pickConeDecoration(2); }

eng::TimedRoutine level1::coneIn(int k) {
    cone->setActive(true);
    moveLocal(*cone, kConeIn);
    co_await eng::Wait(0.3f);
    const ConeDecoration d = coneDecoration(k);
    d.layer->setActive(true);
    armSpots(*this, *d.spots);
    // The spots are armed; MaskCounter is 0 again (armSpots).
    offerTool(*this, *cone);
}

eng::TimedRoutine level1::coneCome() { return coneIn(0); }
eng::TimedRoutine level1::coneCome2() { return coneIn(1); }
eng::TimedRoutine level1::coneCome3() { return coneIn(2); }

void level1::pipeCone(eng::SceneObject& spot, int k) {
    const ConeDecoration d = coneDecoration(k);
    RevealStep r;
    r.tool = cone.get();
    r.workingCollider = &cone->child(0);
    r.spots = d.spots;
    r.loopSound = rubSound.get();
    r.hidesHint = false;    // the relay hides it
    r.showsSlider = false;  // the cone only sets the slider's value
    eng::SceneObject& layer = *d.layer;
    r.result = [this, &layer, k] {
        if (eng::SceneObject* outline = entryOrSkip(shadowDec, k, "shadowDec")) outline->setActive(false);
        layer.setActive(false);
        eng::SceneObject* back = entryOrSkip(decback, k, "decback");
        if (!back) return;
        back->setActive(true);
        sprite(*back).sprite = sprite(layer).sprite;
        if (k == 1 && inScene("level1")) sprite(back->child(0)).sprite = sprite(dec2->child(0)).sprite;
    };
    r.home = kConeAway;
    revealRun(*this, spot, r);
}

void level1::coneDecApply1(eng::SceneObject& spot) { pipeCone(spot, 0); }
void level1::coneDecApply2(eng::SceneObject& spot) { pipeCone(spot, 1); }
void level1::coneDecApply3(eng::SceneObject& spot) { pipeCone(spot, 2); }

// ---- The bomb -----------------------------------------------------------------------------

void level1::bombBlastFun() { StartRoutine(&level1::bombBlast); }

eng::TimedRoutine level1::bombBlast() {
    sprite(*bomb).setEnabled(true);
    bomb->child(0).setActive(true);
    // Never stopped: it goes on unseen once the bomb's picture is off.
    engine().tweener().shakePosition(*bomb, {{"x", 0.0f},
                                             {"y", 0.16f},
                                             {"easeType", eng::Ease::easeOutElastic},
                                             {"time", 0.4f},
                                             {"delay", 0.0f},
                                             {"loopType", eng::LoopType::loop}});
    co_await eng::Wait(1.3f);
    sprite(*bomb).setEnabled(false);
    blastparticle->play();
    blastSound->play();
    bomb->child(0).setActive(false);
    dollCake->setActive(false);
    co_await eng::Wait(0.7f);
    bgBlast->setActive(true);
}

void level1::retry() {
    bgBlast->setActive(false);
    dollCake->setActive(true);
}

// ---- Eating -------------------------------------------------------------------------------

void level1::EatFun() { StartRoutine(&level1::eatCake); }

eng::TimedRoutine level1::eatCake() {
    setBox(*cakeEat, false);  // no new bite until this one is over
    // A count set past the cake's pieces in the editor hides nothing more.
    if (eatCount >= 0 && eatCount < cakeEat->childCount()) cakeEat->child(eatCount).setActive(false);
    eatParticle->play();
    texteat->setActive(false);
    eatSound->play();
    co_await eng::Wait(1.9f);
    eatSound->stop();
    eatCount += 1;
    // At three or more: a count started from the editor past zero still ends the meal.
    if (eatCount >= kBites) {
        StartRoutine(&level1::levelUpCal);
    } else {
        texteat->setActive(true);
        setBox(*cakeEat, true);
    }
}

}  // namespace game
