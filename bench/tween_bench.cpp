// Cost of the tweening service with 10,000 tweens running at once.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/engine.hpp"
#include "engine/tween.hpp"

namespace {

constexpr int kTweens = 10000;

struct Scene {
    eng::Engine engine;
    std::vector<eng::SceneObject*> objects;

    Scene() {
        engine.registerScene("Bench", [](eng::Engine&) {});
        engine.loadSceneNow("Bench");
        objects.reserve(kTweens);
        for (int i = 0; i < kTweens; ++i) objects.push_back(&engine.createObject("Item"));
    }
};

// Seconds per tween per frame (shown with an SI prefix: "31n" is 31 ns).
void reportPerTween(benchmark::State& state) {
    state.counters["per_tween"] = benchmark::Counter(
        kTweens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A mix of what the scenes run: looping moves, ping-pong scales, turns, shakes and value
// tweens, none of which ends during the measurement.
void startMix(Scene& s) {
    eng::Tweener& tw = s.engine.tweener();
    for (int i = 0; i < kTweens; ++i) {
        eng::SceneObject& o = *s.objects[static_cast<std::size_t>(i)];
        const float f = static_cast<float>(i % 17);
        switch (i % 5) {
            case 0:
                tw.moveTo(o, {.position = glm::vec3(f, 1, 0), .time = 0.5f, .easeType = eng::Ease::linear,
                              .loopType = eng::LoopType::loop});
                break;
            case 1:
                tw.scaleTo(o, {.scale = glm::vec3(1.1f), .time = 0.5f, .loopType = eng::LoopType::pingPong});
                break;
            case 2:
                tw.rotateTo(o, {.rotation = glm::vec3(0, 0, 90), .time = 2.0f, .easeType = eng::Ease::easeOutBounce,
                                .loopType = eng::LoopType::loop});
                break;
            case 3:
                tw.shakePosition(o, {.y = 0.16f, .time = 0.4f, .loopType = eng::LoopType::loop});
                break;
            default:
                tw.valueTo(o, {.from = 0, .to = f, .time = 3.0f, .loopType = eng::LoopType::pingPong});
                break;
        }
    }
    s.engine.frame();  // the tweens begin to move from the next update on
}

void BM_TweenUpdate10k(benchmark::State& state) {
    Scene s;
    startMix(s);
    eng::Tweener& tw = s.engine.tweener();
    for (auto _ : state) {
        tw.update();
        benchmark::ClobberMemory();
    }
    reportPerTween(state);
    state.counters["tweens"] = static_cast<double>(tw.count());
}
BENCHMARK(BM_TweenUpdate10k)->Unit(benchmark::kMicrosecond);

// The same requests made again on every frame (hint arrows, shakes asked for on every
// physics step): each one is compared with the running tween and dropped.
void BM_TweenRepeatedRequests10k(benchmark::State& state) {
    Scene s;
    startMix(s);
    eng::Tweener& tw = s.engine.tweener();
    const eng::TweenSpec shake{.y = 0.16f, .time = 0.4f, .loopType = eng::LoopType::loop};
    for (auto _ : state) {
        for (int i = 3; i < kTweens; i += 5) benchmark::DoNotOptimize(tw.shakePosition(*s.objects[i], shake));
        tw.update();
    }
    reportPerTween(state);
}
BENCHMARK(BM_TweenRepeatedRequests10k)->Unit(benchmark::kMicrosecond);

}  // namespace
