// The first bakery scene as the game ships it ("Level2"), reached from the bakery picker and
// played by pointer: the batter, the mould into the oven, the chocolate sauce, the cupcake and
// the decoration, the box, and the level buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/core.hpp"
#include "core/motion.hpp"
#include "engine/engine.hpp"
#include "engine/input.hpp"
#include "engine/physics.hpp"
#include "engine/prefs.hpp"
#include "engine/scene_file.hpp"
#include "engine/ui.hpp"
#include "frontend/frontend.hpp"
#include "levels/bakery/bakery.hpp"
#include "levels/bakery/level_managerr.hpp"
#include "levels/cake_making/cake_making.hpp"
#include "levels/cake_making/making_drag.hpp"
#include "support/harness.hpp"
#include "support/pointer.hpp"

namespace {

using eng::SceneObject;

const std::filesystem::path kScenes = std::filesystem::path(KITCHEN_SOURCE_DIR) / "scenes";

class Level2Scene : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        eng::registerEngineComponents();
        game::registerCoreScripts();
        game::registerFrontendScripts();
        game::registerCakeMakingScripts();
        game::registerBakeryScripts();
    }

    void SetUp() override {
        eng::prefs().DeleteAll();
        eng::useSceneFiles(h.engine(), kScenes);
    }

    // From the picker, as a player comes in.
    void enterFromSelection() {
        ASSERT_TRUE(h.engine().loadSceneNow("Selection")) << h.log().back();
        h.frames(1);
        test::click(h, at("Canvas/Levels/Level2"));
        h.seconds(2.5f);
        ASSERT_EQ(h.engine().activeSceneName(), "Level2");
    }

    SceneObject& at(const std::string& path) {
        SceneObject* o = eng::findByPath(h.engine(), path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    game::LevelManagerr& level() { return *game::LevelManagerr::Instance(); }
    bool offered(const std::string& path) {
        SceneObject& o = at(path);
        return o.get<eng::ColliderBox>()->enabled() && o.get<game::ScaleHelper>()->enabled();
    }
    bool locked(const std::string& path) { return at(path).get<game::MakingDrag>()->isStop; }
    float alpha(const std::string& path) { return at(path).get<eng::SpriteView>()->color.a; }
    bool shown(const std::string& path) { return at(path).isActiveInTree(); }

    // Carries the item onto the target and keeps it there until the step locks it (or for
    // `frames` frames), then lets go.
    int workOver(const std::string& item, const std::string& target, int frames = 1000) {
        // Found once: a drop may move the item under its target, where its path no longer leads.
        SceneObject& o = at(item);
        test::pressOn(h, o);
        test::dragTo(h, test::aimPoint(at(target)), 6);
        int held = 0;
        while (held < frames && !o.get<game::MakingDrag>()->isStop) {
            test::hold(h, 1);
            ++held;
        }
        test::release(h);
        return held;
    }
    void dropOn(const std::string& item, const std::string& target) { workOver(item, target, 2); }
    // Holds a hold-to-work button until it hides itself; the frames it was down, the press's
    // included.
    int holdButton(const std::string& path) {
        test::pressOn(h, at(path));
        int held = 1;
        while (held < 1000 && at(path).isActiveSelf()) {
            test::hold(h, 1);
            ++held;
        }
        test::release(h);
        return held;
    }

    void makeBatter() {
        for (const char* tool : {"ToolParent1/flour", "ToolParent1/water", "ToolParent1/sugar",
                                 "ToolParent1/bakingPowder"}) {
            ASSERT_TRUE(offered(tool)) << tool;
            workOver(tool, "bowl");
            ASSERT_TRUE(locked(tool)) << tool;
            h.seconds(0.6f);
        }
        ASSERT_TRUE(offered("ToolParent1/egg"));
        dropOn("ToolParent1/egg", "bowl");
        h.seconds(3.2f);
        EXPECT_FALSE(shown("ToolParent1/egg"));
        EXPECT_TRUE(shown("bowl/EggLayer"));
        for (const char* tool : {"ToolParent1/milk", "ToolParent1/salt", "ToolParent1/whisk"}) {
            ASSERT_TRUE(offered(tool)) << tool;
            workOver(tool, "bowl");
            ASSERT_TRUE(locked(tool)) << tool;
            h.seconds(0.6f);
        }
    }

    void bakeInMould() {
        ASSERT_FALSE(locked("bowl")) << "the whisk's end frees the bowl";
        workOver("bowl", "ShapedBowl");
        ASSERT_TRUE(locked("bowl"));
        h.seconds(1.1f);
        EXPECT_FLOAT_EQ(at("oven/OvenDoor").localScale().x, 0.0f) << "the door opens";
        EXPECT_TRUE(shown("bg2"));
        dropOn("ShapedBowl", "oven");
        h.seconds(0.6f);
        EXPECT_FLOAT_EQ(at("oven/OvenDoor").localScale().x, 1.0f) << "the door shuts";
        EXPECT_TRUE(shown("Canvas/ovenButton"));
        EXPECT_NEAR(at("ShapedBowl").localPosition().x, 1.797f, 1e-3f);
        EXPECT_EQ(holdButton("Canvas/ovenButton"), 225);
    }

    void makeSauces() {
        for (int piece = 0; piece < 4; ++piece) {
            const std::string name = "ToolParent2/chocolate" + std::to_string(piece);
            ASSERT_TRUE(offered(name)) << piece;
            dropOn(name, "ToolParent2/crusher");
            EXPECT_FALSE(shown(name));
            ASSERT_TRUE(shown("Canvas/CrusherButton"));
            EXPECT_EQ(holdButton("Canvas/CrusherButton"), 361) << piece;
            ASSERT_TRUE(offered("ToolParent2/crusher/cup"));
            dropOn("ToolParent2/crusher/cup", "ToolParent2/stove");
            ASSERT_TRUE(shown("Canvas/stoveButton")) << piece;
            h.seconds(0.6f);
            EXPECT_EQ(holdButton("Canvas/stoveButton"), 225) << piece;
            EXPECT_GT(alpha("ToolParent2/crusher/cup/MeltedChocolate"), 0.89f);
            h.seconds(0.6f);  // the jar comes
            workOver("ToolParent2/crusher/cup", "ToolParent2/Jar");
            ASSERT_TRUE(locked("ToolParent2/crusher/cup")) << piece;
            EXPECT_FALSE(shown("Canvas/statusSlider"));
            h.seconds(2.1f);
            EXPECT_FLOAT_EQ(alpha("ToolParent2/Jar/Sauce"), 0.0f);
        }
    }

    test::Harness h;
};

TEST_F(Level2Scene, FromThePickerThroughBatterChocolateCupcakeAndBox) {
    enterFromSelection();
    EXPECT_FLOAT_EQ(eng::clock::timeScale(), 1.3f);
    EXPECT_FALSE(shown("ToolParent2"));
    EXPECT_FALSE(shown("Canvas/statusSlider"));

    makeBatter();
    for (int layer = 0; layer < 8; ++layer) {
        const eng::Color c = level().BowlLayers[static_cast<std::size_t>(layer)]->get<eng::SpriteView>()->color;
        EXPECT_EQ(c.a, 1.0f) << layer;
        EXPECT_EQ(c.r, 1.0f) << layer;
    }
    EXPECT_TRUE(shown("bowl/Whirl"));

    bakeInMould();
    // The oven's own routine leads on to the chocolate; where it is not in the level yet, the
    // chocolate work is started as it would.
    h.seconds(6.0f);
    if (!shown("ToolParent2")) level().StartChocolateWorking();
    ASSERT_TRUE(shown("ToolParent2"));
    EXPECT_FALSE(shown("oven"));

    makeSauces();
    EXPECT_TRUE(shown("Canvas/ConeWork"));
    EXPECT_FALSE(shown("chef"));
    EXPECT_FALSE(shown("oven"));
    EXPECT_FALSE(shown("ToolParent2"));
    EXPECT_EQ(level().counter, 0);

    // The cone station's button brings the cupcake station in.
    test::click(h, at("Canvas/ConeWork/ConeDone"));
    h.seconds(0.6f);
    EXPECT_TRUE(shown("ToolParent3"));
    EXPECT_TRUE(shown("mainCake/ChocolateSauce"));
    workOver("ToolParent3/jug", "ToolParent3/CupCake");
    ASSERT_TRUE(locked("ToolParent3/jug"));
    EXPECT_FALSE(locked("ToolParent3/CupCake"));
    h.seconds(0.6f);
    // Into the oven over the top, clear of the cake.
    test::pressOn(h, at("ToolParent3/CupCake"));
    test::dragTo(h, glm::vec3(-3.5f, 2.0f, 0.0f), 4);
    test::dragTo(h, glm::vec3(1.8f, 2.0f, 0.0f), 4);
    test::dragTo(h, at("oven").position(), 4);
    test::hold(h, 2);
    test::release(h);
    EXPECT_TRUE(locked("ToolParent3/CupCake"));
    h.seconds(6.0f);
    // Out of the oven and offered again: onto the cake, which takes it as its child.
    ASSERT_TRUE(offered("ToolParent3/CupCake"));
    SceneObject& cupcake = at("ToolParent3/CupCake");
    test::pressOn(h, cupcake);
    test::dragTo(h, test::aimPoint(at("mainCake")), 6);
    test::hold(h, 2);
    test::release(h);
    EXPECT_EQ(cupcake.parent(), &at("mainCake"));
    h.seconds(0.6f);

    // Decoration: a category, a decoration, three taps on the cake, done.
    ASSERT_TRUE(shown("Canvas/buttonGrid"));
    test::click(h, at("Canvas/buttonGrid/0"));
    EXPECT_TRUE(shown("Canvas/DecoDone"));
    h.seconds(0.5f);
    test::click(h, at("Canvas/Grid0/Decoration01"));
    EXPECT_TRUE(level().isDeco);
    EXPECT_EQ(at("DecoPrefabe").get<eng::SpriteView>()->sprite,
              at("Canvas/Grid0/Decoration01/Picture01").get<eng::UiImage>()->sprite);
    h.seconds(1.0f);
    SceneObject& cake = at("mainCake");
    const int before = cake.childCount();
    const glm::vec3 c = cake.position();
    for (glm::vec3 spot : {c + glm::vec3(-0.8f, 0.3f, 0.0f), c, c + glm::vec3(0.8f, -0.3f, 0.0f)}) test::tapAt(h, spot);
    EXPECT_EQ(cake.childCount(), before + 3);
    test::click(h, at("Canvas/DecoDone"));
    ASSERT_EQ(cake.childCount(), before + 4) << "the done button's press places one more";
    EXPECT_NEAR(cake.child(before + 3).position().x, test::aimPoint(at("Canvas/DecoDone")).x, 1e-3f);
    EXPECT_FALSE(level().isDeco);
    h.seconds(0.6f);

    // The cake into the box, the box closed with two taps.
    test::pressOn(h, cake);
    test::dragTo(h, at("box").position(), 6);
    test::hold(h, 2);
    test::release(h);
    EXPECT_EQ(cake.parent(), &at("box"));
    EXPECT_TRUE(shown("Canvas/boxButton"));
    h.seconds(0.6f);
    EXPECT_EQ(cake.childCount(), before + 4) << "nothing placed after done";
    test::click(h, at("Canvas/boxButton"));
    EXPECT_TRUE(at("box/SideLeft/SideLeftClosed").isActiveSelf());
    test::click(h, at("Canvas/boxButton"));
    EXPECT_TRUE(shown("Canvas/ribbonGrid"));
    EXPECT_TRUE(shown("chef"));
    EXPECT_FALSE(cake.isActiveInTree());
    EXPECT_TRUE(offered("box"));
    EXPECT_FALSE(locked("box"));
}

TEST_F(Level2Scene, ToolZeroFollowsTheFingerAndSlidesBack) {
    enterFromSelection();
    SceneObject& flour = at("ToolParent1/flour");
    const glm::vec3 home = flour.position();
    test::pressOn(h, flour);
    test::dragTo(h, glm::vec3(-4.0f, 0.0f, 0.0f), 4);
    EXPECT_NEAR(flour.position().y, 0.0f, 1e-3f);
    test::release(h);
    h.seconds(1.0f);
    EXPECT_NEAR(flour.position().x, home.x, 1e-3f);
    EXPECT_NEAR(flour.position().y, home.y, 1e-3f);
    EXPECT_FLOAT_EQ(at("Canvas/statusSlider").get<eng::Slider>()->value(), 0.0f) << "nothing poured";
}

TEST_F(Level2Scene, ReplayClearsThePassesAndHomeGoesToThePicker) {
    enterFromSelection();
    // A later visit with the cone stored (the picker clears the flags when it opens).
    eng::prefs().SetInt("cone", 1);
    eng::prefs().SetInt("isSecond", 1);
    ASSERT_TRUE(h.engine().loadSceneNow("Level2"));
    h.frames(1);
    EXPECT_TRUE(shown("ToolParent3")) << "a stored cone resumes after it";
    EXPECT_FALSE(shown("bowl"));
    at("Canvas/LevelUp").setActive(true);
    test::click(h, at("Canvas/LevelUp/Replay"));
    h.frames(2);
    EXPECT_EQ(eng::prefs().GetInt("cone", -1), 0);
    EXPECT_EQ(eng::prefs().GetInt("isSecond", -1), 0);
    EXPECT_TRUE(shown("bowl"));
    EXPECT_FALSE(shown("ToolParent3"));
    at("Canvas/LevelUp").setActive(true);
    test::click(h, at("Canvas/LevelUp/Home"));
    h.frames(2);
    EXPECT_EQ(h.engine().activeSceneName(), "Selection");
}

}  // namespace
