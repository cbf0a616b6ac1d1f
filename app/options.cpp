/*
 * Turns the argument list into an Options value, filling the caller's struct as it goes and
 * returning the first problem as one line of text. Flags are dealt with at the top of the loop;
 * options with a value share one lookup that takes the next argument, and a chain of branches then
 * converts and checks it. Numbers go through two helpers that accept a string only when the whole
 * of it is the number. Rules about the run length and the screenshot wait until the loop has
 * ended, so the order of the arguments does not matter to them.
 */
#include "app/options.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace app {

namespace {

// T sets the range: from_chars reports a value that does not fit as an error, so for uint32_t
// 4294967295 passes and 4294967296 gives nothing. A minus sign is read for signed types only: "-1"
// fails as uint32_t but comes back as -1 for int, and the caller must check it.
template <class T>
std::optional<T> wholeNumber(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // ptr stops at the first character not read, so "12x" is refused even though 12 was parsed.
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<double> parseDecimal(const std::string& text) {
    // from_chars reads plain decimals only: no sign '+', no hexadecimal, no white space, and
    // not the locale's decimal point.
    double v = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v, std::chars_format::general);
    // from_chars also reads "inf" and "nan" without an error, so they have to be turned away
    // separately.
    if (ec != std::errc() || ptr != end || text.empty() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Options not given keep the values out came with, and a repeated --scene or --seed overwrites the
// earlier one. On a problem, out still holds what was read before it.
std::optional<std::string> parseOptions(const std::vector<std::string>& args, Options& out) {
    // out.window is false both after --headless and when no mode was given; these two keep the
    // cases apart for the conflict checks.
    bool sawMode = false, headless = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& opt = args[i];
        if (opt == "--help" || opt == "-h") {
            // Reading goes on after --help, so a bad argument behind it is still reported.
            out.help = true;
            continue;
        }
        if (opt == "--window" || opt == "--headless") {
            // Giving the same mode twice is fine; only a change of mode is refused.
            if (sawMode && out.window != (opt == "--window")) return std::string("give --window or --headless, not both");
            sawMode = true;
            out.window = opt == "--window";
            headless = !out.window;
            continue;
        }
        static const char* const kWithValue[] = {"--scene", "--scenes", "--prefs", "--seed",   "--seconds",
                                                 "--frames", "--input", "--fps", "--screenshot", "--assets"};
        bool known = false;
        for (const char* k : kWithValue) known = known || opt == k;
        if (!known) return "unknown argument \"" + opt + "\"";
        if (i + 1 >= args.size()) return opt + " needs a value";
        // This steps i onto the value and the loop's own increment moves past it. The value is
        // taken even when it looks like an option: "--scene --window" sets the scene name to
        // "--window".
        const std::string& value = args[++i];
        const auto bad = [&](const char* what) { return opt + " needs " + what + ", not \"" + value + "\""; };

        if (opt == "--scene") {
            out.scene = value;
        } else if (opt == "--scenes") {
            if (value.empty()) return bad("a directory");
            out.scenesDir = value;
        } else if (opt == "--prefs") {
            if (value.empty()) return bad("a file");
            out.prefs = value;
        } else if (opt == "--input") {
            if (value.empty()) return bad("a file");
            out.input = value;
        } else if (opt == "--screenshot") {
            if (value.empty()) return bad("a file");
            out.screenshot = value;
        } else if (opt == "--assets") {
            if (value.empty()) return bad("a directory");
            out.assetsDir = value;
        } else if (opt == "--seed") {
            const auto v = wholeNumber<std::uint32_t>(value);
            if (!v) return bad("a whole number from 0 to 4294967295");
            out.seed = *v;
        } else if (opt == "--seconds") {
            const auto v = parseDecimal(value);
            if (!v || *v < 0.0) return bad("a number of seconds (0 or more)");
            out.seconds = *v;
        } else if (opt == "--frames") {
            const auto v = wholeNumber<long long>(value);
            if (!v || *v < 0) return bad("a whole number of frames (0 or more)");
            out.frames = *v;
        } else if (opt == "--fps") {
            const auto v = wholeNumber<int>(value);
            // The lower bound matters to the windowed run, which divides 1.0 by fps to get its
            // frame period.
            if (!v || *v < 1 || *v > 1000) return bad("a whole number from 1 to 1000");
            out.fps = *v;
        }
    }
    if (out.seconds && out.frames) return std::string("give --seconds or --frames, not both");
    // --screenshot with no mode passes here, since headless is set only by a written --headless.
    if (out.screenshot && headless) return std::string("--screenshot draws the game; it cannot go with --headless");
    if (out.screenshot && !out.seconds && !out.frames)
        return std::string("--screenshot needs --frames N or --seconds S (the frame it shows)");
    return std::nullopt;
}

std::string usage() {
    // The text is split around kDefaultScene so that it shows the constant. The other defaults are
    // typed in and must be changed together with Options.
    return R"(Usage: kitchen [options]
Runs a scene: loads it, runs its frames, applies an input script, and prints the debug log
(stderr) and the media and service records (stdout) as they happen. Headless unless
--window: then it is drawn, heard and played with the mouse or a touch screen.

  --scene NAME     scene to open (default: )" +
           std::string(kDefaultScene) + R"(), read from DIR/NAME.json
  --scenes DIR     scenes directory (default: scenes)
  --prefs FILE     prefs file (default: the user's data directory, kitchen/prefs.json)
  --seed N         seed of the random source (default: 1)
  --seconds S      run S seconds of frame time (default: 5)
  --frames N       run N frames instead
  --input FILE     input script (format: docs/app.md)
  --fps N          frames per second, 1 to 1000 (default: 60)
  --window         play in a window, in real time, until it is closed (or S seconds, N frames)
  --headless       no window (the default)
  --screenshot FILE  draw the run in a hidden window and write its last frame to FILE (PNG);
                   needs --frames or --seconds
  --assets DIR     art and sounds: DIR/sprites/NAME.png, DIR/sounds/NAME.wav or .ogg
                   (default: assets)
  --help           this text

Exit status: 0 at the end of the run, on a quit request or when the window is closed, 1 when
the scene is missing or fails to load, 2 on bad arguments or a bad input script, 3 when the
window cannot be opened or the screenshot cannot be written.
)";
}

}  // namespace app
