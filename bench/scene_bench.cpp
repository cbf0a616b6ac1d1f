// One frame of each shipped menu scene, as the player sees it after the intro has run.
#include <benchmark/benchmark.h>

#if defined(KITCHEN_HAVE_core) && defined(KITCHEN_HAVE_frontend)
#include <filesystem>

#include "core/core.hpp"
#include "engine/engine.hpp"
#include "engine/scene_file.hpp"
#include "frontend/frontend.hpp"

namespace {

void BM_ShippedSceneFrame(benchmark::State& state, const char* scene) {
    static const bool registered = [] {
        eng::registerEngineComponents();
        game::registerCoreScripts();
        game::registerFrontendScripts();
        return true;
    }();
    (void)registered;
    eng::Engine engine;
    engine.setLogSink({});
    eng::useSceneFiles(engine, std::filesystem::path(KITCHEN_SOURCE_DIR) / "scenes");
    if (!engine.loadSceneNow(scene)) {
        state.SkipWithError("scene did not load");
        return;
    }
    engine.runSeconds(3.0f);  // past the fly-in and the first carousel moves
    for (auto _ : state) {
        engine.frame();
        if (engine.logLines().size() > 1000) engine.clearLog();
    }
}
BENCHMARK_CAPTURE(BM_ShippedSceneFrame, HomeTitle, "HomeTitle");
BENCHMARK_CAPTURE(BM_ShippedSceneFrame, levelSelection, "levelSelection");
BENCHMARK_CAPTURE(BM_ShippedSceneFrame, Home, "Home");
BENCHMARK_CAPTURE(BM_ShippedSceneFrame, Selection, "Selection");
BENCHMARK_CAPTURE(BM_ShippedSceneFrame, girlSelection, "girlSelection");
BENCHMARK_CAPTURE(BM_ShippedSceneFrame, Shop, "Shop");

}  // namespace
#endif
