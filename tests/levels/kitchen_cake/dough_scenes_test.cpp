// The dough, its glitter, the rolling pin, the cream brush and the cutter as the shipped scenes
// carry them, played with the finger after the cream and the pipes.
#include <gtest/gtest.h>

#include <regex>

#include "levels/kitchen_cake/level1_drag_tool.hpp"
#include "scene_fixture.hpp"

namespace {

using eng::SceneObject;

// Plays the dough road on the shipped scenes, from the glitter through rolling, brushing and
// cutting to the second bowl, the fridge and, in "level1", the decoration and the meal. The three
// tests follow the same helpers but part where the scenes do: "level1" goes to the end, "Level5N"
// starts behind a banner and stops at the offered shaped cake, and "Level6N" skips the rolling and
// changes to another scene. Coins are compared with a count taken after the cream and pipes, so
// each phase can be summed on its own. Steps must keep their order, as each one offers the tool
// for the next.
class DoughScenes : public kt::KitchenCakeScenes {
protected:
    // Both strings are path prefixes; a spot or slot index is appended to them.
    const std::string spots = "doughCake/glitterSpot";
    const std::string sprays = "gridColor/slot";

    // The index appears twice in the path: spray 3 is "gridColor/slot3/glitter3".
    std::string spray(int g) { return sprays + std::to_string(g) + "/glitter" + std::to_string(g); }
    std::string layerSprite(int i) {
        return at("doughCake/layer" + std::to_string(i)).get<eng::SpriteView>()->sprite->name;
    }


