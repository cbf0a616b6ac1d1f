#pragma once
// Small input and effect behaviours that the scenes place and wire by themselves: swipe
// directions, a pulsing UI button, hint hands shown while pressed, a persistent set of
// flower particles, and the chef's placeholder.
#include <glm/glm.hpp>
#include <vector>

#include "engine/media.hpp"
#include "engine/script.hpp"
#include "engine/ui.hpp"

namespace game {

// Turns a press and release of the pointer into one of four direction events. A swipe
// counts only within 30 degrees of an axis; its length does not matter.
class SwipeControl : public eng::SceneScript {
    ENGINE_COMPONENT(SwipeControl)
public:
    bool Left = false, Right = false, Up = false, Down = false;
    bool isDetecting = true;
    eng::StepEvent SwipeLeft, SwipeRight, SwipeUp, SwipeDown;

    void OnFrame() override;

    static void describe(eng::Describe<SwipeControl>& d) {
        d.field("Left", &SwipeControl::Left)
            .field("Right", &SwipeControl::Right)
            .field("Up", &SwipeControl::Up)
            .field("Down", &SwipeControl::Down)
            .field("isDetecting", &SwipeControl::isDetecting)
            .field("SwipeLeft", &SwipeControl::SwipeLeft)
            .field("SwipeRight", &SwipeControl::SwipeRight)
            .field("SwipeUp", &SwipeControl::SwipeUp)
            .field("SwipeDown", &SwipeControl::SwipeDown);
    }

private:
    glm::vec2 firstPressPos{0.0f};
    glm::vec2 secondPressPos{0.0f};
    glm::vec2 currentSwipe{0.0f};
};

// A UI element that pulses like Pulsate and raises OnClick when tapped; the pulse's
// condition does not gate the tap.
class CustomButton : public eng::SceneScript, public eng::UiClickHandler {
    ENGINE_COMPONENT(CustomButton)
public:
    bool Pulsate = true;
    float speed = 4.0f;
    glm::vec3 startScale{1.0f};
    eng::StepEvent OnClick;

    void OnFrame() override;
    void OnUiClick(const eng::PointerEvent&) override;

    static void describe(eng::Describe<CustomButton>& d) {
        d.field("Pulsate", &CustomButton::Pulsate)
            .field("speed", &CustomButton::speed)
            .field("startScale", &CustomButton::startScale)
            .field("OnClick", &CustomButton::OnClick);
    }

private:
    float pulseScale = 0.1f;
    bool isEnabled = false;
    eng::Ref<eng::UiGroup> canvasGrp;
};

// Shows the hint hands while its object is pressed, for at most 5 s after the last press.
class OnOff : public eng::SceneScript {
    ENGINE_COMPONENT(OnOff)
public:
    std::vector<eng::Ref<eng::SceneObject>> Hand;  // empty slots allowed

    void OnPointerPress() override;
    void OnPointerRelease() override;
    eng::TimedRoutine HandWait();

    static void describe(eng::Describe<OnOff>& d) {
        d.field("Hand", &OnOff::Hand).routine("HandWait", &OnOff::HandWait);
    }
};

// Flower particles that live across scene loads; a later scene's copy removes itself.
// Its object must carry the tag "Respawn".
class FlowerParticle : public eng::SceneScript {
    ENGINE_COMPONENT(FlowerParticle)
public:
    std::vector<eng::Ref<eng::ParticleEmitter>> FlowerP;

    void OnCreated() override;
    void PlayFlowerParticle();

    static void describe(eng::Describe<FlowerParticle>& d) {
        d.field("FlowerP", &FlowerParticle::FlowerP).method("PlayFlowerParticle", &FlowerParticle::PlayFlowerParticle);
    }
};

// Placed in the scenes; does nothing.
class ChefAnimatinManager : public eng::SceneScript {
    ENGINE_COMPONENT(ChefAnimatinManager)
};

void registerInputBehaviourScripts();

}  // namespace game
