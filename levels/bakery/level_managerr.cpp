/*
 * Sets up a bakery scene for its current pass, then runs the crusher, stove and oven frame by
 * frame. OnStart lays out the scene by name and, when a saved flag is 1, lets a resume method
 * rearrange that layout. OnFrame polls one flag per station; while a flag is on the bar grows, and
 * at 0.9 the flag is cleared, the bar emptied and the next step started. All three stations share
 * statusSlider, so only one should be on at a time.
 */
#include "levels/bakery/level_managerr.hpp"

#include <string>

#include "core/motion.hpp"
#include "core/sound_manager23.hpp"
#include "engine/engine.hpp"
#include "engine/error.hpp"
#include "engine/input.hpp"
#include "engine/physics.hpp"
#include "engine/prefs.hpp"
#include "engine/services.hpp"
#include "engine/tween.hpp"
#include "levels/bakery/steps.hpp"
#include "levels/cake_making/making_drag.hpp"

namespace game {

using namespace bakery;

// Set at creation, before OnStart, so Instance() can already be used by then. A level created
// later replaces the earlier one.
void LevelManagerr::OnCreated() { instance = this; }

void LevelManagerr::OnStart() {
    eng::clock::setTimeScale(1.0f);
    // Each name is tested on its own, in this order.
    if (sceneIs("Level2")) {
        engine().guard(this, "Level2", [&] {
            offer(0);
            show(bowl, true, "bowl");
            show(oven, true, "oven");
            show(ToolParent1, true, "ToolParent1");
            show(ToolParent2, false, "ToolParent2");
        });
        // Must follow the block above: AfterCone hides the bowl and ToolParent1 that were just
        // shown, and in the other order they would stay visible. A missing flag reads as 0,
        // meaning the first pass.
        if (eng::prefs().GetInt("cone", 0) == 1) engine().guard(this, "AfterCone", [&] { AfterCone(); });
    }
    // Level4 shares this layout and runs under the "Level3" label too; its own block further down
    // then narrows the tools.
    if (sceneIs("Level3") || sceneIs("Level4")) {
        engine().guard(this, "Level3", [&] {
            offer(0);
            show(bowl, true, "bowl");
            show(ToolParent1, true, "ToolParent1");
            show(oven, false, "oven");
            show(ToolParent2, false, "ToolParent2");
            show(ToolParent3, false, "ToolParent3");
        });
    }
    if (sceneIs("Level3") && eng::prefs().GetInt("cone2", 0) == 1)
        engine().guard(this, "PineWorking", [&] { PineWorking(); });
    if (sceneIs("Level4")) {
        engine().guard(this, "Level4", [&] {
            // Everything from 0 to 7 goes off first, then three come back, which leaves 2 to 6
            // hidden.
            showToolRange(0, 7, false);
            showTools({0, 1, 7}, true);
        });
        // The third pass is tested first, so with both flags at 1 makeSecondDough runs and
        // startLevel4 does not.
        if (eng::prefs().GetInt("isThird", 0) == 1)
            engine().guard(this, "makeSecondDough", [&] { makeSecondDough(); });
        else if (eng::prefs().GetInt("isSecond", 0) == 1)
            engine().guard(this, "startLevel4", [&] { startLevel4(); });
    }
    if (sceneIs("Level5")) {
        engine().guard(this, "Level5", [&] {
            offer(0);
            show(bowl, true, "bowl");
            show(ToolParent1, true, "ToolParent1");
            show(oven, false, "oven");
            show(ToolParent2, false, "ToolParent2");
            showToolRange(0, 7, true);
        });
        // Runs after all eight tools were shown, so makeSecondDough2 can cut the set down for the
        // later pass.
        if (eng::prefs().GetInt("Level5A", 0) == 1)
            engine().guard(this, "makeSecondDough2", [&] { makeSecondDough2(); });
    }
}

// Compared with the first pass of Level4, tool 2 is added; tools 3 to 6 stay hidden.
void LevelManagerr::makeSecondDough() {
    showToolRange(0, 7, false);
    showTools({0, 1, 2, 7}, true);
    show(bowl, true, "bowl");
}

void LevelManagerr::startLevel4() {
    show(bowl, true, "bowl");
    showToolRange(0, 7, true);
}

// Tool 17 lies outside the 0 to 7 range, so hiding the range does not touch it and it has to be
// shown by its own index.
void LevelManagerr::makeSecondDough2() {
    showToolRange(0, 7, false);
    showTools({0, 1, 17, 7}, true);
    show(bowl, true, "bowl");
}

// Reached from OnStart and also bound by name in describe, so it sets every object it depends on
// instead of relying on the layout before it.
void LevelManagerr::AfterCone() {
    show(ToolParent1, false, "ToolParent1");
    show(ToolParent2, false, "ToolParent2");
    show(ToolParent3, true, "ToolParent3");
    show(oven, true, "oven");
    show(bowl, false, "bowl");
    show(cone, true, "cone");
    send(*cone, {4.37f, -2.41f}, 0.5f);
    show(mainCake, true, "mainCake");
    send(*mainCake, {0.0f, -2.73f}, 0.5f);
    // ConeWork and Conework are two separate fields that differ only in case. This method hides
    // the first; PineWorking shows the second.
    show(ConeWork, false, "ConeWork");
    show(chef, true, "chef");
    if (sceneIs("Level2")) mainCake->child(2).setActive(true);
}

void LevelManagerr::PineWorking() {
    show(ToolParent1, false, "ToolParent1");
    show(ToolParent2, false, "ToolParent2");
    show(ToolParent3, false, "ToolParent3");
    show(bowl, false, "bowl");
    show(Conework, true, "Conework");
    SceneObject& cake = need(mainCake, "mainCake");
    send(cake, {-0.51f, -1.0f}, 1.0f);
    show(pinPlate, true, "pinPlate");
    send(*pinPlate, {3.78f, -1.4f}, 1.0f);
    cake.child(3).setActive(true);
    // The bound is inclusive: seven children, 0 to 6, are hidden, and a child after those would
    // keep its state.
    for (int i = 0; i <= 6; ++i) Conework->child(i).setActive(false);
    if (auto* mask = cake.get<eng::MaskView>()) mask->setEnabled(true);
    SceneObject& topping = cake.child(2);
    // The cake's mask has just been enabled. The topping sprite is taken out of masking so that it
    // is drawn whole, while its child pieces start hidden.
    if (auto* sprite = topping.get<eng::SpriteView>()) sprite->maskMode = eng::MaskMode::None;
    for (SceneObject* ch : topping.children()) ch->setActive(false);
}

void LevelManagerr::OnFrame() {
    // Written on every frame, so the 1.0 from OnStart, or a scale set elsewhere, lasts only until
    // the next frame.
    eng::clock::setTimeScale(1.3f);
    engine().guard(this, "crusher", [&] {
        // From an empty bar, 0.9 / 0.0025 gives about 360 frames with the flag on; the stove and
        // oven, at 0.004, need about 225.
        if (station(isCrush, 0.0025f)) AfterCrush();
    });
    engine().guard(this, "stove", [&] {
        // Spelled out instead of calling station, which returns only a bool, because the layer's
        // opacity needs the bar's value.
        if (!isStove) return;
        // What heats shows the bar's value, written before a full bar is emptied.
        const float value = advance(0.004f);
        if (sceneIs("Level3")) setOpacity(13, value);
        if (sceneIs("Level2")) setOpacity(10, value);
        if (value >= 0.9f) {
            // The flag is cleared before the next step is called, so a failure in AfterStove
            // cannot make the stove finish again on the next frame.
            finish(isStove);
            AfterStove();
        }
    });
    // Reacts to the press, not to holding, so one press places one copy.
    if (engine().input().pointerWentDown() && isDeco) engine().guard(this, "ApplyDeco", [&] { ApplyDeco(); });
    engine().guard(this, "oven", [&] {
        // station returns true on a single frame, since it clears isOven itself, so one bake
        // starts one ovenWait. It does not touch OvenLight.
        if (!station(isOven, 0.004f)) return;
        StartRoutine(&LevelManagerr::ovenWait);
        if (ovenButton) ovenButton->setActive(false);
    });
}

float LevelManagerr::advance(float rate) { return fillBar(*statusSlider, rate); }

void LevelManagerr::finish(bool& on) {
    on = false;
    emptyBar(*statusSlider);
}

// When the flag is off the test stops before advance, so polling an idle station leaves the shared
// bar alone.
bool LevelManagerr::station(bool& on, float rate) {
    if (!on || advance(rate) < 0.9f) return false;
    finish(on);
    return true;
}

void LevelManagerr::ApplyDeco() {
    // The scenes Level4 and Level5 decorate mainCake2, all others mainCake. The copy becomes a
    // child of that cake.
    SceneObject& parent = need(sceneIs("Level4") || sceneIs("Level5") ? mainCake2 : mainCake, "cake");
    const glm::vec3 p = engine().input().pointerWorld();
    // Only x and y come from the pointer; the depth is that of the level's own object.
    SceneObject& copy = eng::instantiate(need(DecoPrefabe, "DecoPrefabe"), {p.x, p.y, object().position().z}, &parent);
    copy.setActive(true);
}

void LevelManagerr::OvenOn() {
    isOven = true;
    if (OvenLight) OvenLight->setActive(true);
}

// The bar keeps its value, so switching the oven on again continues from where it stopped.
void LevelManagerr::OvenOff() {
    isOven = false;
    if (OvenLight) OvenLight->setActive(false);
}


// Changes only the alpha and keeps the layer's colour. The member cl is scratch space, overwritten
// on each call.
void LevelManagerr::setOpacity(int layer, float alpha) {
    eng::SpriteView& sprite = spriteOf(need(eng::at(BowlLayers, layer), "layer"));
    cl = sprite.color;
    cl.a = alpha;
    sprite.color = cl;
}

void LevelManagerr::offer(int tool) { offerItem(need(eng::at(MixingTool, tool), "tool")); }

// Slots that are not listed keep their state, so callers wanting an exact set hide the range
// first.
void LevelManagerr::showTools(std::initializer_list<int> slots, bool on) {
    for (int i : slots) need(eng::at(MixingTool, i), "tool").setActive(on);
}

// Both ends are included: 0 to 7 touches eight tools.
void LevelManagerr::showToolRange(int from, int to, bool on) {
    for (int i = from; i <= to; ++i) need(eng::at(MixingTool, i), "tool").setActive(on);
}

// Binds names to members. Running state such as isCrush, isStove, isOven and counter is not listed
// here and starts from its defaults in the class.
void LevelManagerr::describe(eng::Describe<LevelManagerr>& d) {
    d.field("statusSlider", &LevelManagerr::statusSlider)
        .field("MixingTool", &LevelManagerr::MixingTool)
        .field("BowlLayers", &LevelManagerr::BowlLayers)
        .field("bowl", &LevelManagerr::bowl)
        .field("explosion", &LevelManagerr::explosion)
        .field("Tray", &LevelManagerr::Tray)
        .field("shapeBowl", &LevelManagerr::shapeBowl)
        .field("shapeBowl2", &LevelManagerr::shapeBowl2)
        .field("shapeBowl3", &LevelManagerr::shapeBowl3)
        .field("bg2", &LevelManagerr::bg2)
        .field("oven", &LevelManagerr::oven)
        .field("ovenButton", &LevelManagerr::ovenButton)
        .field("ToolParent1", &LevelManagerr::ToolParent1)
        .field("ToolParent2", &LevelManagerr::ToolParent2)
        .field("fullScreenEffect", &LevelManagerr::fullScreenEffect)
        .field("choclates", &LevelManagerr::choclates)
        .field("CrusherButton", &LevelManagerr::CrusherButton)
        .field("crusher", &LevelManagerr::crusher)
        .field("stoveButton", &LevelManagerr::stoveButton)
        .field("Jar", &LevelManagerr::Jar)
        .field("stove", &LevelManagerr::stove)
        .field("ToolParent3", &LevelManagerr::ToolParent3)
        .field("CupCake", &LevelManagerr::CupCake)
        .field("mainCake", &LevelManagerr::mainCake)
        .field("decGrids", &LevelManagerr::decGrids)
        .field("gridPos", &LevelManagerr::gridPos)
        .field("buttonGrid", &LevelManagerr::buttonGrid)
        .field("bgcounter", &LevelManagerr::bgcounter)
        .field("decobg", &LevelManagerr::decobg)
        .field("DecoPrefabe", &LevelManagerr::DecoPrefabe)
        .field("deco1", &LevelManagerr::deco1)
        .field("deco2", &LevelManagerr::deco2)
        .field("deco3", &LevelManagerr::deco3)
        .field("DecoDone", &LevelManagerr::DecoDone)
        .field("box", &LevelManagerr::box)
        .field("boxButton", &LevelManagerr::boxButton)
        .field("sides", &LevelManagerr::sides)
        .field("ribbonGrid", &LevelManagerr::ribbonGrid)
        .field("PineAppleWorking", &LevelManagerr::PineAppleWorking)
        .field("Conework", &LevelManagerr::Conework)
        .field("fridge", &LevelManagerr::fridge)
        .field("cone", &LevelManagerr::cone)
        .field("ConeWork", &LevelManagerr::ConeWork)
        .field("chef", &LevelManagerr::chef)
        .field("pinPlate", &LevelManagerr::pinPlate)
        .field("KneadHand", &LevelManagerr::KneadHand)
        .field("dough", &LevelManagerr::dough)
        .field("flatDough", &LevelManagerr::flatDough)
        .field("OvenLight", &LevelManagerr::OvenLight)
        .field("mainCake2", &LevelManagerr::mainCake2)
        .field("isLast", &LevelManagerr::isLast)
        .field("Wrapers", &LevelManagerr::Wrapers)
        .field("bg3", &LevelManagerr::bg3)
        .field("LevelUp", &LevelManagerr::LevelUp)
        .field("RubTool", &LevelManagerr::RubTool)
        .method("AfterCone", &LevelManagerr::AfterCone)
        .method("ApplyDeco", &LevelManagerr::ApplyDeco)
        .method("CrushOn", &LevelManagerr::CrushOn)
        .method("CrushOff", &LevelManagerr::CrushOff)
        .method("stoveOn", &LevelManagerr::stoveOn)
        .method("StoveOff", &LevelManagerr::StoveOff)
        .method("OvenOn", &LevelManagerr::OvenOn)
        .method("OvenOff", &LevelManagerr::OvenOff);
    // Each group binds its own steps, so a new step's name belongs in the list of its group.
    describeFirstSteps(d);
    describeOvenAndDeco(d);
    describeLaterSteps(d);
    describeDoughAndWrap(d);
}

void registerLevelManagerrScripts() { eng::registerComponent<LevelManagerr>(); }

}  // namespace game
