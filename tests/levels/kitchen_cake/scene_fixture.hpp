#pragma once
// The shipped kitchen cake scenes under test: the scene files through the loader, the oven
// scenes of the cake-making levels as empty stand-ins, and a few ways to work the scenes with
// the pointer.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/core.hpp"
#include "engine/media.hpp"
#include "engine/physics.hpp"
#include "engine/prefs.hpp"
#include "engine/scene_file.hpp"
#include "engine/tween.hpp"
#include "engine/ui.hpp"
#include "levels/kitchen_cake/kitchen_cake.hpp"
#include "levels/kitchen_cake/level1.hpp"
#include "levels/kitchen_cake/level1_drag_tool.hpp"
#include "support/harness.hpp"
#include "support/pointer.hpp"

namespace kt {

using eng::SceneObject;

inline const char* const kScenes[] = {"level1", "Level2N", "Level3N", "Level4N", "Level5N", "Level6N"};

class KitchenCakeScenes : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        eng::registerEngineComponents();
        game::registerCoreScripts();
        game::registerKitchenCakeScripts();
    }

    void SetUp() override {
        eng::useSceneFiles(h.engine(), std::filesystem::path(KITCHEN_SOURCE_DIR) / "scenes");
        // The oven scenes belong to the cake-making levels.
        for (const char* oven : {"CakeMakingL2", "CakeMakingL3", "CakeMaking4", "Level6Oven", "Selection"})
            h.engine().registerScene(oven, [](eng::Engine&) {});
    }

    void load(const std::string& scene) {
        ASSERT_TRUE(h.engine().loadSceneNow(scene)) << h.log().back();
    }

    // The object at a scene path ("Canvas/arrowNext"), active or not.
    SceneObject& at(const std::string& path) {
        const auto slash = path.find('/');
        SceneObject* o = nullptr;
        for (auto& candidate : h.engine().objects())
            if (!candidate->parent() && candidate->name == path.substr(0, slash)) o = candidate.get();
        if (o && slash != std::string::npos) o = o->findChild(path.substr(slash + 1));
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }

    int stored(const char* key) { return h.engine().prefs().GetInt(key, -1); }
    int coins() { return h.engine().prefs().GetInt("TotalCoins", 0); }

    // Picks the tool up, holds it over the target for `frames` frames and lets go.
    void work(const std::string& tool, const std::string& target, int frames) {
        SCOPED_TRACE(tool);
        test::pressOn(h, at(tool));
        test::dragTo(h, at(target), 4);
        test::hold(h, frames);
        test::release(h);
    }

    test::Harness h;
};

}  // namespace kt
