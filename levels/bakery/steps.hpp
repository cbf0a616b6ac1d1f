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

// The bar emptied and hidden.
inline void emptyBar(eng::Slider& bar) {
    bar.setValue(0.0f);
    bar.object().setActive(false);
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

// A loop sound of a step, started unless it already plays.
inline void loopSound(eng::Ref<eng::SoundSource> SoundManager23::*which) {
    if (auto* bank = SoundManager23::Instance.get())
        if (auto* s = (bank->*which).get(); s && !s->isPlaying()) s->play();
}

inline void stopSound(eng::Ref<eng::SoundSource> SoundManager23::*which) {
    if (auto* bank = SoundManager23::Instance.get())
        if (auto* s = (bank->*which).get()) s->stop();
}

// The end of a step (`explosion`) or of a phase (`fullScreenEffect`): the burst and the
// completion sound.
inline void burst(const eng::Ref<eng::ParticleEmitter>& p) {
    play(p);
    playSound(&SoundManager23::CompletionSound);
}

// The particles of a pour or a whisk, started unless they already run.
inline void keepPouring(SceneObject& o) {
    if (auto* p = o.get<eng::ParticleEmitter>(); p && !p->isPlaying()) p->play();
}

// The sprite's opacity, its colour kept.
inline void setSpriteAlpha(SceneObject& o, float alpha) {
    if (auto* sprite = o.get<eng::SpriteView>()) sprite->color.a = alpha;
}

}  // namespace game::bakery
