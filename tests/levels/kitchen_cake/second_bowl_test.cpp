// The second bowl's rules on kitchens built in code: the grander's release and BlenderComplete
// on the six layers, and a tap on the fridge button shorter than its start.
#include <gtest/gtest.h>

#include "engine/tween.hpp"
#include "kitchen_fixture.hpp"
#include "levels/kitchen_cake/step_families.hpp"
#include "support/pointer.hpp"

namespace {

using eng::SceneObject;

// Checks that work on the second bowl stops cleanly and finishes only once. The kitchen helper
// builds the level already in its second turn, with six layers and the grander on offer; one test
// then works the grander with the pointer and another calls BlenderComplete directly. The fridge
// test builds its own smaller scene instead. Results are read from tween counts, layer alphas,
// coins and the level's flags.
class SecondBowl : public kt::Kitchen {
protected:
    void kitchen() {
        build("Level4N", [](eng::Engine& e, game::level1& l) {
            l.isBowlTurn2 = true;
            l.bowl2 = &target(e, "bowl2", {-1.0f, -3.0f, 0.0f});
            l.bowlCollider2 = &target(e, "bowlCollider2", {-1.0f, -3.0f, 0.0f});
            // The first bowl's target sits far above the finger's path, so the grander meets only
            // the second bowl's.
            l.bowlCollider = &target(e, "bowlCollider", {0.0f, 12.0f, 0.0f});
            // Pushed in order, so index 0 is the layer that must end invisible and index 5 the one
            // that must end opaque.
            for (int i = 0; i < 6; ++i) l.bowlItems2.push_back(&layer(e, "l" + std::to_string(i)));
            l.grander = &tool(e, "grander", {2.0f, -3.0f, 0.0f});
            l.grander->child(0).add<eng::SpriteView>();
            l.granderSOund = &kt::sound(e, "granderSOund", &l.object(), true);
            l.mixParticle = &kt::particles(e, "mixParticle", &l.object());
            l.mixParticle2 = &kt::particles(e, "mixParticle2", &l.object());
            l.tableItems = &e.createObject("tableItems");
            l.tableItems->add<eng::ClipPlayer>().clips.push_back(&e.assets().animationClip("granderAni"));
            l.tray2 = &target(e, "tray2", {2.0f, 12.0f, 0.0f});
            l.tray2->add<game::level1DragTool>();
        });
        // Comes after build, because it needs the finished level that lvl points to.
        game::kitchen::offerTool(*lvl, *lvl->grander);
    }
    // Counts tweens of every kind over all six layers, so zero means that none is still moving.
    int tweensOnLayers() {
        int n = 0;
        for (auto& l : lvl->bowlItems2) n += h.engine().tweener().count(*l);
        return n;
    }
};

TEST_F(SecondBowl, LettingTheGranderGoStopsEveryLayersShake) {
    kitchen();
    test::pressOn(h, *lvl->grander);
    test::dragTo(h, *lvl->bowlCollider2, 3);
    test::hold(h, 30);
    EXPECT_EQ(tweensOnLayers(), 6) << "one shake per layer, however many steps asked";
    test::release(h);
    EXPECT_EQ(tweensOnLayers(), 0);
    // Letting go ends the shaking but keeps the progress made so far.
    EXPECT_GT(lvl->fillValue, 0.0f);
}

TEST_F(SecondBowl, BlenderCompleteFinishesTheMixOnceEvenBeforeItBegan) {
    kitchen();
    // Called with no press or drag before it, so the result cannot depend on mixing having
    // started.
    lvl->BlenderComplete();
    EXPECT_EQ(coins(), 1);
    EXPECT_EQ(alpha(*lvl->bowlItems2[5]), 255.0f);
    EXPECT_EQ(alpha(*lvl->bowlItems2[0]), 0.0f);
    EXPECT_TRUE(lvl->grander->get<game::level1DragTool>()->isStop);
    h.seconds(1.2f);
    EXPECT_TRUE(boxOn(*lvl->bowl2)) << "the tray comes and the bowl is offered";
    lvl->BlenderComplete();
    EXPECT_EQ(coins(), 1) << "a second call gives no coin and brings nothing back";
}

TEST_F(SecondBowl, AQuickTapOnTheFridgeButtonStartsNoFridge) {
    build("Level4N", [](eng::Engine& e, game::level1& l) {
        l.btnFridge = &tool(e, "btnFridge", {0.0f, -3.0f, 0.0f});
        l.fridge2 = &e.createObject("fridge2");
        l.fridgeSound = &kt::sound(e, "fridgeSound", &l.object(), true);
        l.fridgeParticle = &kt::particles(e, "fridgeParticle", &l.object());
    });
    test::tapAt(h, lvl->btnFridge->position());
    // Long enough for a delayed start to show itself if the release had not cancelled it.
    h.seconds(0.5f);
    EXPECT_FALSE(lvl->isfridgeWorking);
    EXPECT_FALSE(lvl->fridgeSound->isPlaying());
    EXPECT_FALSE(lvl->fridgeParticle->isPlaying());
    EXPECT_EQ(h.engine().tweener().count(*lvl->fridge2), 0);
}

}  // namespace
