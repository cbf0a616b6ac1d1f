// One frame of the kitchen repair scene while the mixing tool stirs the cement: the physics
// step with its lasting contact, the bar and the level's per-frame work.
#include <benchmark/benchmark.h>

#if defined(KITCHEN_HAVE_core) && defined(KITCHEN_HAVE_kitchen_makeover)
#include <filesystem>

#include "core/core.hpp"
#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "engine/scene_file.hpp"
#include "levels/kitchen_makeover/kitchen_makeover.hpp"
#include "levels/kitchen_makeover/level1_manager.hpp"
#include "levels/kitchen_makeover/plate_drage.hpp"
#include "levels/kitchen_makeover/plate_manager.hpp"

namespace {

eng::EngineConfig onePhysicsStepPerFrame() {
    eng::EngineConfig config;
    config.frameDelta = eng::Engine::kFixedStep;
    return config;
}

// Loads the shipped scene and runs its first frames; false (the benchmark skipped) when it
// does not load.
bool openShipped(eng::Engine& engine, const char* scene, benchmark::State& state) {
    static const bool registered = [] {
        eng::registerEngineComponents();
        game::registerCoreScripts();
        game::registerKitchenMakeoverScripts();
        return true;
    }();
    (void)registered;
    engine.setLogSink({});
    eng::useSceneFiles(engine, std::filesystem::path(KITCHEN_SOURCE_DIR) / "scenes");
    if (!engine.loadSceneNow(scene)) {
        state.SkipWithError("scene did not load");
        return false;
    }
    engine.frames(2);
    return true;
}

void BM_KitchenRepairStirFrame(benchmark::State& state) {
    eng::Engine engine(onePhysicsStepPerFrame());
    if (!openShipped(engine, "KitchenRepair", state)) return;
    // The pop-up open and the mixing tool in the bowl. With no bar speed the mix never
    // completes, so every measured frame is a frame of stirring.
    game::Level1Manager* level = game::Level1Manager::Instance();
    level->SliderSpeed = 0.0f;
    level->Kandi();
    engine.runSeconds(1.5f);
    eng::SceneObject& bowl = *engine.find("Bowl");
    eng::SceneObject& stir = *engine.find("kandi");
    level->KandiScale();
    stir.setPosition(bowl.position());
    engine.frames(2);
    if (!engine.physics().inContact(*stir.get<eng::ColliderBox>(), *bowl.get<eng::ColliderBox>())) {
        state.SkipWithError("the mixing tool is not in the bowl");
        return;
    }
    for (auto _ : state) {
        engine.frame();
        if (engine.logLines().size() > 1000) engine.clearLog();
    }
}
BENCHMARK(BM_KitchenRepairStirFrame);

// One frame of the plate-washing scene while the sponge scrubs the foam: the physics step with
// its lasting contact, the bar and the foam's alpha.
void BM_PlateWashingScrubFrame(benchmark::State& state) {
    eng::Engine engine(onePhysicsStepPerFrame());
    if (!openShipped(engine, "PlateWashing", state)) return;
    game::PlateManager::Instance()->sink();
    engine.runSeconds(3.5f);
    eng::SceneObject& soap = *engine.find("Soap");
    eng::SceneObject& sponge = *engine.find("yellosponge");
    sponge.setPosition(soap.position());
    engine.frames(2);
    auto* spongeBox = sponge.get<eng::ColliderBox>();
    for (auto _ : state) {
        engine.frame();
        // A clean plate ends the scrubbing: the next frames scrub the foam afresh.
        if (!spongeBox->enabled()) {
            state.PauseTiming();
            soap.get<eng::ColliderBox>()->setEnabled(true);
            spongeBox->setEnabled(true);
            sponge.get<game::PlateDrage>()->isDone = false;
            sponge.setPosition(soap.position());
            state.ResumeTiming();
        }
        if (engine.logLines().size() > 1000) engine.clearLog();
    }
}
BENCHMARK(BM_PlateWashingScrubFrame);

}  // namespace
#endif
