/*
 * Runs tweens on scene objects and cross-fades on tracked owners, once per update(). Named options
 * are turned into a TweenSpec, start() gives it a slot, and update() then advances the slot's
 * time, takes start values once the delay is over, computes a value, writes it to the object and
 * sends callbacks. Slots are reused through a free list and chained per object, with the parts
 * that are rarely read kept in a parallel array under the same index. Callbacks and alpha
 * accessors can start or stop tweens, so code that runs after them works from copies or looks the
 * slot up again.
 */
#include "engine/tween.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <unordered_map>
#include <utility>

#include "engine/engine.hpp"
#include "engine/object.hpp"
#include "engine/script.hpp"

namespace eng {

// ---- Names ---------------------------------------------------------------------------

namespace {

// The position in this table is the numeric value of the LoopType, in both directions of the
// lookup, so the order must follow the enum.
constexpr std::array<const char*, 3> kLoopNames = {"none", "loop", "pingPong"};
// Indexed by TweenKind, so an entry added or moved here needs the same change in the enum.
constexpr std::array<const char*, kTweenKindCount> kKindNames = {
    "move to",        "move from",       "path move",   "scale to",       "scale from",
    "rotate to",      "fade from",       "punch position", "punch scale", "punch rotation",
    "shake position", "shake scale",     "value",
};

}  // namespace

std::optional<LoopType> loopTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kLoopNames.size(); ++i)
        if (detail::equalsNoCase(name, kLoopNames[i])) return static_cast<LoopType>(i);
    return std::nullopt;
}

const char* loopTypeName(LoopType type) {
    const auto i = static_cast<std::size_t>(type);
    // A value outside the table reads as "none" instead of indexing past its end.
    return i < kLoopNames.size() ? kLoopNames[i] : "none";
}

const char* tweenKindName(TweenKind kind) {
    const auto i = static_cast<std::size_t>(kind);
    return i < kKindNames.size() ? kKindNames[i] : "tween";
}

namespace {

// Ease curves and loop types are written by name, in scenes and in named options alike.
template <class E>
using FromName = std::optional<E> (*)(std::string_view);

// Reports a wrong type and an unknown name as separate errors through the context. In both cases
// `out` keeps the value it had, so a field's default survives a bad scene entry.
template <class E>
void loadByName(E& out, const nlohmann::json& j, LoadContext& ctx, FromName<E> fromName, const char* what) {
    if (!j.is_string()) return ctx.error(std::string("expected the name of ") + what);
    if (auto e = fromName(j.get<std::string>())) out = *e;
    else ctx.error(quote(j.get<std::string>()) + " is not " + what);
}

}  // namespace

void FieldTraits<Ease>::load(Ease& out, const nlohmann::json& j, LoadContext& ctx) {
    loadByName(out, j, ctx, &easeFromName, "an ease curve");
}

void FieldTraits<LoopType>::load(LoopType& out, const nlohmann::json& j, LoadContext& ctx) {
    loadByName(out, j, ctx, &loopTypeFromName, "a loop type");
}

// ---- Named options -------------------------------------------------------------------

TweenArg::TweenArg(const eng::Value& v) {
    // Copies whichever alternative the script value holds into the option's own variant, so
    // options can be built straight from script values.
    std::visit(
        [this](const auto& x) {
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::monostate>) v_ = std::monostate{};
            else v_ = x;
        },
        v);
}

