// The shipped "Level3" and "Level3A" played with the pointer from the bakery picker: the batter,
// the two moulds and the bake, the pineapple, the cone station and the fridge, the cone mask
// over the cake, then "Level3A"'s cone mask, the cupcake, the decoration, the box and the
// customer; and "Level3" with "cone2" stored, from the pineapple pieces to its customer.
#include "bakery_test.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/motion.hpp"
#include "core/sound_manager23.hpp"
#include "engine/engine.hpp"
#include "engine/media.hpp"
#include "engine/physics.hpp"
#include "engine/prefs.hpp"
#include "engine/scene_file.hpp"
#include "engine/ui.hpp"
#include "frontend/frontend.hpp"
#include "levels/bakery/level_managerr.hpp"
#include "levels/cake_making/making_drag.hpp"
#include "support/harness.hpp"
#include "support/play_bakery.hpp"
#include "support/pointer.hpp"
#include "support/scene_player.hpp"

namespace {

using eng::SceneObject;
using game::LevelManagerr;
namespace play = test::bakery;

using bakery_test::kPassKeys;

class Level3Scene : public bakery_test::BakerySceneTest {
protected:
    // From the picker, as a player comes in; `stored` are pass keys written 1 once the picker
    // has cleared them (a later visit).
    void enterFromSelection(std::initializer_list<const char*> stored = {}) {
        ASSERT_TRUE(h.engine().loadSceneNow("Selection")) << h.log().back();
        h.frames(1);
        for (const char* key : stored) eng::prefs().SetInt(key, 1);
        p.click("Canvas/Levels/Level3");
        ASSERT_TRUE(p.waitFor([&] { return p.scene() == "Level3"; }, 2.5f)) << p.scene();
        h.frames(1);
        h.engine().media().clear();
    }

    SceneObject& at(const std::string& path) { return p.at(path); }
    LevelManagerr& level() { return *LevelManagerr::Instance(); }
    int played(const char* what) { return h.engine().media().count(what, "play"); }
    int stopped(const char* what) { return h.engine().media().count(what, "stop"); }
    bool offered(SceneObject& o) {
        return o.get<eng::ColliderBox>()->enabled() && o.get<game::ScaleHelper>()->enabled() &&
               !o.get<game::MakingDrag>()->isStop;
    }
    bool locked(SceneObject& o) { return o.get<game::MakingDrag>()->isStop && !o.get<eng::ColliderBox>()->enabled(); }
    bool barShown() { return level().statusSlider->object().isActiveSelf(); }
    float alpha(const std::string& path) { return at(path).get<eng::SpriteView>()->color.a; }
    void expectPassKeys(int cone2) {
        for (const char* key : kPassKeys)
            EXPECT_EQ(eng::prefs().GetInt(key, -1), std::string(key) == "cone2" ? cone2 : 0) << key;
    }

    // The decoration, the box and the customer, to the level-up panel; its Next leads on to
    // "Level4".
    void decorateBoxAndServe() {
        ASSERT_TRUE(at("Canvas/buttonGrid").isActiveInTree());
        SceneObject& cake = at("mainCake");
        const int before = cake.childCount();
        play::decorateTheCake(p, "mainCake", 1);
        EXPECT_EQ(cake.childCount(), before + 2) << "a tap, and the done button's press";
        EXPECT_TRUE(at("box").isActiveSelf());
        play::boxTheCake(p);
        EXPECT_EQ(cake.parent(), &at("box"));
        EXPECT_TRUE(at("Canvas/ribbonGrid").isActiveInTree());
        EXPECT_FALSE(cake.isActiveInTree());
        ASSERT_TRUE(at("chef").isActiveSelf()) << "the customer comes with the closed box";
        EXPECT_TRUE(at("chef/waiting").isActiveSelf());
        play::serveTheCustomer(p);
        EXPECT_FALSE(at("box").isActiveSelf());
        EXPECT_FALSE(at("Canvas/ribbonGrid").isActiveInTree());
        EXPECT_TRUE(at("chef/served").isActiveSelf());
        EXPECT_FALSE(at("chef/waiting").isActiveSelf());
        ASSERT_TRUE(at("Canvas/LevelUp").isActiveInTree());
        p.click("Canvas/LevelUp/Next");
        EXPECT_TRUE(p.waitFor([&] { return p.scene() == "Level4"; }, 1.0f)) << p.scene();
    }

    // No step failed along the way (a failing step logs one line and the game goes on).
    void TearDown() override { EXPECT_EQ(h.scriptErrors(), std::vector<std::string>()); }

