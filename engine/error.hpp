#pragma once
// The error model: a script's mistake (null handle, bad index, a name that is not a
// number) throws ScriptError; the engine catches it at the callback boundary, logs one
// line naming the script and the callback, ends that callback and goes on.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class ScriptError : public std::runtime_error {
public:
    explicit ScriptError(const std::string& what) : std::runtime_error(what) {}
};

[[noreturn]] void throwIndexError(long long index, std::size_t size);

// Checked element access for authored arrays.
template <class Vec>
decltype(auto) at(Vec& v, long long index) {
    if (index < 0 || static_cast<std::size_t>(index) >= v.size()) throwIndexError(index, v.size());
    return v[static_cast<std::size_t>(index)];
}

// Parses a whole string as a 32-bit integer: optional sign, white space around allowed.
std::optional<int> tryParseInt(std::string_view text);
// The same, throwing ScriptError when the text is not such a number.
int parseInt(std::string_view text);

// `value` as a float when it is finite and within float range (converting anything else is
// undefined or gives infinity); nothing otherwise.
std::optional<float> finiteFloat(double value);

// Text from outside (a name, a key) for a message: in double quotes, escaped as in JSON, so a
// newline or a quote inside cannot split or fake a log line.
std::string quote(std::string_view text);

}  // namespace eng
