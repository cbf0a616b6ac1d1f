// One frame of the kitchen cake level while the grander mixes the second bowl: six shaking
// layers, two particle systems, the bar, and the relay's stay calls every physics step.
#include <benchmark/benchmark.h>

#if defined(KITCHEN_HAVE_core) && defined(KITCHEN_HAVE_kitchen_cake)
#include <filesystem>

#include "core/core.hpp"
#include "engine/engine.hpp"
#include "engine/input.hpp"
#include "engine/prefs.hpp"
#include "engine/scene_file.hpp"
#include "levels/kitchen_cake/kitchen_cake.hpp"
#include "levels/kitchen_cake/level1.hpp"

namespace {

void BM_KitchenCakeSecondMixFrame(benchmark::State& state) {
    static const bool registered = [] {
        eng::registerEngineComponents();
        game::registerCoreScripts();
        game::registerKitchenCakeScripts();
        return true;
    }();
    (void)registered;
    eng::Engine engine;
    engine.setLogSink({});
    eng::useSceneFiles(engine, std::filesystem::path(KITCHEN_SOURCE_DIR) / "scenes");
    engine.prefs().SetInt("cakeBaked", 6);  // a later visit: nothing else runs meanwhile
    if (!engine.loadSceneNow("level1")) {
        state.SkipWithError("scene did not load");
        return;
    }
    game::level1& lvl = *game::level1::Instance();
    lvl.isBowlTurn2 = true;
    lvl.bowl2->setLocalPosition({-0.98f, -3.25f, 0.0f});
    lvl.StartRoutine("granderCome2");
    engine.runSeconds(2.0f);
    // The finger takes the grander and holds it in the bowl.
    eng::Input& input = engine.input();
    auto screen = [&](glm::vec3 world) { return glm::vec2(input.worldToScreen(world)); };
    input.setPointer(screen(lvl.grander->position()), true);
    engine.frame();
    input.setPointer(screen(lvl.bowlCollider2->position()), true);
    engine.frames(10);
    if (lvl.fillValue <= 0.0f) {
        state.SkipWithError("the grander does not mix");
        return;
    }
    for (auto _ : state) {
        lvl.fillValue = 0.2f;  // keeps the mix going
        engine.frame();
        if (engine.logLines().size() > 1000) engine.clearLog();
    }
}
BENCHMARK(BM_KitchenCakeSecondMixFrame);

}  // namespace
#endif
