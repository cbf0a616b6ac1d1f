// How the engine's bulk paths grow with the scene: unloading colliders and bodies,
// deactivating a tree whose objects run routines, destroying many children of one parent,
// and stopping routines by name. Each reports its time per item, so a path that is worse
// than linear shows as a per-item time that grows with N.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "engine/script.hpp"

namespace {

class Pacer : public eng::SceneScript {
    ENGINE_COMPONENT(Pacer)
public:
    eng::TimedRoutine Pace() {
        for (;;) co_await eng::Wait(0.05f);
    }
    static void describe(eng::Describe<Pacer>& d) { d.routine("Pace", &Pacer::Pace); }
};

void perItem(benchmark::State& state, int n) {
    state.counters["us_per_item"] = benchmark::Counter(
        static_cast<double>(n) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

eng::Engine& quietEngine(eng::Engine& e) {
    e.setLogSink({});
    e.registerScene("Empty", [](eng::Engine&) {});
    return e;
}

void scaleArgs(benchmark::internal::Benchmark* b) { b->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMicrosecond); }

// A scene of N box colliders in touching pairs (N / 2 contacts), unloaded by the next load.
void BM_UnloadColliders(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    eng::Engine engine;
    quietEngine(engine).registerScene("Colliders", [n](eng::Engine& e) {
        for (int i = 0; i < n; ++i) {
            eng::SceneObject& o = e.createObject("Item");
            o.setPosition({static_cast<float>(i / 2) * 3.0f + static_cast<float>(i % 2) * 0.5f, 0.0f, 0.0f});
            o.add<eng::ColliderBox>();
        }
    });
    for (auto _ : state) {
        state.PauseTiming();
        engine.loadSceneNow("Colliders");
        engine.physics().step();
        state.ResumeTiming();
        engine.loadSceneNow("Empty");
    }
    perItem(state, n);
}
BENCHMARK(BM_UnloadColliders)->Apply(scaleArgs);

// A scene of N rigid bodies, loaded and unloaded: each body registers and leaves the physics.
void BM_LoadAndUnloadBodies(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    eng::Engine engine;
    quietEngine(engine).registerScene("Bodies", [n](eng::Engine& e) {
        for (int i = 0; i < n; ++i) e.createObject("Piece").add<eng::Body>().simulated = false;
    });
    for (auto _ : state) {
        engine.loadSceneNow("Bodies");
        engine.loadSceneNow("Empty");
    }
    perItem(state, n);
}
BENCHMARK(BM_LoadAndUnloadBodies)->Apply(scaleArgs);

// A parent of N children, each running a routine, switched off.
void BM_DeactivateParentWithRoutines(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    eng::Engine engine;
    quietEngine(engine).loadSceneNow("Empty");
    eng::SceneObject& parent = engine.createObject("Shelf");
    std::vector<Pacer*> pacers;
    for (int i = 0; i < n; ++i) pacers.push_back(&engine.createObject("Jar", &parent).add<Pacer>());
    for (auto _ : state) {
        state.PauseTiming();
        parent.setActive(true);
        for (Pacer* p : pacers) p->StartRoutine(&Pacer::Pace);
        state.ResumeTiming();
        parent.setActive(false);
    }
    perItem(state, n);
}
BENCHMARK(BM_DeactivateParentWithRoutines)->Apply(scaleArgs);

// N children of one parent destroyed one by one, gone at the end of the frame.
void BM_DestroyChildren(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    eng::Engine engine;
    quietEngine(engine).loadSceneNow("Empty");
    eng::SceneObject& parent = engine.createObject("Tray");
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < n; ++i) engine.createObject("Crumb", &parent);
        std::vector<eng::SceneObject*> children = parent.children();
        state.ResumeTiming();
        for (eng::SceneObject* c : children) engine.destroy(*c);
        engine.frame();
    }
    perItem(state, n);
}
BENCHMARK(BM_DestroyChildren)->Apply(scaleArgs);

// N scripts, each running a routine, each stopping its own by name.
void BM_StopRoutineByName(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    eng::Engine engine;
    quietEngine(engine).loadSceneNow("Empty");
    std::vector<Pacer*> pacers;
    for (int i = 0; i < n; ++i) pacers.push_back(&engine.createObject("Jar").add<Pacer>());
    for (auto _ : state) {
        state.PauseTiming();
        for (Pacer* p : pacers) p->StartRoutine(&Pacer::Pace);
        state.ResumeTiming();
        for (Pacer* p : pacers) p->StopRoutine("Pace");
    }
    perItem(state, n);
}
BENCHMARK(BM_StopRoutineByName)->Apply(scaleArgs);

}  // namespace
