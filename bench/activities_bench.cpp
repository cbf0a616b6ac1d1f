// One frame of a rub: a drag event of the cleaning tool over 50 dirt pieces, every one in
// reach, each hit emitting particles and closing the character's eyes.
#include <benchmark/benchmark.h>

#if defined(KITCHEN_HAVE_core) && defined(KITCHEN_HAVE_activities)
#include <glm/glm.hpp>

#include "activities/activities.hpp"
#include "activities/clean_tools.hpp"
#include "core/core.hpp"
#include "core/face.hpp"
#include "engine/engine.hpp"
#include "engine/input.hpp"
#include "engine/scene_file.hpp"
#include "engine/ui.hpp"

namespace {

// The tool, the dirt and the eyes are all built here, so they have the same size and parts and
// differ in name and place.
eng::SceneObject& element(eng::Engine& e, const char* name, glm::vec3 at) {
    eng::SceneObject& o = e.createObject(name);
    o.setPosition(at);
    o.add<eng::UiFrame>().size = {1.0f, 1.0f};
    o.add<eng::UiImage>();
    o.add<eng::UiGroup>();
    return o;
}

// The screen point over a world point for the camera at the origin showing 5 units up.
glm::vec2 screen(glm::vec3 world) { return {540.0f + world.x * 192.0f, 960.0f + world.y * 192.0f}; }

// Measures a whole engine frame while a drag is under way. The setup presses on the tool and moves
// it a little to begin the drag; the timed loop then keeps moving the pointer without letting go.
void BM_RubDragEventOver50Pieces(benchmark::State& state) {
    // A static local runs its initializer once per process, so the components are not registered
    // again when the library calls this function several times to settle on an iteration count.
    static const bool registered = [] {
        eng::registerEngineComponents();
        game::registerCoreScripts();
        game::registerActivityScripts();
        return true;
    }();
    (void)registered;
    eng::Engine engine;
    engine.setLogSink({});
    // The tool starts 4 units from the dirt on both axes, so the first press lands on the tool and
    // clear of the dirt.
    const glm::vec3 dirt(1.0f, 1.0f, 0.0f), toolAt(-3.0f, -3.0f, 0.0f);
    engine.registerScene("Rub", [&](eng::Engine& e) {
        e.createObject("Main Camera").add<eng::Camera>();
        eng::SceneObject& tool = element(e, "Sponge", toolAt);
        auto& events = tool.add<eng::PointerEvents>();
        events.beginDrag.addBinding(&tool, "BeginDrag");
        events.drag.addBinding(&tool, "onDrag");
        events.endDrag.addBinding(&tool, "EndDrag");
        auto& rub = tool.add<game::CleanToolControl>();
        // The pieces all lie on one point, which lets a single pointer position reach all 50.
        for (int i = 0; i < 50; ++i) rub.dust.push_back(&element(e, "Dirt", dirt));
        rub.hitValue = 1.0f;
        rub.fadeValue = 0.0f;  // every event hits every piece and the rub never ends
        rub.defaultStart = true;
        rub.particleEmitRate = 3;
        eng::SceneObject& foam = e.createObject("Foam", &tool);
        rub.cleanParticle = &foam.add<eng::ParticleEmitter>();
        for (int i = 0; i < 2; ++i) {
            eng::SceneObject& eye = element(e, "Eye", dirt);
            auto& blink = eye.add<game::EyeBlinkControl>();
            blink.sprs0 = {&e.assets().sprite("Half"), &e.assets().sprite("Mostly"), &e.assets().sprite("Shut")};
            rub.eyes.emplace_back(&blink);
        }
        rub.hand = &e.createObject("Hand");
        rub.loader = &e.createObject("Loader");
        rub.bar = &e.createObject("Bar");
    });
    if (!engine.loadSceneNow("Rub")) {
        state.SkipWithError("scene did not load");
        return;
    }
    eng::Input& input = engine.input();
    input.setPointer(screen(toolAt), true);
    engine.frame();
    // Press and move need a frame each, so that the press is seen on the tool first. The move of
    // 0.1 unit is 19.2 pixels at 192 pixels a unit.
    input.setPointer(screen(toolAt + glm::vec3(0.1f, 0.0f, 0.0f)), true);
    engine.frame();  // the drag begins
    float side = 0.05f;
    for (auto _ : state) {
        // After the first jump over to the dirt, the pointer swings between 0.05 left and 0.05
        // right of it. It is therefore in a new place each frame, which a drag event needs.
        side = -side;
        input.setPointer(screen(dirt + glm::vec3(side, 0.0f, 0.0f)), true);
        engine.frame();
        // Log lines gather in the engine during the run; emptying them now and then keeps the list
        // from growing with the number of iterations.
        if (engine.logLines().size() > 1000) engine.clearLog();
    }
}
BENCHMARK(BM_RubDragEventOver50Pieces);

}  // namespace
#endif