namespace {

enum class Opt {
    position, scale, rotation, amount, x, y, z, path, speed, alpha, from, to, time, delay, easetype, looptype,
    islocal, ignoretimescale, oncomplete, oncompletetarget, oncompleteparams, onupdate, onupdatetarget,
};
// Each name is paired with its Opt, so the order here is free. The count in the type must equal
// the number of rows: a missing row would leave a null name for the search in applyOption().
constexpr std::array<std::pair<const char*, Opt>, 23> kOptions = {{
    {"position", Opt::position},
    {"scale", Opt::scale},
    {"rotation", Opt::rotation},
    {"amount", Opt::amount},
    {"x", Opt::x},
    {"y", Opt::y},
    {"z", Opt::z},
    {"path", Opt::path},
    {"speed", Opt::speed},
    {"alpha", Opt::alpha},
    {"from", Opt::from},
    {"to", Opt::to},
    {"time", Opt::time},
    {"delay", Opt::delay},
    {"easeType", Opt::easetype},
    {"loopType", Opt::looptype},
    {"isLocal", Opt::islocal},
    {"ignoreTimeScale", Opt::ignoretimescale},
    {"onComplete", Opt::oncomplete},
    {"onCompleteTarget", Opt::oncompletetarget},
    {"onCompleteParams", Opt::oncompleteparams},
    {"onUpdate", Opt::onupdate},
    {"onUpdateTarget", Opt::onupdatetarget},
}};

// Never returns, which lets the readers below end in it without a return value.
[[noreturn]] void badOption(std::string_view name, const char* expected) {
    throw ScriptError("tween option \"" + std::string(name) + "\" expects " + expected);
}

float optFloat(const TweenOption& o) {
    if (auto* f = std::get_if<float>(&o.value.storage())) return *f;
    // Whole numbers are accepted for convenience, so time 2 works like 2.0f. A bool or a numeric
    // text is refused.
    if (auto* i = std::get_if<int>(&o.value.storage())) return static_cast<float>(*i);
    badOption(o.name, "a number");
}
glm::vec3 optVec(const TweenOption& o) {
    if (auto* v = std::get_if<glm::vec3>(&o.value.storage())) return *v;
    badOption(o.name, "a vector");
}
bool optBool(const TweenOption& o) {
    if (auto* b = std::get_if<bool>(&o.value.storage())) return *b;
    badOption(o.name, "true or false");
}
std::string optString(const TweenOption& o) {
    if (auto* s = std::get_if<std::string>(&o.value.storage())) return *s;
    badOption(o.name, "a method name");
}
Ref<SceneObject> optObject(const TweenOption& o) {
    if (auto* r = std::get_if<Ref<SceneObject>>(&o.value.storage())) return *r;
    // An empty value is a null object, not an error. As a callback target, null means the tweened
    // object itself, as notify() decides.
    if (std::holds_alternative<std::monostate>(o.value.storage())) return nullptr;
    badOption(o.name, "an object");
}
// Takes either the enum value or its name. A text that is no known name and a value of another
// type give different messages, since the first can quote what was written.
template <class E>
E optByName(const TweenOption& o, FromName<E> fromName, const char* what) {
    if (auto* e = std::get_if<E>(&o.value.storage())) return *e;
    if (auto* s = std::get_if<std::string>(&o.value.storage())) {
        if (auto e = fromName(*s)) return *e;
        throw ScriptError("tween option \"" + std::string(o.name) + "\": " + quote(*s) + " is not " + what);
    }
    badOption(o.name, what);
}
eng::Value optValue(const TweenOption& o) {
    return std::visit(
        [&o](const auto& x) -> eng::Value {
            using X = std::decay_t<decltype(x)>;
            // These are the alternatives passed on as callback parameters. Vectors, point lists,
            // ease curves and loop types are refused by the branch below.
            if constexpr (std::is_same_v<X, std::monostate> || std::is_same_v<X, int> || std::is_same_v<X, float> ||
                          std::is_same_v<X, bool> || std::is_same_v<X, std::string> ||
                          std::is_same_v<X, Ref<SceneObject>>)
                return x;
            else
                badOption(o.name, "a number, bool, text or object");
        },
        o.value.storage());
}

// Finds the option by name without regard to case and stores its checked value. An unknown name
// throws instead of being skipped, so a misspelled option does not go unnoticed.
void applyOption(TweenSpec& s, const TweenOption& o) {
    const auto* entry = std::find_if(kOptions.begin(), kOptions.end(),
                                     [&o](const auto& e) { return detail::equalsNoCase(o.name, e.first); });
    if (entry == kOptions.end()) throw ScriptError("unknown tween option \"" + std::string(o.name) + "\"");
    switch (entry->second) {
        case Opt::position: s.position = optVec(o); break;
        case Opt::scale: s.scale = optVec(o); break;
        case Opt::rotation: s.rotation = optVec(o); break;
        case Opt::amount: s.amount = optVec(o); break;
        case Opt::x: s.x = optFloat(o); break;
        case Opt::y: s.y = optFloat(o); break;
        case Opt::z: s.z = optFloat(o); break;
        case Opt::path:
            if (auto* p = std::get_if<std::vector<glm::vec3>>(&o.value.storage())) s.path = *p;
            else badOption(o.name, "a list of points");
            break;
        case Opt::speed: s.speed = optFloat(o); break;
        case Opt::alpha: s.alpha = optFloat(o); break;
        case Opt::from: s.from = optFloat(o); break;
        case Opt::to: s.to = optFloat(o); break;
        case Opt::time: s.time = optFloat(o); break;
        case Opt::delay: s.delay = optFloat(o); break;
        case Opt::easetype: s.easeType = optByName<Ease>(o, &easeFromName, "an ease curve"); break;
        case Opt::looptype: s.loopType = optByName<LoopType>(o, &loopTypeFromName, "a loop type"); break;
        case Opt::islocal: s.isLocal = optBool(o); break;
        case Opt::ignoretimescale: s.ignoreTimeScale = optBool(o); break;
        case Opt::oncomplete: s.onComplete = optString(o); break;
        case Opt::oncompletetarget: s.onCompleteTarget = optObject(o); break;
        case Opt::oncompleteparams: s.onCompleteParams = optValue(o); break;
        case Opt::onupdate: s.onUpdate = optString(o); break;
        case Opt::onupdatetarget: s.onUpdateTarget = optObject(o); break;
    }
}

}  // namespace

TweenSpec TweenSpec::fromOptions(std::span<const TweenOption> options) {
    TweenSpec s;
    // Applied in order, so when an option is given twice the later value wins. A throw part way
    // loses only the local spec; nothing has been started yet.
    for (const TweenOption& o : options) applyOption(s, o);
    return s;
}

