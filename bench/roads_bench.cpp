// The busiest frame of each playable level, found on its road: the level is played through with
// the pointer (the play-throughs of tests/support/), a meter kept across loads weighs every
// frame by its running tweens, physics contacts and playing particle systems, and the frame
// that weighs most is the one timed. The road is deterministic (fixed frame delta, seeded
// random), so each iteration plays it again and times the same frame; its counters say which
// frame it is and what it holds.
#include <benchmark/benchmark.h>

#if defined(KITCHEN_HAVE_test_support) && defined(KITCHEN_HAVE_activities) && defined(KITCHEN_HAVE_cake_making) && \
    defined(KITCHEN_HAVE_kitchen_cake) && defined(KITCHEN_HAVE_kitchen_makeover) && defined(KITCHEN_HAVE_bakery)
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "app/game_modules.hpp"
#include "engine/engine.hpp"
#include "engine/media.hpp"
#include "engine/physics.hpp"
#include "engine/scene_file.hpp"
#include "engine/script.hpp"
#include "engine/tween.hpp"
#include "support/harness.hpp"
#include "support/play_activities.hpp"
#include "support/play_bakery.hpp"
#include "support/play_bakery_level5.hpp"
#include "support/play_cake_baking.hpp"
#include "support/play_cake_making.hpp"
#include "support/play_kitchen_cake.hpp"
#include "support/play_kitchen_makeover.hpp"
#include "support/scene_player.hpp"

namespace {

using Clock = std::chrono::steady_clock;

struct Load {
    int tweens = 0, contacts = 0, particles = 0;
    int weight() const { return tweens + contacts + particles; }
};

// What the meter found on one play of a road.
struct Findings {
    long long busiest = -1;  // the frame that weighed most
    Load load;               // its weight
    double seconds = 0.0;    // the time of the frame asked for
};

// Weighs each frame as it starts (the state the last frame left) and times the frame asked for,
// from its start to the next one's.
class LoadMeter : public eng::SceneScript {
    ENGINE_COMPONENT(LoadMeter)
public:
    Findings* findings = nullptr;
    long long timed = -1;  // the frame to time; -1: none

