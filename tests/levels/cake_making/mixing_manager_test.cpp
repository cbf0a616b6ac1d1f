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

class CakeBakingLevel : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        eng::registerEngineComponents();
        game::registerCoreScripts();
        game::registerFrontendScripts();
        game::registerCakeMakingScripts();
    }

    void SetUp() override { eng::useSceneFiles(h.engine(), std::filesystem::path(KITCHEN_SOURCE_DIR) / "scenes"); }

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
    int played(const std::string& sound) { return h.engine().media().count(sound, "play"); }

    // Presses the item, drags it onto the point and holds until a physics step has seen it there.
    void dropOn(SceneObject& item, glm::vec3 point) {
        test::pressOn(h, item);
        test::dragTo(h, point, 4);
        test::hold(h, 3);
        test::release(h);
    }
    void dropIngredient(int n) {
        dropOn(item(n), at("Targets/" + std::to_string(n)).position());
    }
    SceneObject& item(int n) {
        return n == 0 ? at("Ingredients/FlourHolder/0") : at("Ingredients/" + std::to_string(n));
    }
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
        h.seconds(10.6f);
        EXPECT_FALSE(shown("Ingredients/FlourHolder")) << "the flour step hides its holder";

        const glm::vec3 home = item(3).position();
        test::pressOn(h, item(3));
        test::dragTo(h, glm::vec3(0.0f, 1.0f, 0.0f), 4);
        test::release(h);
        h.seconds(0.5f);
        EXPECT_EQ(item(3).position(), home) << "released short of its target, it slides home";
        EXPECT_TRUE(item(1).child(item(1).childCount() - 1).isActiveSelf()) << "the hint marks the first unused";

        for (int n : {2, 1, 3, 4, 5}) {
            dropIngredient(n);
            EXPECT_EQ(item(n).tag, "Player");
            h.seconds(n == 3 ? 6.2f : 7.2f);
        }
        h.seconds(1.0f);
    }

    void loadLevel() {
        ASSERT_TRUE(h.engine().loadSceneNow("level2")) << h.log().back();
        h.frames(1);
    }

    test::Harness h;
};

TEST_F(CakeBakingLevel, PickedFromThePickerTheIngredientsGoInAndTheWhiskMixesTheBatter) {
    enterFromPicker();
    EXPECT_TRUE(h.logContains("Interstitial ad")) << "the level asks for an interstitial when it is created";
    EXPECT_EQ(at("Canvas/Design").get<eng::UiImage>()->sprite->name, "Design3");
    for (const char* grid : {"Canvas/DecoGrids/Grid0", "Canvas/DecoGrids/Grid1"})
        for (int n = 0; n < 7; ++n) EXPECT_EQ(at(grid).child(n).isActiveSelf(), n == 3) << grid << " " << n;
    EXPECT_TRUE(shown("Bowl"));
    EXPECT_TRUE(shown("Props/Table"));

    addIngredients();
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
    test::hold(h, 40);
    EXPECT_FALSE(shown("Bowl/0"));
    EXPECT_TRUE(shown("BatterStages/0"));
    test::hold(h, 560);  // about 525 ticks
    EXPECT_TRUE(shown("BatterStages/4"));
    EXPECT_FALSE(shown("BatterStages/0"));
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
    EXPECT_FALSE(h.logContains("error")) << h.log().back();
}

TEST_F(CakeBakingLevel, TheStoredLevelNumberPicksTheDesign) {
    struct Case {
        const char* name;
        int stored;  // -1: nothing stored
        int shown;
        bool logged;
    };
    for (const Case& c : {Case{"absent", -1, 0, false}, {"three", 3, 3, false}, {"out of range", 9, 0, true}}) {
        SCOPED_TRACE(c.name);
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
    salt.get<eng::ColliderBox>()->setEnabled(true);
    salt.tag = "Untagged";
    dropOn(salt, at("Targets/1").position());
    EXPECT_EQ(salt.tag, "Untagged") << "the ingredient rows need the tag \"tool\"";
    EXPECT_TRUE(shown("Targets/1"));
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
    EXPECT_TRUE(test::Near(salt.child(salt.childCount() - 1).position(), glm::vec3(0.0f, -5000.0f, 0.0f), 1e-3f));
    h.seconds(6.8f);
    EXPECT_TRUE(item(0).get<eng::ColliderBox>()->enabled()) << "after the lock the unused items come back";
    EXPECT_FALSE(item(1).get<eng::ColliderBox>()->enabled());
    EXPECT_TRUE(shown("Ingredients/FlourHolder/0/Hint"));
}

TEST_F(CakeBakingLevel, ADropTakenWhileSlidingHomeEndsBackHome) {
    loadLevel();
    SceneObject& flour = item(0);
    const glm::vec3 home = flour.position();
    const glm::vec3 target = at("Targets/0").position();
    // Let go past the target, so that the way home crosses it.
    test::pressOn(h, flour);
    test::dragTo(h, glm::vec3(2 * target.x - home.x, home.y, 0.0f), 4);
    test::dragTo(h, glm::vec3(2 * target.x - home.x, 2 * target.y - home.y, 0.0f), 4);
    test::release(h);
    h.seconds(1.0f);
    EXPECT_EQ(flour.tag, "Player") << "the slide home touched the target";
    EXPECT_TRUE(flour.get<game::MakingDrag>()->isStop);
    EXPECT_EQ(flour.position(), home) << "the drop does not stop the slide";
}

TEST_F(CakeBakingLevel, SkippingTheWhiskingOpensThePanChoiceAndMarksEveryToolUsed) {
    loadLevel();
    dropIngredient(0);
    test::click(h, at("Canvas/Next1"));
    EXPECT_FALSE(shown("Canvas/Next1"));
    for (int n = 0; n < 6; ++n) EXPECT_EQ(item(n).tag, "Player");
    EXPECT_EQ(at("WhiskArea/mixingTool").tag, "Player");
    h.seconds(2.1f);
    EXPECT_TRUE(shown("Canvas/PanSelection"));
    h.seconds(9.0f);
    EXPECT_FALSE(shown("Ingredients/FlourHolder")) << "the flour's routine still runs to its end";
    EXPECT_FALSE(shown("Ingredients/1/Hint")) << "the lock offers no used item";
}

}  // namespace