TweenSpec TweenSpec::fromOptions(std::initializer_list<TweenOption> options) {
    return fromOptions(std::span<const TweenOption>(options.begin(), options.size()));
}

// ---- The running tweens --------------------------------------------------------------

namespace {

// Marks the end of an object's chain, and also serves as "not found" for findKind().
constexpr std::uint32_t kNone = 0xffffffffu;
constexpr float kPi = std::numbers::pi_v<float>;
// A punch swings two and a half times about its rest value while its reach dies away.
constexpr float kPunchHalfSwings = 5.0f;

// Plain interpolation: the last step of a tween writes its end value itself, so the
// exactness of std::lerp at 1 is not needed here.
glm::vec3 lerp3(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }

// A whole vector wins over single axes; without one, each given axis replaces that of `base` and
// the others stay. Base (1, 2, 3) with only y = 5 gives (1, 5, 3).
glm::vec3 withAxes(const std::optional<glm::vec3>& whole, const TweenSpec& s, glm::vec3 base) {
    if (whole) return *whole;
    if (s.x) base.x = *s.x;
    if (s.y) base.y = *s.y;
    if (s.z) base.z = *s.z;
    return base;
}

// Brings a turn into -180 to 180 degrees. 340 becomes -20 and -270 becomes 90, while 540 leaves a
// remainder of 180, which stays as it is.
float shortWay(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

bool isPunch(TweenKind k) {
    return k == TweenKind::PunchPosition || k == TweenKind::PunchScale || k == TweenKind::PunchRotation;
}
bool isShake(TweenKind k) { return k == TweenKind::ShakePosition || k == TweenKind::ShakeScale; }

}  // namespace

struct Tweener::Impl {
    // What every update touches, kept small and contiguous.
    struct Slot {
        Ref<SceneObject> object;  // null once the slot is free
        // Key of the object's chain in `heads`. Kept beside the reference because release() must
        // still unlink the slot once the object is destroyed and the reference reads null.
        const Life* key = nullptr;
        double elapsed = 0.0;  // seconds since the request (scaled or real), delay included
        double perTime = 1.0;  // 1 / time, 0 for no time
        float time = 1.0f;     // one pass
        float delay = 0.0f;
        // Frame of the request. update() skips that frame, so the time that had already passed in
        // it is not counted against the tween.
        long long bornFrame = 0;
        std::uint32_t nextInObject = kNone;
        std::uint32_t noise = 0;  // shake: state of its own random sequence
        int alphaAccess = -1;
        TweenKind kind = TweenKind::MoveTo;
        Ease ease = Ease::linear;
        LoopType loop = LoopType::none;
        bool live = false;
        bool isLocal = false;
        bool realTime = false;
        bool paused = false;
        // Set once a and b have been taken for the kinds that read them late. Until then end()
        // must not restore a, which is still zero.
        bool begun = false;
        bool notifyUpdate = false;
        bool notifyComplete = false;
        glm::vec3 a{0.0f};  // start (rest value for punches and shakes)
        glm::vec3 b{0.0f};  // end (amount for punches and shakes)
    };
    // Read when a tween begins, ends or is compared.
    struct Cold {
        TweenSpec spec;
        glm::vec3 exactEnd{0.0f};       // rotate to: the target as asked, set on the last step
        std::vector<glm::vec3> points;  // path: from the start through every point
        std::vector<float> reach;       // path: distance along the path at each point
    };
    struct Fade {
        const Tracked* owner = nullptr;
        // Shared with the owner, so `alive` can still be read after the owner itself is gone.
        std::shared_ptr<Life> life;
        std::function<void(float)> apply;
        double elapsed = 0.0;
        float from = 0.0f, to = 0.0f, seconds = 0.0f;
        long long bornFrame = 0;
        bool live = false;
    };

    explicit Impl(Engine& e) : engine(e) {}

    Engine& engine;
    std::vector<Slot> slots;
    // Runs parallel to `slots`: the same index belongs to the same tween, and acquire() grows both
    // together.
    std::vector<Cold> cold;
    std::vector<std::uint32_t> freeSlots;
    std::unordered_map<const Life*, std::uint32_t> heads;  // first slot of each object's chain
    int liveCount = 0;
    std::uint32_t serial = 0;
    std::vector<AlphaAccess> alphaAccess;
    std::vector<Fade> fades;
    // Receives fades started from inside an apply function. Adding them to `fades` at that moment
    // could move the element whose function is running.
    std::vector<Fade> newFades;
    bool updatingFades = false;
    std::string updateMethod, completeMethod;  // callback names copied out of a slot that may be reused

    static const Life* keyOf(const SceneObject& o) { return o.lifeToken().get(); }

