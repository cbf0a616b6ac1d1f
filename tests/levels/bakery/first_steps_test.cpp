// The drop relay and the first bakery steps: pours, egg, whisk, crusher, stove and jar.
#include <gtest/gtest.h>

#include "bakery_fixture.hpp"
#include "engine/input.hpp"
#include "levels/bakery/drop_relay.hpp"

namespace {

using bakery_test::BakeryLevel;
using eng::SceneObject;
using game::DropRelay;
using game::LevelManagerr;

// Adds the relay set-up and the tool search that the tests below share. Steps are reached in two
// ways: through a DropRelay driven by the test finger, or by calling the level's methods directly,
// once per physics step the relay would have delivered.
class BakeryFirstSteps : public BakeryLevel {
protected:
    // The returned reference points at the component now owned by the item. With continuous set,
    // the step is called again while the contact lasts; without it, one contact gives one call.
    DropRelay& relay(SceneObject& item, const char* step, SceneObject& target, bool continuous) {
        auto& r = item.add<DropRelay>();
        r.step = step;
        r.target = &target;
        r.continuous = continuous;
        return r;
    }
    // The bowl at the origin takes contacts; the tools stand apart from it.
    void bowlAtOrigin() {
        level->bowl->setPosition({0.0f, 0.0f, 0.0f});
        level->bowl->get<eng::ColliderBox>()->setEnabled(true);
        // Tools 0, 1 and 4 are the ones the relay tests pick up. They land at x = -3, -2 and 1 on
        // the row y = -3, so none starts in contact with the bowl.
        for (int i : {0, 1, 4}) level->MixingTool[i]->setPosition({-3.0f + static_cast<float>(i), -3.0f, 0.0f});
    }
    // The offered tool other than the first one (which the set-up offers).
    int firstOffered() {
        // Starts at 1 because tool 0 is already offered by the set-up and would be found each
        // time.
        for (int i = 1; i < static_cast<int>(level->MixingTool.size()); ++i)
            if (offered(tool(i))) {
                // Searching has a side effect: the tool found loses its collider and pulse, so the
                // next search skips it. Without this, "Level2" would report tool 2 again after the
                // sugar instead of tool 3.
                tool(i).get<eng::ColliderBox>()->setEnabled(false);
                tool(i).get<game::ScaleHelper>()->setEnabled(false);
                return i;
            }
        return -1;
    }
    // Euler angles come back in the range 0 to 360, so a tilt of -45 degrees reads as 315. Values
    // above 180 are shifted down by 360, which makes 315 read -45 again.
    static float angle(const SceneObject& o) {
        const float z = o.localEulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }
    float bar() const { return level->statusSlider->value(); }
    SceneObject& tool(int i) { return *level->MixingTool[i]; }
};

// The relay has to tell a finger-held item from one that merely overlaps the target. The bar value
// in held is the reference: it must stay put through the slide home and while another tool is
// held, then grow on a real pour.
TEST_F(BakeryFirstSteps, RelayDeliversOnlyWhatTheFingerDoes) {
    load("Level2");
    bowlAtOrigin();
    relay(tool(0), "flourPourFun", *level->bowl, true);
    // Held over the bowl: one call per physics step, the layer following the bar.
    test::pressOn(h, tool(0));
    test::dragTo(h, *level->bowl, 3);
    test::hold(h, 20);
    const float held = bar();
    EXPECT_GT(held, 0.03f);
    EXPECT_FLOAT_EQ(layerAlpha(0), held);
    EXPECT_FALSE(level->bowl->child(9).isActiveSelf());
    // Let go: the slide home across the bowl pours nothing.
    test::release(h);
    h.frames(30);
    EXPECT_FLOAT_EQ(bar(), held);
    // Resting on the bowl while another item is held: nothing either.
    tool(0).setPosition({0.0f, 0.0f, -1.0f});
    // Tool 1 is held while tool 0 lies on the bowl, so a relay that asked only whether some item
    // is held would pour here.
    test::pressOn(h, tool(1));
    test::hold(h, 10);
    test::release(h);
    EXPECT_FLOAT_EQ(bar(), held);
    // Picked up while on the bowl, a pour works at once.
    tool(0).setPosition({0.0f, 0.0f, -1.0f});
    // One frame with nothing held lets the contact begin before the press. The pour must then work
    // from a contact that already exists.
    h.frames(1);
    test::pressOn(h, tool(0));
    test::hold(h, 5);
    EXPECT_GT(bar(), held);
    test::release(h);
}

// A single-drop relay treats a contact that began before the pick-up differently from a continuous
// one: it gives no call. The running routine count shows the calls, since each EggFun starts one
// wait.
TEST_F(BakeryFirstSteps, RelayDropsOncePerContactMadeByTheFinger) {
    load("Level2");
    bowlAtOrigin();
    // The egg is not offered at the start, so its pulse and collider are switched on by hand to
    // let the finger pick it up.
    tool(4).get<game::ScaleHelper>()->setEnabled(true);
    tool(4).get<eng::ColliderBox>()->setEnabled(true);
    relay(tool(4), "EggFun", *level->bowl, false);
    // Picked up while resting on the bowl: no drop until it leaves and comes back.
    tool(4).setPosition({0.0f, 0.0f, -1.0f});
    h.frames(1);
    test::pressOn(h, tool(4));
    test::hold(h, 5);
    EXPECT_EQ(level->runningRoutineCount(), 0);
    // Leaving the bowl ends the old contact; the drag back makes a new one while the item is held,
    // and that one counts.
    test::dragTo(h, glm::vec3(3.0f, -3.0f, 0.0f), 3);
    test::dragTo(h, *level->bowl, 3);
    test::hold(h, 10);
    EXPECT_EQ(level->runningRoutineCount(), 1);  // one EggWait: one drop
    EXPECT_TRUE(locked(tool(4)));
    test::release(h);
}

TEST_F(BakeryFirstSteps, RelayHandsTheItemAndItsTargetToTwoObjectSteps) {
    load("Level2");
    level->StartChocolateWorking();
    SceneObject& piece = *level->choclates[0];
    piece.setPosition({-2.0f, -3.0f, 0.0f});
    level->crusher->setPosition({1.0f, 1.0f, 0.0f});
    // The relay works by contact, so the crusher needs a collider for the piece to touch.
    level->crusher->add<eng::ColliderBox>();
    relay(piece, "chocTouch", *level->crusher, false);
    test::pressOn(h, piece);
    test::dragTo(h, *level->crusher, 3);
    test::hold(h, 2);
    test::release(h);
    // The piece is hidden and the crusher's children change, which shows that the step received
    // both the item and the target.
    EXPECT_FALSE(piece.isActiveSelf());
    EXPECT_TRUE(level->crusher->child(3).isActiveSelf());
    EXPECT_FALSE(level->crusher->child(5).isActiveSelf());
    EXPECT_TRUE(level->CrusherButton->isActiveSelf());
}

TEST_F(BakeryFirstSteps, RelayWithoutLevelOrStepLogsOnce) {
    load("Level2");
    bowlAtOrigin();
    // The relay is continuous, so holding over the bowl asks for the unknown step again and again;
    // the message must still appear once.
    relay(tool(0), "NoSuchStep", *level->bowl, true);
    test::pressOn(h, tool(0));
    test::dragTo(h, *level->bowl, 3);
    test::hold(h, 10);
    test::release(h);
    EXPECT_EQ(h.logCount("LevelManagerr has no step \"NoSuchStep\""), 1);
}

// Each call adds 0.002. In exact numbers 450 calls give 0.9, but the summed floats stay just below
// it, so the pour ends on call 451. That call resets the bar and tilt, hides the stream, locks the
// tool and offers the next one.
TEST_F(BakeryFirstSteps, PourEndsOnCall451AndOffersTheNextTool) {
    load("Level2");
    for (int i = 0; i < 450; ++i) level->flourPourFun();
    EXPECT_LT(bar(), 0.9f);
    EXPECT_EQ(angle(tool(0)), -45.0f);
    EXPECT_TRUE(tool(0).child(0).isActiveSelf());
    level->flourPourFun();
    EXPECT_FLOAT_EQ(bar(), 0.0f);
    EXPECT_FALSE(level->statusSlider->object().isActiveSelf());
    EXPECT_FALSE(tool(0).child(0).isActiveSelf());
    EXPECT_TRUE(locked(tool(0)));
    EXPECT_EQ(angle(tool(0)), 0.0f);
    const eng::Color white = level->BowlLayers[0]->get<eng::SpriteView>()->color;
    EXPECT_EQ(white.r, 1.0f);
    EXPECT_EQ(white.a, 1.0f);
    EXPECT_TRUE(offered(tool(1)));
    // The tool slides home over some frames, so its position is read after the slide has ended.
    h.seconds(0.5f);
    EXPECT_NEAR(tool(0).localPosition().x, -3.55f, 1e-3f);
    EXPECT_NEAR(tool(0).localPosition().y, -2.67f, 1e-3f);
    // No done flag: one more call starts the bar again.
    level->flourPourFun();
    EXPECT_FLOAT_EQ(bar(), 0.002f);
}

TEST_F(BakeryFirstSteps, NextToolAfterWaterAndSugarByPass) {
    // The last two fields are indices into MixingTool as returned by firstOffered.
    struct Case {
        const char* scene;
        int isSecond, isThird, level5A;
        int afterWater, afterSugar;
    };
    // In "Level4" either flag changes the tool after water from 7 to 2, while isThird alone
    // changes the one after sugar from 3 to 7. "Level3" keeps 2 and 3 even with the three flags
    // set, and Level5A turns 2 into 17 in "Level5".
    const Case cases[] = {
        {"Level2", 0, 0, 0, 2, 3}, {"Level3", 1, 1, 1, 2, 3}, {"Level4", 0, 0, 0, 7, 3},
        {"Level4", 1, 0, 0, 2, 3}, {"Level4", 0, 1, 0, 2, 7}, {"Level4", 1, 1, 0, 2, 7},
        {"Level5", 0, 0, 0, 2, 3}, {"Level5", 0, 0, 1, 17, 3}, {"Level3A", 0, 0, 0, 2, 3},
    };
    for (const Case& c : cases) {
        // The flags are stored before the load so that the level sees them from its start.
        eng::prefs().SetInt("isSecond", c.isSecond);
        eng::prefs().SetInt("isThird", c.isThird);
        eng::prefs().SetInt("Level5A", c.level5A);
        load(c.scene);
        for (int i = 0; i < 451; ++i) level->waterPourFun();
        // Must run before the sugar pour, because it also withdraws the tool that the water
        // offered.
        const int water = firstOffered();
        for (int i = 0; i < 451; ++i) level->SugarPourFun();
        const int sugar = firstOffered();
        EXPECT_EQ(water, c.afterWater) << c.scene << " " << c.isSecond << c.isThird << c.level5A;
        EXPECT_EQ(sugar, c.afterSugar) << c.scene << " " << c.isSecond << c.isThird << c.level5A;
    }
}

// With Level5A set, the end of the milk pour locks tool 17 along with tool 5 and offers two tools
// at once, 6 and 7.
TEST_F(BakeryFirstSteps, SecondLevel5PassParksTheSecondLiquid) {
    eng::prefs().SetInt("Level5A", 1);
    load("Level5");
    for (int i = 0; i < 451; ++i) level->milkPourFun();
    EXPECT_TRUE(locked(tool(5)));
    EXPECT_TRUE(locked(tool(17)));
    EXPECT_EQ(angle(tool(17)), -45.0f);  // parked tilted, its stream shown
    EXPECT_TRUE(tool(17).child(0).isActiveSelf());
    EXPECT_TRUE(offered(tool(6)));
    EXPECT_TRUE(offered(tool(7)));
    h.seconds(0.5f);
    EXPECT_NEAR(tool(17).localPosition().x, -3.29f, 1e-3f);
}

// The two waits run side by side rather than one replacing the other, and both end in the same
// window.
TEST_F(BakeryFirstSteps, EveryEggCallStartsItsOwnWait) {
    load("Level2");
    level->EggFun();
    level->EggFun();
    EXPECT_EQ(level->runningRoutineCount(), 2);
    EXPECT_TRUE(locked(tool(4)));
    h.frames(137);  // 3 s of scaled time are 139 frames at 60 fps and 1.3
    EXPECT_TRUE(tool(4).isActiveSelf());
    EXPECT_FALSE(level->BowlLayers[4]->isActiveSelf() && offered(tool(5)));
    // 137 + 3 = 140 frames, one more than the 139 that the wait takes.
    h.frames(3);
    EXPECT_EQ(level->runningRoutineCount(), 0);
    EXPECT_FALSE(tool(4).isActiveSelf());
    EXPECT_TRUE(level->BowlLayers[4]->isActiveSelf());
    EXPECT_TRUE(offered(tool(5)));
}

TEST_F(BakeryFirstSteps, WhiskEndByPass) {
    load("Level4");  // first pass: the tray comes and the bowl is freed
    for (int i = 0; i < 451; ++i) level->mixing();
    EXPECT_TRUE(level->Tray->isActiveSelf());
    EXPECT_FALSE(level->bowl->get<game::MakingDrag>()->isStop);
    EXPECT_TRUE(level->bowl->child(10).isActiveSelf());  // the whirl stays
    EXPECT_TRUE(shownTool(0));
    // The flag is stored and the scene loaded again, since the end of the whisking depends on the
    // pass.
    eng::prefs().SetInt("isThird", 1);
    load("Level4");
    for (int i = 0; i < 451; ++i) level->mixing();
    EXPECT_FALSE(shownTool(0));
    EXPECT_FALSE(shownTool(7));
}

// CrushOn and CrushOff act as press and release. Progress is kept in the bar and not in the length
// of one hold, so 100 + 260 frames leave the crush one frame short of its end.
TEST_F(BakeryFirstSteps, InterruptedCrushKeepsTheBar) {
    load("Level2");
    level->StartChocolateWorking();
    level->chocTouch(*level->choclates[0], *level->crusher);
    level->CrushOn();
    h.frames(100);
    level->CrushOff();
    const float kept = bar();
    // The position is kept to prove that the moving part halts on release and does not run on to
    // its goal.
    const glm::vec3 where = level->crusher->child(3).localPosition();
    h.frames(20);
    EXPECT_FLOAT_EQ(bar(), kept);
    EXPECT_EQ(level->crusher->child(3).localPosition(), where);  // stopped where it was
    EXPECT_FALSE(level->crusher->child(1).isActiveSelf());
    level->CrushOn();
    h.frames(260);
    EXPECT_TRUE(level->isCrush);
    h.frames(1);  // 361 frames of holding in all
    EXPECT_FALSE(level->isCrush);
    EXPECT_FALSE(level->CrusherButton->isActiveSelf());
    EXPECT_TRUE(offered(level->crusher->child(4)));
    EXPECT_FALSE(level->crusher->child(3).isActiveSelf());
    EXPECT_TRUE(level->stove->get<eng::ColliderBox>()->enabled());
}

// The counter tells which piece is being cooked: it grows when a bar fills, not during the calls,
// and returns to 0 after the fourth piece.
TEST_F(BakeryFirstSteps, FourSaucesThenTheConeStation) {
    load("Level2");
    level->StartChocolateWorking();
    for (int piece = 0; piece < 4; ++piece) {
        EXPECT_TRUE(offered(*level->choclates[piece])) << piece;
        // 180 calls of 0.005 stop just short of the end at 0.9, so the counter still equals the
        // index of the current piece.
        for (int i = 0; i < 180; ++i) level->FryTouch();
        EXPECT_EQ(level->counter, piece);
        level->FryTouch();  // call 181 at 0.005
        EXPECT_FALSE(level->statusSlider->object().isActiveSelf());
        // Leaves time for the jar to empty and the next piece to be offered before the loop checks
        // it.
        h.seconds(2.0f);
        EXPECT_FLOAT_EQ(layerAlpha(11), 0.0f);  // the jar emptied for the next piece
    }
    EXPECT_EQ(level->counter, 0);
    EXPECT_TRUE(level->ConeWork->isActiveSelf());
    EXPECT_FALSE(level->chef->isActiveSelf());
    EXPECT_FALSE(level->ToolParent2->isActiveSelf());
}

}  // namespace
