// The dough, its glitter, the rolling pin, the cream brush and the cutter as the shipped scenes
// carry them, played with the finger after the cream and the pipes.
#include <gtest/gtest.h>

#include "levels/kitchen_cake/level1_drag_tool.hpp"
#include "scene_fixture.hpp"

namespace {

using eng::SceneObject;

class DoughScenes : public kt::KitchenCakeScenes {
protected:
    const std::string spots = "doughCake/glitterSpot";
    const std::string sprays = "gridColor/slot";

    std::string spray(int g) { return sprays + std::to_string(g) + "/glitter" + std::to_string(g); }
    std::string layerSprite(int i) {
        return at("doughCake/layer" + std::to_string(i)).get<eng::SpriteView>()->sprite->name;
    }

};

TEST_F(DoughScenes, Level1FirstVisitGlitterRollBrushAndCut) {
    load("level1");
    h.seconds(2.4f);
    creamAndPipes();
    h.seconds(1.5f);
    EXPECT_TRUE(test::Near(at("gridColor").position(), at("gridPos1").position() - glm::vec3(0.1f, 0.0f, 0.0f)));
    const int before = coins();

    // The third spray shows the confirm from its first spot.
    spread(spray(3), {spots + "0"});
    EXPECT_TRUE(at("Canvas/tickBtn2").isActiveSelf());
    EXPECT_TRUE(lvl().isGliiterWorking3);
    EXPECT_EQ(lvl().MaskCounter, 1);
    h.frames(30);
    // Picking another spray starts over with its colour.
    spread(spray(1), {spots + "1"});
    EXPECT_EQ(layerSprite(0), "Dough0_0");
    EXPECT_FALSE(lvl().isGliiterWorking3);
    EXPECT_EQ(lvl().MaskCounter, 1) << "re-armed at the pick, then one spot";
    EXPECT_FALSE(at(spots + "0").get<eng::MaskView>()->enabled()) << "the third spray's spot is undone";
    h.frames(30);
    // Picking it again while it works keeps what it did.
    spread(spray(1), {spots + "2", spots + "3"});
    EXPECT_EQ(coins(), before + 1) << "three of four spots";
    EXPECT_FALSE(lvl().isGliiterWorking1);
    EXPECT_EQ(at("doughCake").get<eng::SpriteView>()->sprite->name, "Dough0_3") << "the dough takes the glitter";
    EXPECT_EQ(at("dollCake/cakeColor1").get<eng::SpriteView>()->sprite->name, "CakeGlitter0");
    h.frames(40);
    // After its completion the same spray starts over.
    test::pressOn(h, at(spray(1)));
    EXPECT_EQ(lvl().MaskCounter, 0);
    EXPECT_TRUE(at(spots + "3").get<eng::ColliderCircle>()->enabled());
    test::release(h);
    h.frames(40);

    test::click(h, at("Canvas/tickBtn2"));
    test::click(h, at("Canvas/tickBtn2"));  // a second confirm changes nothing
    h.seconds(1.0f);
    EXPECT_GT(at("gridColor").position().x, -9.0f - 1.0f);
    EXPECT_LT(at("gridColor").position().x, -9.0f) << "the panel leaves";

    // Roll, let go halfway, roll on.
    work("roller", "doughCake", 150);
    const float kept = lvl().fillValue;
    EXPECT_GT(kept, 0.3f);
    h.frames(30);
    EXPECT_EQ(lvl().fillValue, kept);
    work("roller", "doughCake", 330);
    EXPECT_EQ(coins(), before + 2);
    h.seconds(3.0f);
    EXPECT_TRUE(test::Near(at("roller").localPosition(), {0.17f, -13.77f, 0.0f})) << "the roller came once";

    layBrushAndCut();
    h.seconds(2.0f);
    EXPECT_TRUE(test::Near(at("dollCake").localPosition(), {2.0f, -13.59f, 0.0f}));
    EXPECT_TRUE(lvl().isBowlTurn2);
    EXPECT_EQ(coins(), before + 4) << "glitter, roll, brush and cut";
    EXPECT_EQ(h.engine().activeSceneName(), "level1");

    // On to the second bowl: powder and water, three sprays, the mix, the tray and its brush.
    secondBowlToTheTray();
    EXPECT_EQ(coins(), before + 12) << "powder, water, three sprays, the mix, the tray and its brush";

    ASSERT_TRUE(at("Canvas/arrowNext").isActiveSelf());
    test::click(h, at("Canvas/arrowNext"));
    h.seconds(3.5f);
    EXPECT_FALSE(at("bgBack/0").get<eng::SpriteView>()->enabled()) << "the groceries are put away";
    place("tray2", "bgBack/fridge");
    EXPECT_FALSE(at("tray2").get<game::level1DragTool>()->isDone);
    h.seconds(3.0f);
    ASSERT_TRUE(at("btnFridge").isActiveSelf());

    SceneObject& button = at("btnFridge");
    test::pressOn(h, button);
    test::hold(h, 199);
    EXPECT_TRUE(h.engine().media().count("fridgeSound", "play") >= 1);
    EXPECT_EQ(h.engine().tweener().count(at("bgBack/fridge2")), 1) << "the fridge shakes";
    test::release(h);
    const float bar = slider();
    EXPECT_NEAR(bar, 0.4f, 1e-3f);
    h.seconds(0.2f);
    EXPECT_EQ(h.engine().tweener().count(at("bgBack/fridge2")), 0);
    EXPECT_EQ(slider(), bar);
    test::pressOn(h, button);
    test::hold(h, 300);
    EXPECT_TRUE(button.get<game::level1DragTool>()->isStop) << "the bar is full";
    test::release(h);
    h.seconds(3.5f);
    EXPECT_TRUE(at("Canvas/arrowBack").isActiveSelf());
    EXPECT_TRUE(at("tray2/cold").isActiveSelf());
    EXPECT_FALSE(at("tray2/raw").isActiveSelf());
    EXPECT_FALSE(at("tray2/brushed").isActiveSelf());
}

TEST_F(DoughScenes, Level6NCreamRoadFromTheBannerToTheCakeBakingScene) {
    load("Level6N");
    h.seconds(1.0f);
    test::click(h, at("Canvas/bannerClose"));
    EXPECT_FALSE(at("Canvas/bannerClose").isActiveSelf());
    h.seconds(2.4f);
    creamAndPipes();
    h.seconds(1.6f);
    EXPECT_GT(at("gridColor").position().x, 5.0f) << "in Level6N the panel waits 1.8 s";
    h.seconds(0.6f);
    EXPECT_TRUE(test::Near(at("gridColor").position(), at("gridPos1").position() - glm::vec3(0.1f, 0.0f, 0.0f)));
    spread(spray(2), {spots + "0", spots + "1", spots + "2"});
    EXPECT_EQ(layerSprite(1), "Dough1_1");
    h.frames(40);
    test::click(h, at("Canvas/tickBtn2"));
    h.seconds(1.5f);
    EXPECT_TRUE(test::Near(at("roller").localPosition(), {0.17f, -13.77f, 0.0f})) << "no rolling in Level6N";
    layBrushAndCut();
    h.seconds(2.0f);
    EXPECT_EQ(stored("cakeBaked"), 0);
    EXPECT_EQ(stored("Level6"), 1);
    EXPECT_EQ(h.engine().activeSceneName(), "level2");
}

}  // namespace
