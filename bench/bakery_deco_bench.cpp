// One frame of the bakery's decoration in "Level2", with copies placed on the cake while it moves.
#include <benchmark/benchmark.h>

#if defined(KITCHEN_HAVE_core) && defined(KITCHEN_HAVE_frontend) && defined(KITCHEN_HAVE_bakery)
#include <filesystem>

#include "core/core.hpp"
#include "engine/engine.hpp"
#include "engine/input.hpp"
#include "engine/scene_file.hpp"
#include "frontend/frontend.hpp"
#include "levels/bakery/bakery.hpp"
#include "levels/bakery/level_managerr.hpp"
#include "levels/bakery/steps.hpp"
#include "levels/cake_making/cake_making.hpp"

namespace {

// Run once with 200 copies and once with none. The setup is otherwise the same, so the difference
// between the two times is the cost of the copies.
void BM_BakeryDecorationFrame(benchmark::State& state) {
    static const bool registered = [] {
        eng::registerEngineComponents();
        game::registerCoreScripts();
        game::registerFrontendScripts();
        game::registerCakeMakingScripts();
        game::registerBakeryScripts();
        return true;
    }();
    (void)registered;
    const int copies = static_cast<int>(state.range(0));  // placed copies, under the cake
    eng::Engine engine;
    engine.setLogSink({});
    eng::useSceneFiles(engine, std::filesystem::path(KITCHEN_SOURCE_DIR) / "scenes");
    if (!engine.loadSceneNow("Level2")) {
        state.SkipWithError("scene did not load");
        return;
    }
    engine.frame();
    game::LevelManagerr* level = game::LevelManagerr::Instance();
    eng::SceneObject& cake = *level->mainCake;
    cake.setActive(true);
    // This is the left end of the path used in the timed loop, so the first move, to the right,
    // covers the full distance.
    cake.setPosition({-0.7f, -1.94f, 0.0f});
    level->startDeco();
    // A second of engine time passes here, outside the measurement, before the first copy is
    // placed.
    engine.runSeconds(1.0f);
    eng::Input& input = engine.input();
    const glm::vec3 centre = input.worldToScreen(cake.position());
    for (int i = 0; i < copies; ++i) {
        // Spreads the copies without random numbers, so each run gets the same layout. For i = 9,
        // 333 % 300 gives 33 and 477 % 160 gives 157, an offset of (-117, 77) from the centre. The
        // pair of offsets repeats only after 2400 steps, so 200 copies get 200 different places.
        input.setPointer({centre.x - 150.0f + static_cast<float>(i * 37 % 300), centre.y - 80.0f + static_cast<float>(i * 53 % 160)}, false);
        level->ApplyDeco();
    }
    state.counters["cakeChildren"] = static_cast<double>(cake.childCount());
    bool left = false;
    for (auto _ : state) {
        // The cake keeps moving between two spots, its copies with it.
        if (!engine.tweener().count(cake)) {
            // Reached only when the cake has no tween left, so the moves follow one another and do
            // not pile up.
            game::bakery::send(cake, left ? glm::vec2(-0.7f, -1.94f) : glm::vec2(0.7f, -1.94f), 0.5f);
            left = !left;
        }
        engine.frame();
        if (engine.logLines().size() > 1000) engine.clearLog();
    }
}
BENCHMARK(BM_BakeryDecorationFrame)->Arg(200)->Arg(0);

}  // namespace
#endif