    template <class F>
    void forEachOf(const SceneObject& o, F&& f) {
        auto it = heads.find(keyOf(o));
        if (it == heads.end()) return;
        for (std::uint32_t i = it->second; i != kNone;) {
            // The next index is read before the call, because f may release slot i and so clear
            // its link. Tweener::stop() relies on this.
            const std::uint32_t next = slots[i].nextInObject;
            f(i);
            i = next;
        }
    }
    template <class F>
    void forEachOf(const SceneObject& o, F&& f) const {
        auto it = heads.find(keyOf(o));
        if (it == heads.end()) return;
        for (std::uint32_t i = it->second; i != kNone; i = slots[i].nextInObject) f(i);
    }

    std::uint32_t findKind(const SceneObject& o, TweenKind kind) const {
        std::uint32_t found = kNone;
        // start() ends a running tween before adding another of its kind, so an object has at most
        // one match.
        forEachOf(o, [&](std::uint32_t i) {
            if (slots[i].kind == kind) found = i;
        });
        return found;
    }

    // Takes a freed slot if there is one, else grows both arrays, and puts the slot at the head of
    // the object's chain. Growing may move the arrays, so no Slot or Cold reference may be held
    // across this call.
    std::uint32_t acquire(SceneObject& o) {
        std::uint32_t i;
        if (!freeSlots.empty()) {
            i = freeSlots.back();
            freeSlots.pop_back();
        } else {
            i = static_cast<std::uint32_t>(slots.size());
            slots.emplace_back();
            cold.emplace_back();
        }
        Slot& s = slots[i];
        // Resets everything the previous user left. The cold part is not reset here: start()
        // replaces its spec, and begin() clears the path lists before use.
        s = Slot{};
        s.object = &o;
        s.key = keyOf(o);
        s.live = true;
        auto [it, inserted] = heads.try_emplace(s.key, i);
        // A first tween ends the chain with kNone. Otherwise the old head becomes this slot's
        // successor, and `heads` now points at i.
        s.nextInObject = inserted ? kNone : std::exchange(it->second, i);
        ++liveCount;
        return i;
    }

    // Unlinks the slot from its object's chain and puts it on the free list. The map entry goes
    // with the object's last tween, so an absent key means that nothing is running.
    void release(std::uint32_t i) {
        Slot& s = slots[i];
        auto it = heads.find(s.key);
        if (it != heads.end()) {
            if (it->second == i) {
                if (s.nextInObject == kNone) heads.erase(it);
                else it->second = s.nextInObject;
            } else {
                // The chain is linked one way, so the predecessor is found by walking from the
                // head. With 7 -> 4 -> 2, releasing 4 makes 7 point at 2.
                for (std::uint32_t j = it->second; j != kNone; j = slots[j].nextInObject)
                    if (slots[j].nextInObject == i) {
                        slots[j].nextInObject = s.nextInObject;
                        break;
                    }
            }
        }
        s.live = false;
        s.object.reset();
        s.key = nullptr;
        s.nextInObject = kNone;
        // The cold part outlives the tween until the slot is reused, so the object references are
        // dropped now.
        cold[i].spec.onCompleteTarget.reset();
        cold[i].spec.onUpdateTarget.reset();
        freeSlots.push_back(i);
        --liveCount;
    }

    // Ends a tween early: punches and shakes put the object back where they found it.
    void end(std::uint32_t i) {
        Slot& s = slots[i];
        // Needs `begun`, since the rest value is unknown before that. Other kinds leave the object
        // where the last step put it, and no callback is sent on an early end.
        if (SceneObject* o = s.object.get(); o && s.begun && (isPunch(s.kind) || isShake(s.kind))) write(s, *o, s.a);
        release(i);
    }

    // ---- Reading and writing the animated property --------------------------------------
    glm::vec3 read(const Slot& s, const SceneObject& o) const {
        switch (s.kind) {
            case TweenKind::MoveTo:
            case TweenKind::MoveFrom:
            case TweenKind::MovePath:
            case TweenKind::PunchPosition:
            case TweenKind::ShakePosition: return s.isLocal ? o.localPosition() : o.position();
            case TweenKind::ScaleTo:
            case TweenKind::ScaleFrom:
            case TweenKind::PunchScale:
            case TweenKind::ShakeScale: return o.localScale();
            case TweenKind::RotateTo:
            case TweenKind::PunchRotation: return s.isLocal ? o.localEulerAngles() : o.eulerAngles();
            case TweenKind::FadeFrom: {
                // An object that no accessor covers reads as fully opaque.
                float alpha = 1.0f;
                if (s.alphaAccess >= 0) {
                    const AlphaAccess& acc = alphaAccess[static_cast<std::size_t>(s.alphaAccess)];
                    engine.guard(nullptr, "tween alpha", [&] { acc.get(o, alpha); });
                }
                return glm::vec3(alpha, 0.0f, 0.0f);
            }
            case TweenKind::ValueTo: break;
        }
        return glm::vec3(0.0f);
    }

