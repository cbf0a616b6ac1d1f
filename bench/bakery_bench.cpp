// One frame of the "Level5" cone mask: the cone held by the finger and moving over the cake's
// 105 spots (the physics step with the cone's contacts, the relay's drops, the counted step,
// the drag item following the pointer). The scene holds what that phase has: the level, the
// cake with its spots and the cone.
#include <benchmark/benchmark.h>

#if defined(KITCHEN_HAVE_core) && defined(KITCHEN_HAVE_cake_making) && defined(KITCHEN_HAVE_bakery)
#include <cmath>
#include <string>

#include "core/core.hpp"
#include "core/motion.hpp"
#include "engine/engine.hpp"
#include "engine/input.hpp"
#include "engine/media.hpp"
#include "engine/physics.hpp"
#include "engine/scene_file.hpp"
#include "levels/bakery/bakery.hpp"
#include "levels/bakery/drop_relay.hpp"
#include "levels/bakery/level_managerr.hpp"
#include "levels/cake_making/cake_making.hpp"
#include "levels/cake_making/making_drag.hpp"

namespace {

constexpr int kSpots = 105;
constexpr int kColumns = 15;

void buildConeMask(eng::Engine& e) {
    eng::SceneObject& camera = e.createObject("Main Camera");
    camera.setPosition({-1.0f, 0.0f, -10.0f});
    camera.add<eng::Camera>().halfHeight = 11.74f;
    eng::SceneObject& levelObject = e.createObject("LevelManager");
    auto& level = levelObject.add<game::LevelManagerr>();
    eng::SceneObject& cake = e.createObject("mainCake");
    cake.setPosition({0.5f, -0.93f, 0.0f});
    for (int i = 0; i < 6; ++i) e.createObject("part" + std::to_string(i), &cake);
    eng::SceneObject& spots = e.createObject("ConeSpots", &cake);
    for (int i = 0; i < kSpots; ++i) {
        eng::SceneObject& spot = e.createObject("ConeSpot" + std::to_string(i), &spots);
        spot.setLocalPosition({-2.8f + 0.4f * static_cast<float>(i % kColumns), 1.2f - 0.4f * static_cast<float>(i / kColumns), 0.0f});
        spot.add<eng::SpriteView>().drawOrder = 10;
        spot.add<eng::ColliderCircle>().radius = 0.15f;
    }
    eng::SceneObject& cone = e.createObject("cone");
    cone.setPosition({4.0f, -1.5f, 0.0f});
    cone.add<eng::SpriteView>().drawOrder = 15;
    cone.add<eng::ColliderBox>().size = {0.6f, 0.6f};
    cone.add<game::ScaleHelper>();
    cone.add<game::MakingDrag>();
    auto& relay = cone.add<game::DropRelay>();
    relay.step = "pineMasking5";
    relay.spots = &spots;
    level.cone = &cone;
    level.mainCake = &cake;
}

// The finger's place at frame n: rows of the spots swept left and right.
glm::vec3 fingerAt(int n) {
    const float t = static_cast<float>(n % 240) / 240.0f;
    const float row = std::floor(t * 7.0f);
    const float along = std::fmod(t * 7.0f, 1.0f);
    const float x = static_cast<int>(row) % 2 == 0 ? -2.3f + 5.6f * along : 3.3f - 5.6f * along;
    return {x, 0.27f - 0.4f * row, 0.0f};
}

glm::vec2 screenOf(eng::Engine& e, glm::vec3 world) {
    const glm::vec3 s = e.input().worldToScreen(world);
    return {s.x, s.y};
}

bool pickUpCone(eng::Engine& e) {
    e.input().setPointer(screenOf(e, {0.0f, 0.0f, 0.0f}), false);
    if (!e.loadSceneNow("Level5")) return false;
    e.frames(1);
    eng::SceneObject* cone = e.find("cone");
    if (!cone) return false;
    e.input().setPointer(screenOf(e, cone->position()), true);
    e.frame();
    return e.input().pressedObject() == cone;
}

void BM_Level5ConeMaskFrame(benchmark::State& state) {
    static const bool registered = [] {
        eng::registerEngineComponents();
        game::registerCoreScripts();
        game::registerCakeMakingScripts();
        game::registerBakeryScripts();
        return true;
    }();
    (void)registered;
    eng::EngineConfig config;
    config.frameDelta = eng::Engine::kFixedStep;
    eng::Engine engine(config);
    engine.setLogSink({});
    engine.media().recorder().setCapacity(1000);
    engine.registerScene("Level5", buildConeMask);
    int frame = 0;
    int setUps = 0;
    for (auto _ : state) {
        // The mask ends on the 105th spot; the scene is set up afresh before that.
        if (frame == 0 || game::LevelManagerr::Instance()->counter >= kSpots - 5) {
            state.PauseTiming();
            const bool ok = pickUpCone(engine);
            frame = 0;
            ++setUps;
            state.ResumeTiming();
            if (!ok) {
                state.SkipWithError("the cone is not in the hand");
                return;
            }
        }
        engine.input().setPointer(screenOf(engine, fingerAt(frame++)), true);
        engine.frame();
        if (engine.logLines().size() > 1000) engine.clearLog();
    }
    // Frames per set-up: how many frames the finger takes to clear 100 of the spots.
    state.counters["framesPerMask"] = static_cast<double>(state.iterations()) / setUps;
}
BENCHMARK(BM_Level5ConeMaskFrame);

}  // namespace
#endif
