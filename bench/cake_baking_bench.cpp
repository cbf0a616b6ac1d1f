// One frame of the cake-baking level's eating phase, with the cake under many bites and designs.
#include <benchmark/benchmark.h>

#if defined(KITCHEN_HAVE_core) && defined(KITCHEN_HAVE_frontend) && defined(KITCHEN_HAVE_cake_making)
#include <filesystem>

#include "core/core.hpp"
#include "engine/engine.hpp"
#include "engine/input.hpp"
#include "engine/scene_file.hpp"
#include "frontend/frontend.hpp"
#include "levels/cake_making/cake_making.hpp"
#include "levels/cake_making/mixing_manager.hpp"

namespace {

// The order of the setup matters: decoration is started, the designs are placed, decoration is
// finished, and only then come the bites. Engine time is run after the start and after the finish,
// so those transitions stay outside the measurement.
void BM_EatingFrame(benchmark::State& state) {
    static const bool registered = [] {
        eng::registerEngineComponents();
        game::registerCoreScripts();
        game::registerFrontendScripts();
        game::registerCakeMakingScripts();
        return true;
    }();
    (void)registered;
    const int bites = static_cast<int>(state.range(0));
    const int designs = static_cast<int>(state.range(1));
    eng::Engine engine;
    engine.setLogSink({});
    eng::useSceneFiles(engine, std::filesystem::path(KITCHEN_SOURCE_DIR) / "scenes");
    if (!engine.loadSceneNow("level2")) {
        state.SkipWithError("scene did not load");
        return;
    }
    engine.frame();
    game::MixingManager* level = game::MixingManager::Instance();
    level->StartRoutine("startDeco");
    engine.runSeconds(1.5f);
    eng::Input& input = engine.input();
    // The designs and bites spread over the cake, in screen pixels around its centre.
    const glm::vec3 centre = input.worldToScreen(level->CurrentCake->position());
    // Both loops count from 0, so the first 50 bites land on the same points as the 50 designs.
    // For i = 10 the offset is 370 % 300 - 150 = -80 across and 530 % 160 - 80 = -30 up.
    auto at = [&](int i) { return glm::vec2(centre.x - 150.0f + static_cast<float>(i * 37 % 300), centre.y - 80.0f + static_cast<float>(i * 53 % 160)); };
    for (int i = 0; i < designs; ++i) {
        // A design is placed by a direct call with the pointer up; the pointer only gives the
        // place.
        input.setPointer(at(i), false);
        level->ApplyDeco();
    }
    level->DecoDonee();
    engine.runSeconds(4.5f);
    for (int i = 0; i < bites; ++i) {
        // A bite takes two frames, one down and one up. Without the release the next point would
        // continue the same press instead of starting a new one.
        input.setPointer(at(i), true);
        engine.frame();
        input.setPointer(at(i), false);
        engine.frame();
    }
    engine.clearLog();
    // The cake's children: its two layers, the bites; its decoration layer's: the designs.
    state.counters["bites"] = static_cast<double>(level->CurrentCake->childCount() - 2);
    // The counts are read from the scene and not from the arguments, so the report shows how many
    // designs were really placed.
    state.counters["designs"] = static_cast<double>(level->CurrentCake->child(1).childCount());
    // The pointer stays up from here on, so no bites are added and the load is the same in every
    // iteration.
    for (auto _ : state) {
        engine.frame();
        if (engine.logLines().size() > 1000) engine.clearLog();
    }
}
BENCHMARK(BM_EatingFrame)->Args({200, 50})->Args({0, 0});

}  // namespace
#endif