    void write(const Slot& s, SceneObject& o, const glm::vec3& v) {
        switch (s.kind) {
            case TweenKind::MoveTo:
            case TweenKind::MoveFrom:
            case TweenKind::MovePath:
            case TweenKind::PunchPosition:
            case TweenKind::ShakePosition:
                if (s.isLocal) o.setLocalPosition(v);
                else o.setPosition(v);
                break;
            case TweenKind::ScaleTo:
            case TweenKind::ScaleFrom:
            case TweenKind::PunchScale:
            case TweenKind::ShakeScale: o.setLocalScale(v); break;
            case TweenKind::RotateTo:
            case TweenKind::PunchRotation:
                if (s.isLocal) o.setLocalEulerAngles(v);
                else o.setEulerAngles(v);
                break;
            case TweenKind::FadeFrom:
                if (s.alphaAccess >= 0) {
                    const AlphaAccess& acc = alphaAccess[static_cast<std::size_t>(s.alphaAccess)];
                    engine.guard(nullptr, "tween alpha", [&] { acc.set(o, v.x); });
                }
                break;
            // A value tween changes nothing on the object; its number reaches the script through
            // the update callback in notify().
            case TweenKind::ValueTo: break;
        }
    }

    // Asks the accessors in the order they were added and returns the first that reports an alpha,
    // or -1. The index stays valid because accessors are only ever appended.
    int findAlphaAccess(const SceneObject& o) {
        for (std::size_t i = 0; i < alphaAccess.size(); ++i) {
            bool has = false;
            float alpha = 0.0f;
            engine.guard(nullptr, "tween alpha", [&] { has = alphaAccess[i].get(o, alpha); });
            if (has) return static_cast<int>(i);
        }
        return -1;
    }

    // ---- Starting ---------------------------------------------------------------------
    bool start(SceneObject& o, TweenKind kind, const TweenSpec& spec) {
        if (o.isDestroying()) return false;
        if (const std::uint32_t running = findKind(o, kind); running != kNone) {
            // Repeating the same request every frame therefore lets the tween go on instead of
            // restarting it.
            if (cold[running].spec == spec) return false;
            // Ending first puts a punched or shaken object back at rest, so the new tween does not
            // take a displaced value as its rest value.
            end(running);
        }
        const std::uint32_t i = acquire(o);
        cold[i].spec = spec;
        Slot& s = slots[i];
        s.kind = kind;
        setTime(s, spec.time);
        s.delay = spec.delay > 0.0f ? spec.delay : 0.0f;  // also for NaN
        s.ease = spec.easeType;
        s.loop = spec.loopType;
        s.isLocal = spec.isLocal;
        s.realTime = spec.ignoreTimeScale;
        s.bornFrame = engine.frameCount();
        s.notifyUpdate = !spec.onUpdate.empty();
        s.notifyComplete = !spec.onComplete.empty();
        // The serial gives each tween its own sequence, and the same order of starts gives the
        // same sequences again.
        s.noise = 0x9e3779b9u * ++serial + 0x7f4a7c15u;
        // A zero state would stay zero under the shifts in nextNoise(), and the shake would stop
        // being random.
        if (s.noise == 0) s.noise = 1;
        // From-tweens jump now and travel back to what the object has at the request.
        switch (kind) {
            case TweenKind::MoveFrom:
            case TweenKind::ScaleFrom:
                // b must be read before the write below moves the object. With position x = 5 at
                // the request and a spec of x = 0, the object jumps to 0 and travels back to 5;
                // axes that are not given do not move.
                s.b = read(s, o);
                s.a = withAxes(kind == TweenKind::MoveFrom ? spec.position : spec.scale, spec, s.b);
                write(s, o, s.a);
                break;
            case TweenKind::FadeFrom: {
                // Accessors are outside code: the slot is looked up again after each call.
                const int access = findAlphaAccess(o);
                // Must be stored before the read below, which goes through this accessor to find
                // the alpha to return to.
                slots[i].alphaAccess = access;
                const glm::vec3 home = read(slots[i], o);
                slots[i].b = home;
                slots[i].a = glm::vec3(spec.alpha, 0.0f, 0.0f);
                write(slots[i], o, slots[i].a);
                break;
            }
            default: break;
        }
        return true;
    }

    static void setTime(Slot& s, float seconds) {
        s.time = seconds > 0.0f ? seconds : 0.0f;  // also for NaN
        // Zero stands for "no time", so callers test time before relying on this factor.
        s.perTime = s.time > 0.0f ? 1.0 / s.time : 0.0;
    }

