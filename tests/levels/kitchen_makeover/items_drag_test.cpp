// The kitchen repair level's drag item: following the finger, the way home, the contact
// rules and its routines.
#include <gtest/gtest.h>

#include "engine/tween.hpp"
#include "repair_fixture.hpp"
#include "support/near.hpp"
#include "support/pointer.hpp"

namespace {

using eng::SceneObject;
using game::ItemsDrag;
using test::RepairFixture;

// Drives drag items through a simulated pointer, or by setting their positions, and checks how
// they follow, come home and react to what they touch. A test builds its own items and targets,
// lets frames pass so that contacts are noticed, then reads object state, the media log and the
// error log. Many waits end just before or just after a time limit, so changing a wait or adding
// frames can move a check to the wrong side. The scripts are registered once, before the first
// test's fixture is built.
class ItemsDragTest : public ::testing::Test, public RepairFixture {
protected:
    static void SetUpTestSuite() { registerScripts(); }
};

// ---- Silhouette matches ------------------------------------------------------------------------

struct MatchCase {
    // The item itself is named "7" in all rows, so only its tag varies here.
    const char* itemTag;
    // "7" gives the target the item's own name, "8" a different one.
    const char* targetName;
    const char* targetTag;
    // Copied to the level before the contact; it decides whether the card rule or the slice rule
    // applies.
    bool isFridge;
    const char* placed;  // "card", "slice" or nullptr: what the level counts
};

// Runs once per table row with a new fixture, so the counter and the media counts in one row owe
// nothing to the row before it.
class MatchRules : public ::testing::TestWithParam<MatchCase>, public RepairFixture {
protected:
    static void SetUpTestSuite() { registerScripts(); }
};

// The item at x 1.0 and the target at x 1.2 overlap from the start, so the match comes from the
// contact alone, without a press. Row 4 (slice1 on "7" tagged slice2, fridge on) must give a
// counter of 1, a destroyed item and a white target with its collider off.
TEST_P(MatchRules, SameNamedTargetsMatchByTheFridgeFlag) {
    const MatchCase& c = GetParam();
    level->isFridge = c.isFridge;
    SceneObject& it = item("7", c.itemTag, {1.0f, 1.0f, 0.0f});
    SceneObject& tg = target(c.targetName, c.targetTag, {1.2f, 1.0f, 0.0f});
    // Starts dark grey so that the change to white on a match can be seen.
    tg.add<eng::SpriteView>().color = {0.2f, 0.2f, 0.2f, 1.0f};
    settle();

    // A null "placed" means no match, and the expectations below then turn round: nothing counted,
    // nothing played, the item and the target's tag and collider as they were.
    const bool matched = c.placed != nullptr;
    EXPECT_EQ(level->CardCounter, matched ? 1 : 0);
    // Compares addresses because the target may also be called "7": after a match, find can still
    // return the target. In the rows where both stay alive, find has to return the item, which was
    // made first. The old address is only compared, not read through.
    EXPECT_EQ(h.engine().find("7") == &it, !matched) << "a matched item is gone";
    // A laid card's target is tagged "slice" too, not just a fridge place; the tag marks the
    // target as filled.
    EXPECT_EQ(tg.tag, matched ? std::string("slice") : std::string(c.targetTag));
    EXPECT_EQ(tg.get<eng::ColliderBox>()->enabled(), !matched);
    EXPECT_EQ(h.engine().media().count("ApplySound", "play"), matched ? 1 : 0);
    EXPECT_EQ(h.engine().media().count("StarEffect", "play"), matched ? 1 : 0);
    if (matched) {
        EXPECT_EQ(tg.get<eng::SpriteView>()->color, (eng::Color{1.0f, 1.0f, 1.0f, 1.0f}));
    }
    if (matched && std::string(c.placed) == "slice") {
        EXPECT_TRUE(tg.isActiveSelf());
    }
}

// The row's index becomes the test's name, from case0 to case7, so a row put in the middle renames
// those after it.
INSTANTIATE_TEST_SUITE_P(
    NameTagAndFridge, MatchRules,
    ::testing::Values(MatchCase{"pasteItem", "7", "Untagged", false, "card"},
                      MatchCase{"pasteItem", "7", "slice2", true, nullptr},  // a card never matches in the fridge
                      MatchCase{"Untagged", "7", "Dust", false, "card"},     // the card rule takes any same name
                      MatchCase{"slice1", "7", "slice2", false, "card"},     // ... even a slice before the fridge
                      MatchCase{"slice1", "7", "slice2", true, "slice"},
                      MatchCase{"slice1", "7", "Untagged", true, nullptr},   // the fridge wants a "slice2" place
                      MatchCase{"slice1", "8", "slice2", true, nullptr},
                      MatchCase{"pasteItem", "8", "Untagged", false, nullptr}),
    [](const ::testing::TestParamInfo<MatchCase>& p) { return "case" + std::to_string(p.index); });

// ---- Press, drag, release and the way home -------------------------------------------------------

TEST_F(ItemsDragTest, AReleasedItemGlidesHomeAtSevenUnitsASecondAndLandsExactly) {
    SceneObject& it = item("2", "Untagged", {0.0f, 0.0f, 0.5f});
    h.frames(1);
    test::pressOn(h, it);
    EXPECT_EQ(it.get<eng::SpriteView>()->drawOrder, ItemsDrag::kHeldOrder);
    // From (0, 0) to (3, 4) is 5 units in the direction (0.6, 0.8), which gives round numbers for
    // the way home. The finger's z of 0 must not replace the item's 0.5.
    test::dragTo(h, {3.0f, 4.0f, 0.0f}, 5);
    EXPECT_TRUE(test::Near(it.position(), {3.0f, 4.0f, 0.5f})) << "the item follows the finger and keeps its z";
    test::release(h);  // the release frame already takes the first step home
    EXPECT_TRUE(drag(it).isDone);
    const float step = ItemsDrag::kReturnSpeed * h.engine().frameDelta();
    const glm::vec3 from = {3.0f, 4.0f, 0.5f};
    EXPECT_TRUE(test::Near(it.position(), from - glm::vec3(0.6f, 0.8f, 0.0f) * step));
    // At 60 frames a second a step is 7 / 60, about 0.117 units. The release frame took one, so 41
    // more make 42 steps and 4.9 units, just short of home.
    h.frames(41);
    EXPECT_TRUE(drag(it).isDone) << "5 units take 43 steps";
    h.frames(1);
    // The 43rd step is longer than the 0.1 units left, so it has to stop at the start instead of
    // passing it. The exact comparison would catch both an overshoot and a small remainder.
    EXPECT_EQ(it.position(), glm::vec3(0.0f, 0.0f, 0.5f)) << "the last step lands on the start exactly";
    EXPECT_FALSE(drag(it).isDone);
    EXPECT_EQ(it.get<eng::SpriteView>()->drawOrder, ItemsDrag::kHeldOrder) << "the held order stays";
}

// Runs the same trip for three tools whose home is their parent object. The holder is moved during
// the drag, which tells a home read from the holder apart from one remembered at the press.
TEST_F(ItemsDragTest, CleaningToolsGoHomeToTheirHolderAndGetTheirScaleBack) {
    for (const char* name : {"CleanBrush", "wiper", "DustingCloth"}) {
        SCOPED_TRACE(name);
        SceneObject& holder = h.object(std::string("Holder") + name);
        holder.setPosition({2.0f, -2.0f, 0.0f});
        SceneObject& tool = item(name, "Untagged", {2.0f, -2.0f, 0.0f}, &holder);
        h.object("held", &tool).setActive(false);
        // A scale other than 1 makes the reset at the end of the way home visible.
        tool.setLocalScale(glm::vec3(0.8f));
        h.frames(1);

        // Pressed a little off centre, so the press point is also different from the holder's
        // position.
        test::pressAt(h, {2.1f, -1.9f, 0.0f});
        EXPECT_TRUE(tool.child(0).isActiveSelf()) << "the working picture shows while held";
        test::dragTo(h, {0.0f, 0.0f, 0.0f}, 3);
        holder.setPosition({1.0f, -2.0f, 0.0f});
        test::release(h);
        EXPECT_FALSE(tool.child(0).isActiveSelf());
        // At 7 units a second this is far more than the way home needs.
        h.seconds(1.0f);
        EXPECT_EQ(tool.position(), glm::vec3(1.0f, -2.0f, 0.0f)) << "home is the holder, not the press point";
        EXPECT_EQ(tool.localScale(), glm::vec3(1.0f));
        // Takes the finished tool out of the scene before the next one is made close to the same
        // place.
        holder.setActive(false);
    }
}

// The press and the first drag are checked apart, because only the drag may switch off the item's
// own motion. If the animator or the pulse kept running, it could go on changing the item while
// the finger moves it.
TEST_F(ItemsDragTest, DraggingStopsTheItemsClipAnimatorAndPulse) {
    SceneObject& it = item("2", "Untagged", {0.0f, 0.0f, 0.0f});
    auto& clip = it.add<eng::ClipPlayer>();
    auto& animator = it.add<eng::StateAnimator>();
    auto& pulse = it.add<game::ScaleHelper>();
    pulse.FinalScale = glm::vec3(1.1f);
    h.frames(1);
    test::pressOn(h, it);
    EXPECT_TRUE(animator.enabled() && pulse.enabled()) << "a press alone changes nothing";
    test::dragTo(h, {1.0f, 0.0f, 0.0f});
    EXPECT_FALSE(animator.enabled());
    EXPECT_FALSE(pulse.enabled());
    EXPECT_EQ(h.engine().media().count("2", "stop"), 1);
    (void)clip;
    test::release(h);

    // Set while the item is still on its way home, one step after the release. The position below
    // must therefore hold against both the finger and the rest of the glide.
    drag(it).isStop = true;
    const glm::vec3 still = it.position();
    test::pressOn(h, it);
    test::dragTo(h, {-2.0f, 0.0f, 0.0f}, 2);
    EXPECT_EQ(it.position(), still) << "a stopped item does not follow the finger";
}

// ---- The Black Strip --------------------------------------------------------------------------

TEST_F(ItemsDragTest, TheBlackStripSendsTheItemHomeAndHoldsItHalfASecond) {
    SceneObject& it = item("2", "Untagged", {0.0f, 0.0f, 0.0f});
    target("Black Strip", "Untagged", {3.0f, 0.0f, 0.0f});
    h.frames(1);
    test::pressOn(h, it);
    test::dragTo(h, {3.0f, 0.0f, 0.0f}, 3);
    // Two more frames with the finger down let the contact with the strip be handled before the
    // check.
    test::hold(h, 2);
    EXPECT_EQ(it.position(), glm::vec3(0.0f)) << "back at its start at once";
    EXPECT_TRUE(drag(it).isStop);
    // The finger stays down and moves, but only a few frames of the half second have passed, so
    // the item must stay at home.
    test::dragTo(h, {1.0f, 1.0f, 0.0f}, 3);
    EXPECT_EQ(it.position(), glm::vec3(0.0f));
    h.seconds(0.5f);
    EXPECT_FALSE(drag(it).isStop);
    // No new press is made: once the hold runs out, the drag that is still going on moves the item
    // again.
    test::dragTo(h, {1.0f, 1.0f, 0.0f});
    EXPECT_TRUE(test::Near(it.position(), {1.0f, 1.0f, 0.0f}));
}

// The strip's timed hold and the level's lasting stop both show as isStop, so the end of the hold
// must not clear a stop that the level made. The two cases put the level's stop on either side of
// the strip contact.
TEST_F(ItemsDragTest, TheStripsHoldNeverFreesAnItemTheLevelStopped) {
    struct Case {
        const char* what;
        bool stopBefore, stopDuring;
    };
    for (const Case& c : {Case{"stopped during the hold", false, true}, Case{"stopped before", true, false}}) {
        SCOPED_TRACE(c.what);
        SceneObject& it = item("2", "Untagged", {0.0f, 0.0f, 0.0f});
        if (c.stopBefore) drag(it).stopTool();
        SceneObject& strip = target("Black Strip", "Untagged", {0.2f, 0.0f, 0.0f});
        settle();
        // True in both cases but for different reasons: the strip's hold in the first, the level's
        // earlier stop in the second.
        EXPECT_TRUE(drag(it).isStop);
        if (c.stopDuring) drag(it).stopTool();
        // Longer than the 0.5 s hold, so the hold's end has passed when the flag is read.
        h.seconds(0.6f);
        EXPECT_TRUE(drag(it).isStop) << "the level's stop stays";
        // Both objects go, and a frame passes, so that the next case can use the same names and
        // places without meeting the old ones.
        eng::destroy(it);
        eng::destroy(strip);
        h.frames(1);
    }
}

// A second contact has to restart the half second. If the first timer still ran, it would free the
// item 0.5 s after the first contact, while the second hold is only about 0.2 s old.
TEST_F(ItemsDragTest, ASecondStripContactRenewsTheHold) {
    SceneObject& it = item("2", "Untagged", {0.0f, 0.0f, 0.0f});
    SceneObject& strip = target("Black Strip", "Untagged", {0.2f, 0.0f, 0.0f});
    settle();
    h.seconds(0.3f);
    // Hiding the strip and letting frames pass ends the contact; showing it again then counts as a
    // new one.
    strip.setActive(false);
    settle();
    strip.setActive(true);
    settle();
    h.seconds(0.3f);
    EXPECT_TRUE(drag(it).isStop) << "0.6 s after the first contact, 0.3 s after the second";
    h.seconds(0.3f);
    EXPECT_FALSE(drag(it).isStop);
}

// ---- Presses and contacts that call the level -------------------------------------------------

TEST_F(ItemsDragTest, TheCementBagAndTheJugEmptyIntoTheBowl) {
    SceneObject& bagHolder = h.object("BagHolder");
    // Off at the start, so finding it on later proves that the pour switched it on.
    bagHolder.add<eng::StateAnimator>().setEnabled(false);
    SceneObject& bag = item("CementBack (1)", "Untagged", {5.0f, 0.0f, 0.0f}, &bagHolder);
    SceneObject& cement = h.object("BowlCement");
    cement.setActive(false);
    drag(bag).BowlCement = &cement;
    SceneObject& jugHolder = h.object("JugHolder");
    jugHolder.add<eng::StateAnimator>().setEnabled(false);
    SceneObject& jug = item("waterJug", "Untagged", {-5.0f, 0.0f, 0.0f}, &jugHolder);
    SceneObject& water = h.object("JugWater");
    water.setActive(false);
    drag(jug).JugWater = &water;
    target("Bowl", "Bowl", {0.0f, 0.0f, 0.0f});
    // A frame passes with both items well away from the bowl, so the contact begins only when they
    // are moved there.
    h.frames(1);

    bag.setPosition({0.3f, 0.0f, 0.0f});
    jug.setPosition({-0.3f, 0.0f, 0.0f});
    settle();
    // Both items are locked as they start to pour: stopped, not on the way home, and with the
    // collider off so that they can't be pressed again.
    for (SceneObject* o : {&bag, &jug}) {
        EXPECT_TRUE(drag(*o).isStop);
        EXPECT_FALSE(drag(*o).isDone);
        EXPECT_FALSE(o->get<eng::ColliderBox>()->enabled());
    }
    EXPECT_TRUE(bagHolder.get<eng::StateAnimator>()->enabled());
    EXPECT_TRUE(bagHolder.get<eng::StateAnimator>()->isInState("CementBag") ||
                h.engine().media().count("BagHolder", "play", "CementBag") == 1);
    EXPECT_EQ(h.engine().media().count("JugHolder", "play", "waterJug"), 1);
    EXPECT_FALSE(visibleHand().isActiveSelf());

    // From here the waits add up from the pour: 3.9, 4.1, 5.9, 6.1 and 7.1 s. They bracket the
    // water at 4 s and the mixing tool at 6 s, and the last two bracket the cement at 7 s.
    h.seconds(3.9f);
    EXPECT_FALSE(water.isActiveSelf());
    h.seconds(0.2f);
    EXPECT_TRUE(water.isActiveSelf()) << "the water shows 4 s after the pour";
    EXPECT_FALSE(jugHolder.get<eng::StateAnimator>()->enabled());
    h.seconds(1.8f);
    EXPECT_FALSE(level->CementKandi->get<eng::ColliderBox>()->enabled());
    h.seconds(0.2f);
    EXPECT_TRUE(level->CementKandi->get<eng::ColliderBox>()->enabled()) << "2 s later the mixing tool is offered";
    EXPECT_TRUE(level->CementKandi->get<game::ScaleHelper>()->enabled());

    // At 6.1 s the bag's routine is still running although the jug's has finished, so the two must
    // not share a timer.
    EXPECT_FALSE(cement.isActiveSelf());
    EXPECT_TRUE(bagHolder.get<eng::StateAnimator>()->enabled());
    h.seconds(1.0f);
    EXPECT_TRUE(cement.isActiveSelf()) << "the cement shows 7 s after the bag";
    EXPECT_FALSE(bagHolder.get<eng::StateAnimator>()->enabled());
    SceneObject& root = *h.engine().find("HelpingHand");
    EXPECT_TRUE(visibleHand().isActiveSelf());
    // Exactly one move runs on the hand; a second one would pull it to another place at the same
    // time.
    EXPECT_EQ(h.engine().tweener().count(root, eng::TweenKind::MoveTo), 1);
    h.seconds(3.0f);
    EXPECT_TRUE(test::Near(root.position(), {0.5f, -1.3f, 0.0f}, 0.1f)) << "the hint swings from the bag to the bowl";
}

// The crack lies far from the tool with its collider off, so only the dip itself can have made it
// ready.
TEST_F(ItemsDragTest, DippingTheCementToolMakesItOpaqueAndReadiesTheCrack) {
    SceneObject& tool = item("kandi2", "Untagged", {5.0f, 0.0f, 0.0f});
    tool.get<eng::SpriteView>()->color = {0.5f, 0.6f, 0.7f, 0.0f};
    h.object("tip", &tool).setLocalPosition({0.0f, 0.5f, 0.0f});
    SceneObject& crack = target("crack", "WallCrack", {9.0f, 9.0f, 0.0f});
    crack.get<eng::ColliderBox>()->setEnabled(false);
    SceneObject& burst = h.object("starBurst");
    burst.add<eng::ParticleEmitter>();
    SceneObject& bowl = target("Bowl2", "Bowl", {0.0f, 0.0f, 0.0f});
    h.frames(1);
    tool.setPosition({0.2f, 0.0f, 0.0f});
    settle();
    // Red, green and blue keep their values; the dip changes the alpha alone.
    EXPECT_EQ(tool.get<eng::SpriteView>()->color, (eng::Color{0.5f, 0.6f, 0.7f, 255.0f}));
    EXPECT_TRUE(crack.get<eng::ColliderBox>()->enabled());
    // The tool at (0.2, 0) plus its child's local offset (0, 0.5) gives (0.2, 0.5).
    EXPECT_EQ(burst.position(), glm::vec3(0.2f, 0.5f, 0.0f)) << "the burst goes to the tool's tip";
    EXPECT_EQ(h.engine().media().count("starBurst", "play"), 1);
    EXPECT_FALSE(bowl.isActiveSelf());
}

// The target is named like the strip and tagged like the bowl, so a single contact fits two rules.
// The dip hides the target, and the strip rule must still send the tool home; a chain that stops
// at the first matching rule would fail here.
TEST_F(ItemsDragTest, OneContactRunsEveryRuleItMatches) {
    SceneObject& tool = item("kandi2", "Untagged", {0.0f, 0.0f, 0.0f});
    tool.get<eng::SpriteView>()->color.a = 0.0f;
    SceneObject& odd = target("Black Strip", "Bowl", {5.0f, 0.0f, 0.0f});
    h.frames(1);
    test::pressOn(h, tool);
    test::dragTo(h, {5.0f, 0.0f, 0.0f}, 2);
    test::hold(h, 2);
    EXPECT_EQ(tool.get<eng::SpriteView>()->color.a, 255.0f) << "the dip";
    EXPECT_FALSE(odd.isActiveSelf());
    EXPECT_EQ(tool.position(), glm::vec3(0.0f)) << "and the strip";
    EXPECT_TRUE(drag(tool).isStop);
}

// Two pairs, far apart, enter and leave in the same frames, so each item must stop its own effect.
TEST_F(ItemsDragTest, LeavingTheBowlOrTheColourCrackStopsTheirEffects) {
    SceneObject& stir = item("kandi", "Untagged", {5.0f, 0.0f, 0.0f});
    SceneObject& brush = item("Brush", "Untagged", {-5.0f, 0.0f, 0.0f});
    h.object("MixParticle").add<eng::ParticleEmitter>();
    target("Bowl", "Bowl", {0.0f, 5.0f, 0.0f});
    target("colorCrack", "colorCrack", {0.0f, -5.0f, 0.0f});
    h.frames(1);
    stir.setPosition({0.0f, 5.0f, 0.0f});
    brush.setPosition({0.0f, -5.0f, 0.0f});
    // Started by hand so that leaving the colour crack has a playing sound to stop.
    level->BrushSound->play();
    settle();
    EXPECT_EQ(h.engine().media().count("MixParticle", "play"), 1) << "stirring plays the mix particles on entry only";
    stir.setPosition({5.0f, 0.0f, 0.0f});
    brush.setPosition({-5.0f, 0.0f, 0.0f});
    settle();
    EXPECT_EQ(h.engine().media().count("MixParticle", "stop"), 1);
    EXPECT_EQ(h.engine().media().count("BrushSound", "stop"), 1);
}

// Letting go normally hides the silhouette that the press showed. The "slice" tag, which a match
// sets on its target, must prevent that, or a laid card would vanish from the picture.
TEST_F(ItemsDragTest, APlacedTargetStaysShownWhenAnItemOfItsNumberIsLetGo) {
    SceneObject& card = item("3", "pasteItem", {0.0f, 0.0f, 0.0f});
    SceneObject& shadow = *level->Shadows[3];
    h.frames(1);
    test::pressOn(h, card);
    EXPECT_TRUE(shadow.isActiveSelf());
    // Stands in for a match that happens between the press and the release.
    shadow.tag = "slice";
    test::release(h);
    EXPECT_TRUE(shadow.isActiveSelf());
}

// The item's name is used to find its silhouette. "x1" is not a number and "12" is one that must
// fail as well; in both cases the failure is logged once and the rest of the press and the release
// still runs.
TEST_F(ItemsDragTest, ABadCardNameIsLoggedAndThePressStillTakesTheItem) {
    for (const char* name : {"x1", "12"}) {
        SCOPED_TRACE(name);
        SceneObject& card = item(name, "pasteItem", {0.0f, 0.0f, 0.0f});
        h.frames(1);
        // Cleared after the item's first frame, so the counts below belong to this name's press
        // and release.
        h.clearLog();
        test::pressOn(h, card);
        EXPECT_EQ(h.logCount("in ShadowOn:"), 1);
        EXPECT_EQ(card.get<eng::SpriteView>()->drawOrder, ItemsDrag::kHeldOrder);
        test::dragTo(h, {2.0f, 0.0f, 0.0f});
        test::release(h);
        EXPECT_EQ(h.logCount("in ShadowOff:"), 1);
        // The 2 units home take about 0.29 s at 7 units a second.
        h.seconds(0.5f);
        EXPECT_EQ(card.position(), glm::vec3(0.0f)) << "it still knows its home";
        eng::destroy(card);
        h.frames(1);
    }
}

// Builds the fixture without the repair level, so the items run with no level to call.
class ItemsWithoutTheRepairLevel : public ::testing::Test, public RepairFixture {
protected:
    ItemsWithoutTheRepairLevel() : RepairFixture(false) {}
    static void SetUpTestSuite() { registerScripts(); }
};

TEST_F(ItemsWithoutTheRepairLevel, SkipTheLevelsCallsAndDoTheRest) {
    SceneObject& kandi = item("Kandi", "Untagged", {0.0f, 0.0f, 0.0f});
    SceneObject& card = item("3", "pasteItem", {3.0f, 0.0f, 0.0f});
    target("3", "Untagged", {3.2f, 0.0f, 0.0f});
    SceneObject& sponge = item("spong", "Untagged", {-3.0f, 0.0f, 0.0f});
    sponge.add<game::ScaleHelper>();
    // Long enough for card "3" at x 3.0 and target "3" at x 3.2 to touch, which would be a match
    // if the level were there.
    h.frames(3);
    test::pressOn(h, kandi);
    test::release(h);
    EXPECT_FALSE(kandi.get<eng::ColliderBox>()->enabled());
    test::pressOn(h, sponge);
    test::release(h);
    EXPECT_FALSE(sponge.get<eng::ColliderBox>()->enabled());
    EXPECT_FALSE(sponge.get<game::ScaleHelper>()->enabled());
    EXPECT_TRUE(test::Near(sponge.localScale(), glm::vec3(0.353f)));
    EXPECT_EQ(h.engine().find("3"), &card) << "without the repair level nothing is matched as a card";
    // The message is only evaluated when the check fails, so front() is not called on an empty
    // log.
    EXPECT_TRUE(h.log().empty()) << h.log().front();
}

}  // namespace
