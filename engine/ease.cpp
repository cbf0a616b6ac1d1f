#include "engine/ease.hpp"

#include <array>
#include <cctype>
#include <cmath>
#include <numbers>

namespace eng {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;  // about a tenth of overshoot for the back curves

float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

constexpr std::array<const char*, kEaseCount> kNames = {
    "linear",     "spring",     "easeInCubic",  "easeOutCubic",  "easeOutCirc",   "easeOutExpo",
    "easeInBack", "easeOutBack", "easeInBounce", "easeOutBounce", "easeOutElastic",
};

}  // namespace

bool detail::equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

float ease(Ease curve, float t) {
    // The ends are answered exactly, so a tween lands on its target whatever the curve's
    // rounding near 1.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float u = 1.0f - t;
    switch (curve) {
        case Ease::linear: return t;
        case Ease::spring:
            // A damped swing about the target: first past it, then back, settling by the end.
            return 1.0f - u * u * u * std::cos(2.5f * kPi * t);
        case Ease::easeInCubic: return t * t * t;
        case Ease::easeOutCubic: return 1.0f - u * u * u;
        case Ease::easeOutCirc: return std::sqrt(1.0f - u * u);
        case Ease::easeOutExpo:
            // Scaled so that the curve really reaches 1 instead of 1 - 2^-10.
            return (1.0f - std::exp2(-10.0f * t)) / (1.0f - std::exp2(-10.0f));
        case Ease::easeInBack: return t * t * ((kBack + 1.0f) * t - kBack);
        case Ease::easeOutBack: return 1.0f - u * u * ((kBack + 1.0f) * u - kBack);
        case Ease::easeInBounce: return 1.0f - outBounce(u);
        case Ease::easeOutBounce: return outBounce(t);
        case Ease::easeOutElastic:
            return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
    }
    return t;
}

std::optional<Ease> easeFromName(std::string_view name) {
    for (int i = 0; i < kEaseCount; ++i)
        if (detail::equalsNoCase(name, kNames[static_cast<std::size_t>(i)])) return static_cast<Ease>(i);
    return std::nullopt;
}

const char* easeName(Ease curve) {
    const auto i = static_cast<std::size_t>(curve);
    return i < kNames.size() ? kNames[i] : "linear";
}

}  // namespace eng
