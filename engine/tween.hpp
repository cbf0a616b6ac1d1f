#pragma once
// The tweening service: timed moves, scales, rotations, fades, punches, shakes and value
// tweens of scene objects, plus real-time cross-fades of any value.
//
//   auto& tw = engine().tweener();
//   tw.moveTo(obj, {.position = glm::vec3(0, -3, 0), .time = 0.5f, .easeType = eng::Ease::linear,
//                   .isLocal = true});
//   tw.shakePosition(layer, {{"y", 0.16f}, {"easeType", "easeOutElastic"},
//                            {"loopType", "loop"}, {"time", 0.4f}});
//   tw.valueTo(door, {{"from", 1.0f}, {"to", 0.0f}, {"time", 1.0f}, {"easetype", "linear"},
//                     {"onupdate", "FillUpdate"}, {"onupdatetarget", holder},
//                     {"oncomplete", "LoadHome"}, {"oncompletetarget", holder}});
//
// Rules:
// - A tween belongs to its object. One tween per kind per object: a new request of the same
//   kind replaces the running (or paused) one when any option differs, and is dropped (the
//   running one goes on untouched) when every option is equal. Different kinds run side by side.
// - A tween started during a frame moves from the next tween update on. Its start value is
//   read when it begins to move, after its delay. From-tweens (move from, scale from, fade
//   from) instead put the object at the given value at once, and travel back to the value
//   the object had when the request was made.
// - pause/resume/stop act on every tween the object has at that moment. stop runs no callback.
//   Punches and shakes that end or are stopped leave the object where they found it.
// - Tweens of an inactive object hold still; tweens of a destroyed object end silently.
// - Scaled tweens advance by Engine::delta(), real-time ones (ignoreTimeScale) by
//   Engine::unscaledDelta(). Values are computed from elapsed time, so a tween ends on
//   its target exactly and loops do not drift.
// - Callbacks are calls by name (eng::send): onComplete(onCompleteParams) on onCompleteTarget
//   when a non-looping tween ends; onUpdate on onUpdateTarget after every step (with the
//   current value, a float, for value tweens; without argument otherwise). A missing target
//   means the tween's own object. A missing method is skipped; the tween runs on.
#include <cstddef>
#include <functional>
#include <glm/glm.hpp>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/ease.hpp"
#include "engine/fields.hpp"
#include "engine/handle.hpp"
#include "engine/values.hpp"

