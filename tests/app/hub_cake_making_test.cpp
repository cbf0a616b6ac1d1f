// The way from the hub to the cake-making level, tapped as the player does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/game_modules.hpp"
#include "engine/engine.hpp"
#include "engine/scene_file.hpp"
#include "support/harness.hpp"
#include "support/pointer.hpp"

namespace {

// Loads the hub from the real scene files, taps its button and checks which scene is active two
// seconds later. Components and scripts have to be registered before the load, because scene files
// name them by type, and useSceneFiles has to come before loadSceneNow.
TEST(HubToCakeMaking, TheHubsButtonOpensTheLevel) {
    eng::registerEngineComponents();
    app::registerGameScripts();
    test::Harness h;
    eng::useSceneFiles(h.engine(), std::filesystem::path(KITCHEN_SOURCE_DIR) / "scenes");
    ASSERT_TRUE(h.engine().loadSceneNow("Home")) << h.log().back();
    h.seconds(1.0f);
    eng::SceneObject* button = eng::findByPath(h.engine(), "Canvas/Families/CakeMaking");
    ASSERT_NE(button, nullptr);
    test::click(h, *button);
    h.seconds(2.0f);
    EXPECT_EQ(h.engine().activeSceneName(), "Level4n");
    EXPECT_NE(eng::findByPath(h.engine(), "Level"), nullptr) << "the level's own object is there";
}

}  // namespace
