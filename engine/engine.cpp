#include "engine/engine.hpp"

#include <algorithm>
#include <iostream>

#include "engine/input.hpp"
#include "engine/media.hpp"
#include "engine/physics.hpp"
#include "engine/prefs.hpp"
#include "engine/scheduler.hpp"
#include "engine/script.hpp"
#include "engine/services.hpp"
#include "engine/tween.hpp"
#include "engine/ui.hpp"

namespace eng {

Engine* Engine::current_ = nullptr;

namespace {
constexpr std::size_t kLogCapacity = 100000;
constexpr int kMaxPhysicsStepsPerFrame = 8;
constexpr double kClockSlack = 1e-9;

template <class Drawn>
Tweener::AlphaAccess alphaOf() {
    return {[](const SceneObject& o, float& alpha) {
                const Drawn* d = o.get<Drawn>();
                if (d) alpha = d->color.a;
                return d != nullptr;
            },
            [](SceneObject& o, float alpha) {
                if (Drawn* d = o.get<Drawn>()) d->color.a = alpha;
            }};
}

// The bulk passes of an unload read thousands of objects that are no longer in the caches;
// asking for the objects a few places ahead lets the memory work while this one is handled.
constexpr std::size_t kPrefetchAhead = 8;
void prefetchObject(const SceneObject* o) {
#if defined(__GNUC__)
    const char* p = reinterpret_cast<const char*>(o);
    for (std::size_t at = 0; at < sizeof(SceneObject); at += 64) __builtin_prefetch(p + at);
#else
    (void)o;
#endif
}

template <class F>
void forSubtree(SceneObject& o, F&& f) {
    f(o);
    for (std::size_t i = 0; i < o.children().size(); ++i) forSubtree(*o.children()[i], f);
}
}  // namespace

Engine::Engine(EngineConfig config) : frameDelta_(config.frameDelta), rng_(config.seed) {
    current_ = this;
    takeFrameDelta();
    if (config.prefsPath.empty())
        prefs_ = std::make_unique<PrefsStore>();
    else
        prefs_ = std::make_unique<PrefsStore>(config.prefsPath, [this](const std::string& l) { log(l); });
    scheduler_ = std::make_unique<Scheduler>(*this);
    tweener_ = std::make_unique<Tweener>(*this);
    physics_ = std::make_unique<Physics>(*this);
    input_ = std::make_unique<Input>(*this);
    ui_ = std::make_unique<UiSystem>(*this);
    media_ = std::make_unique<MediaSystem>(*this);
    services_ = std::make_unique<Services>(*this);
    // Fade-from reaches the alpha of whatever draws the object: a sprite, else a UI image.
    tweener_->addAlphaAccess(alphaOf<SpriteView>());
    tweener_->addAlphaAccess(alphaOf<UiImage>());
}

Engine::~Engine() {
    current_ = this;
    for (auto& o : objects_)
        if (!o->parent_ && !o->removed_) markDestroying(*o);
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (!objects_[i]->parent_ && !objects_[i]->removed_) destroyNow(*objects_[i]);
    if (prefs_) prefs_->Flush();
    // Subsystems go before the objects they may point at.
    services_.reset();
    media_.reset();
    ui_.reset();
    input_.reset();
    physics_.reset();
    tweener_.reset();
    scheduler_.reset();
    objects_.clear();
    if (current_ == this) current_ = nullptr;
}

Engine& Engine::current() {
    if (!current_) throw ScriptError("no engine is running");
    return *current_;
}
Engine* Engine::currentOrNull() { return current_; }

// ---- The frame ----------------------------------------------------------------------

void Engine::frame() {
    current_ = this;
    advanceClocks();
    services_->beginFrame();
    runPendingStarts();
    physicsSteps();
    input_->dispatch();
    runPendingStarts();
    frameHooks();
    scheduler_->runDue();
    tweener_->update();
    media_->update();
    endOfFrame();
}

void Engine::frames(int count) {
    for (int i = 0; i < count && !quitRequested_; ++i) frame();
}

void Engine::runSeconds(float seconds) {
    const double end = realTime_ + seconds - kClockSlack;
    while (realTime_ < end && !quitRequested_) frame();
}

void Engine::advanceClocks() {
    ++frameCount_;
    takeFrameDelta();
    time_ += delta_;
    realTime_ += unscaledDelta_;
    fixedAccumulator_ += delta_;
}

void Engine::takeFrameDelta() {
    unscaledDelta_ = frameDelta_;
    delta_ = static_cast<double>(frameDelta_) * timeScale_;
}

// Before the first frame the frame time is the one that frame will have, so hooks of the first
// scene read the same value as those of a scene loaded later; afterwards a change takes effect
// with the next frame.
void Engine::setFrameDelta(float seconds) {
    frameDelta_ = seconds;
    if (frameCount_ == 0) takeFrameDelta();
}

void Engine::setTimeScale(float scale) {
    timeScale_ = scale < 0.0f ? 0.0f : scale;
    if (frameCount_ == 0) takeFrameDelta();
}

void Engine::runPendingStarts() {
    while (!startQueue_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(startQueue_);
        for (auto& ref : batch) {
            Component* c = ref.get();
            if (!c) continue;
            c->startQueued_ = false;
            if (c->started_ || !c->live_ || c->destroying_) continue;
            c->started_ = true;
            guard(c, "OnStart", [c] { c->OnStart(); });
        }
    }
}

void Engine::physicsSteps() {
    int steps = 0;
    while (fixedAccumulator_ + kClockSlack >= kFixedStep && steps < kMaxPhysicsStepsPerFrame) {
        fixedAccumulator_ -= kFixedStep;
        ++steps;
        inPhysicsStep_ = true;
        const std::size_t n = components_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = components_[i];
            if (c && c->live_ && c->started_ && !c->destroying_)
                guard(c, "OnPhysicsStep", [c] { c->OnPhysicsStep(); });
        }
        physics_->step();
        inPhysicsStep_ = false;
    }
    // A long stall does not turn into a burst of catch-up steps.
    if (steps == kMaxPhysicsStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, double{kFixedStep});
}

