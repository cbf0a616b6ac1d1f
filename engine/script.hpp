#pragma once
// SceneScript, the base of every game script, with its scripting services: calls by
// name, StepEvent, DelayedCall and TimedRoutine.
#include <string>
#include <type_traits>
#include <vector>

#include "engine/fields.hpp"
#include "engine/object.hpp"
#include "engine/reflect.hpp"
#include "engine/routine.hpp"
#include "engine/values.hpp"

namespace eng {

struct ScheduledRoutine;

// Calls `method` on every component of `target` that has it, whether or not the object is
// active. A missing method is skipped silently; an error inside one call is logged and
// the others still run.
void send(SceneObject& target, const std::string& method, const Value& arg = {});
void send(const Ref<SceneObject>& target, const std::string& method, const Value& arg = {});
// The same for the methods of two objects (registered with two `SceneObject*` parameters).
void send(SceneObject& target, const std::string& method, SceneObject* first, SceneObject* second);
// Whether a call by name of `method` can reach anything on `target`: a method of that name on
// one of its components, or the engine's own `setActive`. The scene loader refuses bindings
// that cannot.
bool respondsTo(const SceneObject& target, const std::string& method);

// An ordered list of calls authored in the scene.
class StepEvent {
public:
    struct Binding {
        Ref<SceneObject> target;
        std::string method;
        Value arg;
    };

    // Calls the bindings in order. A bound call may invoke this same event again or
    // change its bindings: each invocation works on the list as it was when it began.
    void fire() const;
    bool hasBindings() const { return !bindings_.empty(); }
    int bindingCount() const { return static_cast<int>(bindings_.size()); }
    void addBinding(SceneObject* target, std::string method, Value arg = {});
    const std::vector<Binding>& bindings() const { return bindings_; }
    std::vector<Binding>& bindings() { return bindings_; }

private:
    std::vector<Binding> bindings_;
};

template <>
struct FieldTraits<StepEvent> {
    static const char* kind() { return "step event"; }
    static void remap(StepEvent& e, const RemapTable& t);
    static void load(StepEvent& out, const nlohmann::json& j, LoadContext& ctx);
};
// Reads one call-by-name argument: a number, bool, string, or {"object": "path"}.
Value loadValue(const nlohmann::json& j, LoadContext& ctx);

class SceneScript : public Component {
public:
    // DelayedCall: this script's own method by name, after `delay` scaled seconds.
    void callLater(const std::string& method, float delay);
    // Repeats every `period` scaled seconds after the first call; a period of 0 calls
    // once per frame.
    void callRepeating(const std::string& method, float delay, float period);
    void cancelCalls();
    void cancelCalls(const std::string& method);
    bool isCallPending(const std::string& method) const;

    // TimedRoutine. Starting runs the routine synchronously up to its first wait.
    RoutineHandle StartRoutine(TimedRoutine routine, const std::string& name = {});
    template <class T, class... P, class... A>
    RoutineHandle StartRoutine(TimedRoutine (T::*fn)(P...), A&&... args) {
        static_assert((!std::is_reference_v<P> && ...),
                      "routine parameters are taken by value: a routine outlives the arguments it was started with");
        const std::string* n = T::staticType().routineName(fn);
        if (!canStartRoutine(n ? *n : std::string("(unnamed)"))) return {};
        return StartRoutine((static_cast<T*>(this)->*fn)(std::forward<A>(args)...), n ? *n : std::string());
    }
    RoutineHandle StartRoutine(const std::string& name, const Value& arg = {});
    void StopRoutine(const std::string& name);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    int runningRoutineCount() const;

private:
    friend class Scheduler;
    bool canStartRoutine(const std::string& name);
    ScheduledRoutine* routines_ = nullptr;  // the scheduler's list of this script's routines that run
};

}  // namespace eng
