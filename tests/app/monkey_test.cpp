// The monkey: every shipped scene file (found by walking scenes/, so a new scene joins on its
// own) takes a long seeded run of random presses, drags, releases and clicks on whatever can
// take the pointer (UI elements and colliders), with the back key now and then. In a shipped
// scene a script error is a fault of a script or a scene even though the engine goes on, so any
// error line fails the run; so does a scene load that fails (other than of a scene that
// docs/scenes.md lists as not part of the game yet) and, in the sanitizer build, any report.
// The failure names the seed: KITCHEN_MONKEY_SEED=<seed> repeats the run (KITCHEN_MONKEY_FRAMES
// changes its length).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/game_modules.hpp"
#include "app/sample_scripts.hpp"
#include "engine/input.hpp"
#include "engine/physics.hpp"
#include "engine/scene_file.hpp"
#include "engine/script.hpp"
#include "engine/ui.hpp"
#include "scene_docs.hpp"
#include "support/harness.hpp"
#include "support/pointer.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kScenes = fs::path(KITCHEN_SOURCE_DIR) / "scenes";
constexpr int kFramesPerScene = 20000;
constexpr unsigned kDefaultSeed = 4801;
// After this long in another scene the monkey goes back to the one it soaks, so each scene
// gets most of its run while the roads out of it are taken too.
constexpr int kFramesAway = 600;

// Known faults being fixed: scenes whose faults sit in level or activity scripts that are being
// mended now. Error lines raised while such a scene is the active one are printed but do not
// fail the run (whichever scene the run soaks). Each row names the fault; remove it with the fix.
const std::map<std::string, std::string> kKnownFaultsBeingFixed = {
};

unsigned envNumber(const char* name, unsigned fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    const unsigned long n = std::strtoul(v, &end, 10);
    return end && *end == '\0' ? static_cast<unsigned>(n) : fallback;
}

using test::isScriptError;

std::vector<std::string> shippedScenes() {
    std::vector<std::string> names;
    for (const auto& [name, file] : eng::indexSceneFiles(kScenes).files) names.push_back(name);
    return names;
}

// What the pointer can aim at now: active UI elements and colliders, in component order (not
// by address, so that a seed repeats the same run on every machine).
std::vector<eng::SceneObject*> targets(eng::Engine& e) {
    std::set<eng::SceneObject*> seen;
    std::vector<eng::SceneObject*> found;
    for (eng::Component* c : e.allComponents()) {
        if (!c || !c->object().isActiveInTree()) continue;
        if (!dynamic_cast<eng::UiFrame*>(c) && !dynamic_cast<eng::Collider*>(c)) continue;
        if (seen.insert(&c->object()).second) found.push_back(&c->object());
    }
    return found;
}

eng::EngineConfig configFor(unsigned seed) {
    eng::EngineConfig config;
    config.seed = seed;
    return config;
}

struct MonkeyRun {
    test::Harness h;
    std::mt19937 rng;
    std::string scene;
    std::vector<std::pair<std::string, std::string>> errors;  // active scene, error line
    std::vector<std::string> failedLoads;
    const std::map<std::string, std::string> documented = test::documentedScenes();

    MonkeyRun(const std::string& sceneName, unsigned seed) : h(configFor(seed)), rng(seed), scene(sceneName) {
        h.engine().setSceneSource(eng::sceneFileSource(h.engine(), kScenes));
        h.engine().setLogSink([this](const std::string& line) { onLog(line); });
    }

