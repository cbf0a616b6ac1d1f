/*
 * Number parsing and message helpers for handling bad input. The parsing and conversion helpers
 * report failure as an empty optional, and parseInt turns that into a ScriptError for callers that
 * cannot go on.
 */
#include "engine/error.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace eng {

void throwIndexError(long long index, std::size_t size) {
    throw ScriptError("index " + std::to_string(index) + " out of range (size " + std::to_string(size) + ")");
}

std::optional<int> tryParseInt(std::string_view text) {
    // The cast matters: isspace on a negative char is undefined.
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars takes a minus itself, so without this digit check "--5" would parse as 5.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return std::nullopt;
    // Wider than int because the sign is already stripped: "-2147483648" passes through 2147483648
    // before negation.
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Rejects long long overflow and trailing characters, as in "12x".
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (negative) value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

int parseInt(std::string_view text) {
    if (auto v = tryParseInt(text)) return *v;
    throw ScriptError("\"" + std::string(text) + "\" is not a 32-bit integer");
}

std::optional<float> finiteFloat(double value) {
    // NaN compares false with everything, so the range test alone would let it through.
    if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(value);
}

std::string quote(std::string_view text) {
    // With `replace`, invalid UTF-8 becomes U+FFFD; the default handler would throw while a
    // message is being built.
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace eng
