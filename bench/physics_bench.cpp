// One physics step of a busy scene: trigger colliders under a few parents, of which some move
// every step and keep touching the still ones, with scripts counting the contacts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "engine/script.hpp"

namespace {

class ContactCounter : public eng::SceneScript {
    ENGINE_COMPONENT(ContactCounter)
public:
    int stays = 0;
    void OnTriggerStay(eng::SceneObject&) override { ++stays; }
};

struct Scene {
    std::vector<eng::SceneObject*> movers;
};

void build(eng::Engine& e, Scene& s, int total, int moving) {
    // Still colliders on a grid under ten parents (items in trays), boxes and circles.
    const int still = total - moving;
    std::vector<eng::SceneObject*> trays;
    for (int t = 0; t < 10; ++t) {
        eng::SceneObject& tray = e.createObject("Tray");
        tray.setPosition({0.0f, static_cast<float>(t) * 4.0f, 0.0f});
        trays.push_back(&tray);
    }
    for (int i = 0; i < still; ++i) {
        eng::SceneObject& o = e.createObject("Item", trays[static_cast<std::size_t>(i % 10)]);
        o.setLocalPosition({static_cast<float>(i / 10) * 0.8f, static_cast<float>(i % 4) * 0.8f, 0.0f});
        if (i % 3 == 0) o.add<eng::ColliderCircle>().radius = 0.3f;
        else o.add<eng::ColliderBox>().size = {0.5f, 0.5f};
    }
    for (int i = 0; i < moving; ++i) {
        eng::SceneObject& o = e.createObject("Tool");
        o.add<eng::ColliderBox>().size = {0.6f, 0.6f};
        o.add<ContactCounter>();
        s.movers.push_back(&o);
    }
}

void BM_PhysicsStep(benchmark::State& state) {
    const int total = static_cast<int>(state.range(0));
    const int moving = static_cast<int>(state.range(1));
    eng::Engine engine;
    Scene scene;
    engine.registerScene("Bench", [&](eng::Engine& e) { build(e, scene, total, moving); });
    engine.loadSceneNow("Bench");
    int tick = 0;
    for (auto _ : state) {
        ++tick;
        for (std::size_t i = 0; i < scene.movers.size(); ++i) {
            const float a = 0.05f * static_cast<float>(tick) + static_cast<float>(i);
            scene.movers[i]->setPosition({40.0f + 38.0f * std::sin(a), 20.0f + 19.0f * std::cos(0.7f * a), 0.0f});
        }
        engine.physics().step();
    }
    state.counters["contacts"] = engine.physics().contactCount();
}
// Colliders / moving: the cost should follow the movers, not the scene.
BENCHMARK(BM_PhysicsStep)
    ->Args({100, 10})
    ->Args({1000, 50})
    ->Args({4000, 50})
    ->Args({10000, 50})
    ->Args({1000, 200})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
