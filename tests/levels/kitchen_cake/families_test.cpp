// The step patterns of the kitchen cake level on a small kitchen: how many physics steps a pour
// or a rub takes, where a reveal ends, and how a counted placement locks and pays.
#include <gtest/gtest.h>

#include "engine/tween.hpp"
#include "kitchen_fixture.hpp"
#include "levels/kitchen_cake/step_families.hpp"
#include "support/near.hpp"
#include "support/pointer.hpp"

namespace {

using eng::SceneObject;
using game::kitchen::PourStep;
using game::kitchen::RevealStep;
using game::kitchen::RubStep;

// Calls the step functions directly instead of through collider contacts, so one call stands for
// one physics step and can be counted. A test fills a step struct with the tool, target, sounds
// and layers, then repeats the call until it returns true. Progress is kept on the level script,
// in fields such as fillValue, MaskCounter and itemDropCount, so it carries over from call to
// call. The finishing call pays one coin, which coins() reads from prefs.
class Families : public kt::Kitchen {};

TEST_F(Families, APourEndsOnceAfter230StepsAndAReleaseKeepsItsProgress) {
    SceneObject *powder = nullptr, *layer = nullptr;
    eng::SoundSource* loop = nullptr;
    build("Level4N", [&](eng::Engine& e, game::level1& l) {
        powder = &tool(e, "powder", {4.0f, 0.0f, 0.0f});
        // The qualified name is needed because the local pointer layer hides the fixture's builder
        // of the same name.
        layer = &kt::Kitchen::layer(e, "layer0");
        loop = &kt::sound(e, "powderound", &l.object(), true);
        l.powderound = loop;
        l.bowl2 = &target(e, "bowl2");
    });
    PourStep step;
    step.tool = powder;
    step.loopSound = loop;
    step.tilt = 85.0f;
    step.target = lvl->bowl;
    step.layer = layer;
    step.home = {-1.0f, 2.0f};
    game::kitchen::offerTool(*lvl, *powder);
    // Armed by hand, since no press precedes the first pour. The box has to be on for the check
    // after the last step to show that the pour switched it off.
    lvl->bowl->get<eng::ColliderBox>()->setEnabled(true);

    int runs = 0;
    for (; runs < 100; ++runs) ASSERT_FALSE(game::kitchen::pourRun(*lvl, step));
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_NEAR(powder->eulerAngles().z, 85.0f, 1e-3f);
    EXPECT_TRUE(sliderShown());
    // The layer's opacity follows fillValue directly until the last step.
    EXPECT_FLOAT_EQ(alpha(*layer), lvl->fillValue);

    // Picking the tool up and putting it down in between keeps fillValue and the layer.
    const float kept = lvl->fillValue;
    test::pressOn(h, *powder);
    test::release(h);
    EXPECT_EQ(lvl->fillValue, kept);
    EXPECT_FLOAT_EQ(alpha(*layer), kept);
    EXPECT_FALSE(loop->isPlaying()) << "the release stops the pouring loop";
    EXPECT_NEAR(powder->eulerAngles().z, 0.0f, 1e-3f);

    while (!game::kitchen::pourRun(*lvl, step)) ++runs;
    // runs counts the calls that returned false, 229 in total; the finishing call is not counted
    // in the loop, hence the + 1.
    EXPECT_EQ(runs + 1, 230);
    EXPECT_TRUE(lvl->isToolDone);
    EXPECT_FALSE(boxOn(*lvl->bowl));
    EXPECT_FALSE(boxOn(*powder));
    EXPECT_TRUE(powder->get<game::level1DragTool>()->isStop);
    EXPECT_EQ(alpha(*layer), 255.0f) << "written as the scenes have it; drawn fully opaque";
    EXPECT_EQ(lvl->fillValue, 0.0f);
    EXPECT_FALSE(sliderShown());
    EXPECT_FALSE(loop->isPlaying());
    EXPECT_EQ(coins(), 1);
    EXPECT_EQ(h.engine().media().count("explosion", "play"), 1);
    // Gives the tool time to travel to step.home, which is compared in local coordinates.
    h.seconds(0.6f);
    EXPECT_TRUE(test::Near(powder->localPosition(), {-1.0f, 2.0f, 0.0f}));
}

TEST_F(Families, RubStepsTakeTheirRatesStepCount) {
    struct Case {
        float rate;
        int steps;
    };
    // Rate times steps stays close to 2.3: 0.005 * 460 = 2.3 and 0.008 * 287 = 2.296. A faster
    // rate therefore needs proportionally fewer steps.
    for (const Case c : {Case{0.005f, 460}, Case{0.0063f, 365}, Case{0.008f, 287}}) {
        SCOPED_TRACE(c.rate);
        SceneObject *brush = nullptr, *cake = nullptr, *under = nullptr;
        build("Level4N", [&](eng::Engine& e, game::level1&) {
            brush = &tool(e, "brushR");
            cake = &layer(e, "cakeColor1");
            under = &layer(e, "cakeColor0");
            // The layer beneath starts opaque, because layer() makes it at alpha 0 and the final
            // check for 0 would otherwise prove nothing.
            under->get<eng::SpriteView>()->color.a = 1.0f;
        });
    RubStep step;
    step.tool = brush;
    step.target = lvl->bowl;
    step.loopSound = lvl->rubSound.get();
    step.rate = c.rate;
    step.fadeIn = cake;
    step.beneath = under;
    step.burst = false;
        // Starts at 1 so that the finishing call, which ends the loop without an increment, is
        // included.
        int runs = 1;
        while (!game::kitchen::rubRun(*lvl, step)) ++runs;
        EXPECT_EQ(runs, c.steps);
        EXPECT_EQ(alpha(*cake), 255.0f);
        EXPECT_EQ(alpha(*under), 0.0f);
        EXPECT_EQ(h.engine().media().count("explosion", "play"), 0) << "the brushes end without the burst";
        EXPECT_EQ(coins(), 1);
        // coins() reads saved prefs, so they are cleared to let the next case start from 0 and
        // expect exactly 1 again.
        h.engine().prefs().DeleteAll();
    }
}

TEST_F(Families, AMixingRubShakesEachLayerOnceAndStopsThemAll) {
    SceneObject* spoon = nullptr;
    game::level1::Objs layers;
    build("Level4N", [&](eng::Engine& e, game::level1& l) {
        spoon = &tool(e, "spoon");
        for (int i = 0; i < 8; ++i) layers.push_back(&layer(e, "bowlItem" + std::to_string(i)));
        l.mixSound = &kt::sound(e, "mixSound", &l.object(), true);
        l.mixParticle = &kt::particles(e, "mixParticle", &l.object());
    });
    int order = 0;
    RubStep step;
    step.tool = spoon;
    step.target = lvl->bowl;
    step.loopSound = lvl->mixSound.get();
    step.startAction = [&] { ++order; };
    step.particles = lvl->mixParticle.get();
    // With runFirst 3 and runLast 6, layer 6 fades in while layers 3 to 5 fade out. Layers before
    // the run are cleared only at the end.
    step.layers = &layers;
    step.runFirst = 3;
    step.runLast = 6;
    auto& tw = h.engine().tweener();
    for (int i = 0; i < 50; ++i) {
        ASSERT_FALSE(game::kitchen::rubRun(*lvl, step));
        // Running a frame between calls lets the tweens advance, so a count of one below means the
        // shake was not started anew on each of the 50 calls.
        h.frames(1);
    }
    EXPECT_EQ(order, 1) << "the start action comes with the loop sound";
    for (int i = 3; i <= 6; ++i) EXPECT_EQ(tw.count(*layers[i], eng::TweenKind::ShakePosition), 1) << i;
    EXPECT_EQ(tw.count(*layers[2]), 0);
    EXPECT_FLOAT_EQ(alpha(*layers[6]), lvl->fillValue);
    // The layer was built at alpha 0, yet must read 1 - fillValue: the fade writes an absolute
    // value and does not subtract from the current one.
    EXPECT_FLOAT_EQ(alpha(*layers[3]), 1.0f - lvl->fillValue);

    while (!game::kitchen::rubRun(*lvl, step)) {
    }
    for (int i = 0; i <= 6; ++i) {
        EXPECT_EQ(tw.count(*layers[i]), 0) << i;
        EXPECT_EQ(alpha(*layers[i]), i == 6 ? 255.0f : 0.0f) << i;
    }
    EXPECT_EQ(alpha(*layers[7]), 0.0f) << "past the run's last layer nothing changes";
    EXPECT_FALSE(lvl->mixParticle->isPlaying());
    EXPECT_EQ(h.engine().media().count("explosion", "play"), 1);
}

// Ten spots finish on the ninth touch, with the slider at 9/10 = 0.9. A single spot cannot finish
// before itself, so it ends on its first touch with the slider at 1.
TEST_F(Families, ARevealEndsOneSpotBeforeTheLast) {
    for (int n : {10, 1}) {
        SCOPED_TRACE(n);
        SceneObject *brush = nullptr, *working = nullptr;
        game::level1::Objs spots;
        build("Level4N", [&](eng::Engine& e, game::level1&) {
            brush = &tool(e, "brush");
            working = &e.createObject("brushCollider", brush);
            working->add<eng::ColliderBox>();
            // Qualified because the local vector spots hides the builder.
            spots = kt::Kitchen::spots(e, "spot", n);
        });
        game::kitchen::armSpots(*lvl, spots);
        // A leftover count, to show that arming again resets it.
        lvl->MaskCounter = 5;
        game::kitchen::armSpots(*lvl, spots);
        EXPECT_EQ(lvl->MaskCounter, 0) << "arming starts the count again";
        float atResult = -1.0f;
    RevealStep step;
    step.tool = brush;
    step.workingCollider = working;
    step.spots = &spots;
    step.loopSound = lvl->rubSound.get();
    // The slider is captured inside the callback because it reads 0 once revealRun has returned
    // true.
    step.result = [&] { atResult = slider(); };
    step.home = {-0.22f, 1.01f};
        int touched = 0;
        for (auto& spot : spots) {
            ++touched;
            if (game::kitchen::revealRun(*lvl, *spot, step)) break;
            EXPECT_TRUE(spot->get<eng::MaskView>()->enabled());
            EXPECT_FALSE(spot->get<eng::ColliderCircle>()->enabled()) << "each spot counts once";
        }
        EXPECT_EQ(touched, n == 1 ? 1 : n - 1);
        EXPECT_NEAR(atResult, n == 1 ? 1.0f : 0.9f, 1e-5f);
        EXPECT_EQ(lvl->colorTurn, 1);
        EXPECT_FALSE(boxOn(*working));
        EXPECT_FALSE(boxOn(*brush));
        for (auto& spot : spots) EXPECT_FALSE(spot->isActiveSelf());
        EXPECT_FALSE(sliderShown());
        EXPECT_EQ(slider(), 0.0f);
        EXPECT_EQ(coins(), 1);
        EXPECT_FALSE(lvl->rubSound->isPlaying());
        h.engine().prefs().DeleteAll();
    }
}

// itemCount names the item being placed. The drop leaves only that item's box on, and settling
// switches the six on again, except after the sixth placement, which locks them, zeroes both
// counters and pays.
TEST_F(Families, ACountedPlacementLocksTheOthersAndPaysAfterTheLast) {
    game::level1::Objs items;
    build("Level4N", [&](eng::Engine& e, game::level1&) {
        for (int i = 0; i < 6; ++i) items.push_back(&tool(e, std::to_string(i)));
    });
    for (int i = 0; i < 6; ++i) {
        lvl->itemCount = i;
        game::kitchen::placementDrop(*lvl, items, "popUpIn");
        for (int k = 0; k < 6; ++k) EXPECT_EQ(boxOn(*items[k]), k == i) << "item " << k << " while " << i << " settles";
        const bool last = game::kitchen::placementSettled(*lvl, items, 6, "popUpIn");
        EXPECT_EQ(last, i == 5);
        if (!last) {
            for (int k = 0; k < 6; ++k) EXPECT_TRUE(boxOn(*items[k])) << k;
            EXPECT_EQ(lvl->itemDropCount, i + 1);
            // Nothing is paid for the first five placements, so the single coin checked at the end
            // comes from the last one.
            EXPECT_EQ(coins(), 0);
        }
    }
    for (auto& item : items) EXPECT_FALSE(boxOn(*item));
    EXPECT_EQ(lvl->itemCount, 0);
    EXPECT_EQ(lvl->itemDropCount, 0);
    EXPECT_EQ(coins(), 1);
    // One play for each placement, the last included.
    EXPECT_EQ(h.engine().media().count("itemDropSound2", "play"), 6);
}

}  // namespace
