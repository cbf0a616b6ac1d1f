// The decorating phases' rules on kitchens built in code: the pot placement's fixed count, a
// shape of one spot, and the cream knife's first layer taking any spot it is shown.
#include <gtest/gtest.h>

#include "kitchen_fixture.hpp"
#include "levels/kitchen_cake/step_families.hpp"
#include "support/pointer.hpp"

namespace {

using eng::SceneObject;

// Checks counting rules of the decorating phases on kitchens with unusual numbers: five pot
// pieces, a shape of one spot, and cream spots shown too early. Each test builds just the objects
// its phase needs. The brush and knife tests start their phase by routine name, wait until the
// tool is offered and then stroke the spots with touch(). The working collider made by working()
// is what the tool carries to a spot, so it has to be there before a stroke.
class Decorating : public kt::Kitchen {
protected:
    // Call this after tool(), which may have given the tool children of its own; the new child is
    // then moved in front of them. Its collider starts disabled.
    static SceneObject& working(eng::Engine& e, SceneObject& tool, const std::string& name) {
        SceneObject& w = e.createObject(name, &tool);
        w.add<eng::ColliderBox>().size = {0.2f, 0.2f};
        w.get<eng::ColliderBox>()->setEnabled(false);
        w.add<game::level1Collider>();
        w.setSiblingIndex(0);  // the working collider is the tool's child 0
        return w;
    }
    // One whole stroke from press to release. The spot's position is read after the press, and the
    // hold gives the contact time to count.
    void touch(SceneObject& tool, const SceneObject& spot) {
        test::pressOn(h, tool);
        test::dragTo(h, spot.position(), 3);
        test::hold(h, 3);
        test::release(h);
    }
};

// Five pieces with five outlines, one more than the placement takes. The two lists run in
// parallel: piece i belongs on outline i.
TEST_F(Decorating, TheFourthPotPieceEndsThePlacementHoweverManyThereAre) {
    build("Level4N", [](eng::Engine& e, game::level1& l) {
        for (int i = 0; i < 5; ++i) {
            SceneObject& piece = tool(e, std::to_string(i), {-1.6f, -1.6f, 0.0f});
            piece.tag = "pot";
            // The first piece alone is active; the level must bring the next one after each drop,
            // which the loop asserts.
            piece.setActive(i == 0);
            l.itemP.push_back(&piece);
            SceneObject& outline = target(e, "outline" + std::to_string(i), {1.0f, -4.0f, 0.0f});
            outline.tag = "Finish";
            outline.setActive(false);
            l.itemsShadow.push_back(&outline);
        }
        l.doughcake2 = &e.createObject("dough");
        l.doughcake2->add<eng::SpriteView>();
    });
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        SceneObject& piece = *lvl->itemP[i];
        ASSERT_TRUE(piece.isActiveSelf());
        test::pressOn(h, piece);
        test::dragTo(h, *lvl->itemsShadow[i], 4);
        test::hold(h, 3);
        // This is checked with the finger still down: reaching the outline already takes the
        // piece, and none can be grabbed until it has settled.
        for (int k = 0; k < 5; ++k) EXPECT_EQ(boxOn(*lvl->itemP[k]), false) << "no piece while one settles: " << k;
        test::release(h);
        h.seconds(0.7f);
    }
    EXPECT_EQ(coins(), 1);
    EXPECT_FALSE(lvl->itemP[4]->isActiveSelf()) << "the fifth piece never comes";
    for (int k = 0; k < 5; ++k) EXPECT_FALSE(boxOn(*lvl->itemP[k])) << k;
    // The drop counter is back at 0 after the fourth piece rather than left at 4.
    EXPECT_EQ(lvl->itemDropCount, 0);
    h.seconds(4.5f);
    EXPECT_FALSE(lvl->doughcake2->get<eng::SpriteView>()->enabled()) << "the cut has run";
}

