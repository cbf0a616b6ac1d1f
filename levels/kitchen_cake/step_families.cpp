/*
 * Runs the level's recurring steps: pouring, rubbing, uncovering spots and placing items. A pour
 * or rub is called over and over; each run moves fillValue closer to 1, shows it on the slider and
 * the layers, and returns false until 0.9 is reached. The run that gets there locks the tool,
 * sends it home, clears the fill, plays the closing effects and starts the next routine by name.
 * Progress is kept in level1 (fillValue, MaskCounter, itemDropCount) and not in the step
 * descriptions, so two fill steps running at once would disturb each other.
 */
#include "levels/kitchen_cake/step_families.hpp"

#include <glm/common.hpp>

#include "core/extension_methods.hpp"
#include "core/motion.hpp"
#include "engine/engine.hpp"
#include "engine/error.hpp"
#include "engine/physics.hpp"
#include "engine/tween.hpp"
#include "levels/kitchen_cake/level1_drag_tool.hpp"

namespace game::kitchen {

using detail::need;

namespace {

// Where a fill step ends: the first run at which fillValue reaches it.
constexpr float kFillDone = 0.9f;
// From zero, the fill after n runs is 1 - 0.99^n, so 0.9 is reached after about 230 runs. The
// length of a pour thus depends on how often it is called, not on seconds.
constexpr float kPourRate = 0.01f;
// Layers, as the steps write them: 255 draws fully opaque.
constexpr float kOpaque = 255.0f;

// Lerp(fillValue, 1, rate), in single precision as the step counts rely on.
float fillToward(float value, float rate) { return value + (1.0f - value) * rate; }

void playIfSilent(eng::SoundSource* s) {
    if (s && !s->isPlaying()) s->play();
}

eng::SceneObject& must(eng::SceneObject* o) {
    if (!o) eng::throwNullReference(eng::SceneObject::kTypeLabel);
    return *o;
}

}  // namespace

// ---- Small moves ------------------------------------------------------------------------

void setBox(eng::SceneObject& o, bool on) { need<eng::ColliderBox>(o).setEnabled(on); }
void setPulse(eng::SceneObject& o, bool on) { need<ScaleHelper2>(o).setEnabled(on); }
level1DragTool& dragTool(eng::SceneObject& o) { return need<level1DragTool>(o); }
eng::SpriteView& sprite(eng::SceneObject& o) { return need<eng::SpriteView>(o); }

// Works through lvl.cl, so that member holds this layer's colour afterwards. Red, green and blue
// stay as they were.
void setLayerAlpha(level1& lvl, eng::SceneObject& layer, float alpha) {
    eng::SpriteView& s = sprite(layer);
    lvl.cl = s.color;
    lvl.cl.a = alpha;
    s.color = lvl.cl;
}

void moveLocal(eng::SceneObject& o, glm::vec2 to, float time) {
    eng::TweenSpec s;
    // Local z is written as 0 as well, so an object that uses it for depth loses it with the first
    // move.
    s.position = glm::vec3(to, 0.0f);
    s.time = time;
    s.easeType = eng::Ease::linear;
    s.isLocal = true;
    o.engine().tweener().moveTo(o, s);
}

void mixShake(eng::SceneObject& layer) {
    layer.engine().tweener().shakePosition(layer, {{"x", 0.0f},
                                                   {"y", 0.16f},
                                                   {"easeType", eng::Ease::easeOutElastic},
                                                   {"loopType", eng::LoopType::loop},
                                                   {"time", 0.4f},
                                                   {"delay", 0.0f}});
}

// A clip that is not found leaves player.clip as it was, but play is still called with the name.
void playClip(eng::SceneObject& o, const std::string& clip) {
    eng::ClipPlayer& player = need<eng::ClipPlayer>(o);
    if (const eng::MotionClip* c = player.findClip(clip)) player.clip = c;
    player.play(clip);
}

eng::ParticleEmitter& childParticles(eng::SceneObject& o, int index) {
    return need<eng::ParticleEmitter>(o.child(index));
}

void hintClip(level1& lvl, const std::string& clip) {
    lvl.handIndi->setActive(true);
    playClip(*lvl.handIndi, clip);
}

void hintAt(level1& lvl, eng::SceneObject& at, float y) {
    lvl.handIndi->setActive(true);
    lvl.handIndi->setPosition(at.position() + glm::vec3(0.0f, y, 0.0f));
}

void hideHint(level1& lvl) { lvl.handIndi->setActive(false); }

// The counterpart of retireTool: box, pulse, drag lock and isToolDone belong together. Changing
// only some of them can leave a tool that takes a press but does not follow the finger.
void offerTool(level1& lvl, eng::SceneObject& tool) {
    setBox(tool, true);
    setPulse(tool, true);
    dragTool(tool).isStop = false;
    lvl.isToolDone = false;
}

void retireTool(level1& lvl, eng::SceneObject& tool, bool pulseOff) {
    lvl.isToolDone = true;
    setBox(tool, false);
    if (pulseOff) setPulse(tool, false);
    dragTool(tool).isStop = true;
}

void showFill(level1& lvl, float value) {
    lvl.statusSlider->object().setActive(true);
    lvl.statusSlider->setValue(value);
}

// fillValue has to be cleared along with the slider, because the next fill step adds to whatever
// it holds.
void resetFill(level1& lvl) {
    lvl.statusSlider->setValue(0.0f);
    lvl.fillValue = 0.0f;
    lvl.statusSlider->object().setActive(false);
}

// Has to run before each reveal: MaskCounter is zeroed here, while the end of revealRun leaves it
// at its last count. fillValue is not touched and is expected to be 0 already.
void armSpots(level1& lvl, const std::vector<eng::Ref<eng::SceneObject>>& spots) {
    for (const auto& spot : spots) {
        spot->setActive(true);
        need<eng::MaskView>(*spot).setEnabled(false);
        need<eng::ColliderCircle>(*spot).setEnabled(true);
    }
    lvl.MaskCounter = 0;
}

void hideSpots(const std::vector<eng::Ref<eng::SceneObject>>& spots) {
    for (const auto& s : spots) {
        s->setActive(false);
        need<eng::MaskView>(*s).setEnabled(false);
        need<eng::ColliderCircle>(*s).setEnabled(false);
    }
}

void startNext(level1& lvl, const std::string& routine) {
    if (!routine.empty()) lvl.StartRoutine(routine);
}

// Returns null for a missing child, so callers have to test the result: index 2 on an object with
// two children is logged and skipped.
eng::SceneObject* childOrSkip(eng::SceneObject& o, int index) {
    if (index >= 0 && index < o.childCount()) return &o.child(index);
    eng::log("level1: \"" + o.name + "\" has no child " + std::to_string(index) + "; skipped");
    return nullptr;
}

eng::SceneObject* entryOrSkip(const std::vector<eng::Ref<eng::SceneObject>>& a, int index, const char* array) {
    // An empty reference counts as missing too. The bounds are tested first, so the array is never
    // read outside them.
    if (index >= 0 && index < static_cast<int>(a.size()) && a[static_cast<std::size_t>(index)])
        return a[static_cast<std::size_t>(index)].get();
    eng::log(std::string("level1: ") + array + " has no entry " + std::to_string(index) + "; skipped");
    return nullptr;
}

// ---- Pour step --------------------------------------------------------------------------

PourStep pourInto(eng::SceneObject& tool, eng::SoundSource& loop, float tilt, eng::SceneObject& target,
                  eng::SceneObject& layer, glm::vec2 home, const char* next) {
    PourStep p;
    p.tool = &tool;
    p.loopSound = &loop;
    p.tilt = tilt;
    p.target = &target;
    p.layer = &layer;
    p.home = home;
    p.next = next;
    return p;
}

// Returns true on the run that ends the pour, and the caller has to stop there: fillValue is back
// at 0, so another call would begin the same pour again.
bool pourRun(level1& lvl, const PourStep& step) {
    eng::SceneObject& tool = must(step.tool);
    eng::SceneObject& layer = must(step.layer);
    playIfSilent(step.loopSound);
    if (step.tilts) tool.setEulerAngles({0.0f, 0.0f, step.tilt});
    eng::ParticleEmitter& particles = childParticles(tool, 0);
    particles.play();
    lvl.fillValue = fillToward(lvl.fillValue, kPourRate);
    showFill(lvl, lvl.fillValue);
    setLayerAlpha(lvl, layer, lvl.fillValue);
    if (lvl.fillValue < kFillDone) return false;

    lvl.isToolDone = true;
    setBox(must(step.target), false);
    setBox(tool, false);
    setPulse(tool, false);
    dragTool(tool).isStop = true;
    tool.setEulerAngles(glm::vec3(0.0f));
    moveLocal(tool, step.home);
    resetFill(lvl);
    setLayerAlpha(lvl, layer, kOpaque);
    lvl.explosion->play();
    lvl.completion->play();
    if (step.loopSound) step.loopSound->stop();
    particles.stop();
    lvl.CoinMove();
    startNext(lvl, step.next);
    return true;
}

// ---- Rub step ---------------------------------------------------------------------------

bool rubRun(level1& lvl, const RubStep& step) {
    // The silent loop sound doubles as the start signal: startAction and tableClip run when it is
    // found not playing, and so once more if it ends midway. A step without a loopSound gets
    // neither.
    if (step.loopSound && !step.loopSound->isPlaying()) {
        step.loopSound->play();
        if (step.startAction) step.startAction();
        if (step.tableClip) playClip(*lvl.tableItems, step.tableClip);
    }
    if (step.particles) step.particles->play();
    lvl.fillValue = fillToward(lvl.fillValue, step.rate);
    showFill(lvl, lvl.fillValue);
    if (step.layers) {
        for (int i = step.runFirst; i <= step.runLast; ++i) {
            eng::SceneObject& layer = *eng::at(*step.layers, i);
            mixShake(layer);
            setLayerAlpha(lvl, layer, i == step.runLast ? lvl.fillValue : 1.0f - lvl.fillValue);
        }
    }
    if (step.fadeIn) setLayerAlpha(lvl, *step.fadeIn, lvl.fillValue);
    if (step.fadeOut) setLayerAlpha(lvl, *step.fadeOut, 1.0f - lvl.fillValue);
    if (lvl.fillValue < kFillDone) return false;
    rubFinish(lvl, step);
    return true;
}

// Also called without rubRun to end a step at once, so it cannot count on any run having happened
// before it.
void rubFinish(level1& lvl, const RubStep& step) {
    eng::SceneObject& tool = must(step.tool);
    lvl.isToolDone = true;
    if (step.tableClip) need<eng::ClipPlayer>(*lvl.tableItems).stop();
    setBox(must(step.target), false);
    if (step.target2) setBox(*step.target2, false);
    setBox(tool, false);
    setPulse(tool, false);
    dragTool(tool).isStop = true;
    if (step.endPose) step.endPose();
    moveLocal(tool, step.home);
    if (step.endSwap) step.endSwap();
    resetFill(lvl);
    if (step.layers) {
        // Starts at 0, not at runFirst, so entries before the fading ones are cleared too. With
        // runLast at 5, entries 0 to 4 end at 0 and entry 5 at 255. The stop is needed because
        // mixShake loops without an end.
        for (int i = 0; i <= step.runLast; ++i) {
            eng::SceneObject& layer = *eng::at(*step.layers, i);
            layer.engine().tweener().stop(layer);
            setLayerAlpha(lvl, layer, i == step.runLast ? kOpaque : 0.0f);
        }
    }
    if (step.fadeIn) setLayerAlpha(lvl, *step.fadeIn, kOpaque);
    if (step.beneath) setLayerAlpha(lvl, *step.beneath, 0.0f);
    if (step.burst) lvl.explosion->play();
    lvl.completion->play();
    if (step.loopSound) step.loopSound->stop();
    if (step.particles) step.particles->stop();
    lvl.CoinMove();
    startNext(lvl, step.next);
}

// ---- Spot-reveal step -------------------------------------------------------------------

bool revealRun(level1& lvl, eng::SceneObject& spot, const RevealStep& step) {
    const auto& spots = *step.spots;
    // With no spots, the share 1/n below would divide by zero.
    if (spots.empty()) throw eng::ScriptError("a spot step without spots");
    lvl.MaskCounter += 1;
    if (step.hidesHint) hideHint(lvl);
    playIfSilent(step.loopSound);
    need<eng::MaskView>(spot).setEnabled(true);
    // Switching the circle off keeps an uncovered spot from being hit and counted again.
    need<eng::ColliderCircle>(spot).setEnabled(false);
    const int n = static_cast<int>(spots.size());
    lvl.fillValue += 1.0f / static_cast<float>(n);
    if (step.showsSlider) lvl.statusSlider->object().setActive(true);
    lvl.statusSlider->setValue(lvl.fillValue);
    // Ends one spot early: with 5 spots the fourth finishes the step, at a fill of 0.8. With one
    // or two spots the first one does.
    if (lvl.MaskCounter < n - 1) return false;

    setBox(must(step.workingCollider), false);
    retireTool(lvl, must(step.tool), false);  // a reveal leaves the pulse as it is
    hideSpots(spots);
    moveLocal(*step.tool, step.home);
    if (step.result) step.result();
    resetFill(lvl);
    lvl.explosion->play();
    lvl.CoinMove();
    lvl.completion->play();
    if (step.loopSound) step.loopSound->stop();
    if (step.growsColorTurn) lvl.colorTurn += 1;
    startNext(lvl, step.next);
    return true;
}

// ---- Counted placement ------------------------------------------------------------------

void placementDrop(level1& lvl, const std::vector<eng::Ref<eng::SceneObject>>& items, const std::string& routine) {
    lvl.StartRoutine(routine);
    // itemCount is the index of the item being placed. Switching off the other boxes keeps a
    // second item from being picked up while the routine runs.
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (i != lvl.itemCount) setBox(*items[static_cast<std::size_t>(i)], false);
}

void placementCounted(level1& lvl, const std::vector<eng::Ref<eng::SceneObject>>& items) {
    lvl.explosion->play();
    lvl.itemDropSound2->play();
    lvl.itemDropCount += 1;
    // Gives back the boxes that placementDrop took away; the item just placed is left out.
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (i != lvl.itemCount) setBox(*items[static_cast<std::size_t>(i)], true);
}

// Takes back the boxes that placementCounted has just switched on, and zeroes both counters so
// that the next group starts from its first item.
void placementFinished(level1& lvl, const std::vector<eng::Ref<eng::SceneObject>>& items, const std::string& next) {
    for (const auto& item : items) setBox(*item, false);
    lvl.itemCount = 0;
    lvl.itemDropCount = 0;
    lvl.CoinMove();
    startNext(lvl, next);
}

bool placementSettled(level1& lvl, const std::vector<eng::Ref<eng::SceneObject>>& items, int count,
                      const std::string& next) {
    // Counts before comparing: with a count of 3, two calls return false and the third finishes
    // the group.
    placementCounted(lvl, items);
    if (lvl.itemDropCount < count) return false;
    placementFinished(lvl, items, next);
    return true;
}

void settleOnto(eng::SceneObject& item, eng::SceneObject& outline) {
    setBox(outline, false);
    setBox(item, false);
    // With the drag locked, neither the finger nor the slide home pulls against the two tweens
    // below. They are only started here, so the caller has to wait out their 0.6 s before calling
    // settled, or the item vanishes in mid-flight.
    dragTool(item).isStop = true;
    sprite(item).setEnabled(true);
    auto& tw = item.engine().tweener();
    tw.moveTo(item, {.position = outline.position(), .time = 0.6f, .easeType = eng::Ease::easeInCubic});
    tw.rotateTo(item, {.rotation = glm::vec3(0.0f), .time = 0.6f, .easeType = eng::Ease::easeInCubic});
}

void settled(level1& lvl, eng::SceneObject& item, eng::SceneObject& outline,
             const std::vector<eng::Ref<eng::SceneObject>>& items) {
    item.setActive(false);
    outline.setActive(true);
    eng::SpriteView& s = sprite(outline);
    lvl.cl = s.color;
    // Brings the outline to full colour in place of the hidden item; its alpha stays as it was.
    lvl.cl.r = lvl.cl.g = lvl.cl.b = kOpaque;
    s.color = lvl.cl;
    placementCounted(lvl, items);
}

}  // namespace game::kitchen
