// The bakery level's oven hold button and oven routines, the pineapple cutting, the cone
// station and fridge, the cone masks and the topping pieces, on a small scene holding what
// those steps read.
#include "bakery_test.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core.hpp"
#include "core/motion.hpp"
#include "core/sound_manager23.hpp"
#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "engine/prefs.hpp"
#include "engine/scene_file.hpp"
#include "engine/ui.hpp"
#include "levels/bakery/bakery.hpp"
#include "levels/bakery/level_managerr.hpp"
#include "levels/cake_making/cake_making.hpp"
#include "levels/cake_making/making_drag.hpp"
#include "support/harness.hpp"
#include "support/pointer.hpp"

namespace {

using eng::SceneObject;
using game::LevelManagerr;

// Frames of 1/60 s that a wait of `s` scaled seconds takes at the level's time scale 1.3.
int framesFor(float s) {
    // Adds whole frames of 1.3 / 60 scaled seconds until the wait is covered, so the result is
    // rounded up: 1 s gives 47 frames, 2 s gives 93, 4 s gives 185 and 5 s gives 231.
    int n = 0;
    double t = 0.0;
    // The small margin keeps a wait that is an exact number of frames from costing one more
    // through rounding. 1.3 s is 60 frames, not 61.
    while (t + 1e-9 < s) {
        t += 1.3 / 60.0;
        ++n;
    }
    return n;
}

// Builds the scene in code and runs the level's steps on it, either through the pointer and the
// oven button or by direct calls. The same objects are built under each scene name, so differences
// between scenes come from the level's own choices by name and from stored flags. Sounds and
// effects are checked by counting play and stop entries under the name of their object.
class LaterSteps : public bakery_test::BakeryTest {
protected:

    // Children are named after the parent plus their index and created in that order, so child(i)
    // is the one whose name ends in i. The engine owns the objects; the pointer is for wiring
    // only.
    SceneObject* make(eng::Engine& e, const std::string& name, int children = 0, SceneObject* parent = nullptr) {
        SceneObject& s = e.createObject(name, parent);
        for (int i = 0; i < children; ++i) e.createObject(name + std::to_string(i), &s);
        return &s;
    }
    // A drag item as the level's steps find it: drag, pulse and box collider.
    SceneObject* item(eng::Engine& e, const std::string& name, int children = 0, SceneObject* parent = nullptr) {
        SceneObject* o = make(e, name, children, parent);
        o->add<game::MakingDrag>();
        // Pulse and collider start off, so a new item is not offered until a step, or the test
        // itself, switches them on.
        o->add<game::ScaleHelper>().setEnabled(false);
        o->add<eng::ColliderBox>().setEnabled(false);
        return o;
    }

    void load(const std::string& scene) {
        // "Level3A" and "Level4" are registered ahead because steps load them by themselves: the
        // cone mask of "Level3" goes on to "Level3A", and the last topping piece loads "Level4"
        // again.
        h.engine().registerScene("Level3A", [this](eng::Engine& e) { build(e); });
        h.engine().registerScene("Level4", [this](eng::Engine& e) { build(e); });
        h.loadScene(scene, [this](eng::Engine& e) { build(e); });
        // One frame lets the new components start before the test touches them.
        h.frames(1);
        // Cleared last, so that the play and stop counts cover the test's own actions and begin at
        // zero for each scene in a loop.
        h.engine().media().clear();
    }

