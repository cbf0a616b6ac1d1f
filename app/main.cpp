// kitchen: runs a scene, headless or in a window (usage: kitchen --help; docs/app.md).
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/frame_loop.hpp"
#include "app/game_modules.hpp"
#include "app/input_script.hpp"
#include "app/options.hpp"
#include "app/sample_scripts.hpp"
#include "engine/engine.hpp"
#include "engine/media.hpp"
#include "engine/prefs.hpp"
#include "engine/scene_file.hpp"
#include "engine/services.hpp"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitSceneFailed = 1;
constexpr int kExitBadArguments = 2;
constexpr int kExitNoWindow = 3;
// Bounds the memory that the recorders use in a long run.
constexpr std::size_t kRecordsKept = 256;

int fail(int code, const std::string& reason) {
    std::cerr << "kitchen: " << reason << '\n';
    return code;
}

// "[  1.250] " : the real time since start, so that records and log lines can be lined up.
std::string stamp(const eng::Engine& engine) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "[%8.3f] ", engine.realTimePrecise());
    return buf;
}

}  // namespace

int main(int argc, char** argv) {
    app::Options options;
    // Arguments and the input script are checked before the engine exists, so a mistake in either
    // ends the run with code 2 and no scene loaded.
    if (auto problem = app::parseOptions(std::vector<std::string>(argv + 1, argv + argc), options))
        return fail(kExitBadArguments, *problem + " (see kitchen --help)");
    if (options.help) {
        std::cout << app::usage();
        return kExitOk;
    }
    std::vector<app::InputEvent> events;
    if (options.input) {
        std::string error;
        auto read = app::readInputScript(*options.input, error);
        if (!read) return fail(kExitBadArguments, error);
        events = std::move(*read);
    }

    eng::EngineConfig config;
    // Each frame advances the game by a fixed step: 50 frames per second give 0.02 seconds.
    config.frameDelta = 1.0f / static_cast<float>(options.fps);
    config.seed = options.seed;
    config.prefsPath = (options.prefs ? *options.prefs : eng::PrefsStore::defaultPath()).string();
    eng::Engine engine(config);
    // Log lines go to the error stream, while media and service records go to standard output, so
    // the two can be redirected separately. The sinks hold a reference to the engine for its
    // clock.
    engine.setLogSink([&engine](const std::string& line) { std::cerr << stamp(engine) << line << '\n'; });
    engine.media().setSink(
        [&engine](const eng::MediaEvent& e) { std::cout << stamp(engine) << "media: " << e.text() << '\n'; });
    engine.services().setSink(
        [&engine](const eng::MediaEvent& e) { std::cout << stamp(engine) << "service: " << e.text() << '\n'; });
    // The records are printed as they come; the app reads back only the last few.
    engine.media().recorder().setCapacity(kRecordsKept);
    engine.services().recorder().setCapacity(kRecordsKept);

    // Link addresses and ad unit ids live in the settings file; without one they are empty.
    if (std::error_code ec; std::filesystem::exists(eng::Config::defaultPath(), ec))
        engine.services().loadConfig(eng::Config::defaultPath());

    // All script and component names must be registered before the scene is loaded below, since
    // scene files refer to them by name.
    eng::registerEngineComponents();
    app::registerSampleScripts();
    app::registerGameScripts();  // app/game_modules.cpp: one call per built game library
    eng::useSceneFiles(engine, options.scenesDir);

    // A malformed name, a missing scene and a failed load share exit code 1 but get their own
    // messages.
    if (!eng::isValidSceneName(options.scene)) return fail(kExitSceneFailed, eng::quote(options.scene) + " is not a scene name");
    if (!engine.hasScene(options.scene))
        return fail(kExitSceneFailed, "no scene " + eng::quote(options.scene) + " (looked for " + eng::quote(options.scene + ".json") +
                                          " below " + options.scenesDir.generic_string() + ")");
    if (!engine.loadSceneNow(options.scene))
        return fail(kExitSceneFailed, "scene " + eng::quote(options.scene) + " failed to load (see the errors above)");

    // Shared by the input player and the frame loop, so their lines carry the same time stamps as
    // the records.
    const auto say = [&engine](const std::string& line) { std::cout << stamp(engine) << line << '\n'; };
    app::InputPlayer input(std::move(events), say);
    app::WindowRun windowRun;
    if (options.drawn()) {
        windowRun = app::playInWindow(engine, options, input, say);
        if (!windowRun.opened) return fail(kExitNoWindow, windowRun.problem);
    } else {
        // Without a window nobody can close the run, so it falls back to a default length when no
        // seconds are given. A frame count, if set, still takes precedence.
        windowRun.loop = app::runFrames(engine, options, options.seconds.value_or(app::kDefaultSeconds), input, say);
    }
    // Standard output is flushed first so that, on a shared terminal, the closing line on the
    // error stream comes after the records.
    std::cout.flush();
    std::cerr << stamp(engine) << "kitchen: " << app::endText(windowRun.loop.end) << " after " << windowRun.loop.frames
              << " frames, in scene " << eng::quote(engine.activeSceneName()) << "\n";
    // A window that opened can still report a problem. The closing line is printed first, then the
    // run exits with code 3.
    if (!windowRun.problem.empty()) return fail(kExitNoWindow, windowRun.problem);
    return kExitOk;
}