void Engine::frameHooks() {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->live_ && c->started_ && !c->destroying_) guard(c, "OnFrame", [c] { c->OnFrame(); });
    }
}

void Engine::endOfFrame() {
    scheduler_->runEndOfFrame();
    for (auto& d : timedDestroys_)
        if (SceneObject* o = d.object.get(); o && time_ + kClockSlack >= d.due) {
            destroy(*o);
            d.object = nullptr;
        }
    std::erase_if(timedDestroys_, [](const TimedDestroy& d) { return !d.object; });
    processDestroys();
    if (!pendingLoad_.empty()) {
        const std::string name = std::exchange(pendingLoad_, std::string());
        loadSceneNow(name);
    }
    compactComponents();
    prefs_->Flush();
}

// ---- Random, log -------------------------------------------------------------------

int Engine::randomRange(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(rng_);
}

float Engine::randomRange(float min, float max) {
    const float u = static_cast<float>(rng_() - rng_.min()) / static_cast<float>(rng_.max() - rng_.min());
    return min + (max - min) * u;
}

void Engine::log(const std::string& line) {
    if (log_.size() >= kLogCapacity) log_.pop_front();
    log_.push_back(line);
    if (logSink_) logSink_(line);
    else ++unsentLines_;
}

void Engine::setLogSink(std::function<void(const std::string&)> sink) {
    logSink_ = std::move(sink);
    if (!logSink_) return;
    const std::size_t end = log_.size();
    const std::size_t unsent = std::min(unsentLines_, end);
    unsentLines_ = 0;
    for (std::size_t i = end - unsent; i < end && i < log_.size(); ++i) logSink_(log_[i]);
}

void Engine::reportError(const Component* who, const char* callback, const char* what) {
    std::string line = who ? who->type().name + " on \"" + who->object().name + "\"" : std::string("engine");
    line += " in ";
    line += callback;
    line += ": ";
    line += what;
    log(line);
}

void Engine::setPrefs(std::unique_ptr<PrefsStore> prefs) {
    if (prefs) prefs_ = std::move(prefs);
}

// ---- Scenes -------------------------------------------------------------------------

void Engine::registerScene(const std::string& name, SceneBuilder builder) { scenes_[name] = std::move(builder); }

bool Engine::hasScene(const std::string& name) const {
    return scenes_.count(name) > 0 || (sceneSource_.exists && sceneSource_.exists(name));
}

void Engine::loadScene(const std::string& name) {
    if (!hasScene(name)) {
        log("Scene " + quote(name) + " cannot be loaded: there is no scene of that name");
        return;
    }
    pendingLoad_ = name;
}

