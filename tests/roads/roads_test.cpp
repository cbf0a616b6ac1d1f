// The roads through the game: each starts where the game starts ("Home", a fresh prefs file),
// is played with the pointer only, and follows one family of levels from the hub to the end of
// its level and on, checking what the player sees at the end.
#include <gtest/gtest.h>

#include "engine/media.hpp"
#include "engine/physics.hpp"
#include "engine/prefs.hpp"
#include "engine/ui.hpp"
#include "road.hpp"
#include "support/play_activities.hpp"
#include "support/play_cake_baking.hpp"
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
