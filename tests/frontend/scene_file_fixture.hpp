#pragma once
// Tests that load scene files: every script of the game registered, a harness that finds its
// scenes below the given folder of the source tree.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/core.hpp"
#include "engine/scene_file.hpp"
#include "frontend/frontend.hpp"
#include "support/harness.hpp"

namespace ft {

class SceneFileTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        eng::registerEngineComponents();
        game::registerCoreScripts();
        game::registerFrontendScripts();
    }
    // `folder` is relative to the source tree ("scenes").
    void useScenes(const char* folder) {
        eng::useSceneFiles(h.engine(), std::filesystem::path(KITCHEN_SOURCE_DIR) / folder);
    }

    test::Harness h;
};

}  // namespace ft