    // Takes the start values when the tween begins to move.
    void begin(Slot& s, Cold& c, const SceneObject& o) {
        s.begun = true;
        const TweenSpec& spec = c.spec;
        switch (s.kind) {
            case TweenKind::MoveTo:
                s.a = read(s, o);
                s.b = withAxes(spec.position, spec, s.a);
                break;
            case TweenKind::ScaleTo:
                s.a = read(s, o);
                s.b = withAxes(spec.scale, spec, s.a);
                break;
            case TweenKind::RotateTo: {
                s.a = read(s, o);
                c.exactEnd = withAxes(spec.rotation, spec, s.a);
                const glm::vec3 turn = c.exactEnd - s.a;
                // The end is placed within half a turn of the start, so the object takes the short
                // way. From 10 to 350 degrees the turn of 340 becomes -20 and the tween runs from
                // 10 to -10; exactEnd then writes 350 on the last step.
                s.b = s.a + glm::vec3(shortWay(turn.x), shortWay(turn.y), shortWay(turn.z));
                break;
            }
            case TweenKind::MovePath: {
                s.a = read(s, o);
                c.points.clear();
                c.reach.clear();
                // The object's own position is the first point, at distance 0, so the lists hold
                // one entry more than the spec's path and are never empty.
                c.points.push_back(s.a);
                c.reach.push_back(0.0f);
                for (const glm::vec3& p : spec.path) {
                    // Adds the straight distance from the previous point, so reach never
                    // decreases, as the binary search in pathPoint() requires.
                    c.reach.push_back(c.reach.back() + glm::length(p - c.points.back()));
                    c.points.push_back(p);
                }
                s.b = c.points.back();
                // A speed overrides the time given in the spec: a path of length 10 at speed 4
                // takes 2.5 seconds. Its length is known only here, which is why pathDuration()
                // has no answer before the tween begins.
                if (spec.speed > 0.0f) setTime(s, c.reach.back() / spec.speed);
                break;
            }
            case TweenKind::PunchPosition:
            case TweenKind::PunchScale:
            case TweenKind::PunchRotation:
            case TweenKind::ShakePosition:
            case TweenKind::ShakeScale:
                s.a = read(s, o);
                // Axes that are not given get an amount of 0 and so stay still.
                s.b = withAxes(spec.amount, spec, glm::vec3(0.0f));
                break;
            case TweenKind::ValueTo:
                s.a = glm::vec3(spec.from, 0.0f, 0.0f);
                s.b = glm::vec3(spec.to, 0.0f, 0.0f);
                break;
            case TweenKind::MoveFrom:
            case TweenKind::ScaleFrom:
            case TweenKind::FadeFrom: break;  // set at the request
        }
    }

    float nextNoise(Slot& s) {
        // xorshift32: cheap, and the same sequence on every run.
        std::uint32_t x = s.noise;
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        s.noise = x;
        // Maps the 32-bit state onto -1 to 1: a state of 2147483648, half the range, gives 0.
        return static_cast<float>(x) * (2.0f / 4294967296.0f) - 1.0f;
    }

    // Finds the point at a fraction of the path's length, so long segments take proportionally
    // longer than short ones. With reach {0, 4, 10} and t = 0.7 the distance is 7, which falls in
    // the second segment, half way along it.
    glm::vec3 pathPoint(const Cold& c, float t) const {
        const float total = c.reach.back();
        const float d = t * total;
        const auto it = std::upper_bound(c.reach.begin(), c.reach.end(), d);
        std::size_t seg = static_cast<std::size_t>(it - c.reach.begin());
        // Keeps seg - 1 and seg both inside the list, including for a distance at or beyond the
        // end or below 0. It needs at least two points, which valueAt() checks before calling.
        seg = std::clamp<std::size_t>(seg, 1, c.points.size() - 1);
        const float len = c.reach[seg] - c.reach[seg - 1];
        // Two equal points in a row make a segment of no length; taking its end avoids a division
        // by zero.
        const float f = len > 0.0f ? std::clamp((d - c.reach[seg - 1]) / len, 0.0f, 1.0f) : 1.0f;
        return lerp3(c.points[seg - 1], c.points[seg], f);
    }

    // The value at linear fraction `t` of the current pass; `last` on the final step.
    glm::vec3 valueAt(Slot& s, std::uint32_t i, float t, bool last) {
        switch (s.kind) {
            case TweenKind::PunchPosition:
            case TweenKind::PunchScale:
            case TweenKind::PunchRotation:
                if (last) return s.a;
                // The sine swings through rest while 1 - t shrinks the reach. At t = 0.1 the sine
                // is 1, giving 0.9 of the amount; at t = 0.3 it is -1, giving 0.7 the other way.
                return s.a + s.b * ((1.0f - t) * std::sin(kPunchHalfSwings * kPi * t));
            case TweenKind::ShakePosition:
            case TweenKind::ShakeScale: {
                if (last) return s.a;
                const float reach = 1.0f - t;
                // Three separate statements in order, so each axis always gets the same draw of
                // the sequence. The reach falls evenly to 0, without the ease curve.
                const float nx = nextNoise(s), ny = nextNoise(s), nz = nextNoise(s);
                return s.a + s.b * glm::vec3(nx, ny, nz) * reach;
            }
            case TweenKind::MovePath:
                if (last || t >= 1.0f) return s.b;
                return cold[i].points.size() < 2 ? s.a : pathPoint(cold[i], ease(s.ease, t));
            case TweenKind::RotateTo:
                if (last) return cold[i].exactEnd;
                break;
            default: break;
        }
        if (last) return s.b;
        return lerp3(s.a, s.b, ease(s.ease, t));
    }

