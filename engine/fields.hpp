/*
 * Specialises FieldTraits for the basic field types, so that generic code can name, load and remap
 * a field knowing only its C++ type. On a wrong JSON type the field keeps its earlier value,
 * except that a component reference becomes null. Remapping does real work only for Ref fields and
 * for vectors, which pass it on to their elements. The longer loaders are plain functions in
 * detail, and the templates here add the type.
 */
#pragma once
// Field types a component may expose to the scene editor, and how each is read from a
// scene file and copied when an object tree is instantiated.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets.hpp"
#include "engine/object.hpp"
#include "engine/reflect.hpp"

namespace eng {

class StepEvent;

namespace detail {
// A JSON integer that fits 32 bits; nothing for anything else.
std::optional<int> int32Of(const nlohmann::json& j);
bool readNumber(const nlohmann::json& j, float& out, LoadContext& ctx);
bool readFloats(const nlohmann::json& j, float* out, int n, const char* const* names, LoadContext& ctx);
void loadObjectRef(Ref<SceneObject>& out, const nlohmann::json& j, LoadContext& ctx);
// Finds a component by type on the object the JSON names ("path" or {"object": path}).
Component* loadComponentRef(const nlohmann::json& j, LoadContext& ctx, Component* (*pick)(SceneObject&),
                            const char* typeName);
// Redirects r only when its target is a key of the table. With A mapped to B, a reference to A
// becomes one to B, while a reference to an object outside the table stays as it is. Null and dead
// references both read as null and are left alone.
template <class T>
void remapRef(Ref<T>& r, const RemapTable& table) {
    if (T* p = r.get()) {
        auto it = table.find(p);
        // The cast is unchecked: it relies on the table pairing each target with one of the same
        // type.
        if (it != table.end()) r = static_cast<T*>(it->second);
    }
}
}  // namespace detail

template <>
struct FieldTraits<bool> {
    static const char* kind() { return "bool"; }
    static void remap(bool&, const RemapTable&) {}
    // Numbers are not taken for bools, so 0 and 1 are errors.
    static void load(bool& out, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_boolean()) out = j.get<bool>();
        else ctx.error("expected a bool");
    }
};
template <>
struct FieldTraits<int> {
    static const char* kind() { return "int"; }
    static void remap(int&, const RemapTable&) {}
    static void load(int& out, const nlohmann::json& j, LoadContext& ctx);
};
template <>
struct FieldTraits<float> {
    static const char* kind() { return "float"; }
    static void remap(float&, const RemapTable&) {}
    // The result can be dropped: readNumber has already reported a failure and left out alone.
    static void load(float& out, const nlohmann::json& j, LoadContext& ctx) { detail::readNumber(j, out, ctx); }
};
template <>
struct FieldTraits<std::string> {
    static const char* kind() { return "string"; }
    static void remap(std::string&, const RemapTable&) {}
    static void load(std::string& out, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_string()) out = j.get<std::string>();
        else ctx.error("expected a string");
    }
};
template <>
struct FieldTraits<glm::vec2> {
    static const char* kind() { return "vector2"; }
    static void remap(glm::vec2&, const RemapTable&) {}
    // Starts from the current value so that the object form may name only some components, and
    // writes back only when the whole read succeeds. With out at (1, 2), {"y": 5} gives (1, 5),
    // while {"y": 5, "q": 0} is an error and leaves (1, 2).
    static void load(glm::vec2& out, const nlohmann::json& j, LoadContext& ctx) {
        static const char* const names[] = {"x", "y"};
        float v[2] = {out.x, out.y};
        if (detail::readFloats(j, v, 2, names, ctx)) out = {v[0], v[1]};
    }
};
template <>
struct FieldTraits<glm::vec3> {
    static const char* kind() { return "vector3"; }
    static void remap(glm::vec3&, const RemapTable&) {}
    static void load(glm::vec3& out, const nlohmann::json& j, LoadContext& ctx) {
        // The order must match v, because readFloats stores the number for names[i] in v[i].
        static const char* const names[] = {"x", "y", "z"};
        float v[3] = {out.x, out.y, out.z};
        if (detail::readFloats(j, v, 3, names, ctx)) out = {v[0], v[1], v[2]};
    }
};
template <>
struct FieldTraits<Color> {
    static const char* kind() { return "colour"; }
    static void remap(Color&, const RemapTable&) {}
    // The array form needs all four numbers, so [1, 0, 0] is an error, while {"r": 1, "g": 0, "b":
    // 0} is accepted and keeps the current alpha.
    static void load(Color& out, const nlohmann::json& j, LoadContext& ctx) {
        static const char* const names[] = {"r", "g", "b", "a"};
        float v[4] = {out.r, out.g, out.b, out.a};
        if (detail::readFloats(j, v, 4, names, ctx)) out = {v[0], v[1], v[2], v[3]};
    }
};
template <>
struct FieldTraits<const Sprite*> {
    static const char* kind() { return "sprite"; }
    // The pointer is not redirected, so a copied component refers to the same sprite as its
    // source.
    static void remap(const Sprite*&, const RemapTable&) {}
    static void load(const Sprite*& out, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) out = nullptr;
        else if (j.is_string()) out = ctx.sprite(j.get<std::string>());
        else ctx.error("expected a sprite name");
    }
};
template <>
struct FieldTraits<const SoundClip*> {
    static const char* kind() { return "audio clip"; }
    static void remap(const SoundClip*&, const RemapTable&) {}
    static void load(const SoundClip*& out, const nlohmann::json& j, LoadContext& ctx) {
        // Null clears the field, which is how a scene file can say "no clip" without an error.
        if (j.is_null()) out = nullptr;
        else if (j.is_string()) out = ctx.audioClip(j.get<std::string>());
        else ctx.error("expected an audio clip name");
    }
};
template <>
struct FieldTraits<const MotionClip*> {
    static const char* kind() { return "animation clip"; }
    static void remap(const MotionClip*&, const RemapTable&) {}
    static void load(const MotionClip*& out, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) out = nullptr;
        else if (j.is_string()) out = ctx.animationClip(j.get<std::string>());
        else ctx.error("expected an animation clip name");
    }
};
template <>
struct FieldTraits<Ref<SceneObject>> {
    static const char* kind() { return "object reference"; }
    static void remap(Ref<SceneObject>& r, const RemapTable& t) { detail::remapRef(r, t); }
    static void load(Ref<SceneObject>& out, const nlohmann::json& j, LoadContext& ctx) {
        detail::loadObjectRef(out, j, ctx);
    }
};
// A reference to a component of type T on the named object.
template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static const char* kind() { return "component reference"; }
    static void remap(Ref<T>& r, const RemapTable& t) { detail::remapRef(r, t); }
    static void load(Ref<T>& out, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        // The lambda captures nothing, so it converts to the plain function pointer that
        // loadComponentRef takes. It also fixes the type: the result comes from get<T>() or is
        // null, which makes the downcast below valid.
        Component* c = detail::loadComponentRef(
            j, ctx, [](SceneObject& o) -> Component* { return o.template get<T>(); }, T::staticType().name.c_str());
        out = static_cast<T*>(c);
    }
};
template <class F>
struct FieldTraits<std::vector<F>> {
    static const char* kind() {
        // Static, because the returned pointer must outlive the call. Nested vectors work by
        // recursion and read "array of array of int".
        static const std::string k = std::string("array of ") + FieldTraits<F>::kind();
        return k.c_str();
    }
    static void remap(std::vector<F>& v, const RemapTable& t) {
        for (auto&& e : v) {  // &&: also the proxies of std::vector<bool>
            // remap takes an F&, which cannot bind to a proxy, so each element is copied out and
            // written back.
            F tmp = e;
            FieldTraits<F>::remap(tmp, t);
            e = tmp;
        }
    }
    static void load(std::vector<F>& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array()) {
            ctx.error(std::string("expected an array of ") + FieldTraits<F>::kind());
            return;
        }
        // Built aside and moved in at the end, so the old contents and length are replaced as a
        // whole. An element that fails to load is reported and stays at its default: [1, "x", 3]
        // read as ints gives 1, 0, 3.
        std::vector<F> v(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            F tmp{};
            FieldTraits<F>::load(tmp, j[i], ctx);
            v[i] = tmp;
        }
        out = std::move(v);
    }
};

}  // namespace eng
