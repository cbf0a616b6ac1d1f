// One frame of each shipped menu scene, as the player sees it after the intro has run.
#include <benchmark/benchmark.h>

#if defined(KITCHEN_HAVE_core) && defined(KITCHEN_HAVE_frontend)
#include <filesystem>

#include "app/game_modules.hpp"
#include "engine/engine.hpp"
#include "engine/scene_file.hpp"
#include "support/menu_scenes.hpp"

namespace {

// Every captured scene gets its own engine, set up before the loop, so loading and the intro stay
// out of the measured time.
void BM_ShippedSceneFrame(benchmark::State& state, const char* scene) {
    eng::Engine engine;
    engine.setLogSink({});
    if (!test::loadShippedMenuScene(engine, scene)) {
        state.SkipWithError("scene did not load");
        return;
    }
    engine.runSeconds(3.0f);  // past the fly-in and the first carousel moves
    for (auto _ : state) {
        engine.frame();
        // Lines pile up in the engine even with an empty sink; dropping them past 1000 keeps a
        // long run from growing without bound.
        if (engine.logLines().size() > 1000) engine.clearLog();
    }
}
BENCHMARK_CAPTURE(BM_ShippedSceneFrame, HomeTitle, "HomeTitle");
BENCHMARK_CAPTURE(BM_ShippedSceneFrame, levelSelection, "levelSelection");
BENCHMARK_CAPTURE(BM_ShippedSceneFrame, Home, "Home");
BENCHMARK_CAPTURE(BM_ShippedSceneFrame, Selection, "Selection");
BENCHMARK_CAPTURE(BM_ShippedSceneFrame, girlSelection, "girlSelection");
BENCHMARK_CAPTURE(BM_ShippedSceneFrame, Shop, "Shop");

void registerScripts() {
    // The static's initializer runs on the first call only, so repeated runs of the benchmark
    // don't register the components again.
    static const bool registered = [] {
        eng::registerEngineComponents();
        app::registerGameScripts();
        return true;
    }();
    (void)registered;
}

// The load of the largest shipped scene file: read, parse, check, unload the old scene, build.
void BM_LargestSceneFileLoad(benchmark::State& state) {
    registerScripts();
    const std::filesystem::path dir = std::filesystem::path(KITCHEN_SOURCE_DIR) / "scenes";
    std::filesystem::path largest;
    std::uintmax_t size = 0;
    // The strict comparison keeps the first file found among equals: with sizes 300, 500 and 500,
    // the second one stays.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (entry.path().extension() == ".json" && entry.file_size() > size) {
            size = entry.file_size();
            largest = entry.path();
        }
    eng::Engine engine;
    engine.setLogSink({});
    eng::useSceneFiles(engine, dir);
    // Scenes are loaded by bare name, so folder and extension go: a Home.json in a subfolder
    // becomes Home.
    const std::string scene = largest.stem().string();
    // The label shows which file was picked, since the choice moves as scene files grow.
    state.SetLabel(scene + " (" + std::to_string(size) + " bytes)");
    for (auto _ : state) {
        // From the second pass on, a load also replaces the scene left by the pass before.
        if (!engine.loadSceneNow(scene)) {
            // SkipWithError doesn't leave a range-based loop by itself, hence the return.
            state.SkipWithError("scene did not load");
            return;
        }
        engine.clearLog();
    }
}
BENCHMARK(BM_LargestSceneFileLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
#endif
