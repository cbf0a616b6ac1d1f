// One frame of each shipped menu scene, as the player sees it after the intro has run.
#include <benchmark/benchmark.h>

#if defined(KITCHEN_HAVE_core) && defined(KITCHEN_HAVE_frontend)
#include "engine/engine.hpp"
#include "support/menu_scenes.hpp"

namespace {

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
