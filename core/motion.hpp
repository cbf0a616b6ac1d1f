#pragma once
// Drop-in idle motions. The level scripts switch most of them on to offer an item and off
// when the player picks it up; the others run by themselves where the scenes place them.
//
// ScaleHelper, ScaleHelper2, RotateHelper, MoveHelperGen and ShakePosition pause every
// tween of their object when switched off (also tweens other scripts started) and resume
// them when switched on. A repeated request equal to a tween that already runs is dropped
// by the tweener, so switching one of them on again continues its loop instead of
// restarting it.
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets.hpp"
#include "engine/script.hpp"
#include "engine/tween.hpp"
#include "engine/ui.hpp"

namespace game {

// The fields the tween-loop helpers share. `FinalScale` is the target of whatever the
// helper tweens: a scale, Euler angles or a local position.
class TweenLoopSettings : public eng::SceneScript {
public:
    glm::vec3 FinalScale{0.0f};
    eng::Ease easeType = eng::Ease::linear;
    eng::LoopType loopType = eng::LoopType::none;
    float time = 1.0f;

    // Every helper pauses every tween of its object when switched off.
    void OnDisabled() override;

protected:
    template <class T>
    static void describeSettings(eng::Describe<T>& d) {
        d.template field<glm::vec3>("FinalScale", &T::FinalScale)
            .template field<eng::Ease>("easeType", &T::easeType)
            .template field<eng::LoopType>("loopType", &T::loopType)
            .template field<float>("time", &T::time);
    }
    // The helper's tween of `kind` towards `FinalScale` with these settings.
    eng::TweenSpec spec(eng::TweenKind kind) const;
    // Resumes every tween of the object, then asks for the helper's own tween.
    void resumeThenStart(eng::TweenKind kind);
};

// The idle pulse: a scale-from when the scene starts; the switch only pauses and resumes.
class ScaleHelper : public TweenLoopSettings {
    ENGINE_COMPONENT(ScaleHelper)
public:
    void OnStart() override;
    void OnEnabled() override;
    static void describe(eng::Describe<ScaleHelper>& d) { describeSettings(d); }
};

// A scale tween to `FinalScale`, asked for at each switching on.
class ScaleHelper2 : public TweenLoopSettings {
    ENGINE_COMPONENT(ScaleHelper2)
public:
    void OnEnabled() override;
    static void describe(eng::Describe<ScaleHelper2>& d) { describeSettings(d); }
};

// A world rotation tween to the Euler angles `FinalScale`, asked for at each switching on.
class RotateHelper : public TweenLoopSettings {
    ENGINE_COMPONENT(RotateHelper)
public:
    void OnEnabled() override;
    static void describe(eng::Describe<RotateHelper>& d) { describeSettings(d); }
};

// A linear local move to `FinalScale`, asked for at each switching on; `easeType` is kept
// for the scenes but the move is always linear.
class MoveHelperGen : public TweenLoopSettings {
    ENGINE_COMPONENT(MoveHelperGen)
public:
    void OnEnabled() override;
    static void describe(eng::Describe<MoveHelperGen>& d) { describeSettings(d); }
};

// A slow ping-pong swell. Switching it off does not stop it.
class Breathing : public eng::SceneScript {
    ENGINE_COMPONENT(Breathing)
public:
    float amount = 0.05f;

    void OnStart() override;
    void OnEnabled() override;
    static void describe(eng::Describe<Breathing>& d) { d.field("amount", &Breathing::amount); }

private:
    void breathe();
};

// A fade-in from `FinalAlpha` back to the object's own alpha (its sprite's, else its UI
// image's), at start and at each switching on. The own alpha is taken once, at the first
// fade, so that fading again after a fade was cut short still ends fully back.
class FadeHelper : public eng::SceneScript {
    ENGINE_COMPONENT(FadeHelper)
public:
    float FinalAlpha = 0.0f;
    float time = 1.0f;

    void OnStart() override;
    void OnEnabled() override;
    static void describe(eng::Describe<FadeHelper>& d) {
        d.field("FinalAlpha", &FadeHelper::FinalAlpha).field("time", &FadeHelper::time);
    }

private:
    void fadeIn();

    std::optional<float> ownAlpha;
};

// A bump upwards every 2 s while switched on.
class ShakePosition : public eng::SceneScript {
    ENGINE_COMPONENT(ShakePosition)
public:
    void OnEnabled() override;
    void OnDisabled() override;
    eng::TimedRoutine Waitt();
    static void describe(eng::Describe<ShakePosition>& d) { d.routine("Waitt", &ShakePosition::Waitt); }

private:
    bool isRunning = false;
};

// A pointing arrow that travels back and forth between its place and `moveToObj`.
class ArrowAnimate : public eng::SceneScript {
    ENGINE_COMPONENT(ArrowAnimate)
public:
    eng::Ref<eng::SceneObject> moveToObj;
    eng::Ref<eng::SceneObject> Arrow;
    bool isAnimate = false;
    bool isColorChange = false;
    bool isOnUpdate = false;
    float AnimSpeed = 0.3f;
    std::vector<const eng::Sprite*> arrowSprs;
    eng::Color ArrowColor;

