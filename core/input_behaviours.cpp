/*
 * Turns pointer input into scene events and shows or hides effects in response. Swipes are judged
 * once, on release, from the two end points alone. The hint hands pair the press and release
 * callbacks with a timed routine that hides them if the press goes on. The flower particles are
 * hidden at creation and play on request, with one set kept across scene loads.
 */
#include "core/input_behaviours.hpp"

#include "core/extension_methods.hpp"
#include "core/motion.hpp"
#include "engine/engine.hpp"
#include "engine/input.hpp"

namespace game {

// ---- SwipeControl ---------------------------------------------------------------------------

void SwipeControl::OnFrame() {
    if (!isDetecting) return;
    const eng::Input& input = engine().input();
    if (input.pointerWentDown()) firstPressPos = input.pointerPosition();
    if (!input.pointerWentUp()) return;
    secondPressPos = input.pointerPosition();
    const glm::vec2 swipe = secondPressPos - firstPressPos;
    const float length = glm::length(swipe);
    // A tap without movement gives a zero vector, which passes none of the four tests below and
    // avoids dividing by zero.
    currentSwipe = length > 0.0f ? swipe / length : glm::vec2(0.0f);
    const float x = currentSwipe.x, y = currentSwipe.y;
    // On a unit vector, a component below 0.5 means within 30 degrees of the other axis, as sin
    // 30° = 0.5. A swipe of (30, 80) becomes about (0.35, 0.94) and counts as up; (50, 50) gives
    // 0.71 twice and raises nothing.
    const bool alongY = -0.5f < x && x < 0.5f;
    const bool alongX = -0.5f < y && y < 0.5f;
    const auto raise = [](bool wanted, const eng::StepEvent& event) {
        if (wanted && event.hasBindings()) event.fire();
    };
    raise(Up && y > 0.0f && alongY, SwipeUp);
    raise(Down && y < 0.0f && alongY, SwipeDown);
    raise(Left && x < 0.0f && alongX, SwipeLeft);
    raise(Right && x > 0.0f && alongX, SwipeRight);
}

// ---- CustomButton ---------------------------------------------------------------------------

void CustomButton::OnFrame() { cosinePulse(object(), Pulsate, startScale, speed, pulseScale, canvasGrp, isEnabled); }

void CustomButton::OnUiClick(const eng::PointerEvent&) {
    if (OnClick.hasBindings()) OnClick.fire();
}

// ---- OnOff ----------------------------------------------------------------------------------

void OnOff::OnPointerPress() {
    ExtensionMethods::Active(Hand, true);
    // Drops the timer of an earlier press, which would hide the hands too soon: after presses at 0
    // s and 3 s they may stay until 8 s, not 5 s.
    StopRoutine("HandWait");
    StartRoutine("HandWait");
}

void OnOff::OnPointerRelease() { ExtensionMethods::Active(Hand, false); }

eng::TimedRoutine OnOff::HandWait() {
    co_await eng::Wait(5.0f);
    ExtensionMethods::Active(Hand, false);
}

// ---- FlowerParticle -------------------------------------------------------------------------

// Counted before anything is marked, as the audio player does: only the set that stays is kept
// across loads.
void FlowerParticle::OnCreated() {
    for (const auto& p : FlowerP) p->object().setActive(false);
    // This object is in the count too, so two or more means another set already exists and this
    // one gives way.
    if (eng::countWithTag("Respawn") >= 2) {
        eng::destroy(object());
        return;
    }
    eng::keepAcrossLoads(object());
}

void FlowerParticle::PlayFlowerParticle() {
    for (const auto& p : FlowerP) {
        // Undoes the hiding done in OnCreated before the emitter is played.
        p->object().setActive(true);
        p->play();
    }
}

void registerInputBehaviourScripts() {
    eng::registerComponent<SwipeControl>();
    eng::registerComponent<CustomButton>();
    eng::registerComponent<OnOff>();
    eng::registerComponent<FlowerParticle>();
    eng::registerComponent<ChefAnimatinManager>();
}

}  // namespace game