    test::ScenePlayer p{h};
};

TEST_F(Level3Scene, PickerLeadsToLevel3AndItsSetUpOffersTheFlour) {
    enterFromSelection();
    EXPECT_TRUE(offered(at("ToolParent1/Flour")));
    EXPECT_FALSE(at("oven").isActiveSelf());
    EXPECT_FALSE(at("ToolParent2").isActiveSelf());
    EXPECT_FALSE(at("ToolParent3").isActiveSelf());
    // The flour follows the finger and slides home when let go.
    const glm::vec3 home = at("ToolParent1/Flour").position();
    test::pressOn(h, at("ToolParent1/Flour"));
    test::dragTo(h, glm::vec3(-4.0f, 0.0f, 0.0f), 4);
    EXPECT_NEAR(at("ToolParent1/Flour").position().y, 0.0f, 1e-3f);
    test::release(h);
    h.seconds(1.0f);
    EXPECT_NEAR(at("ToolParent1/Flour").position().x, home.x, 1e-3f);
}

TEST_F(Level3Scene, FromThePickerThroughLevel3AndLevel3AToTheCustomerAndTheLevelUp) {
    enterFromSelection();

    // The batter; the whisk's end lays out the moulds and frees the bowl.
    play::makeTheBatter3(p);
    for (int layer : {0, 1, 2, 3, 5, 6, 7})
        EXPECT_EQ(level().BowlLayers[static_cast<std::size_t>(layer)]->get<eng::SpriteView>()->color.a, 1.0f) << layer;
    EXPECT_FALSE(at("ToolParent1/Flour").isActiveSelf()) << "the tools go";
    EXPECT_FALSE(level().bowl->get<game::MakingDrag>()->isStop);

    // Both moulds filled: the bowl goes, the oven opens, the moulds are free.
    play::fillTheMoulds(p);
    EXPECT_TRUE(level().shape1);
    EXPECT_TRUE(level().shape2);
    EXPECT_TRUE(locked(at("bowl")));
    EXPECT_EQ(alpha("ToolParent1/ShapedBowl/Batter1"), 1.0f);
    EXPECT_GE(alpha("ToolParent1/ShapedBowl2/Batter2"), 0.9f) << "filled first, so the batter's end leaves it as poured";
    ASSERT_TRUE(at("oven").isActiveSelf());
    EXPECT_FLOAT_EQ(at("oven/Door").localScale().x, 0.0f) << "the door opens";
    EXPECT_FALSE(at("ToolParent1/ShapedBowl").get<game::MakingDrag>()->isStop);
    EXPECT_FALSE(at("ToolParent1/ShapedBowl2").get<game::MakingDrag>()->isStop);

    // Into the oven; the door shuts and the button comes after the second. The bake: 225 frames
    // of holding; the button goes under the finger, the light is not there.
    play::dropOn(p, "ToolParent1/ShapedBowl", "oven");
    EXPECT_FALSE(at("ovenButton").isActiveSelf()) << "one mould is not enough";
    play::dropOn(p, "ToolParent1/ShapedBowl2", "oven");
    h.seconds(0.6f);
    EXPECT_FLOAT_EQ(at("oven/Door").localScale().x, 1.0f) << "the door shuts";
    EXPECT_EQ(level().counter, 0);
    ASSERT_TRUE(at("ovenButton").isActiveSelf());
    EXPECT_EQ(play::holdButton(p, "ovenButton"), 225);
    EXPECT_FALSE(level().isOven);
    EXPECT_FALSE(barShown());
    play::waitScaled(p, 4.1f);  // the oven opens
    EXPECT_TRUE(at("oven/Open").isActiveSelf());
    EXPECT_EQ(stopped("OvenSound"), 1);
    EXPECT_TRUE(at("ToolParent1/ShapedBowl/Baked").isActiveSelf());
    play::waitScaled(p, 3.2f);
    ASSERT_TRUE(at("PineAppleWorking").isActiveSelf());
    EXPECT_FALSE(at("oven").isActiveSelf());
    EXPECT_FALSE(at("ToolParent1/ShapedBowl").isActiveSelf());

    // The knife clears the 16 spots, then cuts the fruit.
    play::cutThePineapple(p);
    EXPECT_TRUE(locked(at("PineAppleWorking/Knife")));
    EXPECT_FALSE(at("PineAppleWorking/Pineapple").get<eng::SpriteView>()->enabled());
    ASSERT_TRUE(at("Conework").isActiveSelf());
    EXPECT_FALSE(at("PineAppleWorking").isActiveSelf());

    // Sugar and cream into the cone, the stove, the batter, the fridge: 5 s there, 2 s more.
    play::fillTheCone(p);
    EXPECT_EQ(alpha("Conework/cone/SugarLayer"), 1.0f);
    EXPECT_GT(alpha("Conework/ConeBatter/Batter"), 0.89f);
    EXPECT_FALSE(at("Conework/Stove").isActiveSelf());
    EXPECT_FALSE(at("fridge").isActiveSelf());
    EXPECT_TRUE(offered(at("Conework/cone")));
    EXPECT_NEAR(at("mainCake").position().y, -0.93f, 1e-3f);

    // The cone over the cake's 17 spots; 2 s later "Level3A", nothing stored.
    play::maskTheCake(p);
    ASSERT_EQ(p.scene(), "Level3A");
    expectPassKeys(0);

    // "Level3A": no set-up; the cone is ready over the cake's 27 spots, then the cupcake.
    EXPECT_TRUE(offered(at("cone")));
    EXPECT_FALSE(at("ToolParent3/CupCake").isActiveSelf());
    EXPECT_FALSE(at("chef").isActiveSelf()) << "the customer is not there yet";
    play::maskTheCake3A(p);
    EXPECT_TRUE(locked(at("cone")));
    EXPECT_EQ(level().counter, 0);
    EXPECT_TRUE(at("ToolParent3/CupCake").isActiveSelf());
    EXPECT_NEAR(at("cone").position().y, -20.0f, 1e-3f);

    h.engine().media().clear();
    play::bakeTheCupcake(p);
    EXPECT_EQ(played("OvenSound"), 1);
    EXPECT_EQ(stopped("OvenSound"), 1);
    EXPECT_NE(at("mainCake").findChild("CupCake"), nullptr) << "the cupcake went onto the cake";
    decorateBoxAndServe();
    expectPassKeys(0);
}

// A later visit with "cone2" stored resumes at the pineapple pieces: seven onto the cake, then
// the decoration, the box and the customer.
TEST_F(Level3Scene, WithCone2StoredThePineapplePiecesThenTheDecorationAndTheCustomer) {
    enterFromSelection({"cone2"});
    EXPECT_FALSE(at("ToolParent1").isActiveSelf());
    EXPECT_FALSE(at("bowl").isActiveSelf());
    EXPECT_TRUE(at("pinPlate").isActiveSelf());
    EXPECT_TRUE(at("mainCake/Pineapples").isActiveSelf());
    EXPECT_FALSE(at("mainCake/Topping/ConeSpots").isActiveSelf()) << "the cone's marks are gone";

    SceneObject& places = at("mainCake/Pineapples");
    play::placeThePineapple(p);
    for (SceneObject* place : places.children()) EXPECT_TRUE(place->isActiveSelf()) << place->name;
    for (int piece = 0; piece < 7; ++piece) EXPECT_FALSE(at("pinPlate/Piece" + std::to_string(piece)).isActiveSelf());
    EXPECT_EQ(level().counter, 0);
    EXPECT_TRUE(at("Conework").isActiveSelf()) << "the decoration shows the station, its tools hidden";
    EXPECT_FALSE(at("Conework/cone").isActiveSelf());
    EXPECT_NEAR(at("mainCake").localPosition().x, -1.51f, 1e-3f);

    decorateBoxAndServe();
    expectPassKeys(1);
}

// The bakery as a road through the game plays it, by the support functions alone: "Level2" to
// its level-up, Next into "Level3", its cone mask into "Level3A", to that level-up and on.
TEST_F(Level3Scene, FromLevel2ThroughLevel3AndLevel3AAsTheRoadPlaysThem) {
    ASSERT_TRUE(h.engine().loadSceneNow("Selection")) << h.log().back();
    h.frames(1);
    p.click("Canvas/Levels/Level2");
    ASSERT_TRUE(p.waitFor([&] { return p.scene() == "Level2"; }, 2.5f)) << p.scene();
    h.frames(1);
    play::playLevel2ToTheLevelUp(p);
    ASSERT_TRUE(at("Canvas/LevelUp").isActiveInTree());
    p.click("Canvas/LevelUp/Next");
    ASSERT_TRUE(p.waitFor([&] { return p.scene() == "Level3"; }, 1.0f)) << p.scene();
    h.frames(1);
    play::playLevel3(p);
    ASSERT_EQ(p.scene(), "Level3A");
    play::playLevel3A(p);
    ASSERT_TRUE(at("Canvas/LevelUp").isActiveInTree());
    EXPECT_TRUE(at("chef/served").isActiveSelf());
    expectPassKeys(0);
    p.click("Canvas/LevelUp/Next");
    EXPECT_TRUE(p.waitFor([&] { return p.scene() == "Level4"; }, 1.0f)) << p.scene();
}

}  // namespace
