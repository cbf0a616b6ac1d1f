/*
 * Answers by-name lookups on component types: a name finds a field or a list of overloads, and the
 * argument kind then picks one from that list.
 */
#include "engine/reflect.hpp"

#include <algorithm>

namespace eng {

Color Color::clamped() const {
    auto c = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    return {c(r), c(g), c(b), c(a)};
}

const FieldInfo* ComponentType::field(const std::string& fieldName) const {
    for (auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

namespace {
// On a tie the first registered wins. The result's `arg` can differ from the request: an
// ObjectPair lookup may fall back to a None entry, which has `call` set but not `callPair`.
template <class Info>
const Info* pickOverload(const std::vector<Info>& list, ArgKind arg) {
    for (auto& m : list)
        if (m.arg == arg) return &m;
    // Only this direction works: ArgTraits<float>::get converts a held int, while
    // ArgTraits<int>::get would throw on a float.
    if (arg == ArgKind::Int)
        for (auto& m : list)
            if (m.arg == ArgKind::Float) return &m;
    for (auto& m : list)
        if (m.arg == ArgKind::None) return &m;
    return nullptr;
}
}  // namespace

const MethodInfo* ComponentType::method(const std::string& methodName, ArgKind arg) const {
    auto it = methods.find(methodName);
    return it == methods.end() ? nullptr : pickOverload(it->second, arg);
}

const RoutineInfo* ComponentType::routine(const std::string& routineName, ArgKind arg) const {
    auto it = routines.find(routineName);
    return it == routines.end() ? nullptr : pickOverload(it->second, arg);
}

// Built on first use, so registration during static initialisation is fine.
ComponentRegistry& ComponentRegistry::instance() {
    static ComponentRegistry registry;
    return registry;
}

const ComponentType* ComponentRegistry::find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
}

}  // namespace eng
