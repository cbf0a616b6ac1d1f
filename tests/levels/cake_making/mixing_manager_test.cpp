// The cake-baking level as the game ships it (scenes/cake_making/level2.json): reached from the
// picker and played by pointer, and its steps one by one in the same scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/core.hpp"
#include "engine/media.hpp"
#include "engine/physics.hpp"
#include "engine/prefs.hpp"
#include "engine/scene_file.hpp"
#include "engine/services.hpp"
#include "engine/tween.hpp"
#include "engine/ui.hpp"
#include "frontend/frontend.hpp"
#include "levels/cake_making/cake_making.hpp"
#include "levels/cake_making/making_drag.hpp"
#include "levels/cake_making/mixing_manager.hpp"
#include "support/harness.hpp"
#include "support/near.hpp"
#include "support/pointer.hpp"

namespace {

using eng::SceneObject;

// Each test gets its own harness and loads the shipped scene into it. The helpers address objects
// by scene path and act through the pointer, so a step is reached the way a player reaches it; the
// waits in them are the level's own locks and slides, and shortening one makes the next press land
// on an item that is still switched off.
class CakeBakingLevel : public ::testing::Test {
protected:
    // Registration is done once for the suite and has to come before a scene is loaded, because
    // the scene files refer to components by type name.
    static void SetUpTestSuite() {
        eng::registerEngineComponents();
        game::registerCoreScripts();
        game::registerFrontendScripts();
        game::registerCakeMakingScripts();
    }

    void SetUp() override { eng::useSceneFiles(h.engine(), std::filesystem::path(KITCHEN_SOURCE_DIR) / "scenes"); }

    // Splits the path at its first slash: the part before it is matched against the roots, the
    // rest is handed to findChild. Roots being destroyed are skipped, so a scene change does not
    // return an object of the old scene. A wrong path throws, which fails the test at once instead
    // of passing a null on.
    SceneObject& at(const std::string& path) {
        // Hidden objects too: the engine's lookups by name see only active ones.
        const auto slash = path.find('/');
        SceneObject* root = nullptr;
        for (const auto& o : h.engine().objects())
            if (!o->parent() && !o->isDestroying() && o->name == path.substr(0, slash)) root = o.get();
        if (root && slash != std::string::npos) root = root->findChild(path.substr(slash + 1));
        if (!root) throw std::runtime_error("no object " + path);
        return *root;
    }
    // The count runs from the start of the test and is not reset between phases, so expectations
    // for a sound that is played again grow: "CompletionSound" goes from 1 to 3 in the long
    // playthrough.
    int played(const std::string& sound) { return h.engine().media().count(sound, "play"); }

    // Presses the item, drags it onto the point and holds until a physics step has seen it there.
    void dropOn(SceneObject& item, glm::vec3 point) {
        test::pressOn(h, item);
        test::dragTo(h, point, 4);
        test::hold(h, 3);
        test::release(h);
    }
    // Returns right after the release, while the lock that the step starts is still running; the
    // caller has to wait it out before using another ingredient.
    void dropIngredient(int n) {
        dropOn(item(n), at("Targets/" + std::to_string(n)).position());
    }
    SceneObject& item(int n) {
        return n == 0 ? at("Ingredients/FlourHolder/0") : at("Ingredients/" + std::to_string(n));
    }
    // Asks whether the object is visible in effect, so a hidden parent counts as hidden. Tests
    // that care about the object's own switch use isActiveSelf instead.
    bool shown(const std::string& path) { return at(path).isActiveInTree(); }

    // From the hub's cake picker: level button "3" on the second truck.
    void enterFromPicker() {
        ASSERT_TRUE(h.engine().loadSceneNow("levelSelection")) << h.log().back();
        h.frames(1);
        test::click(h, at("Canvas/Right"));
        h.seconds(0.3f);
        test::click(h, at("Canvas/Carousel/Truck1/3"));
        h.seconds(1.3f);
        ASSERT_EQ(h.engine().activeSceneName(), "level2") << h.log().back();
        h.frames(1);
    }

