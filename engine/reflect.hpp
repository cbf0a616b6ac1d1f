#pragma once
// Registration of component classes: type name, editor fields, methods callable by name
// and routines startable by name. Each class describes itself once:
//
//   class Oven : public eng::SceneScript {
//       ENGINE_COMPONENT(Oven)
//   public:
//       float heat = 0.5f;
//       void Open();
//       eng::TimedRoutine Bake(float seconds);
//       static void describe(eng::Describe<Oven>& d) {
//           d.field("heat", &Oven::heat).method("Open", &Oven::Open).routine("Bake", &Oven::Bake);
//       }
//   };
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/values.hpp"

namespace eng {

class Component;
class SceneObject;
class TimedRoutine;
struct Sprite;
struct SoundClip;
struct MotionClip;

// Maps originals to copies while an object tree is instantiated.
using RemapTable = std::unordered_map<const Tracked*, Tracked*>;

// What a field needs from the scene loader to read its JSON value.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // The object at a scene path ("Root/Child"); null after reporting an error when absent.
    virtual SceneObject* resolveObject(const std::string& path) = 0;
    virtual const Sprite* sprite(const std::string& name) = 0;
    virtual const SoundClip* audioClip(const std::string& name) = 0;
    virtual const MotionClip* animationClip(const std::string& name) = 0;
    // Reports a problem with the field being read.
    virtual void error(const std::string& message) = 0;
};

// How a field type is read from a scene file and copied by instantiate. Specialised in
// fields.hpp for every supported type.
template <class F, class = void>
struct FieldTraits;

struct FieldInfo {
    std::string name;
    std::string kind;
    std::function<void(Component& dst, const Component& src, const RemapTable* remap)> copy;
    std::function<void(Component& dst, const nlohmann::json& value, LoadContext& ctx)> load;
};

struct MethodInfo {
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const Value&)> call;
    // Set instead of `call` for a two-object method (`arg` is ObjectPair).
    std::function<void(Component&, SceneObject*, SceneObject*)> callPair;
};

struct RoutineInfo {
    ArgKind arg = ArgKind::None;
    std::function<TimedRoutine(Component&, const Value&)> start;
    std::any memberPointer;  // lets a start by reference find its name
};

class ComponentType {
public:
    std::string name;
    std::function<std::unique_ptr<Component>()> make;
    std::vector<FieldInfo> fields;
    std::unordered_map<std::string, std::vector<MethodInfo>> methods;
    std::unordered_map<std::string, std::vector<RoutineInfo>> routines;

    const FieldInfo* field(const std::string& fieldName) const;
    // The overload that takes this argument: the exact kind, else an int passed to a
    // float, else one without argument. Null when the type has no such method.
    const MethodInfo* method(const std::string& methodName, ArgKind arg) const;
    const RoutineInfo* routine(const std::string& routineName, ArgKind arg) const;
    template <class P>
    const std::string* routineName(P memberPointer) const {
        for (auto& [n, list] : routines)
            for (auto& r : list)
                if (auto* p = std::any_cast<P>(&r.memberPointer); p && *p == memberPointer) return &n;
        return nullptr;
    }
};

// Names the parameter types of one overload when a method name is overloaded.
template <class... P>
struct Args {};

// Converts a call-by-name argument to a parameter type.
template <class A>
struct ArgTraits;
template <>
struct ArgTraits<int> {
    static constexpr ArgKind kind = ArgKind::Int;
    static int get(const Value& v) { return std::get<int>(v); }
};
template <>
struct ArgTraits<float> {
    static constexpr ArgKind kind = ArgKind::Float;
    static float get(const Value& v) {
        if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
        return std::get<float>(v);
    }
};
template <>
struct ArgTraits<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
    static bool get(const Value& v) { return std::get<bool>(v); }
};
template <>
struct ArgTraits<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
    static const std::string& get(const Value& v) { return std::get<std::string>(v); }
};
template <>
struct ArgTraits<SceneObject*> {
    static constexpr ArgKind kind = ArgKind::Object;
    static SceneObject* get(const Value& v) { return std::get<Ref<SceneObject>>(v).get(); }
};
template <>
struct ArgTraits<SceneObject&> {
    static constexpr ArgKind kind = ArgKind::Object;
    static SceneObject& get(const Value& v) { return *std::get<Ref<SceneObject>>(v); }
};
template <>
struct ArgTraits<Ref<SceneObject>> {
    static constexpr ArgKind kind = ArgKind::Object;
    static Ref<SceneObject> get(const Value& v) { return std::get<Ref<SceneObject>>(v); }
};
template <class A>
using ArgOf = ArgTraits<std::remove_cv_t<std::conditional_t<std::is_same_v<std::remove_cvref_t<A>, SceneObject>, A,
                                                                 std::remove_cvref_t<A>>>>;

