/*
 * Drives the level as a chain of counted phases: scrubbing, rinsing, laying plates, the puzzle,
 * the cabinet, the nails and the decoration. A contact or button press calls a method that raises
 * a counter, and the call that reaches the goal opens the next phase, often through a routine that
 * waits while panels slide. The counters and the opened, placed and washed flags are the shared
 * state. Some phases can be entered early, so delayed routines test those flags after their waits.
 * OnStart has to run first, because it publishes the instance through which other scripts reach
 * the level.
 */
#include "levels/kitchen_makeover/plate_manager.hpp"

#include <algorithm>

#include "core/hand.hpp"
#include "engine/engine.hpp"
#include "engine/error.hpp"
#include "engine/routine.hpp"
#include "engine/tween.hpp"
#include "levels/kitchen_makeover/plate_drage.hpp"
#include "levels/kitchen_makeover/scene_helpers.hpp"

namespace game {

void PlateManager::describe(eng::Describe<PlateManager>& d) {
    // The routine strings are the names passed to StartRoutine and StopRoutine further down, so a
    // renamed member keeps its old string until that is changed too. SoapDisable takes an
    // argument, is started by member pointer and has no name here.
    d.field("Soap", &PlateManager::Soap)
        .field("statusSlider", &PlateManager::statusSlider)
        .field("StarEffect", &PlateManager::StarEffect)
        .field("FullScreenEffect", &PlateManager::FullScreenEffect)
        .field("PlateWashing", &PlateManager::PlateWashing)
        .field("popUpSound", &PlateManager::popUpSound)
        .field("sponge", &PlateManager::sponge)
        .field("DirtPlate1", &PlateManager::DirtPlate1)
        .field("DirtPlate2", &PlateManager::DirtPlate2)
        .field("DirtPlate3", &PlateManager::DirtPlate3)
        .field("cleanPlate", &PlateManager::cleanPlate)
        .field("waterParticles", &PlateManager::waterParticles)
        .field("waterButton", &PlateManager::waterButton)
        .field("WaterSound", &PlateManager::WaterSound)
        .field("PlacingPlate2", &PlateManager::PlacingPlate2)
        .field("PartSound", &PlateManager::PartSound)
        .field("Applysound", &PlateManager::Applysound)
        .field("PuzzleButton", &PlateManager::PuzzleButton)
        .field("partGrid", &PlateManager::partGrid)
        .field("pars", &PlateManager::pars)
        .field("Parts", &PlateManager::Parts)
        .field("CabinButton", &PlateManager::CabinButton)
        .field("Cabin23", &PlateManager::Cabin23)
        .field("BrokenBabin", &PlateManager::BrokenBabin)
        .field("cementWorkingPopUp", &PlateManager::cementWorkingPopUp)
        .field("CabinPartsParent", &PlateManager::CabinPartsParent)
        .field("CabinTools", &PlateManager::CabinTools)
        .field("nails", &PlateManager::nails)
        .field("NailClicked", &PlateManager::NailClicked)
        .field("selectionGrid", &PlateManager::selectionGrid)
        .field("grid2", &PlateManager::grid2)
        .field("DecoObjs", &PlateManager::DecoObjs)
        .field("floorSprtes", &PlateManager::floorSprtes)
        .field("CompletePanel", &PlateManager::CompletePanel)
        .field("Floor", &PlateManager::Floor)
        .field("wallSprtes", &PlateManager::wallSprtes)
        .field("wall", &PlateManager::wall)
        .field("TableSprtes", &PlateManager::TableSprtes)
        .field("table", &PlateManager::table)
        .field("completionSound", &PlateManager::completionSound)
        .field("floorGrid", &PlateManager::floorGrid)
        .field("wallGrid", &PlateManager::wallGrid)
        .field("TableGrid", &PlateManager::TableGrid)
        .method("sink", &PlateManager::sink)
        .method("WaterNull", &PlateManager::WaterNull)
        .method("PartOn", &PlateManager::PartOn)
        .method("Cabin", &PlateManager::Cabin)
        .method("Selection", &PlateManager::Selection)
        .method("Selection2", &PlateManager::Selection2)
        .method("Selection3", &PlateManager::Selection3)
        .method("Selection4", &PlateManager::Selection4)
        .method("resetpos", &PlateManager::resetpos)
        .method("DecorationCollider", &PlateManager::DecorationCollider)
        .method("DecorationCollider2", &PlateManager::DecorationCollider2)
        .method("DecorationCollider3", &PlateManager::DecorationCollider3)
        .method("LevelCompleted", &PlateManager::LevelCompleted)
        .routine("PlateCounter", &PlateManager::PlateCounter)
        .routine("SoapDisable2", &PlateManager::SoapDisable2)
        .routine("SoapOpacity", &PlateManager::SoapOpacity)
        .routine("PlacingComplete", &PlateManager::PlacingComplete)
        .routine("on", &PlateManager::on)
        .routine("PartComplete", &PlateManager::PartComplete)
        .routine("PartComplete2", &PlateManager::PartComplete2);
}

// This level never touches the time scale: whatever an earlier level left stays in force.
void PlateManager::OnStart() { instance = this; }

namespace {

// PlacingComplete waits a matching 1 s between sending its panel out and switching PlacingPlate2
// off, so change the two together.
constexpr float kPanelSeconds = 1.0f;
constexpr glm::vec3 kSinkIn{0.0f, -0.6f, 0.0f};
constexpr glm::vec3 kShelfIn{0.078f, -0.53f, 0.0f};
constexpr glm::vec3 kPuzzleIn{0.078f, -0.73f, 0.0f};
constexpr glm::vec3 kPanelOut{0.078f, -7.0f, 0.0f};
constexpr glm::vec3 kCabinIn{0.0f, -0.6f, 0.0f};
constexpr glm::vec3 kGridIn{5.25f, -0.55f, 0.0f};
constexpr glm::vec3 kGridOut{8.94f, -0.55f, 0.0f};
constexpr glm::vec3 kFirstPlateIn{0.078f, -1.0f, 0.0f};
constexpr glm::vec3 kTapHint{-0.62f, 0.0f, 0.0f};
constexpr glm::vec3 kTapHintTurn{0.0f, 0.0f, -65.0f};
constexpr glm::vec3 kCabinHint{-4.0f, -1.0f, 0.0f};
// Closes 1% of the remaining gap per scrub step: n steps from 0 give 1 - 0.99^n, which passes
// kClean after about 459 steps.
constexpr float kScrubRate = 0.01f;
// Foam thickens more slowly than the bar fills: over the same 459 steps an alpha of 0 rises to
// about 0.84.
constexpr float kFoamRate = 0.004f;
// Has to stay below 1, because ever smaller steps approach 1 without properly arriving.
constexpr float kClean = 0.99f;
constexpr float kFoamFadeRate = 0.007f;
// The fade takes a share of what is left and would linger near 0, so below this alpha it is cut to
// 0. From alpha 1 that takes about 328 steps.
constexpr float kFoamGone = 0.1f;

using makeover::lerp;

void bounceTo(eng::SceneObject& o, glm::vec3 to, float delay = 0.0f, float time = kPanelSeconds) {
    o.engine().tweener().moveTo(o, {.position = to, .time = time, .delay = delay, .easeType = eng::Ease::easeOutBounce});
}

// The panels are found by name when they move; a missing one is skipped.
void bouncePanel(const char* name, glm::vec3 to, float delay = 0.0f) {
    if (eng::SceneObject* panel = eng::find(name)) bounceTo(*panel, to, delay);
}

Hand* hand() { return Hand::Instance.get(); }

void setAlpha(eng::SceneObject& o, float a) { makeover::spriteOf(o).color.a = a; }

// Throws with the object's name when the script is absent, so the sponge must carry a PlateDrage
// for washing to work.
PlateDrage& dragOf(eng::SceneObject& o) {
    auto* drag = o.get<PlateDrage>();
    if (!drag) throw eng::ScriptError("\"" + o.name + "\" has no PlateDrage");
    return *drag;
}

}  // namespace

// The same emitter is moved from target to target, so it has to be placed before it plays.
void PlateManager::playStarAt(const eng::SceneObject& target) {
    StarEffect->object().setPosition(target.position());
    StarEffect->play();
}

// ---- Washing ------------------------------------------------------------------------------------------

// The tap is not offered here: pressed before a plate is clean it would lock itself with the
// water running and nothing to undo it. The first clean plate offers it.
void PlateManager::sink() {
    PlateWashing->setActive(true);
    popUpSound->play();
    makeover::hideHand();
    bouncePanel("PopUp2", kSinkIn);
    // The delay equals the panel's slide time: the plate sets off as the panel lands and arrives 3
    // s after the press.
    bounceTo(*DirtPlate1, kFirstPlateIn, 1.0f, 2.0f);
}

// One scrub step on the plate's foam. It raises the bar and the foam's alpha by their own rates
// and returns early until the bar reaches kClean; the step that gets there closes this plate and
// hands over to PlateCounter.
void PlateManager::plateCollider(eng::SceneObject& soap) {
    fillValue = lerp(fillValue, 1.0f, kScrubRate);
    statusSlider->setValue(fillValue);
    eng::SpriteView& foam = makeover::spriteOf(soap);
    cl = foam.color;
    alphaValue = lerp(cl.a, 1.0f, kFoamRate);
    cl.a = alphaValue;
    foam.color = cl;
    if (fillValue < kClean) return;

    // The sponge is held back while the finished plate is counted; PlateCounter switches it on and
    // unlocks it again.
    makeover::switchCollider(*sponge, false);
    dragOf(*sponge).lock();
    makeover::switchCollider(soap, false);
    playStarAt(soap);
    // The next plate starts from an empty bar; left at 0.99, its first step would already count as
    // clean.
    fillValue = 0.0f;
    statusSlider->setValue(0.0f);
    StartRoutine(&PlateManager::PlateCounter);
    if (Hand* h = hand()) {
        // A tween still running on the hand would go on moving it away from the tap hint set
        // below.
        engine().tweener().stop(h->object());
        h->Rotation(kTapHintTurn);
        h->Reposition(kTapHint);
    }
    // Remembered for SoapDisable, which switches this foam's collider back on once the rinse is
    // over.
    tempSoap = &soap;
    waterButton->interactable = true;
}

// Counts the cleaned plate and swaps the picture of the plate with that number. The first two
// plates free the sponge without a wait; the third keeps it locked for 1 s more.
eng::TimedRoutine PlateManager::PlateCounter() {
    ++counter;
    if (counter == 1) makeover::spriteOf(*DirtPlate1).sprite = cleanPlate;
    if (counter == 2) makeover::spriteOf(*DirtPlate2).sprite = cleanPlate;
    if (counter == 3) {
        makeover::spriteOf(*DirtPlate3).sprite = cleanPlate;
        co_await eng::Wait(1.0f);
    }
    makeover::switchCollider(*sponge, true);
    dragOf(*sponge).unlock();
}

void PlateManager::WaterNull() {
    if (counter == 0) return;  // nothing to rinse yet (see sink)
    WaterSound->play();
    waterButton->interactable = false;
    makeover::hideHand();
    waterParticles->setActive(true);
    // The counter is the number of the plate just cleaned, so the rinse after plate 1 brings in
    // DirtPlate2 and the one after plate 2 brings in DirtPlate3. After plate 3 none is left, and
    // SoapDisable2 ends the phase instead, once.
    if (counter == 1) StartRoutine(&PlateManager::SoapDisable, DirtPlate2);
    if (counter == 2) StartRoutine(&PlateManager::SoapDisable, DirtPlate3);
    if (counter == 3 && !washed_) {
        washed_ = true;
        StartRoutine(&PlateManager::SoapDisable2);
    }
    StartRoutine("SoapOpacity");
}

// The handle is taken by value because a coroutine keeps its own copy of such a parameter across
// the wait; a reference could outlive what it refers to.
eng::TimedRoutine PlateManager::SoapDisable(eng::Ref<eng::SceneObject> plateNumber) {
    co_await eng::Wait(3.0f);
    // The first plate marks the washing spot, and its position is read after the wait, when the
    // next plate sets off.
    bounceTo(*plateNumber, DirtPlate1->position());
    waterParticles->setActive(false);
    WaterSound->stop();
    waterButton->interactable = true;
    FullScreenEffect->play();
    if (tempSoap) makeover::switchCollider(*tempSoap, true);
}

// Ends the washing after the same 3 s rinse. The screens change 2 s later and the shelf panel
// starts after another 0.5 s, so it lands about 6.5 s after the press. The tap button is not
// switched on again here.
eng::TimedRoutine PlateManager::SoapDisable2() {
    co_await eng::Wait(3.0f);
    waterParticles->setActive(false);
    FullScreenEffect->play();
    PartSound->play();
    // The puzzle can be pressed from here on, before the plates are laid, which is why PartOn
    // records the opening in puzzleOpened_.
    makeover::switchCollider(*PuzzleButton, true);
    co_await eng::Wait(2.0f);
    PlateWashing->setActive(false);
    PlacingPlate2->setActive(true);
    bouncePanel("PopUp3", kShelfIn, 0.5f);
}

// Takes one fade step per run and starts itself again by name until the foam is nearly gone. With
// at least 0.01 s per step, a fade from alpha 1 lasts no less than about 3.3 s.
eng::TimedRoutine PlateManager::SoapOpacity() {
    co_await eng::Wait(0.01f);
    eng::SpriteView& foam = makeover::spriteOf(*Soap);
    foam.color.a = lerp(foam.color.a, 0.0f, kFoamFadeRate);
    if (foam.color.a < kFoamGone) {
        StopRoutine("SoapOpacity");
        foam.color.a = 0.0f;
    } else {
        StartRoutine("SoapOpacity");
    }
}

// ---- Plates, puzzle and cabinet -------------------------------------------------------------------------

void PlateManager::PlacingPlate(eng::SceneObject& collision, eng::SceneObject& plateButton) {
    setAlpha(collision, 255.0f);
    eng::destroy(plateButton);
    Applysound->play();
    playStarAt(collision);
    // Calls are counted, not particular plates: the third one closes the phase and any later one
    // stops here after its sound and star.
    if (++plateCounter != kPlates) return;  // the phase completes once
    PartSound->play();
    StartRoutine("PlacingComplete");
}

// Leaves 2 s for the effect and 1 s for the panel to slide out before its objects are switched
// off.
eng::TimedRoutine PlateManager::PlacingComplete() {
    FullScreenEffect->play();
    co_await eng::Wait(2.0f);
    bouncePanel("PopUp3", kPanelOut);
    co_await eng::Wait(1.0f);
    PlacingPlate2->setActive(false);
    // Pressed early, the puzzle is open (or done) already: it is not offered again.
    if (!puzzleOpened_) makeover::offer(*PuzzleButton);
}

void PlateManager::PartOn() {
    if (puzzleOpened_) return;
    // Set before anything opens: it turns a second press away and tells PlacingComplete not to
    // offer the button again.
    puzzleOpened_ = true;
    Parts->setActive(true);
    popUpSound->play();
    bouncePanel("PopUp4", kPuzzleIn);
    partGrid->setActive(true);
    StartRoutine("on");
}

// Makes the puzzle pieces available only after 3 s, well after the panel's 1 s slide. A piece can
// be queued for destruction while its handle is still set, hence both tests.
eng::TimedRoutine PlateManager::on() {
    co_await eng::Wait(3.0f);
    for (auto& part : pars)  // a part placed meanwhile is gone
        if (part && !part->isDestroying()) makeover::switchCollider(*part, true);
}

void PlateManager::PlatePartsCollider(eng::SceneObject& collision, eng::SceneObject& part) {
    ++PartCounter;
    setAlpha(collision, 255.0f);
    playStarAt(collision);
    eng::destroy(part);
    Applysound->play();
    // Only the ninth piece passes; the eight before it end here with their own star and sound.
    if (PartCounter != kPuzzleParts) return;
    PartSound->play();
    FullScreenEffect->play();
    partGrid->setActive(false);
    Parts->setActive(false);
    makeover::switchPulse(*BrokenBabin, true);
    CabinButton->interactable = true;
    // SoapDisable2 switched this collider on, and a solved puzzle should no longer be offered.
    makeover::switchCollider(*PuzzleButton, false);
    makeover::switchPulse(*PuzzleButton, false);
    StartRoutine("PartComplete");
}

eng::TimedRoutine PlateManager::PartComplete() {
    co_await eng::Wait(2.0f);
    bouncePanel("PopUp4", kPanelOut);
    co_await eng::Wait(1.0f);
    Parts->setActive(false);
    // Opened in the 3 s before, the cabinet needs neither its button nor the hint any more.
    if (cabinOpened_) co_return;
    CabinButton->interactable = true;
    if (Hand* h = hand()) {
        h->ShowHand();
        h->Reposition(kCabinHint);
        // The tap hint turned the hand by kTapHintTurn, so the turn is set back to zero for this
        // hint.
        h->Rotation(glm::vec3(0.0f));
        // Asking for child 0 needs at least one child, so a hand without one just shows no clip.
        if (h->object().childCount() > 0)
            if (auto* clip = h->object().child(0).get<eng::ClipPlayer>()) clip->play();
    }
    makeover::switchPulse(*BrokenBabin, true);
}

void PlateManager::Cabin() {
    // PartComplete may still be waiting; this flag keeps it from enabling the button and showing
    // the hint again.
    cabinOpened_ = true;
    CabinPartsParent->setActive(true);
    popUpSound->play();
    makeover::switchPulse(*BrokenBabin, false);
    bouncePanel("PopUp5", kCabinIn);
    CabinButton->interactable = false;
    statusSlider->object().setActive(false);
    makeover::hideHand();
}

void PlateManager::CabinPartCollider(eng::SceneObject& collision, eng::SceneObject& part) {
    Applysound->play();
    ++CabinPartCounter;
    // Parts laid for good ("H", "door") are gone: only the ones still there are offered.
    if (CabinPartCounter <= 3) {
        // The count after this placement is the index of the tool offered next: the first
        // placement offers entry 1, the third entry 3. Entry 0 is not offered here.
        eng::SceneObject* next = eng::at(CabinTools, CabinPartCounter).get();
        if (next && !next->isDestroying()) makeover::offer(*next);
    }
    setAlpha(collision, 255.0f);
    playStarAt(collision);
    // Other parts survive their placement and can be used again. The door also brings out the
    // nails, which CabinPartCollider2 then counts.
    if (part.name == "H" || part.name == "door") {
        if (part.name == "door")
            for (auto& nail : nails)
                if (nail) nail->setActive(true);
        eng::destroy(part);
    }
    if (CabinPartCounter < kCabinPlacements) return;
    // Counting starts over after six, so further placements offer entries 1 to 3 again, while
    // cabinPlaced_ keeps the ending from repeating.
    CabinPartCounter = 0;
    if (cabinPlaced_) return;  // the phase completes once
    cabinPlaced_ = true;
    FullScreenEffect->play();
    partGrid->setActive(false);
    StartRoutine("PartComplete2");
}

eng::TimedRoutine PlateManager::PartComplete2() {
    co_await eng::Wait(2.0f);
    bouncePanel("PopUp4", kPanelOut);
    co_await eng::Wait(1.0f);
    Parts->setActive(false);
}

// Each call counts as one nail driven in, without noting which, so the caller has to report a nail
// once. The fourth call closes the cabinet and slides in the decoration choice.
void PlateManager::CabinPartCollider2(eng::SceneObject& nail) {
    ++t;
    makeover::spriteOf(nail).sprite = NailClicked;
    playStarAt(nail);
    if (t != kNails) return;
    FullScreenEffect->play();
    CabinPartsParent->setActive(false);
    for (auto& o : DecoObjs)
        if (o) o->setActive(true);
    bounceTo(*selectionGrid, kGridIn);
    grid2->setActive(false);
    makeover::hideHand();
}

// ---- Decoration choice ------------------------------------------------------------------------------------

void PlateManager::moveGrid(const eng::Ref<eng::SceneObject>& grid, bool in) { bounceTo(*grid, in ? kGridIn : kGridOut); }

// Puts the choice buttons back in their slots, since dragging may have moved them. The grid needs
// at least three children, each with a child of its own.
void PlateManager::resetpos() {
    for (int i = 0; i < 3; ++i) selectionGrid->child(i).child(0).setLocalPosition(glm::vec3(0.0f));
}

void PlateManager::Selection() {
    resetpos();
    moveGrid(selectionGrid, false);
    moveGrid(floorGrid, true);
}

void PlateManager::Selection2() {
    resetpos();
    moveGrid(selectionGrid, false);
    moveGrid(wallGrid, true);
}

void PlateManager::Selection3() {
    resetpos();
    moveGrid(selectionGrid, false);
    moveGrid(TableGrid, true);
}

// Sends all three picture grids out without tracking which was open; one already outside just gets
// its own position as the target.
void PlateManager::Selection4() {
    resetpos();
    moveGrid(TableGrid, false);
    moveGrid(wallGrid, false);
    moveGrid(floorGrid, false);
    moveGrid(selectionGrid, true);
}

// Every entry whose name is the pressed picture's counts (the last one wins); each kind counts
// once; the star and the sound come whether or not a picture matched.
void PlateManager::choose(const std::vector<const eng::Sprite*>& pictures, eng::SceneObject& place, bool& chosen) {
    Platepart = engine().ui().selected();
    // Thrown before any picture, counter or flag changes, so a failed call leaves the choice as it
    // was.
    if (!Platepart) throw eng::ScriptError("no picture button is selected");
    auto* image = Platepart->get<eng::UiImage>();
    const eng::Sprite* shown = image ? image->sprite : nullptr;
    for (const eng::Sprite* picture : pictures) {
        // Sprites are matched by name rather than by address, so a button may show a different
        // sprite object of the same name. Empty entries and a button without an image match
        // nothing.
        if (!picture || !shown || shown->name != picture->name) continue;
        makeover::spriteOf(place).sprite = picture;
        // Changing a choice swaps the picture without counting again: floor, floor, wall, table
        // gives 1, 1, 2, 3, and the level completes on the table. The flag also covers two matches
        // within one loop.
        if (!chosen) {
            if (++DecCounter == 3) LevelCompleted();
        }
        chosen = true;
    }
    playStarAt(place);
    Applysound->play();
}

// Each kind passes its own flag, so the three can be chosen in any order.
void PlateManager::DecorationCollider() { choose(floorSprtes, *Floor, c1); }
void PlateManager::DecorationCollider2() { choose(wallSprtes, *wall, c2); }
void PlateManager::DecorationCollider3() { choose(TableSprtes, *table, c3); }

// Clears all four grids away, whichever is open, because the last choice can come from any of
// them.
void PlateManager::LevelCompleted() {
    CompletePanel->setActive(true);
    completionSound->play();
    moveGrid(selectionGrid, false);
    moveGrid(floorGrid, false);
    moveGrid(wallGrid, false);
    moveGrid(TableGrid, false);
}

}  // namespace game
