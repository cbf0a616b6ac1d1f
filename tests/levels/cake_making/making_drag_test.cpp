// The drag-and-return item: its states under press, drag and release, the way home, the
// whisk's rectangle and the contact rules that reach the cake-baking level.
#include "levels/cake_making/making_drag.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/motion.hpp"
#include "core/sound_manager23.hpp"
#include "engine/input.hpp"
#include "engine/physics.hpp"
#include "levels/cake_making/cake_making.hpp"
#include "levels/cake_making/mixing_manager.hpp"
#include "support/harness.hpp"
#include "support/near.hpp"
#include "support/pointer.hpp"

namespace {

using eng::SceneObject;
using game::MakingDrag;

// Runs during static initialisation, before any test body, so the scripts are registered once for
// the whole run; the constant exists just to carry that call.
const bool kRegistered = [] {
    game::registerCakeMakingScripts();
    return true;
}();

struct Item {
    SceneObject* object;
    MakingDrag* drag;
};

// The orders 3 and 4 differ on purpose, so a test can tell the item's own sprite from its child's
// after a press. The order of creation matters too: "first" must be child(0) and "hint" child(1),
// because the tests reach them by index, and MakingDrag is added once both children exist.
Item makeItem(test::Harness& h, const std::string& name, glm::vec3 at, const std::string& tag = "Untagged") {
    SceneObject& o = h.object(name);
    o.tag = tag;
    o.setPosition(at);
    o.add<eng::ColliderBox>();
    o.add<eng::SpriteView>().drawOrder = 3;
    SceneObject& first = h.object("first", &o);
    first.add<eng::SpriteView>().drawOrder = 4;
    h.object("hint", &o);
    return {&o, &o.add<MakingDrag>()};
}

TEST(MakingDrag, StatesUnderPressDragAndRelease) {
    struct Case {
        const char* name;
        bool locked;
        bool returning;    // isDone before the press
        glm::vec3 heldAt;  // where the item is after the drag
        bool goesHome;     // isDone after the release
    };
    // The depths differ on purpose: the item rests at z 0.5 while the pointer's target has z 0, so
    // a drag that copied the whole point instead of just x and y would show up in the z check.
    const glm::vec3 home{1, 1, 0.5f}, target{-2, 3, 0};
    const Case cases[] = {
        {"resting", false, false, {target.x, target.y, 0.5f}, true},
        {"returning", false, true, {target.x, target.y, 0.5f}, true},
        {"locked", true, false, home, false},
        {"locked while returning", true, true, home, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Harness h;
        Item item = makeItem(h, "cup", home);
        item.drag->isStop = c.locked;
        // Both flags are set before the first frame, so an item marked as returning gets one
        // update in that state. That is why the position is read after the frame, and why the
        // locked rows are compared with it rather than with the table.
        item.drag->isDone = c.returning;
        h.frames(1);
        const glm::vec3 pressedAt = item.object->position();
        test::pressOn(h, *item.object);
        // A press ends the way home even on a locked item; the lock stops the dragging, not the
        // press itself. The raise by 500 also happens in all four rows: 3 becomes 503 and the
        // child's 4 becomes 504.
        EXPECT_FALSE(item.drag->isDone);
        EXPECT_EQ(item.object->get<eng::SpriteView>()->drawOrder, 503);
        EXPECT_EQ(item.object->child(0).get<eng::SpriteView>()->drawOrder, 504);
        test::dragTo(h, target, 3);
        EXPECT_FALSE(item.drag->isDone);
        EXPECT_NEAR(item.object->position().x, c.locked ? pressedAt.x : c.heldAt.x, 1e-3f);
        EXPECT_NEAR(item.object->position().y, c.locked ? pressedAt.y : c.heldAt.y, 1e-3f);
        EXPECT_FLOAT_EQ(item.object->position().z, pressedAt.z);
        test::release(h);
        // Without the lock a release starts the way home by setting isDone; with the lock it stays
        // false, so a locked item remains where it was put.
        EXPECT_EQ(item.drag->isDone, c.goesHome);
        EXPECT_EQ(item.object->get<eng::SpriteView>()->drawOrder, 3);
        EXPECT_EQ(item.object->child(0).get<eng::SpriteView>()->drawOrder, 4);
    }
}

TEST(MakingDrag, TheReleaseLowersOnlyTheOrdersThePressRaised) {
    test::Harness h;
    Item item = makeItem(h, "6", {0, 0, 0});
    item.drag->isStop = true;
    test::pressOn(h, *item.object);
    // The press left this child at 504. Changing it to 1000 means it no longer has the value the
    // press gave it, so the release must leave it; taking off 500 blindly would give 500. The
    // parent still has 503 and goes back to 3.
    item.object->child(0).get<eng::SpriteView>()->drawOrder = 1000;  // a level's pour, while held
    test::release(h);
    EXPECT_EQ(item.object->get<eng::SpriteView>()->drawOrder, 3);
    EXPECT_EQ(item.object->child(0).get<eng::SpriteView>()->drawOrder, 1000);
}

TEST(MakingDrag, ReturnsInAStraightLineAtTwentyUnitsASecondAndStopsExactlyHome) {
    test::Harness h;
    Item item = makeItem(h, "cup", {0, 0, 0});
    test::pressOn(h, *item.object);
    test::dragTo(h, glm::vec3(6, 8, 0), 2);
    test::release(h);  // 10 units from home: 0.5 s at 20 units a second
    const glm::vec3 start = item.object->position();
    h.frames(15);      // a quarter of a second later: half-way, on the line
    const glm::vec3 mid = item.object->position();
    EXPECT_NEAR(glm::length(mid - start), 20.0f * 15.0f / 60.0f, 0.01f);
    // The cross product of the half-way point with the direction (6, 8) is zero just when the
    // point lies on the line through home, so this catches a path that bends or moves one axis
    // first.
    EXPECT_NEAR(mid.x * 8.0f - mid.y * 6.0f, 0.0f, 1e-3f);
    // Together with the 15 frames this makes 0.75 s, well over the 0.5 s needed. The comparison is
    // exact because the last step must land on home, not near it or past it.
    h.seconds(0.5f);
    EXPECT_EQ(item.object->position(), glm::vec3(0, 0, 0));
    EXPECT_FALSE(item.drag->isDone);
}

TEST(MakingDrag, APressOnTheWayHomeMakesThatPointHome) {
    test::Harness h;
    Item item = makeItem(h, "cup", {0, 0, 0});
    test::pressOn(h, *item.object);
    test::dragTo(h, glm::vec3(0, 8, 0), 2);
    test::release(h);
    h.frames(6);  // two units home
    const glm::vec3 caught = item.object->position();
    // Guards the test's premise: 6 frames at 20 units a second cover 2 of the 8 units, so the item
    // is near y = 6. Were it already home, the caught point and the old home would be the same and
    // the last check would tell nothing.
    ASSERT_GT(caught.y, 1.0f);
    test::pressOn(h, *item.object);
    EXPECT_FALSE(item.drag->isDone);
    test::dragTo(h, glm::vec3(3, -3, 0), 2);
    test::release(h);
    h.seconds(1.0f);
    EXPECT_TRUE(test::Near(item.object->position(), caught, 1e-4f));
}

TEST(MakingDrag, TheWhiskStaysInItsRectangleAndKeepsItsOrder) {
    test::Harness h;
    SceneObject& holder = h.object("bowlArea");
    // The holder stands off the origin so that local and world positions differ; the rectangle is
    // checked in the holder's coordinates, and limits applied in world space would miss by (1, 1).
    holder.setPosition({1, 1, 0});
    SceneObject& whisk = h.object("mixingTool", &holder);
    whisk.setLocalPosition({0, 0, 0.3f});
    whisk.add<eng::ColliderBox>();
    whisk.add<eng::SpriteView>().drawOrder = 7;
    SceneObject& blade = h.object("blade", &whisk);
    SceneObject& held = h.object("held", &whisk);
    held.setActive(false);
    SceneObject& hint = h.object("hint", &whisk);
    whisk.add<MakingDrag>();
    (void)blade;
    test::pressOn(h, whisk);
    EXPECT_TRUE(held.isActiveSelf());
    EXPECT_FALSE(hint.isActiveSelf());
    EXPECT_EQ(whisk.get<eng::SpriteView>()->drawOrder, 7);
    // Far outside on both axes, so each drag pins one corner: first the largest x with the
    // smallest y, then the reverse. The local z of 0.3 also becomes 0 as soon as the whisk is
    // dragged.
    test::dragTo(h, glm::vec3(40, -40, 0), 2);
    EXPECT_EQ(whisk.localPosition(), glm::vec3(1.31f, -0.13f, 0.0f));
    test::dragTo(h, glm::vec3(-40, 40, 0), 2);
    EXPECT_EQ(whisk.localPosition(), glm::vec3(-0.72f, 0.46f, 0.0f));
    test::release(h);
    EXPECT_FALSE(held.isActiveSelf());
    EXPECT_TRUE(hint.isActiveSelf());
    EXPECT_EQ(whisk.get<eng::SpriteView>()->drawOrder, 7);
}

TEST(MakingDrag, ContactRowsCallTheLevelOnTheFirstTouchAndStirringOnLaterSteps) {
    test::Harness h;
    h.object("level").add<game::MixingManager>();
    // A bare level: what is checked here is the decoration's tags and the absence of errors;
    // the level's own tests (in its scene) see the steps the rows call.
    SceneObject& deco = h.object("decoPrefabe");
    deco.tag = "deco";
    deco.add<eng::ColliderBox>();
    deco.add<MakingDrag>();
    deco.setPosition({20, 0, 0});
    SceneObject& cake = h.object("cake");
    cake.add<eng::ColliderBox>();
    cake.setPosition({0, 0, 0});
    h.seconds(0.1f);
    EXPECT_EQ(deco.tag, "deco");  // never overlapped: keeps its template's tag
    // The decoration is moved by hand, without a pointer, so its tag changes come from the physics
    // contact alone: "slice" while it overlaps the cake, "slice1" once it has left.
    deco.setPosition({0, 0, 0});
    h.frames(1);
    h.seconds(0.05f);
    EXPECT_EQ(deco.tag, "slice");
    deco.setPosition({20, 0, 0});
    h.seconds(0.05f);
    EXPECT_EQ(deco.tag, "slice1");
    EXPECT_FALSE(h.logContains("error"));
}

TEST(MakingDrag, WithoutALevelOrSoundBankAToolStillDragsAndReturns) {
    test::Harness h;
    Item item = makeItem(h, "3", {0, 0, 0}, "tool");
    // The target shares the tool's name and the tool has the tag "tool", which is the pairing the
    // level's ingredient step asks for. The contact therefore gets as far as it can with no level
    // to call, and the release must still send the item home.
    SceneObject& target = h.object("3");
    target.add<eng::ColliderBox>();
    target.setPosition({4, 0, 0});
    test::pressOn(h, *item.object);
    EXPECT_FALSE(item.object->child(1).isActiveSelf());  // the hint hides on the press
    test::dragTo(h, glm::vec3(4, 0, 0), 2);
    h.seconds(0.1f);
    test::release(h);
    EXPECT_TRUE(item.drag->isDone);
    h.seconds(0.5f);
    EXPECT_EQ(item.object->position(), glm::vec3(0, 0, 0));
    EXPECT_EQ(h.logCount("MakingDrag"), 0) << h.log().back();
}

TEST(MakingDrag, ThePressPausesTheIdlePulseAndPlaysThePickUpSound) {
    test::Harness h;
    SceneObject& bankObject = h.object("bank");
    auto& bank = bankObject.add<game::SoundManager23>();
    auto& source = h.object("drag sound").add<eng::SoundSource>();
    bank.Dragsound = &source;
    // The sound bank is found through this static pointer, so the test sets it before the press
    // that should play the pick-up sound.
    game::SoundManager23::Instance = &bank;
    Item item = makeItem(h, "cup", {0, 0, 0});
    auto& pulse = item.object->add<game::ScaleHelper>();
    pulse.FinalScale = {1.1f, 1.1f, 1.0f};
    h.frames(1);
    test::pressOn(h, *item.object);
    EXPECT_FALSE(pulse.enabled());
    EXPECT_EQ(h.engine().media().count("drag sound", "play"), 1);
    test::release(h);
    EXPECT_FALSE(pulse.enabled());  // nothing here switches it on again
}

TEST(MakingDrag, DelUnlocksHalfASecondLater) {
    test::Harness h;
    Item item = makeItem(h, "cup", {0, 0, 0});
    item.drag->isStop = true;
    item.drag->isDone = true;
    item.drag->StartRoutine("del");
    // The two checks stand at 0.45 s and 0.55 s, on either side of the half second. The routine
    // clears isDone along with the lock, so the freed item does not set off for home by itself.
    h.seconds(0.45f);
    EXPECT_TRUE(item.drag->isStop);
    h.seconds(0.1f);
    EXPECT_FALSE(item.drag->isStop);
    EXPECT_FALSE(item.drag->isDone);
}

}  // namespace