    // Runs again on each scene load and points level and spots at the new objects. Pointers that a
    // test took before a load belong to the previous scene.
    void build(eng::Engine& e) {
        eng::SoundClip& loop = e.assets().audioClip("Loop");
        // The sources share this looping clip. A loop does not run out by itself, so a sound that
        // is found silent must have been stopped.
        loop.length = 1.0f;
        loop.loop = true;
        SceneObject& sounds = *make(e, "Sounds");
        auto& bank = sounds.add<game::SoundManager23>();
        // Each pair joins a field of the sound bank with the object name under which its plays are
        // counted.
        for (auto [field, name] : {std::pair{&game::SoundManager23::OvenSound, "OvenSound"},
                                   {&game::SoundManager23::CompletionSound, "CompletionSound"},
                                   {&game::SoundManager23::Rubsound, "Rubsound"},
                                   {&game::SoundManager23::PourSound, "PourSound"},
                                   {&game::SoundManager23::LiquadSound, "LiquadSound"}}) {
            auto& src = make(e, name, 0, &sounds)->add<eng::SoundSource>();
            src.clip = &loop;
            bank.*field = &src;
        }

        SceneObject& o = e.createObject("LevelManager");
        level = &o.add<LevelManagerr>();
        // The steps address tools by fixed index and show streams or emitters on their children,
        // so each tool gets four children with an emitter.
        for (int i = 0; i < 18; ++i) {
            SceneObject& t = *item(e, "tool" + std::to_string(i), 4);
            for (int c = 0; c < 4; ++c) t.child(c).add<eng::ParticleEmitter>();
            level->MixingTool.push_back(&t);
        }
        for (int i = 0; i < 14; ++i) {
            SceneObject& l = *make(e, "layer" + std::to_string(i));
            // The tint is neither white nor visible. That lets a test tell a step that changes
            // only alpha, leaving red at 0.2, from the end of a pour, which sets the colour to
            // opaque white.
            l.add<eng::SpriteView>().color = {0.2f, 0.4f, 0.6f, 0.0f};
            level->BowlLayers.push_back(&l);
        }
        level->statusSlider = &make(e, "statusSlider")->add<eng::Slider>();
        level->statusSlider->object().setActive(false);
        level->explosion = &make(e, "explosion")->add<eng::ParticleEmitter>();
        level->fullScreenEffect = &make(e, "fullScreenEffect")->add<eng::ParticleEmitter>();
        level->oven = make(e, "oven", 4);
        // Child 3 is off at first; whether the bake leaves it on depends on the scene.
        level->oven->child(3).setActive(false);
        // The hold button: a UI button whose press and release reach the level.
        SceneObject& button = *make(e, "ovenButton");
        // The frame gives the button an area that the test pointer can hit.
        button.add<eng::UiFrame>().size = {1.0f, 1.0f};
        button.add<eng::UiImage>();
        auto& b = button.add<eng::Button>();
        // The bindings name the level's methods, so a press travels the whole way from pointer to
        // button to level, and a button that hides under the finger can lose its release.
        b.onPress.addBinding(&o, "OvenOn");
        b.onRelease.addBinding(&o, "OvenOff");
        level->ovenButton = &button;
        level->OvenLight = make(e, "OvenLight");
        level->OvenLight->setActive(false);
        level->bg2 = make(e, "bg2");
        // Child 0 is the unbaked look and child 1 the baked one, hidden until the oven routine
        // swaps them.
        for (auto* mould : {&level->shapeBowl, &level->shapeBowl2, &level->shapeBowl3})
        {
            *mould = make(e, "mould" + std::to_string(mould - &level->shapeBowl), 2);
            (*mould)->child(1).setActive(false);
        }
        level->cone = item(e, "cone");
        level->cone->setActive(false);
        level->mainCake = item(e, "mainCake", 6);
        level->mainCake->setActive(false);
        SceneObject& layer = level->mainCake->child(5);  // the first cake layer of "Level5"
        // Locked from the start, so that finding it offered later proves the cone mask of "Level5"
        // released it.
        layer.add<game::MakingDrag>().isStop = true;
        layer.add<game::ScaleHelper>().setEnabled(false);
        layer.add<eng::ColliderBox>().setEnabled(false);
        // Seven hidden places, one per topping piece, which ApplyPine shows one after another.
        for (int i = 0; i < 7; ++i) make(e, "place" + std::to_string(i), 0, &level->mainCake->child(3))->setActive(false);
        // The second cake keeps its places under child 2 instead of child 3; the pieces go there
        // in "Level5".
        level->mainCake2 = make(e, "mainCake2", 3);
        for (int i = 0; i < 7; ++i)
            make(e, "place2_" + std::to_string(i), 0, &level->mainCake2->child(2))->setActive(false);
        level->CupCake = item(e, "CupCake");
        level->CupCake->setActive(false);
        level->pinPlate = make(e, "pinPlate");
        level->pinPlate->setActive(false);
        // The plate is hidden twice, as an object and through its sprite, and its start has to
        // undo both.
        level->pinPlate->add<eng::SpriteView>().setEnabled(false);
        for (int i = 0; i < 7; ++i) {
            SceneObject& piece = *item(e, "piece" + std::to_string(i), 0, level->pinPlate.get());
            SceneObject& look = *make(e, "look", 2, &piece);
            // The pieces begin inside a mask and with both children of the look shown, so the test
            // can see the start lift the mask and hide child 1.
            look.add<eng::SpriteView>().maskMode = eng::MaskMode::InsideMask;
        }
        level->PineAppleWorking = make(e, "PineAppleWorking", 2);
        level->PineAppleWorking->setActive(false);
        // Sixteen spots, the number of touches after which the knife may cut.
        for (int i = 0; i < 16; ++i) make(e, "spot" + std::to_string(i), 0, &level->PineAppleWorking->child(0));
        SceneObject& fruit = level->PineAppleWorking->child(1);
        fruit.add<eng::SpriteView>();
        // The fruit cannot be touched until the last spot is gone.
        fruit.add<eng::ColliderBox>().setEnabled(false);
        make(e, "cut", 0, &fruit)->setActive(false);
        level->Conework = make(e, "Conework", 7);
        level->Conework->setActive(false);
        level->fridge = make(e, "fridge", 2);
        level->fridge->setActive(false);
        level->stove = make(e, "stove");
        level->stoveButton = make(e, "stoveButton");
        level->stoveButton->setActive(false);
        // What the cupcake's and the decoration's starts move and switch.
        level->bowl = make(e, "bowl", 12);
        level->ToolParent1 = make(e, "ToolParent1");
        level->ToolParent2 = make(e, "ToolParent2");
        level->ToolParent3 = make(e, "ToolParent3", 1);
        level->gridPos = make(e, "gridPos");
        level->buttonGrid = make(e, "buttonGrid");
        level->buttonGrid->setActive(false);
        level->decGrids.push_back(make(e, "grid0"));
        // Without this a second load would append to pointers from the scene before it.
        spots.clear();
        // 105 spots serve the longest mask, that of "Level5"; the shorter ones use the first part
        // of the list.
        for (int i = 0; i < 105; ++i) spots.push_back(make(e, "maskSpot" + std::to_string(i)));
    }