template <class T>
class Describe {
public:
    explicit Describe(ComponentType& type) : type_(type) {}

    template <class F>
    Describe& field(const std::string& name, F T::*member) {
        FieldInfo info;
        info.name = name;
        info.kind = FieldTraits<F>::kind();
        info.copy = [member](Component& dst, const Component& src, const RemapTable* remap) {
            auto& d = static_cast<T&>(dst).*member;
            d = static_cast<const T&>(src).*member;
            if (remap) FieldTraits<F>::remap(d, *remap);
        };
        info.load = [member](Component& dst, const nlohmann::json& value, LoadContext& ctx) {
            FieldTraits<F>::load(static_cast<T&>(dst).*member, value, ctx);
        };
        type_.fields.push_back(std::move(info));
        return *this;
    }

    template <class R, class... P>
    Describe& method(const std::string& name, R (T::*fn)(P...)) {
        static_assert(sizeof...(P) <= 1, "methods callable by name take at most one argument");
        MethodInfo info;
        if constexpr (sizeof...(P) == 0) {
            info.arg = ArgKind::None;
            info.call = [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); };
        } else {
            using A0 = std::tuple_element_t<0, std::tuple<P...>>;
            info.arg = ArgOf<A0>::kind;
            info.call = [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(ArgOf<A0>::get(v)); };
        }
        type_.methods[name].push_back(std::move(info));
        return *this;
    }
    // A method of two objects (a dragged item and the object it met); reached only by the
    // two-object send, never by bindings, which carry one argument.
    template <class R>
    Describe& method(const std::string& name, R (T::*fn)(SceneObject*, SceneObject*)) {
        MethodInfo info;
        info.arg = ArgKind::ObjectPair;
        info.callPair = [fn](Component& c, SceneObject* a, SceneObject* b) { (static_cast<T&>(c).*fn)(a, b); };
        type_.methods[name].push_back(std::move(info));
        return *this;
    }
    // The same taking both objects by reference: a call without either is skipped.
    template <class R>
    Describe& method(const std::string& name, R (T::*fn)(SceneObject&, SceneObject&)) {
        MethodInfo info;
        info.arg = ArgKind::ObjectPair;
        info.callPair = [fn](Component& c, SceneObject* a, SceneObject* b) {
            if (a && b) (static_cast<T&>(c).*fn)(*a, *b);
        };
        type_.methods[name].push_back(std::move(info));
        return *this;
    }
    // One overload of several: d.method("Stir", eng::Args<int>{}, &T::Stir).
    template <class... P>
    Describe& method(const std::string& name, Args<P...>, void (T::*fn)(P...)) {
        return method<void, P...>(name, fn);
    }

    template <class... P>
    Describe& routine(const std::string& name, TimedRoutine (T::*fn)(P...)) {
        static_assert(sizeof...(P) <= 1, "routines startable by name take at most one argument");
        static_assert((!std::is_reference_v<P> && ...),
                      "routine parameters are taken by value: a routine outlives the arguments it was started with");
        RoutineInfo info;
        info.memberPointer = fn;
        if constexpr (sizeof...(P) == 0) {
            info.arg = ArgKind::None;
            info.start = [fn](Component& c, const Value&) { return (static_cast<T&>(c).*fn)(); };
        } else {
            using A0 = std::tuple_element_t<0, std::tuple<P...>>;
            info.arg = ArgOf<A0>::kind;
            info.start = [fn](Component& c, const Value& v) { return (static_cast<T&>(c).*fn)(ArgOf<A0>::get(v)); };
        }
        type_.routines[name].push_back(std::move(info));
        return *this;
    }

private:
    ComponentType& type_;
};

template <class T>
ComponentType buildComponentType(const char* name) {
    ComponentType type;
    type.name = name;
    if constexpr (std::is_default_constructible_v<T>) type.make = [] { return std::make_unique<T>(); };
    Describe<T> d(type);
    if constexpr (requires { T::describe(d); }) T::describe(d);
    return type;
}

// Registry by type name, used by the scene loader.
class ComponentRegistry {
public:
    static ComponentRegistry& instance();
    void add(const ComponentType& type) { types_[type.name] = &type; }
    const ComponentType* find(const std::string& name) const;

private:
    std::unordered_map<std::string, const ComponentType*> types_;
};

template <class T>
const ComponentType& registerComponent() {
    const ComponentType& t = T::staticType();
    ComponentRegistry::instance().add(t);
    return t;
}

}  // namespace eng

#define ENGINE_COMPONENT(T)                                                          \
public:                                                                              \
    static const ::eng::ComponentType& staticType() {                               \
        static const ::eng::ComponentType type = ::eng::buildComponentType<T>(#T);   \
        return type;                                                                 \
    }                                                                                \
    const ::eng::ComponentType& type() const override { return staticType(); }      \
                                                                                     \
private:
