// The bakery's dough work, colouring, stick, face, wrappers, customer and "Level5" cake layers,
// each step called as the scene's relay calls it, on a small scene holding what they touch.
#include "bakery_test.hpp"

#include <gtest/gtest.h>

#include <string>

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

namespace {

using eng::SceneObject;
using game::LevelManagerr;
using game::MakingDrag;
using game::ScaleHelper;

// Loads a scene with one LevelManagerr and the objects its steps touch, then lets a test call
// those steps directly and read positions, flags, colours and the recorder's play and stop counts.
// load must come before the other helpers, since they follow level and component pointers without
// a check. A step's immediate effects can be read right after the call, while slides and delayed
// effects need h.seconds to run the scene first.
class BakeryDough : public bakery_test::BakeryTest {
protected:

    // A draggable item: sprite, idle pulse and box collider (both off), drag flags.
    static SceneObject& item(eng::Engine& e, const std::string& name, int children = 0, SceneObject* parent = nullptr) {
        // Children are made by the same function with a count of zero, so the tree is one level
        // deep and every child has the full set of item parts. item(e, "dough", 3) gives dough.0,
        // dough.1 and dough.2.
        SceneObject& o = e.createObject(name, parent);
        // The tint is neither white nor transparent, so a test can tell a step that changes just
        // the alpha from one that resets the whole colour to white.
        o.add<eng::SpriteView>().color = {0.5f, 0.6f, 0.7f, 1.0f};
        o.add<ScaleHelper>().setEnabled(false);
        o.add<eng::ColliderBox>().setEnabled(false);
        o.add<MakingDrag>();
        for (int i = 0; i < children; ++i) item(e, name + "." + std::to_string(i), 0, &o);
        return o;
    }

    void load(const std::string& scene) {
        h.loadScene(scene, [&](eng::Engine& e) {
            auto& clip = e.assets().animationClip("Knead");
            clip.length = 1.0f;
            SceneObject& bankObject = e.createObject("Sounds");
            auto& bank = bankObject.add<game::SoundManager23>();
            // The four sources share one audio clip but sit on objects with different names, and
            // it is by those names that plays and stops tell them apart.
            auto source = [&](const char* name) {
                auto& s = e.createObject(name, &bankObject).add<eng::SoundSource>();
                s.clip = &e.assets().audioClip("Loop");
                s.loop = true;
                return &s;
            };
            bank.CrusherSound = source("CrusherSound");
            bank.Rubsound = source("Rubsound");
            bank.CompletionSound = source("CompletionSound");
            bank.LiquadSound = source("LiquadSound");

            level = &e.createObject("LevelManager").add<LevelManagerr>();
            // Seventeen tools cover indexes 0 to 16, and 16 is the highest that the tests ask for.
            for (int i = 0; i < 17; ++i) level->MixingTool.push_back(&item(e, "tool" + std::to_string(i), 12));
            for (int i = 0; i < 14; ++i) {
                SceneObject& l = e.createObject("layer" + std::to_string(i));
                l.add<eng::SpriteView>().color = {0.2f, 0.4f, 0.6f, 0.0f};
                level->BowlLayers.push_back(&l);
            }
            level->statusSlider = &e.createObject("statusSlider").add<eng::Slider>();
            level->statusSlider->object().setActive(false);
            level->fullScreenEffect = &e.createObject("fullScreenEffect").add<eng::ParticleEmitter>();
            // Here the bowl is an object of its own and not an entry of MixingTool, so tool(8),
            // which the coating pour uses, is a different object.
            level->bowl = &item(e, "bowl", 12);
            level->bowl->child(11).add<eng::ParticleEmitter>();
            level->bowl->add<eng::ClipPlayer>().clip = &clip;
            level->Tray = &item(e, "Tray", 2);
            // A body that is not simulated is not moved by physics, so the tray's position comes
            // from the steps alone. ApplyStick is expected to remove this body.
            level->Tray->add<eng::Body>().simulated = false;
            level->Tray->setActive(false);
            level->KneadHand = &item(e, "KneadHand");
            level->KneadHand->setActive(false);
            level->dough = &item(e, "dough", 3);
            level->dough->child(0).add<eng::ParticleEmitter>();
            level->dough->child(2).setActive(false);
            level->dough->add<eng::ClipPlayer>().clip = &clip;
            level->flatDough = &item(e, "flatDough", 3);
            for (int i = 0; i < 3; ++i) level->flatDough->child(i).setActive(false);
            level->pinPlate = &item(e, "pinPlate");
            // The seven pieces pair up by index with the seven wrappers below: piece w is hidden
            // until wrapper w has been dealt with, so the two counts must stay equal.
            for (int i = 0; i < 7; ++i) item(e, "piece" + std::to_string(i), 0, level->pinPlate).setActive(false);
            level->pinPlate->setActive(false);
            level->mainCake = &item(e, "mainCake", 10);
            level->mainCake2 = &item(e, "mainCake2", 6);
            level->mainCake2->child(5).setActive(false);
            level->mainCake2->setActive(false);
            for (int i = 0; i < 7; ++i) {
                SceneObject& w = item(e, "wraper" + std::to_string(i));
                w.add<eng::ClipPlayer>().clip = &clip;
                w.setActive(false);
                level->Wrapers.push_back(&w);
            }
            level->RubTool = &item(e, "RubTool");
            level->RubTool->setActive(false);
            level->ToolParent1 = &e.createObject("ToolParent1");
            // What the decoration that follows the face moves in.
            level->ToolParent2 = &e.createObject("ToolParent2");
            level->oven = &e.createObject("oven");
            level->gridPos = &e.createObject("gridPos");
            level->buttonGrid = &e.createObject("buttonGrid");
            level->decGrids.push_back(&e.createObject("grid0"));
            level->ribbonGrid = &e.createObject("ribbonGrid");
            level->LevelUp = &e.createObject("LevelUp");
            level->LevelUp->setActive(false);
            level->bg3 = &e.createObject("bg3");
            level->bg3->setActive(false);
            // The manager has no field set for the chef or the box here, so the fixture keeps both
            // pointers for the test that passes them to CustomerTouch.
            chef = &item(e, "chef", 2);
            chef->child(1).setActive(false);
            box = &item(e, "box");
        });
        h.frames(1);
        // Clearing comes after the first frame, so sounds and clips started while loading are not
        // counted. It also resets the counts on each load, which lets a test that loops over two
        // scenes expect the same numbers in both.
        h.engine().media().recorder().clear();
    }