    void OnFrame() override {
        eng::Engine& e = engine();
        const long long frame = e.frameCount();
        const Clock::time_point now = Clock::now();
        if (frame == timed + 1) findings->seconds = std::chrono::duration<double>(now - started_).count();
        started_ = now;
        Load load{e.tweener().count(), e.physics().contactCount(), 0};
        for (eng::Component* c : e.allComponents())
            if (auto* p = dynamic_cast<eng::ParticleEmitter*>(c); p && p->isPlaying()) ++load.particles;
        if (load.weight() > findings->load.weight()) {
            findings->load = load;
            findings->busiest = frame;
        }
    }
    static void describe(eng::Describe<LoadMeter>&) {}

private:
    Clock::time_point started_;
};

struct Road {
    const char* scene;
    std::function<void(test::ScenePlayer&)> play;
};

// Plays the road once in a fresh engine with the meter, timing the frame `timed`.
Findings playWithMeter(const Road& road, long long timed) {
    static const bool registered = [] {
        eng::registerEngineComponents();
        app::registerGameScripts();
        eng::registerComponent<LoadMeter>();
        return true;
    }();
    (void)registered;
    Findings findings;
    test::Harness h;
    h.engine().setLogSink({});
    eng::useSceneFiles(h.engine(), std::filesystem::path(KITCHEN_SOURCE_DIR) / "scenes");
    eng::SceneObject& meterObject = h.engine().createObject("LoadMeter");
    h.engine().keepAcrossLoads(meterObject);
    LoadMeter& meter = meterObject.add<LoadMeter>();
    meter.findings = &findings;
    meter.timed = timed;
    if (h.engine().loadSceneNow(road.scene)) {
        test::ScenePlayer player(h);
        road.play(player);
    }
    return findings;
}

void BM_BusiestFrameOfTheRoad(benchmark::State& state, const Road& road) {
    static std::map<const Road*, Findings> found;  // one road per benchmark, found once
    if (!found.count(&road)) found.emplace(&road, playWithMeter(road, -1));
    const Findings& first = found.at(&road);
    if (first.busiest < 0) {
        state.SkipWithError("the road did not play");
        return;
    }
    for (auto _ : state) state.SetIterationTime(playWithMeter(road, first.busiest).seconds);
    state.counters["frame"] = static_cast<double>(first.busiest);
    state.counters["tweens"] = first.load.tweens;
    state.counters["contacts"] = first.load.contacts;
    state.counters["particles"] = first.load.particles;
}

const Road kL1{"L1", test::l1::playL1};
const Road kCakeBaking{"level2", [](test::ScenePlayer& p) { test::cake_baking::playCakeBaking(p); }};
const Road kCakeMaking{"Level4n", test::cake_making::playLevel4n};
// The first visit: the level's first tool is offered 2.4 s after the load.
const Road kKitchenCake{"level1", [](test::ScenePlayer& p) {
                            p.harness().seconds(2.4f);
                            test::kitchen_cake::playLevel1FirstVisit(p);
                        }};
// The variants, each from its load as its road test plays it (tests/roads/).
const Road kLevel2N{"Level2N", test::kitchen_cake::playLevel2N};
const Road kLevel3N{"Level3N", test::kitchen_cake::playLevel3N};
const Road kLevel4N{"Level4N", test::kitchen_cake::playLevel4N};
const Road kLevel5N{"Level5N", test::kitchen_cake::playLevel5N};
const Road kLevel6NCream{"Level6N", test::kitchen_cake::playLevel6NCreamRoad};
const Road kLevel6NBatter{"Level6N", test::kitchen_cake::playLevel6NBatterRoad};
// The bakery from its first scene: "Level2" to its level-up, "Level3" and "Level3A" to theirs.
void playBakery(test::ScenePlayer& p) {
    const auto next = [&](const char* scene) {
        p.click("Canvas/LevelUp/Next");
        p.waitFor([&] { return p.scene() == scene; }, 1.0f);
        p.harness().frames(1);
    };
    p.harness().frames(1);
    test::bakery::playLevel2ToTheLevelUp(p);
    next("Level3");
    test::bakery::playLevel3(p);
    test::bakery::playLevel3A(p);
}
const Road kBakery{"Level2", playBakery};
// "Level5"'s two passes, the scene reloaded between them.
void playBakeryLevel5(test::ScenePlayer& p) {
    const long long loads = p.engine().sceneLoadCount();
    test::bakery::level5::playFirstPass(p);
    p.waitFor([&] { return p.engine().sceneLoadCount() > loads; }, 4.0f);
    p.harness().frames(2);
    test::bakery::level5::playSecondPass(p);
}
const Road kBakeryLevel5{"Level5", playBakeryLevel5};
const Road kKitchenRepair{"KitchenRepair", test::kitchen_makeover::playKitchenRepair};
const Road kPlateWashing{"PlateWashing", test::kitchen_makeover::playPlateWashing};
const Road kSupermarket{"Supermarket", test::kitchen_makeover::playSupermarket};

// A road takes a few hundred milliseconds to replay: a handful of iterations.
#define ROAD_BENCHMARK(name, road)                                   \
    BENCHMARK_CAPTURE(BM_BusiestFrameOfTheRoad, name, road)          \
        ->UseManualTime()                                            \
        ->Iterations(10)                                             \
        ->Unit(benchmark::kMicrosecond)
ROAD_BENCHMARK(L1, kL1);
ROAD_BENCHMARK(level2, kCakeBaking);
ROAD_BENCHMARK(Level4n, kCakeMaking);
ROAD_BENCHMARK(level1, kKitchenCake);
ROAD_BENCHMARK(Level2N, kLevel2N);
ROAD_BENCHMARK(Level3N, kLevel3N);
ROAD_BENCHMARK(Level4N, kLevel4N);
ROAD_BENCHMARK(Level5N, kLevel5N);
ROAD_BENCHMARK(Level6N/cream, kLevel6NCream);
ROAD_BENCHMARK(Level6N/batter, kLevel6NBatter);
ROAD_BENCHMARK(Level2, kBakery);
ROAD_BENCHMARK(Level5, kBakeryLevel5);
ROAD_BENCHMARK(KitchenRepair, kKitchenRepair);
ROAD_BENCHMARK(PlateWashing, kPlateWashing);
ROAD_BENCHMARK(Supermarket, kSupermarket);

}  // namespace
#endif
