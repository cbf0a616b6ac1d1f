#pragma once
// Plain value types shared by scripts, fields and calls by name.
#include <glm/glm.hpp>
#include <string>
#include <variant>

#include "engine/handle.hpp"

namespace eng {

class SceneObject;

// Colour channels are stored as given (scenes write 255 for full) and clamped only when drawn.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    friend bool operator==(const Color&, const Color&) = default;
    Color clamped() const;
};

// The argument of a call by name: none, int, float, bool, string or an object.
using Value = std::variant<std::monostate, int, float, bool, std::string, Ref<SceneObject>>;
// `ObjectPair` is no kind of `Value`: it marks the methods that take two objects (a dragged item
// and what it met), called only through the two-object `send`.
enum class ArgKind { None, Int, Float, Bool, String, Object, ObjectPair };
inline ArgKind kindOf(const Value& v) { return static_cast<ArgKind>(v.index()); }

}  // namespace eng