bool Engine::loadSceneNow(const std::string& name) {
    current_ = this;
    SceneBuilder builder;
    if (auto it = scenes_.find(name); it != scenes_.end()) {
        builder = it->second;
    } else if (sceneSource_.exists && sceneSource_.exists(name) && sceneSource_.prepare) {
        std::string error;
        auto prepared = sceneSource_.prepare(name, error);
        if (!prepared) {
            log("Scene " + quote(name) + " cannot be loaded: " + error);
            return false;
        }
        builder = std::move(*prepared);
    } else {
        log("Scene " + quote(name) + " cannot be loaded: there is no scene of that name");
        return false;
    }
    unloadScene();
    activeScene_ = name;
    ++sceneLoads_;
    building_ = true;
    pendingWake_.clear();
    guard(nullptr, "scene build", [&] { builder(*this); });
    building_ = false;
    std::vector<SceneObject*> roots;
    roots.swap(pendingWake_);
    for (SceneObject* r : roots) wake(*r);
    runPendingStarts();
    return true;
}

void Engine::unloadScene() {
    // An object that a hook of the unload creates at the root belongs to the old scene too: the
    // unload goes on until no object of it is left, within a bound against hooks that never stop.
    constexpr int kMaxUnloadRounds = 16;
    for (int round = 0;; ++round) {
        // One pass over the objects finds the roots and condemns their trees (before any hook
        // runs): a scene of many objects is walked as few times as it can be.
        std::vector<SceneObject*> roots;
        roots.reserve(objects_.size());
        const bool last = round == kMaxUnloadRounds;
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            if (i + kPrefetchAhead < objects_.size()) prefetchObject(objects_[i + kPrefetchAhead].get());
            SceneObject* o = objects_[i].get();
            if (!o->parent_ && !o->persistent_ && !o->removed_) {
                roots.push_back(o);
                if (!last) markDestroying(*o);
            }
        }
        if (roots.empty()) break;
        if (last) {
            log("Scene \"" + activeScene_ + "\" unload: its hooks keep creating objects; " +
                std::to_string(roots.size()) + " are carried into the next scene");
            break;
        }
        // A hook may have put a later root under an earlier one, which took it along.
        for (std::size_t i = 0; i < roots.size(); ++i) {
            if (i + kPrefetchAhead < roots.size()) prefetchObject(roots[i + kPrefetchAhead]);
            if (!roots[i]->removed_) destroyNow(*roots[i]);
        }
    }
    scheduler_->forgetDestroying();
    freeRemoved();
    physics_->objectsFreed();
    compactComponents();
}

// ---- Objects ------------------------------------------------------------------------

SceneObject& Engine::createObject(const std::string& name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, name));
    SceneObject& o = *objects_.back();
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
    }
    wakeWhenPlaced(o);
    return o;
}

void Engine::wakeWhenPlaced(SceneObject& o) {
    // Under a parent not yet in play, it wakes with that parent. During a build it wakes with
    // the scene, also under an object already in play (a persistent one).
    if (o.parent_ && !o.parent_->inScene_) return;
    if (building_) pendingWake_.push_back(&o);
    else wake(o);
}

void Engine::wake(SceneObject& root) {
    forSubtree(root, [](SceneObject& o) { o.inScene_ = true; });
    root.refreshActive(root.parent_ ? root.parent_->activeInTree_ : true);
}

SceneObject& Engine::cloneTree(SceneObject& original, SceneObject* parent, RemapTable& table,
                               std::vector<std::pair<Component*, const Component*>>& pairs) {
    objects_.push_back(std::make_unique<SceneObject>(*this, original.name));
    SceneObject& copy = *objects_.back();
    copy.tag = original.tag;
    copy.layer = original.layer;
    copy.ownActive_ = original.ownActive_;
    copy.localPosition_ = original.localPosition_;
    copy.localRotation_ = original.localRotation_;
    copy.localScale_ = original.localScale_;
    table[&original] = &copy;
    for (auto& c : original.components_) {
        if (c->destroying_) continue;
        if (!c->type().make) {
            log("Instantiate: " + c->type().name + " on \"" + original.name + "\" cannot be copied");
            continue;
        }
        Component& made = copy.attach(c->type().make());
        made.enabled_ = c->enabled_;
        table[c.get()] = &made;
        pairs.emplace_back(&made, c.get());
    }
    for (std::size_t i = 0; i < original.children().size(); ++i)
        cloneTree(*original.children()[i], &copy, table, pairs);
    // Joined to its parent only now: a copy made under its own template copies the template as it was.
    if (parent) {
        copy.parent_ = parent;
        parent->children_.push_back(&copy);
    }
    return copy;
}

