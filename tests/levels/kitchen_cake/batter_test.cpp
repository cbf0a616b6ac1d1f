// The batter's scene rules on kitchens built in code: which oven each scene bakes in, the
// short roads of "Level4N", and pours and mixes that are interrupted.
#include <gtest/gtest.h>

#include "engine/prefs.hpp"
#include "kitchen_fixture.hpp"
#include "support/near.hpp"
#include "support/pointer.hpp"

namespace {

using eng::SceneObject;

// Builds a bare kitchen scene in code, starts single level routines by name and steps the clock,
// then checks where objects stand, which tools are offered and what is stored. kitchen() has to
// run first, because it fills the level's fields that the routines and the checks go through; the
// missing-oven test alone calls build() directly. Tools start off-screen with their boxes off, so
// what a check finds on stage was brought there by a routine. Where a finger is needed, it is
// pressed, dragged, held and released in that order, and progress is read from the level's
// fillValue.
class Batter : public kt::Kitchen {
protected:
    // The first bowl with its eight layers and target, every batter tool off-screen, and the
    // sounds and clips the batter plays.
    void kitchen(const std::string& scene) {
        build(scene, [](eng::Engine& e, game::level1& l) {
            SceneObject& bowl = *l.bowl;
            bowl.setPosition({-0.98f, -13.6f, 0.0f});
            bowl.get<eng::ColliderBox>()->size = {2.6f, 1.6f};
            for (int i = 0; i < 8; ++i) {
                // Layers are appended in number order, so bowlItems[i] is the layer named "batter"
                // plus i; the tests pick layers 0 and 5 by index.
                SceneObject& layer = e.createObject("batter" + std::to_string(i), &bowl);
                layer.add<eng::SpriteView>().color.a = 0.0f;
                l.bowlItems.push_back(&layer);
            }
            SceneObject& mixTarget = e.createObject("bowlCollider", &bowl);
            mixTarget.add<eng::ColliderBox>().setEnabled(false);
            l.bowlCollider = &mixTarget;
            // Each pair ties a level field's address to a tool name, so one loop can both create
            // the tool and store its pointer. The first element spells out std::pair because the
            // bare braces after it give the compiler no type to deduce.
            for (auto [field, name] : {std::pair{&l.powder, "powder"}, {&l.jug, "jug"}, {&l.powder2, "powder2"},
                                       {&l.milk, "milk"}, {&l.egg, "egg"}, {&l.sugar, "sugar"}, {&l.spoon, "spoon"},
                                       {&l.grander, "grander"}}) {
                SceneObject& t = tool(e, name, {2.0f, -13.6f, 0.0f});
                // A box that starts off makes offered() meaningful: it can become true only after
                // something has switched the box on.
                t.get<eng::ColliderBox>()->setEnabled(false);
                *field = &t;
            }
            // This must follow the loop, which is what sets l.grander.
            l.grander->child(0).add<eng::SpriteView>();
            l.bowl2 = &target(e, "bowl2", {0.0f, 13.0f, 0.0f});
            l.bowlCollider2 = &target(e, "bowlCollider2", {0.0f, 13.0f, 0.0f});
            l.powderound = &kt::sound(e, "powderound", &l.object(), true);
            l.waterSound = &kt::sound(e, "waterSound", &l.object(), true);
            l.eggCrackSound = &kt::sound(e, "eggCrackSound", &l.object());
            l.mixSound = &kt::sound(e, "mixSound", &l.object(), true);
            l.granderSOund = &kt::sound(e, "granderSOund", &l.object(), true);
            l.mixParticle = &kt::particles(e, "mixParticle", &l.object());
            l.mixParticle2 = &kt::particles(e, "mixParticle2", &l.object());
            l.GranderButton = &e.createObject("GranderButton");
            l.GranderButton->setActive(false);
            SceneObject& table = e.createObject("tableItems");
            auto& clips = table.add<eng::ClipPlayer>();
            for (const char* c : {"eggMove", "granderAni"}) clips.clips.push_back(&e.assets().animationClip(c));
            // Looping keeps the clip running for as long as the tool works, so its end can be put
            // down to the release and not to the clip running out.
            e.assets().animationClip("granderAni").loop = true;
            l.tableItems = &table;
        });
        // Empty scenes are enough here, since the tests look only at the active scene's name after
        // the load.
        for (const char* oven : {"CakeMakingL2", "CakeMakingL3", "CakeMaking4", "Level6Oven"})
            h.engine().registerScene(oven, [](eng::Engine&) {});
    }
    SceneObject& obj(const char* name) { return *h.engine().find(name); }
    bool offered(const char* name) { return boxOn(obj(name)) && pulseOn(obj(name)); }
};

TEST_F(Batter, EachSceneBakesInItsOwnOvenAndOnlyLevel5NStoresIt) {
    struct Case {
        const char* scene;
        const char* oven;
    };
    for (const Case c : {Case{"Level2N", "CakeMakingL2"}, Case{"Level3N", "CakeMakingL3"}, Case{"Level6N", "Level6Oven"},
                         Case{"Level5N", "CakeMaking4"}, Case{"level1", "CakeMaking4"}, Case{"Level4N", "CakeMaking4"}}) {
        SCOPED_TRACE(c.scene);
        // Stored values must not leak between rounds: "Level5N" stores "Level5", and the "level1"
        // round after it expects the key to be absent.
        h.engine().prefs().DeleteAll();
        h.engine().prefs().SetInt("Level2", 1);    // "Level2N" waits
        h.engine().prefs().SetInt("cakeBaked", 6);  // and the others show their pop-up
        kitchen(c.scene);
        lvl->bowl->setLocalPosition({-0.98f, -3.25f, 0.0f});
        h.seconds(1.0f);
        // Clearing the log after the setup leaves only the routine's own writes for the "set"
        // count below.
        h.clearLog();
        lvl->StartRoutine("ovenSceneCome");
        // The two waits bracket the load at 0.4 s: at 0.38 s the old scene must still be active,
        // at 0.43 s the oven.
        h.seconds(0.38f);
        EXPECT_LT(lvl->bowl->localPosition().x, -1.4f) << "the bowl slides aside";
        EXPECT_EQ(h.engine().activeSceneName(), c.scene) << "not before the burst";
        h.seconds(0.05f);
        EXPECT_EQ(h.engine().activeSceneName(), c.oven);
        const bool five = std::string(c.scene) == "Level5N";
        // The default of -1 tells a key that was never written from one stored as 0.
        EXPECT_EQ(h.engine().prefs().GetInt("Level5", -1), five ? 1 : -1);
        EXPECT_EQ(h.logCount("set"), five ? 1 : 0);
    }
}

TEST_F(Batter, AMissingOvenSceneLeavesTheKitchenStanding) {
    h.engine().prefs().SetInt("Level2", 1);
    build("Level2N", [](eng::Engine&, game::level1&) {});
    // No oven is registered in this test and the source denies every name, so the load has nowhere
    // to find one.
    h.engine().setSceneSource({.exists = [](const std::string&) { return false; }, .prepare = {}});
    lvl->StartRoutine("ovenSceneCome");
    h.seconds(1.0f);
    EXPECT_EQ(h.engine().activeSceneName(), "Level2N");
}

TEST_F(Batter, Level4NBringsTheSugarRightAfterTheWater) {
    kitchen("Level4N");
    lvl->StartRoutine("bowlCome");
    h.seconds(2.1f);
    ASSERT_TRUE(offered("powder"));
    // The water's end hands over to powderCome2, which in "Level4N" goes on to the sugar.
    lvl->StartRoutine("powderCome2");
    // The waits add up: 1.4 s covers the step where powder2 would otherwise be offered, and 2.3 s
    // more lets the sugar rise from y -13.6 to -3.6.
    h.seconds(1.4f);
    EXPECT_TRUE(test::Near(obj("jug").localPosition(), {2.0f, -13.6f, 0.0f}));
    EXPECT_FALSE(offered("powder2"));
    h.seconds(2.3f);
    EXPECT_TRUE(offered("sugar"));
    EXPECT_TRUE(test::Near(obj("sugar").localPosition(), {2.0f, -3.6f, 0.0f}));
    EXPECT_TRUE(test::Near(obj("egg").localPosition(), {2.0f, -13.6f, 0.0f})) << "the egg is sent away though it never came";
    EXPECT_FALSE(offered("milk"));
}

TEST_F(Batter, APourLetGoHalfwayGoesOnFromThereNextTime) {
    kitchen("Level4N");
    lvl->StartRoutine("bowlCome");
    h.seconds(2.1f);
    SceneObject& powder = obj("powder");
    SceneObject& layer = *lvl->bowlItems[0];
    test::pressOn(h, powder);
    test::dragTo(h, *lvl->bowl, 2);
    while (lvl->fillValue < 0.5f) test::hold(h);
    // This point lies well to the right of the bowl, whose 2.6 wide box is set at x -0.98, so the
    // pour loses contact before the finger lifts.
    test::dragTo(h, glm::vec3(2.0f, -1.0f, 0.0f), 2);
    test::release(h);
    // Read after the release, because the drag away may still add a little; hence at least 0.5 and
    // not exactly 0.5.
    const float kept = lvl->fillValue;
    EXPECT_GE(kept, 0.5f);
    h.seconds(1.0f);
    EXPECT_EQ(lvl->fillValue, kept);
    EXPECT_FLOAT_EQ(alpha(layer), kept);
    EXPECT_TRUE(sliderShown());
    EXPECT_FALSE(lvl->powderound->isPlaying());

    int frames = 0;
    test::pressOn(h, powder);
    test::dragTo(h, *lvl->bowl, 2);
    // The cap of 400 frames ends the loop even if the pour never finishes, and the check on frames
    // then fails.
    while (!powder.get<game::level1DragTool>()->isStop && frames < 400) {
        test::hold(h);
        ++frames;
    }
    test::release(h);
    EXPECT_LT(frames, 200) << "the rest of the pour (160 steps), not a whole one (230)";
    // While pouring, the layer's alpha equals the fill, a little over 0.5 at the break; 255
    // appears only once the pour is complete.
    EXPECT_EQ(alpha(layer), 255.0f);
    // The interrupted pour pays one coin in total, not one for each press.
    EXPECT_EQ(coins(), 1);
}

TEST_F(Batter, TheGranderRestartsItsClipAndSoundAfterARelease) {
    h.engine().prefs().SetInt("cakeBaked", 6);
    kitchen("level1");
    // granderCome is started without bowlCome, so the bowl has to be put in its place by hand.
    lvl->bowl->setLocalPosition({-0.98f, -3.25f, 0.0f});
    lvl->StartRoutine("granderCome");
    h.seconds(2.3f);
    SceneObject& grander = obj("grander");
    ASSERT_TRUE(offered("grander"));
    auto& clip = *lvl->tableItems->get<eng::ClipPlayer>();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        test::pressOn(h, grander);
        EXPECT_EQ(lvl->handIndi->get<eng::ClipPlayer>()->clip->name, "handIndiBowl22");
        test::dragTo(h, *lvl->bowlCollider, 2);
        // Twenty frames start the work but are far too few to finish a mix, so the second round
        // still finds the tool usable.
        test::hold(h, 20);
        EXPECT_TRUE(clip.isPlaying("granderAni"));
        EXPECT_TRUE(lvl->granderSOund->isPlaying());
        EXPECT_EQ(grander.get<eng::SpriteView>()->drawOrder, 47);
        test::dragTo(h, glm::vec3(2.0f, -1.0f, 0.0f), 2);
        test::release(h);
        // Without a name this asks about any clip, so it is stricter than the check for
        // "granderAni" above.
        EXPECT_FALSE(clip.isPlaying());
        EXPECT_FALSE(lvl->granderSOund->isPlaying());
        EXPECT_EQ(grander.get<eng::SpriteView>()->drawOrder, 51);
        EXPECT_EQ(h.engine().tweener().count(*lvl->bowlItems[5]), 0) << "the shakes stop with the release";
        h.seconds(1.0f);
    }
    EXPECT_GT(lvl->fillValue, 0.0f);
    // One start per round: the sound is started again after a release, but not on every frame of
    // contact.
    EXPECT_EQ(h.engine().media().count("granderSOund", "play"), 2);
}

}  // namespace
