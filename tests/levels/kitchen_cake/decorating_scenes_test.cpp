// The pot pieces, the colouring, the knife, the cream layers and the pipes as the shipped
// scenes carry them, played with the finger.
#include <gtest/gtest.h>

#include "scene_fixture.hpp"
#include "engine/input.hpp"
#include "support/near.hpp"

namespace {

using eng::SceneObject;

// Plays the shipped scenes with the finger in story order, each phase starting from what the one
// before it left. load() opens a scene, at() finds objects by path, and place() and the fixture's
// longer helpers carry out whole steps. Coins and the colour turn run on through a scene, so their
// expected values are sums over the phases so far. The waits matter: a tool can be used once the
// previous phase has finished and offered it.
class DecoratingScenes : public kt::KitchenCakeScenes {
protected:

};

TEST_F(DecoratingScenes, Level4NPotPiecesColoursKnifeCreamAndPipes) {
    load("Level4N");
    // A piece let go beside its outline comes back.
    SceneObject& first = at("pieces/0");
    // Home is read before the press, since the drag moves the piece. The return must be exact,
    // hence the plain comparison.
    const glm::vec3 home = first.position();
    test::pressOn(h, first);
    EXPECT_TRUE(at("outlines/outline0").isActiveSelf());
    test::dragTo(h, glm::vec3(0.0f, -2.8f, 0.0f), 4);
    test::release(h);
    h.frames(40);
    EXPECT_EQ(first.position(), home);
    EXPECT_FALSE(at("outlines/outline0").isActiveSelf());

    for (int i = 0; i < 4; ++i) {
        place("pieces/" + std::to_string(i), "outlines/outline" + std::to_string(i));
        h.seconds(0.7f);
        EXPECT_TRUE(at("outlines/outline" + std::to_string(i)).isActiveSelf());
        EXPECT_EQ(at("outlines/outline" + std::to_string(i)).get<eng::SpriteView>()->color.r, 255.0f);
    }
    // The four pieces together pay one coin, not one each.
    EXPECT_EQ(coins(), 1);
    h.seconds(9.6f);  // the cut, then the paint bowl

    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const std::string spot = "paintSpots/paint" + std::to_string(k) + "_";
        ASSERT_TRUE(at("brush").get<eng::ColliderBox>()->enabled());
        EXPECT_TRUE(at("shapes/shape" + std::to_string(k) + "/coloured").isActiveSelf());
        test::pressOn(h, at("brush"));
        test::dragTo(h, at(spot + "0"), 3);
        test::hold(h, 3);
        // The brush leaves the spot first, so coming back is a new contact and really tests that a
        // painted spot is not counted twice.
        test::dragTo(h, glm::vec3(0.0f, 0.5f, 0.0f), 3);
        test::dragTo(h, at(spot + "0"), 3);  // the same spot again counts once
        test::hold(h, 3);
        EXPECT_EQ(lvl().MaskCounter, 1);
        // The bar counts all three spots although two are enough, so one spot shows as a third.
        EXPECT_NEAR(slider(), 1.0f / 3.0f, 1e-5f);
        test::dragTo(h, at(spot + "1"), 3);
        test::hold(h, 3);
        test::release(h);
        EXPECT_EQ(lvl().colorTurn, k + 1) << "two of three spots finish the shape";
        EXPECT_FALSE(at(spot + "2").isActiveSelf());
        EXPECT_FALSE(at("shapes/shape" + std::to_string(k) + "/plain").isActiveSelf());
        EXPECT_EQ(at("shapes/shape" + std::to_string(k)).get<eng::SpriteView>()->sprite->name,
                  "ShapeColour" + std::to_string(k));
        // The next shape has to come in and the brush has to be offered again; the assertion at
        // the top of the loop depends on this wait.
        h.seconds(3.3f);
    }
    // One coin for the pieces plus one for each of the four shapes.
    EXPECT_EQ(coins(), 5);

    h.seconds(1.6f);  // the shapes leave; the cake and the knife start to come
    SceneObject& knife = at("knife");
    const glm::vec3 moving = knife.position();
    // The knife travels from y -13.86 to y -3.86; a value strictly between them means that it is
    // still moving.
    EXPECT_GT(moving.y, -13.86f);
    EXPECT_LT(moving.y, -3.86f) << "still on its way";
    test::pressOn(h, knife);
    EXPECT_EQ(h.engine().input().pressedObject(), &knife) << "the knife can be taken while it moves in";
    // The cut marks are children of the cake, so their positions are usable as targets once the
    // cake has stopped.
    test::hold(h, 40);  // the cake settles
    test::dragTo(h, at("dollCake/cut1"), 4);
    test::hold(h, 3);
    test::release(h);
    EXPECT_TRUE(h.engine().media().count("tableItems", "play", "knifeMove1") >= 1);
    h.seconds(3.1f);
    place("knife", "dollCake/cut2");
    h.seconds(6.5f);
    EXPECT_TRUE(test::Near(knife.localPosition(), {1.94f, -13.86f, 0.0f}));

    creamAndPipes();
    EXPECT_TRUE(test::Near(at("dollCake").localPosition(), {-0.76f, -12.99f, 0.0f})) << "the cake leaves";
    EXPECT_TRUE(test::Near(at("bowlCream").localPosition(), {1.68f, -11.98f, 0.0f}));
    EXPECT_EQ(coins(), 8) << "the pieces, four colours, two creams and the fourth pipe";
    // Four painted shapes plus the two cream layers; the turn is not reset between these phases.
    EXPECT_EQ(lvl().colorTurn, 6);
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(at("dollCake/pipeOutline" + std::to_string(j)).isActiveSelf(), j == 4) << "only the last pipe stays";

    // On through the dough and the second bowl to the fridge, where "Level4N" offers no tray.
    glitterRollBrushAndCut(1);
    secondBowlToTheTray();
    EXPECT_EQ(coins(), 20) << "eight, four on the dough road, eight in the second bowl";
    ASSERT_TRUE(at("Canvas/arrowNext").isActiveSelf());
    test::click(h, at("Canvas/arrowNext"));
    h.seconds(3.5f);
    EXPECT_TRUE(test::Near(at("tray2").localPosition(), {0.12f, -3.45f, 0.0f})) << "the tray reaches the fridge";
    EXPECT_FALSE(at("tray2").get<eng::ColliderBox>()->enabled()) << "and nothing offers it";
    EXPECT_FALSE(at("handIndi").isActiveSelf());
}

// This scene starts directly at the cream, without pieces or colouring, so the same helper ends at
// 3 coins and turn 2 where "Level4N" has 8 and 6.
TEST_F(DecoratingScenes, Level1FirstVisitCreamsAndPipes) {
    load("level1");
    h.seconds(2.4f);
    creamAndPipes();
    EXPECT_EQ(coins(), 3);
    EXPECT_EQ(lvl().colorTurn, 2);
}

}  // namespace