SceneObject& Engine::instantiate(SceneObject& original, SceneObject* parent) {
    const glm::vec3 pos = original.position();
    SceneObject& copy = instantiate(original, pos, parent);
    copy.setRotation(original.rotation());
    return copy;
}

SceneObject& Engine::instantiate(SceneObject& original, const glm::vec3& position, SceneObject* parent) {
    RemapTable table;
    std::vector<std::pair<Component*, const Component*>> pairs;
    SceneObject& copy = cloneTree(original, parent, table, pairs);
    for (auto& [dst, src] : pairs)
        for (const FieldInfo& f : src->type().fields) f.copy(*dst, *src, &table);
    copy.setPosition(position);
    copy.setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    wakeWhenPlaced(copy);
    return copy;
}

void Engine::markDestroying(SceneObject& o) {
    forSubtree(o, [](SceneObject& x) {
        x.destroying_ = true;
        // Their routines and delayed calls end here; the scheduler drops them in one pass
        // before the scripts are freed.
        for (auto& c : x.components_) c->destroying_ = true;
    });
}

void Engine::destroy(SceneObject& object, float delay) {
    if (delay > 0.0f) {
        timedDestroys_.push_back({&object, time_ + delay});
        return;
    }
    if (object.destroying_) return;
    markDestroying(object);
    // The whole subtree is condemned at the call: a child moved out before the end of the
    // frame still goes.
    forSubtree(object, [this](SceneObject& x) { destroyQueue_.push_back(&x); });
}

void Engine::destroy(Component& component) {
    if (component.destroying_) return;
    component.destroying_ = true;
    if (auto* s = dynamic_cast<SceneScript*>(&component)) scheduler_->forget(*s);
    componentDestroyQueue_.push_back(&component);
}

void Engine::processDestroys() {
    // Most frames destroy nothing; they should not walk the objects and the schedule.
    if (destroyQueue_.empty() && componentDestroyQueue_.empty()) return;
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Ref<Component>> comps;
        comps.swap(componentDestroyQueue_);
        for (auto& r : comps)
            if (Component* c = r.get()) destroyComponentNow(*c);
        std::vector<Ref<SceneObject>> objs;
        objs.swap(destroyQueue_);
        for (auto& r : objs)
            if (SceneObject* o = r.get(); o && !o->removed_) destroyNow(*o);
    }
    scheduler_->forgetDestroying();
    freeRemoved();
}

void Engine::freeRemoved() {
    // Parents that stay drop their destroyed children before those are freed.
    for (SceneObject* p : leftParents_)
        if (!p->removed_ && p->leftChildren_ != 0) p->dropLeftChildren();
    leftParents_.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if (i + kPrefetchAhead < objects_.size()) prefetchObject(objects_[i + kPrefetchAhead].get());
        if (objects_[i]->removed_) {
            objects_[i].reset();
        } else {
            if (kept != i) objects_[kept] = std::move(objects_[i]);
            ++kept;
        }
    }
    objects_.resize(kept);
}

void Engine::runDestroyHooks(SceneObject& o) {
    o.destroying_ = true;
    // Index loop: a hook may add components; they are condemned with the rest.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        o.components_[i]->destroying_ = true;
        Component* c = o.components_[i].get();
        if (c->live_) {
            c->live_ = false;
            guard(c, "OnDisabled", [c] { c->OnDisabled(); });
        }
        if (c->created_) {
            c->created_ = false;
            guard(c, "OnDestroyed", [c] { c->OnDestroyed(); });
        }
    }
}

