// The drag tool on a small kitchen, worked with the pointer: homes, locks, the fridge button,
// the hint pairings, the glitter sprays and the placeable items.
#include <gtest/gtest.h>

#include "kitchen_fixture.hpp"
#include "support/near.hpp"
#include "support/pointer.hpp"

namespace {

using eng::SceneObject;
using game::level1DragTool;

// Drives level1DragTool through the pointer: a test builds a small scene, presses, drags and
// releases an object, then reads what changed on the tool and on the shared level script. An
// object's name or tag, and in one case the scene's name, select the effects of a press, and the
// release takes many of them back. Level fields such as isBowlTurn2, MaskCounter and itemCount
// steer or record that choice, so tests set them after build and before the press. Where build
// runs again in a loop, the object pointers are fetched anew.
class DragTool : public kt::Kitchen {
protected:
    // The lookup is dereferenced directly, so o must carry a level1DragTool; objects made by
    // tool() do.
    static level1DragTool& drag(SceneObject& o) { return *o.get<level1DragTool>(); }
    // Names the clip the hint's player currently holds, which tells the hints apart. Call it after
    // a press has chosen one, because build fills only the player's clips list.
    const std::string& handClip() { return lvl->handIndi->get<eng::ClipPlayer>()->clip->name; }
};

TEST_F(DragTool, APressWhileReturningMakesThatPlaceTheNewHome) {
    SceneObject* item = nullptr;
    build("Level4N", [&](eng::Engine& e, game::level1&) { item = &tool(e, "whisk", {0.0f, -3.0f, 0.0f}); });
    test::pressOn(h, *item);
    test::dragTo(h, glm::vec3(0.0f, 3.0f, 0.0f), 4);
    test::release(h);
    h.frames(5);
    // isDone reads true during the slide back and false once the press below interrupts it.
    EXPECT_TRUE(drag(*item).isDone);
    const glm::vec3 halfway = item->position();
    // The expected place counts six moves of 0.3 down from y = 3, one more than the five frames
    // run above, which gives y = 1.2.
    EXPECT_TRUE(test::Near(halfway, {0.0f, 3.0f - 6 * 0.3f, 0.0f}));

    test::pressAt(h, halfway);
    EXPECT_FALSE(drag(*item).isDone) << "a press stops the slide";
    // The interrupted place replaces the original home at y = -3, so the next release must return
    // here instead.
    EXPECT_EQ(drag(*item).home(), halfway);
    test::dragTo(h, glm::vec3(2.0f, 2.0f, 0.0f), 2);
    test::release(h);
    // From (2, 2) back to (0, 1.2) is about 2.15 units, eight moves at 0.3, so 30 frames are
    // ample. The exact comparison below also requires the slide to end on home itself, not just
    // near it.
    h.frames(30);
    EXPECT_EQ(item->position(), halfway);
}

TEST_F(DragTool, ALockedToolOnlyClicks) {
    SceneObject* powder = nullptr;
    build("Level4N", [&](eng::Engine& e, game::level1& l) {
        powder = &tool(e, "powder", {1.0f, -3.0f, 0.0f});
        l.bowl2 = &target(e, "bowl2");
        l.powderound = &kt::sound(e, "powderound", &l.object(), true);
    });
    test::pressOn(h, *powder);
    EXPECT_TRUE(boxOn(*lvl->bowl)) << "the press arms the bowl";
    EXPECT_TRUE(lvl->handIndi->isActiveSelf());
    EXPECT_EQ(handClip(), "handIndiBowl");
    test::dragTo(h, glm::vec3(2.5f, 0.0f, 0.0f), 3);  // clear of the bowl
    drag(*powder).isStop = true;  // a step retires the tool while it is held
    const glm::vec3 where = powder->position();
    test::dragTo(h, glm::vec3(-2.0f, 1.0f, 0.0f), 3);
    EXPECT_EQ(powder->position(), where) << "a locked tool does not follow";
    test::release(h);
    // One play belongs to the press and one to the release: the lock drops the release's other
    // effects but keeps its click.
    EXPECT_EQ(h.engine().media().count("clickSound", "play"), 2);
    EXPECT_TRUE(boxOn(*lvl->bowl)) << "no release row runs";
    EXPECT_TRUE(lvl->handIndi->isActiveSelf());
    // The tool was left away from its home at (1, -3), so any return would change its position
    // within these frames.
    h.frames(20);
    EXPECT_EQ(powder->position(), where) << "and it does not slide home";
}

TEST_F(DragTool, DraggingStopsTheObjectsClipAnimatorAndPulse) {
    SceneObject* item = nullptr;
    build("Level4N", [&](eng::Engine& e, game::level1&) {
        item = &tool(e, "cup", {0.0f, -2.0f, 0.0f});
        item->add<eng::ClipPlayer>().clip = &e.assets().animationClip("wiggle");
        item->add<eng::StateAnimator>();
    });
    item->get<eng::ClipPlayer>()->play();
    // The fixture leaves the pulse off, so it is switched on here to give the drag something to
    // stop.
    item->get<game::ScaleHelper2>()->setEnabled(true);
    test::pressOn(h, *item);
    EXPECT_TRUE(item->get<eng::ClipPlayer>()->isPlaying()) << "the press alone leaves them";
    // Stopping belongs to the first drag move, not to the press, so a mere tap must leave the
    // object's own motion running.
    test::dragTo(h, glm::vec3(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(item->get<eng::ClipPlayer>()->isPlaying());
    EXPECT_FALSE(item->get<eng::StateAnimator>()->enabled());
    EXPECT_FALSE(pulseOn(*item));
    test::release(h);
}

TEST_F(DragTool, TheFridgeButtonNeverMovesAndRunsTheFridge) {
    SceneObject* button = nullptr;
    build("Level4N", [&](eng::Engine& e, game::level1& l) {
        button = &tool(e, "btnFridge", {1.0f, -1.0f, 0.0f});
        l.btnFridge = button;
        l.fridge2 = &e.createObject("fridge2");
        l.fridgeSound = &kt::sound(e, "fridgeSound", &l.object(), true);
        l.fridgeParticle = &kt::particles(e, "fridgeParticle", &l.object());
    });
    test::pressOn(h, *button);
    EXPECT_TRUE(lvl->isfridgeWorking);
    // Ten moves well away from the button, so a tool that followed the pointer even once would
    // fail the exact position check.
    test::dragTo(h, glm::vec3(-2.0f, 2.0f, 0.0f), 10);
    EXPECT_EQ(button->position(), glm::vec3(1.0f, -1.0f, 0.0f));
    EXPECT_TRUE(lvl->fridgeSound->isPlaying());
    test::release(h);
    EXPECT_FALSE(lvl->isfridgeWorking);
    // The clip loops and would not fall silent by itself, so silence after this short wait shows
    // that the release ended it.
    h.seconds(0.2f);
    EXPECT_FALSE(lvl->fridgeSound->isPlaying());
    EXPECT_TRUE(lvl->handIndi->isActiveSelf()) << "the hint comes back to the button";
    EXPECT_EQ(button->position(), glm::vec3(1.0f, -1.0f, 0.0f));
}

// Powder and jug go to bowl on the first turn and bowl2 on the second. The grander swaps the hint
// clips and uses its own pair of colliders: on the first turn it shows handIndiBowl22 and arms
// bowlCollider.
TEST_F(DragTool, TheBowlTurnPicksHintAndTargetTheGranderTheOtherWayRound) {
    struct Case {
        const char* tool;
        bool turn2;
        const char* clip;
        // Name of the one target whose box the press should switch on; the other three must stay
        // off.
        const char* armed;
    };
    for (const Case c : {Case{"powder", false, "handIndiBowl", "bowl"}, Case{"powder", true, "handIndiBowl22", "bowl2"},
                         Case{"jug", false, "handIndiBowl", "bowl"}, Case{"jug", true, "handIndiBowl22", "bowl2"},
                         Case{"grander", false, "handIndiBowl22", "bowlCollider"},
                         Case{"grander", true, "handIndiBowl", "bowlCollider2"}}) {
        SCOPED_TRACE(std::string(c.tool) + (c.turn2 ? " second turn" : " first turn"));
        SceneObject* t = nullptr;
        build("Level4N", [&](eng::Engine& e, game::level1& l) {
            t = &tool(e, c.tool, {0.0f, -3.0f, 0.0f});
            l.bowl2 = &target(e, "bowl2");
            l.bowlCollider = &target(e, "bowlCollider");
            l.bowlCollider2 = &target(e, "bowlCollider2");
            // The shared name is enough because nothing in this test counts plays by name.
            for (auto* f : {&l.powderound, &l.waterSound, &l.granderSOund, &l.mixSound})
                *f = &kt::sound(e, "loop", &l.object(), true);
            l.mixParticle = &kt::particles(e, "mix", &l.object());
            l.mixParticle2 = &kt::particles(e, "mix2", &l.object());
            l.tableItems = &e.createObject("tableItems");
            l.tableItems->add<eng::ClipPlayer>();
            for (int i = 0; i < 8; ++i) l.bowlItems.push_back(&layer(e, "b" + std::to_string(i)));
            for (int i = 0; i < 6; ++i) l.bowlItems2.push_back(&layer(e, "c" + std::to_string(i)));
        });
        // Must be set before the press, which reads the turn to choose the hint and the target.
        lvl->isBowlTurn2 = c.turn2;
        test::pressOn(h, *t);
        EXPECT_EQ(handClip(), c.clip);
        // Checks the four boxes together, so a press that armed the right target and a wrong one
        // as well would still fail.
        for (const char* target : {"bowl", "bowl2", "bowlCollider", "bowlCollider2"})
            EXPECT_EQ(boxOn(*h.engine().find(target)), std::string(target) == c.armed) << target;
        test::release(h);
        EXPECT_FALSE(boxOn(*h.engine().find(c.armed))) << "the release mirrors the press";
        EXPECT_FALSE(lvl->handIndi->isActiveSelf());
    }
}

TEST_F(DragTool, ADoughSprayResetsTheDoughUntilItsWorkHasBegun) {
    SceneObject *spray1 = nullptr, *spray2 = nullptr, *holder = nullptr;
    build("Level4N", [&](eng::Engine& e, game::level1& l) {
        SceneObject& dough = e.createObject("doughCake");
        dough.setPosition({0.0f, 3.0f, 0.0f});
        for (int i = 0; i < 4; ++i) {
            SceneObject& c = e.createObject("layer" + std::to_string(i), &dough);
            c.add<eng::SpriteView>();
            // The last layer starts hidden, so the press has to reactivate it as well as change
            // its sprite.
            if (i == 3) c.setActive(false);
        }
        l.doughcake = &dough;
        for (int i = 0; i < 4; ++i) {
            // The index in the sprite's name lets the checks below see that layer i received
            // sprite i of the chosen colour.
            l.doughColor1.push_back(&e.assets().sprite("red" + std::to_string(i)));
            l.doughColor2.push_back(&e.assets().sprite("blue" + std::to_string(i)));
        }
        l.maskColor = spots(e, "glitterSpot", 3);
        SceneObject& panel = e.createObject("gridColor");
        holder = &e.createObject("holder1", &panel);
        spray1 = &tool(e, "glitter1", {-1.0f, -3.0f, 0.0f}, holder);
        // This becomes child 1, because tool() has already made the particles child 0. The
        // child(1) checks below depend on that order.
        e.createObject("glitterCollider1", spray1).add<eng::ColliderBox>().setEnabled(false);
        SceneObject& holder2 = e.createObject("holder2", &panel);
        spray2 = &tool(e, "glitter2", {1.0f, -3.0f, 0.0f}, &holder2);
        e.createObject("glitterCollider2", spray2).add<eng::ColliderBox>().setEnabled(false);
    });
    SceneObject& dough = *lvl->doughcake;
    auto doughSprite = [&](int i) { return dough.child(i).get<eng::SpriteView>()->sprite->name; };

    test::pressOn(h, *spray1);
    EXPECT_EQ(doughSprite(0), "red0");
    EXPECT_EQ(doughSprite(3), "red3");
    EXPECT_TRUE(dough.child(3).isActiveSelf());
    for (auto& s : lvl->maskColor) EXPECT_TRUE(s->get<eng::ColliderCircle>()->enabled());
    // The holder was created first of two under the panel, at index 0, so index 1 means the press
    // moved it behind its sibling.
    EXPECT_EQ(holder->siblingIndex(), 1) << "the spray's holder goes last";
    EXPECT_NEAR(spray1->eulerAngles().z, 105.0f, 1e-3f);
    EXPECT_EQ(spray1->localScale(), glm::vec3(1.3f, 1.3f, 0.0f));
    EXPECT_TRUE(boxOn(spray1->child(1)));
    EXPECT_TRUE(test::Near(lvl->handIndi->position(), dough.position()));
    test::release(h);
    EXPECT_FALSE(boxOn(spray1->child(1)));
    EXPECT_EQ(spray1->localScale(), glm::vec3(1.0f, 1.0f, 0.0f));
    h.frames(30);

    // Some spots are done, but spray 2 has not begun: picking it puts everything back.
    lvl->maskColor[0]->get<eng::MaskView>()->setEnabled(true);
    lvl->maskColor[0]->get<eng::ColliderCircle>()->setEnabled(false);
    // Together with the two lines above, this imitates one touched spot: mask on, collider off,
    // count at 1. isGliiterWorking2 is deliberately not set, so the press should discard it.
    lvl->MaskCounter = 1;
    test::pressOn(h, *spray2);
    EXPECT_EQ(doughSprite(2), "blue2");
    EXPECT_EQ(lvl->MaskCounter, 0);
    EXPECT_FALSE(lvl->maskColor[0]->get<eng::MaskView>()->enabled());
    EXPECT_TRUE(h.logContains("i= 3"));
    test::release(h);
    h.frames(30);

    // Once spray 2 has touched its first spot, picking a spray keeps the dough's work.
    lvl->isGliiterWorking2 = true;
    // Same count as before the previous press, which set it to 0; only the flag differs now, so
    // the flag is what preserves the count.
    lvl->MaskCounter = 1;
    test::pressOn(h, *spray2);
    EXPECT_EQ(doughSprite(2), "blue2");
    EXPECT_EQ(lvl->MaskCounter, 1);
    EXPECT_TRUE(lvl->isGliiterWorking2);
    test::release(h);
}

// The press behaves alike in both scenes; only the resting pose after the release depends on the
// scene's name.
TEST_F(DragTool, ASecondBowlSprayRestsTiltedOnlyInLevel5N) {
    for (const char* scene : {"Level5N", "Level6N"}) {
        SCOPED_TRACE(scene);
        SceneObject* spray = nullptr;
        build(scene, [&](eng::Engine& e, game::level1& l) {
            l.bowl2 = &target(e, "bowl2", {0.0f, 2.0f, 0.0f});
            SceneObject& holder = e.createObject("holder");
            spray = &tool(e, "glitter5", {0.0f, -3.0f, 0.0f}, &holder);
            e.createObject("glitterCollider5", spray).add<eng::ColliderBox>().setEnabled(false);
        });
        test::pressOn(h, *spray);
        EXPECT_TRUE(boxOn(*lvl->bowl2));
        // The hint is expected 0.8 above the bowl, which stands at y = 2, hence 2.8.
        EXPECT_TRUE(test::Near(lvl->handIndi->position(), {0.0f, 2.8f, 0.0f}));
        test::release(h);
        EXPECT_FALSE(boxOn(*lvl->bowl2));
        const bool tilted = std::string(scene) == "Level5N";
        EXPECT_NEAR(spray->eulerAngles().z, tilted ? 40.0f : 0.0f, 1e-3f);
        // The tilted rest uses one factor on the three axes, while the plain rest has z = 0, so
        // the two cases cannot share one expected vector.
        EXPECT_EQ(spray->localScale(), tilted ? glm::vec3(0.53631f) : glm::vec3(1.0f, 1.0f, 0.0f));
    }
}

// An object tagged "pot" uses its name as an index into itemP and itemsShadow. With two entries,
// "1" is valid, "lid" is no number and "2" is one past the end.
TEST_F(DragTool, APlaceableItemIsHeldByItsIndexAndABadNameSkipsItsRow) {
    SceneObject *good = nullptr, *word = nullptr, *past = nullptr;
    build("Level4N", [&](eng::Engine& e, game::level1& l) {
        for (int i = 0; i < 2; ++i) {
            // Kept at x = 5, clear of the three tools that the pointer presses near the bottom.
            l.itemP.push_back(&tool(e, "piece" + std::to_string(i), {5.0f, 0.0f, 0.0f}));
            SceneObject& shadow = target(e, "outline" + std::to_string(i));
            shadow.setActive(false);
            l.itemsShadow.push_back(&shadow);
        }
        good = &tool(e, "1", {-1.0f, -3.0f, 0.0f});
        word = &tool(e, "lid", {0.0f, -3.0f, 0.0f});
        past = &tool(e, "2", {1.0f, -3.0f, 0.0f});
        for (SceneObject* o : {good, word, past}) {
            o->tag = "pot";
            o->get<eng::SpriteView>()->drawOrder = 12;
        }
    });
    // Switched on so that the press can be seen to stop the pulse and the release to start it
    // again.
    lvl->itemP[1]->get<game::ScaleHelper2>()->setEnabled(true);
    test::pressOn(h, *good);
    EXPECT_EQ(lvl->itemCount, 1);
    EXPECT_TRUE(lvl->itemsShadow[1]->isActiveSelf());
    EXPECT_TRUE(boxOn(*lvl->itemsShadow[1]));
    EXPECT_FALSE(pulseOn(*lvl->itemP[1]));
    EXPECT_EQ(good->get<eng::SpriteView>()->drawOrder, 80);
    test::release(h);
    EXPECT_FALSE(lvl->itemsShadow[1]->isActiveSelf());
    EXPECT_TRUE(pulseOn(*lvl->itemP[1]));
    // The release restores the order the object had before the press, here the 12 set in the
    // build.
    EXPECT_EQ(good->get<eng::SpriteView>()->drawOrder, 12);

    for (SceneObject* bad : {word, past}) {
        SCOPED_TRACE(bad->name);
        // Emptied for each object, so the messages matched below must come from this press.
        h.clearLog();
        // The valid press left itemCount at 1; starting from 0 shows that a bad name does not
        // write it.
        lvl->itemCount = 0;
        test::pressOn(h, *bad);
        EXPECT_TRUE(h.logContains("pot"));
        EXPECT_TRUE(h.logContains("is not an index"));
        EXPECT_EQ(lvl->itemCount, 0);
        EXPECT_EQ(bad->get<eng::SpriteView>()->drawOrder, 12);
        test::dragTo(h, glm::vec3(0.0f, 0.0f, 0.0f));
        EXPECT_TRUE(test::Near(bad->position(), glm::vec3(0.0f))) << "it is still dragged";
        test::release(h);
        // Home is about 3 units away, at most 11 moves of 0.3, so the object is back before the
        // next one is pressed.
        h.frames(20);
    }
}

}  // namespace
