/*
 * Implements calls by method name and the script services built on them. send() finds matching
 * methods through each component's type information and runs them under the engine's guard. A
 * StepEvent holds a list of such calls, which load() reads and checks from JSON and fire() passes
 * to send() in order. The SceneScript methods at the end hand delayed calls and routines to the
 * engine's scheduler.
 */
#include "engine/script.hpp"

#include "engine/engine.hpp"
#include "engine/scheduler.hpp"

namespace eng {

// The kind of the argument takes part in the lookup, so a method is found by name and kind
// together. A bool setActive goes to the object itself and no component is asked; with another
// kind it is looked up like any other name.
void send(SceneObject& target, const std::string& method, const Value& arg) {
    Engine& engine = target.engine();
    const ArgKind kind = kindOf(arg);
    // Scenes switch objects on and off straight from their bindings, without a script of their own.
    if (method == "setActive" && kind == ArgKind::Bool) {
        target.setActive(std::get<bool>(arg));
        return;
    }
    // Collect first: a call may add or remove components of the target.
    std::vector<std::pair<Ref<Component>, const MethodInfo*>> calls;
    for (auto& c : target.components())
        if (!c->isDestroying())
            if (const MethodInfo* m = c->type().method(method, kind)) calls.emplace_back(c.get(), m);
    // A component destroyed by an earlier call of this loop yields null here and is skipped.
    for (auto& [ref, m] : calls) {
        const MethodInfo* info = m;  // clang 14 cannot capture a structured binding
        if (Component* c = ref.get()) engine.guard(c, method.c_str(), [&] { info->call(*c, arg); });
    }
}

void send(const Ref<SceneObject>& target, const std::string& method, const Value& arg) {
    if (SceneObject* o = target.get()) send(*o, method, arg);
}

// Works like the one-argument form, but looks methods up as taking an object pair and has no
// setActive shortcut.
void send(SceneObject& target, const std::string& method, SceneObject* first, SceneObject* second) {
    Engine& engine = target.engine();
    std::vector<std::pair<Ref<Component>, const MethodInfo*>> calls;
    for (auto& c : target.components())
        if (!c->isDestroying())
            if (const MethodInfo* m = c->type().method(method, ArgKind::ObjectPair)) calls.emplace_back(c.get(), m);
    // Either object may be destroyed by an earlier call: the later ones get null for it. As with
    // one argument, a method of that name without parameters is called without them.
    const Ref<SceneObject> a(first), b(second);
    for (auto& [ref, m] : calls) {
        const MethodInfo* info = m;
        if (Component* c = ref.get())
            engine.guard(c, method.c_str(), [&] {
                if (info->callPair) info->callPair(*c, a.get(), b.get());
                else info->call(*c, Value{});
            });
    }
}

// Compares names only. A true answer does not promise that the argument's kind fits; send()
// decides that and passes over components without a match.
bool respondsTo(const SceneObject& target, const std::string& method) {
    if (method == "setActive") return true;
    for (auto& c : target.components())
        if (c->type().methods.count(method)) return true;
    return false;
}

// send() receives references to the method and argument. They live in the snapshot, so a call that
// changes bindings_ cannot leave them dangling. Targets are resolved at their turn, and one that
// is gone by then is skipped.
void StepEvent::fire() const {
    const std::vector<Binding> snapshot = bindings_;
    for (const Binding& b : snapshot)
        if (SceneObject* o = b.target.get()) send(*o, b.method, b.arg);
}

void StepEvent::addBinding(SceneObject* target, std::string method, Value arg) {
    bindings_.push_back({target, std::move(method), std::move(arg)});
}

// A binding can refer to objects twice, as target and as argument; both must be remapped or the
// argument would stay on the old object.
void FieldTraits<StepEvent>::remap(StepEvent& e, const RemapTable& t) {
    for (auto& b : e.bindings()) {
        detail::remapRef(b.target, t);
        if (auto* r = std::get_if<Ref<SceneObject>>(&b.arg)) detail::remapRef(*r, t);
    }
}

// The JSON type picks the argument kind, and with it the method that send() finds: 3 loads as an
// integer, 3.0 as a float. Null gives the same empty value as a missing argument.
Value loadValue(const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) return {};
    if (j.is_boolean()) return j.get<bool>();
    // Must come before is_number(), which is true for integers too. 5000000000 is thus reported as
    // out of range and not turned into a float.
    if (j.is_number_integer()) {
        if (auto v = detail::int32Of(j)) return *v;
        ctx.error("argument out of 32-bit range");
        return {};
    }
    if (j.is_number()) {
        float f = 0.0f;
        if (!detail::readNumber(j, f, ctx)) return {};
        return f;
    }
    if (j.is_string()) return j.get<std::string>();
    // The size check refuses objects with further keys, which then reach the error below.
    if (j.is_object() && j.contains("object") && j.size() == 1) {
        Ref<SceneObject> r;
        detail::loadObjectRef(r, j.at("object"), ctx);
        return r;
    }
    ctx.error("argument must be a number, bool, string or {\"object\": path}");
    return {};
}