    void OnEnabled() override;
    void OnFrame() override;
    static void describe(eng::Describe<ArrowAnimate>& d) {
        d.field("moveToObj", &ArrowAnimate::moveToObj)
            .field("Arrow", &ArrowAnimate::Arrow)
            .field("isAnimate", &ArrowAnimate::isAnimate)
            .field("isColorChange", &ArrowAnimate::isColorChange)
            .field("isOnUpdate", &ArrowAnimate::isOnUpdate)
            .field("AnimSpeed", &ArrowAnimate::AnimSpeed)
            .field("arrowSprs", &ArrowAnimate::arrowSprs)
            .field("ArrowColor", &ArrowAnimate::ArrowColor);
    }

private:
    void animate();
};

// The cosine pulse of buttons, in real time so that pauses and the time scale leave it be.
// `group` is looked up again on every call. Returns true when it pulsed (the object has
// no UI group, or its group is interactable, and `on` is set).
bool cosinePulse(eng::SceneObject& o, bool on, const glm::vec3& startScale, float speed, float pulseScale,
                 eng::Ref<eng::UiGroup>& group, bool& isEnabled);

class Pulsate : public eng::SceneScript {
    ENGINE_COMPONENT(Pulsate)
public:
    bool Pulsating = true;
    float speed = 4.0f;
    glm::vec3 startScale{1.0f};

    void OnFrame() override;
    void StopPulsate();
    static void describe(eng::Describe<Pulsate>& d) {
        d.field("Pulsating", &Pulsate::Pulsating)
            .field("speed", &Pulsate::speed)
            .field("startScale", &Pulsate::startScale)
            .method("StopPulsate", &Pulsate::StopPulsate);
    }

private:
    float pulseScale = 0.1f;
    bool isEnabled = false;
    eng::Ref<eng::UiGroup> canvasGrp;
};

// A constant spin about z, a fixed angle per physics step.
class Rotate : public eng::SceneScript {
    ENGINE_COMPONENT(Rotate)
public:
    float speed = 1.0f;

    void OnPhysicsStep() override;
    static void describe(eng::Describe<Rotate>& d) { d.field("speed", &Rotate::speed); }
};

// A sine bob about the world position the object had when it started.
class Floating : public eng::SceneScript {
    ENGINE_COMPONENT(Floating)
public:
    float floatSpeed = 2.0f;
    float floatDistance = 0.5f;
    bool isFloating = true;
    bool Vertical = true;
    bool Horizontal = false;

    void OnStart() override;
    void OnFrame() override;
    static void describe(eng::Describe<Floating>& d) {
        d.field("floatSpeed", &Floating::floatSpeed)
            .field("floatDistance", &Floating::floatDistance)
            .field("isFloating", &Floating::isFloating)
            .field("Vertical", &Floating::Vertical)
            .field("Horizontal", &Floating::Horizontal);
    }

private:
    float posX = 0.0f;
    float posY = 0.0f;
};

// A heartbeat of the x and y scale. A beat that has begun runs to its end even when the
// component is switched off meanwhile; only the next beat waits for the switch.
class HeartBeatAnimationEffect : public eng::SceneScript {
    ENGINE_COMPONENT(HeartBeatAnimationEffect)
public:
    float intensity = 1.1f;
    float animSpeed = 1.0f;
    float delay = 0.0f;

    void OnStart() override;
    void OnFrame() override;
    eng::TimedRoutine Beat();
    static void describe(eng::Describe<HeartBeatAnimationEffect>& d) {
        d.field("intensity", &HeartBeatAnimationEffect::intensity)
            .field("animSpeed", &HeartBeatAnimationEffect::animSpeed)
            .field("delay", &HeartBeatAnimationEffect::delay)
            .routine("Beat", &HeartBeatAnimationEffect::Beat);
    }

private:
    bool animationFlag = false;
    float startScaleX = 1.0f, startScaleY = 1.0f;
    float endScaleX = 1.0f, endScaleY = 1.0f;
};

// Registers the face, dialogue, motion and input behaviours by name for scene files.
void registerBehaviourScripts();
void registerMotionScripts();

// Moves the object towards `home` by at most `speed` × the frame time; true when it has landed
// (a step never overshoots: within one step it lands on `home` exactly). The drag items of the
// levels slide home with it.
bool stepTowards(eng::SceneObject& o, glm::vec3 home, float speed);

}  // namespace game
