#pragma once
// Ease curves of the tweening service. Every curve maps 0 to exactly 0 and 1 to exactly 1;
// in between some of them leave [0, 1] on purpose (spring, back and elastic overshoot,
// easeInBack undershoots first).
#include <optional>
#include <string_view>

namespace eng {

// The enumerator names are the names scenes and scripts write ("easeOutExpo", ...).
enum class Ease {
    linear,
    spring,
    easeInCubic,
    easeOutCubic,
    easeOutCirc,
    easeOutExpo,
    easeInBack,
    easeOutBack,
    easeInBounce,
    easeOutBounce,
    easeOutElastic,
};
inline constexpr int kEaseCount = 11;

// The eased fraction for a linear fraction `t`; t is clamped to [0, 1].
float ease(Ease curve, float t);

// "easeOutExpo" and friends, matched without regard to case.
std::optional<Ease> easeFromName(std::string_view name);
const char* easeName(Ease curve);

namespace detail {
bool equalsNoCase(std::string_view a, std::string_view b);
}  // namespace detail

}  // namespace eng