    int played(const char* what) { return h.engine().media().count(what, "play"); }
    int stopped(const char* what) { return h.engine().media().count(what, "stop"); }
    bool on(const eng::Ref<SceneObject>& o) { return o->isActiveSelf(); }
    // The pulse, the collider and a drag that is not stopped must agree. An item in a mixed state
    // is neither offered nor locked, so a false result here does not mean locked. The item must
    // carry all three components.
    bool offered(SceneObject& o) {
        return o.get<game::ScaleHelper>()->enabled() && o.get<eng::ColliderBox>()->enabled() &&
               !o.get<game::MakingDrag>()->isStop;
    }
    bool locked(SceneObject& o) {
        return !o.get<game::ScaleHelper>()->enabled() && !o.get<eng::ColliderBox>()->enabled() &&
               o.get<game::MakingDrag>()->isStop;
    }
    float barValue() { return level->statusSlider->value(); }
    // Holds the oven button until the bar is full (the button then hides under the finger),
    // then lifts the finger.
    void bake() {
        test::pressOn(h, *level->ovenButton);
        // The press takes one frame itself, so 1 + 224 = 225 frames of holding fill the bar.
        test::hold(h, 224);
        test::release(h);
    }

    test::Harness h;
    // Both this and spots are plain pointers into the current scene, refreshed by build.
    LevelManagerr* level = nullptr;
    std::vector<SceneObject*> spots;
};

// Each held frame adds 0.004 to the bar, and 225 frames bring it to its end at 0.9. Progress
// survives a release, so two shorter holds count together.
TEST_F(LaterSteps, OvenBarKeepsItsValueAcrossReleasesAndStartsTheRoutineOnFrame225) {
    load("Level2");
    test::pressOn(h, *level->ovenButton);
    EXPECT_TRUE(level->isOven);
    EXPECT_TRUE(on(level->OvenLight));
    // The press frame plus 99 make 100 frames, or 0.4 on the bar.
    test::hold(h, 99);
    test::release(h);
    EXPECT_FALSE(level->isOven);
    EXPECT_FALSE(on(level->OvenLight));
    EXPECT_NEAR(barValue(), 0.4f, 1e-4f);
    h.frames(30);  // let go: the bar stands still
    EXPECT_NEAR(barValue(), 0.4f, 1e-4f);
    test::pressOn(h, *level->ovenButton);
    // The second hold is 1 + 123 = 124 frames. With the first 100 that makes 224, one short of the
    // end.
    test::hold(h, 123);  // 225 frames of holding in all
    EXPECT_TRUE(level->isOven);
    EXPECT_TRUE(on(level->ovenButton));
    test::hold(h, 1);
    EXPECT_FALSE(level->isOven);
    EXPECT_FALSE(on(level->ovenButton));
    EXPECT_FALSE(level->statusSlider->object().isActiveSelf());
    EXPECT_FLOAT_EQ(barValue(), 0.0f);
    // The button went under the finger: its release never comes, so the light stays on.
    test::release(h);
    EXPECT_TRUE(on(level->OvenLight));
}

// The light is optional: without one, pressing and releasing still switch the oven state and
// nothing is logged.
TEST_F(LaterSteps, OvenSwitchesWithoutALight) {
    load("Level2");
    level->OvenLight = nullptr;
    // Drops what the load may have logged, so the final check covers the press and release alone.
    h.clearLog();
    test::pressOn(h, *level->ovenButton);
    EXPECT_TRUE(level->isOven);
    test::release(h);
    EXPECT_FALSE(level->isOven);
    EXPECT_EQ(h.log().size(), 0u);
}

// Each scene opens the oven its own way; the moulds swap to baked 2 s after the bar is full.
TEST_F(LaterSteps, OvenOpensByScene) {
    // The flag is the state expected of the oven's child 3 once the oven has opened.
    struct Case {
        const char* scene;
        bool child3;
    };
    for (const Case& c : {Case{"Level2", true}, Case{"Level3", true}, Case{"Level5", false}}) {
        SCOPED_TRACE(c.scene);
        load(c.scene);
        level->oven->setActive(true);  // as the oven loading leaves it
        // Set to the opposite of what is expected, so the later check can pass only if the routine
        // changed it.
        level->oven->child(3).setActive(!c.child3);
        bake();
        // framesFor(2) is 93. The release frame and these 91 make 92, so the moulds must still be
        // unbaked; the next frame swaps them.
        h.frames(framesFor(2.0f) - 2);  // the release was the first frame of the wait
        EXPECT_TRUE(level->shapeBowl->child(0).isActiveSelf());
        h.frames(1);
        EXPECT_FALSE(level->shapeBowl->child(0).isActiveSelf());
        EXPECT_TRUE(level->shapeBowl->child(1).isActiveSelf());
        // The third mould takes part in "Level5" alone.
        EXPECT_EQ(level->shapeBowl3->child(1).isActiveSelf(), std::string(c.scene) == "Level5");
        // The swap comes in the middle of the bake: the oven sound goes on for a second wait of 2
        // s and stops when the oven opens.
        EXPECT_EQ(stopped("OvenSound"), 0);
        h.frames(framesFor(2.0f));
        EXPECT_EQ(level->oven->child(3).isActiveSelf(), c.child3);
        EXPECT_EQ(stopped("OvenSound"), 1);
        EXPECT_EQ(played("explosion"), 1);
        h.seconds(1.0f);
        // Child 0 shrinks away over some frames, hence the extra second before its scale is read.
        EXPECT_NEAR(level->oven->child(0).localScale().x, 0.0f, 1e-4f);
    }
}

TEST_F(LaterSteps, Level2HandsTheBakeBackToTheChocolateWork) {
    load("Level2");
    bake();
    // 185 + 47 + 1 = 233 frames cover the two waits of the bake and the further second before the
    // chocolate work takes over.
    h.frames(framesFor(4.0f) + framesFor(1.0f) + 1);
    EXPECT_NEAR(level->MixingTool[9]->localPosition().y, -20.0f, 1e-3f);
    EXPECT_FALSE(on(level->bg2));
}

TEST_F(LaterSteps, Level3BakeEndsInThePineappleCutting) {
    load("Level3");
    // A leftover count that the routine must clear, because the pineapple spots are counted from 0
    // with the same counter.
    level->counter = 5;
    bake();
    // 185 + 1 = 186 frames, as many as two waits of 2 s at 93 frames each.
    h.frames(framesFor(4.0f) + 1);
    h.seconds(1.0f);
    EXPECT_NEAR(level->shapeBowl->localPosition().x, 1.58f, 1e-3f);
    EXPECT_NEAR(level->shapeBowl2->localPosition().y, -2.37f, 1e-3f);
    // At this point the moulds have been laid out but the phase has not ended; the cutting appears
    // after the longer pause that follows.
    EXPECT_FALSE(on(level->PineAppleWorking));
    EXPECT_EQ(played("fullScreenEffect"), 0);
    h.seconds(2.5f);
    EXPECT_EQ(played("fullScreenEffect"), 1);
    EXPECT_FALSE(on(level->oven));
    EXPECT_FALSE(on(level->shapeBowl));
    EXPECT_FALSE(on(level->shapeBowl2));
    EXPECT_TRUE(on(level->PineAppleWorking));
    EXPECT_EQ(level->counter, 0);
}

// Here the end of the bar also switches the light off, so it does not depend on a release that the
// hidden button will not deliver. The scene has a single wait of 2 s and hides the oven as a
// whole.
TEST_F(LaterSteps, Level4HidesTheOvenAndSwitchesTheLightOffAtOnce) {
    load("Level4");
    test::pressOn(h, *level->ovenButton);
    // 1 + 223 = 224 frames, the last one on which the light is still on.
    test::hold(h, 223);
    EXPECT_TRUE(on(level->OvenLight));
    test::hold(h, 1);
    EXPECT_FALSE(on(level->OvenLight));
    EXPECT_FALSE(level->isOven);
    h.frames(framesFor(2.0f) + 1);
    h.seconds(1.0f);
    EXPECT_FALSE(on(level->oven));
    // Child 0 keeps its full scale, unlike in the scenes where the oven opens by shrinking it.
    EXPECT_NEAR(level->oven->child(0).localScale().x, 1.0f, 1e-6f);
    EXPECT_EQ(played("fullScreenEffect"), 1);
    EXPECT_TRUE(on(level->cone));
    EXPECT_TRUE(on(level->mainCake));
    EXPECT_NEAR(level->cone->localPosition().x, 4.32f, 1e-3f);
    EXPECT_NEAR(level->mainCake->localPosition().y, -1.54f, 1e-3f);
    EXPECT_NEAR(level->MixingTool[9]->localPosition().y, -20.0f, 1e-3f);
    EXPECT_FALSE(offered(*level->cone));  // shown and moved, not offered
}

TEST_F(LaterSteps, Level5LaysTheCakesOutThenShowsConeAndCake) {
    load("Level5");
    bake();
    h.frames(framesFor(4.0f) + 1);
    // Long enough for the moves and the growth of the moulds to end, but before the moulds are
    // hidden.
    h.seconds(1.2f);
    EXPECT_NEAR(level->shapeBowl->localScale().x, 1.46f, 1e-3f);
    EXPECT_NEAR(level->shapeBowl3->localPosition().x, -2.57f, 1e-3f);
    h.seconds(2.0f);
    // The phase end clears the oven, its button and the three moulds together before the cone and
    // the cake slide in.
    for (auto* o : {&level->oven, &level->ovenButton, &level->shapeBowl, &level->shapeBowl2, &level->shapeBowl3})
        EXPECT_FALSE(on(*o));
    h.seconds(1.0f);
    EXPECT_TRUE(on(level->mainCake));
    EXPECT_NEAR(level->mainCake->localPosition().x, 4.41f, 1e-3f);
    EXPECT_NEAR(level->cone->localPosition().x, -3.97f, 1e-3f);
}

// Filling the bar starts the routine in this scene too, but it has no branch for "Level3A" and
// leaves moulds, sound and effects alone.
TEST_F(LaterSteps, OvenRoutineDoesNothingInAnotherScene) {
    load("Level3A");
    bake();
    // Much longer than the waits of the other scenes, so a late effect would show.
    h.seconds(10.0f);
    EXPECT_TRUE(on(level->oven));
    EXPECT_TRUE(level->shapeBowl->child(0).isActiveSelf());
    EXPECT_EQ(stopped("OvenSound"), 0);
    EXPECT_EQ(played("explosion"), 0);
}

// The cupcake has its own routine, started here by name. It waits 4 s, stops the sound, and then
// brings the cupcake and the cake into place.
TEST_F(LaterSteps, CupcakeBakeEndsAndOffersTheCupcake) {
    load("Level3A");
    level->CupCake->setActive(true);  // in the oven
    level->StartRoutine("ovenWait2");
    level->StartRoutine("ovenWait2");  // each start is one more bake end
    // 184 of 185 frames: the sound must still be on, and the next frame ends both waits.
    h.frames(framesFor(4.0f) - 1);
    EXPECT_EQ(stopped("OvenSound"), 0);
    h.frames(1);
    EXPECT_EQ(stopped("OvenSound"), 2);
    h.frames(framesFor(1.0f));
    h.seconds(1.0f);
    EXPECT_NEAR(level->CupCake->localScale().x, 0.72f, 1e-3f);
    EXPECT_NEAR(level->CupCake->localPosition().x, 1.67f, 1e-3f);
    EXPECT_TRUE(on(level->mainCake));
    EXPECT_NEAR(level->mainCake->localPosition().x, -1.1f, 1e-3f);
    EXPECT_TRUE(offered(*level->CupCake));
}

// Two steps in a row on one fruit. The counter gates the first: the sixteenth touch resets it,
// removes the group of spots and enables the fruit's collider. The cut then fills a bar with
// repeated knifeCollider calls and leads to the cone station.
TEST_F(LaterSteps, SixteenthSpotLetsTheKnifeCutAndTheCutIsSilent) {
    load("Level3");
    level->PineAppleWorking->setActive(true);
    SceneObject& spotGroup = level->PineAppleWorking->child(0);
    SceneObject& fruit = level->PineAppleWorking->child(1);
    // Each touch hides its own spot and adds one to the counter; fifteen must not yet free the
    // fruit.
    for (int i = 0; i < 15; ++i) level->pineMasking(*level->cone, spotGroup.child(i));
    EXPECT_EQ(level->counter, 15);
    EXPECT_FALSE(spotGroup.child(14).isActiveSelf());
    EXPECT_TRUE(spotGroup.isActiveSelf());
    EXPECT_FALSE(fruit.get<eng::ColliderBox>()->enabled());
    EXPECT_EQ(played("fullScreenEffect"), 0);
    level->pineMasking(*level->cone, spotGroup.child(15));
    EXPECT_EQ(level->counter, 0);
    EXPECT_FALSE(spotGroup.isActiveSelf());
    EXPECT_TRUE(fruit.get<eng::ColliderBox>()->enabled());
    EXPECT_EQ(played("fullScreenEffect"), 1);

    SceneObject& knife = *level->MixingTool[15];
    // The spots have already played an effect, and the counts below are meant for the cut alone.
    h.engine().media().clear();
    for (int i = 0; i < 450; ++i) level->knifeCollider(knife, fruit);
    // 450 calls start the rubbing sound once, so a call does not restart a sound that is already
    // playing.
    EXPECT_EQ(played("Rubsound"), 1);
    EXPECT_TRUE(fruit.get<eng::SpriteView>()->enabled());
    level->knifeCollider(knife, fruit);
    EXPECT_TRUE(locked(knife));
    EXPECT_FALSE(fruit.get<eng::SpriteView>()->enabled());
    EXPECT_FALSE(fruit.get<eng::ColliderBox>()->enabled());
    EXPECT_TRUE(fruit.child(0).isActiveSelf());
    // The completion sound is started and stopped within the same call, so both counts rise and
    // nothing is left playing.
    EXPECT_EQ(played("CompletionSound"), 1);
    EXPECT_EQ(stopped("CompletionSound"), 1);
    EXPECT_FALSE(game::SoundManager23::Instance->CompletionSound->isPlaying());
    EXPECT_EQ(played("explosion"), 1);
    h.frames(framesFor(2.0f) + 1);
    EXPECT_TRUE(on(level->Conework));
    EXPECT_FALSE(on(level->PineAppleWorking));
}

// The three bars run in a fixed order: sugar offers the cream, cream shows the stove button, and
// the last bar swaps the stove for the fridge and offers the cone.
TEST_F(LaterSteps, ConeStationBarsEndOnTheirCall) {
    load("Level3");
    SceneObject& sugar = *level->MixingTool[12];
    SceneObject& cream = *level->MixingTool[13];
    SceneObject& batter = *level->MixingTool[14];
    for (int i = 0; i < 450; ++i) level->SugarPourFun2();
    EXPECT_TRUE(sugar.child(0).isActiveSelf());
    // 315 is the tilt of -45 degrees as the engine reports it.
    EXPECT_NEAR(sugar.localEulerAngles().z, 315.0f, 1e-3f);
    // While pouring, the layer's alpha follows the bar and its tint stays as built; the last call
    // then sets it to opaque white.
    EXPECT_NEAR(level->BowlLayers[11]->get<eng::SpriteView>()->color.a, barValue(), 1e-6f);
    EXPECT_FLOAT_EQ(level->BowlLayers[11]->get<eng::SpriteView>()->color.r, 0.2f);
    EXPECT_FALSE(offered(cream));
    level->SugarPourFun2();
    EXPECT_FALSE(sugar.child(0).isActiveSelf());
    EXPECT_TRUE(locked(sugar));
    EXPECT_NEAR(sugar.localEulerAngles().z, 0.0f, 1e-3f);
    EXPECT_EQ(level->BowlLayers[11]->get<eng::SpriteView>()->color, (eng::Color{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(cream.get<game::ScaleHelper>()->enabled());
    EXPECT_TRUE(cream.get<eng::ColliderBox>()->enabled());
    EXPECT_FALSE(level->statusSlider->object().isActiveSelf());
    // One play over 451 calls: the sound is started when the pour begins and not on each call.
    EXPECT_EQ(played("PourSound"), 1);
    EXPECT_EQ(stopped("PourSound"), 0);  // the pour sound is never stopped

    for (int i = 0; i < 451; ++i) level->CreamPourFun();
    EXPECT_TRUE(locked(cream));
    EXPECT_TRUE(on(level->stoveButton));
    EXPECT_EQ(played("LiquadSound"), 1);

    // Twice as fast, and no layer.
    level->BowlLayers[12]->get<eng::SpriteView>()->color.a = 0.5f;
    // At 0.004 a call the end comes on call 225, so 224 calls leave the emitter running and the
    // fridge hidden.
    for (int i = 0; i < 224; ++i) level->ConeCol();
    EXPECT_TRUE(batter.child(3).get<eng::ParticleEmitter>()->isPlaying());
    EXPECT_FALSE(on(level->fridge));
    level->ConeCol();
    EXPECT_TRUE(locked(batter));
    // The alpha of 0.5 set beforehand is unchanged, which shows that this bar leaves the layer
    // alone.
    EXPECT_FLOAT_EQ(level->BowlLayers[12]->get<eng::SpriteView>()->color.a, 0.5f);
    EXPECT_FALSE(on(level->stove));
    EXPECT_TRUE(on(level->fridge));
    EXPECT_TRUE(offered(*level->cone));
    h.seconds(1.0f);
    EXPECT_NEAR(sugar.localPosition().y, -15.0f, 1e-3f);
    EXPECT_NEAR(batter.localPosition().y, -25.0f, 1e-3f);
    EXPECT_EQ(stopped("LiquadSound"), 0);
}

// The drop locks the cone and moves it into the fridge. The sound stops after 5 s, and 2 s later
// the fridge goes and the cone is offered again.
TEST_F(LaterSteps, FridgeHoldsTheConeFiveSecondsThenTwoMore) {
    load("Level3");
    SceneObject& cone = *level->cone;
    cone.setActive(true);
    level->fridge->setActive(true);
    level->mainCake->setActive(true);
    // A set flag and a tilt of 30 degrees are given to the cone so that the checks can see the
    // drop clear both.
    cone.get<game::MakingDrag>()->isDone = true;
    cone.setLocalEulerAngles({0.0f, 0.0f, 30.0f});
    level->fridgerTouch(cone, *level->fridge);
    EXPECT_TRUE(locked(cone));
    EXPECT_FALSE(cone.get<game::MakingDrag>()->isDone);
    EXPECT_NEAR(cone.localEulerAngles().z, 0.0f, 1e-3f);
    EXPECT_EQ(played("OvenSound"), 1);
    EXPECT_EQ(played("CompletionSound"), 1);
    h.seconds(1.0f);
    EXPECT_NEAR(cone.localPosition().x, -2.985f, 1e-3f);
    EXPECT_NEAR(cone.localScale().z, 0.41f, 1e-3f);
    // The second just run was 60 frames, which is framesFor(1.3). 231 - 60 - 1 = 170 more bring
    // the wait to frame 230, one before its end.
    h.frames(framesFor(5.0f) - framesFor(1.3f) - 1);
    EXPECT_EQ(stopped("OvenSound"), 0);
    h.frames(2);
    EXPECT_EQ(stopped("OvenSound"), 1);
    // These 91 frames bring the total to 323. The second wait ends at 231 + 93 = 324, so the cone
    // is still locked here and offered two frames later.
    h.frames(framesFor(2.0f) - 2);
    EXPECT_TRUE(locked(cone));
    h.frames(2);
    EXPECT_TRUE(offered(cone));
    EXPECT_FALSE(on(level->fridge));
    EXPECT_EQ(played("fullScreenEffect"), 1);
    h.seconds(1.0f);
    EXPECT_NEAR(cone.localPosition().x, 3.26f, 1e-3f);
    EXPECT_NEAR(level->mainCake->localPosition().x, 0.5f, 1e-3f);
    EXPECT_NEAR(level->fridge->child(0).localScale().y, 0.0f, 1e-3f);
}

// The lock, the sound and the effect belong to each drop, while the move and the waits belong to
// particular scenes. In "Level4" the cone stays where it was and the oven sound is not stopped.
TEST_F(LaterSteps, FridgeDropElsewhereOnlyLocksTheCone) {
    load("Level4");
    SceneObject& cone = *level->cone;
    cone.setActive(true);
    cone.setLocalPosition({1.0f, 2.0f, 0.0f});
    level->fridgerTouch(cone, *level->fridge);
    // Longer than the 7 s that the fridge takes in "Level3".
    h.seconds(10.0f);
    EXPECT_TRUE(locked(cone));
    EXPECT_EQ(cone.localPosition(), glm::vec3(1.0f, 2.0f, 0.0f));
    EXPECT_EQ(played("OvenSound"), 1);
    EXPECT_EQ(played("explosion"), 1);
    EXPECT_EQ(stopped("OvenSound"), 0);
}

// Every cone mask ends on its own count with the cone parked; what follows is the scene's.
TEST_F(LaterSteps, ConeMasksEndOnTheirCount) {
    using Step = void (LevelManagerr::*)(SceneObject&, SceneObject&);
    // One row per scene: the mask step, the touches it takes, where the cone ends up and how many
    // phase-end effects are played.
    struct Case {
        const char* scene;
        Step step;
        int count;
        glm::vec2 park;
        int bursts;  // the phase's end, and the cupcake's start after "Level3A"'s
    };
    // "Level3A": the cupcake's start sends the parked cone on to (10, -20), replacing the park.
    const Case cases[] = {{"Level3", &LevelManagerr::pineMasking2, 17, {0.5f, -10.0f}, 1},
                          {"Level3A", &LevelManagerr::pineMasking3, 27, {10.0f, -20.0f}, 2},
                          {"Level4", &LevelManagerr::pineMasking4, 35, {10.0f, -10.0f}, 1},
                          {"Level5", &LevelManagerr::pineMasking5, 105, {10.0f, -10.0f}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        load(c.scene);
        SceneObject& cone = *level->cone;
        cone.setActive(true);
        // The cone is offered by hand, so that finding it still offered one touch before the end,
        // and locked after it, proves the last touch did it.
        cone.get<game::ScaleHelper>()->setEnabled(true);
        cone.get<eng::ColliderBox>()->setEnabled(true);
        for (int i = 0; i < c.count - 1; ++i) (level->*c.step)(cone, *spots[i]);
        // The counter holds the touches so far and falls back to 0 on the last one, ready for the
        // next step that counts with it.
        EXPECT_EQ(level->counter, c.count - 1);
        EXPECT_FALSE(spots[c.count - 2]->isActiveSelf());
        EXPECT_TRUE(offered(cone));
        (level->*c.step)(cone, *spots[c.count - 1]);
        EXPECT_EQ(level->counter, 0);
        EXPECT_TRUE(locked(cone));
        EXPECT_EQ(played("fullScreenEffect"), c.bursts);
        // The cupcake comes out in "Level3A" and must stay hidden in the other scenes.
        EXPECT_EQ(level->CupCake->isActiveSelf(), std::string(c.scene) == "Level3A");
        h.seconds(1.0f);
        EXPECT_NEAR(cone.localPosition().x, c.park.x, 1e-3f);
        EXPECT_NEAR(cone.localPosition().y, c.park.y, 1e-3f);
    }
    // "Level3A" showed the cupcake; "Level5": the first cake layer is offered.
    EXPECT_TRUE(offered(level->mainCake->child(5)));
}

// The last touch does not change the scene at once. It starts a wait of 93 frames, checked here
// one frame before and one frame after.
TEST_F(LaterSteps, ConeMaskOfLevel3LoadsLevel3ATwoSecondsLater) {
    load("Level3");
    for (int i = 0; i < 17; ++i) level->pineMasking2(*level->cone, *spots[i]);
    h.frames(framesFor(2.0f) - 1);
    EXPECT_EQ(eng::activeSceneName(), "Level3");
    h.frames(2);
    EXPECT_EQ(eng::activeSceneName(), "Level3A");
}

// The plate is brought in by the end of the cone mask, so the test plays that mask first. The
// counter, not the piece, picks the place to show, and the seventh piece stores the pass and loads
// the scene again.
TEST_F(LaterSteps, ToppingPlateComesInAndPiecesFillThePlacesInOrder) {
    load("Level4");
    for (int i = 0; i < 35; ++i) level->pineMasking4(*level->cone, *spots[i]);
    SceneObject& plate = *level->pinPlate;
    EXPECT_TRUE(plate.isActiveSelf());
    EXPECT_TRUE(plate.get<eng::SpriteView>()->enabled());
    for (SceneObject* piece : plate.children()) {
        EXPECT_TRUE(piece->get<eng::ColliderBox>()->enabled());
        EXPECT_TRUE(piece->get<game::ScaleHelper>()->enabled());
        // The start lifts the mask and hides the second child of each look, both of which were
        // built the other way round.
        EXPECT_EQ(piece->child(0).get<eng::SpriteView>()->maskMode, eng::MaskMode::None);
        EXPECT_FALSE(piece->child(0).child(1).isActiveSelf());
    }
    h.seconds(1.0f);
    EXPECT_NEAR(plate.localPosition().x, 3.39f, 1e-3f);

    // Pieces in any order: the n-th drop shows place n.
    SceneObject& places = level->mainCake->child(3);
    // Mixed on purpose: if the place followed the piece, the first drop would show place 6 instead
    // of place 0. Piece 3 is held back for the final drop.
    const int order[] = {6, 2, 0, 5, 1, 4};
    for (int n = 0; n < 6; ++n) {
        level->ApplyPine(plate.child(order[n]), *level->mainCake);
        EXPECT_FALSE(plate.child(order[n]).isActiveSelf());
        // After drop n the places 0 to n are shown and the rest stay hidden; with n = 2 that is
        // places 0, 1 and 2.
        for (int p = 0; p < 7; ++p) EXPECT_EQ(places.child(p).isActiveSelf(), p <= n) << n << " " << p;
    }
    EXPECT_EQ(eng::prefs().GetInt("isThird", 0), 0);
    // Drops the effect of the cone mask, so the count after the last piece is its own.
    h.engine().media().clear();
    level->ApplyPine(plate.child(3), *level->mainCake);
    EXPECT_EQ(eng::prefs().GetInt("isThird", 0), 1);
    EXPECT_EQ(level->counter, 0);
    EXPECT_EQ(played("fullScreenEffect"), 0);  // no phase end of its own
    // The load takes effect on the next frame. From then on plate and places belong to the scene
    // that was replaced, so the checks go through Instance().
    h.frames(1);
    EXPECT_EQ(eng::activeSceneName(), "Level4");
    EXPECT_TRUE(LevelManagerr::Instance() != nullptr);
    EXPECT_FALSE(LevelManagerr::Instance()->mainCake->child(3).child(0).isActiveSelf());  // a fresh pass
}

// In "Level5" the pieces fill the second cake and leave the first untouched. The seventh piece
// neither stores isThird nor reloads the scene; it resets the counter and sends the plate away.
TEST_F(LaterSteps, Level5PlacesItsPiecesOnTheStickCake) {
    load("Level5");
    level->pinPlate->setActive(true);
    for (int n = 0; n < 7; ++n) level->ApplyPine(level->pinPlate->child(n), *level->mainCake2);
    for (int p = 0; p < 7; ++p) EXPECT_TRUE(level->mainCake2->child(2).child(p).isActiveSelf());
    EXPECT_FALSE(level->mainCake->child(3).child(0).isActiveSelf());
    EXPECT_EQ(level->counter, 0);
    EXPECT_EQ(eng::prefs().GetInt("isThird", 0), 0);
    // Elsewhere than "Level4" the decoration starts, which ends the phase.
    EXPECT_TRUE(level->buttonGrid->isActiveSelf());
    EXPECT_EQ(played("fullScreenEffect"), 1);
    h.seconds(1.5f);
    EXPECT_NEAR(level->pinPlate->localPosition().y, -20.0f, 1e-3f);
    EXPECT_EQ(eng::activeSceneName(), "Level5");
}

}  // namespace
