#pragma once
// The engine: scenes and their objects, the clocks, the frame loop and the services that
// scripts reach. One engine is current at a time; the free functions at the bottom
// (clock, random, log, ...) reach it.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets.hpp"
#include "engine/object.hpp"
#include "engine/reflect.hpp"

namespace eng {

class PrefsStore;
class Scheduler;
class Tweener;
class Physics;
class Input;
class UiSystem;
class MediaSystem;
class Services;

// Builds the objects of one scene. Runs after the old scene is gone, so it must not fail:
// a scene source checks its data before it hands out a builder.
using SceneBuilder = std::function<void(Engine&)>;
// Scenes found by name outside the registered builders (scene files). `prepare` checks the
// scene's data and returns its builder, or nothing after setting `error`.
struct SceneSource {
    std::function<bool(const std::string& name)> exists;
    std::function<std::optional<SceneBuilder>(const std::string& name, std::string& error)> prepare;
};

struct EngineConfig {
    float frameDelta = 1.0f / 60.0f;
    unsigned seed = 1;
    std::string prefsPath;  // empty: in memory only
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* currentOrNull();

    // ---- Frames -------------------------------------------------------------
    void frame();
    void frames(int count);
    void runSeconds(float seconds);
    long long frameCount() const { return frameCount_; }
    float frameDelta() const { return frameDelta_; }
    void setFrameDelta(float seconds);

    // ---- Clocks -------------------------------------------------------------
    float delta() const { return inPhysicsStep_ ? kFixedStep : static_cast<float>(delta_); }
    float unscaledDelta() const { return static_cast<float>(unscaledDelta_); }
    float time() const { return static_cast<float>(time_); }
    float realTime() const { return static_cast<float>(realTime_); }
    double timePrecise() const { return time_; }
    double realTimePrecise() const { return realTime_; }
    const double* scaledClock() const { return &time_; }
    const double* realClock() const { return &realTime_; }
    const long long* frameClock() const { return &frameCount_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale);
    static constexpr float kFixedStep = 0.02f;

    // ---- Random -------------------------------------------------------------
    int randomRange(int min, int max);          // [min, max); min when the range is empty
    float randomRange(float min, float max);    // [min, max]
    void seed(unsigned s) { rng_.seed(s); }

    // ---- Log and quit -------------------------------------------------------
    void log(const std::string& line);
    const std::deque<std::string>& logLines() const { return log_; }
    void clearLog() { log_.clear(); }
    // Also hands the new sink, first, the lines logged while there was none: those of the
    // engine's own start (a damaged prefs file set aside) would otherwise reach no one.
    void setLogSink(std::function<void(const std::string&)> sink);
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // ---- Scenes ---------------------------------------------------------------
    void registerScene(const std::string& name, SceneBuilder builder);
    void setSceneSource(SceneSource source) { sceneSource_ = std::move(source); }
    bool hasScene(const std::string& name) const;
    // Asks for a load at the end of the frame; the calling method goes on.
    void loadScene(const std::string& name);
    void reloadScene() { loadScene(activeScene_); }
    // Loads at once (start-up, tests). False, with a log line, when the scene is unknown or broken.
    bool loadSceneNow(const std::string& name);
    const std::string& activeSceneName() const { return activeScene_; }
    const std::string& pendingSceneLoad() const { return pendingLoad_; }
    // How many scene loads have been carried out (reloads of the same scene included).
    long long sceneLoadCount() const { return sceneLoads_; }

    // ---- Objects ------------------------------------------------------------
    // A new object in the current scene (or under `parent`). During a scene build it
    // wakes with the scene; otherwise at once.
    SceneObject& createObject(const std::string& name, SceneObject* parent = nullptr);
    SceneObject& instantiate(SceneObject& original, const glm::vec3& position, SceneObject* parent = nullptr);
    SceneObject& instantiate(SceneObject& original, SceneObject* parent = nullptr);
    void destroy(SceneObject& object, float delay = 0.0f);
    void destroy(Component& component);
    // The object survives every later scene load. Only roots survive: an object with a parent
    // leaves it first (keeping its world position), so the rest of its tree is not kept.
    void keepAcrossLoads(SceneObject& object);
    SceneObject* find(const std::string& name) const;
    SceneObject* findWithTag(const std::string& tag) const;
    std::vector<SceneObject*> findAllWithTag(const std::string& tag) const;
    int countWithTag(const std::string& tag) const;
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

    // Every component attached in the engine, in attach order (null where one was destroyed this frame).
    const std::vector<Component*>& allComponents() const { return components_; }

