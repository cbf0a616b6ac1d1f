// The moulds and the oven loading, the decoration and the box, by scene, on the small bakery scene.
#include <gtest/gtest.h>

#include <string>

#include "bakery_fixture.hpp"
#include "core/motion.hpp"
#include "engine/ui.hpp"

namespace {

using bakery_test::BakeryLevel;
using eng::SceneObject;

// Calls the level's mould, oven, box and decoration steps directly on a small scene and reads back
// the bar, door, locks and colliders they leave. The scene name given to load selects the branch,
// so a test loads again for each scene it compares. Flags and counters change at once, but doors,
// moulds and grids move over time, hence h.seconds before such a position or scale is read.
class BakeryOvenAndDeco : public BakeryLevel {
protected:
    float bar() const { return level->statusSlider->value(); }
    SceneObject& tool(int i) { return *level->MixingTool[static_cast<std::size_t>(i)]; }
    static bool freed(const SceneObject& o) {
        return o.get<game::ScaleHelper>()->enabled() && !o.get<game::MakingDrag>()->isStop;
    }
    static bool colliderOn(const SceneObject& o) { return o.get<eng::ColliderBox>()->enabled(); }
    // No frame runs between the calls, so the counts are exact and a move that a step starts waits
    // for the test's own h.seconds.
    void pour(void (game::LevelManagerr::*step)(), int calls) {
        for (int i = 0; i < calls; ++i) (level->*step)();
    }
    // The door is the oven's child 1: an x scale of 1 is shut, 0 is open.
    float doorScale() { return level->oven->child(1).localScale().x; }
};

TEST_F(BakeryOvenAndDeco, MouldStepsEndOnTheLayerByScene) {
    struct Case {
        const char* scene;
        bool ends;      // the batter's end: the bowl locked and the bar emptied
        bool opens;     // the oven door opens
        bool bg2;
    };
    // Level2 and Level4 end the batter with this first mould, but only Level2 opens the door. In
    // Level3 and Level5 more moulds follow, so the step must leave the batter usable.
    const Case cases[] = {
        {"Level2", true, true, true}, {"Level3", false, false, false}, {"Level4", true, false, true},
        {"Level5", false, false, false}, {"Level3A", false, false, false},
    };
    for (const Case& c : cases) {
        load(c.scene);
        tool(8).get<game::MakingDrag>()->isStop = false;
        pour(&game::LevelManagerr::BowlPourFun, 224);
        EXPECT_LT(layerAlpha(8), 0.9f) << c.scene;
        level->BowlPourFun();  // call 225: the layer's own opacity is full
        EXPECT_EQ(locked(tool(8)), c.ends) << c.scene;
        if (c.ends) {
            EXPECT_FLOAT_EQ(bar(), 0.0f) << c.scene;
            EXPECT_TRUE(freed(*level->shapeBowl)) << c.scene;
        } else {
            // The bar is only shown, and keeps its value for the next mould.
            EXPECT_NEAR(bar(), 0.45f, 1e-4f) << c.scene;
            // The tool stays tilted at 315 degrees because the pouring is not over. The bar's 0.45
            // is 225 calls at 0.002 each.
            EXPECT_EQ(tool(8).localEulerAngles().z, 315.0f) << c.scene;
        }
        h.seconds(1.0f);
        EXPECT_EQ(doorScale() < 0.5f, c.opens) << c.scene;
        EXPECT_EQ(level->bg2->isActiveSelf(), c.bg2) << c.scene;
        if (std::string(c.scene) == "Level3") {
            EXPECT_TRUE(level->shape1);
            EXPECT_FALSE(colliderOn(*level->shapeBowl));
        }
    }
}

// Level5 ends the batter only in the third mould's step, which frees all three moulds and turns
// their colliders on again. Level3 goes by two marks instead, and the step that sets the second
// one ends it.
TEST_F(BakeryOvenAndDeco, TheLastMouldOpensTheOvenForAllOfThem) {
    load("Level5");
    for (auto* m : {&level->shapeBowl, &level->shapeBowl2, &level->shapeBowl3}) (*m)->get<eng::ColliderBox>()->setEnabled(true);
    pour(&game::LevelManagerr::BowlPourFun, 225);
    pour(&game::LevelManagerr::BowlPourFun3, 225);
    EXPECT_FALSE(locked(tool(8)));
    EXPECT_FALSE(colliderOn(*level->shapeBowl2));
    // The bar carries over between moulds: two full pours leave 0.9, so it reaches 1.0 after 50 of
    // these calls and stays there. The end comes with call 225, not with the full bar.
    pour(&game::LevelManagerr::BowlPourFun4, 224);
    EXPECT_FLOAT_EQ(bar(), 1.0f);  // shown and full, never tested
    level->BowlPourFun4();
    EXPECT_TRUE(locked(tool(8)));
    EXPECT_TRUE(level->oven->isActiveSelf());
    for (auto* m : {&level->shapeBowl, &level->shapeBowl2, &level->shapeBowl3}) {
        EXPECT_TRUE(freed(**m));
        EXPECT_TRUE(colliderOn(**m));
    }
    // "Level3": the third step marks mould 2 and leaves the colliders alone.
    load("Level3");
    level->shapeBowl2->get<eng::ColliderBox>()->setEnabled(true);
    pour(&game::LevelManagerr::BowlPourFun4, 225);
    EXPECT_TRUE(level->shape2);
    EXPECT_FALSE(level->shape3);
    EXPECT_TRUE(colliderOn(*level->shapeBowl2));
    // With shape2 already marked, filling the first mould ends the batter, which the same 225
    // calls did not do on a fresh Level3.
    pour(&game::LevelManagerr::BowlPourFun, 225);
    EXPECT_TRUE(locked(tool(8)));
}

// The last expected drop, the second in Level3 and the third in Level5, sets counter back to 0 and
// shows the oven button. ovenTouch counts even an object that is no mould.
TEST_F(BakeryOvenAndDeco, OvenDropsCountInLevel3AndLevel5) {
    load("Level3");
    level->oven->setActive(true);  // the oven routine of the scene shows it
    SceneObject& stranger = tool(3);
    level->ovenTouch(stranger, *level->oven);  // counts, moves nothing
    EXPECT_EQ(level->counter, 1);
    EXPECT_FALSE(level->ovenButton->isActiveSelf() && level->counter == 0);
    // The door is opened by hand, so the 1.0 read 0.6 s later shows that the last drop shut it.
    level->oven->child(1).setLocalScale({0.0f, 1.0f, 1.0f});
    level->ovenTouch(*level->shapeBowl, *level->oven);
    EXPECT_EQ(level->counter, 0);
    EXPECT_TRUE(level->ovenButton->isActiveSelf());
    EXPECT_TRUE(locked(*level->shapeBowl));
    h.seconds(0.6f);
    EXPECT_FLOAT_EQ(doorScale(), 1.0f);
    EXPECT_NEAR(level->shapeBowl->localPosition().x, -5.36f, 1e-3f);

    load("Level5");
    level->ovenButton->setActive(false);
    for (auto* m : {&level->shapeBowl, &level->shapeBowl2}) level->ovenTouch(**m, *level->oven);
    EXPECT_EQ(level->counter, 2);
    EXPECT_FALSE(level->ovenButton->isActiveSelf());
    level->ovenTouch(*level->shapeBowl3, *level->oven);
    EXPECT_EQ(level->counter, 0);
    EXPECT_TRUE(level->ovenButton->isActiveSelf());

    // "Level4": tool 9 goes in, the door stays open.
    load("Level4");
    level->oven->child(1).setLocalScale({0.0f, 1.0f, 1.0f});
    level->ovenTouch(tool(9), *level->oven);
    h.seconds(0.6f);
    EXPECT_FLOAT_EQ(doorScale(), 0.0f);
    EXPECT_NEAR(tool(9).localPosition().x, -1.823f, 1e-3f);
}

TEST_F(BakeryOvenAndDeco, PackClosesTheBoxInItsOwnCount) {
    load("Level2");
    level->counter = 5;  // left over by an unfinished counted step
    // If pack counted in counter, this call would start from 5 and not close side 0.
    level->pack();
    EXPECT_TRUE(level->sides[0]->child(0).isActiveSelf());
    EXPECT_FALSE(level->sides[0]->get<eng::SpriteView>()->enabled());
    EXPECT_FALSE(level->ribbonGrid->isActiveSelf());
    level->pack();
    EXPECT_TRUE(level->sides[1]->child(0).isActiveSelf());
    EXPECT_TRUE(level->ribbonGrid->isActiveSelf());
    EXPECT_EQ(level->counter, 0);
    EXPECT_FALSE(level->mainCake->isActiveSelf());
    EXPECT_FALSE(level->mainCake2->isActiveSelf());
    EXPECT_TRUE(offered(*level->box));
    EXPECT_TRUE(level->chef->isActiveSelf());
    // Without a second cake only the first is hidden.
    load("Level2");
    level->mainCake2 = nullptr;
    level->pack();
    level->pack();
    EXPECT_FALSE(level->mainCake->isActiveSelf());
}

TEST_F(BakeryOvenAndDeco, CategoryNamesThatAreNoGridMoveNothing) {
    load("Level2");
    level->startDeco();
    h.seconds(0.5f);
    level->isDeco = true;
    SceneObject& button = h.object("category");
    // The button's whole name must be the index of a grid: x is no number, 2 and -1 lie outside
    // the grids, and 1a or a 1 after a space is refused although it contains a valid digit.
    for (const char* name : {"x", "2", "-1", "", "1a", " 1"}) {
        button.name = name;
        h.engine().ui().setSelected(&button);
        level->ShowDeco();
        EXPECT_TRUE(h.logContains("names no decoration grid")) << name;
        // Cleared each round, or the first name's message would satisfy the check for the later
        // ones.
        h.clearLog();
    }
    EXPECT_TRUE(level->isDeco);
    EXPECT_FALSE(level->DecoDone->isActiveSelf());
    h.engine().ui().setSelected(nullptr);
    level->ShowDeco();
    level->SelectDeco();
    EXPECT_EQ(h.logCount("without a pressed button"), 2);
    EXPECT_TRUE(level->isDeco);
    button.name = "1";
    h.engine().ui().setSelected(&button);
    level->ShowDeco();
    EXPECT_FALSE(level->isDeco);
    EXPECT_TRUE(level->DecoDone->isActiveSelf());
    h.seconds(0.5f);
    EXPECT_NEAR(level->decGrids[1]->position().x, level->gridPos->position().x - 1.3f, 1e-3f);
    EXPECT_NEAR(level->decGrids[0]->position().x, level->gridPos->position().x + 5.0f, 1e-3f);
}

TEST_F(BakeryOvenAndDeco, EachDoneAddsABreathingAndEndsPlacement) {
    load("Level2");
    level->isDeco = true;
    level->DecoDonee();
    EXPECT_FALSE(level->isDeco);
    // Placement is already off here, yet the call still adds another Breathing: the number follows
    // the calls.
    level->DecoDonee();
    int breathing = 0;
    // Counted over the component list because get returns a single pointer, which could not show
    // two.
    for (auto& c : level->mainCake->components())
        if (dynamic_cast<game::Breathing*>(c.get())) ++breathing;
    EXPECT_EQ(breathing, 2);
    EXPECT_TRUE(level->box->isActiveSelf());
    EXPECT_FALSE(level->mainCake->get<game::MakingDrag>()->isStop);
    h.seconds(0.5f);
    EXPECT_NEAR(level->box->position().x, 2.2f, 1e-3f);
}

}  // namespace
