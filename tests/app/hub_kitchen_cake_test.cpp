// The way from the hub to the kitchen cake level, tapped as the player does: the hub's family
// button and the cooking levels' menu both open the level's first scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/game_modules.hpp"
#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "engine/scene_file.hpp"
#include "levels/kitchen_cake/level1.hpp"
#include "support/harness.hpp"
#include "support/pointer.hpp"

namespace {

class HubToKitchenCake : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        eng::registerEngineComponents();
        app::registerGameScripts();
    }
    void SetUp() override { eng::useSceneFiles(h.engine(), std::filesystem::path(KITCHEN_SOURCE_DIR) / "scenes"); }

    eng::SceneObject& at(const std::string& path) {
        eng::SceneObject* o = eng::findByPath(h.engine(), path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }

    test::Harness h;
};

TEST_F(HubToKitchenCake, TheHubsButtonOpensTheLevel) {
    ASSERT_TRUE(h.engine().loadSceneNow("Home")) << h.log().back();
    h.seconds(1.0f);
    test::click(h, at("Canvas/Families/KitchenCake"));
    h.seconds(2.0f);
    EXPECT_EQ(h.engine().activeSceneName(), "level1");
    EXPECT_NE(eng::findByPath(h.engine(), "level1"), nullptr) << "the level's own object is there";
}

// With the hub's lasting objects about, the first visit's road starts and its first tool works:
// the cream knife spreads the first spot.
TEST_F(HubToKitchenCake, TheFirstVisitStartsWithTheCreamFromTheHub) {
    ASSERT_TRUE(h.engine().loadSceneNow("Home")) << h.log().back();
    h.seconds(1.0f);
    test::click(h, at("Canvas/Families/KitchenCake"));
    h.seconds(4.5f);
    ASSERT_EQ(h.engine().activeSceneName(), "level1");
    eng::SceneObject& knife = at("knife2");
    ASSERT_TRUE(knife.get<eng::ColliderBox>()->enabled()) << "the cream knife is offered";
    test::pressOn(h, knife);
    test::dragTo(h, at("dollCake/creamSpotA0"), 3);
    test::hold(h, 3);
    test::release(h);
    EXPECT_EQ(game::level1::Instance()->MaskCounter, 1);
}

TEST_F(HubToKitchenCake, TheCookingLevelsMenuOpensTheLevel) {
    ASSERT_TRUE(h.engine().loadSceneNow("Shop")) << h.log().back();
    h.seconds(1.0f);
    test::click(h, at("Canvas/Levels/KitchenCake"));
    h.seconds(1.0f);
    EXPECT_EQ(h.engine().activeSceneName(), "level1");
}

}  // namespace