    // ---- The frame -----------------------------------------------------------------------
    void update() {
        const long long frame = engine.frameCount();
        const double scaled = engine.delta();
        const double real = engine.unscaledDelta();
        for (std::size_t n = 0; n < slots.size(); ++n) {
            const auto i = static_cast<std::uint32_t>(n);
            Slot& s = slots[i];
            if (!s.live) continue;
            SceneObject* o = s.object.get();
            if (!o) {
                release(i);  // destroyed: ends without a word
                continue;
            }
            // Skipped tweens do not gather time: a paused tween, or one on an inactive object,
            // later goes on from where it stood, and its delay waits too.
            if (s.paused || s.bornFrame == frame || !o->isActiveInTree() || o->isDestroying()) continue;
            s.elapsed += s.realTime ? real : scaled;
            // Time is counted from the request, so the part of a frame that reaches past the delay
            // already belongs to the run. A delay of 1 with 1.02 elapsed gives a run of 0.02.
            if (s.elapsed < s.delay) continue;
            // Comes before the run is measured, since a path with a speed gets its real time here.
            if (!s.begun) begin(s, cold[i], *o);

            const double run = s.elapsed - s.delay;
            float t = 1.0f;
            bool last = false;
            if (s.loop == LoopType::none || s.time <= 0.0f) {
                // A looping tween of no length holds its end and never completes.
                last = s.loop == LoopType::none && run >= s.time;
                if (!last) t = s.time > 0.0f ? static_cast<float>(run * s.perTime) : 1.0f;
            } else {
                // Splits the run into whole passes and the fraction of the current one. With time
                // 2 and a run of 2.5, p is 1.25: one pass is done and t is 0.25, which ping-pong
                // turns into 0.75 on the way back.
                const double p = run * s.perTime;
                const double passes = std::floor(p);
                t = static_cast<float>(p - passes);
                // The parity is taken on the double: a tiny time makes more passes than any
                // integer holds.
                const bool backLeg = std::fmod(passes, 2.0) != 0.0;
                // A punch or a shake has no way back: ping-pong repeats it like a loop.
                if (s.loop == LoopType::pingPong && backLeg && !isPunch(s.kind) && !isShake(s.kind)) t = 1.0f - t;
            }
            const glm::vec3 v = valueAt(s, i, t, last);
            write(s, *o, v);
            // An alpha accessor is outside code: look the slot up again after it ran.
            if (!slots[i].notifyUpdate && !(last && slots[i].notifyComplete)) {
                if (last) release(i);
                continue;
            }
            notify(i, *o, v.x, last);
        }
        // Cross-fades get the unscaled time, so a change of the time scale does not affect them.
        updateFades(frame, real);
    }

    // Callbacks may start, stop or replace tweens (and so reuse this very slot): everything
    // they need is copied out first.
    void notify(std::uint32_t i, SceneObject& o, float value, bool last) {
        const Slot& s = slots[i];
        const TweenSpec& spec = cold[i].spec;
        const bool isValue = s.kind == TweenKind::ValueTo;
        const bool update = s.notifyUpdate;
        const bool complete = last && !spec.onComplete.empty();
        // Without a target of its own, the callback goes to the tweened object.
        Ref<SceneObject> updateTarget = spec.onUpdateTarget ? spec.onUpdateTarget : Ref<SceneObject>(&o);
        Ref<SceneObject> completeTarget = spec.onCompleteTarget ? spec.onCompleteTarget : Ref<SceneObject>(&o);
        if (update) updateMethod = spec.onUpdate;
        eng::Value params;
        if (complete) {
            completeMethod = spec.onComplete;
            params = spec.onCompleteParams;
        }
        // Released before the callbacks, so a completion method that starts the same kind again
        // gets a fresh tween instead of being compared with the finished one.
        if (last) release(i);
        // On the last step the update goes out before the completion. Only a value tween passes
        // its current number; other kinds pass an empty value.
        if (update) send(updateTarget, updateMethod, isValue ? eng::Value(value) : eng::Value());
        if (complete) send(completeTarget, completeMethod, params);
    }

    // ---- Cross-fades -------------------------------------------------------------------
    void crossFade(const Tracked& owner, float from, float to, float seconds, std::function<void(float)> apply) {
        // An owner has one fade at a time: a new one silently replaces the old, even when `apply`
        // is empty, in which case the call only stops.
        stopFade(owner);
        if (!apply) return;
        // Written as a negation so that NaN counts as instant too. An instant fade applies its end
        // value once and leaves no entry behind.
        const bool instant = !(seconds > 0.0f);
        engine.guard(nullptr, "cross-fade", [&] { apply(instant ? to : from); });
        if (instant) return;
        Fade f;
        f.owner = &owner;
        f.life = owner.lifeToken();
        f.apply = std::move(apply);
        f.from = from;
        f.to = to;
        f.seconds = seconds;
        f.bornFrame = engine.frameCount();
        f.live = true;
        (updatingFades ? newFades : fades).push_back(std::move(f));
    }

    // Only marks entries as dead. Both lists keep their elements in place, so this may be called
    // from an apply function while updateFades() walks the list.
    void stopFade(const Tracked& owner) {
        for (auto* list : {&fades, &newFades})
            for (Fade& f : *list)
                if (f.live && f.owner == &owner) f.live = false;
    }