    // The six ingredients, by pointer: one released short (it slides home), one out of order.
    void addIngredients() {
        dropIngredient(0);
        EXPECT_FALSE(item(1).get<eng::ColliderBox>()->enabled()) << "nothing is offered during the lock";
        // The flour's lock lasts 10 s, longer than the other ingredients' 7 s or so, hence the
        // longer wait here than in the loop below.
        h.seconds(10.6f);
        EXPECT_FALSE(shown("Ingredients/FlourHolder")) << "the flour step hides its holder";

        const glm::vec3 home = item(3).position();
        test::pressOn(h, item(3));
        test::dragTo(h, glm::vec3(0.0f, 1.0f, 0.0f), 4);
        test::release(h);
        h.seconds(0.5f);
        EXPECT_EQ(item(3).position(), home) << "released short of its target, it slides home";
        // The hint is the ingredient's last child. Item 0 is used and item 1 is not, so the hint
        // belongs on item 1 even though item 3 was the one just handled.
        EXPECT_TRUE(item(1).child(item(1).childCount() - 1).isActiveSelf()) << "the hint marks the first unused";

        // Item 2 goes before item 1 to show that the order is free. Each wait outlasts that
        // ingredient's lock, and item 3 has a shorter one.
        for (int n : {2, 1, 3, 4, 5}) {
            dropIngredient(n);
            EXPECT_EQ(item(n).tag, "Player");
            h.seconds(n == 3 ? 6.2f : 7.2f);
        }
        h.seconds(1.0f);
    }

    // Whisk (or stir) by holding the tool over its bowl for `frames` frames, then let go.
    void stir(const std::string& tool, glm::vec3 over, int frames) {
        // The frames are counted at 60 a second but stirring ticks come from physics steps at 50 a
        // second, so ticks are about frames * 5 / 6: 66 frames give about 55 ticks, plus the few
        // made while dragging.
        test::pressOn(h, at(tool));
        test::dragTo(h, over, 4);
        test::hold(h, frames);
        test::release(h);
    }
    void choosePan(int k) {
        h.seconds(1.1f);  // the panel's slide
        test::click(h, at("Canvas/PanSelection/" + std::to_string(k)));
        h.seconds(1.1f);
    }
    // Drops the batter bowl on its target and waits out the bake and the fruit panel's slide.
    void pourAndBake() {
        dropOn(at("Stations/6"), at("Targets/6").position());
        // The fruit panel comes up 18.5 s after the drop and then needs about a second to slide
        // in; a click before that could miss its button.
        h.seconds(19.6f);
    }
    // The fruit, then sugar, glass and fruit plate on the stove, each after the last one's lock.
    void cookSauce(int fruit) {
        test::click(h, at("Canvas/FruitSelection/" + std::to_string(fruit)));
        h.seconds(0.6f);
        dropOn(at("Stations/SugarHolder/7"), at("Targets/7").position());
        h.seconds(7.2f);
        dropOn(at("Stations/8"), at("Targets/8").position());
        h.seconds(7.2f);
        dropOn(at("Stations/PlateHolder/9"), at("Targets/9").position());
        h.seconds(4.7f);
    }
    glm::vec3 stovePoint() { return at("Stations/stove").position(); }

    void loadLevel() {
        ASSERT_TRUE(h.engine().loadSceneNow("level2")) << h.log().back();
        h.frames(1);
    }

