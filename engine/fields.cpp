#include "engine/fields.hpp"

#include <cmath>
#include <cstdint>

namespace eng {

void FieldTraits<int>::load(int& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_number_integer()) {
        ctx.error("expected an int");
        return;
    }
    const auto v = j.get<long long>();
    if (v < INT32_MIN || v > INT32_MAX) {
        ctx.error("int out of 32-bit range");
        return;
    }
    out = static_cast<int>(v);
}

namespace detail {

bool readNumber(const nlohmann::json& j, float& out, LoadContext& ctx) {
    if (!j.is_number()) {
        ctx.error("expected a number");
        return false;
    }
    const double v = j.get<double>();
    if (!std::isfinite(v)) {
        ctx.error("expected a finite number");
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

bool readFloats(const nlohmann::json& j, float* out, int n, const char* const* names, LoadContext& ctx) {
    if (j.is_array()) {
        if (static_cast<int>(j.size()) != n) {
            ctx.error("expected " + std::to_string(n) + " numbers");
            return false;
        }
        for (int i = 0; i < n; ++i)
            if (!readNumber(j[static_cast<std::size_t>(i)], out[i], ctx)) return false;
        return true;
    }
    if (j.is_object()) {
        for (auto& [k, v] : j.items()) {
            bool known = false;
            for (int i = 0; i < n; ++i)
                if (k == names[i]) {
                    known = true;
                    if (!readNumber(v, out[i], ctx)) return false;
                }
            if (!known) {
                ctx.error("unknown component \"" + k + "\"");
                return false;
            }
        }
        return true;
    }
    ctx.error("expected an array of " + std::to_string(n) + " numbers");
    return false;
}

void loadObjectRef(Ref<SceneObject>& out, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) {
        ctx.error("expected an object path");
        return;
    }
    out = ctx.resolveObject(j.get<std::string>());
}

Component* loadComponentRef(const nlohmann::json& j, LoadContext& ctx, Component* (*pick)(SceneObject&),
                            const char* typeName) {
    const nlohmann::json* path = &j;
    if (j.is_object()) {
        if (!j.contains("object") || j.size() != 1) {
            ctx.error("a component reference is a path or {\"object\": path}");
            return nullptr;
        }
        path = &j.at("object");
    }
    if (!path->is_string()) {
        ctx.error("expected an object path");
        return nullptr;
    }
    SceneObject* o = ctx.resolveObject(path->get<std::string>());
    if (!o) return nullptr;
    Component* c = pick(*o);
    if (!c) ctx.error("object \"" + path->get<std::string>() + "\" has no " + typeName);
    return c;
}

}  // namespace detail
}  // namespace eng
