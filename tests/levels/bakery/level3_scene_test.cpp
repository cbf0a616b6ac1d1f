// The shipped "Level3" and "Level3A" played with the pointer: from the bakery picker into
// "Level3", the bake, the pineapple, the cone station and the fridge, the cone mask over the
// cake, then "Level3A"'s cone mask.
#include "bakery_test.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "core/motion.hpp"
#include "core/sound_manager23.hpp"
#include "engine/engine.hpp"
#include "engine/media.hpp"
#include "engine/physics.hpp"
#include "engine/scene_file.hpp"
#include "engine/ui.hpp"
#include "frontend/frontend.hpp"
#include "levels/bakery/level_managerr.hpp"
#include "levels/cake_making/making_drag.hpp"
#include "support/harness.hpp"
#include "support/pointer.hpp"

namespace {

using eng::SceneObject;
using game::LevelManagerr;

class Level3Scene : public bakery_test::BakeryTest {
protected:
    static void SetUpTestSuite() {
        BakeryTest::SetUpTestSuite();
        game::registerFrontendScripts();
    }
    void SetUp() override {
        BakeryTest::SetUp();
        eng::useSceneFiles(h.engine(), std::filesystem::path(KITCHEN_SOURCE_DIR) / "scenes");
    }

    void open(const char* scene) {
        ASSERT_TRUE(h.engine().loadSceneNow(scene)) << h.log().back();
        h.frames(1);
    }
    SceneObject* lookUp(const std::string& path) {
        const auto slash = path.find('/');
        const std::string rootName = path.substr(0, slash);
        for (const auto& o : h.engine().objects()) {
            if (o->parent() || o->name != rootName || o->isDestroying()) continue;
            return slash == std::string::npos ? o.get() : o->findChild(path.substr(slash + 1));
        }
        return nullptr;
    }
    SceneObject& at(const std::string& path) {
        SceneObject* o = lookUp(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    LevelManagerr& level() { return *LevelManagerr::Instance(); }
    int played(const char* what) { return h.engine().media().count(what, "play"); }
    int stopped(const char* what) { return h.engine().media().count(what, "stop"); }
    bool offered(SceneObject& o) {
        return o.get<eng::ColliderBox>()->enabled() && o.get<game::ScaleHelper>()->enabled() &&
               !o.get<game::MakingDrag>()->isStop;
    }
    bool locked(SceneObject& o) { return o.get<game::MakingDrag>()->isStop && !o.get<eng::ColliderBox>()->enabled(); }
    bool barShown() { return level().statusSlider->object().isActiveSelf(); }

    // Holds the pointer where it is until `done`, at most `limit` frames; the frames it took.
    int holdUntil(const std::function<bool()>& done, int limit = 1500) {
        int n = 0;
        while (n < limit && !done()) {
            test::hold(h);
            ++n;
        }
        EXPECT_TRUE(done()) << "not done after " << limit << " frames";
        return n;
    }
    // Presses the tool, brings it over the target and keeps it there until the tool is locked.
    void pourInto(const std::string& tool, const std::string& target) {
        SceneObject& t = at(tool);
        ASSERT_TRUE(offered(t)) << tool;
        test::pressOn(h, t);
        test::dragTo(h, at(target).position(), 6);
        holdUntil([&] { return locked(t); });
        test::release(h);
    }
    // Presses the item and drags it over each spot in turn, until every one is gone.
    void clearSpots(const std::string& item, const std::string& group) {
        test::pressOn(h, at(item));
        for (SceneObject* spot : at(group).children()) {
            if (!spot->isActiveSelf()) continue;
            test::dragTo(h, spot->position(), 3);
            test::hold(h, 2);
        }
        for (SceneObject* spot : at(group).children()) EXPECT_FALSE(spot->isActiveSelf()) << spot->name;
    }

    test::Harness h;
};

TEST_F(Level3Scene, PickerLeadsToLevel3AndItsSetUpOffersTheFlour) {
    open("Selection");
    test::click(h, at("Canvas/Levels/Level3"));
    h.seconds(1.6f);
    ASSERT_EQ(eng::activeSceneName(), "Level3");
    EXPECT_TRUE(offered(at("ToolParent1/Flour")));
    EXPECT_FALSE(at("oven").isActiveSelf());
    EXPECT_FALSE(at("ToolParent2").isActiveSelf());
    EXPECT_FALSE(at("ToolParent3").isActiveSelf());
    // The flour follows the finger and slides home when let go.
    const glm::vec3 home = at("ToolParent1/Flour").position();
    test::pressOn(h, at("ToolParent1/Flour"));
    test::dragTo(h, glm::vec3(-4.0f, 0.0f, 0.0f), 4);
    EXPECT_NEAR(at("ToolParent1/Flour").position().y, 0.0f, 1e-3f);
    test::release(h);
    h.seconds(1.0f);
    EXPECT_NEAR(at("ToolParent1/Flour").position().x, home.x, 1e-3f);
}

// From the bake on: the moulds are in the oven and the button is shown, as the oven loading
// leaves them.
TEST_F(Level3Scene, FromTheBakeToLevel3A) {
    open("Level3");
    at("oven").setActive(true);
    at("ovenButton").setActive(true);
    h.engine().media().clear();

    // Bake: 225 frames of holding; the button goes under the finger, the light is not there.
    test::pressOn(h, at("ovenButton"));
    EXPECT_TRUE(level().isOven);
    EXPECT_TRUE(barShown());
    test::hold(h, 224);
    EXPECT_FALSE(level().isOven);
    EXPECT_FALSE(at("ovenButton").isActiveSelf());
    EXPECT_FALSE(barShown());
    test::release(h);
    h.seconds(3.2f);  // 4 s of scaled time: the oven opens
    EXPECT_TRUE(at("oven/Open").isActiveSelf());
    EXPECT_EQ(stopped("OvenSound"), 1);
    EXPECT_TRUE(at("ShapedBowl/Baked").isActiveSelf());
    h.seconds(2.5f);
    ASSERT_TRUE(at("PineAppleWorking").isActiveSelf());
    EXPECT_FALSE(at("oven").isActiveSelf());
    EXPECT_FALSE(at("ShapedBowl").isActiveSelf());

    // The knife clears the 16 spots, then cuts the fruit.
    clearSpots("PineAppleWorking/Knife", "PineAppleWorking/Spots");
    EXPECT_FALSE(at("PineAppleWorking/Spots").isActiveSelf());
    SceneObject& fruit = at("PineAppleWorking/Pineapple");
    EXPECT_TRUE(fruit.get<eng::ColliderBox>()->enabled());
    test::dragTo(h, fruit.position(), 4);
    holdUntil([&] { return at("PineAppleWorking/Pineapple/Cut").isActiveSelf(); });
    EXPECT_TRUE(locked(at("PineAppleWorking/Knife")));
    EXPECT_FALSE(fruit.get<eng::SpriteView>()->enabled());
    test::release(h);
    h.seconds(1.6f);
    ASSERT_TRUE(at("Conework").isActiveSelf());
    EXPECT_FALSE(at("PineAppleWorking").isActiveSelf());

    // Sugar and cream into the cone, then the stove, the batter.
    pourInto("Conework/ConeSugar", "Conework/cone/Mouth");
    EXPECT_EQ(at("Conework/cone/SugarLayer").get<eng::SpriteView>()->color.a, 1.0f);
    pourInto("Conework/Cream", "Conework/cone/Mouth");
    ASSERT_TRUE(at("stoveButton").isActiveSelf());
    test::pressOn(h, at("stoveButton"));
    holdUntil([&] { return !at("stoveButton").isActiveSelf(); }, 300);
    test::release(h);
    EXPECT_GT(at("Conework/ConeBatter/Batter").get<eng::SpriteView>()->color.a, 0.89f);
    h.seconds(0.5f);
    pourInto("Conework/ConeBatter", "Conework/cone/Mouth");
    EXPECT_FALSE(at("Conework/Stove").isActiveSelf());
    ASSERT_TRUE(at("fridge").isActiveSelf());
    SceneObject& cone = at("Conework/cone");
    EXPECT_TRUE(offered(cone));

    // Into the fridge, 5 s there, 2 s more before it can be taken again.
    test::pressOn(h, cone);
    test::dragTo(h, at("fridge").position(), 6);
    test::hold(h, 2);
    EXPECT_TRUE(locked(cone));
    test::release(h);
    h.seconds(3.9f);
    EXPECT_TRUE(locked(cone));
    h.seconds(1.7f);
    EXPECT_TRUE(offered(cone));
    EXPECT_FALSE(at("fridge").isActiveSelf());
    h.seconds(0.5f);
    EXPECT_NEAR(at("mainCake").position().y, -0.93f, 1e-3f);

    // The cone over the cake's 17 spots; 2 s later "Level3A".
    clearSpots("Conework/cone", "mainCake/ConeSpots");
    EXPECT_TRUE(locked(cone));
    test::release(h);
    h.seconds(1.4f);
    EXPECT_EQ(eng::activeSceneName(), "Level3");
    h.seconds(0.3f);
    ASSERT_EQ(eng::activeSceneName(), "Level3A");

    // "Level3A": no set-up; the cone is ready over the cake's 27 spots.
    EXPECT_TRUE(offered(at("cone")));
    clearSpots("cone", "mainCake/ConeSpots");
    EXPECT_TRUE(locked(at("cone")));
    EXPECT_EQ(level().counter, 0);
    test::release(h);
    h.seconds(1.0f);
    EXPECT_NEAR(at("cone").position().x, 10.0f, 1e-3f);
}

// "Level3A" on its own: the cone mask, then the cupcake, the decoration and the packed box.
TEST_F(Level3Scene, Level3AFromTheConeMaskToThePackedBox) {
    open("Level3A");
    EXPECT_FALSE(at("ToolParent3/CupCake").isActiveSelf());
    clearSpots("cone", "mainCake/ConeSpots");
    test::release(h);
    EXPECT_TRUE(at("ToolParent3/CupCake").isActiveSelf());
    h.seconds(0.6f);
    EXPECT_NEAR(at("cone").position().y, -20.0f, 1e-3f);

    pourInto("ToolParent3/jug", "ToolParent3/CupCake");
    SceneObject& cup = at("ToolParent3/CupCake");
    h.seconds(0.6f);
    // Into the oven over the top, clear of the cake.
    test::pressOn(h, cup);
    test::dragTo(h, glm::vec3(-3.5f, 2.0f, 0.0f), 4);
    test::dragTo(h, glm::vec3(1.8f, 2.0f, 0.0f), 4);
    test::dragTo(h, at("oven").position(), 4);
    test::hold(h, 2);
    test::release(h);
    EXPECT_TRUE(locked(cup));
    EXPECT_EQ(played("OvenSound"), 1);
    h.seconds(3.0f);  // 3.9 s of scaled time: still baking
    EXPECT_EQ(stopped("OvenSound"), 0);
    h.seconds(1.5f);
    EXPECT_EQ(stopped("OvenSound"), 1);
    ASSERT_TRUE(offered(cup));
    EXPECT_NEAR(at("mainCake").position().x, -1.1f, 1e-3f);
    EXPECT_NEAR(cup.localScale().x, 0.72f, 1e-3f);

    // The cupcake onto the cake starts the decoration.
    test::pressOn(h, cup);
    test::dragTo(h, test::aimPoint(at("mainCake")), 6);
    test::hold(h, 2);
    test::release(h);
    ASSERT_EQ(cup.parent(), &at("mainCake")) << h.log().size() << " " << (h.log().empty() ? "" : h.log().back());
    h.seconds(0.6f);
    ASSERT_TRUE(at("Canvas/buttonGrid").isActiveInTree());
    test::click(h, at("Canvas/buttonGrid/0"));
    h.seconds(0.5f);
    test::click(h, at("Canvas/Grid0/Decoration01"));
    h.seconds(1.0f);
    SceneObject& cake = at("mainCake");
    const int before = cake.childCount();
    test::tapAt(h, cake.position());
    EXPECT_EQ(cake.childCount(), before + 1);
    test::click(h, at("Canvas/DecoDone"));
    h.seconds(0.6f);

    // The cake into the box, closed with two taps.
    test::pressOn(h, cake);
    test::dragTo(h, at("box").position(), 6);
    test::hold(h, 2);
    test::release(h);
    EXPECT_EQ(cake.parent(), &at("box"));
    h.seconds(0.6f);
    test::click(h, at("Canvas/boxButton"));
    test::click(h, at("Canvas/boxButton"));
    EXPECT_TRUE(at("Canvas/ribbonGrid").isActiveInTree());
    EXPECT_FALSE(cake.isActiveInTree());
}

}  // namespace