void Engine::destroyNow(SceneObject& root) {
    // The pass works on a list of the condemned, not on the tree as the hooks change it: every
    // object of the tree at the start goes, also one that a hook moves out, and so does one that
    // a hook places under a condemned object (after its own hooks). Hooks run parents first,
    // children in sibling order.
    std::vector<SceneObject*>& gone = walk_;
    const std::size_t from = gone.size();
    forSubtree(root, [&gone](SceneObject& x) { gone.push_back(&x); });
    for (std::size_t hooked = from; hooked < gone.size();) {
        for (; hooked < gone.size(); ++hooked) runDestroyHooks(*gone[hooked]);
        for (std::size_t i = from; i < hooked; ++i) gone[i]->removed_ = true;
        for (std::size_t i = from; i < hooked; ++i)
            for (SceneObject* ch : gone[i]->children_)
                if (!ch->removed_) gone.push_back(ch);
    }
    for (std::size_t i = from; i < gone.size(); ++i) {
        SceneObject& x = *gone[i];
        // Only a survivor's list is cleaned: a removed parent goes in the same pass.
        if (x.parent_ && !x.parent_->removed_) {
            if (x.parent_->leftChildren_ == 0) leftParents_.push_back(x.parent_);
            x.leaveParentLater();
        }
        x.activeInTree_ = false;
        for (auto& c : x.components_) {
            c->destroying_ = true;  // also one that a hook added after this object's hooks ran
            forgetComponent(*c);
        }
    }
    gone.resize(from);
}

void Engine::destroyComponentNow(Component& c) {
    if (c.live_) {
        c.live_ = false;
        guard(&c, "OnDisabled", [&c] { c.OnDisabled(); });
    }
    if (c.created_) {
        c.created_ = false;
        guard(&c, "OnDestroyed", [&c] { c.OnDestroyed(); });
    }
    if (auto* s = dynamic_cast<SceneScript*>(&c)) scheduler_->forget(*s);
    forgetComponent(c);
    auto& list = c.object_->components_;
    std::erase_if(list, [&c](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

void Engine::forgetComponent(Component& c) {
    if (c.slot_ < components_.size() && components_[c.slot_] == &c) {
        components_[c.slot_] = nullptr;
        componentsDirty_ = true;
    }
}

void Engine::compactComponents() {
    if (!componentsDirty_) return;
    std::erase(components_, nullptr);
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
    componentsDirty_ = false;
}

// Only roots survive a load: an object with a parent leaves it first, keeping its place in the
// world, so marking a part of a tree never keeps the rest of the tree.
void Engine::keepAcrossLoads(SceneObject& object) {
    if (object.parent_) object.setParent(nullptr);
    object.persistent_ = true;
}

SceneObject* Engine::find(const std::string& name) const {
    for (auto& o : objects_)
        if (o->activeInTree_ && !o->removed_ && o->name == name) return o.get();
    return nullptr;
}

SceneObject* Engine::findWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (o->activeInTree_ && !o->removed_ && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Engine::findAllWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (o->activeInTree_ && !o->removed_ && o->tag == tag) out.push_back(o.get());
    return out;
}

int Engine::countWithTag(const std::string& tag) const { return static_cast<int>(findAllWithTag(tag).size()); }

// ---- Lifecycle -------------------------------------------------------------------------

void Engine::onAttached(Component& c) {
    c.slot_ = components_.size();
    components_.push_back(&c);
    if (c.object_->inScene_) refreshLive(c);
}

void Engine::refreshLive(Component& c) {
    SceneObject& o = *c.object_;
    if (o.activeInTree_ && !c.created_ && !c.destroying_) {
        c.created_ = true;
        guard(&c, "OnCreated", [&c] { c.OnCreated(); });
        // Destroyed while being created: it gets no other hook.
        if (c.destroying_) c.created_ = false;
    }
    const bool live = o.activeInTree_ && c.enabled_ && c.created_ && !c.destroying_;
    if (live == c.live_) return;
    c.live_ = live;
    if (live) {
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.push_back(&c);
        }
        guard(&c, "OnEnabled", [&c] { c.OnEnabled(); });
    } else {
        guard(&c, "OnDisabled", [&c] { c.OnDisabled(); });
    }
}

void Engine::onDeactivated(SceneObject& o) { scheduler_->stopAllOn(o); }

// ---- What scripts reach -----------------------------------------------------------------

PrefsStore& prefs() { return Engine::current().prefs(); }
SceneObject* find(const std::string& name) { return Engine::current().find(name); }
SceneObject* findWithTag(const std::string& tag) { return Engine::current().findWithTag(tag); }
int countWithTag(const std::string& tag) { return Engine::current().countWithTag(tag); }
SceneObject& instantiate(SceneObject& original, const glm::vec3& position, SceneObject* parent) {
    return Engine::current().instantiate(original, position, parent);
}
void destroy(SceneObject& object, float delay) { Engine::current().destroy(object, delay); }
void destroy(Component& component) { Engine::current().destroy(component); }
void keepAcrossLoads(SceneObject& object) { Engine::current().keepAcrossLoads(object); }

}  // namespace eng
