#pragma once
// The patterns most steps of the kitchen cake level follow: pour, rub, spot reveal and counted
// placement, plus the small moves that entrance and hint routines are built from. A step
// member describes itself as one of the structs below (its columns) and calls the pattern.
//
// A missing object or component throws eng::ScriptError (the engine logs it and ends that
// callback); the level checks nothing else, as a missing reference is a fault of the scene.
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/media.hpp"
#include "engine/object.hpp"
#include "levels/kitchen_cake/level1.hpp"

namespace game {

class level1DragTool;

namespace kitchen {

// ---- Small moves ------------------------------------------------------------------------

// Switches the object's box collider (the one every tool, target and item carries).
void setBox(eng::SceneObject& o, bool on);
// Switches the object's ScaleHelper2, its pulse.
void setPulse(eng::SceneObject& o, bool on);
level1DragTool& dragTool(eng::SceneObject& o);
eng::SpriteView& sprite(eng::SceneObject& o);
// Reads the sprite's colour into the level's scratch colour, replaces the alpha, writes it back.
void setLayerAlpha(level1& lvl, eng::SceneObject& layer, float alpha);
// The level's usual move: to local (x, y, 0), linear, 0.5 s (a tool's move home, and the
// comings and goings of the entrance routines).
void moveLocal(eng::SceneObject& o, glm::vec2 to, float time = 0.5f);
// The looping shake of a bowl layer under a mixing tool; asked for on every run, kept once.
void mixShake(eng::SceneObject& layer);
// Selects the clip of that name on the object's clip player and plays it.
void playClip(eng::SceneObject& o, const std::string& clip);
// The particle system on the object's child `index`.
eng::ParticleEmitter& childParticles(eng::SceneObject& o, int index);

// The hand hint: shown with a clip, or shown at an object's world position plus (0, y, 0).
void hintClip(level1& lvl, const std::string& clip);
void hintAt(level1& lvl, eng::SceneObject& at, float y);
void hideHint(level1& lvl);

// Offer: collider and pulse on, isStop false, isToolDone false.
void offerTool(level1& lvl, eng::SceneObject& tool);
// Retire: isToolDone true, collider off, isStop true; the pulse off when asked.
void retireTool(level1& lvl, eng::SceneObject& tool, bool pulseOff);

// The status slider.
void showFill(level1& lvl, float value);
// Slider value 0, fillValue 0, slider hidden: the end of every fill and reveal step.
void resetFill(level1& lvl);

// Shows every spot with its sprite mask off and its circle collider on; MaskCounter 0.
void armSpots(level1& lvl, const std::vector<eng::Ref<eng::SceneObject>>& spots);

// Hides every spot with its sprite mask and circle collider off: the end of a reveal.
void hideSpots(const std::vector<eng::Ref<eng::SceneObject>>& spots);

// Starts the level's routine of that name; an empty name starts nothing.
void startNext(level1& lvl, const std::string& routine);

// Child `index` of the object, or null with a line in the log when the scene gave it fewer
// children: the action on it is skipped.
eng::SceneObject* childOrSkip(eng::SceneObject& o, int index);
// The same for an entry of one of the level's arrays, named `array` in the log.
eng::SceneObject* entryOrSkip(const std::vector<eng::Ref<eng::SceneObject>>& a, int index, const char* array);

// ---- Pour step --------------------------------------------------------------------------

struct PourStep {
    eng::SceneObject* tool = nullptr;
    eng::SoundSource* loopSound = nullptr;
    bool tilts = true;  // sets the tool's rotation to (0, 0, tilt) on every run
    float tilt = 0.0f;
    eng::SceneObject* target = nullptr;
    eng::SceneObject* layer = nullptr;
    glm::vec2 home{0.0f};
    std::string next;
};

// A tilting pour of `tool` into `target`, filling `layer`.
PourStep pourInto(eng::SceneObject& tool, eng::SoundSource& loop, float tilt, eng::SceneObject& target,
                  eng::SceneObject& layer, glm::vec2 home, const char* next);

// One physics step of contact. True when this run ended the step (fillValue reached 0.9).
bool pourRun(level1& lvl, const PourStep& step);

// ---- Rub step ---------------------------------------------------------------------------

struct RubStep {
    eng::SceneObject* tool = nullptr;
    eng::SceneObject* target = nullptr;
    eng::SceneObject* target2 = nullptr;  // a second target switched off at the end
    eng::SoundSource* loopSound = nullptr;
    std::function<void()> startAction;  // when the loop sound starts
    const char* tableClip = nullptr;    // a clip of tableItems played at the start, stopped at the end
    eng::ParticleEmitter* particles = nullptr;
    float rate = 0.005f;
    // Mixing members: layers[runFirst..runLast] shake; all but the last fade out, the last in.
    // At the end every layer from 0 to runLast stops, all but the last at alpha 0, the last full.
    const std::vector<eng::Ref<eng::SceneObject>>* layers = nullptr;
    int runFirst = 0, runLast = -1;
    // Brush members: `fadeIn` fades in with fillValue (and `fadeOut` out); at the end `fadeIn`
    // is full and `beneath` at alpha 0.
    eng::SceneObject* fadeIn = nullptr;
    eng::SceneObject* fadeOut = nullptr;
    eng::SceneObject* beneath = nullptr;
    bool burst = true;  // the brushes end without `explosion`
    std::function<void()> endPose;
    std::function<void()> endSwap;
    glm::vec2 home{0.0f};
    std::string next;
};

// One physics step of overlap. True when this run ended the step.
bool rubRun(level1& lvl, const RubStep& step);
// The end of a rub step, whatever fillValue stands at.
void rubFinish(level1& lvl, const RubStep& step);

// ---- Spot-reveal step -------------------------------------------------------------------

struct RevealStep {
    eng::SceneObject* tool = nullptr;
    eng::SceneObject* workingCollider = nullptr;
    const std::vector<eng::Ref<eng::SceneObject>>* spots = nullptr;
    eng::SoundSource* loopSound = nullptr;
    bool hidesHint = true;    // the cone leaves the hint to the relay
    bool showsSlider = true;  // the cone only sets the slider's value
    std::function<void()> result;
    bool growsColorTurn = true;
    glm::vec2 home{0.0f};
    std::string next;  // empty: the step starts nothing
};

// One touched spot. True when this call ended the step (one spot before the last).
bool revealRun(level1& lvl, eng::SceneObject& spot, const RevealStep& step);

// ---- Counted placement ------------------------------------------------------------------

// The drop: starts the member's placement routine, then locks every other item.
void placementDrop(level1& lvl, const std::vector<eng::Ref<eng::SceneObject>>& items, const std::string& routine);
// The item has settled: burst, sound, one more placed, the other items unlocked.
void placementCounted(level1& lvl, const std::vector<eng::Ref<eng::SceneObject>>& items);
// The placement is over: every item off, the counters back to 0, one coin, the next routine.
void placementFinished(level1& lvl, const std::vector<eng::Ref<eng::SceneObject>>& items, const std::string& next);
// Both, the end only at `count`. True at `count`.
bool placementSettled(level1& lvl, const std::vector<eng::Ref<eng::SceneObject>>& items, int count,
                      const std::string& next);
// A dropped item (pot piece, pipe) starts to settle: its and its outline's colliders off, the
// item locked and drawn, on its way to the outline (world move and turn to 0, easeInCubic, 0.6 s).
void settleOnto(eng::SceneObject& item, eng::SceneObject& outline);
// It has settled: the item goes, its outline stands for it (shown, white, its own alpha kept),
// and it is counted (placementCounted).
void settled(level1& lvl, eng::SceneObject& item, eng::SceneObject& outline,
             const std::vector<eng::Ref<eng::SceneObject>>& items);

}  // namespace kitchen
}  // namespace game
