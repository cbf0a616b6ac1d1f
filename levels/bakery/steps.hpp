#pragma once
// The words every bakery step is written in: offer, lock, send, scale and finish a phase.
// Internal to the bakery library; each step group's source uses them so that a step reads as
// its description does.
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/motion.hpp"
#include "core/sound_manager23.hpp"
#include "engine/engine.hpp"
#include "engine/error.hpp"
#include "engine/media.hpp"
#include "engine/object.hpp"
#include "engine/physics.hpp"
#include "engine/prefs.hpp"
#include "engine/tween.hpp"
#include "engine/ui.hpp"
#include "levels/cake_making/making_drag.hpp"

namespace game::bakery {

using eng::SceneObject;

// A reference the step needs; a scene without it is a fault of the scene data.
inline SceneObject& need(const eng::Ref<SceneObject>& ref, const char* what) {
    if (!ref) throw eng::ScriptError(std::string("LevelManagerr: no ") + what);
    return *ref;
}

inline void show(const eng::Ref<SceneObject>& o, bool on, const char* what) { need(o, what).setActive(on); }

// An argument of a drop or bar step that the relay must deliver.
inline SceneObject& given(SceneObject* o, const char* what) {
    if (!o) throw eng::ScriptError(std::string("LevelManagerr: no ") + what);
    return *o;
}

inline bool sceneIs(const char* name) { return eng::activeSceneName() == name; }

inline eng::Tweener& tweens() { return eng::Engine::current().tweener(); }

inline void setColliders(SceneObject& o, bool on) {
    if (auto* c = o.get<eng::ColliderBox>()) c->setEnabled(on);
    if (auto* c = o.get<eng::ColliderCircle>()) c->setEnabled(on);
    if (auto* c = o.get<eng::ColliderPolygon>()) c->setEnabled(on);
}

inline void setPulse(SceneObject& o, bool on) {
    if (auto* pulse = o.get<ScaleHelper>()) pulse->setEnabled(on);
}

// Offer: idle pulse and collider on; `freeDrag` also lets the player pick it up again.
inline void offerItem(SceneObject& o, bool freeDrag = false) {
    setPulse(o, true);
    setColliders(o, true);
    if (freeDrag)
        if (auto* drag = o.get<MakingDrag>()) drag->isStop = false;
}

// Lock: collider and pulse off, no more dragging. `onTarget`: it stays where it was dropped,
// upright, with its tweens stopped.
inline void lockItem(SceneObject& o, bool onTarget = false) {
    setColliders(o, false);
    setPulse(o, false);
    auto* drag = o.get<MakingDrag>();
    if (drag) drag->isStop = true;
    if (onTarget) {
        if (drag) drag->isDone = false;
        o.setLocalEulerAngles({0.0f, 0.0f, 0.0f});
        tweens().stop(o);
    }
}

// Free: the idle pulse on and dragging allowed again; the collider stays as it is.
inline void freeItem(SceneObject& o) {
    setPulse(o, true);
    if (auto* drag = o.get<MakingDrag>()) drag->isStop = false;
}

// The bar after a step: at 0 and hidden.
inline void emptyBar(eng::Slider& bar) {
    bar.setValue(0.0f);
    bar.object().setActive(false);
}

// Particles that a step calls again and again start only once.
inline void keepPlaying(eng::ParticleEmitter* p) {
    if (p && !p->isPlaying()) p->play();
}

// A pass flag of the stored progress (0 when never stored).
inline int flag(const char* key) { return eng::prefs().GetInt(key, 0); }

// Send: a linear local move to (x, y, 0).
inline void send(SceneObject& o, glm::vec2 to, float time = 0.5f) {
    tweens().moveTo(o, {.position = glm::vec3(to.x, to.y, 0.0f), .time = time, .easeType = eng::Ease::linear,
                        .isLocal = true});
}

// A linear move to the world point (x, y, 0).
inline void sendWorld(SceneObject& o, glm::vec2 to, float time) {
    tweens().moveTo(o, {.position = glm::vec3(to.x, to.y, 0.0f), .time = time, .easeType = eng::Ease::linear});
}

// Scale with the tweener's default ease.
inline void scaleTo(SceneObject& o, glm::vec3 to, float time) {
    tweens().scaleTo(o, {.scale = to, .time = time});
}

// A burst or a sound the scene lacks is skipped: they only decorate a step, and the step's
// state changes must still all happen.
inline void playSound(eng::Ref<eng::SoundSource> SoundManager23::*which) {
    if (auto* bank = SoundManager23::Instance.get())
        if (auto* s = (bank->*which).get()) s->play();
}

inline void play(const eng::Ref<eng::ParticleEmitter>& p) {
    if (p) p->play();
}

// The sound bank's source, or null where the scene has no bank or no such source.
inline eng::SoundSource* sound(eng::Ref<eng::SoundSource> SoundManager23::*which) {
    auto* bank = SoundManager23::Instance.get();
    return bank ? (bank->*which).get() : nullptr;
}

// A loop sound of a bar step: started unless it already sounds.
inline void keepSounding(eng::Ref<eng::SoundSource> SoundManager23::*which) {
    if (auto* s = sound(which); s && !s->isPlaying()) s->play();
}

// The particles of a pour or a whisk, started unless they already run.
inline void keepPouring(SceneObject& o) { keepPlaying(o.get<eng::ParticleEmitter>()); }

inline void stopSound(eng::Ref<eng::SoundSource> SoundManager23::*which) {
    if (auto* s = sound(which)) s->stop();
}

// Finish a phase: the full-screen burst and the completion sound.
inline void finishPhase(const eng::Ref<eng::ParticleEmitter>& effect) {
    play(effect);
    playSound(&SoundManager23::CompletionSound);
}

// The small burst that ends a bar step.
inline void burst(const eng::Ref<eng::ParticleEmitter>& explosion) {
    play(explosion);
    playSound(&SoundManager23::CompletionSound);
}

// Hold: collider off and no more dragging; the idle pulse is left as it is.
inline void holdItem(SceneObject& o) {
    setColliders(o, false);
    if (auto* drag = o.get<MakingDrag>()) drag->isStop = true;
}

// A dropped item stays where it is instead of sliding home.
inline void stayPut(SceneObject& o) {
    if (auto* drag = o.get<MakingDrag>()) drag->isDone = false;
}

inline eng::SpriteView& spriteOf(SceneObject& o) {
    auto* sprite = o.get<eng::SpriteView>();
    if (!sprite) throw eng::ScriptError("LevelManagerr: \"" + o.name + "\" has no sprite");
    return *sprite;
}

// A sprite's alpha, its red, green and blue kept.
inline void setAlpha(SceneObject& o, float alpha) { spriteOf(o).color.a = alpha; }

inline void setSprite(SceneObject& o, bool on) {
    if (auto* sprite = o.get<eng::SpriteView>()) sprite->setEnabled(on);
}

inline constexpr eng::Color kOpaqueWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Shows the bar and adds `rate` (one call of a bar step, or one frame of a station); the new value.
inline float fillBar(eng::Slider& bar, float rate) {
    bar.object().setActive(true);
    bar.setValue(bar.value() + rate);
    return bar.value();
}

// One call of a pouring tool's bar step, while it pours over its target.
struct Pour {
    eng::Ref<eng::SoundSource> SoundManager23::*sound;  // the loop sound, left playing at the end
    SceneObject& tool;
    SceneObject& pourChild;          // shown while pouring
    SceneObject& particles;          // its particles play while pouring
    float rate;
    SceneObject* layer;  // its alpha follows the bar; none for a step without a layer
};

// Runs the call; true when it filled the bar. The tool is then locked upright with its pour
// hidden, the layer opaque white, the bar emptied and the burst played: the caller parks the
// tool and offers what follows, in its own order.
inline bool pourBar(const Pour& p, eng::Slider& bar, const eng::Ref<eng::ParticleEmitter>& explosion) {
    keepSounding(p.sound);
    p.tool.setLocalEulerAngles({0.0f, 0.0f, -45.0f});
    p.pourChild.setActive(true);
    keepPouring(p.particles);
    const float value = fillBar(bar, p.rate);
    if (p.layer) setAlpha(*p.layer, value);
    if (value < 0.9f) return false;
    p.pourChild.setActive(false);
    lockItem(p.tool);
    p.tool.setLocalEulerAngles({0.0f, 0.0f, 0.0f});
    if (p.layer) spriteOf(*p.layer).color = kOpaqueWhite;
    emptyBar(bar);
    burst(explosion);
    return true;
}

// Counted spot step: the touched spot goes; true on exactly the `count`-th, which sets the
// shared counter back to 0 for the next counted step.
inline bool countSpot(SceneObject& spot, int& counter, int count) {
    spot.setActive(false);
    if (++counter < count) return false;
    counter = 0;
    return true;
}

}  // namespace game::bakery