// Bindings are gathered in a local event and moved to out at the end; input that is not an array
// leaves out as it was. A malformed binding is reported and skipped, so one load can name several
// problems.
void FieldTraits<StepEvent>::load(StepEvent& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) {
        ctx.error("expected an array of bindings");
        return;
    }
    StepEvent e;
    for (const auto& b : j) {
        if (!b.is_object() || !b.contains("target") || !b.contains("method") || !b.at("method").is_string()) {
            ctx.error("a binding needs \"target\" and \"method\"");
            continue;
        }
        // An unknown key is an error, but the binding is still read so that its other problems
        // show up too.
        for (auto& [k, v] : b.items())
            if (k != "target" && k != "method" && k != "arg") ctx.error("unknown binding key \"" + k + "\"");
        StepEvent::Binding binding;
        detail::loadObjectRef(binding.target, b.at("target"), ctx);
        binding.method = b.at("method").get<std::string>();
        // The method can be checked only when the target was found. The message names the path as
        // written, or the object's name if the target was not a string.
        if (const SceneObject* t = binding.target.get(); t && !respondsTo(*t, binding.method))
            ctx.error("no method \"" + binding.method + "\" on \"" +
                      (b.at("target").is_string() ? b.at("target").get<std::string>() : t->name) + "\"");
        if (b.contains("arg")) binding.arg = loadValue(b.at("arg"), ctx);
        e.bindings().push_back(std::move(binding));
    }
    out = std::move(e);
}

// ---- SceneScript services --------------------------------------------------------------

void SceneScript::callLater(const std::string& method, float delay) {
    engine().scheduler().invoke(*this, method, delay, -1.0f);
}

void SceneScript::callRepeating(const std::string& method, float delay, float period) {
    // The scheduler takes a negative period as "once", so it is raised to 0 here, which repeats
    // every frame.
    engine().scheduler().invoke(*this, method, delay, period < 0.0f ? 0.0f : period);
}

void SceneScript::cancelCalls() { engine().scheduler().cancelInvoke(*this, nullptr); }
void SceneScript::cancelCalls(const std::string& method) { engine().scheduler().cancelInvoke(*this, &method); }
bool SceneScript::isCallPending(const std::string& method) const {
    return engine().scheduler().isInvoking(*this, method);
}

RoutineHandle SceneScript::StartRoutine(TimedRoutine routine, const std::string& name) {
    return engine().scheduler().start(*this, std::move(routine), name);
}

// Asked before the coroutine is created, so an inactive object's routine function is not even
// called. The scheduler's start() repeats the test for routines handed over ready made.
bool SceneScript::canStartRoutine(const std::string& name) {
    if (object().isActiveInTree() && !object().isDestroying()) return true;
    engine().log("Routine \"" + name + "\" of " + type().name + " not started: object \"" + object().name +
                 "\" is inactive");
    return false;
}

// The argument's kind selects among routines as it does among methods. The result is an empty
// handle when nothing matches or the object is inactive.
RoutineHandle SceneScript::StartRoutine(const std::string& name, const Value& arg) {
    const RoutineInfo* info = type().routine(name, kindOf(arg));
    if (!info) {
        engine().log(type().name + " on \"" + object().name + "\": no routine \"" + name + "\"");
        return {};
    }
    if (!canStartRoutine(name)) return {};
    return StartRoutine(info->start(*this, arg), name);
}

void SceneScript::StopRoutine(const std::string& name) { engine().scheduler().stop(*this, name); }
// The handle alone identifies the routine, so this can also stop one that belongs to another
// script.
void SceneScript::StopRoutine(RoutineHandle handle) { engine().scheduler().stop(handle); }
void SceneScript::StopAllRoutines() { engine().scheduler().stopAll(*this); }
int SceneScript::runningRoutineCount() const { return engine().scheduler().routineCount(*this); }

}  // namespace eng