    void onLog(const std::string& line) {
        if (isScriptError(line)) {
            errors.emplace_back(h.engine().activeSceneName(), line);
            return;
        }
        static const std::regex cannotLoad("^Scene \"([^\"]*)\" cannot be loaded: ");
        std::smatch m;
        if (!std::regex_search(line, m, cannotLoad)) return;
        const auto doc = documented.find(m[1]);
        if (doc == documented.end() || doc->second != test::kSceneNotYet)
            failedLoads.push_back(h.engine().activeSceneName() + ": " + line);
    }

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    float unit() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng); }

    // A point on a random target on the screen (a finger cannot reach past its edges), or
    // anywhere on the screen.
    glm::vec3 somewhere() {
        eng::Input& in = h.engine().input();
        const glm::vec2 size = in.screenSize();
        std::vector<glm::vec3> onScreen;
        for (eng::SceneObject* o : targets(h.engine())) {
            const glm::vec3 at = test::aimPoint(*o);
            const glm::vec3 s = in.worldToScreen(at);
            if (s.x >= 0.0f && s.y >= 0.0f && s.x <= size.x && s.y <= size.y) onScreen.push_back(at);
        }
        if (onScreen.empty() || pick(8) == 0) return in.screenToWorld({unit() * size.x, unit() * size.y, 10.0f});
        return onScreen[static_cast<std::size_t>(pick(static_cast<int>(onScreen.size())))];
    }

    // One gesture; returns the frames it took.
    int act() {
        eng::Input& in = h.engine().input();
        const int roll = pick(100);
        if (roll < 30) {
            test::tapAt(h, somewhere());
            return 2;
        }
        if (roll < 55) {
            const int steps = 1 + pick(30);
            test::pressAt(h, somewhere());
            test::dragTo(h, somewhere(), steps);
            if (pick(3)) test::release(h);
            return 2 + steps;
        }
        if (roll < 65) {
            test::pressAt(h, somewhere());
            return 1;
        }
        if (roll < 75) {
            test::releaseAt(h, somewhere());
            return 1;
        }
        if (roll < 77) {
            if (in.pointerHeld()) test::release(h);
            test::pressBackKey(h);
            return 2;
        }
        const int idle = 1 + pick(60);
        h.frames(idle);
        return idle;
    }

    // Plays the loaded scene for `frames` frames.
    void run(int frames) {
        int away = 0;
        for (int done = 0; done < frames;) {
            const int took = act();
            done += took;
            away = h.engine().activeSceneName() == scene ? 0 : away + took;
            if (away >= kFramesAway) {
                if (h.engine().input().pointerHeld()) test::release(h);
                h.engine().loadSceneNow(scene);
                away = 0;
            }
        }
    }
};

class Monkey : public ::testing::TestWithParam<std::string> {
protected:
    static void SetUpTestSuite() {
        // As the app does: the sample scene ships too.
        eng::registerEngineComponents();
        app::registerSampleScripts();
        app::registerGameScripts();
    }
};

TEST(MonkeyErrorLines, TheEnginesErrorLinesAreToldFromOtherLines) {
    EXPECT_TRUE(isScriptError("Button on \"Play\" in onClick: no object \"Door\""));
    EXPECT_TRUE(isScriptError("engine in DelayedCall: bad index 3"));
    EXPECT_FALSE(isScriptError("Scene \"Level2\" cannot be loaded: there is no scene of that name"));
    EXPECT_FALSE(isScriptError("Grade 1 is finished"));
}

TEST_P(Monkey, RandomPlayRaisesNoScriptErrorAndNoFailedLoad) {
    const std::string scene = GetParam();
    const unsigned seed = envNumber("KITCHEN_MONKEY_SEED", kDefaultSeed);
    const int frames = static_cast<int>(envNumber("KITCHEN_MONKEY_FRAMES", kFramesPerScene));
    // Printed first, so that a run the sanitizer stops still names its seed.
    std::cout << "monkey on \"" << scene << "\": seed " << seed << ", " << frames << " frames" << std::endl;
    MonkeyRun monkey(scene, seed);
    ASSERT_TRUE(monkey.h.engine().loadSceneNow(scene)) << monkey.h.log().back();
    monkey.run(frames);

    const std::string repeat = " (seed " + std::to_string(seed) + ", " + std::to_string(frames) +
                               " frames; repeat with KITCHEN_MONKEY_SEED=" + std::to_string(seed) + ")";
    for (const std::string& l : monkey.failedLoads) ADD_FAILURE() << l << repeat;
    // One line per distinct error, with how often it came.
    std::map<std::pair<std::string, std::string>, int> distinct;
    for (const auto& e : monkey.errors) ++distinct[e];
    for (const auto& [e, n] : distinct) {
        const std::string line = "\"" + e.first + "\": " + e.second + " (" + std::to_string(n) + "x)" + repeat;
        const auto known = kKnownFaultsBeingFixed.find(e.first);
        if (known == kKnownFaultsBeingFixed.end()) ADD_FAILURE() << line;
        else std::cout << "known fault being fixed (" << known->second << "): " << line << "\n";
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedScenes, Monkey, ::testing::ValuesIn(shippedScenes()),
                         [](const ::testing::TestParamInfo<std::string>& scene) {
                             std::string name = scene.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