    SceneObject& tool(int i) { return *level->MixingTool[i]; }
    static bool pulsing(SceneObject& o) { return o.get<ScaleHelper>()->enabled(); }
    static bool collides(SceneObject& o) { return o.get<eng::ColliderBox>()->enabled(); }
    static bool stopped(SceneObject& o) { return o.get<MakingDrag>()->isStop; }
    static float alpha(SceneObject& o) { return o.get<eng::SpriteView>()->color.a; }
    static glm::vec3 at(SceneObject& o) { return o.localPosition(); }
    // Counts by object name, which covers clip players such as "dough" or a wrapper as well as the
    // sound sources.
    int plays(const char* what) { return h.engine().media().recorder().count(what, "play"); }
    int stops(const char* what) { return h.engine().media().recorder().count(what, "stop"); }
    bool barShown() { return level->statusSlider->object().isActiveSelf(); }
    // Calls a bar step `n` times, one physics step each; the call on which it ended (0: none).
    template <class F>
    int callsToEnd(F step, int n, bool (*ended)(LevelManagerr&)) {
        // The end is checked after each call, so the result counts from 1 and no further call is
        // made once it is reached. A condition that already held before the loop would also give
        // 1. The loop does not run the scene itself, so slides and waits begun by the last call
        // still lie ahead when it returns.
        for (int i = 1; i <= n; ++i) {
            step();
            if (ended(*level)) return i;
        }
        return 0;
    }