    bool isFading(const Tracked& owner) const {
        for (const auto* list : {&fades, &newFades})
            for (const Fade& f : *list)
                if (f.live && f.owner == &owner && f.life->alive) return true;
        return false;
    }

    void updateFades(long long frame, double real) {
        // newFades needs no look here: it is filled only during the loop below and emptied at its
        // end.
        if (fades.empty()) return;
        updatingFades = true;
        for (Fade& f : fades) {
            if (!f.live) continue;
            if (!f.life->alive) {
                // The owner is gone, so its function is not called again and the entry falls out
                // after the loop.
                f.live = false;
                continue;
            }
            if (f.bornFrame == frame) continue;
            f.elapsed += real;
            const bool done = f.elapsed >= f.seconds;
            // The last step uses the end value itself. Going from 0 to 1 over 4 seconds, 1 second
            // elapsed gives 0.25.
            const float v = done ? f.to : std::lerp(f.from, f.to, static_cast<float>(f.elapsed / f.seconds));
            // Cleared before the call, so the function already sees the fade as finished on its
            // last step and may start another for the same owner.
            if (done) f.live = false;
            if (!engine.guard(nullptr, "cross-fade", [&] { f.apply(v); })) f.live = false;
        }
        updatingFades = false;
        // Dead entries are removed and new ones moved in only after the loop, when no element is
        // in use. The new ones take their first step in a later frame.
        std::erase_if(fades, [](const Fade& f) { return !f.live; });
        for (Fade& f : newFades) fades.push_back(std::move(f));
        newFades.clear();
    }
};

// ---- Tweener -------------------------------------------------------------------------

Tweener::Tweener(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(engine)) {}
Tweener::~Tweener() = default;

void Tweener::update() { impl_->update(); }

bool Tweener::start(SceneObject& target, TweenKind kind, const TweenSpec& spec) {
    return impl_->start(target, kind, spec);
}

void Tweener::pause(SceneObject& target) {
    // Marks the tweens present now; one started later on the same object runs unless pause() is
    // called again.
    impl_->forEachOf(target, [this](std::uint32_t i) { impl_->slots[i].paused = true; });
}

void Tweener::resume(SceneObject& target) {
    impl_->forEachOf(target, [this](std::uint32_t i) { impl_->slots[i].paused = false; });
}

void Tweener::stop(SceneObject& target) {
    // Punches and shakes return the object to rest, other kinds leave it where it is, and no
    // completion is sent.
    impl_->forEachOf(target, [this](std::uint32_t i) { impl_->end(i); });
}

int Tweener::count(const SceneObject& target) const {
    int n = 0;
    // as_const picks the read-only walk, since impl_ itself gives access that is not const.
    std::as_const(*impl_).forEachOf(target, [&n](std::uint32_t) { ++n; });
    return n;
}

int Tweener::count(const SceneObject& target, TweenKind kind) const {
    return impl_->findKind(target, kind) == kNone ? 0 : 1;
}

// Includes paused and delayed tweens, and those of destroyed objects until the next update()
// releases them.
int Tweener::count() const { return impl_->liveCount; }

bool Tweener::isPaused(const SceneObject& target, TweenKind kind) const {
    const std::uint32_t i = impl_->findKind(target, kind);
    return i != kNone && impl_->slots[i].paused;
}

std::optional<float> Tweener::pathDuration(const SceneObject& target) const {
    const std::uint32_t i = impl_->findKind(target, TweenKind::MovePath);
    // Before the tween begins, the time may still be replaced by one worked out from the speed, so
    // there is no answer yet.
    if (i == kNone || !impl_->slots[i].begun) return std::nullopt;
    return impl_->slots[i].time;
}

void Tweener::addAlphaAccess(AlphaAccess access) {
    // Both halves are needed, because reading and writing call them without a test; an incomplete
    // pair is ignored.
    if (access.get && access.set) impl_->alphaAccess.push_back(std::move(access));
}

std::optional<float> Tweener::alpha(const SceneObject& target) const {
    const int i = impl_->findAlphaAccess(target);
    if (i < 0) return std::nullopt;
    float a = 0.0f;
    impl_->alphaAccess[static_cast<std::size_t>(i)].get(target, a);
    return a;
}

void Tweener::setAlpha(SceneObject& target, float alpha) const {
    const int i = impl_->findAlphaAccess(target);
    // An object without an alpha accessor is left unchanged.
    if (i >= 0) impl_->alphaAccess[static_cast<std::size_t>(i)].set(target, alpha);
}

void Tweener::crossFade(const Tracked& owner, float from, float to, float seconds, std::function<void(float)> apply) {
    impl_->crossFade(owner, from, to, seconds, std::move(apply));
}

bool Tweener::isCrossFading(const Tracked& owner) const { return impl_->isFading(owner); }

void Tweener::stopCrossFade(const Tracked& owner) { impl_->stopFade(owner); }

}  // namespace eng
