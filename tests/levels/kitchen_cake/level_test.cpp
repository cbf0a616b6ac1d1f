// The level script's own per-frame and coin work on a small kitchen: the fridge bar held with
// the finger, and the coin total kept in the store.
#include <gtest/gtest.h>

#include <limits>

#include "engine/tween.hpp"
#include "kitchen_fixture.hpp"
#include "support/pointer.hpp"

namespace {

using eng::SceneObject;

// Drives the level script one frame at a time and reads back what it leaves behind: the bar's
// value, flags, tween counts and the log of sounds played. The fridge tests build their objects in
// SetUp and store them in the level's fields, then press, hold and release the button, each frame
// of holding adding 0.002 to the bar. The coin tests need no fridge, so they build a plain kitchen
// and call the level directly. There the stored total is the state that matters, and the text only
// mirrors it.
class FridgeBar : public kt::Kitchen {
protected:
    void SetUp() override {
        build("Level4N", [&](eng::Engine& e, game::level1& l) {
            l.btnFridge = &tool(e, "btnFridge", {0.0f, -3.0f, 0.0f});
            l.fridge = &target(e, "fridge", {3.0f, 3.0f, 0.0f});
            l.fridge2 = &e.createObject("fridge2");
            l.tray2 = &e.createObject("tray2");
            // Index order matters: the tests expect child 2 to be shown and child 0 hidden once
            // the tray is cooled.
            for (int i = 0; i < 3; ++i) e.createObject("layer" + std::to_string(i), l.tray2);
            l.tableItems = &e.createObject("tableItems");
            l.tableItems->add<eng::ClipPlayer>().clips.push_back(&e.assets().animationClip("trayComeOutOfFridge"));
            l.fridgeSound = &kt::sound(e, "fridgeSound", &l.object(), true);
            l.fridgeParticle = &kt::particles(e, "fridgeParticle", &l.object());
        });
    }
    int completions() { return h.engine().media().count("completion", "play"); }
};

TEST_F(FridgeBar, HeldWithoutABreakItFillsIn486FramesAndEndsOnce) {
    test::pressOn(h, *lvl->btnFridge);  // the press frame adds the first step
    EXPECT_TRUE(sliderShown());
    // With the press frame this makes 485 steps, nominally 0.97, and rounding must not carry the
    // sum past the limit.
    test::hold(h, 484);
    EXPECT_LE(slider(), 0.97f) << "485 steps of 0.002 in single precision";
    // Step 486 brings about 0.972, over the limit, yet the end is noticed only on the following
    // frame, so isStop is still false here.
    test::hold(h, 1);
    EXPECT_GT(slider(), 0.97f);
    EXPECT_FALSE(lvl->btnFridge->get<game::level1DragTool>()->isStop);
    test::hold(h, 1);
    EXPECT_FALSE(lvl->isfridgeWorking);
    EXPECT_TRUE(lvl->btnFridge->get<game::level1DragTool>()->isStop);
    EXPECT_FALSE(boxOn(*lvl->btnFridge));
    EXPECT_FALSE(sliderShown());
    EXPECT_EQ(slider(), 0.0f);
    EXPECT_EQ(h.engine().tweener().count(*lvl->fridge2), 0) << "the fridge stops shaking";
    test::hold(h, 60);
    EXPECT_EQ(completions(), 1) << "it ends once though the finger stays";

    const int clicks = h.engine().media().count("clickSound", "play");
    test::release(h);
    EXPECT_EQ(h.engine().media().count("clickSound", "play"), clicks + 1);
    h.seconds(0.2f);
    EXPECT_FALSE(lvl->handIndi->isActiveSelf()) << "the locked button's release only clicks";

    h.seconds(3.5f);
    EXPECT_TRUE(lvl->arrowBack->isActiveSelf());
    EXPECT_TRUE(lvl->tray2->child(2).isActiveSelf());
    EXPECT_FALSE(lvl->tray2->child(0).isActiveSelf());
    EXPECT_FALSE(lvl->btnFridge->isActiveSelf());
}

TEST_F(FridgeBar, AReleaseKeepsTheBarAndTheNextPressGoesOn) {
    test::pressOn(h, *lvl->btnFridge);
    // One press frame and 99 held frames are 100 steps: 100 x 0.002 = 0.2.
    test::hold(h, 99);
    test::release(h);
    const float kept = slider();
    EXPECT_NEAR(kept, 0.2f, 1e-4f);
    h.seconds(1.0f);
    // Exact equality is meant: with the finger up no step may touch the value, so there is no
    // rounding to allow for.
    EXPECT_EQ(slider(), kept);
    EXPECT_TRUE(sliderShown());
    EXPECT_FALSE(lvl->fridgeSound->isPlaying());
    EXPECT_EQ(h.engine().tweener().count(*lvl->fridge2), 0);

    test::pressOn(h, *lvl->btnFridge);
    // Ten more steps, counting the press, add 0.02 to what was kept.
    test::hold(h, 9);
    test::release(h);
    EXPECT_NEAR(slider(), kept + 0.02f, 1e-4f);
}

TEST_F(FridgeBar, AFullBarDoesNothingWhileTheButtonIsUp) {
    // Set by hand beyond the 0.97 limit, to show that a full bar alone does not end the step.
    lvl->statusSlider->setValue(0.99f);
    h.seconds(1.0f);
    EXPECT_EQ(completions(), 0);
    EXPECT_EQ(slider(), 0.99f);
    test::pressOn(h, *lvl->btnFridge);
    h.frames(2);
    EXPECT_EQ(completions(), 1) << "held, it ends at once";
}

class Coins : public kt::Kitchen {};

TEST_F(Coins, EveryCoinAddsToTheStoredTotalAndShowsIt) {
    build();
    for (int i = 0; i < 10; ++i) lvl->CoinMove();
    EXPECT_EQ(coins(), 10);
    EXPECT_EQ(lvl->TotalCoins->text, "10");
    EXPECT_EQ(h.engine().media().count("coin", "play"), 10);
    EXPECT_EQ(h.engine().media().count("coinsSound", "play"), 10);

    h.engine().prefs().SetInt("TotalCoins", 40);  // changed elsewhere meanwhile
    lvl->CoinMove();
    EXPECT_EQ(lvl->TotalCoins->text, "41") << "the total is read from the store, not the text";

    h.engine().prefs().SetInt("TotalCoins", std::numeric_limits<int>::max());
    lvl->UpdateCoins(5);
    EXPECT_EQ(coins(), std::numeric_limits<int>::max()) << "a full purse stays full";
    // The largest int plus the smallest is -1, so the total is capped at the top but not held at
    // zero.
    lvl->UpdateCoins(std::numeric_limits<int>::min());
    EXPECT_EQ(coins(), -1);
}

}  // namespace
