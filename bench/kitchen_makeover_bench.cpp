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

namespace {

void BM_KitchenRepairStirFrame(benchmark::State& state) {
    static const bool registered = [] {
        eng::registerEngineComponents();
        game::registerCoreScripts();
        game::registerKitchenMakeoverScripts();
        return true;
    }();
    (void)registered;
    eng::EngineConfig config;
    config.frameDelta = eng::Engine::kFixedStep;  // one physics step per frame
    eng::Engine engine(config);
    engine.setLogSink({});
    eng::useSceneFiles(engine, std::filesystem::path(KITCHEN_SOURCE_DIR) / "scenes");
    if (!engine.loadSceneNow("KitchenRepair")) {
        state.SkipWithError("scene did not load");
        return;
    }
    engine.frames(2);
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

}  // namespace
#endif
