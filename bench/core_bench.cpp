// One frame of a scene of scripted objects, a scene load, and many running routines.
#include <benchmark/benchmark.h>

#include "engine/engine.hpp"
#include "engine/script.hpp"

namespace {

// Does very little per frame, so the time measured is mostly the engine's own cost of calling it.
class Spinner : public eng::SceneScript {
    ENGINE_COMPONENT(Spinner)
public:
    float angle = 0.0f;
    void OnFrame() override { angle += 90.0f * eng::clock::delta(); }
};

class Waiter : public eng::SceneScript {
    ENGINE_COMPONENT(Waiter)
public:
    int steps = 0;
    // Never ends by itself, so the number of running routines stays constant during a measurement.
    // With frames of 1/60 s, a wait of 0.05 s would span about three of them.
    eng::TimedRoutine Pace() {
        for (;;) {
            co_await eng::Wait(0.05f);
            ++steps;
        }
    }
};

void buildScene(eng::Engine& e, int count) {
    for (int i = 0; i < count; ++i) e.createObject("Item").add<Spinner>();
}

void BM_FrameWithScriptedObjects(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    eng::Engine engine;
    engine.registerScene("Bench", [n](eng::Engine& e) { buildScene(e, n); });
    engine.loadSceneNow("Bench");
    for (auto _ : state) engine.frame();
    // The flags turn n into the time per object: n times the iterations, divided by the elapsed
    // time, then inverted. A frame of 50 microseconds with 1000 objects comes out as 50 ns.
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithScriptedObjects)->Arg(1000);

void BM_SceneLoad(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    eng::Engine engine;
    engine.registerScene("Bench", [n](eng::Engine& e) { buildScene(e, n); });
    // From the second pass on, each load also replaces the objects of the one before, so clearing
    // them is part of the time.
    for (auto _ : state) engine.loadSceneNow("Bench");
}
BENCHMARK(BM_SceneLoad)->Arg(1000);

// The same load when every object of the scene it replaces has a routine running.
void BM_SceneLoadOverRunningRoutines(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    eng::Engine engine;
    engine.registerScene("Bench", [n](eng::Engine& e) {
        for (int i = 0; i < n; ++i) e.createObject("Item").add<Waiter>();
    });
    // The routines start after the load has returned, on the objects it has just made; the next
    // pass then loads over them while they wait. Starting them is inside the timed loop too.
    auto startAll = [&engine] {
        for (auto& o : engine.objects())
            if (auto* w = o->get<Waiter>()) w->StartRoutine(&Waiter::Pace);
    };
    for (auto _ : state) {
        engine.loadSceneNow("Bench");
        startAll();
    }
}
BENCHMARK(BM_SceneLoadOverRunningRoutines)->Arg(1000);

void BM_RunningRoutines(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    eng::Engine engine;
    // The scene is empty and one object carries all the routines, which keeps the cost of objects
    // out of the result.
    engine.registerScene("Bench", [](eng::Engine&) {});
    engine.loadSceneNow("Bench");
    auto& w = engine.createObject("Waiters").add<Waiter>();
    // Each call starts another routine of the same method; they wait separately but add to the
    // same steps counter.
    for (int i = 0; i < n; ++i) w.StartRoutine(&Waiter::Pace);
    for (auto _ : state) engine.frame();
    state.counters["ns_per_routine"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_RunningRoutines)->Arg(10000);

}  // namespace
