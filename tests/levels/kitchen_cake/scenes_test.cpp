// The kitchen cake scenes as the game ships them: each file goes through the scene loader and
// the player's finger works them as on the device.
#include <gtest/gtest.h>

#include <regex>

#include "scene_fixture.hpp"
#include "support/near.hpp"

namespace {

using eng::SceneObject;
using kt::kScenes;
using KitchenCakeScenes = kt::KitchenCakeScenes;

TEST_F(KitchenCakeScenes, EveryScenePreparesItsScreenWhenItStarts) {
    for (const char* scene : kScenes) {
        SCOPED_TRACE(scene);
        h.engine().setTimeScale(1.3f);
        load(scene);
        EXPECT_EQ(h.engine().timeScale(), 1.0f);
        EXPECT_FALSE(at("Canvas/captureBtn").isActiveSelf());
        EXPECT_FALSE(at("Canvas/StatusSlider").isActiveSelf());
        EXPECT_EQ(at("Canvas/StatusSlider").get<eng::Slider>()->value(), 0.0f);
        EXPECT_EQ(at("Canvas/TotalCoins").get<eng::UiText>()->text, "0");
        const std::string name = scene;
        EXPECT_EQ(at("Canvas/arrowNext").isActiveSelf(), name == "Level3N" || name == "Level6N")
            << "\"Level3N\" and \"Level6N\" open on it";
        EXPECT_FALSE(at("handIndi").isActiveSelf());
    }
    h.engine().prefs().SetInt("TotalCoins", 7);
    load("Level4N");
    EXPECT_EQ(at("Canvas/TotalCoins").get<eng::UiText>()->text, "7");
}

TEST_F(KitchenCakeScenes, FirstVisitOfLevel1StoresTheBakedCakeAndGoesToTheCream) {
    load("level1");
    h.seconds(0.45f);
    EXPECT_EQ(stored("cakeBaked"), -1) << "not before half a second";
    EXPECT_TRUE(at("bowl").isActiveSelf());
    h.seconds(0.05f);
    h.frames(1);
    EXPECT_EQ(stored("cakeBaked"), 6);
    EXPECT_FALSE(at("bowl").isActiveSelf());
    h.seconds(2.0f);
    EXPECT_FALSE(at("Canvas/arrowNext").isActiveSelf()) << "the first visit shows no pop-up";

    // The next visit shows the pop-up that leads to the fridge: the next arrow 0.5 s + 1.1 s
    // after the start.
    load("level1");
    EXPECT_TRUE(at("bowl").isActiveSelf());
    h.seconds(1.5f);
    EXPECT_FALSE(at("Canvas/arrowNext").isActiveSelf());
    EXPECT_GT(at("Canvas/popUp").localScale().x, 0.0f) << "the pop-up grows from 0.6 s";
    h.seconds(0.1f);
    h.frames(1);
    EXPECT_TRUE(at("Canvas/arrowNext").isActiveSelf());
    EXPECT_TRUE(at("bowl").isActiveSelf());
    h.seconds(1.0f);
    EXPECT_TRUE(test::Near(at("Canvas/popUp").localScale(), glm::vec3(1.0f)));

    // The arrow calls its handler and hides itself.
    test::click(h, at("Canvas/arrowNext"));
    EXPECT_FALSE(at("Canvas/arrowNext").isActiveSelf());
}

TEST_F(KitchenCakeScenes, ScenesThatWaitForAControlChangeNothingByThemselves) {
    h.engine().prefs().SetInt("Level2", 1);
    for (const char* scene : {"Level2N", "Level3N", "Level4N", "Level5N", "Level6N"}) {
        SCOPED_TRACE(scene);
        load(scene);
        h.seconds(1.0f);
        EXPECT_EQ(stored("cakeBaked"), -1);
        EXPECT_TRUE(at("bowl").isActiveSelf());
        EXPECT_EQ(at("Canvas/popUp").localScale(), glm::vec3(0.0f));
        EXPECT_EQ(h.engine().media().count("completion", "play"), 0);
    }
}

TEST_F(KitchenCakeScenes, TheBannerCrossOfLevel5NOpensTheFirstVisitRoad) {
    load("Level5N");
    h.seconds(1.0f);
    test::click(h, at("Canvas/bannerCross"));
    h.seconds(0.45f);
    EXPECT_EQ(stored("cakeBaked"), -1);
    h.seconds(0.1f);
    EXPECT_EQ(stored("cakeBaked"), 6);
    EXPECT_FALSE(at("bowl").isActiveSelf());

    // Once the cake is baked the cross leads to the pop-up instead.
    test::click(h, at("Canvas/bannerCross"));
    h.seconds(1.7f);
    EXPECT_TRUE(at("Canvas/arrowNext").isActiveSelf());
}

// What a player can reach first in each variant finds every object its steps touch: the
// release of the powder (both bowls' colliders off), the pans to the fridge, the cream.
TEST_F(KitchenCakeScenes, TheVariantsSetEveryObjectTheirFirstStepsTouch) {
    const std::regex scriptError(R"(^(\S+ on ".*"|engine) in [^:]+: )");
    auto errors = [&] {
        int n = 0;
        for (const std::string& line : h.log()) n += std::regex_search(line, scriptError) ? 1 : 0;
        return n;
    };
    for (const char* scene : {"Level2N", "Level3N"}) {
        SCOPED_TRACE(scene);
        load(scene);
        h.seconds(2.2f);
        test::pressOn(h, at("powder"));
        test::hold(h, 3);
        test::release(h);
        h.frames(5);
    }
    load("Level5N");
    test::click(h, at("Canvas/bannerCross"));  // the cream
    h.seconds(1.0f);
    test::click(h, at("Canvas/bannerCross"));  // the pop-up, then the fridge
    h.seconds(1.7f);
    test::click(h, at("Canvas/arrowNext"));
    h.seconds(3.0f);
    load("Level6N");
    test::click(h, at("Canvas/arrowNext"));
    h.seconds(3.3f);
    EXPECT_TRUE(at("bgBack/0").isActiveSelf()) << "the groceries are offered";
    EXPECT_EQ(errors(), 0);
}

TEST_F(KitchenCakeScenes, ThePropShakesFollowsTheFingerAndSlidesHome) {
    load("Level4N");
    SceneObject& prop = at("spatula");
    const glm::vec3 home = prop.position();
    test::pressOn(h, prop);
    EXPECT_EQ(h.engine().tweener().count(prop, eng::TweenKind::ShakePosition), 1);
    EXPECT_EQ(h.engine().media().count("clickSound", "play"), 1);
    test::hold(h, 30);  // the shake is over
    const glm::vec3 off = home + glm::vec3(0.0f, 9.0f, 0.0f);
    test::dragTo(h, off, 6);
    EXPECT_TRUE(test::Near(prop.position(), off, 1e-3f));

    test::release(h);  // the release frame takes the first step home
    EXPECT_EQ(h.engine().media().count("clickSound", "play"), 2);
    h.frames(28);
    EXPECT_FALSE(test::Near(prop.position(), home));
    h.frames(1);
    EXPECT_EQ(prop.position(), home) << "0.3 units a frame: 9 units in 30 frames";
    EXPECT_FALSE(prop.get<game::level1DragTool>()->isDone);
}

}  // namespace
