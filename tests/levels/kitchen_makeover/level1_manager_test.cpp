// The kitchen repair level's fridge slices and its checks on authored data.
#include <gtest/gtest.h>

#include "engine/tween.hpp"
#include "repair_fixture.hpp"
#include "support/near.hpp"

namespace {

using eng::SceneObject;
using test::RepairFixture;

class Level1ManagerTest : public ::testing::Test, public RepairFixture {
protected:
    static void SetUpTestSuite() { registerScripts(); }
};

TEST_F(Level1ManagerTest, TheFifthSliceSendsTheFridgeAwayAndHidesItAfterThreeSeconds) {
    SceneObject& fridge = h.object("FridgePopUp");
    auto& bob = fridge.add<game::MoveHelperGen>();
    bob.FinalScale = {0.0f, 0.3f, 0.0f};
    bob.loopType = eng::LoopType::pingPong;
    fridge.setActive(false);
    level->fridgePop = &fridge;
    std::vector<SceneObject*> slices;
    for (int i = 5; i < 10; ++i) {
        const float x = static_cast<float>(i - 7) * 2.0f;
        slices.push_back(&item(std::to_string(i), "slice1", {x, -3.0f, 0.0f}, &fridge));
        target(std::to_string(i), "slice2", {x, 3.0f, 0.0f}).setParent(&fridge);
    }
    h.frames(1);
    level->startFridgeWorking();
    EXPECT_TRUE(fridge.isActiveSelf());
    EXPECT_TRUE(level->isFridge);
    h.frames(1);

    for (int i = 0; i < 5; ++i) {
        slices[static_cast<std::size_t>(i)]->setPosition(slices[static_cast<std::size_t>(i)]->position() +
                                                         glm::vec3(0.0f, 6.0f, 0.0f));
        settle();
        EXPECT_EQ(h.engine().media().count("PartCompletionSound", "play"), i == 4 ? 1 : 0);
    }
    EXPECT_EQ(level->CardCounter, 0);
    EXPECT_FALSE(bob.enabled());
    const float startY = fridge.position().y;
    h.seconds(2.9f);
    ASSERT_TRUE(fridge.isActiveSelf());
    EXPECT_LT(fridge.position().y, startY - 20.0f) << "on its way down";
    h.seconds(0.2f);
    EXPECT_FALSE(fridge.isActiveSelf()) << "hidden before the ping-pong brings it back";
}

TEST_F(Level1ManagerTest, ACardPhaseWithoutCardsIsLoggedNotACrash) {
    SceneObject& o = h.object("Other level");
    o.add<game::Level1Manager>();
    h.frames(1);
    EXPECT_EQ(h.logCount("Level1Manager on \"Other level\" in "), 1) << (h.log().empty() ? "" : h.log().back());
}

}  // namespace