    test::Harness h;
};

TEST_F(CakeBakingLevel, PickedFromThePickerTheCakeIsMixedBakedDecoratedAndEatenToTheEnd) {
    enterFromPicker();
    EXPECT_TRUE(h.logContains("Interstitial ad")) << "the level asks for an interstitial when it is created";
    // The picker's button "3" must arrive here as the design number: it picks the picture, and in
    // both grids it leaves just child 3 of the seven switched on.
    EXPECT_EQ(at("Canvas/Design").get<eng::UiImage>()->sprite->name, "Design3");
    for (const char* grid : {"Canvas/DecoGrids/Grid0", "Canvas/DecoGrids/Grid1"})
        for (int n = 0; n < 7; ++n) EXPECT_EQ(at(grid).child(n).isActiveSelf(), n == 3) << grid << " " << n;
    EXPECT_TRUE(shown("Bowl"));
    EXPECT_TRUE(shown("Props/Table"));

    addIngredients();
    // Six ingredients were dropped, but item 3 was picked up twice because its first release fell
    // short, which makes seven pick-up sounds.
    EXPECT_EQ(played("Dragsound"), 7);
    EXPECT_EQ(played("PourSound"), 1);
    EXPECT_EQ(played("LiquadSound"), 1);
    EXPECT_EQ(played("Dropsound"), 1);
    EXPECT_EQ(played("EggSound"), 1);
    EXPECT_EQ(played("knife"), 2);
    EXPECT_GE(h.engine().media().count("WorkingParent", "play", "cheezeAnim"), 1);

    SceneObject& whisk = at("WhiskArea/mixingTool");
    ASSERT_TRUE(shown("WhiskArea/mixingTool")) << "the whisk comes after the sixth ingredient";
    EXPECT_EQ(whisk.child(0).tag, "Finish");
    test::pressOn(h, whisk);
    EXPECT_TRUE(whisk.child(1).isActiveSelf()) << "the press reaches the whisk, not its collider child";
    test::dragTo(h, at("Bowl").position(), 4);
    const glm::vec3 local = whisk.localPosition();
    EXPECT_TRUE(local.x >= -0.72f && local.x <= 1.31f && local.y >= -0.13f && local.y <= 0.46f);

    test::hold(h, 30);  // 25 physics steps of contact
    EXPECT_TRUE(shown("Bowl/0")) << "the first 49 ticks change nothing visible";
    // Now 70 frames have been held, about 58 ticks, so the 50th has passed and the bowl's contents
    // give way to the first batter stage.
    test::hold(h, 40);
    EXPECT_FALSE(shown("Bowl/0"));
    EXPECT_TRUE(shown("BatterStages/0"));
    test::hold(h, 560);  // about 525 ticks
    EXPECT_TRUE(shown("BatterStages/4"));
    EXPECT_FALSE(shown("BatterStages/0"));
    // The holds add up to 870 frames, about 725 ticks. At 700 the whisk is taken away while the
    // finger is still down, so the release that follows must cope with a hidden tool.
    test::hold(h, 240);  // past 700
    EXPECT_TRUE(shown("BatterStages/5"));
    EXPECT_FALSE(shown("WhiskArea/mixingTool"));
    EXPECT_TRUE(shown("BigTick"));
    EXPECT_GE(played("MixingSound"), 1);
    test::release(h);
    EXPECT_FALSE(shown("Canvas/Next1"));

    h.seconds(2.0f);
    EXPECT_FALSE(shown("BigTick"));
    EXPECT_TRUE(shown("Canvas/PanSelection"));
    EXPECT_FALSE(shown("Bowl"));
    EXPECT_FALSE(shown("Props/Table"));
    h.seconds(1.1f);
    EXPECT_EQ(at("Canvas/PanSelection").localPosition(), glm::vec3(0.0f));

    // The pan, the pour and the bake.
    test::click(h, at("Canvas/PanSelection/1"));
    EXPECT_EQ(played("CompletionSound2"), 1);
    h.seconds(1.1f);
    EXPECT_TRUE(test::Near(at("Stations/Pan1").localPosition(), glm::vec3(-2.73f, -1.2f, 0.0f), 1e-4f));
    EXPECT_TRUE(shown("Stations/6/Hint"));
    EXPECT_TRUE(at("Stations/DecoCake/1/Decorations").isActiveSelf() && at("Stations/DecoCake/1").isActiveSelf())
        << "the chosen shape's cake is picked with the pan";
    dropOn(at("Stations/6"), at("Targets/6").position());
    EXPECT_EQ(at("Stations/6/Batter").get<eng::SpriteView>()->drawOrder, 1000)
        << "the pour's order stands after the release";
    h.seconds(2.1f);
    EXPECT_TRUE(shown("Stations/Pan1/Batter"));
    h.seconds(5.0f);
    EXPECT_TRUE(shown("Stations/Oven/0")) << "baking";
    EXPECT_EQ(played("OvenSound"), 1);
    h.seconds(10.0f);
    EXPECT_FALSE(shown("Stations/Oven/0"));
    EXPECT_EQ(played("DoorSound"), 1);
    // At this point 17.1 s have passed since the drop, so the oven is finished but the fruit panel
    // is not due yet; the next 1.5 s bring it in.
    EXPECT_FALSE(shown("Canvas/FruitSelection"));
    h.seconds(1.5f);  // 18.5 s after the drop
    EXPECT_TRUE(shown("Canvas/FruitSelection"));
    h.seconds(1.1f);

    // The fruit and the stove sauce.
    cookSauce(2);
    EXPECT_EQ(at("Stations/PlateHolder/9/Fruit").get<eng::SpriteView>()->sprite->name, "PlateFruit2");
    EXPECT_EQ(at("Shadows/9").get<eng::SpriteView>()->sprite->name, "PlateFruit2");
    EXPECT_EQ(at("Stations/11/0").get<eng::SpriteView>()->sprite->name, "SpoonFruit2");
    EXPECT_TRUE(shown("Stations/PanFruits/2"));
    EXPECT_EQ(played("stoveSound"), 3);
    ASSERT_TRUE(shown("SpoonArea/mixingTool2/toolCollider2")) << "the stove spoon comes after the third drop";
    // 70 frames are about 58 ticks, enough to pass the 50th if the count starts near zero. So a
    // whisking carried through to 700 leaves a fresh count for the spoon, unlike one that is
    // skipped.
    stir("SpoonArea/mixingTool2", stovePoint(), 70);
    EXPECT_FALSE(shown("Stations/PanFruits/2")) << "the 50th stirring tick hides the fruit in the pan";
    EXPECT_TRUE(shown("Stations/Sauce2/0"));
    stir("SpoonArea/mixingTool2", stovePoint(), 800);
    EXPECT_TRUE(shown("Stations/Sauce2/5"));
    EXPECT_TRUE(shown("Stations/11/2")) << "the topping spoon is offered at 700";
    EXPECT_FALSE(shown("SpoonArea/mixingTool2"));
    EXPECT_FALSE(at("Stations/stove").get<eng::SpriteView>()->enabled());

    // The topping, then the decoration.
    h.seconds(0.6f);
    dropOn(at("Stations/11"), at("Targets/11").position());
    h.seconds(1.6f);
    EXPECT_TRUE(shown("Stations/DecoCake/1/cake/Topping/2"));
    EXPECT_GE(h.engine().media().count("WorkingParent", "play", "TopingAnim"), 1);
    h.seconds(10.5f);
    ASSERT_TRUE(shown("Canvas/GridButtons"));
    EXPECT_TRUE(shown("Props2/29"));
    SceneObject& grid = at("Canvas/DecoGrids/Grid0");
    // Just one of the two panels may be in view: panel 0 stands at the marker while panel 1 stays
    // parked far below the screen.
    EXPECT_TRUE(test::Near(grid.position(), at("GridPos").position(), 1e-3f)) << "panel 0 opens at gridPos";
    EXPECT_LT(at("Canvas/DecoGrids/Grid1").position().y, -40.0f);

    SceneObject& decorations = at("Stations/DecoCake/1/Decorations");
    const glm::vec3 onCake = at("Stations/DecoCake/1/cake").position() + glm::vec3(0.5f, 0.3f, 0.0f);
    test::pressOn(h, at("Canvas/DecoGrids/Grid0/3/Star"));
    EXPECT_FALSE(at("Canvas/DecoGrids/Grid0/3/Star/0").get<eng::UiImage>()->enabled()) << "held: the button looks empty";
    test::dragTo(h, onCake, 4);
    // The design has to overlap the cake for two physics steps before it counts as being over it;
    // at 60 frames a second, 4 frames give about three steps, while a release straight after the
    // drag might come too early.
    test::hold(h, 4);
    test::release(h);
    EXPECT_TRUE(at("Canvas/DecoGrids/Grid0/3/Star/0").get<eng::UiImage>()->enabled());
    test::pressOn(h, at("Canvas/DecoGrids/Grid0/3/Marvo"));
    test::dragTo(h, glm::vec3(4.0f, -4.0f, 0.0f), 4);
    test::release(h);
    // Both designs are children of the cake's decorations straight after their release, the
    // falling one included. Their order is the order of dragging, so child 0 is the kept star and
    // child 1 the stray one.
    ASSERT_EQ(decorations.childCount(), 2);
    EXPECT_EQ(decorations.child(0).get<eng::SpriteView>()->maskMode, eng::MaskMode::InsideMask);
    EXPECT_EQ(decorations.child(0).get<eng::Body>()->gravity, 0.0f);
    EXPECT_EQ(decorations.child(1).get<eng::Body>()->gravity, 1.0f) << "let go off the cake, it falls";
    h.seconds(5.1f);
    EXPECT_EQ(decorations.childCount(), 1) << "and is gone 5 seconds later";

    // Done, fireworks, then eating.
    test::click(h, at("Canvas/GridButtons/Done"));
    EXPECT_EQ(played("CompletionSound"), 1);
    EXPECT_TRUE(at("Chef1").get<eng::StateAnimator>()->flag("isEnd"));
    EXPECT_FALSE(shown("Canvas/GridButtons"));
    h.seconds(4.1f);
    EXPECT_TRUE(shown("Finish"));
    // The kept design was drawn inside the mask while decorating; when eating begins its mask mode
    // is turned round.
    EXPECT_EQ(decorations.child(0).get<eng::SpriteView>()->maskMode, eng::MaskMode::OutsideMask);
    // Earlier steps may have vibrated too, so the bites are measured as a difference from here
    // rather than as a total.
    const int vibrationsBefore = h.engine().services().count("Vibrator", "vibrate");
    SceneObject& cake = at("Stations/DecoCake/1");
    const int childrenBefore = cake.childCount();
    for (int i = 0; i < 3; ++i) {
        test::tapAt(h, cake.position() + glm::vec3(-1.0f + 0.3f * static_cast<float>(i), -0.5f, 0.0f));
        h.frames(2);
    }
    EXPECT_EQ(cake.childCount(), childrenBefore + 3) << "three bites";
    EXPECT_EQ(played("EatingSound"), 3);
    EXPECT_EQ(h.engine().services().count("Vibrator", "vibrate"), vibrationsBefore + 3);

    // The eighteen finishing contacts, and one more before the scene changes.
    const long long loads = h.engine().sceneLoadCount();
    for (int i = 0; i < 18; ++i) {
        SceneObject& piece = at("Finish/Piece" + std::to_string(i));
        dropOn(piece, at("Walls/Wall" + std::to_string(i)).position());
        // A piece switches its collider off on contact, so it cannot be counted twice while it
        // still lies on its wall.
        EXPECT_FALSE(piece.get<eng::ColliderCircle>()->enabled()) << i;
    }
    EXPECT_TRUE(at("FullScreenEffect").get<eng::ParticleEmitter>()->isPlaying());
    EXPECT_EQ(played("CompletionSound"), 2);
    h.seconds(1.0f);
    // The contact switched off the piece's collider and hid the wall, so both are brought back by
    // hand to make a 19th contact possible.
    at("Finish/Piece0").get<eng::ColliderCircle>()->setEnabled(true);
    at("Walls/Wall0").setActive(true);
    dropOn(at("Finish/Piece0"), at("Walls/Wall0").position());
    EXPECT_EQ(played("CompletionSound"), 3) << "a contact after the 18th starts the end again";
    // One second, the extra drop and these 4.6 s stay just short of 6 s after the 18th contact;
    // the next half second goes past it. Had the 19th contact restarted the wait, the scene would
    // still be level2 then.
    h.seconds(4.6f);
    EXPECT_EQ(h.engine().activeSceneName(), "level2");
    h.seconds(0.5f);
    EXPECT_EQ(h.engine().activeSceneName(), "levelSelection") << "6 seconds after the 18th contact";
    // The 19th contact's own 6 s would run out a little over a second after the first load, so 3 s
    // are enough to catch a second load.
    h.seconds(3.0f);
    EXPECT_EQ(h.engine().sceneLoadCount(), loads + 1) << "the first load ends the later ends";
    EXPECT_FALSE(h.logContains("error")) << h.log().back();
}

TEST_F(CakeBakingLevel, TheStoredLevelNumberPicksTheDesign) {
    struct Case {
        const char* name;
        int stored;  // -1: nothing stored
        int shown;
        bool logged;
    };
    // The designs are numbered 0 to 6. Number 9 falls back to design 0 and is logged, while an
    // absent number gives design 0 silently.
    for (const Case& c : {Case{"absent", -1, 0, false}, {"three", 3, 3, false}, {"out of range", 9, 0, true}}) {
        SCOPED_TRACE(c.name);
        // The rows share one harness, so the stored number and the log of the row before must be
        // cleared; otherwise 3 would still be stored in the next row, and an old message could
        // satisfy the log check.
        h.engine().prefs().DeleteAll();
        if (c.stored >= 0) h.engine().prefs().SetInt("LevelNumber", c.stored);
        h.clearLog();
        loadLevel();
        EXPECT_EQ(at("Canvas/Design").get<eng::UiImage>()->sprite->name, "Design" + std::to_string(c.shown));
        for (int n = 0; n < 7; ++n) EXPECT_EQ(at("Canvas/DecoGrids/Grid1").child(n).isActiveSelf(), n == c.shown);
        EXPECT_EQ(h.logContains("no design 9"), c.logged);
        EXPECT_TRUE(shown("Ingredients/FlourHolder/0/Hint")) << "the flour is offered whatever the design";
    }
}

TEST_F(CakeBakingLevel, OnlyAToolWithTheTargetsNameTakesTheStep) {
    loadLevel();
    SceneObject& salt = item(1);
    // Before the flour is used the salt cannot be picked up, so its collider is switched on by
    // hand to test the contact rule apart from the order of the level.
    salt.get<eng::ColliderBox>()->setEnabled(true);
    salt.tag = "Untagged";
    dropOn(salt, at("Targets/1").position());
    EXPECT_EQ(salt.tag, "Untagged") << "the ingredient rows need the tag \"tool\"";
    EXPECT_TRUE(shown("Targets/1"));
    // Lets the salt slide home, so that the next drag starts from rest and not from a point on the
    // way.
    h.seconds(1.0f);
    dropOn(salt, at("Targets/2").position());
    EXPECT_TRUE(shown("Targets/2")) << "another ingredient's target takes nothing";
    h.seconds(1.0f);

    salt.tag = "tool";
    dropOn(salt, at("Targets/1").position());
    EXPECT_EQ(salt.tag, "Player");
    EXPECT_FALSE(shown("Targets/1"));
    EXPECT_TRUE(salt.get<game::MakingDrag>()->isStop);
    EXPECT_FALSE(item(0).get<eng::ColliderBox>()->enabled()) << "the lock switches every drag item off";
    h.seconds(0.3f);
    EXPECT_EQ(salt.position(), at("Targets/1").localPosition()) << "the drop tween ends on the target";
    // The last child is the hint. It is sent far out of view when the ingredient is used,
    // separately from the item, which stays on its target.
    EXPECT_TRUE(test::Near(salt.child(salt.childCount() - 1).position(), glm::vec3(0.0f, -5000.0f, 0.0f), 1e-3f));
    h.seconds(6.8f);
    // 7.1 s after the drop the lock is over. The flour was not used here, so it comes back and
    // gets the hint as the first unused item, while the used salt stays off.
    EXPECT_TRUE(item(0).get<eng::ColliderBox>()->enabled()) << "after the lock the unused items come back";
    EXPECT_FALSE(item(1).get<eng::ColliderBox>()->enabled());
    EXPECT_TRUE(shown("Ingredients/FlourHolder/0/Hint"));
}

TEST_F(CakeBakingLevel, AtAFasterTimeScaleTheLockAndTheWayHomeRunFaster) {
    h.engine().setTimeScale(1.3f);  // as a bakery scene leaves it
    loadLevel();
    dropIngredient(0);
    // 10 / 1.3 is about 7.69 s, so the checks fall at about 7.59 s and 7.79 s. With an unscaled
    // lock the second one would still find the item switched off.
    h.seconds(10.0f / 1.3f - 0.1f);
    EXPECT_FALSE(item(1).get<eng::ColliderBox>()->enabled());
    h.seconds(0.2f);
    EXPECT_TRUE(item(1).get<eng::ColliderBox>()->enabled()) << "the 10 s lock ends after 10 / 1.3 s";
    EXPECT_EQ(h.engine().timeScale(), 1.3f) << "the level leaves the time scale alone";

    const glm::vec3 home = item(2).position();
    test::pressOn(h, item(2));
    test::dragTo(h, home + glm::vec3(0.0f, 5.2f, 0.0f), 2);  // away from every target
    test::release(h);
    h.seconds(0.15f);  // 5.2 units at 26 units a second take 0.2 s (at 20, 0.26 s)
    EXPECT_NE(item(2).position(), home);
    // At an unscaled 20 units a second about 4 of the 5.2 units would be covered by now, so being
    // exactly home shows that the way back follows the time scale.
    h.seconds(0.04f);
    EXPECT_EQ(item(2).position(), home);
}

TEST_F(CakeBakingLevel, ADropTakenWhileSlidingHomeEndsBackHome) {
    loadLevel();
    SceneObject& flour = item(0);
    const glm::vec3 home = flour.position();
    const glm::vec3 target = at("Targets/0").position();
    // Let go past the target, so that the way home crosses it.
    test::pressOn(h, flour);
    // The release point mirrors home through the target, which puts the target half-way along the
    // line home: with home (-4, 0) and target (1, 2) it would be (6, 4), whose midpoint with home
    // is (1, 2). Going round by the corner at home's height keeps the way out off that line.
    test::dragTo(h, glm::vec3(2 * target.x - home.x, home.y, 0.0f), 4);
    test::dragTo(h, glm::vec3(2 * target.x - home.x, 2 * target.y - home.y, 0.0f), 4);
    test::release(h);
    h.seconds(1.0f);
    EXPECT_EQ(flour.tag, "Player") << "the slide home touched the target";
    EXPECT_TRUE(flour.get<game::MakingDrag>()->isStop);
    // The step is taken and the item locked, yet isDone was already set by the release, so the
    // slide goes on and home wins over the drop tween's target.
    EXPECT_EQ(flour.position(), home) << "the drop does not stop the slide";
}

TEST_F(CakeBakingLevel, SkippingTheWhiskingOpensThePanChoiceAndMarksEveryToolUsed) {
    loadLevel();
    dropIngredient(0);
    // The skip is pressed while the flour's 10 s lock is still running, so that routine ends after
    // all the ingredients have been marked as used; the checks further down look at what it does
    // then.
    test::click(h, at("Canvas/Next1"));
    EXPECT_FALSE(shown("Canvas/Next1"));
    // Ingredients 1 to 5 were not dropped at all; the skip gives them the tag of a used item.
    for (int n = 0; n < 6; ++n) EXPECT_EQ(item(n).tag, "Player");
    EXPECT_EQ(at("WhiskArea/mixingTool").tag, "Player");
    h.seconds(2.1f);
    EXPECT_TRUE(shown("Canvas/PanSelection"));
    // 11.1 s after the skip, past the end of the flour's lock. Its end hides the holder as usual,
    // but with everything tagged as used there is no item left to offer.
    h.seconds(9.0f);
    EXPECT_FALSE(shown("Ingredients/FlourHolder")) << "the flour's routine still runs to its end";
    EXPECT_FALSE(shown("Ingredients/1/Hint")) << "the lock offers no used item";
}

TEST_F(CakeBakingLevel, AfterASkipAt60WhiskTicksTheStirringGoesOnFromThere) {
    loadLevel();
    addIngredients();
    // The hold alone gives about 55 ticks and the drag adds a few, so the count stops at about 60:
    // past the 50th, which shows stage 0, and short of the next stage.
    stir("WhiskArea/mixingTool", at("Bowl").position(), 66);
    ASSERT_TRUE(shown("BatterStages/0")) << "past the 50th whisk tick";
    ASSERT_FALSE(shown("BatterStages/1"));
    test::click(h, at("Canvas/Next1"));
    h.seconds(2.0f);
    choosePan(0);
    pourAndBake();
    cookSauce(1);
    // About 85 more ticks bring the count to roughly 145. From zero they would have passed the
    // 50th and hidden the fruit; going on from 60, they reach neither the 50th nor the 200th.
    stir("SpoonArea/mixingTool2", stovePoint(), 100);
    EXPECT_TRUE(shown("Stations/PanFruits/1")) << "the passed 50th tick does not fire again";
    EXPECT_FALSE(shown("Stations/Sauce1/0"));
    // Some 70 ticks more lead past 200, so stage 1 appears without stage 0 having been shown at
    // all.
    stir("SpoonArea/mixingTool2", stovePoint(), 80);
    EXPECT_TRUE(shown("Stations/Sauce1/1")) << "tick 200 shows stage 1";
    EXPECT_FALSE(shown("Stations/Sauce1/0"));
}

TEST_F(CakeBakingLevel, Fruit4SimmersInTheStoveItself) {
    loadLevel();
    test::click(h, at("Canvas/Next1"));
    h.seconds(2.0f);
    choosePan(2);
    // Choosing a pan replaces entry 8 of the tools with the pan of that number.
    EXPECT_EQ(at("Level").get<game::MixingManager>()->tools[8].get(), &at("Stations/Pan2"));
    pourAndBake();
    cookSauce(4);
    SceneObject& stove = at("Stations/stove");
    // The whisking was skipped without a single tick, so the count starts at zero here: 250 frames
    // are about 208 ticks, just past the 200th that shows stage 1.
    stir("SpoonArea/mixingTool2", stovePoint(), 250);
    EXPECT_TRUE(stove.child(1).isActiveSelf()) << "the stove's own children are fruit 4's stages";
    stir("SpoonArea/mixingTool2", stovePoint(), 700);
    EXPECT_TRUE(stove.child(5).isActiveSelf());
    EXPECT_FALSE(stove.child(1).isActiveSelf());
    // The stove has to stay active because its children are the sauce being shown; hiding the
    // whole object would hide them too. So just its own sprite and collider are switched off.
    EXPECT_TRUE(stove.isActiveSelf());
    EXPECT_FALSE(stove.get<eng::SpriteView>()->enabled());
    EXPECT_FALSE(stove.get<eng::ColliderBox>()->enabled());
    h.seconds(0.6f);
    EXPECT_TRUE(test::Near(stove.localPosition(), glm::vec3(-2.73f, -2.15f, 0.0f), 1e-4f));
}

// The decoration phase on its own: the level's routine brings in cake 0 and the panels.
class CakeDecoration : public CakeBakingLevel {
protected:
    void SetUp() override {
        CakeBakingLevel::SetUp();
        // With the usual 60 frames to 50 steps a second a given frame may hold no physics step.
        // Making the frame as long as a step lets a test count steps by counting frames.
        h.engine().setFrameDelta(eng::Engine::kFixedStep);  // one physics step per frame
        loadLevel();
        // Starts the decoration routine directly, without mixing, baking or sauce; the wait lets
        // the panels arrive before a test presses a button on them.
        level().StartRoutine("startDeco");
        h.seconds(1.5f);
    }
    game::MixingManager& level() { return *at("Level").get<game::MixingManager>(); }
    SceneObject& decorations() { return at("Stations/DecoCake/0/Decorations"); }
    glm::vec3 onCake() { return at("Stations/DecoCake/0/cake").position(); }
    const eng::Sprite* templateSprite() { return at("DecoPrefabe").get<eng::SpriteView>()->sprite; }
};

TEST_F(CakeDecoration, ADesignCountsAsOverTheCakeFromItsSecondStepOfOverlap) {
    struct Case {
        int steps;  // physics steps over the cake before the release
        bool kept;
    };
    for (const Case c : {Case{1, false}, {2, true}}) {
        SCOPED_TRACE(c.steps);
        // The new design is the child at this index. The first row's design falls and is removed
        // by the end of its row, so the second row starts from the same count.
        const int before = decorations().childCount();
        test::pressOn(h, at("Canvas/DecoGrids/Grid0/0/Star"));
        test::dragTo(h, onCake(), 1);  // the design reaches the cake at this frame's end
        // The release adds one step of its own, so the hold is one shorter than the row's number:
        // for 1 step nothing is held, for 2 steps one frame is.
        test::hold(h, c.steps - 1);
        test::release(h);             // the release frame's step is the last one over the cake
        ASSERT_EQ(decorations().childCount(), before + 1);
        SceneObject& d = decorations().child(before);
        EXPECT_EQ(d.name, "decoPrefabe");
        EXPECT_EQ(d.get<eng::Body>()->gravity, c.kept ? 0.0f : 1.0f);
        EXPECT_EQ(d.get<eng::SpriteView>()->maskMode, c.kept ? eng::MaskMode::InsideMask : eng::MaskMode::None);
        h.seconds(5.1f);
        EXPECT_EQ(decorations().childCount(), c.kept ? before + 1 : before);
    }
}

TEST_F(CakeDecoration, MarvoGivesASeededRandomDesignAndOtherButtonsTheirFirst) {
    const int seed = 7;
    // The expected picks are drawn first and the generator is then seeded again, so the button's
    // draws repeat the same sequence. This holds as long as nothing else in the level draws a
    // random number between the clicks.
    h.engine().seed(seed);
    std::vector<int> expected;
    for (int i = 0; i < 4; ++i) expected.push_back(h.engine().randomRange(0, 3));
    h.engine().seed(seed);
    SceneObject& marvo = at("Canvas/DecoGrids/Grid0/0/Marvo");
    for (int i = 0; i < 4; ++i) {
        test::click(h, marvo);
        EXPECT_EQ(templateSprite(), marvo.child(expected[static_cast<std::size_t>(i)]).get<eng::UiImage>()->sprite) << i;
    }
    SceneObject& star = at("Canvas/DecoGrids/Grid0/0/Star");
    for (int i = 0; i < 2; ++i) {
        test::click(h, star);
        EXPECT_EQ(templateSprite(), star.child(0).get<eng::UiImage>()->sprite);
    }
}

TEST_F(CakeDecoration, StrayReleasesAndASecondDoneChangeNothing) {
    test::pressOn(h, at("Canvas/DecoGrids/Grid0/0/Star"));
    test::dragTo(h, onCake(), 2);
    test::hold(h, 2);
    test::release(h);
    ASSERT_EQ(decorations().childCount(), 1);
    level().DecoUp();  // nothing is held: the kept design stays as it is
    level().DecoUp();
    // Waits longer than the 5 s after which a dropped design is removed, so a stray release that
    // had let the kept design go would show in the count.
    h.seconds(5.1f);
    ASSERT_EQ(decorations().childCount(), 1);
    EXPECT_EQ(decorations().child(0).get<eng::Body>()->gravity, 0.0f);

    test::click(h, at("Canvas/GridButtons/Done"));
    h.seconds(3.0f);
    level().DecoDonee();  // a second done press is not taken
    // 4.5 s after the first press the eating has begun on that press's schedule; a second press
    // that was taken would have played the sound twice and started the wait again.
    h.seconds(1.5f);
    EXPECT_EQ(played("CompletionSound"), 1);
    EXPECT_TRUE(shown("Finish"));
    // The finishing count started at the eating and is not reset by the second press.
    for (int i = 0; i < 18; ++i) dropOn(at("Finish/Piece" + std::to_string(i)), at("Walls/Wall" + std::to_string(i)).position());
    // The one sound from the done press and one more at the 18th contact: the count ran from the
    // first press on, undisturbed by the second.
    EXPECT_EQ(played("CompletionSound"), 2);
}

TEST_F(CakeBakingLevel, APanButtonThatIsNotANumberLeavesThePanAndTheCake) {
    loadLevel();
    test::click(h, at("Canvas/Next1"));
    h.seconds(3.2f);
    // The button's name is what gives the pan number, so renaming it is enough to make a choice
    // that cannot be read as a number.
    at("Canvas/PanSelection/2").name = "Round";
    test::click(h, at("Canvas/PanSelection/Round"));
    EXPECT_TRUE(h.logContains("button \"Round\" is not a number"));
    game::MixingManager& level = *at("Level").get<game::MixingManager>();
    EXPECT_EQ(level.tools[8].get(), &at("Stations/Pan0"));
    // Both parts of the choice are left alone: entry 8 keeps the pan the scene gave it, and no
    // cake is set, because neither can be picked without a number.
    EXPECT_EQ(level.CurrentCake.get(), nullptr);
    h.seconds(1.1f);
    EXPECT_TRUE(test::Near(at("Stations/6").localPosition(), glm::vec3(3.75f, -1.0f, 0.0f), 1e-4f))
        << "the rest of the choice goes on";
}

}  // namespace
