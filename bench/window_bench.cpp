// Drawing one frame of each shipped menu scene in a window with SDL's software renderer (run
// under a virtual display: xvfb-run -a build/bench/kitchen_bench --benchmark_filter=Window).
#include <benchmark/benchmark.h>

#if defined(KITCHEN_HAVE_core) && defined(KITCHEN_HAVE_frontend)
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/engine.hpp"
#include "platform/window.hpp"
#include "support/menu_scenes.hpp"

namespace {

// The scene after its intro has run, in a 540 x 960 window (half the game's screen).
struct WindowScene {
    eng::Engine engine;
    std::unique_ptr<platform::Window> window;
    std::string error;

    explicit WindowScene(const char* scene) {
        engine.setLogSink({});
        if (!test::loadShippedMenuScene(engine, scene)) {
            error = "scene did not load";
            return;
        }
        platform::WindowOptions options;
        options.assetsDir = std::filesystem::path(KITCHEN_SOURCE_DIR) / "assets";
        options.width = 540;
        options.height = 960;
        options.softwareRenderer = true;
        options.sound = false;
        window = platform::Window::open(engine, options, error);
        engine.runSeconds(3.0f);
        if (window) window->present();  // makes every texture once
    }
};

// The scene onto the game's 1080 x 1920 screen.
void BM_WindowDrawScene(benchmark::State& state, const char* scene) {
    WindowScene s(scene);
    if (!s.window) return state.SkipWithError(s.error.c_str());
    for (auto _ : state) {
        s.window->drawScene();
        SDL_RenderFlush(s.window->renderer());
    }
    state.counters["quads"] = s.window->drawer().quadCount();
}
BENCHMARK_CAPTURE(BM_WindowDrawScene, HomeTitle, "HomeTitle")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowDrawScene, levelSelection, "levelSelection")->Unit(benchmark::kMillisecond);

// The whole frame the player sees: the scene, scaled into the window and shown.
void BM_WindowPresent(benchmark::State& state, const char* scene) {
    WindowScene s(scene);
    if (!s.window) return state.SkipWithError(s.error.c_str());
    for (auto _ : state) s.window->present();
}
BENCHMARK_CAPTURE(BM_WindowPresent, HomeTitle, "HomeTitle")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowPresent, levelSelection, "levelSelection")->Unit(benchmark::kMillisecond);

}  // namespace
#endif