    test::Harness h;
    LevelManagerr* level = nullptr;
    SceneObject* chef = nullptr;
    SceneObject* box = nullptr;
};

// Compares x and y in the parent's space, leaves z out, and adds the object's name to a failure
// because one test checks several objects.
void expectAt(SceneObject& o, float x, float y) {
    EXPECT_NEAR(o.localPosition().x, x, 1e-3f) << o.name;
    EXPECT_NEAR(o.localPosition().y, y, 1e-3f) << o.name;
}

TEST_F(BakeryDough, BowlOnTheTrayBringsTheDoughAndHandInThreeSecondsLater) {
    load("Level4");
    level->Tray->setActive(true);
    // The locks on the bowl and tray and the start of the bowl's clip are checked before any time
    // passes, so they must happen within this call.
    level->TrayTouch(level->bowl, level->Tray);
    EXPECT_FALSE(collides(*level->bowl));
    EXPECT_FALSE(collides(*level->Tray));
    EXPECT_TRUE(stopped(*level->bowl));
    EXPECT_EQ(plays("bowl"), 1);
    // This is about 2.15 harness seconds, at which the hand must still be hidden and the first
    // tool still shown. With the 1.5 that follow, about 3.65 in all, the change must have
    // happened.
    h.seconds(2.8f / 1.3f);
    EXPECT_FALSE(level->KneadHand->isActiveSelf());
    EXPECT_TRUE(tool(0).isActiveSelf());
    h.seconds(1.5f);
    EXPECT_TRUE(level->KneadHand->isActiveSelf());
    EXPECT_TRUE(pulsing(*level->KneadHand));
    EXPECT_FALSE(level->Tray->child(0).isActiveSelf());
    EXPECT_TRUE(level->Tray->child(1).isActiveSelf());
    EXPECT_FALSE(tool(0).isActiveSelf());
    EXPECT_FALSE(tool(1).isActiveSelf());
    EXPECT_EQ(plays("CompletionSound"), 1);
    // The hand's arrival also starts slides, so the resting places are read only after a further
    // second.
    h.seconds(1.0f);
    expectAt(*level->Tray, 0.0f, -1.76f);
    expectAt(*level->KneadHand, 4.75f, -2.31f);
    expectAt(*level->bowl, 0.31f, -20.0f);
}

TEST_F(BakeryDough, StartDoughMovesTheCakeAndShowsTheDoughOnlyInLevel5) {
    for (const char* scene : {"Level4", "Level5"}) {
        load(scene);
        const bool level5 = std::string(scene) == "Level5";
        // Hidden beforehand so that the dough's appearance in "Level5" can come only from
        // StartDough. In "Level4" it must stay hidden, and the main cake must not move beyond x
        // 12.
        level->dough->setActive(false);
        tool(3).setActive(true);
        level->StartDough();
        h.seconds(1.0f);
        EXPECT_TRUE(level->Tray->isActiveSelf()) << scene;
        EXPECT_TRUE(level->Tray->child(1).isActiveSelf()) << scene;
        EXPECT_TRUE(level->KneadHand->isActiveSelf()) << scene;
        expectAt(*level->Tray, 0.0f, -1.76f);
        EXPECT_TRUE(tool(0).isActiveSelf()) << scene;  // the tools are left alone
        EXPECT_EQ(level->dough->isActiveSelf(), level5) << scene;
        EXPECT_EQ(at(*level->mainCake).x > 12.0f, level5) << scene;
    }
}

// A hidden bar counts as the end. load leaves the bar hidden, so this works only for steps that
// show it on their first call; otherwise callsToEnd would return 1.
bool barEmpty(LevelManagerr& l) { return !l.statusSlider->object().isActiveSelf(); }

TEST_F(BakeryDough, KneadingEndsOnCall451AndHandsOverTheRollingPin) {
    for (const char* scene : {"Level4", "Level5"}) {
        load(scene);
        const bool level5 = std::string(scene) == "Level5";
        // load leaves every tool active, so the rolling pin is hidden here to prove that kneading
        // itself brings it into view in "Level5".
        if (level5) tool(12).setActive(false);
        level->KneadHand->setActive(true);
        // A half-transparent red shows that the last call resets the whole colour to white, alpha
        // included.
        level->KneadHand->get<eng::SpriteView>()->color = {1.0f, 0.0f, 0.0f, 0.5f};
        // The limit of 460 leaves room above the expected 451, so an end a few calls late is
        // reported with its number, while 0 means that the bar was still shown after all of them.
        EXPECT_EQ(callsToEnd([&] { level->kneading(); }, 460, barEmpty), 451) << scene;
        // The pose runs on: one start of the clip, not one per call.
        EXPECT_EQ(plays("dough"), 1) << scene;
        EXPECT_EQ(plays("CrusherSound"), 1);
        EXPECT_EQ(stops("CrusherSound"), 1);  // at once
        EXPECT_NEAR(level->dough->localScale().x, 0.51f, 1e-6f);
        EXPECT_FALSE(collides(*level->KneadHand));
        EXPECT_TRUE(stopped(*level->KneadHand));
        EXPECT_EQ(level->KneadHand->get<eng::SpriteView>()->color, (eng::Color{1, 1, 1, 1}));
        EXPECT_FLOAT_EQ(level->statusSlider->value(), 0.0f);
        EXPECT_TRUE(tool(12).isActiveSelf()) << scene;
        EXPECT_TRUE(pulsing(tool(12)));
        EXPECT_TRUE(collides(tool(12)));
        h.seconds(1.0f);
        expectAt(tool(12), 3.77f, -1.9f);
        expectAt(*level->KneadHand, -4.51f, -15.0f);
    }
}

TEST_F(BakeryDough, RollingReadsTheThirdPassAtItsEndAndSilencesTheSoundASecondLater) {
    // Each row gives the scene, the pass value and the tool that rolling must offer: 13 in
    // "Level4" without the third pass, 15 in "Level4" with it, and 15 in "Level5" even though the
    // value is 0.
    struct Case {
        const char* scene;
        int third;  // written while rolling
        int next;   // the tool offered
    };
    for (Case c : {Case{"Level4", 0, 13}, Case{"Level4", 1, 15}, Case{"Level5", 0, 15}}) {
        load(c.scene);
        SCOPED_TRACE(std::string(c.scene) + " isThird " + std::to_string(c.third));
        // "Level5" shows its brush; "Level4" has it in view already.
        if (std::string(c.scene) == "Level5") tool(15).setActive(false);
        // Stopping partway shows the cross-fade: the dough's alpha is one minus the bar's value
        // and its second child's alpha is the bar's value. The bar is read and not assumed, so the
        // check holds whatever its rate.
        for (int i = 0; i < 300; ++i) level->roller();
        const float bar = level->statusSlider->value();
        EXPECT_FLOAT_EQ(alpha(*level->dough), 1.0f - bar);
        EXPECT_FLOAT_EQ(alpha(level->dough->child(1)), bar);
        EXPECT_FLOAT_EQ(level->dough->child(1).get<eng::SpriteView>()->color.r, 0.5f);
        // The key is written after 300 calls have already run, so the right tool is offered only
        // if the step reads the key at its end and not when rolling starts.
        eng::prefs().SetInt("isThird", c.third);
        // With the 300 calls made above, the end falls on call 451, the same count as for
        // kneading.
        EXPECT_EQ(callsToEnd([&] { level->roller(); }, 160, barEmpty), 151);
        EXPECT_EQ(stops("CrusherSound"), 0);
        // The loop sound must still be running half a second after the end and have stopped by one
        // second, unlike kneading, where it stops within the last call.
        h.seconds(0.5f);
        EXPECT_EQ(stops("CrusherSound"), 0);
        h.seconds(0.5f);
        EXPECT_EQ(stops("CrusherSound"), 1);
        EXPECT_TRUE(stopped(tool(12)));
        EXPECT_EQ(level->dough->child(1).get<eng::SpriteView>()->color, (eng::Color{1, 1, 1, 1}));
        expectAt(tool(12), 3.77f, -19.0f);
        SceneObject& next = tool(c.next);
        EXPECT_TRUE(next.isActiveSelf());
        EXPECT_TRUE(pulsing(next));
        EXPECT_TRUE(collides(next));
        expectAt(next, 3.83f, -1.83f);
        // Tool 15 goes with the flat dough: two of its children appear, its sprite is drawn inside
        // the mask and the dough's own sprite is off. Tool 13 keeps the dough's sprite on and
        // leaves the flat dough unmasked. The tool not offered must not pulse.
        const bool flat = c.next == 15;
        EXPECT_FALSE(pulsing(tool(flat ? 13 : 15)));
        EXPECT_EQ(level->flatDough->child(0).isActiveSelf(), flat);
        EXPECT_EQ(level->flatDough->child(2).isActiveSelf(), flat);
        EXPECT_EQ(level->dough->get<eng::SpriteView>()->enabled(), !flat);
        EXPECT_EQ(level->flatDough->get<eng::SpriteView>()->maskMode,
                  flat ? eng::MaskMode::InsideMask : eng::MaskMode::None);
    }
}

TEST_F(BakeryDough, TheCutEndsWithTheBurstAndCutsTheCompletionSoundOff) {
    load("Level4");
    SceneObject& cutter = tool(13);
    SceneObject& target = tool(11);
    // The effect is stopped first so that finding it playing afterwards can be put down to the
    // cut.
    level->fullScreenEffect->stop();
    EXPECT_EQ(callsToEnd([&] { level->knifeCollider2(&cutter, &target); }, 460, barEmpty), 451);
    // The completion sound gets a stop but no play, so the two counts differ on purpose.
    EXPECT_EQ(plays("CompletionSound"), 0);
    EXPECT_EQ(stops("CompletionSound"), 1);
    EXPECT_EQ(stops("Rubsound"), 1);
    EXPECT_TRUE(level->fullScreenEffect->isPlaying());
    EXPECT_TRUE(stopped(cutter));
    EXPECT_FALSE(target.get<eng::SpriteView>()->enabled());
    EXPECT_FALSE(collides(target));
    EXPECT_TRUE(target.child(0).isActiveSelf());
    EXPECT_FALSE(level->dough->isActiveSelf());
    EXPECT_TRUE(level->pinPlate->isActiveSelf());
    // Checked before any time passes, so the plate is put in place at once, while the next tool
    // and the cutter slide and are checked a second later.
    expectAt(*level->pinPlate, -0.61f, -1.76f);
    EXPECT_TRUE(pulsing(tool(14)));
    EXPECT_TRUE(collides(tool(14)));
    h.seconds(1.0f);
    expectAt(tool(14), 4.18f, -1.75f);
    expectAt(cutter, 3.83f, -18.0f);
}

TEST_F(BakeryDough, EachColouringEndsOnItsCountAndRunsItsFollowUp) {
    struct Case {
        // A member function pointer lets one loop drive three steps that take the same arguments
        // but differ in the number of spots and in the brush that ends locked.
        void (LevelManagerr::*step)(SceneObject*, SceneObject*);
        int count;
        int brush;
    };
    load("Level5");
    SceneObject& spots = h.object("spots");
    // The spots are shared by the three cases, so there must be at least as many as the largest
    // count, 44.
    for (int i = 0; i < 45; ++i) h.object("spot" + std::to_string(i), &spots);
    for (Case c : {Case{&LevelManagerr::DoughColor2, 32, 15}, Case{&LevelManagerr::DoughColor3, 20, 14},
                   Case{&LevelManagerr::DoughColor4, 44, 14}}) {
        SCOPED_TRACE(c.count);
        SceneObject& brush = tool(c.brush);
        // The brush is made ready again in each case, because tool 14 serves two of them and an
        // ended colouring leaves its brush's collider off.
        brush.get<ScaleHelper>()->setEnabled(true);
        brush.get<eng::ColliderBox>()->setEnabled(true);
        if (c.count == 32) tool(14).setActive(false);
        tool(16).setActive(false);
        // Completion sounds add up over the three cases, so each compares with the count taken at
        // its own start.
        const int completions = plays("CompletionSound");
        // All spots but the last are coloured here. For a count of 32 that is spots 0 to 30, which
        // leaves the counter at 31, spot 30 hidden and the brush still usable; the call on spot 31
        // then ends the colouring and returns the counter to 0.
        for (int i = 0; i < c.count - 1; ++i) (level->*c.step)(&brush, &spots.child(i));
        EXPECT_EQ(level->counter, c.count - 1);
        EXPECT_FALSE(spots.child(c.count - 2).isActiveSelf());
        EXPECT_TRUE(collides(brush));
        (level->*c.step)(&brush, &spots.child(c.count - 1));
        EXPECT_EQ(level->counter, 0);
        EXPECT_EQ(plays("CompletionSound"), completions + 1);
        EXPECT_FALSE(collides(brush));
        EXPECT_TRUE(stopped(brush));
        EXPECT_TRUE(pulsing(brush));  // the pulse is not touched
        h.seconds(1.0f);
        expectAt(brush, 4.18f, -17.0f);
        // Colouring hides its spots, so they are shown again for the next case.
        for (SceneObject* s : spots.children()) s->setActive(true);
        if (c.count == 32) {
            // The second brush comes without its pulse.
            EXPECT_TRUE(tool(14).isActiveSelf());
            EXPECT_TRUE(collides(tool(14)));
            EXPECT_FALSE(stopped(tool(14)));
            EXPECT_FALSE(pulsing(tool(14)));
            expectAt(tool(14), 3.26f, -1.57f);
            EXPECT_TRUE(level->flatDough->child(1).isActiveSelf());
            EXPECT_FALSE(level->flatDough->get<eng::SpriteView>()->enabled());
            tool(14).get<MakingDrag>()->isStop = true;
        } else {
            EXPECT_TRUE(tool(16).isActiveSelf());
            EXPECT_TRUE(pulsing(tool(16)));
            EXPECT_TRUE(collides(tool(16)));
            EXPECT_FALSE(stopped(tool(16)));
            expectAt(tool(16), 3.56f, -1.46f);
        }
    }
    EXPECT_EQ(stops("Rubsound"), 0);  // no colouring stops it
    // The three cases make 96 colouring calls in all, 32, 20 and 44, and the sound starts once for
    // the lot.
    EXPECT_EQ(plays("Rubsound"), 1);
}

TEST_F(BakeryDough, TheFortyFifthSpotChangesThePassThreeSecondsLater) {
    load("Level4");
    // Registering a tiny scene under the name already loaded means that a reload builds this one.
    // Finding its marker object therefore proves that the scene really changed.
    h.engine().registerScene("Level4", [](eng::Engine& e) { e.createObject("second pass"); });
    level->Tray->setActive(true);
    level->pinPlate->setActive(true);
    SceneObject& spots = h.object("spots");
    for (int i = 0; i < 45; ++i) h.object("spot" + std::to_string(i), &spots);
    // Forty-four spots must leave the brush free, so the lock checked below can come only from the
    // forty-fifth.
    for (int i = 0; i < 44; ++i) level->DoughColor(&tool(14), &spots.child(i));
    EXPECT_FALSE(stopped(tool(14)));
    level->DoughColor(&tool(14), &spots.child(44));
    EXPECT_TRUE(stopped(tool(14)));
    // About 2.23 harness seconds in, the key is still unset and the old objects are in place, so
    // this is the last point to read them through level. A further 0.3 seconds brings the change,
    // and from then on only the store and eng::find are used.
    h.seconds(2.9f / 1.3f);
    EXPECT_EQ(eng::prefs().GetInt("isSecond", 0), 0);
    expectAt(*level->Tray, 0.0f, -17.0f);
    expectAt(*level->pinPlate, 7.77f, -5.48f);
    h.seconds(0.3f);
    EXPECT_EQ(eng::prefs().GetInt("isSecond", 0), 1);
    EXPECT_NE(eng::find("second pass"), nullptr);
}

TEST_F(BakeryDough, LeavingDuringTheColourWaitWritesNothing) {
    load("Level4");
    SceneObject& spots = h.object("spots");
    for (int i = 0; i < 45; ++i) level->DoughColor(&tool(14), &h.object("spot" + std::to_string(i), &spots));
    // One second is well inside the wait. The four seconds after the new scene loads would outlast
    // it, so a wait that survived its scene would write the key and replace the scene found below.
    h.seconds(1.0f);
    h.loadScene("Elsewhere", [](eng::Engine& e) { e.createObject("elsewhere"); });
    h.seconds(4.0f);
    EXPECT_EQ(eng::prefs().GetInt("isSecond", 0), 0);
    EXPECT_NE(eng::find("elsewhere"), nullptr);
}

// ---- stick, face, wrappers, customer

TEST_F(BakeryDough, TheFaceWaitsForTheStick) {
    load("Level4");
    SceneObject& stick = tool(16);
    // Called before the stick, ApplyFace must change nothing. The same call is repeated after
    // ApplyStick, which sets isLast, and then takes effect.
    level->ApplyFace(level->dough, level->mainCake2);
    EXPECT_TRUE(level->dough->isActiveSelf());
    EXPECT_FALSE(level->mainCake2->child(5).isActiveSelf());
    level->ApplyStick(&stick, level->dough);
    EXPECT_FALSE(stick.isActiveSelf());
    EXPECT_TRUE(level->dough->child(2).isActiveSelf());
    EXPECT_TRUE(pulsing(*level->dough));
    EXPECT_FALSE(stopped(*level->dough));
    EXPECT_TRUE(level->mainCake2->isActiveSelf());
    EXPECT_FALSE(collides(*level->Tray));
    // The removed body is looked up only after a frame has run, as removal is not relied on within
    // the call itself.
    h.frames(1);
    EXPECT_EQ(level->Tray->get<eng::Body>(), nullptr);
    EXPECT_TRUE(level->isLast);
    level->ApplyFace(level->dough, level->mainCake2);
    EXPECT_FALSE(level->dough->isActiveSelf());
    EXPECT_TRUE(level->mainCake2->child(5).isActiveSelf());
    EXPECT_TRUE(level->bg3->isActiveSelf());
    EXPECT_FALSE(level->Tray->isActiveSelf());
    EXPECT_TRUE(level->buttonGrid->isActiveSelf());  // the decoration begins
    h.seconds(1.0f);
    expectAt(*level->mainCake2, 0.21f, -0.5f);
    EXPECT_NEAR(level->mainCake2->localScale().x, 1.25f, 1e-3f);
}

TEST_F(BakeryDough, AStickGoesInEvenWhereTheTrayHasNoBody) {
    load("Level4");
    // The body is removed by hand and a frame is run, so ApplyStick meets a tray without one. That
    // isLast is set shows the step still got as far as the flag.
    eng::destroy(*level->Tray->get<eng::Body>());
    h.frames(1);
    level->ApplyStick(&tool(16), level->dough);
    EXPECT_TRUE(level->isLast);
}

TEST_F(BakeryDough, SevenWrappersOneEveryFourSecondsThenTheCakeComesBack) {
    load("Level5");
    // Setting the flag by hand takes the place of ApplyStick, without which ApplyFace would do
    // nothing.
    level->isLast = true;
    level->Tray->setActive(true);
    level->mainCake2->setActive(true);  // the stick brought it in
    level->ApplyFace(level->dough, level->mainCake2);
    EXPECT_EQ(plays("CompletionSound"), 1);
    h.seconds(2.1f / 1.3f);
    EXPECT_FALSE(level->Tray->isActiveSelf());
    EXPECT_TRUE(level->pinPlate->isActiveSelf());
    // In each round wrapper w is in play and the counter equals w. About 1.62 harness seconds
    // after the touch piece w shows but the next wrapper does not; about 1.54 seconds later it
    // does. The seventh round has no successor, so its second wait is made after the loop.
    for (int w = 0; w < 7; ++w) {
        SCOPED_TRACE(w);
        SceneObject& wrapper = *level->Wrapers[w];
        ASSERT_TRUE(wrapper.isActiveSelf());
        EXPECT_TRUE(pulsing(wrapper));
        EXPECT_EQ(level->counter, w);
        level->WraperTouch(&wrapper, level->pinPlate);
        EXPECT_TRUE(stopped(wrapper));
        EXPECT_FALSE(collides(wrapper));
        EXPECT_EQ(plays(wrapper.name.c_str()), 1);
        h.seconds(2.1f / 1.3f);
        EXPECT_TRUE(level->pinPlate->child(w).isActiveSelf());
        if (w < 6) {
            EXPECT_FALSE(level->Wrapers[w + 1]->isActiveSelf());
            h.seconds(2.0f / 1.3f);
            EXPECT_TRUE(level->Wrapers[w + 1]->isActiveSelf());
        }
    }
    h.seconds(2.0f / 1.3f);
    EXPECT_EQ(level->counter, 0);
    // One completion sound came from ApplyFace and the second from the last wrapper.
    EXPECT_EQ(plays("CompletionSound"), 2);
    for (SceneObject* piece : level->pinPlate->children()) {
        EXPECT_TRUE(collides(*piece));
        EXPECT_TRUE(pulsing(*piece));
    }
    // The pieces can now be picked up one by one, while the plate beneath them has its collider
    // off.
    EXPECT_FALSE(collides(*level->pinPlate));
    h.seconds(1.0f);
    expectAt(*level->mainCake2, -1.89f, -1.18f);
}

TEST_F(BakeryDough, TheCustomerTakesTheBoxAndTheLevelUpShowsThreeSecondsLater) {
    load("Level3A");
    level->CustomerTouch(box, chef);
    EXPECT_FALSE(box->isActiveSelf());
    EXPECT_FALSE(level->ribbonGrid->isActiveSelf());
    EXPECT_FALSE(chef->child(0).isActiveSelf());
    EXPECT_TRUE(chef->child(1).isActiveSelf());
    // At about 2.23 harness seconds the level-up must still be hidden, and 0.2 seconds later it
    // must show, which pins the delay between those two points.
    h.seconds(2.9f / 1.3f);
    EXPECT_FALSE(level->LevelUp->isActiveSelf());
    h.seconds(0.2f);
    EXPECT_TRUE(level->LevelUp->isActiveSelf());
}

// ---- "Level5" layers and coating

TEST_F(BakeryDough, TheSecondLayerChangesThePassFourSecondsLater) {
    load("Level5");
    h.engine().registerScene("Level5", [](eng::Engine& e) { e.createObject("second pass"); });
    SceneObject& first = level->mainCake->child(5);
    SceneObject& second = level->mainCake->child(6);
    // The first layer locks itself and offers the second at once, so the two steps can follow each
    // other with no time between them.
    level->ApplyCake(&first, level->mainCake);
    EXPECT_FALSE(collides(first));
    EXPECT_TRUE(collides(second));
    EXPECT_TRUE(pulsing(second));
    level->ApplyCake2(&second, level->mainCake);
    // This comes to 3.0 harness seconds, with both layers at rest and the key unset. The 0.15 or
    // so that follow bring the change, so positions must be read before them.
    h.seconds(3.9f / 1.3f);
    EXPECT_EQ(eng::prefs().GetInt("Level5A", 0), 0);
    expectAt(second, 0.0f, 1.12f);
    expectAt(first, 0.0f, 0.58f);
    h.seconds(0.2f / 1.3f);
    EXPECT_EQ(eng::prefs().GetInt("Level5A", 0), 1);
    EXPECT_NE(eng::find("second pass"), nullptr);
}

TEST_F(BakeryDough, LeavingDuringTheCakeWaitKeepsTheFirstPass) {
    load("Level5");
    level->ApplyCake2(&level->mainCake->child(6), level->mainCake);
    // About 2.69 harness seconds is still short of the change. The two seconds spent in the other
    // scene would carry a surviving wait past it, so the key staying 0 shows that it was dropped.
    h.seconds(3.5f / 1.3f);
    h.loadScene("Elsewhere", [](eng::Engine& e) { e.createObject("elsewhere"); });
    h.seconds(2.0f);
    EXPECT_EQ(eng::prefs().GetInt("Level5A", 0), 0);
}

// The end is read from the tool's isStop flag, which is clear after a load, so unlike barEmpty
// this does not depend on the bar having been shown.
bool pourEnded(LevelManagerr& l) { return l.MixingTool[8]->get<MakingDrag>()->isStop; }
bool rubEnded(LevelManagerr& l) { return l.RubTool->get<MakingDrag>()->isStop; }

TEST_F(BakeryDough, TheCoatingPourEndsOnItsLayerAndTheRubBeginsTheDough) {
    load("Level5");
    SceneObject& pourer = tool(8);
    EXPECT_EQ(callsToEnd([&] { level->BowlPourFun6(); }, 460, pourEnded), 451);
    EXPECT_EQ(plays("LiquadSound"), 1);
    EXPECT_FALSE(pourer.child(11).isActiveSelf());
    EXPECT_FLOAT_EQ(pourer.localEulerAngles().z, 0.0f);
    EXPECT_EQ(level->BowlLayers[12]->get<eng::SpriteView>()->color, (eng::Color{1, 1, 1, 1}));
    EXPECT_FALSE(barShown());
    EXPECT_TRUE(level->RubTool->isActiveSelf());
    EXPECT_TRUE(pulsing(*level->RubTool));
    EXPECT_FALSE(level->mainCake->child(9).isActiveSelf());
    EXPECT_FALSE(level->ToolParent1->isActiveSelf());
    h.seconds(1.0f);
    EXPECT_NEAR(pourer.localScale().x, 0.0f, 1e-3f);

    // The pour may already have played completion sounds, so the rub is measured from this count.
    const int completions = plays("CompletionSound");
    EXPECT_EQ(callsToEnd([&] { level->BowlPourFun7(); }, 460, rubEnded), 225);
    // The rub's end and the dough's start both finish a phase.
    EXPECT_EQ(plays("CompletionSound"), completions + 2);
    EXPECT_EQ(stops("Rubsound"), 0);
    EXPECT_FALSE(level->BowlLayers[12]->isActiveSelf());
    EXPECT_EQ(level->BowlLayers[13]->get<eng::SpriteView>()->color, (eng::Color{1, 1, 1, 1}));
    // These are the results of StartDough in "Level5", seen here with no time passed since the
    // last rub call.
    EXPECT_TRUE(level->Tray->isActiveSelf());
    EXPECT_TRUE(level->KneadHand->isActiveSelf());
    EXPECT_TRUE(level->dough->isActiveSelf());
}

TEST_F(BakeryDough, TheCoatingNeverEndsOutsideLevel5AndEndsAtOnceOnAFullLayer) {
    load("Level4");
    // Both limits lie well above the counts that end the steps in "Level5", 600 against 451 and
    // 300 against 225, so a result of 0 means that the steps do not end in this scene.
    EXPECT_EQ(callsToEnd([&] { level->BowlPourFun6(); }, 600, pourEnded), 0);
    EXPECT_EQ(callsToEnd([&] { level->BowlPourFun7(); }, 300, rubEnded), 0);
    load("Level5");
    // With the layer's alpha already at 0.9 the first call ends the pour, so the end depends on
    // how full the layer is and not on the number of calls made.
    level->BowlLayers[12]->get<eng::SpriteView>()->color.a = 0.9f;
    EXPECT_EQ(callsToEnd([&] { level->BowlPourFun6(); }, 5, pourEnded), 1);
}

}  // namespace
