// kitchen: runs a scene headless (usage: kitchen --help; docs/app.md).
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/input_script.hpp"
#include "app/options.hpp"
#include "app/sample_scripts.hpp"
#include "engine/engine.hpp"
#include "engine/media.hpp"
#include "engine/prefs.hpp"
#include "engine/scene_file.hpp"
#include "engine/services.hpp"
#ifdef KITCHEN_HAVE_core
#include "core/core.hpp"
#endif
#ifdef KITCHEN_HAVE_frontend
#include "frontend/frontend.hpp"
#endif
#ifdef KITCHEN_HAVE_activities
#include "activities/activities.hpp"
#endif
#ifdef KITCHEN_HAVE_cake_making
#include "levels/cake_making/cake_making.hpp"
#endif
#ifdef KITCHEN_HAVE_bakery
#include "levels/bakery/bakery.hpp"
#endif
#ifdef KITCHEN_HAVE_kitchen_cake
#include "levels/kitchen_cake/kitchen_cake.hpp"
#endif
#ifdef KITCHEN_HAVE_kitchen_makeover
#include "levels/kitchen_makeover/kitchen_makeover.hpp"
#endif

namespace {

constexpr int kExitOk = 0;
constexpr int kExitSceneFailed = 1;
constexpr int kExitBadArguments = 2;
constexpr std::size_t kRecordsKept = 256;

// ---- Game modules ------------------------------------------------------------------------
// Each game library registers its scripts by name here, so that scene files can use them.
// A new library adds its include above and its call below, under its KITCHEN_HAVE_ flag.
void registerGameScripts() {
#ifdef KITCHEN_HAVE_core
    game::registerCoreScripts();
#endif
#ifdef KITCHEN_HAVE_frontend
    game::registerFrontendScripts();
#endif
#ifdef KITCHEN_HAVE_activities
    game::registerActivityScripts();
#endif
#ifdef KITCHEN_HAVE_cake_making
    game::registerCakeMakingScripts();
#endif
#ifdef KITCHEN_HAVE_bakery
    game::registerBakeryScripts();
#endif
#ifdef KITCHEN_HAVE_kitchen_cake
    game::registerKitchenCakeScripts();
#endif
#ifdef KITCHEN_HAVE_kitchen_makeover
    game::registerKitchenMakeoverScripts();
#endif
}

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
    config.frameDelta = 1.0f / static_cast<float>(options.fps);
    config.seed = options.seed;
    config.prefsPath = (options.prefs ? *options.prefs : eng::PrefsStore::defaultPath()).string();
    eng::Engine engine(config);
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

    eng::registerEngineComponents();
    app::registerSampleScripts();
    registerGameScripts();
    eng::useSceneFiles(engine, options.scenesDir);

    if (!eng::isValidSceneName(options.scene)) return fail(kExitSceneFailed, "\"" + options.scene + "\" is not a scene name");
    if (!engine.hasScene(options.scene))
        return fail(kExitSceneFailed, "no scene \"" + options.scene + "\" (looked for " + options.scene +
                                          ".json below " + options.scenesDir.generic_string() + ")");
    if (!engine.loadSceneNow(options.scene))
        return fail(kExitSceneFailed, "scene \"" + options.scene + "\" failed to load (see the errors above)");

    app::InputPlayer input(std::move(events),
                           [&engine](const std::string& line) { std::cout << stamp(engine) << line << '\n'; });
    const double seconds = options.seconds.value_or(app::kDefaultSeconds);
    constexpr double kSlack = 1e-9;
    long long frames = 0;
    long long loads = engine.sceneLoadCount();
    while (!engine.quitRequested()) {
        if (options.frames ? frames >= *options.frames : engine.realTimePrecise() >= seconds - kSlack) break;
        input.beforeFrame(engine);
        engine.frame();
        ++frames;
        // A load is carried out at the end of a frame; a reload keeps the name, so count loads.
        if (engine.sceneLoadCount() != loads) {
            loads = engine.sceneLoadCount();
            std::cout << stamp(engine) << "scene: \"" << engine.activeSceneName() << "\" loaded\n";
        }
    }
    std::cout.flush();
    std::cerr << stamp(engine) << "kitchen: " << (engine.quitRequested() ? "quit requested" : "end of run")
              << " after " << frames << " frames, in scene \"" << engine.activeSceneName() << "\"\n";
    return kExitOk;
}