namespace eng {

class Engine;
class SceneObject;

// none: once; loop: every pass starts again from the start value; pingPong: there and back,
// `time` per leg. Names as written in scenes: "none", "loop", "pingPong" (any case).
enum class LoopType { none, loop, pingPong };
std::optional<LoopType> loopTypeFromName(std::string_view name);
const char* loopTypeName(LoopType type);

enum class TweenKind : unsigned char {
    MoveTo,         // position (or x, y, z): world, or local with isLocal
    MoveFrom,       // position (or x, y, z): where it jumps to before travelling home
    MovePath,       // path: from where the object stands through the points in order
    ScaleTo,        // scale (or x, y, z): local scale
    ScaleFrom,      // scale (or x, y, z)
    RotateTo,       // rotation (or x, y, z): Euler degrees, world or local; the short way round per axis
    FadeFrom,       // alpha: through the registered alpha accessors (see addAlphaAccess)
    PunchPosition,  // amount (or x, y, z): world or local offset that swings out and settles back
    PunchScale,     // amount (or x, y, z)
    PunchRotation,  // amount (or x, y, z): degrees
    ShakePosition,  // amount (or x, y, z): random offsets within the amount, fading out
    ShakeScale,     // amount (or x, y, z)
    ValueTo,        // from, to: the float handed to onUpdate
};
inline constexpr int kTweenKindCount = 13;
const char* tweenKindName(TweenKind kind);

// The value of one named option: a number, bool, text, vector, ease, loop type, object or
// list of points.
class TweenArg {
public:
    using Storage = std::variant<std::monostate, float, int, bool, std::string, glm::vec3, Ease, LoopType,
                                 Ref<SceneObject>, std::vector<glm::vec3>>;
    TweenArg(float v) : v_(v) {}                                       // NOLINT: implicit on purpose
    TweenArg(double v) : v_(static_cast<float>(v)) {}                  // NOLINT
    TweenArg(int v) : v_(v) {}                                         // NOLINT
    TweenArg(bool v) : v_(v) {}                                        // NOLINT
    TweenArg(const char* v) : v_(std::string(v ? v : "")) {}           // NOLINT
    TweenArg(std::string v) : v_(std::move(v)) {}                      // NOLINT
    TweenArg(const glm::vec3& v) : v_(v) {}                            // NOLINT
    TweenArg(const glm::vec2& v) : v_(glm::vec3(v, 0.0f)) {}           // NOLINT
    TweenArg(Ease v) : v_(v) {}                                        // NOLINT
    TweenArg(LoopType v) : v_(v) {}                                    // NOLINT
    TweenArg(SceneObject* v) : v_(Ref<SceneObject>(v)) {}              // NOLINT
    TweenArg(std::nullptr_t) : v_(Ref<SceneObject>()) {}               // NOLINT: no object
    TweenArg(SceneObject& v) : v_(Ref<SceneObject>(&v)) {}             // NOLINT
    TweenArg(Ref<SceneObject> v) : v_(std::move(v)) {}                 // NOLINT
    TweenArg(std::vector<glm::vec3> v) : v_(std::move(v)) {}           // NOLINT
    TweenArg(const eng::Value& v);                                     // NOLINT: a call-by-name argument
    // Any other pointer or handle would quietly turn into a bool.
    template <class T>
    TweenArg(T*) = delete;
    template <class T>
    TweenArg(const Ref<T>&) = delete;
    const Storage& storage() const { return v_; }

private:
    Storage v_;
};

struct TweenOption {
    std::string_view name;
    TweenArg value;
};

// The options of one tween. Which target fields a kind reads is listed at TweenKind; the
// others are ignored (a move given only `scale` moves nothing). Where a whole vector is not
// given, x, y and z set single axes: for targets the other axes keep the object's value, for
// punch and shake amounts they are 0. A given vector wins over x, y and z.
struct TweenSpec {
    std::optional<glm::vec3> position{};
    std::optional<glm::vec3> scale{};
    std::optional<glm::vec3> rotation{};
    std::optional<glm::vec3> amount{};
    std::optional<float> x{}, y{}, z{};
    std::vector<glm::vec3> path{};
    float speed = 0.0f;  // path move: units per second along the path; 0: the path takes `time`
    float alpha = 0.0f;  // fade from: the alpha the object starts at
    float from = 0.0f;   // value tween
    float to = 0.0f;

    float time = 1.0f;  // seconds; ping-pong: per leg
    float delay = 0.0f;
    Ease easeType = Ease::easeOutExpo;
    LoopType loopType = LoopType::none;
    bool isLocal = false;
    bool ignoreTimeScale = false;

    std::string onComplete{};
    Ref<SceneObject> onCompleteTarget{};  // null: the tween's own object
    eng::Value onCompleteParams{};
    std::string onUpdate{};
    Ref<SceneObject> onUpdateTarget{};  // null: the tween's own object

    friend bool operator==(const TweenSpec&, const TweenSpec&) = default;

    // Named options, names matched without regard to case: "position", "scale", "rotation",
    // "amount", "x", "y", "z", "path", "speed", "alpha", "from", "to", "time", "delay",
    // "easeType", "loopType", "isLocal", "ignoreTimeScale", "onComplete", "onCompleteTarget",
    // "onCompleteParams", "onUpdate", "onUpdateTarget". Ease and loop type take their enum or
    // their name; numbers take int or float; a later option overrides an earlier one of the
    // same name. An unknown name or a value of the wrong type throws ScriptError.
    static TweenSpec fromOptions(std::initializer_list<TweenOption> options);
    static TweenSpec fromOptions(std::span<const TweenOption> options);
};

class Tweener {
public:
    explicit Tweener(Engine& engine);
    ~Tweener();
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;

    // Advances every tween and cross-fade; called once per frame by the engine.
    void update();