// With one spot, n - 1 would be 0. The first touch must complete the shape, once, for one coin.
TEST_F(Decorating, AShapeOfOneSpotIsPaintedByItsFirstTouch) {
    build("Level4N", [](eng::Engine& e, game::level1& l) {
        l.brush = &tool(e, "brush", {0.0f, 2.0f, 0.0f});
        working(e, *l.brush, "brushCollider");
        l.maskColor1 = spots(e, "paint", 1);
        SceneObject& shape = e.createObject("shape0");
        shape.add<eng::SpriteView>();
        // Child order matters: the finished shape takes its sprite from child 0, and child 1 is
        // the plain cover that gets hidden.
        e.createObject("coloured", &shape).add<eng::SpriteView>().sprite = &e.assets().sprite("Red");
        e.createObject("plain", &shape).add<eng::SpriteView>();
        l.shapes.push_back(&shape);
        l.bowlColor = &e.createObject("bowlColor");
        e.createObject("inBowl", l.bowlColor).add<eng::SpriteView>();
        e.createObject("onBrush", l.bowlColor).add<eng::SpriteView>();
    });
    // Starting the routine by name skips the pot pieces. The brush is offered within the 1.9 s.
    lvl->StartRoutine("brushBlink1");
    h.seconds(1.9f);
    ASSERT_TRUE(boxOn(*lvl->brush));
    touch(*lvl->brush, *lvl->maskColor1[0]);
    EXPECT_EQ(lvl->colorTurn, 1);
    EXPECT_EQ(coins(), 1);
    EXPECT_EQ(lvl->shapes[0]->get<eng::SpriteView>()->sprite->name, "Red");
    EXPECT_FALSE(lvl->shapes[0]->child(1).isActiveSelf());
}

TEST_F(Decorating, BeforeTheSecondLayerAnyShownCreamSpotCountsForTheFirst) {
    build("Level4N", [](eng::Engine& e, game::level1& l) {
        l.knife2 = &tool(e, "knife2", {0.0f, 2.0f, 0.0f});
        working(e, *l.knife2, "knifeCollider");
        l.maskCream1 = spots(e, "creamA", 3);
        l.maskCream2 = spots(e, "creamB", 3);
        // The second layer's spots lie two units lower, so a stroke to one list does not touch the
        // other by accident.
        for (auto& s : l.maskCream2) s->setPosition(s->position() + glm::vec3(0.0f, -2.0f, 0.0f));
        l.creamOnDoll = &e.createObject("cream1");
        // The layer begins visible inside the mask only; the change to no mask marks its
        // completion.
        l.creamOnDoll->add<eng::SpriteView>().maskMode = eng::MaskMode::InsideMask;
        l.creamOnDoll->setActive(false);
        l.dollCake = &e.createObject("dollCake");
        l.bowlCream = &e.createObject("bowlCream");
    });
    lvl->StartRoutine("bowlcreamcome");
    h.seconds(1.9f);
    ASSERT_TRUE(boxOn(*lvl->knife2));
    game::kitchen::armSpots(*lvl, lvl->maskCream2);  // shown too early by the scene
    // The counter is cleared after arming, so the next touch is the first one counted.
    lvl->MaskCounter = 0;
    touch(*lvl->knife2, *lvl->maskCream2[1]);
    EXPECT_EQ(lvl->MaskCounter, 1);
    EXPECT_NEAR(lvl->statusSlider->value(), 1.0f / 3.0f, 1e-5f) << "one of the first layer's three";
    // One spot from each list adds up to two of the first layer's three, which completes that
    // layer and not the second.
    touch(*lvl->knife2, *lvl->maskCream1[0]);
    EXPECT_EQ(lvl->colorTurn, 1) << "two of three: the first layer is done";
    EXPECT_EQ(lvl->creamOnDoll->get<eng::SpriteView>()->maskMode, eng::MaskMode::None);
}

}  // namespace
