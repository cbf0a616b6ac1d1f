#pragma once
// The kitchen executable's command line.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The scene that opens when none is named.
inline constexpr const char* kDefaultScene = "Home";
inline constexpr float kDefaultSeconds = 5.0f;
inline constexpr int kDefaultFps = 60;

struct Options {
    std::string scene = kDefaultScene;
    std::filesystem::path scenesDir = "scenes";
    std::optional<std::filesystem::path> prefs;  // default: eng::PrefsStore::defaultPath()
    unsigned seed = 1;
    std::optional<double> seconds;
    std::optional<long long> frames;
    std::optional<std::filesystem::path> input;
    int fps = kDefaultFps;
    bool help = false;
    // The window (platform/window.hpp): --window plays in one; a screenshot draws in a hidden one.
    bool window = false;
    std::optional<std::filesystem::path> screenshot;
    std::filesystem::path assetsDir = "assets";
    // A window is drawn: --window or --screenshot.
    bool drawn() const { return window || screenshot.has_value(); }
};

// Reads the arguments (without the program name). Returns the problem in one line, or
// nothing when they are fine.
std::optional<std::string> parseOptions(const std::vector<std::string>& args, Options& out);

std::string usage();

// The whole text as a finite decimal number ("-1.5", "2e3", ".5"); nothing when it is not one
// (also "+1", "0x10", " 1", "inf").
std::optional<double> parseDecimal(const std::string& text);

}  // namespace app