    // Starts a tween. False when the request was dropped as equal to the one running.
    bool start(SceneObject& target, TweenKind kind, const TweenSpec& spec);
    bool start(SceneObject& target, TweenKind kind, std::initializer_list<TweenOption> options) {
        return start(target, kind, TweenSpec::fromOptions(options));
    }

#define ENG_TWEEN_KIND_(fn, kind)                                                  \
    bool fn(SceneObject& target, const TweenSpec& spec) { return start(target, TweenKind::kind, spec); } \
    bool fn(SceneObject& target, std::initializer_list<TweenOption> options) {                          \
        return start(target, TweenKind::kind, TweenSpec::fromOptions(options));                         \
    }
    ENG_TWEEN_KIND_(moveTo, MoveTo)
    ENG_TWEEN_KIND_(moveFrom, MoveFrom)
    ENG_TWEEN_KIND_(movePath, MovePath)
    ENG_TWEEN_KIND_(scaleTo, ScaleTo)
    ENG_TWEEN_KIND_(scaleFrom, ScaleFrom)
    ENG_TWEEN_KIND_(rotateTo, RotateTo)
    ENG_TWEEN_KIND_(fadeFrom, FadeFrom)
    ENG_TWEEN_KIND_(punchPosition, PunchPosition)
    ENG_TWEEN_KIND_(punchScale, PunchScale)
    ENG_TWEEN_KIND_(punchRotation, PunchRotation)
    ENG_TWEEN_KIND_(shakePosition, ShakePosition)
    ENG_TWEEN_KIND_(shakeScale, ShakeScale)
    ENG_TWEEN_KIND_(valueTo, ValueTo)
#undef ENG_TWEEN_KIND_

    // Every tween of the object at this moment (also those still in their delay).
    void pause(SceneObject& target);
    void resume(SceneObject& target);
    void stop(SceneObject& target);  // no callbacks
    int count(const SceneObject& target) const;
    int count(const SceneObject& target, TweenKind kind) const;
    int count() const;  // every tween of every object
    bool isPaused(const SceneObject& target, TweenKind kind) const;
    // Length in seconds of one pass of the object's path move, known once it has begun to
    // move (after its delay); empty before that and when there is none.
    std::optional<float> pathDuration(const SceneObject& target) const;

    // Fade from reaches an object's alpha through accessors that the owners of alpha-carrying
    // components (sprite renderers, UI images) register: `get` says whether the object has
    // such an alpha and reads it, `set` writes it. The first accessor whose `get` answers
    // true serves the object. An object no accessor serves fades nothing (the tween still runs).
    struct AlphaAccess {
        std::function<bool(const SceneObject&, float& alpha)> get;
        std::function<void(SceneObject&, float alpha)> set;
    };
    void addAlphaAccess(AlphaAccess access);
    // The alpha a fade-from of the object reaches, through the same accessors: empty when
    // nothing serves the object.
    std::optional<float> alpha(const SceneObject& target) const;
    void setAlpha(SceneObject& target, float alpha) const;

    // A linear cross-fade in real time (it runs on at time scale 0 and while objects are
    // inactive): calls `apply(from)` at once, then `apply(value)` on every update until
    // `apply(to)` after `seconds`. A new cross-fade of the same owner replaces the running
    // one; it ends when the owner is destroyed. Not a tween of any object: pause, stop and
    // count do not see it.
    void crossFade(const Tracked& owner, float from, float to, float seconds, std::function<void(float)> apply);
    bool isCrossFading(const Tracked& owner) const;
    void stopCrossFade(const Tracked& owner);

    struct Impl;

private:
    Engine& engine_;
    std::unique_ptr<Impl> impl_;
};

template <>
struct FieldTraits<Ease> {
    static const char* kind() { return "ease curve"; }
    static void remap(Ease&, const RemapTable&) {}
    static void load(Ease& out, const nlohmann::json& j, LoadContext& ctx);
};
template <>
struct FieldTraits<LoopType> {
    static const char* kind() { return "loop type"; }
    static void remap(LoopType&, const RemapTable&) {}
    static void load(LoopType& out, const nlohmann::json& j, LoadContext& ctx);
};

}  // namespace eng
