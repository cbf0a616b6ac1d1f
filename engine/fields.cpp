/*
 * Turns JSON values into field values, checking type and range first and reporting a mismatch
 * through ctx.error. The number helpers build on each other: readFloats checks the shape and
 * passes each element to readNumber, which writes its output only once the value has passed. The
 * reference helpers take a path, leave the lookup to ctx.resolveObject, and for a component let a
 * function from the caller pick it on the object found.
 */
#include "engine/fields.hpp"

#include <cstdint>
#include <optional>

#include "engine/error.hpp"

namespace eng {

// Even 2.0 is refused here, since the parser stores it as a float. On either error out keeps its
// earlier value.
void FieldTraits<int>::load(int& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_number_integer()) {
        ctx.error("expected an int");
        return;
    }
    if (auto v = detail::int32Of(j)) out = *v;
    else ctx.error("int out of 32-bit range");
}

namespace detail {

std::optional<int> int32Of(const nlohmann::json& j) {
    // Unsigned first: the largest ones would wrap around as a signed read.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        // 2147483647 passes; 2147483648 falls through to the empty result.
        if (u <= static_cast<std::uint64_t>(INT32_MAX)) return static_cast<int>(u);
    } else if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int>(v);
    }
    return std::nullopt;
}

bool readNumber(const nlohmann::json& j, float& out, LoadContext& ctx) {
    if (!j.is_number()) {
        ctx.error("expected a number");
        return false;
    }
    // Checked before the conversion: a double beyond float range would become infinity.
    const std::optional<float> v = finiteFloat(j.get<double>());
    if (!v) {
        ctx.error("expected a finite number within float range");
        return false;
    }
    out = *v;
    return true;
}

// Fills out as it goes, so after a failure it may hold a mix of new and old numbers. Callers pass
// a scratch array and use it only on true.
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
    // Components not named keep what out held: {"y": 2} over (1, 5, 3) gives (1, 2, 3).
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
    // Points at j or at its "object" member, so both spellings share the checks below.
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
    // pick takes a reference, so the null object had to be turned away first.
    Component* c = pick(*o);
    if (!c) ctx.error("object \"" + path->get<std::string>() + "\" has no " + typeName);
    return c;
}

}  // namespace detail
}  // namespace eng
