// The bakery level's set-up per scene and pass, and its per-frame stations, on a small scene
// holding only what those read.
#include "bakery_fixture.hpp"

namespace {

using bakery_test::BakeryLevel;
using eng::SceneObject;
using game::LevelManagerr;

TEST_F(BakeryLevel, SetUpByScene) {
    load("Level2");
    EXPECT_EQ(LevelManagerr::Instance(), level);
    EXPECT_TRUE(level->MixingTool[0]->get<game::ScaleHelper>()->enabled());
    EXPECT_TRUE(level->MixingTool[0]->get<eng::ColliderBox>()->enabled());
    EXPECT_TRUE(level->oven->isActiveSelf());
    EXPECT_FALSE(level->ToolParent2->isActiveSelf());
    EXPECT_FLOAT_EQ(eng::clock::timeScale(), 1.3f);

    load("Level4");
    EXPECT_FALSE(level->oven->isActiveSelf());
    for (int i = 0; i < 8; ++i) EXPECT_EQ(shownTool(i), i == 0 || i == 1 || i == 7) << i;

    // Both flags: the third pass wins.
    eng::prefs().SetInt("isSecond", 1);
    eng::prefs().SetInt("isThird", 1);
    load("Level4");
    for (int i = 0; i < 8; ++i) EXPECT_EQ(shownTool(i), i <= 2 || i == 7) << i;
    eng::prefs().SetInt("isThird", 0);
    load("Level4");
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(shownTool(i)) << i;

    eng::prefs().SetInt("Level5A", 1);
    load("Level5");
    EXPECT_TRUE(shownTool(17));
    EXPECT_FALSE(shownTool(3));

    // Other names: no set-up at all.
    load("Level3A");
    EXPECT_FALSE(level->MixingTool[0]->get<game::ScaleHelper>()->enabled());
    EXPECT_TRUE(level->oven->isActiveSelf());
}

TEST_F(BakeryLevel, ConeResumeMovesTheCakeAndCone) {
    eng::prefs().SetInt("cone", 1);
    load("Level2");
    h.seconds(1.0f);
    EXPECT_FALSE(level->bowl->isActiveSelf());
    EXPECT_TRUE(level->chef->isActiveSelf());
    EXPECT_TRUE(level->mainCake->child(2).isActiveSelf());
    EXPECT_NEAR(level->cone->localPosition().x, 4.37f, 1e-4f);
    EXPECT_NEAR(level->mainCake->localPosition().y, -2.73f, 1e-4f);
}

TEST_F(BakeryLevel, StationsShareTheBarAndEndOnTheirFrame) {
    load("Level2");
    h.clearLog();
    level->CrushOn();
    level->stoveOn();
    int frame = 0;
    int crushEnd = 0, stoveEnd = 0;
    while (frame < 400 && (!crushEnd || !stoveEnd)) {
        h.frames(1);
        ++frame;
        if (!crushEnd && !level->isCrush) crushEnd = frame;
        if (!stoveEnd && !level->isStove) stoveEnd = frame;
        if (stoveEnd == frame) break;
    }
    // Both add to one bar: 0.0065 a frame, so the stove ends first and empties the bar; the
    // crusher then starts again from 0.
    EXPECT_EQ(stoveEnd, 139);
    EXPECT_EQ(crushEnd, 0);
    EXPECT_GT(layerAlpha(10), 0.89f);
    EXPECT_FLOAT_EQ(level->BowlLayers[10]->get<eng::SpriteView>()->color.r, 0.2f);
    h.frames(361);
    EXPECT_FALSE(level->isCrush);
    // Each full bar ran its station's end: the cup offered, the jar on its way in.
    EXPECT_FALSE(level->CrusherButton->isActiveSelf());
    EXPECT_FALSE(level->stoveButton->isActiveSelf());
    EXPECT_TRUE(offered(level->crusher->child(4)));
}

TEST_F(BakeryLevel, OvenBarFillsOnFrame225AndHidesItsButton) {
    load("Level3");
    level->OvenOn();
    h.frames(224);
    EXPECT_TRUE(level->isOven);
    EXPECT_TRUE(level->statusSlider->object().isActiveSelf());
    h.frames(1);
    EXPECT_FALSE(level->isOven);
    EXPECT_FALSE(level->statusSlider->object().isActiveSelf());
    EXPECT_FALSE(level->ovenButton->isActiveSelf());
    EXPECT_FLOAT_EQ(level->statusSlider->value(), 0.0f);
}

TEST_F(BakeryLevel, EachPressPlacesOneDecorationOnTheScenesCake) {
    for (const char* scene : {"Level3", "Level5"}) {
        load(scene);
        level->isDeco = true;
        SceneObject& cake = std::string(scene) == "Level5" ? *level->mainCake2 : *level->mainCake;
        const int before = cake.childCount();
        test::tapAt(h, {1.0f, 2.0f, 0.0f});
        test::tapAt(h, {-1.0f, 0.5f, 0.0f});
        ASSERT_EQ(cake.childCount(), before + 2) << scene;
        SceneObject& copy = cake.child(before);
        EXPECT_TRUE(copy.isActiveSelf());
        EXPECT_NEAR(copy.position().x, 1.0f, 1e-3f);
        EXPECT_NEAR(copy.position().y, 2.0f, 1e-3f);
    }
}

}  // namespace
