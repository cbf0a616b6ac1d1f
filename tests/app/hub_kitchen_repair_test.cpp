// The way from the hub to the kitchen repair, plate-washing and supermarket levels, tapped as the
// player does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/game_modules.hpp"
#include "engine/engine.hpp"
#include "engine/scene_file.hpp"
#include "support/harness.hpp"
#include "support/pointer.hpp"

namespace {

// Each test loads the hub from the real scene files, lets it run for a second, taps a family
// button and checks the active scene's name and one object in it. Types are registered once for
// the suite, before any scene that names them is loaded, and SetUp points each new engine at the
// repository's scenes.
class HubToKitchenRepair : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        eng::registerEngineComponents();
        app::registerGameScripts();
    }
    void SetUp() override { eng::useSceneFiles(h.engine(), std::filesystem::path(KITCHEN_SOURCE_DIR) / "scenes"); }

    test::Harness h;
};

TEST_F(HubToKitchenRepair, TheHubsButtonOpensTheLevelAndItsHomeButtonLeadsBack) {
    ASSERT_TRUE(h.engine().loadSceneNow("Home")) << h.log().back();
    h.seconds(1.0f);
    eng::SceneObject* button = eng::findByPath(h.engine(), "Canvas/Families/KitchenRepair");
    // Asserted, because the click below dereferences the pointer and a missing button would
    // otherwise crash the run.
    ASSERT_NE(button, nullptr);
    test::click(h, *button);
    h.seconds(2.0f);
    ASSERT_EQ(h.engine().activeSceneName(), "KitchenRepair");
    eng::SceneObject* door = eng::findByPath(h.engine(), "Canvas/DoorButton");
    ASSERT_NE(door, nullptr) << "the level's door is there to tap";
    EXPECT_TRUE(door->isActiveInTree());

    // No time is run after this tap, so the return to Selection has to be complete by the time
    // test::click is done.
    test::click(h, *eng::findByPath(h.engine(), "Canvas/Menu/Home"));
    EXPECT_EQ(h.engine().activeSceneName(), "Selection");
}

TEST_F(HubToKitchenRepair, TheHubsPlatesButtonOpensThePlateWashingLevel) {
    ASSERT_TRUE(h.engine().loadSceneNow("Home")) << h.log().back();
    h.seconds(1.0f);
    test::click(h, *eng::findByPath(h.engine(), "Canvas/Families/PlateWashing"));
    // The active scene changes some time after the tap, so the checks wait two seconds.
    h.seconds(2.0f);
    ASSERT_EQ(h.engine().activeSceneName(), "PlateWashing");
    EXPECT_NE(eng::findByPath(h.engine(), "spong"), nullptr) << "the sponge is there to press";
}

TEST_F(HubToKitchenRepair, TheHubsSupermarketButtonOpensTheShop) {
    ASSERT_TRUE(h.engine().loadSceneNow("Home")) << h.log().back();
    h.seconds(1.0f);
    test::click(h, *eng::findByPath(h.engine(), "Canvas/Families/Supermarket"));
    h.seconds(2.0f);
    ASSERT_EQ(h.engine().activeSceneName(), "Supermarket");
    EXPECT_NE(eng::findByPath(h.engine(), "DoorButton"), nullptr) << "the shop's door is there to tap";
}

}  // namespace