    // From the back arrow after the fridge: the shaped cake onto the doll cake, the decoration
    // (a cone decoration, two pieces, a grab at the leaving cone), the bomb and the retry, the
    // confirm, three bites and the level-up.
    void decorateAndEat(int coinsBefore) {
        // Matches log lines that begin with a script on a quoted object, or with "engine",
        // followed by "in", a place and a colon: Mover on "cone" in Update: text. Ordinary
        // messages do not count as errors.
        const std::regex scriptError(R"(^(\S+ on ".*"|engine) in [^:]+: )");
        // Counts over the whole log so far, so a zero also covers the phases played before this
        // helper.
        auto errors = [&] {
            int n = 0;
            for (const std::string& line : h.log()) n += std::regex_search(line, scriptError) ? 1 : 0;
            return n;
        };
        test::click(h, at("Canvas/arrowBack"));
        h.seconds(4.6f);
        SceneObject& shaped = at("tray2/cold/shapeC");
        ASSERT_TRUE(shaped.get<eng::ColliderBox>()->enabled()) << "the shaped cake is offered";
        // The cutter had sent the doll cake down to y -13.59; the way back from the fridge has to
        // bring it up again before the shaped cake can be placed.
        EXPECT_TRUE(test::Near(at("dollCake").localPosition(), {-0.76f, -2.99f, 0.0f}));
        EXPECT_TRUE(test::Near(at("tray2").localScale(), {0.42f, 0.42f, 0.0f}));
        place("tray2/cold/shapeC", "dollCake");
        EXPECT_TRUE(at("dollCake/shapeCShadow").isActiveSelf());
        // Long enough for the burst, the stand and the background, which follow one another after
        // the drop.
        h.seconds(3.2f);
        EXPECT_FALSE(shaped.isActiveSelf());
        EXPECT_TRUE(at("stand").isActiveSelf());
        EXPECT_TRUE(at("bgDeco").isActiveSelf());
        ASSERT_TRUE(at("Canvas/tickBtnDec").isActiveSelf());
        EXPECT_TRUE(test::Near(at("Canvas/gridBtns").position(), at("gridPos1").position()));

        // Category 0, a choice, and n - 1 of its four spots piped.
        test::click(h, at("Canvas/gridBtns/0"));
        h.seconds(0.6f);
        EXPECT_TRUE(test::Near(at("Canvas/decGrid0").position(), at("Canvas/gridPos2").position()));
        test::click(h, at("Canvas/decGrid0/1"));
        EXPECT_EQ(at("Canvas/decGrid0/1").localScale(), glm::vec3(1.2f));
        h.seconds(0.6f);
        SceneObject& cone = at("cone");
        ASSERT_TRUE(cone.get<eng::ColliderBox>()->enabled()) << "the cone is offered";
        test::pressOn(h, cone);
        EXPECT_TRUE(at("dollCake/decOutline1").isActiveSelf()) << "the outline shows while the cone is held";
        for (int i = 0; i < 3; ++i) {
            // The spots are touched by the cone's tip, which lies below its centre by 0.8 times
            // its scale. The cone is therefore dragged that much above the spot: at a scale of
            // 0.5, by 0.4 units.
            test::dragTo(h, at("dollCake/decSpot1_" + std::to_string(i)).position() + glm::vec3(0.0f, 0.8f * cone.localScale().y, 0.0f), 3);
            test::hold(h, 3);
        }
        test::release(h);
        EXPECT_TRUE(at("dollCake/decBack1").isActiveSelf()) << "finished on the third of four spots";
        EXPECT_EQ(at("dollCake/decBack1").get<eng::SpriteView>()->sprite->name, "Swirl1");
        // The finished decoration lives on in the back slot, which frees the working layer for
        // another choice.
        EXPECT_FALSE(at("dollCake/dec1").isActiveSelf());
        EXPECT_FALSE(at("Canvas/StatusSlider").isActiveSelf());
        EXPECT_EQ(coins(), coinsBefore + 1);

        // Category 3 and a piece.
        test::click(h, at("Canvas/gridBtns/3"));
        h.seconds(0.6f);
        test::click(h, at("Canvas/decGrid3/0"));
        EXPECT_TRUE(at("dollCake/dec4").get<eng::SpriteView>()->enabled());
        EXPECT_EQ(at("dollCake/dec4").get<eng::SpriteView>()->sprite->name, "Cherry");

        // A cone decoration begun, then category 4: the cone flies off, and a grab at it does
        // nothing wrong.
        test::click(h, at("Canvas/gridBtns/1"));
        h.seconds(0.6f);
        // This choice calls the cone in for category 1, and the test then leaves without touching
        // a spot.
        test::click(h, at("Canvas/decGrid1/2"));
        h.seconds(0.6f);
        test::click(h, at("Canvas/gridBtns/4"));
        EXPECT_FALSE(at("dollCake/dec2").isActiveSelf()) << "the unfinished decoration goes";
        // A few frames in, the cone is on its way out but still within reach, the moment at which
        // a grab could disturb it.
        h.frames(3);
        test::pressOn(h, cone);
        test::dragTo(h, at("dollCake/decSpot2_0"), 4);
        test::release(h);
        h.seconds(0.6f);
        EXPECT_EQ(errors(), 0);
        // The cone was dragged to a spot of the abandoned category; an active back slot would mean
        // that it had still piped there.
        EXPECT_FALSE(at("dollCake/decBack2").isActiveSelf());
        test::click(h, at("Canvas/decGrid4/2"));
        EXPECT_EQ(at("dollCake/dec5").get<eng::SpriteView>()->sprite->name, "Flower");

        // The bomb, then the retry.
        test::click(h, at("Canvas/gridBtns/bombBtn"));
        // The cake is gone after 1.4 s and the blast background is up by 2.1 s. The retry below
        // takes effect at once, without a wait.
        h.seconds(1.4f);
        EXPECT_FALSE(at("dollCake").isActiveSelf());
        h.seconds(0.7f);
        EXPECT_TRUE(at("bgBlast").isActiveSelf());
        test::click(h, at("Canvas/gridBtns/retryBtn"));
        EXPECT_FALSE(at("bgBlast").isActiveSelf());
        EXPECT_TRUE(at("dollCake").isActiveSelf());

        // The confirm, then three bites.
        test::click(h, at("Canvas/tickBtnDec"));
        h.seconds(1.0f);
        SceneObject& cake = at("cakeEat");
        ASSERT_TRUE(cake.isActiveSelf());
        EXPECT_FALSE(at("dollCake").isActiveSelf());
        EXPECT_TRUE(at("Canvas/texteat").isActiveSelf());
        EXPECT_FALSE(at("Canvas/tickBtnDec").isActiveSelf());
        for (int bite = 0; bite < 3; ++bite) {
            SCOPED_TRACE(bite);
            // The position is taken anew for each bite, before the drag, and compared exactly
            // afterwards.
            const glm::vec3 plate = cake.position();
            test::pressOn(h, cake);
            test::dragTo(h, plate + glm::vec3(1.0f, 0.0f, 0.0f), 3);
            test::release(h);
            EXPECT_EQ(cake.position(), plate) << "the cake does not follow the finger";
            EXPECT_FALSE(cake.child(bite).isActiveSelf());
            // Half of the roughly 2 s bite. A press here must leave the next piece alone, and the
            // second wait lets the bite finish.
            h.seconds(1.0f);
            test::pressOn(h, cake);  // mid-bite: nothing
            test::release(h);
            // After the third bite there is no further piece to look at, so the check stops at
            // index 2.
            if (bite < 2) {
                EXPECT_TRUE(cake.child(bite + 1).isActiveSelf());
            }
            h.seconds(1.0f);
        }
        EXPECT_EQ(lvl().eatCount, 3);
        // Counted from the third press, the level-up is still hidden at 4.0 s and shown at 4.5 s.
        h.seconds(2.0f);
        EXPECT_FALSE(at("Canvas/levelUp").isActiveSelf());
        h.seconds(0.5f);
        EXPECT_TRUE(at("Canvas/levelUp").isActiveSelf()) << "2.5 s after the third bite";
        EXPECT_EQ(coins(), coinsBefore + 1) << "the cone decoration";
        // Three for the cream and pipes, four on the dough road, eight at the second bowl and one
        // for the cone. The loose pieces, the fridge and the meal pay nothing.
        EXPECT_EQ(coins(), 16) << "in all, the first visit";
        EXPECT_EQ(errors(), 0);

        // The scene name is "level1" both before and after the replay, so the load counter is what
        // proves that the scene was loaded again.
        const long long loads = h.engine().sceneLoadCount();
        test::click(h, at("Canvas/levelUp/replay"));
        EXPECT_EQ(h.engine().sceneLoadCount(), loads + 1);
        EXPECT_EQ(h.engine().activeSceneName(), "level1");
        EXPECT_EQ(stored("Level5"), 0);
    }
};

// The longest road: each phase in turn, with interruptions along the way, such as changing sprays,
// a double confirm, letting go of the roller and releasing the fridge button.
TEST_F(DoughScenes, Level1FirstVisitGlitterRollBrushAndCut) {
    load("level1");
    h.seconds(2.4f);
    creamAndPipes();
    h.seconds(1.5f);
    EXPECT_TRUE(test::Near(at("gridColor").position(), at("gridPos1").position() - glm::vec3(0.1f, 0.0f, 0.0f)));
    // Taken after the cream and pipes; the sums below count from here.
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
    // One spot from the earlier stroke plus these two make three of four. Had the second pick
    // started over, two spots would not have been enough.
    EXPECT_EQ(coins(), before + 1) << "three of four spots";
    EXPECT_FALSE(lvl().isGliiterWorking1);
    EXPECT_EQ(at("doughCake").get<eng::SpriteView>()->sprite->name, "Dough0_3") << "the dough takes the glitter";
    EXPECT_EQ(at("dollCake/cakeColor1").get<eng::SpriteView>()->sprite->name, "CakeGlitter0");
    h.frames(40);
    // After its completion the same spray starts over.
    test::pressOn(h, at(spray(1)));
    // A press alone re-arms the spots: the counter is 0 and a finished spot can be touched again.
    EXPECT_EQ(lvl().MaskCounter, 0);
    EXPECT_TRUE(at(spots + "3").get<eng::ColliderCircle>()->enabled());
    test::release(h);
    h.frames(40);

    test::click(h, at("Canvas/tickBtn2"));
    test::click(h, at("Canvas/tickBtn2"));  // a second confirm changes nothing
    h.seconds(1.0f);
    // One second after the confirm the panel is between x -10 and -9, so it is leaving to the
    // left.
    EXPECT_GT(at("gridColor").position().x, -9.0f - 1.0f);
    EXPECT_LT(at("gridColor").position().x, -9.0f) << "the panel leaves";

    // Roll, let go halfway, roll on.
    work("roller", "doughCake", 150);
    const float kept = lvl().fillValue;
    EXPECT_GT(kept, 0.3f);
    h.frames(30);
    // The progress must neither fall nor rise while the roller is free, hence the exact
    // comparison.
    EXPECT_EQ(lvl().fillValue, kept);
    work("roller", "doughCake", 330);
    EXPECT_EQ(coins(), before + 2);
    h.seconds(3.0f);
    // The roller is back at its resting place. A second arrival started by the double confirm
    // would have it elsewhere.
    EXPECT_TRUE(test::Near(at("roller").localPosition(), {0.17f, -13.77f, 0.0f})) << "the roller came once";

    layBrushAndCut();
    h.seconds(2.0f);
    EXPECT_TRUE(test::Near(at("dollCake").localPosition(), {2.0f, -13.59f, 0.0f}));
    EXPECT_TRUE(lvl().isBowlTurn2);
    // One coin for each of the four steps.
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
    // About 200 frames fill the bar to 0.4, or 0.002 a frame; the later hold of 300 adds the
    // missing 0.6.
    test::hold(h, 199);
    EXPECT_TRUE(h.engine().media().count("fridgeSound", "play") >= 1);
    // Exactly one tween: holding the button must not start another shake on each frame.
    EXPECT_EQ(h.engine().tweener().count(at("bgBack/fridge2")), 1) << "the fridge shakes";
    test::release(h);
    const float bar = slider();
    EXPECT_NEAR(bar, 0.4f, 1e-3f);
    h.seconds(0.2f);
    // Letting go ends the shake but keeps the bar, so the cooling can go on from 0.4.
    EXPECT_EQ(h.engine().tweener().count(at("bgBack/fridge2")), 0);
    EXPECT_EQ(slider(), bar);
    test::pressOn(h, button);
    test::hold(h, 300);
    EXPECT_TRUE(button.get<game::level1DragTool>()->isStop) << "the bar is full";
    test::release(h);
    h.seconds(3.5f);
    EXPECT_TRUE(at("Canvas/arrowBack").isActiveSelf());
    // The tray holds three looks of the cake as children, and just the cold one may be showing.
    EXPECT_TRUE(at("tray2/cold").isActiveSelf());
    EXPECT_FALSE(at("tray2/raw").isActiveSelf());
    EXPECT_FALSE(at("tray2/brushed").isActiveSelf());

    decorateAndEat(coins());
}

TEST_F(DoughScenes, Level5NBannerOpensTheFirstVisitRoadOnToTheFridge) {
    load("Level5N");
    h.seconds(0.5f);
    EXPECT_EQ(stored("cakeBaked"), -1) << "nothing starts before the banner";
    test::click(h, at("Canvas/bannerCross"));
    h.seconds(2.4f);
    creamAndPipes();
    const int before = coins();
    glitterRollBrushAndCut(2);
    // The fridge is reached through the second bowl, so without this flag the rest of the test
    // would mean nothing.
    ASSERT_TRUE(lvl().isBowlTurn2);
    secondBowlToTheTray(true);
    // Four on the dough road and eight at the second bowl, the same sum as in "level1".
    EXPECT_EQ(coins(), before + 12) << "glitter, roll, brush, cut and eight on the second bowl";

    ASSERT_TRUE(at("Canvas/arrowNext").isActiveSelf());
    test::click(h, at("Canvas/arrowNext"));
    h.seconds(3.5f);
    place("tray2", "bgBack/fridge");
    h.seconds(3.0f);
    test::pressOn(h, at("btnFridge"));
    // The whole bar in one hold: 500 frames at 0.002 each.
    test::hold(h, 500);
    test::release(h);
    h.seconds(3.5f);
    EXPECT_TRUE(at("Canvas/arrowBack").isActiveSelf());
    EXPECT_TRUE(at("tray2/cold").isActiveSelf());
    EXPECT_EQ(h.engine().activeSceneName(), "Level5N");

    // Back in the kitchen the doll cake stays where the cutter sent it; the shaped cake is offered.
    const glm::vec3 cake = at("dollCake").localPosition();
    test::click(h, at("Canvas/arrowBack"));
    h.seconds(4.6f);
    // Unlike in "level1", the return must not move the doll cake at all, so the comparison is
    // exact.
    EXPECT_EQ(at("dollCake").localPosition(), cake);
    EXPECT_TRUE(test::Near(at("tray2").localScale(), {0.42f, 0.42f, 0.0f}));
    EXPECT_TRUE(at("tray2/cold/shapeC").get<eng::ColliderBox>()->enabled());
}

TEST_F(DoughScenes, Level6NCreamRoadFromTheBannerToTheCakeBakingScene) {
    load("Level6N");
    h.seconds(1.0f);
    test::click(h, at("Canvas/bannerClose"));
    EXPECT_FALSE(at("Canvas/bannerClose").isActiveSelf());
    h.seconds(2.4f);
    creamAndPipes();
    h.seconds(1.6f);
    // In "level1" the panel has arrived after 1.5 s. Here it is still far to the right at 1.6 s
    // and in place at 2.2 s.
    EXPECT_GT(at("gridColor").position().x, 5.0f) << "in Level6N the panel waits 1.8 s";
    h.seconds(0.6f);
    EXPECT_TRUE(test::Near(at("gridColor").position(), at("gridPos1").position() - glm::vec3(0.1f, 0.0f, 0.0f)));
    spread(spray(2), {spots + "0", spots + "1", spots + "2"});
    EXPECT_EQ(layerSprite(1), "Dough1_1");
    h.frames(40);
    test::click(h, at("Canvas/tickBtn2"));
    h.seconds(1.5f);
    // The roller still rests where it started, and the brush is usable directly after the confirm.
    EXPECT_TRUE(test::Near(at("roller").localPosition(), {0.17f, -13.77f, 0.0f})) << "no rolling in Level6N";
    layBrushAndCut();
    h.seconds(2.0f);
    // The cut ends this road: the progress is stored and the next scene is active, where the other
    // two scenes go on to the second bowl.
    EXPECT_EQ(stored("cakeBaked"), 0);
    EXPECT_EQ(stored("Level6"), 1);
    EXPECT_EQ(h.engine().activeSceneName(), "level2");
}

}  // namespace
