// One frame of the cake-making scene "Level4n" while the whisk stays in the bowl: the physics
// step with its lasting contact, the whisking tick (bar, batter alpha, sound) and the level's
// waiting routines.
#include <benchmark/benchmark.h>

#if defined(KITCHEN_HAVE_core) && defined(KITCHEN_HAVE_frontend) && defined(KITCHEN_HAVE_cake_making)
#include <filesystem>

#include "core/core.hpp"
#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "engine/scene_file.hpp"
#include "frontend/frontend.hpp"
#include "levels/cake_making/cake_making.hpp"

namespace {

// The bar fills on the 557th tick; the scene is set up afresh before that, so every measured
// frame is a frame of whisking.
constexpr int kFramesPerSetUp = 500;

bool whiskInBowl(eng::Engine& engine) {
    if (!engine.loadSceneNow("Level4n")) return false;
    engine.frames(2);
    eng::SceneObject* bowl = engine.find("MakingBowl");
    eng::SceneObject* whisk = eng::findByPath(engine, "Cake1Tools/Mixture");
    if (!bowl || !whisk) return false;
    whisk->get<eng::ColliderBox>()->setEnabled(true);
    whisk->setPosition(bowl->position());
    engine.frames(2);
    return engine.physics().inContact(*whisk->get<eng::ColliderBox>(), *bowl->get<eng::ColliderBox>());
}

void BM_Level4nWhiskFrame(benchmark::State& state) {
    static const bool registered = [] {
        eng::registerEngineComponents();
        game::registerCoreScripts();
        game::registerFrontendScripts();
        game::registerCakeMakingScripts();
        return true;
    }();
    (void)registered;
    eng::EngineConfig config;
    config.frameDelta = eng::Engine::kFixedStep;
    eng::Engine engine(config);
    engine.setLogSink({});
    eng::useSceneFiles(engine, std::filesystem::path(KITCHEN_SOURCE_DIR) / "scenes");
    int frames = 0;
    for (auto _ : state) {
        if (frames++ % kFramesPerSetUp == 0) {
            state.PauseTiming();
            const bool ok = whiskInBowl(engine);
            state.ResumeTiming();
            if (!ok) {
                state.SkipWithError("the whisk is not in the bowl");
                return;
            }
        }
        engine.frame();
        if (engine.logLines().size() > 1000) engine.clearLog();
    }
}
BENCHMARK(BM_Level4nWhiskFrame);

}  // namespace
#endif