    // ---- Services -------------------------------------------------------------
    PrefsStore& prefs() { return *prefs_; }
    void setPrefs(std::unique_ptr<PrefsStore> prefs);
    AssetLibrary& assets() { return assets_; }
    Scheduler& scheduler() { return *scheduler_; }
    Tweener& tweener() { return *tweener_; }
    Physics& physics() { return *physics_; }
    Input& input() { return *input_; }
    UiSystem& ui() { return *ui_; }
    MediaSystem& media() { return *media_; }
    Services& services() { return *services_; }

    // Runs `fn`, catching a script error: logs one line naming the component and the callback.
    // Returns false when it failed.
    template <class F>
    bool guard(const Component* who, const char* callback, F&& fn) {
        try {
            fn();
            return true;
        } catch (const std::exception& e) {
            reportError(who, callback, e.what());
        } catch (...) {
            reportError(who, callback, "unknown error");
        }
        return false;
    }
    void reportError(const Component* who, const char* callback, const char* what);

    // ---- Internal: used by objects, components and subsystems -------------------
    void onAttached(Component& c);
    void refreshLive(Component& c);
    void onDeactivated(SceneObject& o);
    // An object placed where it can wake: under a parent not yet in play it waits for that
    // parent; during a build it wakes with the scene; otherwise at once.
    void wakeWhenPlaced(SceneObject& o);
    // Scratch list for walks over objects whose hooks may change the hierarchy: each walk
    // appends its own range and drops it again, so nested walks share it.
    std::vector<SceneObject*>& walkScratch() { return walk_; }

private:
    void advanceClocks();
    void runPendingStarts();
    void physicsSteps();
    void frameHooks();
    void endOfFrame();
    void processDestroys();
    void destroyNow(SceneObject& o);
    void freeRemoved();
    void destroyComponentNow(Component& c);
    void runDestroyHooks(SceneObject& o);
    void unloadScene();
    void wake(SceneObject& root);
    void takeFrameDelta();
    void forgetComponent(Component& c);
    void compactComponents();
    void markDestroying(SceneObject& o);
    SceneObject& cloneTree(SceneObject& original, SceneObject* parent, RemapTable& table,
                           std::vector<std::pair<Component*, const Component*>>& pairs);

    static Engine* current_;

    // clocks
    float frameDelta_;
    double delta_ = 0.0, unscaledDelta_ = 0.0, time_ = 0.0, realTime_ = 0.0, fixedAccumulator_ = 0.0;
    float timeScale_ = 1.0f;
    long long frameCount_ = 0;
    bool inPhysicsStep_ = false;

    std::mt19937 rng_;
    std::deque<std::string> log_;
    std::function<void(const std::string&)> logSink_;
    std::size_t unsentLines_ = 0;  // the newest lines of log_ that no sink has seen
    bool quitRequested_ = false;

    std::unordered_map<std::string, SceneBuilder> scenes_;
    SceneSource sceneSource_;
    std::string activeScene_;
    std::string pendingLoad_;
    long long sceneLoads_ = 0;
    bool building_ = false;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> leftParents_;  // survivors whose lists still hold destroyed children
    std::vector<Component*> components_;
    bool componentsDirty_ = false;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    struct TimedDestroy {
        Ref<SceneObject> object;
        double due;
    };
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<SceneObject*> pendingWake_;
    std::vector<SceneObject*> walk_;

    AssetLibrary assets_;
    std::unique_ptr<PrefsStore> prefs_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<Tweener> tweener_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<MediaSystem> media_;
    std::unique_ptr<Services> services_;
};

// ---- What scripts reach -----------------------------------------------------------
// Free functions over the current engine, for scripts that do not hold one.
namespace clock {
inline float delta() { return Engine::current().delta(); }
inline float unscaledDelta() { return Engine::current().unscaledDelta(); }
inline float time() { return Engine::current().time(); }
inline float realTime() { return Engine::current().realTime(); }
inline float timeScale() { return Engine::current().timeScale(); }
inline void setTimeScale(float s) { Engine::current().setTimeScale(s); }
inline float fixedStep() { return Engine::kFixedStep; }
inline long long frameCount() { return Engine::current().frameCount(); }
}  // namespace clock

namespace random {
inline int range(int min, int max) { return Engine::current().randomRange(min, max); }
inline float range(float min, float max) { return Engine::current().randomRange(min, max); }
}  // namespace random

inline void log(const std::string& line) { Engine::current().log(line); }
inline void loadScene(const std::string& name) { Engine::current().loadScene(name); }
inline const std::string& activeSceneName() { return Engine::current().activeSceneName(); }

PrefsStore& prefs();
SceneObject* find(const std::string& name);
SceneObject* findWithTag(const std::string& tag);
int countWithTag(const std::string& tag);
SceneObject& instantiate(SceneObject& original, const glm::vec3& position, SceneObject* parent = nullptr);
void destroy(SceneObject& object, float delay = 0.0f);
void destroy(Component& component);
void keepAcrossLoads(SceneObject& object);

}  // namespace eng
