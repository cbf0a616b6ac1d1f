// The fridge trip and the batter as the shipped scenes carry them, played with the finger from
// the first tap to the oven scene.
#include <gtest/gtest.h>

#include "scene_fixture.hpp"
#include "support/near.hpp"

namespace {

using eng::SceneObject;

class BatterScenes : public kt::KitchenCakeScenes {
protected:
    // Enough contact for a pour (230 physics steps) and a mix (460), with room to spare.
    static constexpr int kPourFrames = 300;
    static constexpr int kMixFrames = 590;

    // The pours, the egg and the mixing as the scene brings them, until the oven scene.
    void batter(bool egg, bool spoonComes) {
        pours(egg);
        if (spoonComes) h.seconds(2.3f);
        work("spoon", "bowl/bowlCollider", kMixFrames);
        EXPECT_EQ(at("bowl/batter6").get<eng::SpriteView>()->color.a, 255.0f);
        EXPECT_EQ(at("bowl/batter5").get<eng::SpriteView>()->color.a, 0.0f);
        EXPECT_EQ(h.engine().tweener().count(at("bowl/batter3")), 0) << "the shakes end with the mix";
        h.seconds(2.3f);
        // The oven scene loads 0.4 s after the mix ends, while the finger is still down.
        work("grander", "bowl/bowlCollider", kMixFrames);
    }

    // The bowl comes in, then the pours and the egg, until the sugar is in.
    void pours(bool egg) {
        auto pour = [&](const char* tool) {
            ASSERT_TRUE(at(tool).get<eng::ColliderBox>()->enabled()) << tool << " is offered";
            work(tool, "bowl", kPourFrames);
        };
        h.seconds(2.1f);  // the bowl and the powder come in
        pour("powder");
        EXPECT_EQ(at("bowl/batter0").get<eng::SpriteView>()->drawnColor().a, 1.0f);
        h.seconds(2.4f);
        pour("jug");
        h.seconds(1.4f);
        pour("powder2");
        h.seconds(2.3f);
        pour("milk");
        h.seconds(2.3f);
        if (egg) {
            work("egg", "bowl", 10);
            h.seconds(2.4f);
        }
        h.seconds(2.3f);
        pour("sugar");
        EXPECT_EQ(at("bowl/batter4").get<eng::SpriteView>()->color.a, 0.0f) << "no pour reveals layer 4";
    }

    game::level1& lvl() { return *game::level1::Instance(); }
};

TEST_F(BatterScenes, Level1LaterVisitShopsMixesAndGoesToTheOven) {
    h.engine().prefs().SetInt("cakeBaked", 6);
    load("level1");
    h.seconds(1.7f);
    ASSERT_TRUE(at("Canvas/arrowNext").isActiveSelf());
    shop();
    batter(true, true);
    EXPECT_EQ(h.engine().activeSceneName(), "CakeMaking4");
    EXPECT_EQ(coins(), 8) << "the basket, five pours and two mixes";
    EXPECT_EQ(stored("Level5"), -1);
}

TEST_F(BatterScenes, Level2NStartsWithTheBatterAndBakesInItsOwnOven) {
    load("Level2N");
    batter(true, true);
    EXPECT_EQ(h.engine().activeSceneName(), "CakeMakingL2");
    EXPECT_EQ(coins(), 7);
}

TEST_F(BatterScenes, Level3NShopsThenTheReadyToolsStartTheBatter) {
    load("Level3N");
    shop();
    h.seconds(1.0f);
    EXPECT_EQ(at("bowl").localPosition().y, -3.25f) << "the bowl stood ready all along";
    // The scene offers the powder itself; no egg comes, and the ready spoon mixes.
    batter(false, false);
    EXPECT_EQ(h.engine().activeSceneName(), "CakeMakingL3");
    EXPECT_EQ(coins(), 8) << "the basket, five pours and two mixes";
}

TEST_F(BatterScenes, Level6NShopsThenSpraysGlitterIntoTheFirstBowlAndBakesInItsOwnOven) {
    load("Level6N");
    ASSERT_TRUE(at("Canvas/arrowNext").isActiveSelf()) << "both roads are open at the start";
    ASSERT_TRUE(at("Canvas/bannerClose").isActiveSelf());
    shop();
    EXPECT_FALSE(at("Canvas/bannerClose").isActiveSelf()) << "taking one road closes the other";
    pours(true);
    // No spoon here: the second glitter panel comes instead, and its sprays work over the first bowl.
    h.seconds(2.3f);
    for (int g = 4; g <= 6; ++g) {
        SCOPED_TRACE(g);
        const std::string spray = "gridColor2/slot" + std::to_string(g) + "/glitter" + std::to_string(g);
        ASSERT_TRUE(at(spray).get<eng::ColliderBox>()->enabled()) << "offered";
        work(spray, "bowl", kPourFrames);
        EXPECT_EQ(at("bowl/glitterLayer" + std::to_string(g)).get<eng::SpriteView>()->color.a, 255.0f);
        h.seconds(0.1f);
        EXPECT_NEAR(at(spray).eulerAngles().z, 40.0f, 1e-3f) << "a used spray rests tilted";
        EXPECT_NEAR(at(spray).localScale().x, 0.53631f, 1e-5f);
        h.seconds(0.7f);
    }
    h.seconds(1.5f);
    ASSERT_TRUE(at("grander").get<eng::ColliderBox>()->enabled());
    work("grander", "bowl/bowlCollider", kMixFrames);
    EXPECT_EQ(h.engine().activeSceneName(), "Level6Oven");
    EXPECT_EQ(coins(), 10) << "the basket, five pours, three sprays and the mix";
}

TEST_F(BatterScenes, TheHudSoundButtonAndReplay) {
    h.engine().prefs().SetInt("Level2", 3);
    h.engine().prefs().SetInt("Level6NN", 2);
    load("Level2N");
    SceneObject& sound = at("Canvas/soundBtn");
    test::click(h, sound);
    EXPECT_EQ(stored("bgsound"), 1);
    EXPECT_EQ(sound.get<eng::UiImage>()->sprite->name, "SoundOff");
    test::click(h, sound);
    EXPECT_EQ(stored("bgsound"), 0);
    EXPECT_EQ(sound.get<eng::UiImage>()->sprite->name, "SoundOn");

    const long long loads = h.engine().sceneLoadCount();
    test::click(h, at("Canvas/replayBtn"));
    EXPECT_EQ(h.engine().sceneLoadCount(), loads + 1);
    EXPECT_EQ(h.engine().activeSceneName(), "Level2N");
    for (const char* key : {"Level2", "OvenDone", "OvenDone4", "Level5", "Level6", "Level6NN"}) EXPECT_EQ(stored(key), 0) << key;
    h.seconds(2.2f);
    EXPECT_TRUE(at("powder").get<eng::ColliderBox>()->enabled()) << "with \"Level2\" 0 the batter starts again";
}

}  // namespace
