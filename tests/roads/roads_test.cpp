// The roads through the game: each starts where the game starts ("Home", a fresh prefs file),
// is played with the pointer only, and follows one family of levels from the hub to the end of
// its level and on, checking what the player sees at the end.
#include <gtest/gtest.h>

#include "engine/media.hpp"
#include "engine/physics.hpp"
#include "engine/prefs.hpp"
#include "engine/ui.hpp"
#include "road.hpp"
#include "support/near.hpp"
#include "support/play_activities.hpp"
#include "support/play_bakery.hpp"
#include "support/play_bakery_level5.hpp"
#include "support/play_cake_baking.hpp"
#include "support/play_cake_making.hpp"
#include "support/play_kitchen_cake.hpp"
#include "support/play_kitchen_makeover.hpp"

namespace {

using road::Road;
using road::Game;

// The grade home's grades: grade 0 finished (its badge), grade 1 open, grade 2 still locked.
void expectFirstGradeFinishedAndSecondOpen(Game& game) {
    test::ScenePlayer& p = game.player;
    ASSERT_EQ(p.scene(), "HomeTitle");
    game.h->seconds(2.0f);
    EXPECT_TRUE(p.at("Canvas/Grades/Grade0/Badge").isActiveSelf()) << "grade 0 is marked finished";
    EXPECT_FALSE(p.at("Canvas/Grades/Grade1/Lock").isActiveSelf()) << "grade 1 is open";
    EXPECT_TRUE(p.at("Canvas/Grades/Grade2/Lock").isActiveSelf()) << "grade 2 is still locked";
    EXPECT_FALSE(p.at("Canvas/Grades/Grade1/Badge").isActiveSelf());
}

TEST_F(Road, ActivitiesFromTheHubThroughTheFirstGradeAndBackKeptAcrossARestart) {
    {
        Game& game = startGame();
        test::ScenePlayer& p = game.player;
        pickFamily(game, "Activities", "HomeTitle");
        game.h->seconds(2.0f);
        EXPECT_TRUE(p.at("Canvas/Grades/Grade1/Lock").isActiveSelf()) << "a fresh game has only grade 0 open";
        p.click("Canvas/Grades/Grade0");
        ASSERT_EQ(p.scene(), "L1");

        test::l1::playL1(p);
        EXPECT_TRUE(p.shown("WinParticles")) << "the level end";
        ASSERT_TRUE(p.shown("Canvas/NextBtn")) << "the door to the grade home";
        p.click("Canvas/NextBtn");
        EXPECT_TRUE(p.waitFor([&] { return p.scene() == "HomeTitle"; }, 2.0f)) << "the door leads home";
        expectFirstGradeFinishedAndSecondOpen(game);
        EXPECT_EQ(scriptErrors(game), std::vector<std::string>());
        quitGame();
    }
    // The next start reads the saved prefs file: the way to the grade home shows the same.
    ASSERT_TRUE(std::filesystem::exists(prefsFile_));
    Game& again = startGame();
    pickFamily(again, "Activities", "HomeTitle");
    expectFirstGradeFinishedAndSecondOpen(again);
}

TEST_F(Road, CakeBakingFromTheHubThroughTheCarouselToTheFinishAndBackToThePicker) {
    Game& game = startGame();
    test::ScenePlayer& p = game.player;
    pickFamily(game, "Cakes", "levelSelection");
    game.h->frames(1);
    p.click("Canvas/Right");
    game.h->seconds(0.3f);
    p.click("Canvas/Carousel/Truck1/3");
    ASSERT_TRUE(p.waitFor([&] { return p.scene() == "level2"; }, 2.0f)) << p.scene();
    EXPECT_EQ(p.at("Canvas/Design").get<eng::UiImage>()->sprite->name, "Design3") << "the level picked";

    test::cake_baking::playCakeBaking(p);
    EXPECT_TRUE(p.at("FullScreenEffect").get<eng::ParticleEmitter>()->isPlaying()) << "the finish";
    EXPECT_EQ(game.h->engine().media().count("CompletionSound", "play"), 2) << "the decoration's end and the finish";
    EXPECT_TRUE(p.waitFor([&] { return p.scene() == "levelSelection"; }, 7.0f)) << "back on the picker";
    EXPECT_EQ(scriptErrors(game), std::vector<std::string>());
}

// The cake-making level from the hub through its layered cake and its fruit cake to the
// completion panel, whose next button starts the level afresh.
TEST_F(Road, CakeMakingFromTheHubThroughBothCakesToTheCompletionAndAFreshStart) {
    Game& game = startGame();
    test::ScenePlayer& p = game.player;
    pickFamily(game, "CakeMaking", "Level4n");

    test::cake_making::playLevel4n(p);
    ASSERT_TRUE(p.shown("Canvas/GameComplete")) << "the level's completion";
    EXPECT_FALSE(p.shown("Kitchen/Cake22")) << "the finished cake is served";
    EXPECT_FALSE(p.shown("Canvas/completePanel")) << "the three-cake panel belongs to the other copies";
    EXPECT_EQ(scriptErrors(game), std::vector<std::string>());
    p.click("Canvas/GameComplete/Next");
    game.h->frames(1);
    EXPECT_EQ(p.scene(), "Level4n");
    EXPECT_FALSE(p.shown("Canvas/GameComplete")) << "the level starts afresh";
    EXPECT_TRUE(p.shown("Canvas/DoorButton"));
}

// The kitchen cake level's first visit, from the hub to the eating and the level-up, whose next
// button leads to the first variant, "Level2N": its batter ends at the oven scene it asks for.
// The next start of the game finds the cake baked: the hub's button leads to "level1"'s later
// visit, the shopping and the batter, on to its own oven scene.
TEST_F(Road, KitchenCakeFromTheHubThroughTheFirstVisitTheNextVariantAndALaterVisitToTheOven) {
    {
        Game& game = startGame();
        test::ScenePlayer& p = game.player;
        pickFamily(game, "KitchenCake", "level1");
        ASSERT_TRUE(p.waitFor([&] { return p.at("knife2").get<eng::ColliderBox>()->enabled(); }, 6.0f))
            << "the first visit begins with the cream knife";

        test::kitchen_cake::playLevel1FirstVisit(p);
        ASSERT_TRUE(p.shown("Canvas/levelUp")) << "the level-up after the third bite";
        EXPECT_EQ(coins(game), 16) << "the first visit's coins";
        EXPECT_EQ(scriptErrors(game), std::vector<std::string>());
        p.click("Canvas/levelUp/next");
        expectLoadAskedFor(game, "Level2N", "level1");

        test::kitchen_cake::playLevel2N(p);
        EXPECT_EQ(coins(game), 16 + 7) << "five pours, the egg's and two mixes";
        expectLoadAskedFor(game, "CakeMakingL2", "Level2N");
        EXPECT_EQ(scriptErrors(game), std::vector<std::string>());
        quitGame();
    }
    Game& game = startGame();
    test::ScenePlayer& p = game.player;
    pickFamily(game, "KitchenCake", "level1");
    test::kitchen_cake::playLevel1LaterVisit(p);
    EXPECT_EQ(coins(game), 23 + 8) << "the basket, five pours and two mixes";
    expectLoadAskedFor(game, "CakeMaking4", "level1");
    EXPECT_EQ(scriptErrors(game), std::vector<std::string>());
}

// The kitchen cake variants no button of the game leads to (docs/scenes.md: "a road of the
// kitchen cake level"), each opened as the game opens a scene, on a fresh prefs file, and played
// to where its road ends.
TEST_F(Road, KitchenCakeVariantsEachToWhereItsRoadEnds) {
    namespace kc = test::kitchen_cake;
    {
        SCOPED_TRACE("Level3N");
        Game& game = startScene("Level3N");
        kc::playLevel3N(game.player);
        EXPECT_EQ(coins(game), 8) << "the basket, five pours and two mixes";
        expectLoadAskedFor(game, "CakeMakingL3", "Level3N");
        EXPECT_EQ(scriptErrors(game), std::vector<std::string>());
    }
    {
        SCOPED_TRACE("Level4N");
        Game& game = startScene("Level4N");
        test::ScenePlayer& p = game.player;
        kc::playLevel4N(p);
        EXPECT_EQ(coins(game), 20) << "pieces, colours, creams, a pipe, the dough road and the second bowl";
        EXPECT_TRUE(test::Near(p.at("tray2").localPosition(), {0.12f, -3.45f, 0.0f})) << "the tray reaches the fridge";
        EXPECT_FALSE(p.at("tray2").get<eng::ColliderBox>()->enabled()) << "and the road ends: nothing offers it";
        EXPECT_EQ(scriptErrors(game), std::vector<std::string>());
    }
    {
        SCOPED_TRACE("Level5N");
        Game& game = startScene("Level5N");
        test::ScenePlayer& p = game.player;
        kc::playLevel5N(p);
        EXPECT_TRUE(p.at("tray2/cold").isActiveSelf()) << "the tray came out of the fridge cold";
        EXPECT_TRUE(p.at("tray2/cold/shapeC").get<eng::ColliderBox>()->enabled())
            << "the road ends with the shaped cake offered";
        EXPECT_EQ(p.scene(), "Level5N");
        EXPECT_EQ(scriptErrors(game), std::vector<std::string>());
    }
    {
        SCOPED_TRACE("Level6N, the cream road");
        Game& game = startScene("Level6N");
        kc::playLevel6NCreamRoad(game.player);
        EXPECT_EQ(game.h->engine().prefs().GetInt("Level6", 0), 1);
        expectLoadAskedFor(game, "level2", "Level6N");
        EXPECT_EQ(scriptErrors(game), std::vector<std::string>());
    }
    {
        SCOPED_TRACE("Level6N, the batter road");
        Game& game = startScene("Level6N");
        kc::playLevel6NBatterRoad(game.player);
        EXPECT_EQ(coins(game), 10) << "the basket, five pours, three sprays and the mix";
        expectLoadAskedFor(game, "Level6Oven", "Level6N");
        EXPECT_EQ(scriptErrors(game), std::vector<std::string>());
    }
}

// "Level5" from its start: the first pass reloads the scene for the second, whose customer
// served brings the level-up; its next button leads back to the picker.
void playLevel5(Game& game) {
    namespace l5 = test::bakery::level5;
    test::ScenePlayer& p = game.player;
    const long long loads = game.h->engine().sceneLoadCount();
    l5::playFirstPass(p);
    ASSERT_TRUE(p.waitFor([&] { return game.h->engine().sceneLoadCount() > loads; }, 4.0f))
        << "the scene reloads for its second pass";
    ASSERT_EQ(p.scene(), "Level5");
    game.h->frames(2);
    EXPECT_TRUE(p.shown("Kitchen/ToolParent1/liquid")) << "the second pass's liquid";
    l5::playSecondPass(p);
    EXPECT_TRUE(p.at("Kitchen/chef").child(1).isActiveSelf()) << "the customer served";
    ASSERT_TRUE(p.waitFor([&] { return p.shown("Canvas/LevelUp"); }, 3.0f)) << "\"Level5\"'s level-up";
    l5::next(p);
    EXPECT_TRUE(p.waitFor([&] { return p.scene() == "Selection"; }, 3.0f)) << "back on the picker, not " << p.scene();
}

// The bakery from the hub: "Level2" to the customer served and its level-up, whose next button
// leads to "Level3"; its cone mask leads to "Level3A", whose level-up leads to "Level4". On the
// next start, "Level5" from the picker through both passes and back.
TEST_F(Road, BakeryFromTheHubThroughItsScenesFromLevelUpToLevelUp) {
    Game& game = startGame();
    test::ScenePlayer& p = game.player;
    pickFamily(game, "Bakery", "Selection");
    game.h->frames(1);
    p.click("Canvas/Levels/Level2");
    ASSERT_TRUE(p.waitFor([&] { return p.scene() == "Level2"; }, 3.0f)) << p.scene();
    game.h->frames(1);

    test::bakery::playLevel2ToTheLevelUp(p);
    ASSERT_TRUE(p.shown("Canvas/LevelUp")) << "\"Level2\"'s level-up";
    EXPECT_TRUE(p.at("chef/served").isActiveSelf()) << "the customer has the box";
    EXPECT_EQ(scriptErrors(game), std::vector<std::string>());
    nextScene(game, "Canvas/LevelUp/Next", "Level3");

    test::bakery::playLevel3(p);
    ASSERT_EQ(p.scene(), "Level3A") << "the cone mask leads on";
    test::bakery::playLevel3A(p);
    ASSERT_TRUE(p.shown("Canvas/LevelUp")) << "\"Level3A\"'s level-up";
    EXPECT_TRUE(p.at("chef/served").isActiveSelf());
    EXPECT_EQ(scriptErrors(game), std::vector<std::string>());
    nextScene(game, "Canvas/LevelUp/Next", "Level4");
    quitGame();

    // "Level5" from the picker: both passes to the customer and the level-up, whose next button
    // leads back to the picker.
    Game& again = startGame();
    pickFamily(again, "Bakery", "Selection");
    again.h->frames(1);
    again.player.click("Canvas/Levels/Level5");
    ASSERT_TRUE(again.player.waitFor([&] { return again.player.scene() == "Level5"; }, 3.0f)) << again.player.scene();
    again.h->frames(1);
    playLevel5(again);
    EXPECT_EQ(scriptErrors(again), std::vector<std::string>());
}

namespace km = test::kitchen_makeover;

TEST_F(Road, KitchenRepairFromTheHubToTheDecoratedKitchenAndItsNextButton) {
    Game& game = startGame();
    test::ScenePlayer& p = game.player;
    pickFamily(game, "KitchenRepair", "KitchenRepair");
    game.h->seconds(1.0f);
    const int completions = game.h->engine().media().count("PartCompletionSound", "play");

    km::playKitchenRepair(p);
    // Cards, bin, dust, water, cloth, fridge, cement, crack, paint, plates, two decorations.
    EXPECT_EQ(game.h->engine().media().count("PartCompletionSound", "play"), completions + 12);
    EXPECT_FALSE(p.exists("Wall/coloredCrack"));
    EXPECT_TRUE(p.shown("Decorations/deco4"));
    EXPECT_EQ(scriptErrors(game), std::vector<std::string>());
    p.click("Canvas/Menu/Next");
    expectLoadAskedFor(game, "Level2", "KitchenRepair");
}

TEST_F(Road, PlateWashingFromTheHubToTheCompletionPanel) {
    Game& game = startGame();
    test::ScenePlayer& p = game.player;
    pickFamily(game, "PlateWashing", "PlateWashing");
    game.h->seconds(1.0f);
    const int completions = game.h->engine().media().count("completionSound", "play");

    km::playPlateWashing(p);
    // The panel holds no buttons: the level's way out is the hub's, as it came.
    ASSERT_TRUE(p.shown("CompletePanel"));
    EXPECT_EQ(game.h->engine().media().count("completionSound", "play"), completions + 1);
    EXPECT_EQ(p.at("Room/Floor").get<eng::SpriteView>()->sprite, game.h->engine().assets().findSprite("FloorB"));
    EXPECT_EQ(scriptErrors(game), std::vector<std::string>());
}

TEST_F(Road, SupermarketFromTheHubToThePaidCheckoutAndItsNextButton) {
    Game& game = startGame();
    test::ScenePlayer& p = game.player;
    pickFamily(game, "Supermarket", "Supermarket");

    km::playSupermarket(p);
    ASSERT_TRUE(p.shown("CompletePanel")) << "the paid checkout";
    EXPECT_FALSE(p.shown("Cash"));
    EXPECT_EQ(scriptErrors(game), std::vector<std::string>());
    p.click("CompletePanel/Next");
    expectLoadAskedFor(game, "Level2", "Supermarket");
}

}  // namespace
