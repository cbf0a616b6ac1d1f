/*
 * Moves, scales, turns and fades objects in two ways. Some behaviours describe a tween and leave
 * the work to the engine's tweener, pausing, resuming or repeating the request as they are
 * switched on and off. The others compute a position, rotation or scale themselves on each frame
 * or physics step, or in a routine. The self-driven motions with a rest value work from that
 * stored value rather than from the last result, so their error does not build up.
 */
#include "core/motion.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "core/dialogue.hpp"
#include "core/extension_methods.hpp"
#include "core/face.hpp"
#include "core/input_behaviours.hpp"
#include "engine/engine.hpp"

namespace game {

// ---- Tween-loop helpers -------------------------------------------------------------------

eng::TweenSpec TweenLoopSettings::spec(eng::TweenKind kind) const {
    eng::TweenSpec s;
    s.easeType = easeType;
    s.loopType = loopType;
    s.time = time;
    switch (kind) {
        case eng::TweenKind::RotateTo: s.rotation = FinalScale; break;
        case eng::TweenKind::MoveTo:  // MoveHelperGen: always a linear local move
            s.position = FinalScale;
            s.isLocal = true;
            s.easeType = eng::Ease::linear;
            break;
        // Serves both ScaleTo and ScaleFrom, which read the same field.
        default: s.scale = FinalScale; break;
    }
    return s;
}

void TweenLoopSettings::OnDisabled() { engine().tweener().pause(object()); }

void TweenLoopSettings::resumeThenStart(eng::TweenKind kind) {
    // Has to come first: when the paused tween equals the new request, the request is dropped and
    // the resumed tween is the one that carries on.
    engine().tweener().resume(object());
    engine().tweener().start(object(), kind, spec(kind));
}

void ScaleHelper::OnStart() {
    engine().tweener().start(object(), eng::TweenKind::ScaleFrom, spec(eng::TweenKind::ScaleFrom));
}
void ScaleHelper::OnEnabled() { engine().tweener().resume(object()); }

void ScaleHelper2::OnEnabled() { resumeThenStart(eng::TweenKind::ScaleTo); }
void RotateHelper::OnEnabled() { resumeThenStart(eng::TweenKind::RotateTo); }
void MoveHelperGen::OnEnabled() { resumeThenStart(eng::TweenKind::MoveTo); }

// ---- Breathing, fade, bump ----------------------------------------------------------------

void Breathing::breathe() {
    eng::TweenSpec s;
    // The target is relative to the scale at the moment of the request: from 1.0 with an amount of
    // 0.05 it swells to 1.05 and back, 0.5 s each way.
    s.scale = object().localScale() + glm::vec3(amount);
    s.easeType = eng::Ease::linear;
    s.loopType = eng::LoopType::pingPong;
    s.time = 0.5f;
    engine().tweener().scaleTo(object(), s);
}
void Breathing::OnStart() { breathe(); }
void Breathing::OnEnabled() { breathe(); }

// Puts the own alpha back before asking for the fade, then restores the alpha just read if the
// tweener refuses the request. With an own alpha of 1 and a fade cut off at 0.4, the next one
// still ends at 1.
void FadeHelper::fadeIn() {
    eng::Tweener& tw = engine().tweener();
    eng::SceneObject& o = object();
    // Empty when the object has no alpha to read; the fade is then still requested, with nothing
    // saved or put back.
    const std::optional<float> alpha = tw.alpha(o);
    if (alpha) {
        // The own alpha is taken once, and never while a fade holds the object faded.
        if (!ownAlpha) {
            // The alpha read now would be a value from the middle of the fade, so the own alpha
            // stays unknown and the running fade is left to finish.
            if (tw.count(o, eng::TweenKind::FadeFrom) > 0) return;
            ownAlpha = *alpha;
        }
        // A fade-from travels back to the alpha the object has at the request: give it the
        // own one, so that a fade cut short (stopped, or replaced) cannot lower it for good.
        tw.setAlpha(o, *ownAlpha);
    }
    eng::TweenSpec s;
    s.alpha = FinalAlpha;
    s.time = time;
    // An equal fade already under way goes on from where it stands.
    if (!tw.fadeFrom(o, s) && alpha) tw.setAlpha(o, *alpha);
}
void FadeHelper::OnStart() { fadeIn(); }
void FadeHelper::OnEnabled() { fadeIn(); }

void ShakePosition::OnEnabled() {
    isRunning = true;
    engine().tweener().resume(object());
    StartRoutine("Waitt");
}

void ShakePosition::OnDisabled() {
    isRunning = false;
    engine().tweener().pause(object());
    // The repeat must end here too, or the routine would add a new punch to an object whose tweens
    // are paused.
    StopRoutine("Waitt");
}

eng::TimedRoutine ShakePosition::Waitt() {
    if (!isRunning) co_return;
    eng::TweenSpec s;
    s.amount = glm::vec3(0.0f, 0.5f, 0.0f);
    s.time = 1.0f;
    engine().tweener().punchPosition(object(), s);
    // Counted from the start of the punch, which lasts 1 s, so about a second of rest follows each
    // bump.
    co_await eng::Wait(2.0f);
    StartRoutine("Waitt");
}

// ---- Arrow --------------------------------------------------------------------------------

void ArrowAnimate::OnEnabled() {
    if (isColorChange) {
        ExtensionMethods::SetColor(*Arrow, ArrowColor);
        ExtensionMethods::SetSprite(*Arrow, eng::at(arrowSprs, 1), 100.0f, true);
    }
    // With isOnUpdate clear the move is requested once per switching on; otherwise OnFrame
    // requests it on every frame.
    if (isAnimate && !isOnUpdate) animate();
}

void ArrowAnimate::OnFrame() {
    if (isAnimate && isOnUpdate) animate();
}

void ArrowAnimate::animate() {
    if (!Arrow) return;
    ExtensionMethods::moveToLoop(*Arrow, *Arrow, *moveToObj, AnimSpeed);
}

// ---- Self-driven motions ------------------------------------------------------------------

bool cosinePulse(eng::SceneObject& o, bool on, const glm::vec3& startScale, float speed, float pulseScale,
                 eng::Ref<eng::UiGroup>& group, bool& isEnabled) {
    group = o.get<eng::UiGroup>();
    isEnabled = !group || group->interactable;
    if (!on || !isEnabled) return false;
    // Kept in double through the cosine: the clock keeps growing, and a float would lose the fine
    // steps and make the pulse jerky.
    const double t = o.engine().realTimePrecise();
    // Swings by pulseScale to either side of startScale: 1 and 0.1 give 0.9 to 1.1. At speed 4 a
    // full pulse takes 2π / 4, about 1.57 s.
    const float swing = static_cast<float>(std::cos(t * static_cast<double>(speed))) * pulseScale;
    o.setLocalScale(startScale + glm::vec3(swing));
    return true;
}

void Pulsate::OnFrame() {
    if (cosinePulse(object(), Pulsating, startScale, speed, pulseScale, canvasGrp, isEnabled)) eng::log("p");
}

void Pulsate::StopPulsate() {
    Pulsating = false;
    // The pulse may stop at any point of its swing, so the scale is put back by hand.
    object().setLocalScale(startScale);
}

void Rotate::OnPhysicsStep() {
    // Speed is in degrees per physics step, so a speed of 1 needs 360 steps for a full turn.
    // Multiplying on the right turns the object about its own z axis.
    const glm::quat turn = glm::angleAxis(glm::radians(speed), glm::vec3(0.0f, 0.0f, 1.0f));
    object().setLocalRotation(object().localRotation() * turn);
}

void Floating::OnStart() {
    const glm::vec3 p = object().position();
    posX = p.x;
    posY = p.y;
}

void Floating::OnFrame() {
    if (!isFloating) return;
    const float offset =
        floatDistance * static_cast<float>(std::sin(static_cast<double>(floatSpeed) * engine().timePrecise()));
    // Read afresh so that only the bobbing axis is overwritten and other scripts can still move
    // the object along the rest.
    glm::vec3 p = object().position();
    // Vertical wins when both flags are set.
    if (Vertical) p.y = posY + offset;
    else if (Horizontal) p.x = posX + offset;
    else return;
    object().setPosition(p);
}

// ---- Heartbeat ----------------------------------------------------------------------------

namespace {
// Clamped cubic ease between two values; exact at both ends.
float smoothStep(float from, float to, float t) {
    // Beat lets its progress run past 1 on the last frame; the clamp makes that frame land exactly
    // on the end value.
    t = std::clamp(t, 0.0f, 1.0f);
    // The curve 3t² - 2t³ is flat at both ends: t = 0.25 gives about 0.156, t = 0.5 gives 0.5.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
}  // namespace

void HeartBeatAnimationEffect::OnStart() {
    const glm::vec3 s = object().localScale();
    startScaleX = s.x;
    startScaleY = s.y;
    endScaleX = startScaleX * intensity;
    endScaleY = startScaleY * intensity;
    // Arms the first beat, which OnFrame starts.
    animationFlag = true;
}

void HeartBeatAnimationEffect::OnFrame() {
    if (!animationFlag) return;
    // Cleared before the start so that only one beat runs at a time; Beat sets it again when it
    // has finished.
    animationFlag = false;
    StartRoutine(&HeartBeatAnimationEffect::Beat);
}

eng::TimedRoutine HeartBeatAnimationEffect::Beat() {
    co_await eng::Wait(delay);
    for (float t = 0.0f; t <= 1.0f;) {
        // Progress grows by 5.5 per second at animSpeed 1, so the swell takes about 0.18 s; the
        // way back, at 2 per second, takes about 0.5 s.
        t += eng::clock::delta() * 5.5f * animSpeed;
        const float z = object().localScale().z;
        object().setLocalScale({smoothStep(startScaleX, endScaleX, t), smoothStep(startScaleY, endScaleY, t), z});
        co_await eng::NextFrame();
    }
    // Comparing floats works here because the last swell frame wrote endScaleX exactly.
    if (object().localScale().x >= endScaleX) {
        for (float r = 0.0f; r <= 1.0f;) {
            r += eng::clock::delta() * 2.0f * animSpeed;
            const float z = object().localScale().z;
            object().setLocalScale({smoothStep(endScaleX, startScaleX, r), smoothStep(endScaleY, startScaleY, r), z});
            co_await eng::NextFrame();
        }
    }
    // A scale that another script moved off the beat's end points stops the heartbeat.
    if (object().localScale().x <= startScaleX) {
        // The pause adds to `delay`, which the next beat waits out at its start.
        co_await eng::Wait(0.1f);
        animationFlag = true;
    }
}

// ---- Registration -------------------------------------------------------------------------

void registerMotionScripts() {
    eng::registerComponent<ScaleHelper>();
    eng::registerComponent<ScaleHelper2>();
    eng::registerComponent<RotateHelper>();
    eng::registerComponent<MoveHelperGen>();
    eng::registerComponent<Breathing>();
    eng::registerComponent<FadeHelper>();
    eng::registerComponent<ShakePosition>();
    eng::registerComponent<ArrowAnimate>();
    eng::registerComponent<Pulsate>();
    eng::registerComponent<Rotate>();
    eng::registerComponent<Floating>();
    eng::registerComponent<HeartBeatAnimationEffect>();
}

void registerBehaviourScripts() {
    registerFaceScripts();
    registerDialogueScripts();
    registerMotionScripts();
    registerInputBehaviourScripts();
}

bool stepTowards(eng::SceneObject& o, glm::vec3 home, float speed) {
    const glm::vec3 at = o.position();
    const glm::vec3 toHome = home - at;
    const float dist = glm::length(toHome);
    const float step = speed * eng::clock::delta();
    // Also catches an object already at home, whose distance of zero must not reach the division
    // below.
    if (dist <= step) {
        o.setPosition(home);
        return true;
    }
    // Scales the whole way down to one step: 10 units away at speed 5 and a 0.1 s frame, the step
    // is 0.5 and the object covers a twentieth of the distance.
    o.setPosition(at + toHome * (step / dist));
    return false;
}

}  // namespace game
